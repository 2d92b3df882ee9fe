/*
 * Turns a screen's request into a host call and the host's later call-backs into the screen's
 * answer. A full-screen show asks the host which networks are ready, draws one by weight and names
 * it to the host by key. Click and reward call-backs only set flags; a dismissal or a failure then
 * ends the wait through Answer. The pending callback and the two flags are shared by interstitials
 * and rewarded videos, so each show resets what it will read.
 */
#include "kelto/bridge/ads_manager.h"

#include <array>
#include <vector>

#include "engine/host.h"
#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/reflection_json.h"
#include "kelto/bridge/ads_weighted_choice.h"
#include "kelto/bridge/kelto_utils.h"

namespace KeltoKit::Bridge {
namespace {

engine::Host* activity() { return KeltoUtils::GetAndroidJavaObject(); }

// The host's per-network calls take the network key first, then the index.
std::array<engine::HostArgument, 2> keyAndIndex(const std::string& key, int index) { return {key, index}; }

}  // namespace

void AdsManager::Reflect(engine::Reflection<AdsManager>& r) {
  // These strings are the names the call-backs are registered under, so they have to match what
  // the host sends.
  r.operation("OnInterstitialAdClicked", &AdsManager::OnInterstitialAdClicked)
      .operation("OnRewardedVideoAdClicked", &AdsManager::OnRewardedVideoAdClicked)
      .operation("OnRewardedVideoAdDidRewardUser", &AdsManager::OnRewardedVideoAdDidRewardUser)
      .operation("OnInterstitialAdDismissed", &AdsManager::OnInterstitialAdDismissed)
      .operation("OnRewardedVideoAdDismissed", &AdsManager::OnRewardedVideoAdDismissed)
      .operation("OnInterstitialDidFailToPresentScreen", &AdsManager::OnInterstitialDidFailToPresentScreen)
      .operation("OnAdsDismissed", &AdsManager::OnAdsDismissed);
}

// Without a context the answer is false, so ads are not suppressed.
bool AdsManager::noAds() const { return context_ && context_->noAds(); }

// Asks the host rather than the context, and the default is the opposite of noAds: with no host
// the answer is true.
bool AdsManager::NoAdsEnabled() const {
  engine::Host* host = activity();
  return !host || host->callBool("isNoAdsEnabled");
}

// ---- banner and native -------------------------------------------------------------------------

void AdsManager::ShowBannerAd(int index) {
  if (IsBannerAdShown()) return;
  std::vector<const AdsIds*> candidates;
  if (_adsConfig)
    for (const AdsData& network : _adsConfig->adsDatas) candidates.push_back(&network.bannerAds);
  // Networks are not asked whether they are ready here. No candidate is skipped, so the picked
  // position is also the position in adsDatas. Without a configuration the list is empty and the
  // pick is -1, which keeps the dereference of _adsConfig below from being reached.
  const int picked = GetAdsByWeight(candidates, engine::Random::shared());
  OnAdsShow("Banner");
  engine::Host* host = activity();
  if (host && picked >= 0) {
    const auto arguments = keyAndIndex(_adsConfig->adsDatas[static_cast<std::size_t>(picked)].key, index);
    host->call("showBannerAd", arguments);
  }
}

void AdsManager::HideBannerAd() {
  if (engine::Host* host = activity()) host->call("hideBannerAd");
}

bool AdsManager::IsBannerAdShown() const {
  engine::Host* host = activity();
  return host && host->callBool("isBannerAdShown");
}

void AdsManager::ShowNativeAd(int index) {
  if (noAds()) return;
  const engine::HostArgument argument[] = {index};
  if (engine::Host* host = activity()) host->call("showNativeAd", argument);
}

// Unlike showing, hiding does not look at noAds, so a native ad already on screen can still be
// removed once no-ads is on.
void AdsManager::HideNativeAd(int index) {
  const engine::HostArgument argument[] = {index};
  if (engine::Host* host = activity()) host->call("hideNativeAd", argument);
}

void AdsManager::Refresh() {
  if (!_adsConfig) {
    engine::log::warning("AdsManager: no ad configuration in force; nothing to refresh");
    return;
  }
  const engine::HostArgument argument[] = {WriteAdsConfig(*_adsConfig)};
  if (engine::Host* host = activity()) host->call("refresh", argument);
}

// ---- interstitials and rewarded videos -----------------------------------------------------

bool AdsManager::IsReady(std::string_view query, int index) const {
  engine::Host* host = activity();
  if (!host || !_adsConfig) return false;
  // The first ready network settles the answer and later ones are not asked, which is why
  // ShowFullScreen queries them all again to gather its candidates.
  for (const AdsData& network : _adsConfig->adsDatas)
    if (host->callBool(query, keyAndIndex(network.key, index))) return true;
  return false;
}

bool AdsManager::IsInterstitialAdReady(int index) const {
  return !noAds() && IsReady("isInterstitialAdReady", index);
}

bool AdsManager::IsRewardedVideoAdReady(int index) const { return IsReady("isRewardedVideoAdReady", index); }

void AdsManager::ShowInterstitialAd(AdsCallback answer, int index) {
  // When no ad is ready the new answer is dropped uncalled, and one still pending from an earlier
  // show is left in place.
  if (!IsInterstitialAdReady(index)) return;
  callback = std::move(answer);
  // Cleared before the host is called; a click left over from the previous ad would otherwise be
  // reported for this one.
  adsClicked = false;
  OnAdsShow("Interstitial");
  ShowFullScreen("isInterstitialAdReady", &AdsData::interstitialAds, "showInterstitialAd", index);
}

void AdsManager::ShowRewardedVideoAd(AdsCallback answer, int index) {
  if (!IsRewardedVideoAdReady(index)) return;
  callback = std::move(answer);
  adsClicked = false;
  // OnRewardedVideoAdDismissed answers with this flag, so a reward kept from an earlier video
  // would be granted again.
  rewardPlayer = false;
  OnAdsShow("RewardedVideo");
  ShowFullScreen("isRewardedVideoAdReady", &AdsData::rewardedVideoAds, "showRewardedVideoAd", index);
}

// The networks that are ready now are the candidates; the answer stays pending when none of
// them can be chosen, until the next show replaces it.
void AdsManager::ShowFullScreen(std::string_view query, KindField kind, std::string_view show, int index) {
  engine::Host* host = activity();
  if (!host) return;
  std::vector<const AdsIds*> candidates;
  std::vector<const AdsData*> networks;
  // _adsConfig is not tested here because both callers have just had a true answer from IsReady,
  // which needs a configuration.
  for (const AdsData& network : _adsConfig->adsDatas) {
    if (!host->callBool(query, keyAndIndex(network.key, index))) continue;
    // Both lists grow together so that one position serves both. With networks A, B and C and B
    // not ready, a pick of 1 means C, whereas adsDatas[1] would be B.
    candidates.push_back(&(network.*kind));
    networks.push_back(&network);
  }
  const int picked = GetAdsByWeight(candidates, engine::Random::shared());
  if (picked < 0) {
    // substr(4) drops the leading "show", so "showInterstitialAd" is logged as "InterstitialAd"; a
    // `show` name must keep that prefix.
    engine::log::warning("AdsManager: no ready network has " + std::string(show.substr(4)) +
                         " units with a weight; nothing is shown");
    return;
  }
  host->call(show, keyAndIndex(networks[static_cast<std::size_t>(picked)]->key, index));
}

// ---- call-backs ------------------------------------------------------------------------------

void AdsManager::Answer(bool result) {
  // A repeated or late dismissal finds no callback and does nothing, so a screen is answered at
  // most once per show.
  if (!callback) return;
  // The member is emptied before the call, because the screen may start another show from inside
  // its answer; clearing afterwards would wipe out that new callback.
  std::exchange(callback, nullptr)(result);
}

void AdsManager::OnInterstitialAdClicked(const std::string&) { adsClicked = true; }
void AdsManager::OnRewardedVideoAdClicked(const std::string&) { adsClicked = true; }
void AdsManager::OnRewardedVideoAdDidRewardUser(const std::string&) { rewardPlayer = true; }
void AdsManager::OnInterstitialAdDismissed(const std::string&) { Answer(adsClicked); }
// The reward call-back has to arrive before this one: once Answer has run, a later reward cannot
// change the result.
void AdsManager::OnRewardedVideoAdDismissed(const std::string&) { Answer(rewardPlayer); }

void AdsManager::OnInterstitialDidFailToPresentScreen(const std::string&) {
  engine::log::error("AdsManager: the interstitial failed to present");
  // A failure counts as not clicked, whatever adsClicked holds.
  Answer(false);
}

void AdsManager::OnAdsDismissed(const std::string& argument) {
  engine::log::info("Callback from iOS ... " + argument);
  engine::Json json;
  std::string reason;
  AdsResult result;
  // This call-back carries its outcome in the text, so the two flags are not consulted. Text that
  // cannot be read leaves the callback pending.
  if (!engine::parseJson(argument, json, reason) || !engine::recordFromJson(result, json, &reason)) {
    engine::log::warning("AdsManager: OnAdsDismissed argument is not an ad result (" + reason + "); ignored");
    return;
  }
  // Returning here also keeps a dismissal that no screen waits for out of the analytics.
  if (!callback) return;
  if (result.rewarded) OnRewardedVideoResult(true);
  Answer(result.rewarded);
}

// ---- analytics -------------------------------------------------------------------------------

void AdsManager::OnAdsShow(const std::string& type) const {
  if (context_) context_->sendEvent("adsShow", "adType", type);
}

void AdsManager::OnRewardedVideoResult(bool result) const {
  if (context_) context_->sendEvent("rewardedVideoResult", "rewardedVideoResult", result ? "true" : "false");
}

}  // namespace KeltoKit::Bridge
