#pragma once
// A bobbing icon of the promoted app, following every new record while enabled.
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace KeltoKit::Spread {

class SpreadIconButton : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> spreadIconRoot;  // bobs
  engine::Ref<engine::Image> spreadIcon;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<SpreadIconButton>& r);

 private:
  void UpdateSpreadIcon();

  engine::TweenHandle tween;  // the running bob
};

}  // namespace KeltoKit::Spread
