/*
 * Fills the table of OpenGL function pointers by asking the context's lookup for one name after
 * another. A small helper does each lookup and records the first failure in the caller's error
 * string, so the load itself is a flat list of slot and name pairs. A missing function does not
 * stop the list, and the result is simply whether the error string stayed empty.
 */
#include "engine/render/gl_api.h"

namespace engine {
namespace {

// Keeps references to the lookup and the error string, so it must not outlive either; load() uses
// it as a local.
class Fetcher {
 public:
  Fetcher(const GlProcLookup& lookup, std::string& error) : lookup_(lookup), error_(error) {}
  // F is deduced from the slot, so the untyped address is cast to that field's exact signature.
  // Nothing ties the name to the slot: a mismatched pair still compiles and would call the wrong
  // function.
  template <class F>
  void operator()(F& slot, const char* name) {
    slot = reinterpret_cast<F>(lookup_(name));
    // Only the first missing name is kept. If glClear and glFinish are both absent, the message
    // names glClear, which is fetched earlier.
    if (!slot && error_.empty()) error_ = std::string("the OpenGL context lacks ") + name;
  }

 private:
  const GlProcLookup& lookup_;
  std::string& error_;
};

}  // namespace

bool GlApi::load(const GlProcLookup& lookup, std::string& error) {
  // Emptiness is the success flag, so text left over from the caller would hide a missing name and
  // turn success into failure.
  error.clear();
  Fetcher fetch(lookup, error);
  // A new function needs both a field in GlApi and a line here. Without the line its pointer stays
  // null and load() still reports success.
  fetch(GetString, "glGetString");
  fetch(GetError, "glGetError");
  fetch(Enable, "glEnable");
  fetch(Disable, "glDisable");
  fetch(Viewport, "glViewport");
  fetch(ClearColor, "glClearColor");
  fetch(Clear, "glClear");
  fetch(DepthFunc, "glDepthFunc");
  fetch(DepthMask, "glDepthMask");
  fetch(CullFace, "glCullFace");
  fetch(FrontFace, "glFrontFace");
  fetch(BlendFunc, "glBlendFunc");
  fetch(PixelStorei, "glPixelStorei");
  fetch(ReadBuffer, "glReadBuffer");
  fetch(ReadPixels, "glReadPixels");
  fetch(Finish, "glFinish");
  fetch(GenVertexArrays, "glGenVertexArrays");
  fetch(BindVertexArray, "glBindVertexArray");
  fetch(DeleteVertexArrays, "glDeleteVertexArrays");
  fetch(GenBuffers, "glGenBuffers");
  fetch(BindBuffer, "glBindBuffer");
  fetch(BufferData, "glBufferData");
  fetch(BufferSubData, "glBufferSubData");
  fetch(DeleteBuffers, "glDeleteBuffers");
  fetch(VertexAttribPointer, "glVertexAttribPointer");
  fetch(EnableVertexAttribArray, "glEnableVertexAttribArray");
  fetch(DrawElements, "glDrawElements");
  fetch(DrawArrays, "glDrawArrays");
  fetch(CreateShader, "glCreateShader");
  fetch(ShaderSource, "glShaderSource");
  fetch(CompileShader, "glCompileShader");
  fetch(GetShaderiv, "glGetShaderiv");
  fetch(GetShaderInfoLog, "glGetShaderInfoLog");
  fetch(DeleteShader, "glDeleteShader");
  fetch(CreateProgram, "glCreateProgram");
  fetch(AttachShader, "glAttachShader");
  fetch(LinkProgram, "glLinkProgram");
  fetch(GetProgramiv, "glGetProgramiv");
  fetch(GetProgramInfoLog, "glGetProgramInfoLog");
  fetch(DeleteProgram, "glDeleteProgram");
  fetch(UseProgram, "glUseProgram");
  fetch(GetUniformLocation, "glGetUniformLocation");
  fetch(Uniform1i, "glUniform1i");
  fetch(Uniform2f, "glUniform2f");
  fetch(Uniform3fv, "glUniform3fv");
  fetch(Uniform4fv, "glUniform4fv");
  fetch(UniformMatrix3fv, "glUniformMatrix3fv");
  fetch(UniformMatrix4fv, "glUniformMatrix4fv");
  fetch(GenTextures, "glGenTextures");
  fetch(BindTexture, "glBindTexture");
  fetch(ActiveTexture, "glActiveTexture");
  fetch(TexImage2D, "glTexImage2D");
  fetch(TexParameteri, "glTexParameteri");
  fetch(GenerateMipmap, "glGenerateMipmap");
  fetch(DeleteTextures, "glDeleteTextures");
  fetch(GenFramebuffers, "glGenFramebuffers");
  fetch(BindFramebuffer, "glBindFramebuffer");
  fetch(FramebufferTexture2D, "glFramebufferTexture2D");
  fetch(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
  fetch(CheckFramebufferStatus, "glCheckFramebufferStatus");
  fetch(DeleteFramebuffers, "glDeleteFramebuffers");
  fetch(GenRenderbuffers, "glGenRenderbuffers");
  fetch(BindRenderbuffer, "glBindRenderbuffer");
  fetch(RenderbufferStorage, "glRenderbufferStorage");
  fetch(DeleteRenderbuffers, "glDeleteRenderbuffers");
  return error.empty();
}

}  // namespace engine
