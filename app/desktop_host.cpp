#include "app/desktop_host.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <variant>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/device.h"
#include "engine/log.h"

namespace app {
namespace {

constexpr const char* kAnalyticsFileName = "host-analytics.jsonl";
constexpr const char* kBrowserOpener = "xdg-open";
constexpr std::string_view kExtraSubject = "android.intent.extra.SUBJECT";
constexpr std::string_view kExtraText = "android.intent.extra.TEXT";
constexpr std::size_t kChooserHeadSize = 3;  // title, action, type; then extra name / value pairs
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

std::string textAt(std::span<const engine::HostArgument> arguments, std::size_t index) {
  if (index >= arguments.size()) return {};
  const std::string* text = std::get_if<std::string>(&arguments[index]);
  return text ? *text : std::string();
}

// The value of the chooser's extra `name`; empty when it has none.
std::string extraOf(std::span<const engine::HostArgument> arguments, std::string_view name) {
  for (std::size_t i = kChooserHeadSize; i + 1 < arguments.size(); i += 2)
    if (textAt(arguments, i) == name) return textAt(arguments, i + 1);
  return {};
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char got) {
           return std::tolower(static_cast<unsigned char>(got)) == wanted;
         });
}

}  // namespace

bool isBrowserAddress(std::string_view url) {
  const bool knownScheme =
      startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://") || startsWithNoCase(url, "market://");
  return knownScheme && std::none_of(url.begin(), url.end(), [](char c) {
           return std::iscntrl(static_cast<unsigned char>(c)) != 0;
         });
}

DesktopHost::DesktopHost(std::ostream& out)
    : analyticsPath_(engine::persistentDataPath() / kAnalyticsFileName), out_(out) {}

void DesktopHost::call(std::string_view method, std::span<const engine::HostArgument> arguments) {
  if (isAnalytics(method)) {
    writeAnalytics(method, arguments);
    return;
  }
  if (method == "removeSlash") engine::log::info("host: splash removed");
  if (method == "startActivity") share(arguments);
  if (method == "openURL") openUrl(arguments);
}

void DesktopHost::beforeUpdate() {
  std::erase_if(openers_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

void DesktopHost::share(std::span<const engine::HostArgument> arguments) {
  out_ << "share: " << extraOf(arguments, kExtraSubject) << ' ' << extraOf(arguments, kExtraText) << std::endl;
}

// The address goes to the opener as its one argument, never through a shell.
void DesktopHost::openUrl(std::span<const engine::HostArgument> arguments) {
  std::string url = textAt(arguments, 0);
  if (!isBrowserAddress(url)) {
    engine::log::warning("host: not opening \"" + url + "\": only http, https and market addresses are opened");
    return;
  }
  std::string program = kBrowserOpener;
  char* argv[] = {program.data(), url.data(), nullptr};
  pid_t pid = 0;
  if (int failure = ::posix_spawnp(&pid, kBrowserOpener, nullptr, nullptr, argv, environ)) {
    engine::log::warning("host: cannot open \"" + url + "\" with " + kBrowserOpener + ": " + std::strerror(failure));
    return;
  }
  openers_.push_back(pid);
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
