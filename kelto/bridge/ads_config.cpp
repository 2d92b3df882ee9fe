/*
 * Converts ad configurations between JSON text and records, and refuses those whose weights cannot
 * be used. Reading parses, fills the record and then checks it, stopping at the first stage that
 * fails. The check also stands alone, for a configuration that did not come from text.
 */
#include "kelto/bridge/ads_config.h"

#include <array>
#include <climits>
#include <utility>

#include "engine/json_text.h"
#include "engine/reflection_json.h"

namespace KeltoKit::Bridge {
namespace {

using KindField = AdsIds AdsData::*;
// One loop checks each kind through these member pointers; a new kind in AdsData needs a row here,
// or its weights go unchecked.
constexpr std::array<std::pair<const char*, KindField>, 4> kKinds{{
    {"bannerAds", &AdsData::bannerAds},
    {"interstitialAds", &AdsData::interstitialAds},
    {"rewardedVideoAds", &AdsData::rewardedVideoAds},
    {"nativeAds", &AdsData::nativeAds},
}};

}  // namespace

std::string AdsConfigAbsurdity(const AdsConfig& config) {
  for (const auto& [kindName, kind] : kKinds) {
    // Wider than a weight on purpose: two weights of 2000000000 sum to 4000000000, which a 32-bit
    // int cannot hold.
    long long sum = 0;
    for (const AdsData& network : config.adsDatas) {
      const std::int32_t weight = (network.*kind).weight;
      if (weight < 0)
        return "network \"" + network.key + "\" has the negative " + kindName + " weight " + std::to_string(weight);
      sum += weight;
    }
    if (sum > INT_MAX) return std::string("the ") + kindName + " weights sum to " + std::to_string(sum) + ", beyond " + std::to_string(INT_MAX);
  }
  return {};
}

std::optional<AdsConfig> ReadAdsConfig(std::string_view text, std::string& reason) {
  engine::Json json;
  if (!engine::parseJson(text, json, reason)) return std::nullopt;
  AdsConfig config;
  if (!engine::recordFromJson(config, json, &reason)) return std::nullopt;
  reason = AdsConfigAbsurdity(config);
  if (!reason.empty()) return std::nullopt;
  return config;
}

std::string WriteAdsConfig(const AdsConfig& config) { return engine::writeRecord(config).dump(); }

}  // namespace KeltoKit::Bridge
