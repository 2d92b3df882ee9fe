#pragma once
// The daily reward screen: a seven-day calendar claimed once per calendar day. The save's claim
// count modulo 7 picks today's day, so a missed day does not reset the run; each day gives its
// entry of the settings' dailyRewardSetting.rewardCurrencies, the last day instead a locked shop
// item when ultraRewardFromShopItems is set (its currency prize when there is no shop or no
// locked item left). Created per showing by the app manager and destroyed when it closes.
//
// A claim first closes the panel; when that has ended it grants the prize, records the claim in
// the player log, raises GameEvent::DailyRewardClaimed and opens the reward screen, whose closing
// runs the caller's callback.
//
// Timing of an unclaimed day (seconds after Open): the normal claim button is invisible until
// 1.5, fades in until 2.5 (game time) and takes clicks from then on; the double-claim background
// pulses between scale 1 and 1.05 every 0.5 s on real time until the screen is disabled.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "kelto/core/screen_interfaces.h"
#include "kelto/rewards/daily_reward_item_controller.h"

namespace KeltoKit::Shop {
class Item;
}
namespace KeltoKit::UI {
class TweeningCanvas;
}

namespace KeltoKit::Rewards {

class DailyRewardController : public engine::Component, public UI::IDailyRewardScreen {
 public:
  std::vector<engine::Ref<DailyRewardItemController>> itemControllers;  // day 0 first
  engine::Ref<UI::TweeningCanvas> tweeningCanvas;
  engine::Ref<engine::Node> buttonsClaim;        // holds both claim buttons
  engine::Ref<engine::Node> buttonExBackground;  // pulses behind the double-claim button
  engine::Ref<engine::Node> labelClaimed;        // shown instead of the buttons once claimed
  engine::Ref<engine::CanvasGroup> buttonNormal;  // fades in late; not interactable in the template

  static constexpr int kCalendarDays = 7;

  // Fills the calendar from the save's player log and opens the panel.
  void Open(std::function<void()> callback) override;
  // Claims at rate 1 after the button sound.
  void ClaimNormal();
  // Claims at rate 2; its button is a rewarded-video button of the template.
  void ClaimEx();
  // Closes without claiming; the callback runs when the panel has closed.
  void CloseDailyReward();

  // The day that can be claimed today; -1 when today is claimed.
  int currentDay() const { return currentIndex; }

  void OnDisable() override;

  static void Reflect(engine::Reflection<DailyRewardController>& r);

 private:
  void fillCalendar();
  void fillCell(DailyRewardItemController& cell, int day, bool claimedToday, bool glow, bool claimed);
  // The item the last day showed on the day it was won; false when the history does not match.
  bool showWonItem(DailyRewardItemController& cell, bool claimedToday, bool glow, bool claimed);
  void showButtons(bool claimedToday);
  bool hasPrize(int day) const;
  void Claim(int rate);
  void grant(int rate);
  void CloseSelf(std::function<void()> done);

  engine::TweenHandle buttonExTween;
  int currentIndex = -1;
  std::function<void()> callback;
  Shop::Item* ultraRewardItem = nullptr;  // belongs to the settings asset
  bool closing_ = false;  // a claim or close is under way; later clicks are ignored
  bool panelMissingLogged_ = false;
};

}  // namespace KeltoKit::Rewards
