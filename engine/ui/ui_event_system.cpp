/*
 * Turns the frame's pointer state into button presses and slider moves. A hit test finds the front
 * graphic, widgetOf climbs from it to a widget, and pressed_ holds that widget from press to
 * release. Sliders follow the pointer while held; buttons act on release.
 */
#include "engine/ui/ui_event_system.h"

#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

namespace engine {

namespace {
Selectable* widgetOf(Graphic* hit) {
  if (!hit) return nullptr;
  const Canvas* canvas = rootCanvasOf(hit->node());
  // The canvas's own node is searched too before the walk stops. A widget that takes no input is
  // still returned, so it shields the widgets above it.
  for (const Node* node = &hit->node(); node; node = node->parent()) {
    if (auto* widget = node->getComponent<Selectable>()) return widget;
    if (node == &canvas->node()) break;
  }
  return nullptr;
}

glm::vec2 canvasPointOf(const Selectable& widget, glm::vec2 screenPoint) {
  const Canvas* canvas = rootCanvasOf(widget.node());
  return canvas ? canvas->screenToCanvas(screenPoint) : screenPoint;
}
}  // namespace

void UiEventSystem::beforeUpdate() {
  const Input& input = Input::shared();
  // The order matters: press picks the widget that drag moves, and release clears it. Dragging on
  // the release frame too applies the final position, even when press and release fall in one
  // frame.
  if (input.pointerDown()) press(input.pointerPosition());
  if (input.pointerHeld() || input.pointerUp()) drag(input.pointerPosition());
  if (input.pointerUp()) release(input.pointerPosition());
}

Graphic* UiEventSystem::topmostHit(const CanvasPoint& pointOn) {
  const World* world = World::current();
  if (!world) return nullptr;
  std::vector<Canvas*> canvases = canvasesInDrawingOrder(*world);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    // Computed per canvas, since canvases may differ in units.
    const glm::vec2 point = pointOn(**it);
    Graphic* top = nullptr;
    forEachGraphic(**it, [&](Graphic& graphic, const RectFrame& frame, const GroupState& groups) {
      // Later matches overwrite earlier ones, so the graphic drawn last wins.
      if (graphic.raycastTarget && groups.blocksRaycasts && frame.contains(point)) top = &graphic;
    });
    if (top) return top;
  }
  return nullptr;
}

Graphic* UiEventSystem::findTopmostHit(glm::vec2 screenPoint) const {
  return topmostHit([screenPoint](const Canvas& canvas) { return canvas.screenToCanvas(screenPoint); });
}

Button* UiEventSystem::clickAt(glm::vec2 canvasPoint) {
  // Bypasses pressed_, so a pointer press in progress is not disturbed.
  auto* button = dynamic_cast<Button*>(widgetOf(topmostHit([canvasPoint](const Canvas&) { return canvasPoint; })));
  return button && button->Press() ? button : nullptr;
}

void UiEventSystem::press(glm::vec2 screenPoint) { pressed_ = widgetOf(findTopmostHit(screenPoint)); }

void UiEventSystem::drag(glm::vec2 screenPoint) {
  if (auto* slider = dynamic_cast<Slider*>(pressed_.get())) slider->dragTo(canvasPointOf(*slider, screenPoint));
}

void UiEventSystem::release(glm::vec2 screenPoint) {
  Selectable* pressed = pressed_.get();
  // Cleared before the click, so code run by Press finds no widget held, and the early return
  // leaves none behind.
  pressed_.reset();
  if (!pressed || widgetOf(findTopmostHit(screenPoint)) != pressed) return;
  if (auto* button = dynamic_cast<Button*>(pressed)) button->Press();
}

}  // namespace engine
