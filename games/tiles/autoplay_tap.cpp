/*
 * Spreads one tap over two calls. The caller owns pressFrame, where 0 means press next and 1 means
 * release next, so it must start at 0 and be passed back unchanged.
 */
#include "games/tiles/autoplay_tap.h"

#include "engine/input.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Tesk {

void tapEveryOtherFrame(engine::Node* button, int& pressFrame) {
  auto* rect = button ? button->getComponent<engine::RectTransform>() : nullptr;
  engine::Canvas* canvas = button ? engine::rootCanvasOf(*button) : nullptr;
  if (!rect || !canvas) return;
  engine::Input& input = engine::Input::shared();
  if (pressFrame == 0) {
    input.pressPointer(canvas->canvasToScreen(rect->worldRect().center()));
    pressFrame = 1;
  } else {
    input.releasePointer();
    pressFrame = 0;
  }
}

}  // namespace Tesk
