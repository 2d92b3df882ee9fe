/*
 * Makes an OpenGL 3.3 core context current with no window, through EGL's surfaceless platform.
 * create() takes the display, initialization, configuration, context and make-current steps in
 * that order; a failing step returns null with a reason in `error`, and the destructor undoes what
 * the earlier ones did.
 */
#include "engine/platform/offscreen_gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace engine {
namespace {

// Call it straight after the failing call: eglGetError() reports only the latest EGL call of this
// thread.
std::string eglFailure(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

EGLDisplay surfacelessDisplay() {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::create(std::string& error) {
  EGLDisplay display = surfacelessDisplay();
  if (display == EGL_NO_DISPLAY) {
    error = "EGL has no surfaceless platform";
    return nullptr;
  }
  std::unique_ptr<OffscreenGlContext> context(new OffscreenGlContext());
  if (!eglInitialize(display, nullptr, nullptr)) {
    error = eglFailure("eglInitialize");
    return nullptr;
  }
  // Set only after eglInitialize succeeds, because the destructor takes a null display to mean
  // there is nothing to terminate.
  context->display_ = display;
  const EGLint configWanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(display, configWanted, &config, 1, &configCount) ||
      configCount < 1) {
    // No error code here: eglChooseConfig can succeed and still match nothing.
    error = "EGL offers no OpenGL configuration";
    return nullptr;
  }
  const EGLint contextWanted[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  context->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextWanted);
  if (context->context_ == EGL_NO_CONTEXT) {
    error = eglFailure("creating an OpenGL 3.3 core context");
    return nullptr;
  }
  // Without a surface there is no default framebuffer to draw to, so rendering needs framebuffer
  // objects.
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->context_)) {
    error = eglFailure("making the context current");
    return nullptr;
  }
  return context;
}

OffscreenGlContext::~OffscreenGlContext() {
  if (!display_) return;
  // Released first, since EGL puts off destroying a context while it is current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

void* OffscreenGlContext::procAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace engine
