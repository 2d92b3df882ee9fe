/*
 * Passes a value on to the fill amount of an assigned image, or logs a warning and returns when no
 * image is assigned.
 */
#include "kelto/ui/fill_bar.h"

#include "engine/log.h"

namespace KeltoKit::UI {

void FillBar::Reflect(engine::Reflection<FillBar>& r) {
  r.field("fill", &FillBar::fill).operation("SetValue", &FillBar::SetValue);
}

void FillBar::SetValue(float value) {
  engine::Image* image = fill.get();
  if (!image) {
    engine::log::warning(describe() + ": no fill image is assigned; the bar shows nothing");
    return;
  }
  image->setFillAmount(value);
}

}  // namespace KeltoKit::UI
