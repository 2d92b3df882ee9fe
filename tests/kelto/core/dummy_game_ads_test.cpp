// The test game's six ad buttons reach the app manager's ads manager, and through it the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelto/bridge/ads_config.h"
#include "kelto/bridge/ads_manager.h"
#include "kelto/core/dummy_game.h"
#include "kelto_fixture.h"
#include "support/recording_host.h"

namespace kelto_test {
namespace {

using testing_support::HostCall;

// One row per button: the message that presses it and the complete host traffic it must cause, in
// order.
struct ButtonCase {
  const char* operation;
  std::vector<HostCall> calls;  // analytics calls left out
};

class DummyGameAds : public KeltoWorld, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(DummyGameAds, EachButtonCallsTheAdsManager) {
  using KeltoKit::Bridge::AdsManager;
  // The same one-unit list fills the four unit slots of the single network, so the expected calls
  // can name "net" and index 0 whichever button is pressed.
  const KeltoKit::Bridge::AdsIds units{1, {"unit"}};
  const KeltoKit::Bridge::AdsConfig config{1, {{"net", "app", units, units, units, units}}};
  // As stored by an earlier run, so the ads manager's start-up takes it.
  engine::StoredSettings::shared().setString(AdsManager::PLAYER_PREF_ADS_CONFIG_KEY, KeltoKit::Bridge::WriteAdsConfig(config));
  bootApp(2);
  testing_support::RecordingHost host;
  // Declared after host and so destroyed before it; the recorder outlives its own installation.
  testing_support::ScopedHost installed(host, &*world);
  const AdsManager* ads = KeltoKit::Manager::KeltoManager::adsManager();
  ASSERT_TRUE(ads && ads->adsConfig() && ads->adsConfig()->version == 1);
  // With both kinds ready, the interstitial and rewarded buttons get past their query and reach
  // the show call.
  host.answer("isInterstitialAdReady", true);
  host.answer("isRewardedVideoAdReady", true);
  // Calls recorded up to here are dropped, because the comparison below covers the whole list.
  host.clearCalls();

  engine::Node* buttons = world->createNode("Buttons");
  buttons->addComponent<KeltoKit::DummyGame>();
  // The button is pressed by name, so the operation text must match a handler of DummyGame.
  buttons->sendMessage(GetParam().operation, {}, true);
  std::vector<HostCall> calls = host.calls();
  std::erase_if(calls, [](const HostCall& call) { return call.method == "customEvent"; });
  EXPECT_EQ(calls, GetParam().calls);
}

// Readiness is asked twice with the same network and index before the ad is shown, so the query
// appears twice in the expected list.
std::vector<HostCall> kReadyThenShow(const char* query, const char* show) {
  return {{query, {std::string("net"), 0}}, {query, {std::string("net"), 0}}, {show, {std::string("net"), 0}}};
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, DummyGameAds,
    ::testing::Values(ButtonCase{"ShowBanner", {{"isBannerAdShown", {}}, {"showBannerAd", {std::string("net"), 0}}}},
                      ButtonCase{"HideBanner", {{"hideBannerAd", {}}}},
                      ButtonCase{"ShowInterstitial", kReadyThenShow("isInterstitialAdReady", "showInterstitialAd")},
                      ButtonCase{"ShowRewardedVideo", kReadyThenShow("isRewardedVideoAdReady", "showRewardedVideoAd")},
                      ButtonCase{"ShowNative", {{"showNativeAd", {0}}}},
                      ButtonCase{"HideNative", {{"hideNativeAd", {0}}}}),
    [](const ::testing::TestParamInfo<ButtonCase>& test) { return std::string(test.param.operation); });

}  // namespace
}  // namespace kelto_test
