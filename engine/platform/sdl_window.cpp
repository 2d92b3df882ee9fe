#include "engine/platform/sdl_window.h"

#include <cstdlib>
#include <string_view>

#include "engine/device.h"

namespace engine {
namespace {

void requestCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// SDL falls back to drivers that show nothing when there is no display; those count only when
// asked for by name (SDL_VIDEODRIVER).
bool showsNothing(const char* driver) {
  std::string_view name = driver ? driver : "";
  return (name == "offscreen" || name == "dummy") && !std::getenv("SDL_VIDEODRIVER");
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display for a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (showsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display for a window (DISPLAY and WAYLAND_DISPLAY lead nowhere)";
    return nullptr;
  }
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  requestCoreContext();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  glm::ivec2 size(settings.width, settings.height);
  if (settings.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Created at the desktop's size: without a window manager the drawn surface keeps the size
    // the window was created at, and only its corner would show the game.
    if (SDL_DisplayMode desktop; SDL_GetDesktopDisplayMode(0, &desktop) == 0) size = {desktop.w, desktop.h};
  }
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                     size.y, flags);
  if (!window->window_) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  window->updateSizes();
  return window;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::pixelSize() const {
  glm::ivec2 size(0);
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

void SdlWindow::updateSizes() {
  glm::ivec2 windowSize(0);
  SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
  glm::ivec2 pixels = pixelSize();
  translator_.setWindowSize(windowSize, pixels);
  device().screenWidth = pixels.x;
  device().screenHeight = pixels.y;
}

WindowEvents SdlWindow::pumpEvents(Input& input) {
  WindowEvents events;
  for (SDL_Event event; SDL_PollEvent(&event);) {
    translator_.handle(event, input, events);
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      updateSizes();  // SDL's exact drawn size over the event's estimate
      events.resized = pixelSize();
    }
  }
  return events;
}

}  // namespace engine
