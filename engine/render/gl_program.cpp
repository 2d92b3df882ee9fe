/*
 * Compiles both stages, links them and keeps the resulting program until destruction. Each failing
 * step puts the driver's log into the error string, and the shader objects are released on success
 * and failure alike.
 */
#include "engine/render/gl_program.h"

#include <vector>

namespace engine {

GlProgram::~GlProgram() {
  if (program_) gl_.DeleteProgram(program_);
}

GLuint GlProgram::compile(GLenum stage, const char* source, std::string& error) {
  GLuint shader = gl_.CreateShader(stage);
  gl_.ShaderSource(shader, 1, &source, nullptr);
  gl_.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  // The log is cut to fit 1024 bytes including its terminator.
  std::vector<char> message(1024, '\0');
  gl_.GetShaderInfoLog(shader, GLsizei(message.size()), nullptr, message.data());
  error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + message.data();
  gl_.DeleteShader(shader);
  // 0 is not a valid shader name, so build() can use it as the failure mark.
  return 0;
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
  // Skipped when the vertex stage failed, which keeps that stage's message in the error string.
  GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
  if (!fragment) {
    if (vertex) gl_.DeleteShader(vertex);
    return false;
  }
  program_ = gl_.CreateProgram();
  gl_.AttachShader(program_, vertex);
  gl_.AttachShader(program_, fragment);
  gl_.LinkProgram(program_);
  gl_.DeleteShader(vertex);  // freed with the program
  gl_.DeleteShader(fragment);
  GLint ok = GL_FALSE;
  gl_.GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok) return true;
  std::vector<char> message(1024, '\0');
  gl_.GetProgramInfoLog(program_, GLsizei(message.size()), nullptr, message.data());
  error = std::string("shader link: ") + message.data();
  // The unlinked program stays in program_ and is deleted by the destructor.
  return false;
}

}  // namespace engine
