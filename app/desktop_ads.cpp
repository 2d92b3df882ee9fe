/*
 * Simulates ad networks as a small state machine. initAds fills the table of units, isReady and
 * show consult it, and showing_ holds at most one full-screen ad until advance or close dismisses
 * it. Nothing here calls out to the game: full-screen events are appended to queued_, in order,
 * until takeCallbacks empties it. Banners and native ads are kept apart from this and queue
 * nothing.
 */
#include "app/desktop_ads.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace app {
namespace {

constexpr std::array<std::pair<const char*, AdKind>, 4> kKindMembers{{
    {"bannerAds", AdKind::Banner},
    {"interstitialAds", AdKind::Interstitial},
    {"rewardedVideoAds", AdKind::RewardedVideo},
    {"nativeAds", AdKind::Native},
}};

// Units count only as a non-empty array under "adsIds": {"adsIds": ["a"]} passes, while an empty
// array, or an array put directly under the member, does not.
bool hasUnits(const nlohmann::json& network, const char* member) {
  auto ids = network.find(member);
  if (ids == network.end() || !ids->is_object()) return false;
  auto list = ids->find("adsIds");
  return list != ids->end() && list->is_array() && !list->empty();
}

}  // namespace

std::optional<AdOutcome> adOutcomeNamed(std::string_view name) {
  if (name == "rewarded") return AdOutcome::Rewarded;
  if (name == "skipped") return AdOutcome::Skipped;
  if (name == "failed") return AdOutcome::Failed;
  if (name == "none") return AdOutcome::None;
  return std::nullopt;
}

void DesktopAds::initAds(std::string_view configJson) {
  units_.clear();
  // With exceptions turned off, malformed text gives a discarded value. That is not an object, so
  // it ends in the warning below.
  nlohmann::json config = nlohmann::json::parse(configJson, nullptr, false);
  const nlohmann::json* networks = nullptr;
  if (config.is_object()) {
    auto found = config.find("adsDatas");
    if (found != config.end() && found->is_array()) networks = &*found;
  }
  if (!networks) {
    engine::log::warning("host: initAds got no ad configuration with \"adsDatas\"; no ad network is set up");
    return;
  }
  for (const nlohmann::json& network : *networks) {
    if (!network.is_object() || !network.contains("key") || !network["key"].is_string()) continue;
    // The entry is made even if no units follow, so such a network is counted but never ready. Two
    // entries with one key merge their kinds.
    std::set<AdKind>& kinds = units_[network["key"].get<std::string>()];
    for (const auto& [member, kind] : kKindMembers)
      if (hasUnits(network, member)) kinds.insert(kind);
  }
  engine::log::info("host: " + std::to_string(units_.size()) + " ad networks set up");
}

bool DesktopAds::isReady(AdKind kind, std::string_view key) const {
  // A Failed outcome still answers ready here; the failure comes in show.
  if (outcome_ == AdOutcome::None || showing_) return false;
  auto network = units_.find(key);
  return network != units_.end() && network->second.contains(kind);
}

void DesktopAds::show(AdKind kind, std::string_view key) {
  const bool rewardedKind = kind == AdKind::RewardedVideo;
  // isReady is also false while another ad is up. That request is dropped without a call-back, and
  // the ad already showing later queues its own dismissal.
  if (!isReady(kind, key) || outcome_ == AdOutcome::Failed) {
    // A show that cannot present ends at once: an interstitial says so, a video is dismissed.
    if (!showing_) queued_.push_back({rewardedKind ? "OnRewardedVideoAdDismissed" : "OnInterstitialDidFailToPresentScreen", ""});
    return;
  }
  showing_ = ShowingAd{kind, std::string(key), adSeconds_, false};
}

void DesktopAds::showBanner(std::string_view key) {
  auto network = units_.find(key);
  if (outcome_ == AdOutcome::None || network == units_.end() || !network->second.contains(AdKind::Banner)) return;
  banner_ = std::string(key);
}

void DesktopAds::advance(float seconds) {
  if (!showing_) return;
  showing_->secondsLeft -= seconds;
  // With 2 seconds and steps of 0.5, the fourth step reaches 0 and ends the ad.
  if (showing_->secondsLeft > 0) return;
  // At the end of the countdown a skipping viewer has closed the video just before its end.
  if (showing_->kind == AdKind::RewardedVideo && outcome_ != AdOutcome::Skipped) {
    showing_->rewarded = true;
    queued_.push_back({"OnRewardedVideoAdDidRewardUser", ""});
  }
  dismiss();
}

void DesktopAds::close() {
  if (showing_) dismiss();
}

// A click leaves the ad up and its countdown running, and a second click queues a second
// call-back.
void DesktopAds::click() {
  if (!showing_) return;
  queued_.push_back({showing_->kind == AdKind::RewardedVideo ? "OnRewardedVideoAdClicked" : "OnInterstitialAdClicked", ""});
}

void DesktopAds::dismiss() {
  // The call-back's name depends on the kind, so it is chosen before the reset discards the ad.
  queued_.push_back({showing_->kind == AdKind::RewardedVideo ? "OnRewardedVideoAdDismissed" : "OnInterstitialAdDismissed", ""});
  showing_.reset();
}

}  // namespace app
