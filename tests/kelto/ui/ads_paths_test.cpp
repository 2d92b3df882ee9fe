// The screens' ad paths reach the real ads manager and through it the host: the main menu hides
// the banner when it starts; after a won level an interstitial goes out through it, except
// while timed no-ads runs.
#include <gtest/gtest.h>

#include "engine/stored_settings.h"
#include "game_canvas_fixture.h"
#include "kelto/bridge/ads_config.h"
#include "kelto/bridge/ads_manager.h"
#include "support/recording_host.h"

namespace game_canvas_test {
namespace {

using AdsPaths = GameCanvasTest;

TEST_F(AdsPaths, MainMenuHidesTheBannerThroughTheAdsManager) {
  testing_support::RecordingHost host;
  testing_support::ScopedHost installed(host, &*world);
  startManager({.ads = false});
  step();  // the main menu starts
  EXPECT_EQ(host.callsOf("hideBannerAd").size(), 1u) << ::testing::PrintToString(host.calls());
  EXPECT_TRUE(host.callsOf("showBannerAd").empty());
}

TEST_F(AdsPaths, TimedNoAdsKeepsTheInterstitialAfterAWonLevelAway) {
  const KeltoKit::Bridge::AdsIds units{1, {"unit"}};
  const KeltoKit::Bridge::AdsConfig config{1, {{"net", "app", units, units, units, units}}};
  for (bool timedNoAds : {false, true}) {
    SCOPED_TRACE(timedNoAds ? "timed no-ads" : "ads on");
    restartWorld();
    testing_support::RecordingHost host;
    testing_support::ScopedHost installed(host, &*world);
    host.answer("isInterstitialAdReady", true);
    engine::StoredSettings::shared().setString(KeltoKit::Bridge::AdsManager::PLAYER_PREF_ADS_CONFIG_KEY,
                                               KeltoKit::Bridge::WriteAdsConfig(config));
    startManager({.ads = false});
    if (timedNoAds) {
      manager().ConfirmRemoveAds(nullptr);
      answerDialog(true);
      ASSERT_GT(manager().noAdsTimer(), 0);
    }
    openGame(0, 2);
    win();
    settle();
    seedInterstitialDraw(true);
    game().ClaimAwardNormal();
    EXPECT_EQ(host.callsOf("showInterstitialAd").size(), timedNoAds ? 0u : 1u);
  }
}

}  // namespace
}  // namespace game_canvas_test
