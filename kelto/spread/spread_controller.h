#pragma once
// The promotion embedded in a menu: a bobbing icon of the promoted app and a cover panel that
// the icon opens. The icon follows every new record while the controller is enabled.
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace KeltoKit::Spread {

class SpreadController : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> spreadIconRoot;  // bobs
  engine::Ref<engine::Image> spreadIcon;
  engine::Ref<engine::Node> coverRoot;  // the cover panel
  engine::Ref<engine::Image> spreadCover;

  // Button sound, then ViewSpread.
  void DoView();
  // Shows the cover panel with the promoted app's cover and reports the view.
  void ViewSpread();
  // Button sound, follows the promotion, hides the cover panel.
  void DoSpread();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<SpreadController>& r);

 private:
  void UpdateSpreadIcon();
  void setCoverShown(bool shown);

  engine::TweenHandle tween;  // the running bob
};

}  // namespace KeltoKit::Spread
