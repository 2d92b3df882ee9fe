#pragma once
// Pointer hit testing and click dispatch over every active canvas of the current world.
//
// A world system: add it to the world after Input::shared(), so that its beforeUpdate reads the
// frame's pointer snapshot (clicks then run before the frame's Update calls):
//   world.addSystem(&engine::Input::shared());
//   world.addSystem(&uiEvents);
//
// A hit is the topmost graphic under the point that catches hits: raycastTarget set and every
// enclosing group catching pointer hits. Canvases are tried from the highest sortingOrder down;
// within a canvas, later in drawing order is on top. The hit's widget is the nearest Selectable
// on it or its ancestors within its canvas. A click is the pointer pressed and released over the
// same button; pressing a slider sets its value under the pointer, and so does every move until
// the release.
#include <functional>

#include <glm/glm.hpp>

#include "engine/object.h"
#include "engine/world.h"

namespace engine {

class Button;
class Canvas;
class Graphic;
class Selectable;

class UiEventSystem : public WorldSystem {
 public:
  void beforeUpdate() override;

  // The topmost graphic catching a hit at `screenPoint` (window pixels, origin lower-left).
  Graphic* findTopmostHit(glm::vec2 screenPoint) const;
  // Clicks at once at `canvasPoint`, taken in each canvas's own units, for scripted play: the
  // button clicked, or nullptr when the topmost hit has no button or it does not take input.
  Button* clickAt(glm::vec2 canvasPoint);

 private:
  using CanvasPoint = std::function<glm::vec2(const Canvas&)>;
  static Graphic* topmostHit(const CanvasPoint& pointOn);
  void press(glm::vec2 screenPoint);
  void drag(glm::vec2 screenPoint);
  void release(glm::vec2 screenPoint);

  Ref<Selectable> pressed_;  // the widget the pointer went down on
};

}  // namespace engine
