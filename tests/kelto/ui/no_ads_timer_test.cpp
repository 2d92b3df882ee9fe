// The timed no-ads label: minutes and seconds left, shown while the time runs, faded out when it
// ends, switched off for a player who bought no-ads.
#include "kelto/ui/no_ads_timer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/ui/confirm_canvas_controller.h"
#include "ui_world.h"

namespace {

using KeltoKit::Bridge::NoAdsTimer;

struct TimeCase {
  float seconds;
  const char* shown;
};

class NoAdsTimerFormat : public ::testing::TestWithParam<TimeCase> {};

TEST_P(NoAdsTimerFormat, ShowsWholeMinutesAndSeconds) {
  EXPECT_EQ(NoAdsTimer::FormatTime(GetParam().seconds), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Times, NoAdsTimerFormat,
                         ::testing::Values(TimeCase{900, "15:00"}, TimeCase{61.5f, "01:01"}, TimeCase{6000, "100:00"},
                                           TimeCase{59.99f, "00:59"}, TimeCase{0.5f, "00:00"}));

class NoAdsTimerTest : public ui_test::UiWorld {
 protected:
  void SetUp() override { bootWithScreens(); }
  // The node stays inactive until the fade group and the text are in place, so the timer awakes
  // with both available.
  NoAdsTimer& makeTimer() {
    engine::Node* node = world->createNode("Timer");
    node->setActive(false);
    node->addComponent<engine::CanvasGroup>();
    auto* timer = node->addComponent<NoAdsTimer>();
    timer->timerText = world->createNode("Text", node)->addComponent<engine::Text>();
    node->setActive(true);
    return *timer;
  }
  // Gains the time as a player does: the request opens a dialog on the UI canvas, and confirming
  // it grants the time. The step between lets the dialog appear before it is looked up.
  void grantTimedNoAds() {
    manager().ConfirmRemoveAds(nullptr);
    step();
    uiCanvas().getComponentInChildren<KeltoKit::UI::ConfirmCanvasController>()->Confirm();
    advance(1);
  }
};

// Alpha must still be 0 after a step with no time granted, so the later 1 comes from the grant
// alone.
TEST_F(NoAdsTimerTest, FadesInWhileTheTimeRunsAndOutWhenItEnds) {
  NoAdsTimer& timer = makeTimer();
  EXPECT_EQ(timer.canvasGroup->alpha, 0) << "hidden from its creation";
  step();
  EXPECT_EQ(timer.canvasGroup->alpha, 0);
  grantTimedNoAds();
  step();
  EXPECT_EQ(timer.canvasGroup->alpha, 1);
  EXPECT_EQ(timer.timerText->text, NoAdsTimer::FormatTime(manager().noAdsTimer()));
  // Just over a second of the fifteen minutes has passed, so only the minutes are compared and not
  // the exact second.
  EXPECT_EQ(timer.timerText->text.substr(0, 3), "14:");
  // Longer than what is left, so the time runs out and the fade can end.
  advance(900);
  EXPECT_EQ(timer.canvasGroup->alpha, 0);
}

// The purchase is stored before the timer exists, so the timer meets it at its start; it must
// disable itself and stay hidden.
TEST_F(NoAdsTimerTest, SwitchesItselfOffForABoughtNoAds) {
  KeltoKit::Manager::KeltoManager::gameSaveManager()->setNoAds(true);
  NoAdsTimer& timer = makeTimer();
  step();
  EXPECT_FALSE(timer.enabled());
  EXPECT_EQ(timer.canvasGroup->alpha, 0);
}

TEST_F(NoAdsTimerTest, WithoutFadeGroupSaysSo) {
  engine::LogCapture capture;
  // The node is active, so the error comes while the component is added, with no step needed; the
  // capture must therefore exist first.
  world->createNode("Bare")->addComponent<NoAdsTimer>();
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "NoAdsTimer needs a CanvasGroup"), 1);
}

}  // namespace
