/*
 * Turns a stored screen size in pixels into a scale and a rectangle in canvas units, and finds
 * which canvases are roots and in what order they draw. No derived value is cached: scaleFactor()
 * and rect() work from screenSize_ and the public reference fields on each call, so a resize only
 * has to store the new size.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/device.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

Canvas::Canvas()
    : screenSize_(static_cast<float>(device().screenWidth), static_cast<float>(device().screenHeight)) {}

bool Canvas::showsColumn() const {
  // Compares the two shapes by cross-multiplying: a 1920x1080 screen against a 1080x1920 reference
  // gives 1920 * 1920 > 1080 * 1080, so the column shows. An equal shape is not wider.
  return columnOnWideScreens && referenceWidth > 0 && referenceHeight > 0 &&
         screenSize_.x * referenceHeight > referenceWidth * screenSize_.y;
}

float Canvas::scaleFactor() const {
  // Keeps the divisions and log2 below away from zero and negative values; one canvas unit is then
  // one pixel.
  if (referenceWidth <= 0 || referenceHeight <= 0 || screenSize_.x <= 0 || screenSize_.y <= 0) return 1;
  if (showsColumn()) return screenSize_.y / referenceHeight;
  float logWidth = std::log2(screenSize_.x / referenceWidth);
  float logHeight = std::log2(screenSize_.y / referenceHeight);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // At match 0.5, a 2160x1920 screen against 1080x1920 has logs 1 and 0, giving 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::setScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::error(describe() + ": screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " refused; sizes must be positive");
    return;
  }
  screenSize_ = {static_cast<float>(width), static_cast<float>(height)};
}

Rect Canvas::rect() const {
  const glm::vec2 screen = screenSize_ / scaleFactor();
  if (!showsColumn()) return Rect::fromMinSize({0, 0}, screen);
  // On 1920x1080 with a 1080x1920 reference the scale is 0.5625, so the screen is about 3413 units
  // wide and the column starts near x = 1167.
  return Rect::fromMinSize({(screen.x - referenceWidth) / 2, 0}, {referenceWidth, referenceHeight});
}

void Canvas::Awake() {
  if (referenceWidth <= 0 || referenceHeight <= 0)
    log::error(describe() + format(": reference size {0}x{1} is not positive; the canvas is not scaled",
                                   referenceWidth, referenceHeight));
}

void Canvas::Reflect(Reflection<Canvas>& r) {
  r.field("referenceWidth", &Canvas::referenceWidth)
      .field("referenceHeight", &Canvas::referenceHeight)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("columnOnWideScreens", &Canvas::columnOnWideScreens);
}

Canvas* rootCanvasOf(const Node& node) {
  Canvas* outermost = nullptr;
  // Climbs to the top without stopping at the first hit, so the last canvas found is the
  // outermost.
  for (const Node* n = &node; n; n = n->parent())
    if (Canvas* canvas = n->getComponent<Canvas>()) outermost = canvas;
  return outermost;
}

std::vector<Canvas*> canvasesInDrawingOrder(const World& world) {
  std::vector<Canvas*> canvases = world.findObjectsOfType<Canvas>();
  std::erase_if(canvases, [](Canvas* c) { return !c->isActiveAndEnabled() || rootCanvasOf(c->node()) != c; });
  // The sort must be stable, or canvases with equal orders could swap places in the drawing order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

void resizeCanvases(const World& world, int width, int height) {
  // Checked before the loop, since setScreenSize() would otherwise report the same bad size once
  // per canvas.
  if (width <= 0 || height <= 0) {
    log::error(format("resizing the canvases to {0}x{1} refused; sizes must be positive", width, height));
    return;
  }
  for (Canvas* canvas : world.findObjectsOfType<Canvas>(true)) canvas->setScreenSize(width, height);
}

}  // namespace engine
