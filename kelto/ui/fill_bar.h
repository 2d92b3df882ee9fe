#pragma once
// A bar drawn by the fill amount of an image, from 0 (empty) to 1 (full). The shop's attribute
// bars are made of it.
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/image.h"

namespace KeltoKit::UI {

class FillBar : public engine::Component {
 public:
  engine::Ref<engine::Image> fill;  // a Filled image

  // Values outside 0..1 are clamped by the image.
  void SetValue(float value);

  static void Reflect(engine::Reflection<FillBar>& r);
};

}  // namespace KeltoKit::UI
