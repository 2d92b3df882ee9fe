// The ads manager's flows and call-backs, with the recording host standing in for the app's.
#include "kelto/bridge/ads_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string_view>

#include "ads_fixture.h"
#include "engine/log.h"
#include "engine/random.h"

namespace KeltoKit::Bridge::testing {
namespace {

using testing_support::HostCall;

// Start-up has already run with two networks of weight 1 and the host's record has been cleared,
// so a test sees just the calls it causes. A test that needs other networks calls startAds again,
// after which `ads` points to the newly added manager.
class AdsFlows : public AdsTest {
 protected:
  AdsFlows() { startAds(config(1, {network("x"), network("y")})); }
  // The full-screen ad kinds, each with its ready query, show call and analytics type.
  void showInterstitial(Answers& answers) { ads->ShowInterstitialAd(answers.record(), 0); }
  void showRewarded(Answers& answers) { ads->ShowRewardedVideoAd(answers.record(), 0); }
  // Posts host call-backs and delivers them.
  void deliver(std::initializer_list<std::pair<const char*, const char*>> callbacks) {
    // Posting only queues a call-back. The single step afterwards hands over the whole list, in
    // the order given, within one frame.
    for (const auto& [name, argument] : callbacks) host.post(name, argument);
    step();
  }
};

// Both networks weigh 10, but "a" has no banner units, so its weight must not count. If it did,
// each draw would pick "a" half the time, and twenty draws in a row for "b" would happen about
// once in a million runs.
TEST_F(AdsFlows, BannerGoesToTheOnlyNetworkWithUnitsAndSendsItsEvent) {
  AdsData empty = network("a", 10);
  // The other ad kinds of "a" keep their unit, so eligibility has to be judged on the banner list
  // alone.
  empty.bannerAds.adsIds.clear();
  startAds(config(1, {empty, network("b", 10)}));
  for (int i = 0; i < 20; ++i) ads->ShowBannerAd(2);
  EXPECT_EQ(host.callsOf("showBannerAd"), std::vector<HostCall>(20, {"showBannerAd", {std::string("b"), 2}}));
  EXPECT_EQ(context->events.size(), 20u);
  EXPECT_EQ(context->events.front(), (SentEvent{"adsShow", "adType", "Banner"}));
}

// The host's answer that a banner is up ends the call before both the show and the analytics
// event.
TEST_F(AdsFlows, BannerAlreadyShownIsNotShownAgainNorCounted) {
  host.answer("isBannerAdShown", true);
  ads->ShowBannerAd(0);
  EXPECT_TRUE(host.callsOf("showBannerAd").empty());
  EXPECT_TRUE(context->events.empty());
}

// The event does not depend on a host being there to show the banner. Without one the shown and
// ready queries answer false, while NoAdsEnabled answers true.
TEST_F(AdsFlows, BannerWithoutHostStillSendsItsEvent) {
  engine::setHost(nullptr);
  ads->ShowBannerAd(0);
  EXPECT_EQ(context->events, (std::vector<SentEvent>{{"adsShow", "adType", "Banner"}}));
  EXPECT_FALSE(ads->IsBannerAdShown());
  EXPECT_FALSE(ads->IsRewardedVideoAdReady(0));
  EXPECT_TRUE(ads->NoAdsEnabled());
}

// The host answers false to anything not scripted, so the first query goes on from "x" to "y".
// Once "x" answers true the walk stops, and "y" is not asked.
TEST_F(AdsFlows, ReadyQueriesAskEachNetworkInOrderUntilOneAnswersTrue) {
  EXPECT_FALSE(ads->IsInterstitialAdReady(1));
  EXPECT_EQ(host.calls(), (std::vector<HostCall>{{"isInterstitialAdReady", {std::string("x"), 1}},
                                                 {"isInterstitialAdReady", {std::string("y"), 1}}}));
  host.clearCalls();
  host.answer("isRewardedVideoAdReady", true);
  EXPECT_TRUE(ads->IsRewardedVideoAdReady(0));
  EXPECT_EQ(host.calls(), (std::vector<HostCall>{{"isRewardedVideoAdReady", {std::string("x"), 0}}}));
}

// The recording host answers per method, so readiness per network is scripted by a host that
// knows which keys are ready.
class KeyedHost : public testing_support::RecordingHost {
 public:
  std::set<std::string> ready;
  bool callBool(std::string_view method, std::span<const engine::HostArgument> arguments) override {
    // Called for its recording alone; the scripted answer is dropped in favour of the key lookup
    // below.
    RecordingHost::callBool(method, arguments);
    // The first argument is read as a network key, so queries without arguments, such as
    // isNoAdsEnabled, have to leave before the lookup.
    if (!method.starts_with("is") || method == "isBannerAdShown" || arguments.empty()) return false;
    return ready.contains(std::get<std::string>(arguments[0]));
  }
};

TEST_F(AdsFlows, FullScreenAdsGoToTheReadyNetworkOnly) {
  KeyedHost keyed;
  keyed.ready = {"y"};
  // Until the test ends calls go to `keyed` instead of the fixture's `host`, which is why the
  // expectations read from `keyed`.
  testing_support::ScopedHost swapped(keyed);
  Answers interstitial, rewarded;
  showInterstitial(interstitial);
  showRewarded(rewarded);
  EXPECT_EQ(keyed.callsOf("showInterstitialAd"), (std::vector<HostCall>{{"showInterstitialAd", {std::string("y"), 0}}}));
  EXPECT_EQ(keyed.callsOf("showRewardedVideoAd"), (std::vector<HostCall>{{"showRewardedVideoAd", {std::string("y"), 0}}}));
  EXPECT_EQ(context->events, (std::vector<SentEvent>{{"adsShow", "adType", "Interstitial"},
                                                     {"adsShow", "adType", "RewardedVideo"}}));
}

// With ads switched off an interstitial stops before the host is even asked for readiness, and a
// native ad is not shown. Hiding a native ad still goes through, so one already on screen can be
// removed.
TEST_F(AdsFlows, InterstitialAndNativeAreSuppressedByNoAdsButRewardedVideosAreNot) {
  host.answer("isInterstitialAdReady", true);
  host.answer("isRewardedVideoAdReady", true);
  context->noAdsOn = true;
  Answers interstitial, rewarded;
  showInterstitial(interstitial);
  ads->ShowNativeAd(0);
  ads->HideNativeAd(3);
  showRewarded(rewarded);
  EXPECT_TRUE(host.callsOf("showInterstitialAd").empty());
  EXPECT_TRUE(host.callsOf("isInterstitialAdReady").empty());
  EXPECT_TRUE(host.callsOf("showNativeAd").empty());
  EXPECT_EQ(host.callsOf("hideNativeAd"), (std::vector<HostCall>{{"hideNativeAd", {3}}}));
  EXPECT_EQ(host.callsOf("showRewardedVideoAd").size(), 1u);
  // The suppressed show must not have left its callback waiting, or this dismissal would answer
  // it.
  deliver({{"OnInterstitialAdDismissed", ""}});
  EXPECT_TRUE(interstitial.results.empty()) << "a suppressed interstitial is never answered";
}

TEST_F(AdsFlows, NativeAdGoesOutWithItsIndexWhenAdsAreOn) {
  ads->ShowNativeAd(4);
  EXPECT_EQ(host.calls(), (std::vector<HostCall>{{"showNativeAd", {4}}}));
}

// One row of the table below: the call-backs posted after a show, the answers they must produce in
// order, and the events sent beyond the show's own. The name becomes part of the test's name, so
// it must be unique and free of spaces and punctuation.
struct CallbackCase {
  const char* name;
  bool rewarded;  // a rewarded video, else an interstitial
  std::vector<std::pair<const char*, const char*>> callbacks;
  std::vector<bool> answers;
  std::vector<SentEvent> eventsAfterShow;
};

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class AdsCallbacks : public AdsFlows, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(AdsCallbacks, AnswerThePendingShowOnce) {
  const CallbackCase& c = GetParam();
  host.answer("isInterstitialAdReady", true);
  host.answer("isRewardedVideoAdReady", true);
  Answers answers;
  if (c.rewarded) showRewarded(answers);
  else showInterstitial(answers);
  // Drops the adsShow event of the show itself, so the table lists only what the call-backs send.
  context->events.clear();
  engine::LogCapture capture;
  for (const auto& [name, argument] : c.callbacks) host.post(name, argument);
  step();
  EXPECT_EQ(answers.results, c.answers);
  EXPECT_EQ(context->events, c.eventsAfterShow);
  // An answer uses up the callback. In the one row without an answer, the unreadable argument, it
  // must still be waiting.
  EXPECT_EQ(ads->hasPendingCallback(), c.answers.empty());
}

const SentEvent kRewardedTrue{"rewardedVideoResult", "rewardedVideoResult", "true"};

// A reward or click is only remembered; the dismissal gives the answer. A click counts for
// interstitials but not for rewarded videos, and a failed presentation answers false even after a
// click. OnAdsDismissed carries the result in its argument, and when rewarded it also sends an
// event, which the separate reward and dismissal call-backs do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsCallbacks,
    ::testing::Values(
        CallbackCase{"RewardThenDismissal", true, {{"OnRewardedVideoAdDidRewardUser", ""}, {"OnRewardedVideoAdDismissed", ""}}, {true}, {}},
        CallbackCase{"DismissalAlone", true, {{"OnRewardedVideoAdDismissed", ""}}, {false}, {}},
        CallbackCase{"SecondDismissalAnswersNothing", true,
                     {{"OnRewardedVideoAdDidRewardUser", ""}, {"OnRewardedVideoAdDismissed", ""}, {"OnRewardedVideoAdDismissed", ""}},
                     {true}, {}},
        CallbackCase{"ClickOnRewardedIsNoReward", true, {{"OnRewardedVideoAdClicked", ""}, {"OnRewardedVideoAdDismissed", ""}}, {false}, {}},
        CallbackCase{"ClickedInterstitial", false, {{"OnInterstitialAdClicked", ""}, {"OnInterstitialAdDismissed", ""}}, {true}, {}},
        CallbackCase{"InterstitialNotClicked", false, {{"OnInterstitialAdDismissed", ""}}, {false}, {}},
        CallbackCase{"InterstitialFailed", false, {{"OnInterstitialAdClicked", ""}, {"OnInterstitialDidFailToPresentScreen", ""}}, {false}, {}},
        CallbackCase{"AdsDismissedRewarded", true, {{"OnAdsDismissed", R"({"clicked":false,"rewarded":true})"}}, {true}, {kRewardedTrue}},
        CallbackCase{"AdsDismissedNotRewarded", true, {{"OnAdsDismissed", R"({"clicked":true,"rewarded":false})"}}, {false}, {}},
        CallbackCase{"AdsDismissedUnreadable", true, {{"OnAdsDismissed", "rewarded"}}, {}, {}}),
    [](const ::testing::TestParamInfo<CallbackCase>& test) { return std::string(test.param.name); });

TEST_F(AdsFlows, FailureToPresentIsLoggedAsAnError) {
  host.answer("isInterstitialAdReady", true);
  Answers answers;
  showInterstitial(answers);
  engine::LogCapture capture;
  deliver({{"OnInterstitialDidFailToPresentScreen", ""}});
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "interstitial failed to present"), 1);
}

