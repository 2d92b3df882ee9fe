// The reward screen through the app manager: the gift box wobbles, opens and shows +N with the
// reward's icon, a currency reward then shows the balance, the callback runs only on Close, and
// "ScreenDismissed" reaches the manager so that the next reward screen may open.
#include "kelto/ui/reward_screen_controller.h"

#include <memory>
#include <string>

#include "engine/log.h"
#include "ui_world.h"

namespace {

using KeltoKit::Currency::UI::CurrencyLabel;
using KeltoKit::UI::RewardScreenController;

// Drives the reward screen from the manager's ShowRewardScreen to Close and checks what is visible
// at chosen moments of its animation. The fixture finds the live screen below the UI canvas on
// each call, so a null result means that it is gone. Times in the tests add up from the moment of
// showing: the box opens first, the reward then rises and, for a currency, the balance label comes
// last. Closing runs the callback at once, but the node leaves the canvas only with the next step.
class RewardScreenControllerTest : public ui_test::UiWorld {
 protected:
  void SetUp() override {
    bootWithScreens();
  }
  RewardScreenController* screen() { return uiCanvas().getComponentInChildren<RewardScreenController>(); }
  // Searched below the screen's own node, so null means that this screen has not created its
  // balance label.
  CurrencyLabel* balanceLabel() { return screen()->node().getComponentInChildren<CurrencyLabel>(); }
  float zAngle(const engine::Ref<engine::Image>& image) { return image->transform().localEulerAngles().z; }
};

TEST_F(RewardScreenControllerTest, CurrencyRewardOpensTheBoxRaisesTheAmountThenShowsTheBalance) {
  // The balance of 120 differs from the reward of 50 so that the two cannot be confused: the label
  // later reads 120, not 170, because showing a reward does not add it to the balance.
  manager().UpdateCurrency(120, 0);
  int closed = 0;
  manager().ShowRewardScreen(0, 50, [&] { ++closed; });
  RewardScreenController& reward = *screen();
  EXPECT_EQ(reward.rewardCount->text, "+50");
  ASSERT_TRUE(reward.rewardIcon->sprite);
  EXPECT_EQ(reward.rewardIcon->sprite->path, "sprites/coin.png");

  advance(0.2f);
  EXPECT_TRUE(reward.boxClose->activeSelf());
  EXPECT_NE(reward.boxClose->transform().localEulerAngles().z, 0) << "the closed box wobbles";
  advance(0.25f);  // 0.45 s
  EXPECT_FALSE(reward.boxClose->activeSelf());
  EXPECT_TRUE(reward.boxOpen->activeSelf());
  EXPECT_NE(reward.boxOpen->transform().localScale, glm::vec3(1)) << "the open box is punched";
  advance(1.25f);  // 1.7 s: the reward waits for its delay
  EXPECT_FLOAT_EQ(reward.rewardObject->alpha, 0);
  EXPECT_EQ(reward.boxOpen->transform().localScale, glm::vec3(1));
  EXPECT_EQ(balanceLabel(), nullptr);
  // 0.2 + 0.25 + 1.25 + 0.625 gives 2.325 s, by which time both the fade-in and the rise have
  // ended.
  advance(0.625f);  // 2.33 s
  EXPECT_FLOAT_EQ(reward.rewardObject->alpha, 1);
  auto* rise = reward.rewardObject->node().getComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(rise->anchoredPosition.y, 100);
  ASSERT_NE(balanceLabel(), nullptr) << "the balance label follows the rise";
  EXPECT_EQ(balanceLabel()->currencyIndex, 0);
  EXPECT_EQ(balanceLabel()->node().getComponentInChildren<engine::Text>()->text, "120");
  EXPECT_EQ(closed, 0) << "the callback waits for the player";

  reward.Close();
  EXPECT_EQ(closed, 1);
  // The closed screen is removed during this step; the reference taken above must not be used
  // after it.
  step();
  EXPECT_EQ(screen(), nullptr);
  // While the manager still counted a screen as showing, this request would be dropped and no
  // screen would be found.
  manager().ShowRewardScreen(1, 2, nullptr);
  EXPECT_NE(screen(), nullptr) << "ScreenDismissed cleared the manager's flag";
}

TEST_F(RewardScreenControllerTest, PreviewShowsOnlyWithAPicture) {
  auto icon = std::make_shared<const engine::Sprite>(engine::Sprite{"sprites/car.png", {}, nullptr});
  manager().ShowRewardScreen(icon, 1, nullptr);
  EXPECT_TRUE(screen()->rewardPreview->node().activeSelf());
  screen()->Close();
  step();
  manager().ShowRewardScreen(0, 30, nullptr);
  EXPECT_FALSE(screen()->rewardPreview->node().activeSelf()) << "a plain rectangle would hide the count";
}

TEST_F(RewardScreenControllerTest, LightRaysFadeToHalfAndSpinOnAndOn) {
  manager().ShowRewardScreen(0, 5, nullptr);
  RewardScreenController& reward = *screen();
  // The rays are still invisible here, since their fade starts only at 0.75 s.
  advance(0.75f);
  EXPECT_FLOAT_EQ(reward.gradient->color.a, 0);
  advance(1.25f);  // 2.0 s, 1.25 s of the rays' 2.5 s fade and spin
  EXPECT_NEAR(reward.gradient->color.a, 0.25f, 0.02f);
  // The spin runs at 10 degrees per second: 1.25 s gives 12.5 degrees, and 3.25 s gives 32.5 at
  // the last check. A spin that started over after each 10 degrees would read 2.5 in both places.
  EXPECT_NEAR(zAngle(reward.gradient), 12.5f, 0.3f) << "past the first 10 degrees, going on";
  advance(2);  // 4.0 s
  // The 2.5 s fade ended at 3.25 s, so the alpha rests at its end value of 0.5 while the spin
  // continues.
  EXPECT_FLOAT_EQ(reward.gradient->color.a, 0.5f);
  EXPECT_NEAR(zAngle(reward.gradient), 32.5f, 0.3f);
}

TEST_F(RewardScreenControllerTest, ItemRewardShowsItsIconAsIconAndPreviewAndNoBalance) {
  auto icon = std::make_shared<const engine::Sprite>(engine::Sprite{"sprites/car.png"});
  manager().ShowRewardScreen(icon, 3, nullptr);
  RewardScreenController& reward = *screen();
  EXPECT_EQ(reward.rewardCount->text, "+3");
  EXPECT_EQ(reward.rewardIcon->sprite, icon);
  EXPECT_EQ(reward.rewardPreview->sprite, icon);
  // Three seconds is past the 2.33 s at which a currency reward already has its balance label, so
  // the null below is final and not merely early.
  advance(3);
  EXPECT_FLOAT_EQ(reward.rewardObject->alpha, 1);
  EXPECT_EQ(balanceLabel(), nullptr);
}

TEST_F(RewardScreenControllerTest, ClosingDuringTheWobbleAnswersAtOnceAndEndsTheAnimation) {
  int closed = 0;
  manager().ShowRewardScreen(0, 50, [&] { ++closed; });
  advance(0.2f);
  // Capturing starts just before the close, so only lines logged by the close or by leftover
  // animation steps can appear.
  engine::LogCapture capture;
  screen()->node().sendMessage("Close", {}, true);
  EXPECT_EQ(closed, 1);
  step();
  EXPECT_EQ(screen(), nullptr);
  // Long enough for the box, the rise and the balance label to have run, had any of them outlived
  // the screen.
  advance(3);
  EXPECT_TRUE(capture.lines().empty()) << "nothing of the screen runs on";
  EXPECT_EQ(closed, 1);
}

TEST_F(RewardScreenControllerTest, SecondRewardWhileOneIsShowingIsDropped) {
  int first = 0, second = 0;
  manager().ShowRewardScreen(0, 50, [&] { ++first; });
  manager().ShowRewardScreen(1, 1, [&] { ++second; });
  EXPECT_EQ(uiCanvas().childCount(), 1u);
  EXPECT_EQ(screen()->rewardCount->text, "+50");
  screen()->Close();
  // No step lies between the two calls, so the closed screen is still below the canvas and
  // screen() finds it again.
  screen()->Close();
  EXPECT_EQ(first, 1) << "a second Close of the same screen does nothing";
  EXPECT_EQ(second, 0);
}

TEST_F(RewardScreenControllerTest, UnknownCurrencyIsReportedAndTheScreenStillCloses) {
  engine::LogCapture capture;
  int closed = 0;
  // No currency has index 7: the count is still filled in, while the icon stays empty and no
  // balance label follows.
  manager().ShowRewardScreen(7, 10, [&] { ++closed; });
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "no currency 7"));
  EXPECT_EQ(screen()->rewardCount->text, "+10");
  EXPECT_EQ(screen()->rewardIcon->sprite, nullptr);
  advance(3);
  EXPECT_EQ(balanceLabel(), nullptr);
  screen()->Close();
  EXPECT_EQ(closed, 1);
}

}  // namespace
