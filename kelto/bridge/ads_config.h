#pragma once
// The ad configuration: which ad networks exist, their unit ids and their weights per ad kind.
// The same records are in the settings asset, in stored settings and on the wire; member names
// are the JSON names, in this order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection.h"

namespace KeltoKit::Bridge {

struct AdsIds {
  std::int32_t weight = 0;          // share in the weighted choice for this ad kind
  std::vector<std::string> adsIds;  // read by the host only; empty: never chosen for this kind

  static void Reflect(engine::Reflection<AdsIds>& r) {
    r.field("weight", &AdsIds::weight).field("adsIds", &AdsIds::adsIds);
  }
};

struct AdsData {
  std::string key;    // passed to the host with every ready query and show call
  std::string appid;  // read by the host only
  AdsIds bannerAds;
  AdsIds interstitialAds;
  AdsIds rewardedVideoAds;
  AdsIds nativeAds;

  static void Reflect(engine::Reflection<AdsData>& r) {
    r.field("key", &AdsData::key)
        .field("appid", &AdsData::appid)
        .field("bannerAds", &AdsData::bannerAds)
        .field("interstitialAds", &AdsData::interstitialAds)
        .field("rewardedVideoAds", &AdsData::rewardedVideoAds)
        .field("nativeAds", &AdsData::nativeAds);
  }
};

struct AdsConfig {
  std::int32_t version = 0;  // a fetched copy replaces the one in force only when greater
  std::vector<AdsData> adsDatas;  // ready queries and the weighted choice go in this order

  static void Reflect(engine::Reflection<AdsConfig>& r) {
    r.field("version", &AdsConfig::version).field("adsDatas", &AdsConfig::adsDatas);
  }
};

// The argument of the host's "OnAdsDismissed" call-back.
struct AdsResult {
  bool clicked = false;
  bool rewarded = false;

  static void Reflect(engine::Reflection<AdsResult>& r) {
    r.field("clicked", &AdsResult::clicked).field("rewarded", &AdsResult::rewarded);
  }
};

// The configuration `text` holds, or nothing with `reason` saying why: not JSON, not a
// configuration, or absurd: a negative weight, or the weights of one ad kind summing beyond
// the range of a 32-bit int.
std::optional<AdsConfig> ReadAdsConfig(std::string_view text, std::string& reason);
// Empty when `config` can be used, else what makes it absurd (see ReadAdsConfig).
std::string AdsConfigAbsurdity(const AdsConfig& config);
// `config` as JSON text, members in declared order.
std::string WriteAdsConfig(const AdsConfig& config);

}  // namespace KeltoKit::Bridge
