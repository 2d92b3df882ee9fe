/*
 * Binds UI component classes to their name strings through registerComponent. Both linear layout
 * groups come from one header. Selectable is left out: its constructor is protected, and it serves
 * as a base whose field Slider takes in through its own Reflect. A new widget class needs its own
 * line here to be registered.
 */
#include "engine/ui/register_ui.h"

#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

void registerUiComponents() {
  registerComponent<Canvas>("Canvas");
  registerComponent<RectTransform>("RectTransform");
  registerComponent<CanvasGroup>("CanvasGroup");
  registerComponent<Image>("Image");
  registerComponent<RawImage>("RawImage");
  registerComponent<Text>("Text");
  registerComponent<Button>("Button");
  registerComponent<Slider>("Slider");
  registerComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  registerComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
  registerComponent<GridLayoutGroup>("GridLayoutGroup");
}

}  // namespace engine
