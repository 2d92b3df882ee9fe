// The confirmation dialog through the app manager: it opens when it starts, answers once after
// its close animation, plays the button sound, destroys itself, and a second confirmation
// requested while one is showing is refused.
#include "kelto/ui/confirm_canvas_controller.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game_canvas_fixture.h"
#include "kelto/events/game_event.h"
#include "kelto/ui/menu_support.h"
#include "ui_world.h"

namespace {

using KeltoKit::UI::ConfirmCanvasController;
using ui_test::kFrame;

class ConfirmCanvasControllerTest : public ui_test::UiWorld {
 protected:
  void SetUp() override {
    bootWithScreens();
  }
  ConfirmCanvasController* dialog() { return uiCanvas().getComponentInChildren<ConfirmCanvasController>(); }
  // The callback keeps a reference to the vector, so the vector must be declared in the test body
  // and outlive any answer still pending.
  std::function<void(bool)> recordInto(std::vector<bool>& answers) {
    return [&answers](bool confirmed) { answers.push_back(confirmed); };
  }
};

TEST_F(ConfirmCanvasControllerTest, ConfirmAnswersTrueAfterTheCloseAnimationThenTheDialogIsGone) {
  std::vector<bool> answers;
  manager().ConfirmUnlockLevel(recordInto(answers));
  ASSERT_NE(dialog(), nullptr);
  // The locked state is read before the answer as well, so that the check after it shows a real
  // change.
  EXPECT_TRUE(manager().IsLevelLocked(5));
  step();  // the dialog starts and opens its panel
  auto* panel = dialog()->node().getComponent<KeltoKit::UI::TweeningCanvas>();
  EXPECT_TRUE(ui_test::shown(*panel));
  advance(0.25f);

  dialog()->Confirm();
  // Stops one frame short of the 0.75 s, so that the single step below crosses the limit and pins
  // the moment of the answer to one frame.
  advance(0.75f - kFrame);
  EXPECT_TRUE(answers.empty()) << "the answer waits for close delay + close duration + 0.25 s";
  step();  // 0.75 s after the press
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(manager().IsLevelLocked(5)) << "the unlock counted before the caller heard";
  EXPECT_EQ(uiCanvas().childCount(), 0u) << "the dialog destroyed itself";
}

TEST_F(ConfirmCanvasControllerTest, EachButtonAnswersWithItsChoiceAndItsPitch) {
  struct Case {
    const char* operation;
    bool answer;
    float pitch;
    float noAdsTimer;
  };
  // Cancel plays the sound at pitch 0.8 and leaves the timer at 0; Confirm plays it at 1.0 and
  // starts 900 s without ads.
  for (const Case& c : {Case{"Cancel", false, 0.8f, 0}, Case{"Confirm", true, 1.0f, 900}}) {
    SCOPED_TRACE(c.operation);
    engine::AudioSource& sfx = makeAudioPlayer();
    std::vector<bool> answers;
    manager().ConfirmRemoveAds(recordInto(answers));
    step();
    // The press arrives by method name, so renaming Confirm or Cancel in the controller breaks
    // this path without a compile error.
    dialog()->node().sendMessage(c.operation, {}, true);
    EXPECT_TRUE(sfx.isPlaying());
    EXPECT_FLOAT_EQ(sfx.pitch, c.pitch);
    advance(0.75f);
    EXPECT_EQ(answers, std::vector<bool>{c.answer});
    // The tolerance is tighter than the 0.75 s just advanced: a timer started at the press would
    // already be down to about 899.25, so it has to start with the answer.
    EXPECT_NEAR(manager().noAdsTimer(), c.noAdsTimer, 0.1f);
    // The next round makes its own audio player, so this one is removed first, and the step lets
    // the removal take effect.
    world->destroy(sfx.node().parent());
    step();
  }
}

// Both refused requests write into the same vector, so its staying empty covers the two of them.
// The timer check adds that a refused remove-ads request has no side effect either.
TEST_F(ConfirmCanvasControllerTest, SecondConfirmationWhileOneIsShowingIsRefused) {
  std::vector<bool> first, second;
  manager().ConfirmUnlockLevel(recordInto(first));
  manager().ConfirmRemoveAds(recordInto(second));
  manager().ConfirmSpinWheel(recordInto(second));
  EXPECT_EQ(uiCanvas().childCount(), 1u);
  step();
  dialog()->Cancel();
  advance(1);
  EXPECT_EQ(first, std::vector<bool>{false});
  EXPECT_TRUE(second.empty()) << "a refused request is never answered";
  EXPECT_EQ(manager().noAdsTimer(), 0);

  manager().ConfirmRemoveAds(recordInto(second));
  EXPECT_EQ(uiCanvas().childCount(), 1u) << "after the answer a new dialog may open";
}

// The second press comes 0.25 s after the first, inside the 0.75 s wait, when the dialog still
// exists. The long advance afterwards leaves room for a wrong second answer to show up.
TEST_F(ConfirmCanvasControllerTest, PressingTwiceAnswersOnceWithTheFirstChoice) {
  std::vector<bool> answers;
  manager().ConfirmSpinWheel(recordInto(answers));
  step();
  advance(0.25f);
  dialog()->Confirm();
  advance(0.25f);  // the panel still takes input
  dialog()->Cancel();
  advance(2);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

// The node carries the controller and nothing else. Without a panel both buttons do nothing, and
// since no answer is given the dialog isn't destroyed: the lookup still finds it.
TEST_F(ConfirmCanvasControllerTest, DialogWithoutAPanelOpensNothingAndNeverAnswers) {
  engine::LogCapture capture;
  auto* bare = world->createNode("Bare", &uiCanvas())->addComponent<ConfirmCanvasController>();
  std::vector<bool> answers;
  bare->Setup(recordInto(answers));
  step();
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "no TweeningCanvas"));
  bare->Confirm();
  bare->Cancel();
  advance(2);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(dialog(), bare);
}

}  // namespace

