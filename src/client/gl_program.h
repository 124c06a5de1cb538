// GlProgram: a linked OpenGL shader program made from a vertex and a fragment shader's source,
// with the compile or link log as the error. Owns the program object. Main thread (the GL
// context's thread).
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "engine/math.h"
#include "engine/result.h"

namespace client {

class GlProgram {
  public:
    static engine::Result<GlProgram> build(const char* vertex_source, const char* fragment_source);
    GlProgram(GlProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    explicit GlProgram(GLuint id) : id_(id) {}
    GLuint id_ = 0;
};

}  // namespace client
