#pragma once
// Decides which ad network serves each banner, interstitial, rewarded video and native ad,
// relays the request to the host activity and turns the host's call-backs into one answer for
// the screen that asked. Lives on the node "AdsManager", the address of the host's call-backs.
//
// The configuration in force is the stored copy of the last newer fetch, else the settings
// asset's copy; at start-up the ad-configuration endpoint is asked for a newer one, and then the
// host's "initAds" gets the configuration in force. Interstitials and native ads are suppressed
// while no-ads is on; rewarded videos never are. Only one interstitial or rewarded video is
// pending at a time: a new show replaces the pending answer.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/reflection.h"
#include "kelto/bridge/ads_config.h"
#include "kelto/bridge/ads_context.h"

namespace KeltoKit::Bridge {

class AdsManager : public engine::Component {
 public:
  static constexpr const char* PLAYER_PREF_ADS_CONFIG_KEY = "PLAYER_PREF_ADS_CONFIG_KEY";
  using AdsCallback = std::function<void(bool result)>;

  // Set by the app manager when it creates this component, before its first frame.
  void setContext(std::shared_ptr<const AdsContext> context) { context_ = std::move(context); }

  // The configuration in force; nullptr when there is none.
  const AdsConfig* adsConfig() const { return _adsConfig ? &*_adsConfig : nullptr; }
  bool noAds() const;
  // A show is waiting for its dismissal or failure call-back.
  bool hasPendingCallback() const { return static_cast<bool>(callback); }

  bool NoAdsEnabled() const;
  void ShowBannerAd(int index);
  void HideBannerAd();
  bool IsBannerAdShown() const;
  bool IsInterstitialAdReady(int index) const;
  // Answered once, later, with whether the player clicked the ad; never when nothing shows.
  void ShowInterstitialAd(AdsCallback callback, int index);
  bool IsRewardedVideoAdReady(int index) const;
  // Answered once, later, with whether the host rewarded the player before the dismissal.
  void ShowRewardedVideoAd(AdsCallback callback, int index);
  void ShowNativeAd(int index);
  void HideNativeAd(int index);
  void Refresh();

  // ---- host call-backs (one text argument each; only OnAdsDismissed reads it)
  void OnInterstitialAdClicked(const std::string& argument);
  void OnRewardedVideoAdClicked(const std::string& argument);
  void OnRewardedVideoAdDidRewardUser(const std::string& argument);
  void OnInterstitialAdDismissed(const std::string& argument);
  void OnRewardedVideoAdDismissed(const std::string& argument);
  void OnInterstitialDidFailToPresentScreen(const std::string& argument);
  void OnAdsDismissed(const std::string& argument);

  // The query text of the update check: "appid=<gameId>&platform=android[&channel=<channel>]",
  // unescaped.
  static std::string UpdateQuery(const AdsAppFacts& app);

  void Start() override;

  static void Reflect(engine::Reflection<AdsManager>& r);

 private:
  using KindField = AdsIds AdsData::*;
  void LoadLocalConfig();
  void CheckUpdate(std::function<void()> continuation);
  void TakeFetchedConfig(std::string_view text);
  void InitAds();
  bool IsReady(std::string_view query, int index) const;
  // Steps 4 and 5 of the interstitial and rewarded-video flows.
  void ShowFullScreen(std::string_view query, KindField kind, std::string_view show, int index);
  void Answer(bool result);
  void OnAdsShow(const std::string& type) const;
  void OnRewardedVideoResult(bool result) const;

  AdsCallback callback;
  std::optional<AdsConfig> _adsConfig;
  bool rewardPlayer = false;
  bool adsClicked = false;
  std::shared_ptr<const AdsContext> context_;
};

}  // namespace KeltoKit::Bridge