// ---- a dialog that promises a video --------------------------------------------------------------

namespace {

struct VideoCase {
  const char* name;
  bool ready;                  // a rewarded video is ready
  std::optional<bool> watched;  // how the video shown ends; nothing: none is shown
  std::vector<bool> answers;   // before the player cancels
  const char* toastKey;        // empty: no toast
  float noAdsTimer;
};

// Reuses the dialog fixture with its boot and helpers, and adds the parameter so that TEST_P works
// on it.
class ConfirmWithVideoTest : public ConfirmCanvasControllerTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(ConfirmWithVideoTest, ConfirmsOnlyAfterAWatchedVideo) {
  const VideoCase& c = GetParam();
  // The fake sits on the ads manager's own node, where the code under test looks for the manager.
  auto* ads = KeltoKit::Manager::KeltoManager::adsManagerNode()->addComponent<game_canvas_test::FakeAds>();
  ads->rewardedReady = c.ready;
  std::vector<std::string> toasts;
  // The handler refers to a local vector and is registered under this test's address, so it has to
  // be removed before the test body ends.
  KeltoKit::Manager::GameEvent::ToastPoped.add(this, [&toasts](const std::string& text) { toasts.push_back(text); });
  std::vector<bool> answers;
  manager().ConfirmRemoveAds(recordInto(answers));
  step();
  // Set on the living dialog, before the press that reads them. The index 2 must come back in the
  // recorded call.
  dialog()->confirmWithVideo = true;
  dialog()->videoIndex = 2;
  dialog()->Confirm();
  if (c.ready) dialog()->Confirm();  // a second press while the video plays asks for nothing more
  EXPECT_EQ(ads->calls, c.ready ? std::vector<std::string>{"ShowRewardedVideoAd(2)"} : std::vector<std::string>{});
  if (c.watched) ads->finish(*c.watched);
  advance(1);
  KeltoKit::Manager::GameEvent::ToastPoped.remove(this);
  EXPECT_EQ(answers, c.answers);
  // An empty key has the terminator as its first character, which reads as false and so expects no
  // toast.
  EXPECT_EQ(toasts, *c.toastKey ? std::vector<std::string>{KeltoKit::UI::Localize(c.toastKey)} : std::vector<std::string>{});
  EXPECT_NEAR(manager().noAdsTimer(), c.noAdsTimer, 1.0f) << "the timer runs while the dialog closes";
  EXPECT_EQ(uiCanvas().childCount(), c.answers.empty() ? 1u : 0u) << "a dialog without its video stays open";
}

// Only a video watched to its end confirms: it gives the answer true and the 900 s timer. Having
// no video and skipping one each leave the timer at 0, and differ in their toast.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmWithVideoTest,
    ::testing::Values(VideoCase{"NoVideoReady", false, std::nullopt, {}, "LOCALIZATION_KEY_NO_VIDEO", 0},
                      VideoCase{"VideoSkipped", true, false, {}, "LOCALIZATION_KEY_VIDEO_NOT_FINISH", 0},
                      VideoCase{"VideoWatched", true, true, {true}, "", 900}),
    [](const ::testing::TestParamInfo<VideoCase>& test) { return std::string(test.param.name); });

}  // namespace
