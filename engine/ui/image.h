#pragma once
// A sprite drawn over the node's rectangle: stretched (Simple), with fixed borders (Sliced), or
// partly shown (Filled) as fillAmount grows along fillMethod from fillOrigin.
#include <array>
#include <memory>
#include <string_view>

#include "engine/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::shared_ptr<const Sprite> sprite;  // none: a plain rectangle of the colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360 only
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }  // 0..1
  // Clamps to 0..1; NaN is refused with an error.
  void setFillAmount(float amount);

  // Clamps a designer's fill amount and reports a fill origin the fill method lacks (then 0).
  void Awake() override;

  static void Reflect(Reflection<Image>& r);

 private:
  float fillAmount_ = 1;
};

template <>
struct EnumNames<ImageType> {
  static constexpr std::array<std::string_view, 3> names{"Simple", "Sliced", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial360"};
};

}  // namespace engine
