// The desktop's ad networks: readiness from the configuration passed to "initAds", how each
// --ads outcome ends a full-screen ad, and the host delivering the call-backs in order on the
// main loop with every call and call-back in the host log.
#include "app/desktop_ads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop_host.h"
#include "engine/component.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "support/temp_folder.h"

namespace app {
namespace {

// The two networks differ in units. "full" has one id for every kind, while "videos" has an id for
// rewarded videos alone. Its banner and interstitial entries keep weight 1 with empty id lists, so
// the tests can tell readiness by units from readiness by weight.
constexpr const char* kConfig = R"({"version":3,"adsDatas":[
  {"key":"full","appid":"f","bannerAds":{"weight":1,"adsIds":["b"]},"interstitialAds":{"weight":1,"adsIds":["i"]},
   "rewardedVideoAds":{"weight":1,"adsIds":["r"]},"nativeAds":{"weight":1,"adsIds":["n"]}},
  {"key":"videos","appid":"v","bannerAds":{"weight":1,"adsIds":[]},"interstitialAds":{"weight":1,"adsIds":[]},
   "rewardedVideoAds":{"weight":1,"adsIds":["r2"]},"nativeAds":{"weight":0,"adsIds":[]}}]})";

// These names are shared by the expected lists and by the receiver below, so a typo cannot make
// the two sides disagree.
constexpr const char* kDismissed = "OnRewardedVideoAdDismissed";
constexpr const char* kRewarded = "OnRewardedVideoAdDidRewardUser";

// Keeps the order of the queue and drops the arguments, so a test can compare whole sequences with
// a plain list of names.
std::vector<std::string> names(const std::vector<HostCallback>& callbacks) {
  std::vector<std::string> result;
  for (const HostCallback& callback : callbacks) result.push_back(callback.name);
  return result;
}

// A kind counts as ready when its id list has an entry: "videos" gives interstitials weight 1 but
// no id and is refused. The last check asks about the other network on purpose, since one ad on
// screen blocks them all.
TEST(DesktopAds, NetworksAreReadyForTheKindsTheyHaveUnitsOf) {
  engine::LogCapture quiet;
  DesktopAds ads(AdOutcome::Rewarded, 2);
  EXPECT_FALSE(ads.isReady(AdKind::RewardedVideo, "full")) << "nothing before initAds";
  ads.initAds(kConfig);
  EXPECT_EQ(ads.networkCount(), 2u);
  EXPECT_TRUE(ads.isReady(AdKind::Interstitial, "full"));
  EXPECT_TRUE(ads.isReady(AdKind::RewardedVideo, "videos"));
  EXPECT_FALSE(ads.isReady(AdKind::Interstitial, "videos"));
  EXPECT_FALSE(ads.isReady(AdKind::RewardedVideo, "unknown"));
  ads.show(AdKind::RewardedVideo, "videos");
  EXPECT_FALSE(ads.isReady(AdKind::RewardedVideo, "full")) << "not while an ad is up";
}

// The banner request for "videos" is dropped because its id list is empty, and isBannerShown stays
// false. Native ads are asked for by index without a network key, so hiding must use the index
// that was shown.
TEST(DesktopAds, BannerNeedsBannerUnitsAndNativeAdsFollowTheirIndex) {
  engine::LogCapture quiet;
  DesktopAds ads(AdOutcome::Rewarded, 2);
  ads.initAds(kConfig);
  ads.showBanner("videos");
  EXPECT_FALSE(ads.isBannerShown());
  ads.showBanner("full");
  EXPECT_EQ(ads.banner(), "full");
  ads.hideBanner();
  EXPECT_FALSE(ads.isBannerShown());
  ads.showNative(2);
  EXPECT_TRUE(ads.isNativeShown(2));
  ads.hideNative(2);
  EXPECT_FALSE(ads.isNativeShown(2));
}

