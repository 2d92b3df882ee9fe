/*
 * Maps SDL events, one at a time, to presses, moves and releases on Input, and notes quit, pause
 * and resize in WindowEvents. Positions depend on the two sizes last given to setWindowSize, so
 * these must be current before pointer events are handled. The finger list and the minimised flag
 * live on between events, because a later event has meaning only relative to an earlier one.
 */
#include "engine/platform/sdl_events.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/input.h"

namespace engine {
namespace {

std::string keyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  // std::tolower needs an unsigned char's value; a negative char, as in a non-ASCII key name,
  // would be undefined behaviour.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name;
}

}  // namespace

void SdlEventTranslator::setWindowSize(glm::ivec2 windowSize, glm::ivec2 pixelSize) {
  // At least 1 each way, so that dividing by windowSize_ never meets a zero.
  windowSize_ = glm::max(glm::vec2(windowSize), glm::vec2(1));
  pixelSize_ = glm::max(glm::vec2(pixelSize), glm::vec2(1));
}

// Scales to drawn pixels, then flips y: in a 540x960 window drawn at 1080x1920, a click at (270,
// 240) becomes (540, 480), then (540, 1440).
glm::vec2 SdlEventTranslator::fromWindow(float x, float y) const {
  glm::vec2 pixels = glm::vec2(x, y) * pixelSize_ / windowSize_;
  return {pixels.x, pixelSize_.y - pixels.y};
}

glm::vec2 SdlEventTranslator::fromTouch(float x, float y) const { return {x * pixelSize_.x, (1 - y) * pixelSize_.y}; }

// Only a press hands out an id; a motion or release of an unknown finger gives nothing and is
// dropped. The lowest free id is taken: with 1 and 2 down, lifting 1 makes the next finger 1
// again.
std::optional<int> SdlEventTranslator::fingerOf(SDL_FingerID finger, bool pressing) {
  auto known = std::find_if(fingers_.begin(), fingers_.end(), [&](const auto& entry) { return entry.first == finger; });
  if (known != fingers_.end()) return known->second;
  if (!pressing) return std::nullopt;
  int id = 1;  // 0 is the mouse
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& entry) { return entry.second == id; })) ++id;
  fingers_.emplace_back(finger, id);
  return id;
}

void SdlEventTranslator::handle(const SDL_Event& event, Input& input, WindowEvents& window) {
  switch (event.type) {
    case SDL_QUIT:
      window.quit = true;
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(event.window, input, window);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events; they are handled as fingers instead.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) input.pressPointer(fromWindow(float(event.button.x), float(event.button.y)));
      else input.releasePointer();
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) input.movePointer(fromWindow(float(event.motion.x), float(event.motion.y)));
      break;
    case SDL_FINGERDOWN:
      if (auto id = fingerOf(event.tfinger.fingerId, true)) input.pressPointer(fromTouch(event.tfinger.x, event.tfinger.y), *id);
      break;
    case SDL_FINGERMOTION:
      if (auto id = fingerOf(event.tfinger.fingerId, false)) input.movePointer(fromTouch(event.tfinger.x, event.tfinger.y), *id);
      break;
    case SDL_FINGERUP:
      if (auto id = fingerOf(event.tfinger.fingerId, false)) {
        input.releasePointer(*id);
        std::erase_if(fingers_, [&](const auto& entry) { return entry.second == *id; });
      }
      break;
    case SDL_KEYDOWN:
      if (!event.key.repeat) input.pressKey(keyName(event.key.keysym.sym));
      break;
    case SDL_KEYUP:
      input.releaseKey(keyName(event.key.keysym.sym));
      break;
    default:
      break;
  }
}

void SdlEventTranslator::handleWindowEvent(const SDL_WindowEvent& event, Input& input, WindowEvents& window) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:  // also after maximising, which paused nothing
      // Passes only real changes: a second "minimised", or a "restored" while not minimised,
      // leaves `paused` unset.
      if (minimized_ == (event.event == SDL_WINDOWEVENT_MINIMIZED)) break;
      minimized_ = !minimized_;
      window.paused = minimized_;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // The event gives the window's size; the drawn size keeps the screen's density.
      const glm::vec2 density = pixelSize_ / windowSize_;
      const glm::ivec2 windowSize(event.data1, event.data2);
      const glm::ivec2 pixelSize = glm::round(glm::vec2(windowSize) * density);
      // Overwrites both sizes, so the density has to be taken before. 540x960 drawn at 1080x1920
      // has density 2, and 600x800 then gives 1200x1600.
      setWindowSize(windowSize, pixelSize);
      window.resized = pixelSize;
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys and buttons released while away never reach us; forget them.
      input.reset();
      fingers_.clear();
      break;
    default:
      break;
  }
}

}  // namespace engine