// The unreadable argument leaves the show waiting, so the valid result that follows can still
// answer it with true.
TEST_F(AdsFlows, OnAdsDismissedLogsItsArgumentAndAnUnreadableOneIsIgnoredWithAWarning) {
  host.answer("isRewardedVideoAdReady", true);
  Answers answers;
  showRewarded(answers);
  engine::LogCapture capture;
  deliver({{"OnAdsDismissed", "{broken"}});
  EXPECT_TRUE(capture.has(engine::LogLevel::Info, "Callback from iOS ... {broken"));
  EXPECT_EQ(capture.count(engine::LogLevel::Warning, "OnAdsDismissed argument is not an ad result"), 1);
  EXPECT_TRUE(answers.results.empty());
  deliver({{"OnAdsDismissed", R"({"clicked":false,"rewarded":true})"}});
  EXPECT_EQ(answers.results, std::vector<bool>{true});
}

// The first video earns its reward but is never dismissed. The second show takes over the callback
// and clears the reward, so the dismissal answers false to the second and nothing to the first.
TEST_F(AdsFlows, ANewShowReplacesThePendingAnswerAndResetsTheFlags) {
  host.answer("isRewardedVideoAdReady", true);
  Answers first, second;
  showRewarded(first);
  deliver({{"OnRewardedVideoAdDidRewardUser", ""}});
  showRewarded(second);
  deliver({{"OnRewardedVideoAdDismissed", ""}});
  EXPECT_TRUE(first.results.empty());
  EXPECT_EQ(second.results, std::vector<bool>{false});
}

