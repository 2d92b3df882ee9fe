#pragma once
// An OpenGL 3.3 core context without any window or display, through EGL's surfaceless platform
// (Mesa's software renderer works everywhere). The renderer then draws the screen into a
// framebuffer of its own; used for headless screenshots and rendering tests.
#include <memory>
#include <string>

namespace engine {

class OffscreenGlContext {
 public:
  // Null, with the reason in `error`, when EGL offers no such context. The context is current
  // on the calling thread until destroyed.
  static std::unique_ptr<OffscreenGlContext> create(std::string& error);
  ~OffscreenGlContext();
  OffscreenGlContext(const OffscreenGlContext&) = delete;
  OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

  // The context's OpenGL function lookup.
  static void* procAddress(const char* name);

 private:
  OffscreenGlContext() = default;

  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
};

}  // namespace engine
