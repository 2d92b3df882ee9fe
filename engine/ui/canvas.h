#pragma once
// A root of UI: the screen seen in canvas units. Designers lay out for a reference resolution;
// the scale factor (screen pixels per canvas unit) fits it to the actual screen, following the
// width, the height or a blend of both (on a log scale, so halving one and doubling the other
// cancel out).
//
// A canvas with columnOnWideScreens set keeps a portrait layout whole on a screen wider than the
// reference's shape (landscape windows): it scales with the height and its rectangle is a column
// of the reference width centred on the screen, with whatever is behind the UI beside it.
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
  bool columnOnWideScreens = false;  // see above; matchWidthOrHeight then applies to narrower screens only

  Canvas();  // takes the screen size from device()

  float scaleFactor() const;  // screen pixels per canvas unit
  glm::vec2 screenSize() const { return screenSize_; }  // pixels
  // Follows the window; sizes that are not positive are refused with an error.
  void setScreenSize(int width, int height);
  // {0, 0, screen size / scale factor}, canvas units; on a wide screen with columnOnWideScreens,
  // the centred column {x, 0, referenceWidth, referenceHeight}.
  Rect rect() const;
  glm::vec2 screenToCanvas(glm::vec2 screenPoint) const { return screenPoint / scaleFactor(); }
  glm::vec2 canvasToScreen(glm::vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }

  // Reports a reference size that is not positive (the scale factor is then 1).
  void Awake() override;

  static void Reflect(Reflection<Canvas>& r);

 private:
  bool showsColumn() const;  // columnOnWideScreens on a screen wider than the reference's shape

  glm::vec2 screenSize_;
};

// The canvas a node belongs to: the outermost Canvas on it or its ancestors; nullptr if none.
Canvas* rootCanvasOf(const Node& node);
// The world's active, enabled root canvases in drawing order, bottom first: by sortingOrder,
// equal orders in tree order.
std::vector<Canvas*> canvasesInDrawingOrder(const World& world);
// Every canvas of the world, inactive ones too, follows a new screen size in pixels (a resized
// window); their scales and rectangles are computed from it from then on. Canvases created later
// take device()'s size, which the caller keeps current. A size that is not positive is refused
// with one error, and every canvas keeps its size.
void resizeCanvases(const World& world, int width, int height);

}  // namespace engine
