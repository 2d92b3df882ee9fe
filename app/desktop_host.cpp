#include "app/desktop_host.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/device.h"
#include "engine/log.h"

namespace app {
namespace {

constexpr const char* kAnalyticsFileName = "host-analytics.jsonl";
constexpr std::array<std::string_view, 4> kAnalyticsMethods = {"missionBegin", "missionComplete", "missionFail",
                                                                "customEvent"};

bool isAnalytics(std::string_view method) {
  return std::find(kAnalyticsMethods.begin(), kAnalyticsMethods.end(), method) != kAnalyticsMethods.end();
}

// {"method": ..., "args": [...]} with ints as numbers and texts as strings, in this key order.
std::string analyticsLine(std::string_view method, std::span<const engine::HostArgument> arguments) {
  nlohmann::ordered_json args = nlohmann::ordered_json::array();
  for (const engine::HostArgument& argument : arguments)
    std::visit([&args](const auto& value) { args.push_back(value); }, argument);
  nlohmann::ordered_json line;
  line["method"] = method;
  line["args"] = std::move(args);
  return line.dump();
}

}  // namespace

DesktopHost::DesktopHost() : analyticsPath_(engine::persistentDataPath() / kAnalyticsFileName) {}

void DesktopHost::call(std::string_view method, std::span<const engine::HostArgument> arguments) {
  if (isAnalytics(method)) {
    writeAnalytics(method, arguments);
    return;
  }
  if (method == "removeSlash") engine::log::info("host: splash removed");
}

// No other apps and no ad-free purchase exist on the desktop, so every query answers false.
bool DesktopHost::callBool(std::string_view method, std::span<const engine::HostArgument> arguments) {
  call(method, arguments);
  return false;
}

void DesktopHost::writeAnalytics(std::string_view method, std::span<const engine::HostArgument> arguments) {
  if (analyticsBroken_ || !openAnalytics()) return;
  analytics_ << analyticsLine(method, arguments) << '\n' << std::flush;
  if (!analytics_) giveUpAnalytics("write failed");
}

bool DesktopHost::openAnalytics() {
  if (analytics_.is_open()) return true;
  std::error_code error;
  std::filesystem::create_directories(analyticsPath_.parent_path(), error);
  if (error) {
    giveUpAnalytics(error.message());
    return false;
  }
  analytics_.open(analyticsPath_, std::ios::app);
  if (!analytics_) {
    giveUpAnalytics(std::strerror(errno));
    return false;
  }
  return true;
}

void DesktopHost::giveUpAnalytics(std::string_view reason) {
  analyticsBroken_ = true;
  analytics_.close();
  engine::log::warning("host: cannot write analytics to " + analyticsPath_.string() + " (" + std::string(reason) +
                       "); analytics calls are dropped from now on");
}

}  // namespace app
