#pragma once
// The host of desktop runs. Analytics calls go, one JSON object per line, to
// "host-analytics.jsonl" in the data folder: {"method": "...", "args": [...]}. Every call, and
// every call-back sent, goes to "host-calls.jsonl" there: {"method": ..., "args": [...]} with
// "result" for a query, and {"callback": ..., "argument": ...}. Package and no-ads queries
// answer false; the splash removal is logged; a share ("startActivity" with the chooser's
// title, action, type and extra name / value pairs) is printed as "share: <subject> <text>";
// "openURL" starts the desktop's browser opener for http, https and market addresses; the ad
// calls go to the desktop ad networks (desktop_ads.h), whose call-backs reach the node
// "AdsManager" before a frame's Update; other methods are accepted and answer false.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "app/ad_overlay.h"
#include "app/desktop_ads.h"
#include "engine/host.h"

namespace app {

class DesktopHost : public engine::Host {
 public:
  // Takes the analytics file's place from engine::persistentDataPath() now; the file is opened
  // (and its folder created) at the first analytics call.
  // Shares are printed to `out`, which must outlive the host.
  // `ads`: how full-screen ads end; `adSeconds`: how long one stays up (game time).
  explicit DesktopHost(std::ostream& out = std::cout, AdOutcome ads = AdOutcome::Rewarded, float adSeconds = 2);

  void call(std::string_view method, std::span<const engine::HostArgument> arguments) override;
  bool callBool(std::string_view method, std::span<const engine::HostArgument> arguments) override;

  // Collects the browser openers that have ended, runs the full-screen ad's countdown and
  // delivers the ad call-backs due.
  void beforeUpdate() override;

  const std::filesystem::path& analyticsPath() const { return analyticsPath_; }
  const std::filesystem::path& callsPath() const { return calls_.path; }
  DesktopAds& ads() { return ads_; }

 private:
  // A JSON-lines file opened at its first line; a failure is warned once, then lines are dropped.
  struct LineLog {
    std::filesystem::path path;
    std::ofstream file;
    bool broken = false;
    void write(const std::string& line);
  };

  bool answer(std::string_view method, std::span<const engine::HostArgument> arguments);
  bool answerAds(std::string_view method, std::span<const engine::HostArgument> arguments);
  void share(std::span<const engine::HostArgument> arguments);
  void openUrl(std::span<const engine::HostArgument> arguments);
  void writeAnalytics(std::string_view method, std::span<const engine::HostArgument> arguments);
  bool openAnalytics();
  void giveUpAnalytics(std::string_view reason);

  std::filesystem::path analyticsPath_;
  std::ofstream analytics_;
  bool analyticsBroken_ = false;  // warned once; later analytics calls are dropped silently
  std::ostream& out_;
  std::vector<pid_t> openers_;  // browser openers not yet collected
  LineLog calls_;
  DesktopAds ads_;
  AdOverlay overlay_;
};

// True for an address the desktop may hand to its browser: http, https or market (the scheme in
// any case), with no control character.
bool isBrowserAddress(std::string_view url);

}  // namespace app
