#pragma once
// The host of desktop runs. Analytics calls go, one JSON object per line, to
// "host-analytics.jsonl" in the data folder: {"method": "...", "args": [...]}. Package and
// no-ads queries answer false; the splash removal is logged; other methods are accepted and
// answer false.
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>

#include "engine/host.h"

namespace app {

class DesktopHost : public engine::Host {
 public:
  // Takes the analytics file's place from engine::persistentDataPath() now; the file is opened
  // (and its folder created) at the first analytics call.
  DesktopHost();

  void call(std::string_view method, std::span<const engine::HostArgument> arguments) override;
  bool callBool(std::string_view method, std::span<const engine::HostArgument> arguments) override;

  const std::filesystem::path& analyticsPath() const { return analyticsPath_; }

 private:
  void writeAnalytics(std::string_view method, std::span<const engine::HostArgument> arguments);
  bool openAnalytics();
  void giveUpAnalytics(std::string_view reason);

  std::filesystem::path analyticsPath_;
  std::ofstream analytics_;
  bool analyticsBroken_ = false;  // warned once; later analytics calls are dropped silently
};

}  // namespace app
