/*
 * Answers host calls on the desktop. call and callBool both pass through answer, which routes by
 * method name to the analytics file, the log, the share printout, the browser opener or the ad
 * networks; the call is then written to the calls file. Ad events travel the other way:
 * beforeUpdate advances the ads, brings the overlay in line and delivers the queued call-backs. A
 * file that cannot be written is warned about once and then given up, and the calls themselves go
 * on being answered.
 */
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
#include "engine/world.h"

namespace app {
namespace {

constexpr const char* kAnalyticsFileName = "host-analytics.jsonl";
constexpr const char* kCallsFileName = "host-calls.jsonl";
constexpr std::string_view kAdsCallbackNode = "AdsManager";
constexpr const char* kBrowserOpener = "xdg-open";
constexpr std::string_view kExtraSubject = "android.intent.extra.SUBJECT";
constexpr std::string_view kExtraText = "android.intent.extra.TEXT";
constexpr std::size_t kChooserHeadSize = 3;  // title, action, type; then extra name / value pairs
constexpr std::array<std::string_view, 4> kAnalyticsMethods = {"missionBegin", "missionComplete", "missionFail",
                                                                "customEvent"};

bool isAnalytics(std::string_view method) {
  return std::find(kAnalyticsMethods.begin(), kAnalyticsMethods.end(), method) != kAnalyticsMethods.end();
}

// The JSON of a host argument list: ints as numbers, texts as strings.
nlohmann::ordered_json argumentsJson(std::span<const engine::HostArgument> arguments) {
  // Starting from an explicit array makes a call without arguments read [] in the log; a default
  // JSON value would read null.
  nlohmann::ordered_json args = nlohmann::ordered_json::array();
  for (const engine::HostArgument& argument : arguments)
    std::visit([&args](const auto& value) { args.push_back(value); }, argument);
  return args;
}

// A missing argument or one that holds text reads as 0, so callers need no checks of their own but
// cannot tell these cases from a real 0.
int intAt(std::span<const engine::HostArgument> arguments, std::size_t index) {
  if (index >= arguments.size()) return 0;
  const int* number = std::get_if<int>(&arguments[index]);
  return number ? *number : 0;
}

// {"method": ..., "args": [...]} with ints as numbers and texts as strings, in this key order.
std::string analyticsLine(std::string_view method, std::span<const engine::HostArgument> arguments) {
  nlohmann::ordered_json line;
  line["method"] = method;
  line["args"] = argumentsJson(arguments);
  return line.dump();
}

// The text counterpart of intAt: a missing argument or a number reads as empty text.
std::string textAt(std::span<const engine::HostArgument> arguments, std::size_t index) {
  if (index >= arguments.size()) return {};
  const std::string* text = std::get_if<std::string>(&arguments[index]);
  return text ? *text : std::string();
}

// The value of the chooser's extra `name`; empty when it has none.
std::string extraOf(std::span<const engine::HostArgument> arguments, std::string_view name) {
  // Names sit at 3, 5, 7 and so on, each with its value right behind. If the subject's name is at
  // 3 and the text's name at 5, asking for the text skips 3 and returns argument 6. The i + 1
  // bound ignores a last name that has no value.
  for (std::size_t i = kChooserHeadSize; i + 1 < arguments.size(); i += 2)
    if (textAt(arguments, i) == name) return textAt(arguments, i + 1);
  return {};
}

// Only the text is lowered, so the prefix must be given in lower case. The cast matters because
// std::tolower is undefined for negative char values.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char got) {
           return std::tolower(static_cast<unsigned char>(got)) == wanted;
         });
}

}  // namespace

bool isBrowserAddress(std::string_view url) {
  const bool knownScheme =
      startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://") || startsWithNoCase(url, "market://");
  // The whole address is searched, not just its start. A zero byte, for instance, would cut the
  // address short, because the opener receives it as a C string.
  return knownScheme && std::none_of(url.begin(), url.end(), [](char c) {
           return std::iscntrl(static_cast<unsigned char>(c)) != 0;
         });
}

DesktopHost::DesktopHost(std::ostream& out, AdOutcome ads, float adSeconds)
    : analyticsPath_(engine::persistentDataPath() / kAnalyticsFileName),
      out_(out),
      calls_{engine::persistentDataPath() / kCallsFileName, {}, false},
      ads_(ads, adSeconds) {}

void DesktopHost::call(std::string_view method, std::span<const engine::HostArgument> arguments) {
  // Call-backs queued by this call are logged later, in beforeUpdate, so they follow the call's
  // own line in the file.
  answer(method, arguments);
  nlohmann::ordered_json line;
  line["method"] = method;
  line["args"] = argumentsJson(arguments);
  calls_.write(line.dump());
}

bool DesktopHost::callBool(std::string_view method, std::span<const engine::HostArgument> arguments) {
  const bool result = answer(method, arguments);
  nlohmann::ordered_json line;
  line["method"] = method;
  line["args"] = argumentsJson(arguments);
  line["result"] = result;
  calls_.write(line.dump());
  return result;
}

