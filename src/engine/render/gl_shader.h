#pragma once
// Compiling and linking GLSL programs. Sources are written in the GLES 3.0 subset and without a
// #version line; the right one (330 core on desktop, 300 es on phones) is put in front here.

#include <string>

#include "engine/render/gl.h"

namespace engine {

// A linked program, or 0 with `error` holding the compiler's or linker's log and which stage.
GLuint CompileProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace engine