// The network is ready, but a weight of 0 leaves the draw nothing to choose. The callback is
// stored all the same, unlike in the case without a configuration below.
TEST_F(AdsFlows, ReadyNetworkWithoutWeightShowsNothingAndKeepsTheAnswerPending) {
  startAds(config(1, {network("x", 0)}));
  host.answer("isInterstitialAdReady", true);
  Answers answers;
  engine::LogCapture capture;
  showInterstitial(answers);
  EXPECT_TRUE(host.callsOf("showInterstitialAd").empty());
  EXPECT_TRUE(ads->hasPendingCallback());
  EXPECT_EQ(capture.count(engine::LogLevel::Warning, "nothing is shown"), 1);
}

// The host would answer ready, but without a configuration there is no network to ask about, so a
// show ends before its callback is stored.
TEST_F(AdsFlows, WithoutConfigurationNothingIsReadyOrShown) {
  startAds(std::nullopt);
  host.answer("isInterstitialAdReady", true);
  host.answer("isRewardedVideoAdReady", true);
  Answers answers;
  showInterstitial(answers);
  showRewarded(answers);
  ads->ShowBannerAd(0);
  EXPECT_FALSE(ads->IsRewardedVideoAdReady(0));
  EXPECT_TRUE(host.callsOf("showInterstitialAd").empty());
  EXPECT_TRUE(host.callsOf("showRewardedVideoAd").empty());
  EXPECT_TRUE(host.callsOf("showBannerAd").empty());
  EXPECT_FALSE(ads->hasPendingCallback());
}

// The host receives the configuration as the text WriteAdsConfig makes of it. The dereference
// relies on the fixture having put a configuration in force.
TEST_F(AdsFlows, RefreshSendsTheConfigurationInForce) {
  ads->Refresh();
  EXPECT_EQ(host.calls(), (std::vector<HostCall>{{"refresh", {WriteAdsConfig(*ads->adsConfig())}}}));
}

TEST_F(AdsFlows, HideAndShownQueriesGoToTheHost) {
  host.answer("isNoAdsEnabled", true);
  EXPECT_TRUE(ads->NoAdsEnabled());
  ads->HideBannerAd();
  EXPECT_EQ(host.calls(), (std::vector<HostCall>{{"isNoAdsEnabled", {}}, {"hideBannerAd", {}}}));
}

}  // namespace
}  // namespace KeltoKit::Bridge::testing
