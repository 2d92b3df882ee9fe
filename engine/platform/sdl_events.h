#pragma once
// Turns SDL events into engine input. The mouse's left button is the first touch (finger 0);
// real touch fingers become fingers 1, 2, ... for as long as they are down. Positions are
// window pixels from the bottom-left corner, y up. Keys go by their lower-case SDL names
// ("space", "escape", "return", "a", "left", ...).
#include <cstdint>
#include <optional>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

class Input;

// What happened to the window itself during one pump of events. After a resize, positions
// follow the new size; the device facts are the window's to update and the UI is the caller's to
// lay out again.
struct WindowEvents {
  bool quit = false;
  std::optional<bool> paused;          // true: minimised; false: shown again
  std::optional<glm::ivec2> resized;   // the new drawn size in pixels, after the last resize
};

class SdlEventTranslator {
 public:
  // The window's size in SDL's event coordinates and in drawn pixels (they differ on
  // high-density screens).
  void setWindowSize(glm::ivec2 windowSize, glm::ivec2 pixelSize);
  void handle(const SDL_Event& event, Input& input, WindowEvents& window);

 private:
  glm::vec2 fromWindow(float x, float y) const;     // SDL window coordinates, origin top-left
  glm::vec2 fromTouch(float x, float y) const;      // SDL touch coordinates, 0..1 from top-left
  std::optional<int> fingerOf(SDL_FingerID finger, bool pressing);
  void handleWindowEvent(const SDL_WindowEvent& event, Input& input, WindowEvents& window);

  glm::vec2 windowSize_{540, 960};
  glm::vec2 pixelSize_{540, 960};
  std::vector<std::pair<SDL_FingerID, int>> fingers_;  // SDL finger -> our finger id
  bool minimized_ = false;
};

}  // namespace engine
