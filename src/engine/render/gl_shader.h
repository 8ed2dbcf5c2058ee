#pragma once
// Compiling and linking GLSL programs. Sources are written in the GLES 3.0 subset and without a
// #version line; the right one (330 core on desktop, 300 es on phones) is put in front here.

#include <string>

#include "engine/render/gl.h"

namespace engine {

// A linked program, or 0 with `error` holding the compiler's or linker's log and which stage.
// `defines` ("#define SHADOWED\n" lines) goes in front of both sources, for the variants of one
// shader that leave out what a draw does not use: a software rasteriser runs both sides of a
// branch, so a switch made by a uniform saves it nothing.
GLuint CompileProgram(const char* vertexSource, const char* fragmentSource, std::string& error,
                      const char* defines = "");

}  // namespace engine