// The second text is valid JSON but has no "adsDatas". The two networks of the first configuration
// must go as well: the count drops from 2 to 0 instead of keeping the old set.
TEST(DesktopAds, UnreadableConfigurationSetsUpNoNetworkAndSaysSo) {
  engine::LogCapture quiet;
  DesktopAds ads(AdOutcome::Rewarded, 2);
  ads.initAds(kConfig);
  // Created after the good configuration is in place, so the count of 1 below belongs to the
  // second initAds.
  engine::LogCapture capture;
  ads.initAds("{\"version\":1}");
  EXPECT_EQ(ads.networkCount(), 0u);
  EXPECT_EQ(capture.count(engine::LogLevel::Warning, "no ad network is set up"), 1);
}

// One way for a full-screen ad to end. In each row of the table one of the two lists is filled and
// the other is empty, which tells an ad that ran its countdown from one that did not come up.
struct OutcomeCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and made of
  // characters GoogleTest accepts there.
  const char* name;
  AdOutcome outcome;
  AdKind kind;
  std::vector<std::string> atOnce;     // queued by the show call itself
  std::vector<std::string> atTheEnd;   // queued once the countdown has run out
};

class DesktopAdOutcome : public ::testing::TestWithParam<OutcomeCase> {};

// Follows one ad through a countdown of 2 seconds: 1.9 leaves it running and 0.2 more makes 2.1,
// past the end. The margins on both sides keep float rounding from deciding the result.
TEST_P(DesktopAdOutcome, EndsTheAdWithItsCallbacksInOrder) {
  const OutcomeCase& c = GetParam();
  engine::LogCapture quiet;
  DesktopAds ads(c.outcome, 2);
  ads.initAds(kConfig);
  ads.show(c.kind, "full");
  // Taking the call-backs also empties the queue. Without that, the failed rows would show their
  // immediate call-back again in the next check, which expects nothing.
  EXPECT_EQ(names(ads.takeCallbacks()), c.atOnce);
  ads.advance(1.9f);
  EXPECT_TRUE(ads.takeCallbacks().empty()) << "nothing before the countdown ends";
  ads.advance(0.2f);
  EXPECT_EQ(names(ads.takeCallbacks()), c.atTheEnd);
  EXPECT_FALSE(ads.showing());
}

// A reward comes before the dismissal, and a skipped video is dismissed without one. A video that
// fails or has no ad reports the dismissal at once, while a failed interstitial has a call-back of
// its own. Interstitials have no reward, so Rewarded and Skipped end them alike.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, DesktopAdOutcome,
    ::testing::Values(OutcomeCase{"RewardedVideoWatched", AdOutcome::Rewarded, AdKind::RewardedVideo, {}, {kRewarded, kDismissed}},
                      OutcomeCase{"RewardedVideoSkipped", AdOutcome::Skipped, AdKind::RewardedVideo, {}, {kDismissed}},
                      OutcomeCase{"RewardedVideoFailed", AdOutcome::Failed, AdKind::RewardedVideo, {kDismissed}, {}},
                      OutcomeCase{"RewardedVideoNone", AdOutcome::None, AdKind::RewardedVideo, {kDismissed}, {}},
                      OutcomeCase{"InterstitialSeen", AdOutcome::Rewarded, AdKind::Interstitial, {}, {"OnInterstitialAdDismissed"}},
                      OutcomeCase{"InterstitialSkipped", AdOutcome::Skipped, AdKind::Interstitial, {}, {"OnInterstitialAdDismissed"}},
                      OutcomeCase{"InterstitialFailed", AdOutcome::Failed, AdKind::Interstitial,
                                  {"OnInterstitialDidFailToPresentScreen"}, {}}),
    [](const ::testing::TestParamInfo<OutcomeCase>& test) { return std::string(test.param.name); });

// The configuration has units for every kind, so it is the outcome alone that makes full-screen
// ads unready and keeps the banner away.
TEST(DesktopAds, NoneIsNeverReady) {
  engine::LogCapture quiet;
  DesktopAds ads(AdOutcome::None, 2);
  ads.initAds(kConfig);
  EXPECT_FALSE(ads.isReady(AdKind::Interstitial, "full"));
  EXPECT_FALSE(ads.isReady(AdKind::RewardedVideo, "full"));
  ads.showBanner("full");
  EXPECT_FALSE(ads.isBannerShown());
}