// No other apps and no ad-free purchase exist on the desktop, so those queries answer false.
bool DesktopHost::answer(std::string_view method, std::span<const engine::HostArgument> arguments) {
  // Analytics calls end here and skip the other routes, though call and callBool still log them in
  // the calls file.
  if (isAnalytics(method)) {
    writeAnalytics(method, arguments);
    return false;
  }
  // These three tests do not return: the method goes on to answerAds, which knows none of the
  // three names and answers false.
  if (method == "removeSlash") engine::log::info("host: splash removed");
  if (method == "startActivity") share(arguments);
  if (method == "openURL") openUrl(arguments);
  return answerAds(method, arguments);
}

bool DesktopHost::answerAds(std::string_view method, std::span<const engine::HostArgument> arguments) {
  // What the first text means depends on the method: the configuration JSON for "initAds" and
  // "refresh", a network key for most others. Native ads pass a number there, which leaves this
  // empty and is read by intAt instead.
  const std::string key = textAt(arguments, 0);
  if (method == "initAds" || method == "refresh") ads_.initAds(key);
  else if (method == "showBannerAd") ads_.showBanner(key);
  else if (method == "hideBannerAd") ads_.hideBanner();
  else if (method == "isBannerAdShown") return ads_.isBannerShown();
  else if (method == "isInterstitialAdReady") return ads_.isReady(AdKind::Interstitial, key);
  else if (method == "isRewardedVideoAdReady") return ads_.isReady(AdKind::RewardedVideo, key);
  else if (method == "showInterstitialAd") ads_.show(AdKind::Interstitial, key);
  else if (method == "showRewardedVideoAd") ads_.show(AdKind::RewardedVideo, key);
  else if (method == "showNativeAd") ads_.showNative(intAt(arguments, 0));
  else if (method == "hideNativeAd") ads_.hideNative(intAt(arguments, 0));
  return false;
}

void DesktopHost::beforeUpdate() {
  // waitpid with WNOHANG gives 0 while the opener still runs, and its pid or -1 otherwise, so
  // ended ones leave the list. Without this they would stay zombies while the game runs. It comes
  // before the world test so that it happens without a world too.
  std::erase_if(openers_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  engine::World* world = engine::World::current();
  // Without a world the countdown stands still and queued call-backs wait for a later frame.
  if (!world) return;
  // The order matters: advancing first lets an ad that ends now lose its overlay and have its
  // call-backs delivered in this same frame.
  ads_.advance(world->time().unscaledDeltaTime);
  overlay_.sync(*world, ads_);
  // takeCallbacks empties the queue before the first delivery. A handler that shows another ad
  // therefore adds to a fresh queue, read next frame, and does not disturb this loop.
  for (const HostCallback& callback : ads_.takeCallbacks()) {
    nlohmann::ordered_json line;
    line["callback"] = callback.name;
    line["argument"] = callback.argument;
    calls_.write(line.dump());
    engine::deliverHostMessage(*world, kAdsCallbackNode, callback.name, callback.argument);
  }
}

void DesktopHost::LineLog::write(const std::string& line) {
  if (broken) return;
  if (!file.is_open()) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Append mode keeps the lines of earlier runs.
    if (!error) file.open(path, std::ios::app);
  }
  // If the folder could not be made, the file is still closed here. A closed stream tests as good,
  // but writing to it sets its error state, so the next test falls through to the warning. The
  // flush brings a failed write to light at this line rather than a later one.
  if (file) file << line << '\n' << std::flush;
  if (file) return;
  broken = true;
  engine::log::warning("host: cannot write the host log " + path.string() + "; host calls are not logged from now on");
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
  // The argument array needs writable characters, hence a local copy of the program name; url is
  // already one.
  std::string program = kBrowserOpener;
  char* argv[] = {program.data(), url.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, which is why the message uses failure and not
  // errno. Success means only that the opener was started: its exit status is discarded when it is
  // collected.
  if (int failure = ::posix_spawnp(&pid, kBrowserOpener, nullptr, nullptr, argv, environ)) {
    engine::log::warning("host: cannot open \"" + url + "\" with " + kBrowserOpener + ": " + std::strerror(failure));
    return;
  }
  openers_.push_back(pid);
}

void DesktopHost::writeAnalytics(std::string_view method, std::span<const engine::HostArgument> arguments) {
  // The file is opened on demand, and a failure there has already been reported by openAnalytics.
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
  // Nothing resets this flag, so one failure ends analytics for the life of the host, even if the
  // disk becomes writable again.
  analyticsBroken_ = true;
  analytics_.close();
  engine::log::warning("host: cannot write analytics to " + analyticsPath_.string() + " (" + std::string(reason) +
                       "); analytics calls are dropped from now on");
}

}  // namespace app
