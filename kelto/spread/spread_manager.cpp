/*
 * Holds one promotion record in _spreadConfig and carries a promotion through its round trip.
 * Awake settles the record, Start fetches the pictures that the cache lacks, and views read the
 * result through the getters and LoadSprite. DoView opens the screen and raises _isSpreadViewing,
 * which ScreenDismissed lowers when the screen closes. DoSpread opens the store address and may
 * ask for the next app; OnNextApp then stores the answer, swaps the record, starts its downloads
 * and fires SpreadAppUpdated so that subscribed views refresh.
 */
#include "kelto/spread/spread_manager.h"

#include <array>
#include <string>

#include "engine/host.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sprite.h"
#include "engine/stored_settings.h"
#include "engine/world.h"
#include "kelto/analytics/analytics_manager.h"
#include "kelto/bridge/kelto_utils.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/localization/localization_manager.h"
#include "kelto/net/web_request.h"
#include "kelto/spread/picture_cache.h"
#include "kelto/spread/spread_record.h"
#include "kelto/spread/spread_view_controller.h"
#include "kelto/spread/store_opener.h"

namespace KeltoKit::Spread {
namespace {

using Manager::KeltoManager;

// Reports nothing when there is no analytics manager. `name` is empty when there is no record.
void sendSpreadEvent(const char* type, const std::string& name) {
  if (auto* analytics = KeltoManager::analyticsManager()) analytics->CustomEvent("spread", {{"type", type}, {"name", name}});
}

}  // namespace

void SpreadManager::Reflect(engine::Reflection<SpreadManager>& r) {
  r.operation("DoView", &SpreadManager::DoView)
      .operation("DoSpread", &SpreadManager::DoSpread)
      .operation("DoPreload", &SpreadManager::DoPreload)
      .operation("ScreenDismissed", &SpreadManager::ScreenDismissed);
}

// The record is read when the manager is added, not on its first frame: the views of the scene
// that loads with it are enabled before that frame and ask for the promoted app at once.
void SpreadManager::Awake() {
  // A copy that fails to register stops here, before it reads anything.
  if (!registerOrRetire()) return;
  KeltoManager* manager = KeltoManager::instance();
  if (!manager) return;
  // Has to come before the package check below, which takes the store's package name from it.
  if (const MarketInfo* market = manager->marketInfo()) _marketInfo = *market;
  // Without a host _isMarketInstalled stays false, and DoSpread then takes the web address.
  if (engine::Host* activity = Bridge::KeltoUtils::GetAndroidJavaObject()) {
    const std::array<engine::HostArgument, 1> package{_marketInfo.marketPackage};
    _isMarketInstalled = activity->callBool("isPackageInstalled", package);
  }
  // The stored copy wins outright: the two sources are not merged, and the settings' copy counts
  // only when nothing readable is stored.
  _spreadConfig = storedRecord();
  if (!_spreadConfig && manager->gameSettings && manager->gameSettings->spreadConfig)
    _spreadConfig = *manager->gameSettings->spreadConfig;
}

void SpreadManager::Start() { VerifyPictures(); }

// A stored copy that no longer reads (damaged, or absurd) gives way to the settings' copy.
std::optional<SpreadConfig> SpreadManager::storedRecord() const {
  std::string text = engine::StoredSettings::shared().getString(PREF_KEY_SPREAD_CONFIG);
  // Empty text means that nothing is stored, so it falls back without a warning.
  if (text.empty()) return std::nullopt;
  std::string reason;
  std::optional<SpreadConfig> record = ReadSpreadConfig(text, reason);
  if (!record)
    engine::log::warning(std::string("spread: the stored record under ") + PREF_KEY_SPREAD_CONFIG + " does not read (" +
                         reason + "); the settings' record is used");
  // A copy that does not read is left in the settings; the next good answer overwrites it in
  // OnNextApp.
  return record;
}

// Returns a reference to one of its arguments, so both must outlive the result; the callers pass
// members of _spreadConfig. Chinese is the choice without a localization manager. An empty choice
// is returned as it is, without trying the other language.
const std::string& SpreadManager::pickByLanguage(const std::string& chinese, const std::string& english) const {
  auto* localization = KeltoManager::localizationManager();
  return !localization || localization->isChinese() ? chinese : english;
}

std::string SpreadManager::GetAppName() const {
  return _spreadConfig ? pickByLanguage(_spreadConfig->zhName, _spreadConfig->enName) : std::string();
}

std::shared_ptr<const engine::Sprite> SpreadManager::GetAppIcon() const {
  return _spreadConfig ? LoadSprite(_spreadConfig->iconUrl) : nullptr;
}

std::shared_ptr<const engine::Sprite> SpreadManager::GetAppCover() const {
  return _spreadConfig ? LoadSprite(pickByLanguage(_spreadConfig->converZhUrl, _spreadConfig->converEnUrl)) : nullptr;
}

// The slash alone decides: "icon" is packaged, "pictures/icon.png" belongs to the cache. An empty
// address counts as packaged too, so LoadSprite tests for an empty file name first.
bool SpreadManager::IsBuildInResource(std::string_view address) { return address.find('/') == std::string_view::npos; }

std::string SpreadManager::GetFileName(std::string_view address) {
  const std::size_t slash = address.rfind('/');
  // The second test keeps an address ending in "/" from giving an empty name: "a/b.png" gives
  // "b.png", while "a/" comes back whole.
  if (slash == std::string_view::npos || slash + 1 == address.size()) return std::string(address);
  return std::string(address.substr(slash + 1));
}

std::shared_ptr<const engine::Sprite> SpreadManager::LoadSprite(const std::string& address) const {
  const std::string fileName = GetFileName(address);
  if (fileName.empty()) return nullptr;
  if (!IsBuildInResource(address)) return LoadCachedPicture(fileName);
  // The extension is added here, so a packaged address is written without it: "icon" becomes
  // "sprites/icon.png".
  const std::string packaged = "sprites/" + fileName + ".png";
  if (!world() || !world()->resources().exists(packaged)) {
    engine::log::warning("spread: there is no packaged picture " + packaged + " for \"" + address + "\"");
    return nullptr;
  }
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->path = packaged;
  return sprite;
}

// With a packaged icon the record is taken to be packaged whole, so none of its pictures is
// looked at.
void SpreadManager::VerifyPictures() {
  if (!_spreadConfig || IsBuildInResource(_spreadConfig->iconUrl)) return;
  // Covers may be empty in a valid record and are passed over. The cache is asked by file name
  // alone, so a changed picture is fetched only when its file name changes as well.
  for (const std::string* address : {&_spreadConfig->iconUrl, &_spreadConfig->converEnUrl, &_spreadConfig->converZhUrl})
    if (!address->empty() && !IsCached(GetFileName(*address))) Download(*address);
}

void SpreadManager::Download(const std::string& address) {
  Utils::WebRequest* web = KeltoManager::webRequest();
  if (!web) return;
  const std::string fileName = GetFileName(address);
  // The file name comes from a network address and becomes a name in the cache, so it is checked
  // before the request is made.
  if (!IsSafeCacheName(fileName)) {
    CachePath(fileName);  // says why it is not fetched
    return;
  }
  // The callback holds copies of the strings and not the manager, so it does not depend on the
  // manager still being there when the answer comes.
  web->HttpGet(address, {}, [address, fileName](const Utils::WebResponse* response) {
    if (!response) {
      // A failed picture leaves no cache entry, which is why VerifyPictures asks for it again on a
      // later start.
      engine::log::warning("spread: picture " + address + " did not download; the next start tries again");
    } else if (response->statusCode() < 200 || response->statusCode() > 299) {
      engine::log::warning("spread: picture " + address + " answered status " + std::to_string(response->statusCode()) +
                           "; not cached");
    } else {
      CachePicture(fileName, response->bytes());
    }
  });
}

void SpreadManager::DoView() {
  // While the flag is up, a repeated call neither reports a view nor opens a second screen.
  if (_isSpreadViewing) return;
  _isSpreadViewing = true;
  sendSpreadEvent("view", GetAppName());
  KeltoManager* manager = KeltoManager::instance();
  if (!manager || !manager->gameSettings || !manager->gameSettings->spreadViewScreenTemplate) {
    engine::log::warning("spread: the settings have no spreadViewScreenTemplate; the promotion screen cannot open");
    return;
  }
  if (!manager->UICanvas) {
    engine::log::error("spread: the app manager has no UICanvas; the promotion screen cannot open");
    return;
  }
  engine::Node* copy = world()->instantiate(*manager->gameSettings->spreadViewScreenTemplate, manager->UICanvas.get());
  if (auto* screen = copy->getComponentInChildren<SpreadViewController>(true)) {
    // A null cover is allowed here: ShowPicture then switches the image off.
    screen->Setup(GetAppCover());
    return;
  }
  engine::log::error("spread: the template spreadViewScreenTemplate has no SpreadViewController; it is not shown");
  // The copy already hangs under the canvas, so it has to be removed and not just ignored.
  world()->destroy(copy);
}

void SpreadManager::DoSpread() {
  // Sent before the next app is requested, so the event names the app that the player followed and
  // not its successor.
  sendSpreadEvent("spread", GetAppName());
  if (!_spreadConfig) return;
  // The result is not used: the next app is requested even when the address was refused or no host
  // could open it.
  OpenStoreAddress(_isMarketInstalled ? _spreadConfig->marketUrl : _spreadConfig->marketWebUrl);
  // A step of 0 or less keeps the current record in place.
  if (_spreadConfig->step > 0) RequestNextApp();
}

void SpreadManager::RequestNextApp() {
  Utils::WebRequest* web = KeltoManager::webRequest();
  KeltoManager* manager = KeltoManager::instance();
  if (!web || !manager || manager->spreadHostUrl().empty()) return;
  // Reads _spreadConfig without a check, so the caller must have made sure that there is a record;
  // DoSpread does. A step of 3 ends the query with "&spreadStep=3".
  const std::string query = "marketId=" + _marketInfo.marketId + "&spreadStep=" + std::to_string(_spreadConfig->step);
  // The answer may arrive after the manager is gone; the reference then tests false and the answer
  // is dropped.
  engine::Ref<SpreadManager> self(this);
  web->HttpGet(manager->spreadHostUrl(), query, [self](const Utils::WebResponse* response) {
    if (self) self->OnNextApp(response);
  });
}

void SpreadManager::OnNextApp(const Utils::WebResponse* response) {
  if (!response) {
    engine::log::warning("spread: the next app was not fetched (no answer); the promoted app stays");
    return;
  }
  std::string reason;
  std::optional<SpreadConfig> record;
  // `record` is filled only in the last branch. The others just set the reason, so a 404 ends in
  // the warning below as "status 404" and the body is not parsed.
  if (response->statusCode() < 200 || response->statusCode() > 299) {
    reason = "status " + std::to_string(response->statusCode());
  } else if (response->text().empty()) {
    reason = "an empty answer";
  } else {
    record = ReadSpreadConfig(response->text(), reason);
  }
  if (!record) {
    engine::log::warning("spread: the next app's answer does not read (" + reason + "); the promoted app stays");
    return;
  }
  engine::StoredSettings& store = engine::StoredSettings::shared();
  // The answer's raw text is stored, so storedRecord puts it through the same reading and checks
  // on the next start.
  store.setString(PREF_KEY_SPREAD_CONFIG, response->text());
  store.save();
  _spreadConfig = std::move(record);
  VerifyPictures();
  // Fired last, because the subscribers read spreadConfig() straight away and must find the new
  // record.
  SpreadAppUpdated();
}

void SpreadManager::ScreenDismissed(engine::Ref<engine::Object> screen) {
  // Other kinds of screen may send the same message; the cast lets only a promotion screen lower
  // the flag. A null reference fails the cast and changes nothing.
  if (dynamic_cast<SpreadViewController*>(screen.get())) _isSpreadViewing = false;
}

}  // namespace KeltoKit::Spread
