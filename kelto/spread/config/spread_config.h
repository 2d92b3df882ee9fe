#pragma once
// The promoted app: names, pictures, store addresses and its place in the promotion sequence.
// The member names are the JSON names of the cross-promotion endpoint's answer.
#include <cstdint>
#include <string>

#include "engine/reflection.h"

namespace KeltoKit::Spread {

struct SpreadConfig {
  std::string zhName;
  std::string enName;
  std::string appId;        // carried, not read
  std::string iconUrl;      // a web address, or a packaged picture's name when it has no "/"
  std::string converZhUrl;  // cover for Chinese, same forms
  std::string converEnUrl;  // cover for other languages
  std::string marketUrl;     // opened when the store app is installed
  std::string marketWebUrl;  // opened otherwise
  std::int32_t step = 0;     // sent with the next request; 0 or less ends the sequence

  static void Reflect(engine::Reflection<SpreadConfig>& r) {
    r.field("zhName", &SpreadConfig::zhName)
        .field("enName", &SpreadConfig::enName)
        .field("appId", &SpreadConfig::appId)
        .field("iconUrl", &SpreadConfig::iconUrl)
        .field("converZhUrl", &SpreadConfig::converZhUrl)
        .field("converEnUrl", &SpreadConfig::converEnUrl)
        .field("marketUrl", &SpreadConfig::marketUrl)
        .field("marketWebUrl", &SpreadConfig::marketWebUrl)
        .field("step", &SpreadConfig::step);
  }
};

}  // namespace KeltoKit::Spread
