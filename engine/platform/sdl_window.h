#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, resizable. Pumping its events feeds
// engine::Input and keeps device().screenWidth / screenHeight at the drawn size in pixels.
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/platform/sdl_events.h"

namespace engine {

struct WindowSettings {
  std::string title = "KeltoKit";
  int width = 540, height = 960;  // window size in screen coordinates
  bool fullscreen = false;        // the whole desktop, at its resolution
  bool vsync = true;              // swap with the display's refresh
};

class SdlWindow {
 public:
  // Null, with the reason in `error`, when there is no display or no OpenGL 3.3 core context.
  static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The context's OpenGL function lookup.
  static void* procAddress(const char* name) { return SDL_GL_GetProcAddress(name); }
  glm::ivec2 pixelSize() const;
  // Handles every waiting event; a size change is reported in the result's `resized`.
  WindowEvents pumpEvents(Input& input);
  void swapBuffers() { SDL_GL_SwapWindow(window_); }

 private:
  SdlWindow() = default;
  void updateSizes();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SdlEventTranslator translator_;
};

}  // namespace engine
