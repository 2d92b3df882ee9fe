/*
 * Looks the app manager up again on each call instead of storing a pointer to it. Without a
 * manager, app() is empty, noAds() is false and there is no built-in configuration. The web
 * request and analytics come from static accessors and are not tied to that check.
 */
#include "kelto/core/kelto_ads_context.h"

#include "kelto/analytics/analytics_manager.h"
#include "kelto/core/kelto_manager.h"

namespace KeltoKit::Manager {

std::optional<Bridge::AdsAppFacts> KeltoAdsContext::app() const {
  const KeltoManager* manager = KeltoManager::instance();
  if (!manager) return std::nullopt;
  return Bridge::AdsAppFacts{manager->gameId(), manager->adsChannel(), manager->adsHostUrl()};
}

bool KeltoAdsContext::noAds() const {
  const KeltoManager* manager = KeltoManager::instance();
  // Either the saved purchase state or a still running ad-free timer is enough.
  return manager && (manager->noAds() || manager->noAdsTimer() > 0);
}

const Bridge::AdsConfig* KeltoAdsContext::builtInConfig() const {
  const KeltoManager* manager = KeltoManager::instance();
  return manager ? manager->adsConfig() : nullptr;
}

Utils::WebRequest* KeltoAdsContext::webRequest() const { return KeltoManager::webRequest(); }

void KeltoAdsContext::sendEvent(const std::string& eventId, const std::string& key, const std::string& value) const {
  if (auto* analytics = KeltoManager::analyticsManager()) analytics->CustomEvent(eventId, {{key, value}});
}

}  // namespace KeltoKit::Manager
