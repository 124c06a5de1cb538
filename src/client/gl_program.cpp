/*
 * Compiles two shaders, links them and wraps the program in a move-only owner; a step that fails
 * deletes the GL objects made up to then before it returns the error.
 */
#include "client/gl_program.h"

#include <utility>

namespace client {
namespace {

engine::Result<GLuint> compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    // The log has to be read before the shader is deleted. A longer one is cut to 2047 characters
    // and the closing zero.
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    return engine::make_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                              " shader: " + log);
}

}  // namespace

engine::Result<GlProgram> GlProgram::build(const char* vertex_source, const char* fragment_source) {
    auto vs = compile(GL_VERTEX_SHADER, vertex_source);
    if (!vs) return engine::make_error(vs.error());
    auto fs = compile(GL_FRAGMENT_SHADER, fragment_source);
    if (!fs) {
        glDeleteShader(*vs);
        return engine::make_error(fs.error());
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, *vs);
    glAttachShader(program, *fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them when the program is deleted.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        return engine::make_error(std::string("shader link: ") + log);
    }
    return GlProgram(program);
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // The old program passes to `other`, whose destructor deletes it, and assigning a program to
    // itself changes nothing.
    std::swap(id_, other.id_);
    return *this;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

}  // namespace client
