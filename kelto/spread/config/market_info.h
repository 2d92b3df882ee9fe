#pragma once
// The store this build is published in.
#include <string>

#include "engine/reflection.h"

namespace KeltoKit::Spread {

struct MarketInfo {
  std::string marketId;       // sent to the cross-promotion endpoint
  std::string marketPackage;  // package name of that store's app, looked up on the device

  static void Reflect(engine::Reflection<MarketInfo>& r) {
    r.field("marketId", &MarketInfo::marketId).field("marketPackage", &MarketInfo::marketPackage);
  }
};

}  // namespace KeltoKit::Spread
