/*
 * Compiles a vertex and a fragment source into one linked GL program. CompileProgram runs Compile
 * for each stage and links the two results; a failing step fetches its log through InfoLog,
 * deletes the GL objects made so far and returns 0. A GL context has to be current throughout.
 */
#include "engine/render/gl_shader.h"

#include <vector>

namespace engine {
namespace {

#if defined(HS_GLES)
constexpr const char* kHeader = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* kHeader = "#version 330 core\n";
#endif

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL's length counts the closing zero and is 0 when there is no log; one zeroed char is kept
    // even then, so the string built from it is valid and empty.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint Compile(GLenum stage, const char* defines, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the three strings in this order. #version has to come before everything else, so
    // the header stays first, and the defines precede the code that tests them. The null length
    // array means each string ends at its zero.
    const char* parts[] = {kHeader, defines, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader did not compile: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint CompileProgram(const char* vertexSource, const char* fragmentSource, std::string& error,
                      const char* defines) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, defines, vertexSource, error);
    if (!vertex) return 0;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, defines, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The program keeps what it linked; the shader objects are no longer needed.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader program did not link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine
