#pragma once
// The ad networks of desktop runs, behaving as an ad SDK would towards the ads manager: the
// networks and their units come from the configuration passed to "initAds"; a network is
// ready for an ad kind when it has units of that kind and no full-screen ad is up; a show puts
// one full-screen ad up for `adSeconds`, and its call-backs (clicks and the reward first, then
// one dismissal or failure) are queued for the host to deliver on the main loop.
//
// The outcome of a full-screen ad, from the --ads flag: Rewarded: a rewarded video is watched
// to its end; Skipped: it is closed early (no reward); Failed: networks answer ready but the
// show fails at once (an interstitial reports the failure, a rewarded video is dismissed
// unrewarded); None: no network is ever ready. A person at the window may also close an ad
// early or click it (the overlay), whatever the flag.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

enum class AdOutcome { Rewarded, Skipped, Failed, None };
// "rewarded", "skipped", "failed" or "none"; nothing for another word.
std::optional<AdOutcome> adOutcomeNamed(std::string_view name);

enum class AdKind { Banner, Interstitial, RewardedVideo, Native };

struct HostCallback {
  std::string name;
  std::string argument;
  bool operator==(const HostCallback&) const = default;
};

struct ShowingAd {
  AdKind kind = AdKind::Interstitial;
  std::string key;
  float secondsLeft = 0;
  bool rewarded = false;  // the reward was granted (the video reached its end)
};

class DesktopAds {
 public:
  DesktopAds(AdOutcome outcome, float adSeconds) : outcome_(outcome), adSeconds_(adSeconds) {}

  // Replaces the networks with those of `configJson`; text that does not read leaves none
  // (logged once).
  void initAds(std::string_view configJson);
  bool isReady(AdKind kind, std::string_view key) const;
  // Interstitial or rewarded video by network `key`.
  void show(AdKind kind, std::string_view key);
  void showBanner(std::string_view key);
  void hideBanner() { banner_.reset(); }
  bool isBannerShown() const { return banner_.has_value(); }
  const std::optional<std::string>& banner() const { return banner_; }
  void showNative(int index) { natives_.insert(index); }
  void hideNative(int index) { natives_.erase(index); }
  bool isNativeShown(int index) const { return natives_.contains(index); }

  // Runs the full-screen ad's countdown; at its end the ad closes as the outcome says.
  void advance(float seconds);
  // The person closed the ad: a rewarded video not yet at its end gives no reward.
  void close();
  // The person clicked the ad.
  void click();

  const std::optional<ShowingAd>& showing() const { return showing_; }
  std::vector<HostCallback> takeCallbacks() { return std::exchange(queued_, {}); }
  std::size_t networkCount() const { return units_.size(); }

 private:
  void dismiss();

  AdOutcome outcome_;
  float adSeconds_;
  std::map<std::string, std::set<AdKind>, std::less<>> units_;  // network key -> kinds with units
  std::optional<ShowingAd> showing_;
  std::optional<std::string> banner_;  // the key of the network showing it
  std::set<int> natives_;
  std::vector<HostCallback> queued_;
};

}  // namespace app