// A click is queued when it happens and leaves the ad running. The video is closed after 1 of its
// 2 seconds, so the dismissal comes without a reward although the outcome is Rewarded. The
// interstitial then runs on the same object, and advance(2) lands exactly on zero seconds left,
// which already counts as the end.
TEST(DesktopAds, ClicksComeFirstAndClosingEarlyGivesNoReward) {
  engine::LogCapture quiet;
  DesktopAds ads(AdOutcome::Rewarded, 2);
  ads.initAds(kConfig);
  ads.show(AdKind::RewardedVideo, "full");
  ads.click();
  ads.advance(1);
  ads.close();
  EXPECT_EQ(names(ads.takeCallbacks()), (std::vector<std::string>{"OnRewardedVideoAdClicked", kDismissed}));
  ads.show(AdKind::Interstitial, "full");
  ads.click();
  ads.advance(2);
  EXPECT_EQ(names(ads.takeCallbacks()), (std::vector<std::string>{"OnInterstitialAdClicked", "OnInterstitialAdDismissed"}));
}

// The match is case-sensitive, and an unknown word gives an empty result instead of a default
// outcome.
TEST(DesktopAds, OutcomesAreNamedAsOnTheCommandLine) {
  EXPECT_EQ(adOutcomeNamed("rewarded"), AdOutcome::Rewarded);
  EXPECT_EQ(adOutcomeNamed("skipped"), AdOutcome::Skipped);
  EXPECT_EQ(adOutcomeNamed("failed"), AdOutcome::Failed);
  EXPECT_EQ(adOutcomeNamed("none"), AdOutcome::None);
  EXPECT_FALSE(adOutcomeNamed("Rewarded"));
}

// ---- the host on the main loop -----------------------------------------------------------------

class CallbackReceiver : public engine::Component {
 public:
  // All call-backs go into one list, so a test sees their order across methods and not just how
  // often each came.
  std::vector<std::string> received;
  void OnRewardedVideoAdDidRewardUser(const std::string&) { received.push_back(kRewarded); }
  void OnRewardedVideoAdDismissed(const std::string&) { received.push_back(kDismissed); }
  void OnRewardedVideoAdClicked(const std::string&) { received.push_back("OnRewardedVideoAdClicked"); }

  // Call-backs are addressed by text, so each operation name must match the name the ads queue,
  // letter for letter.
  static void Reflect(engine::Reflection<CallbackReceiver>& r) {
    r.operation("OnRewardedVideoAdDidRewardUser", &CallbackReceiver::OnRewardedVideoAdDidRewardUser)
        .operation("OnRewardedVideoAdDismissed", &CallbackReceiver::OnRewardedVideoAdDismissed)
        .operation("OnRewardedVideoAdClicked", &CallbackReceiver::OnRewardedVideoAdClicked);
  }
};

class DesktopHostAds : public ::testing::Test {
 protected:
  // The folder member is already constructed when this body runs. The data path has to be set
  // before a test builds its DesktopHost, whose log files belong in that folder.
  DesktopHostAds() {
    engine::registerComponent<CallbackReceiver>("DesktopAdsCallbackReceiver");
    engine::setPersistentDataPath(folder.path() / "data");
  }
  // The data path is global to the process, so it is cleared to keep later tests out of this
  // test's folder.
  ~DesktopHostAds() override { engine::setPersistentDataPath({}); }

