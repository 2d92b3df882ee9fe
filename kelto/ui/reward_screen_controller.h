#pragma once
// The reward screen: a gift box that wobbles, opens and shows "+N" of an item or a currency,
// created by the app manager and destroyed by Close (bound to its claim control). Close does not
// wait for the box animation; the animation ends with the screen.
//
// Box animation, game time, linear (seconds from ShowReward):
//   0.00-0.40  the closed box wobbles to 10 degrees and back, four half-swings
//   0.40-0.75  the open box replaces it with a punch of its scale
//   0.75-      the light rays fade to 0.5 over 2.5 s and spin forever: from their template angle
//              to 10 degrees in 1 s, each second going on from where the last ended
//   1.75-2.25  the reward (icon and count) fades in and rises to y 100; then the completion step
#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/sprite.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kelto/core/screen_interfaces.h"
#include "kelto/ui/currency_label.h"

namespace KeltoKit::UI {

class RewardScreenController : public engine::Component, public IRewardScreen {
 public:
  engine::Ref<engine::Node> boxClose;        // the closed gift box
  engine::Ref<engine::Node> boxOpen;         // the open gift box, hidden until the box opens
  engine::Ref<engine::Image> gradient;       // light rays behind the reward
  engine::Ref<engine::Image> rewardPreview;  // picture of the rewarded item
  engine::Ref<engine::CanvasGroup> rewardObject;  // icon and count; fades in and rises
  engine::Ref<engine::Text> rewardCount;     // "+" and the amount
  engine::Ref<engine::Image> rewardIcon;
  engine::Ref<Currency::UI::CurrencyLabel> currencyLabelTemplate;  // shown with a currency reward

  // An item: its icon and count, and a preview picture when given.
  void ShowReward(std::shared_ptr<const engine::Sprite> itemIcon, int itemCount,
                  std::shared_ptr<const engine::Sprite> previewIcon, std::function<void()> onClosed) override;
  // A currency amount; when the box animation ends, a currency label shows the new balance.
  void ShowReward(int currencyIndex, int count, std::function<void()> onClosed) override;
  // Tells the app manager ("ScreenDismissed" up the hierarchy), runs the callback and destroys
  // the screen.
  void Close();

  static void Reflect(engine::Reflection<RewardScreenController>& r);

 private:
  void showCount(int count);
  void showPreview(std::shared_ptr<const engine::Sprite> previewIcon);
  void wobble(std::function<void()> done);
  void openBox(std::function<void()> done);
  void reveal(std::function<void()> done);
  void showCurrencyLabel(int currencyIndex);

  std::function<void()> callback;
};

}  // namespace KeltoKit::UI
