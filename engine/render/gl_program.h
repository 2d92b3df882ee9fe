#pragma once
// A linked vertex + fragment shader program. Owns the GL program object.
#include <string>

#include "engine/render/gl_api.h"

namespace engine {

class GlProgram {
 public:
  explicit GlProgram(const GlApi& gl) : gl_(gl) {}
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False, with the compiler's or linker's message in `error`, when the sources do not build.
  bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
  GLuint id() const { return program_; }
  GLint uniform(const char* name) const { return gl_.GetUniformLocation(program_, name); }

 private:
  GLuint compile(GLenum stage, const char* source, std::string& error);

  const GlApi& gl_;
  GLuint program_ = 0;
};

}  // namespace engine