  // Starts a world with the host and a receiver, and has the host show a rewarded video.
  void showVideo(DesktopHost& host) {
    world.emplace(engine::WorldSettings{folder.path()});
    // The world is handed a plain pointer to a host that lives in the test body, while the world
    // itself lives in the fixture. Each test therefore calls removeSystem before its host goes out
    // of scope; otherwise the shutdown in TearDown would meet a dead host.
    world->addSystem(&host);
    receiver = world->createNode("AdsManager")->addComponent<CallbackReceiver>();
    const engine::HostArgument config[] = {std::string(kConfig)};
    host.call("initAds", config);
    const engine::HostArgument keyAndIndex[] = {std::string("full"), 0};
    // ASSERT_TRUE needs a function returning void. On failure it leaves this helper before the ad
    // is shown.
    ASSERT_TRUE(host.callBool("isRewardedVideoAdReady", keyAndIndex));
    host.call("showRewardedVideoAd", keyAndIndex);
  }
  // Each frame is 0.1 seconds of game time, so 19 frames make 1.9 seconds and no real waiting is
  // needed.
  void steps(int frames) {
    for (int i = 0; i < frames; ++i) world->step(0.1f);
  }
  // Can be read while the host is still alive. A line that is not valid JSON throws in the parser
  // and fails the test.
  std::vector<nlohmann::json> logLines(const DesktopHost& host) const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(host.callsPath());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // The world is empty if a test ends before showVideo has created it, hence the check.
  void TearDown() override {
    if (world) world->shutdown();
  }

  engine::LogCapture quiet;
  // Declared before the world, so it is destroyed after it and the world's folder outlasts the
  // world.
  testing_support::TempFolder folder;
  std::optional<engine::World> world;
  CallbackReceiver* receiver = nullptr;
};

// After 19 frames 0.1 seconds are left, and the label rounds that up to "1 s". Two more frames
// reach 2.1 seconds and deliver both call-backs. The overlay is checked one frame later.
TEST_F(DesktopHostAds, DeliversTheRewardThenTheDismissalAfterTwoSecondsOfGameTime) {
  DesktopHost host(std::cout, AdOutcome::Rewarded, 2);
  showVideo(host);
  steps(19);
  EXPECT_TRUE(receiver->received.empty());
  ASSERT_TRUE(world->find("AdOverlay/Panel/Countdown"));
  EXPECT_EQ(world->find("AdOverlay/Panel/Countdown")->getComponent<engine::Text>()->text, "Reward in 1 s");
  steps(2);
  EXPECT_EQ(receiver->received, (std::vector<std::string>{kRewarded, kDismissed}));
  steps(1);
  EXPECT_FALSE(world->find("AdOverlay")) << "the overlay goes with the ad";
  world->removeSystem(&host);

  const std::vector<nlohmann::json> lines = logLines(host);
  // Three calls and two call-backs, in the order they happened.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["method"], "initAds");
  // The configuration is logged as the string that was passed, not as nested JSON.
  EXPECT_EQ(lines[0]["args"][0], kConfig);
  // A query's line carries its result; the plain call on the next line has no such field.
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"method":"isRewardedVideoAdReady","args":["full",0],"result":true})"));
  EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"method":"showRewardedVideoAd","args":["full",0]})"));
  EXPECT_EQ(lines[3], nlohmann::json::parse(R"({"callback":"OnRewardedVideoAdDidRewardUser","argument":""})"));
  EXPECT_EQ(lines[4], nlohmann::json::parse(R"({"callback":"OnRewardedVideoAdDismissed","argument":""})"));
}

// The 5-second countdown leaves plenty of time to press the buttons after the first frame. Both
// presses fall between two frames, and the next frame delivers them in the order pressed. The 60
// frames that follow are 6 seconds, past where the countdown would have ended.
TEST_F(DesktopHostAds, OverlayButtonsClickAndCloseTheAdEarly) {
  DesktopHost host(std::cout, AdOutcome::Rewarded, 5);
  showVideo(host);
  steps(1);
  ASSERT_TRUE(world->find("AdOverlay/Panel/Visit"));
  EXPECT_TRUE(world->find("AdOverlay/Panel/Visit")->getComponent<engine::Button>()->Press());
  EXPECT_TRUE(world->find("AdOverlay/Panel/Close")->getComponent<engine::Button>()->Press());
  steps(1);
  EXPECT_EQ(receiver->received, (std::vector<std::string>{"OnRewardedVideoAdClicked", kDismissed}));
  steps(60);
  EXPECT_EQ(receiver->received.size(), 2u) << "a closed ad sends nothing more";
  world->removeSystem(&host);
}

}  // namespace
}  // namespace app
