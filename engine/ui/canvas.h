#pragma once
// A root of UI: the screen seen in canvas units. Designers lay out for a reference resolution;
// the scale factor (screen pixels per canvas unit) fits it to the actual screen, following the
// width, the height or a blend of both (on a log scale, so halving one and doubling the other
// cancel out).
//
// Canvas space: origin at the screen's lower-left corner, y up, in canvas units. The canvas
// node's own Transform and RectTransform are not used. A Canvas below another canvas is part of
// the outer one (its sortingOrder is not used).
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas : public Component {
 public:
  float referenceWidth = 1080, referenceHeight = 1920;  // canvas units
  float matchWidthOrHeight = 0;  // 0: scale with the width, 1: with the height (clamped to 0..1)
  int sortingOrder = 0;          // higher canvases are drawn on top and hit first

  Canvas();  // takes the screen size from device()

  float scaleFactor() const;  // screen pixels per canvas unit
  glm::vec2 screenSize() const { return screenSize_; }  // pixels
  // Follows the window; sizes that are not positive are refused with an error.
  void setScreenSize(int width, int height);
  Rect rect() const;  // {0, 0, screen size / scale factor}, canvas units
  glm::vec2 screenToCanvas(glm::vec2 screenPoint) const { return screenPoint / scaleFactor(); }
  glm::vec2 canvasToScreen(glm::vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }

  // Reports a reference size that is not positive (the scale factor is then 1).
  void Awake() override;

  static void Reflect(Reflection<Canvas>& r);

 private:
  glm::vec2 screenSize_;
};

// The canvas a node belongs to: the outermost Canvas on it or its ancestors; nullptr if none.
Canvas* rootCanvasOf(const Node& node);
// The world's active, enabled root canvases in drawing order, bottom first: by sortingOrder,
// equal orders in tree order.
std::vector<Canvas*> canvasesInDrawingOrder(const World& world);

}  // namespace engine
