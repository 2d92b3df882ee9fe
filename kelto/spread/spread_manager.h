#pragma once
// Promotes one other app of the publisher at a time: holds its record, keeps its pictures in
// the picture cache, opens its store page when the player follows the promotion and then asks
// the cross-promotion endpoint for the next app. The record starts as the stored copy of the
// last answer, else the settings asset's copy; every answer that reads replaces it and is
// stored. Lives on the app manager's node; its requests go through the app manager's HTTP
// component.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/reflection.h"
#include "kelto/spread/config/market_info.h"
#include "kelto/spread/config/spread_config.h"
#include "kelto/utils/singleton.h"

namespace engine {
struct Sprite;
}
namespace KeltoKit::Utils {
class WebResponse;
}

namespace KeltoKit::Spread {

class SpreadManager : public Utils::Singleton<SpreadManager> {
 public:
  // A new record came in from the endpoint.
  static inline engine::Event<> SpreadAppUpdated;
  static constexpr const char* PREF_KEY_SPREAD_CONFIG = "PREF_KEY_SPREAD_CONFIG";

  const MarketInfo& marketInfo() const { return _marketInfo; }
  // The record in force; nullptr when there is none.
  const SpreadConfig* spreadConfig() const { return _spreadConfig ? &*_spreadConfig : nullptr; }
  bool isSpreadViewing() const { return _isSpreadViewing; }
  bool isMarketInstalled() const { return _isMarketInstalled; }

  // The name for the player's language; empty without a record.
  std::string GetAppName() const;
  // Decoded anew on every call; nullptr without a record or picture.
  std::shared_ptr<const engine::Sprite> GetAppIcon() const;
  std::shared_ptr<const engine::Sprite> GetAppCover() const;

  // Opens the promotion screen, unless one is open.
  void DoView();
  // Follows the promotion: opens the store page and asks for the next app.
  void DoSpread();
  void DoPreload() {}
  // A closing promotion screen sends this up its hierarchy.
  void ScreenDismissed(engine::Ref<engine::Object> screen);

  // Nothing for an empty file name; a packaged picture for a name without "/"
  // ("sprites/<name>.png"); else the cached picture of the address's file name.
  std::shared_ptr<const engine::Sprite> LoadSprite(const std::string& address) const;
  static bool IsBuildInResource(std::string_view address);
  // The text after the last "/"; the whole address when it has none or ends in "/".
  static std::string GetFileName(std::string_view address);

  void Awake() override;  // reads the market info and the record
  void Start() override;  // fetches the pictures the cache lacks

  static void Reflect(engine::Reflection<SpreadManager>& r);

 private:
  std::optional<SpreadConfig> storedRecord() const;
  const std::string& pickByLanguage(const std::string& chinese, const std::string& english) const;
  void VerifyPictures();
  void Download(const std::string& address);
  void RequestNextApp();
  void OnNextApp(const Utils::WebResponse* response);

  MarketInfo _marketInfo;
  std::optional<SpreadConfig> _spreadConfig;
  bool _isSpreadViewing = false;
  bool _isMarketInstalled = false;
};

}  // namespace KeltoKit::Spread
