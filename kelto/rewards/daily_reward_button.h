#pragma once
// The menu's daily reward button: bind its click to ShowDailyReward.
#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::Rewards {

class DailyRewardButton : public engine::Component {
 public:
  // The button sound, then the app manager's daily reward screen (refused while one is open).
  void ShowDailyReward();

  static void Reflect(engine::Reflection<DailyRewardButton>& r) {
    r.operation("ShowDailyReward", &DailyRewardButton::ShowDailyReward);
  }
};

}  // namespace KeltoKit::Rewards
