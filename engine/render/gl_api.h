/*
 * Holds one typed pointer per OpenGL function, each null until load() has fetched it. The
 * framebuffer, mesh and program classes keep a reference to one loaded table and make their GL
 * calls through it, so the table must outlive them, including their destructors, which delete GL
 * objects.
 */
#pragma once
// The OpenGL 3.3 core functions the renderer uses, fetched at run time from the context's
// procedure lookup (SDL or EGL), so nothing links against a GL library and no loader library is
// needed. Call them as gl.Clear(...). Valid only while the context they came from is current.
#include <functional>
#include <string>

#include <GL/glcorearb.h>

namespace engine {

using GlProcLookup = std::function<void*(const char* name)>;

// Copying the struct copies only the addresses, so a copy serves the same context as its source.
// After a failed load some entries may be set and others null, so the table should be discarded.
struct GlApi {
  // Fills every entry; false, naming the first function the context lacks, otherwise.
  bool load(const GlProcLookup& lookup, std::string& error);

  // General state, clearing and reading back. These calls act on whatever is currently bound or
  // enabled in the context, so their order matters to the callers.
  PFNGLGETSTRINGPROC GetString = nullptr;
  PFNGLGETERRORPROC GetError = nullptr;
  PFNGLENABLEPROC Enable = nullptr;
  PFNGLDISABLEPROC Disable = nullptr;
  PFNGLVIEWPORTPROC Viewport = nullptr;
  PFNGLCLEARCOLORPROC ClearColor = nullptr;
  PFNGLCLEARPROC Clear = nullptr;
  PFNGLDEPTHFUNCPROC DepthFunc = nullptr;
  // Governs clearing as well as drawing: while depth writes are off, Clear leaves the depth buffer
  // untouched.
  PFNGLDEPTHMASKPROC DepthMask = nullptr;
  PFNGLCULLFACEPROC CullFace = nullptr;
  PFNGLFRONTFACEPROC FrontFace = nullptr;
  PFNGLBLENDFUNCPROC BlendFunc = nullptr;
  // Sets how rows are padded in client memory, which ReadPixels obeys when it writes its result.
  PFNGLPIXELSTOREIPROC PixelStorei = nullptr;
  PFNGLREADBUFFERPROC ReadBuffer = nullptr;
  PFNGLREADPIXELSPROC ReadPixels = nullptr;
  PFNGLFINISHPROC Finish = nullptr;

  // Geometry. A vertex array remembers its attribute layout and its element buffer, so a draw
  // needs only BindVertexArray first.
  PFNGLGENVERTEXARRAYSPROC GenVertexArrays = nullptr;
  PFNGLBINDVERTEXARRAYPROC BindVertexArray = nullptr;
  PFNGLDELETEVERTEXARRAYSPROC DeleteVertexArrays = nullptr;
  PFNGLGENBUFFERSPROC GenBuffers = nullptr;
  PFNGLBINDBUFFERPROC BindBuffer = nullptr;
  PFNGLBUFFERDATAPROC BufferData = nullptr;
  PFNGLBUFFERSUBDATAPROC BufferSubData = nullptr;
  PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
  PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
  PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
  PFNGLDRAWELEMENTSPROC DrawElements = nullptr;
  PFNGLDRAWARRAYSPROC DrawArrays = nullptr;

  // Shaders and programs. The Uniform calls write to the program made current by UseProgram, and
  // they ignore location -1.
  PFNGLCREATESHADERPROC CreateShader = nullptr;
  PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
  PFNGLCOMPILESHADERPROC CompileShader = nullptr;
  PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
  PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
  PFNGLDELETESHADERPROC DeleteShader = nullptr;
  PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
  PFNGLATTACHSHADERPROC AttachShader = nullptr;
  PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
  PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
  PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog = nullptr;
  PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
  PFNGLUSEPROGRAMPROC UseProgram = nullptr;
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
  PFNGLUNIFORM1IPROC Uniform1i = nullptr;
  PFNGLUNIFORM2FPROC Uniform2f = nullptr;
  PFNGLUNIFORM3FVPROC Uniform3fv = nullptr;
  PFNGLUNIFORM4FVPROC Uniform4fv = nullptr;
  PFNGLUNIFORMMATRIX3FVPROC UniformMatrix3fv = nullptr;
  PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv = nullptr;

  // Textures. ActiveTexture selects the unit that BindTexture then changes.
  PFNGLGENTEXTURESPROC GenTextures = nullptr;
  PFNGLBINDTEXTUREPROC BindTexture = nullptr;
  PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
  PFNGLTEXIMAGE2DPROC TexImage2D = nullptr;
  PFNGLTEXPARAMETERIPROC TexParameteri = nullptr;
  PFNGLGENERATEMIPMAPPROC GenerateMipmap = nullptr;
  PFNGLDELETETEXTURESPROC DeleteTextures = nullptr;

  // Offscreen drawing. Binding framebuffer 0 returns to the context's default framebuffer.
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
};

}  // namespace engine
