/*
 * Sorts a store address by its scheme and acts on the kind. OpenStoreAddress relies on
 * ClassifyStoreAddress alone to decide what may reach the host, so a new scheme needs a rule there
 * and a case in the switch.
 */
#include "kelto/spread/store_opener.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/host.h"
#include "engine/log.h"
#include "kelto/bridge/kelto_utils.h"

namespace KeltoKit::Spread {
namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  // The length test must come first: std::equal reads as many characters from `text` as the prefix
  // has.
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Quoted with control characters shown as "?", so a log line stays one line.
std::string shown(std::string_view address) {
  // At most 200 bytes are shown, so a long address cannot flood the log.
  std::string text(address.substr(0, 200));
  std::replace_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '?');
  return "\"" + text + "\"";
}

}  // namespace

StoreAddressKind ClassifyStoreAddress(std::string_view address) {
  // The bound includes 0x20, so a space is refused too. The cast keeps bytes from 0x80 up from
  // looking negative and being refused with them.
  if (std::any_of(address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
    return StoreAddressKind::REFUSED;
  for (std::string_view web : {"http://", "https://"})
    if (startsWithIgnoringCase(address, web) && address.size() > web.size()) return StoreAddressKind::WEB;
  // 7 is the length of "market:", so at least one more character is needed; slashes after the
  // colon are not required.
  if (startsWithIgnoringCase(address, "market:") && address.size() > 7) return StoreAddressKind::MARKET;
  return StoreAddressKind::REFUSED;
}

bool OpenStoreAddress(std::string_view address) {
  switch (ClassifyStoreAddress(address)) {
    case StoreAddressKind::MARKET:
      engine::log::info("spread: store address " + shown(address));
      // Logging is all that happens to a market address, yet it counts as success.
      return true;
    case StoreAddressKind::WEB:
      if (engine::Host* activity = Bridge::KeltoUtils::GetAndroidJavaObject()) {
        const std::array<engine::HostArgument, 1> arguments{std::string(address)};
        activity->call("openURL", arguments);
        return true;
      }
      engine::log::warning("spread: no host to open " + shown(address) + " with");
      return false;
    // Leaves the switch for the refusal warning below it.
    case StoreAddressKind::REFUSED: break;
  }
  engine::log::warning("spread: not opening " + shown(address) + ": only http, https and market addresses open");
  return false;
}

}  // namespace KeltoKit::Spread
