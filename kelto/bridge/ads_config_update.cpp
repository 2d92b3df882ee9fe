// The ads manager's start-up: the configuration in force, the check for a newer one at the
// ad-configuration endpoint, and the host's "initAds" once the check has ended.
#include "engine/host.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/stored_settings.h"
#include "kelto/bridge/ads_manager.h"
#include "kelto/bridge/kelto_utils.h"
#include "kelto/net/web_request.h"

namespace KeltoKit::Bridge {

std::string AdsManager::UpdateQuery(const AdsAppFacts& app) {
  std::string query = "appid=" + app.gameId + "&platform=android";
  if (!app.adsChannel.empty()) query += "&channel=" + app.adsChannel;
  return query;
}

// The local configuration must be loaded before the check, since a fetched version is compared
// with it. InitAds is passed on as the continuation so that the host gets whichever copy won.
void AdsManager::Start() {
  LoadLocalConfig();
  CheckUpdate([this] { InitAds(); });
}

// A stored copy that no longer reads (a damaged store) gives way to the settings asset's copy.
void AdsManager::LoadLocalConfig() {
  const std::string stored = engine::StoredSettings::shared().getString(PLAYER_PREF_ADS_CONFIG_KEY);
  if (!stored.empty()) {
    std::string reason;
    // The assignment is the test: a failed read leaves _adsConfig empty, and the built-in copy is
    // tried next.
    if ((_adsConfig = ReadAdsConfig(stored, reason))) return;
    engine::log::warning(std::string("AdsManager: the stored ad configuration under ") + PLAYER_PREF_ADS_CONFIG_KEY +
                         " is not used: " + reason);
  }
  const AdsConfig* builtIn = context_ ? context_->builtInConfig() : nullptr;
  if (!builtIn) return;
  // The built-in copy has not been through ReadAdsConfig, so its weights are checked here before
  // the weighted choice can meet them.
  if (std::string reason = AdsConfigAbsurdity(*builtIn); !reason.empty()) {
    engine::log::error("AdsManager: the settings' adsConfig is not used: " + reason);
    return;
  }
  _adsConfig = *builtIn;
}

// Each early exit runs the continuation itself; otherwise the host would never get its "initAds"
// when no check can be made.
void AdsManager::CheckUpdate(std::function<void()> continuation) {
  const std::optional<AdsAppFacts> app = context_ ? context_->app() : std::nullopt;
  // `app` is also empty when context_ is null, so past this test context_ can be dereferenced.
  if (!app || app->adsHostUrl.empty()) {
    continuation();
    return;
  }
  Utils::WebRequest* web = context_->webRequest();
  if (!web) {
    engine::log::warning("AdsManager: no HTTP component; the ad configuration is not checked for updates");
    continuation();
    return;
  }
  // The answer comes later, when this component may be gone. The callback then returns without
  // running the continuation, which holds a bare `this`.
  engine::Ref<AdsManager> self(this);
  web->HttpGet(app->adsHostUrl, UpdateQuery(*app),
               [self, url = app->adsHostUrl, continuation = std::move(continuation)](const Utils::WebResponse* response) {
                 if (!self) return;
                 // A missing answer or an empty text changes nothing, and start-up still goes on
                 // to InitAds with the configuration already loaded.
                 if (!response) engine::log::warning("AdsManager: no answer from " + url + "; the ad configuration stays");
                 else if (!response->text().empty()) self->TakeFetchedConfig(response->text());
                 continuation();
               });
}

void AdsManager::TakeFetchedConfig(std::string_view text) {
  std::string reason;
  std::optional<AdsConfig> fetched = ReadAdsConfig(text, reason);
  if (!fetched) {
    engine::log::warning("AdsManager: the fetched ad configuration is not used: " + reason);
    return;
  }
  // With version 3 in force, a fetched 3 is refused and a 4 is taken. With none in force, whatever
  // version was read is taken.
  if (_adsConfig && fetched->version <= _adsConfig->version) {
    engine::log::info("AdsManager: fetched ad configuration version " + std::to_string(fetched->version) +
                      " is not newer than version " + std::to_string(_adsConfig->version) + " in force");
    return;
  }
  engine::StoredSettings& store = engine::StoredSettings::shared();
  // The text is stored as fetched, and only after it has passed ReadAdsConfig, the same reader
  // LoadLocalConfig uses at the next start.
  store.setString(PLAYER_PREF_ADS_CONFIG_KEY, text);
  store.save();
  _adsConfig = std::move(fetched);
}

void AdsManager::InitAds() {
  engine::Host* host = KeltoUtils::GetAndroidJavaObject();
  if (!host) return;
  if (!_adsConfig) {
    engine::log::warning("AdsManager: no ad configuration in force; the host's ads are not set up");
    return;
  }
  // The host gets the whole configuration as a single JSON text argument.
  const engine::HostArgument argument[] = {WriteAdsConfig(*_adsConfig)};
  host->call("initAds", argument);
}

}  // namespace KeltoKit::Bridge
