/*
 * Keeps an image's fill settings within range. Reflect() binds fillAmount_ itself, bypassing
 * setFillAmount(), so Awake() passes the stored value through the setter.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

void Image::setFillAmount(float amount) {
  // Needs its own test because std::clamp compares with < and would let NaN through.
  if (std::isnan(amount)) {
    log::error(describe() + ": fill amount NaN refused");
    return;
  }
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Awake() {
  setFillAmount(fillAmount_);
  // Origin 3 is valid for Radial360, but for Horizontal or Vertical it is reset to 0.
  const int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
  if (fillOrigin < 0 || fillOrigin >= origins) {
    log::error(describe() + ": fill origin " + std::to_string(fillOrigin) + " does not exist for this fill method; 0 used");
    fillOrigin = 0;
  }
}

void Image::Reflect(Reflection<Image>& r) {
  r.inherit<Graphic>()
      .field("sprite", &Image::sprite)
      .field("type", &Image::type)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount_)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect);
}

}  // namespace engine
