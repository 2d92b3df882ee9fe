#pragma once
// One day cell of the daily reward calendar: the prize picture and count, the claim mark of a
// day already claimed and the glow that spins behind today's day (10 degrees a second, real
// time, stopped when the cell is disabled).
#include <memory>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace KeltoKit::Rewards {

class DailyRewardItemController : public engine::Component {
 public:
  engine::Ref<engine::Image> itemIcon;
  engine::Ref<engine::Text> itemCount;
  engine::Ref<engine::Node> radient;    // the glow marking today's day
  engine::Ref<engine::Node> claimMark;  // the mark of a claimed day

  // Shows `sprite` and `count` (only when the app manager has a currency list), the glow exactly
  // when `glow` and the mark exactly when `claimed`.
  void Setup(std::shared_ptr<const engine::Sprite> sprite, int count, bool glow, bool claimed);
  // A day the prize table has no entry for: no picture, no count.
  void SetupEmpty(bool glow, bool claimed);

  void OnDisable() override;

  static void Reflect(engine::Reflection<DailyRewardItemController>& r);

 private:
  void showMarks(bool glow, bool claimed);

  engine::TweenHandle tween;
};

}  // namespace KeltoKit::Rewards
