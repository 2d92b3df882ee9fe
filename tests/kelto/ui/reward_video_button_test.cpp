// The rewarded-video button and its companion ActiveWhenVideoAvailable: what they show by the
// video's availability, and what a click does with a watched, an unfinished or no video.
#include "kelto/ui/reward_video_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_canvas_fixture.h"
#include "kelto/events/game_event.h"
#include "kelto/ui/active_when_video_available.h"
#include "support/recording_host.h"

namespace game_canvas_test {
namespace {

using KeltoKit::Manager::GameEvent;
using KeltoKit::UI::ActiveWhenVideoAvailable;
using KeltoKit::UI::RewardVideoButton;
using Strings = std::vector<std::string>;

// Puts a rewarded-video button or a badge into a fresh world for each table row and compares what
// is shown, and what a click causes, with that row. ToastRecorder collects toast texts while it
// lives, and makeButton builds a button that counts its rewards in the fixture. The order matters:
// the world and manager start first, the video's readiness is set next, and only then is the node
// enabled, because enabling is when availability is checked. A click then goes through the ads
// manager, whose finish call stands for the end of the video.
class ToastRecorder {
 public:
  ToastRecorder() { GameEvent::ToastPoped.add(this, [this](const std::string& text) { texts.push_back(text); }); }
  // The event outlives the recorder, so the listener, which holds this pointer, has to be removed
  // before the recorder is gone.
  ~ToastRecorder() { GameEvent::ToastPoped.remove(this); }
  // The listener is tied to the address of one object: a copy would receive no toasts of its own.
  ToastRecorder(const ToastRecorder&) = delete;
  ToastRecorder& operator=(const ToastRecorder&) = delete;
  Strings texts;
};

class VideoButtonTest : public GameCanvasTest {
 protected:
  // A button with a target and a no-video object, enabled in the world (so it checks the video).
  RewardVideoButton& makeButton(bool invisibleWhenNoValid, bool targetActive, bool objectActive) {
    engine::Node* node = world->createNode("VideoButton");
    // The node is inactive while its fields are filled in, so the check made on enabling sees the
    // target, the no-video object and the flag.
    node->setActive(false);
    auto* button = node->addComponent<RewardVideoButton>();
    button->invisibleWhenNoValid = invisibleWhenNoValid;
    button->target = world->createNode("Target", node);
    button->objectWhenNoValid = world->createNode("NoVideo", node);
    button->target->setActive(targetActive);
    button->objectWhenNoValid->setActive(objectActive);
    // The index comes back in the recorded call ShowRewardedVideoAd(3), and the flag below in the
    // analytics data.
    button->index = 3;
    button->flag = "double";
    button->onRewarded.addListener(this, [this] { ++rewarded; });
    node->setActive(true);
    return *button;
  }

  // Belongs to the fixture, not to the world, so it survives restartWorld and each click case sets
  // it back to 0.
  int rewarded = 0;
};

TEST_F(VideoButtonTest, ShowsTheTargetOrTheNoVideoObjectByTheVideosAvailability) {
  struct Case {
    const char* name;
    bool adsManager, ready, invisibleWhenNoValid;
    bool targetShown, objectShown;
  };
  // The values after the name are adsManager, ready, invisibleWhenNoValid, targetShown and
  // objectShown.
  const std::vector<Case> cases = {
      {"video ready", true, true, true, true, false},
      {"video ready, kept visible anyway", true, true, false, true, false},
      {"no video: hidden", true, false, true, false, false},
      {"no video: stays visible with the no-video object", true, false, false, true, true},
      {"no ads manager", false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWorld();
    startManager({.ads = c.adsManager});
    // Without an ads manager the pointer is null, so the row's ready value has no effect.
    if (ads) ads->rewardedReady = c.ready;
    // Each starts in the state the button must leave, or keep when it may not touch it.
    RewardVideoButton& button = makeButton(c.invisibleWhenNoValid, !c.targetShown || !c.ready, !c.objectShown);
    // The target starts opposite to its expected state except in the fourth row, where it starts
    // visible and must be left so. The no-video object starts opposite in each row.
    EXPECT_EQ(button.target->activeSelf(), c.targetShown);
    EXPECT_EQ(button.objectWhenNoValid->activeSelf(), c.objectShown);
  }
}

TEST_F(VideoButtonTest, AClickPlaysTheVideoAndRewardsOnlyAWatchedOne) {
  struct Case {
    const char* name;
    bool ready;
    bool watched;
    int rewards;
    Strings toasts;
    Strings analytics;  // the data of the "rewardedVideo" events
  };
  const std::vector<Case> cases = {
      {"watched", true, true, 1, {}, {R"({"eventData":[{"key":"flag","value":"double"},{"key":"success","value":"true"}]})"}},
      {"not finished", true, false, 0, {"Watch the whole video to get the reward."},
       {R"({"eventData":[{"key":"flag","value":"double"},{"key":"success","value":"false"}]})"}},
      {"no video", false, false, 0, {"No video is available right now. Please try again later."}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWorld();
    startManager();
    testing_support::RecordingHost host;
    // Installed after the world restart because it needs the new world, and declared after the
    // host so that it is taken down first.
    testing_support::ScopedHost installed(host, &*world);
    ToastRecorder toasts;
    rewarded = 0;
    ads->rewardedReady = c.ready;
    RewardVideoButton& button = makeButton(true, true, false);
    // Drops any calls made while the button was being enabled, so the comparison below covers the
    // click alone.
    ads->calls.clear();
    button.ButtonClicked();
    EXPECT_EQ(ads->calls, c.ready ? Strings{"ShowRewardedVideoAd(3)"} : Strings{});
    // Only a video that was started can finish; in the last row the click has already ended with
    // the toast.
    if (c.ready) ads->finish(c.watched);
    EXPECT_EQ(rewarded, c.rewards);
    EXPECT_EQ(toasts.texts, c.toasts);
    Strings analytics;
    // Keeps only the events named "rewardedVideo" and their data, so other custom events do not
    // disturb the comparison.
    for (const auto& call : host.callsOf("customEvent"))
      if (std::get<std::string>(call.arguments.at(0)) == "rewardedVideo")
        analytics.push_back(std::get<std::string>(call.arguments.at(1)));
    EXPECT_EQ(analytics, c.analytics);
  }
}

TEST_F(VideoButtonTest, ActiveWhenVideoAvailableShowsItsTargetOnlyWhileAVideoIsReady) {
  struct Case {
    const char* name;
    bool adsManager, ready, shown;
  };
  const std::vector<Case> cases = {
      {"video ready", true, true, true},
      {"no video", true, false, false},
      {"no ads manager", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWorld();
    startManager({.ads = c.adsManager});
    if (ads) ads->rewardedReady = c.ready;
    engine::Node* node = world->createNode("Badge");
    node->setActive(false);
    auto* badge = node->addComponent<ActiveWhenVideoAvailable>();
    badge->target = world->createNode("Target", node);
    // Starts opposite to the expected state, so a badge that did nothing on being enabled would
    // fail in each row.
    badge->target->setActive(!c.shown);
    node->setActive(true);
    EXPECT_EQ(badge->target->activeSelf(), c.shown);
  }
}

}  // namespace
}  // namespace game_canvas_test
