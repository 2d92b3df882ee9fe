#pragma once
// The app manager's side of the ads manager: answers its questions (bridge/ads_context.h) from
// the app manager of the moment, so the answers follow it and fall back to "no app manager"
// once it is gone.
#include "kelto/bridge/ads_context.h"

namespace KeltoKit::Manager {

class KeltoAdsContext : public Bridge::AdsContext {
 public:
  std::optional<Bridge::AdsAppFacts> app() const override;
  bool noAds() const override;
  const Bridge::AdsConfig* builtInConfig() const override;
  Utils::WebRequest* webRequest() const override;
  void sendEvent(const std::string& eventId, const std::string& key, const std::string& value) const override;
};

}  // namespace KeltoKit::Manager
