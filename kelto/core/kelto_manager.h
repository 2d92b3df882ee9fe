#pragma once
// The app manager: the one long-lived component of the framework. It survives every scene
// load, creates the other managers at start-up, counts the launch, opens the main scene, holds
// the current category and level, answers level and currency questions from the save record,
// opens dialogs and reward screens on request and keeps the ad-free timer.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection.h"
#include "engine/sprite.h"
#include "kelto/core/game_settings.h"
#include "kelto/utils/singleton.h"

namespace KeltoKit::GameSave {
class GameSaveManager;
struct UserPref;
}  // namespace KeltoKit::GameSave
namespace KeltoKit::Analytics {
class AnalyticsManager;
}
namespace KeltoKit::Localization {
class LocalizationManager;
}
namespace KeltoKit::Bridge {
class AdsManager;
struct AdsConfig;
}  // namespace KeltoKit::Bridge
namespace KeltoKit::Utils {
class WebRequest;
}
namespace KeltoKit::Shop {
class ShopManager;
}

namespace KeltoKit::Manager {

class KeltoManager : public Utils::Singleton<KeltoManager> {
 public:
  std::shared_ptr<GameSettings> gameSettings;
  engine::Ref<engine::Node> UICanvas;  // dialogs and screens are created below it

  // The managers created at start-up; nullptr before it or after they were destroyed.
  static Localization::LocalizationManager* localizationManager();
  static GameSave::GameSaveManager* gameSaveManager();
  static Shop::ShopManager* shopManager();  // nullptr when the game has no shop
  static Analytics::AnalyticsManager* analyticsManager();
  // The node the host's ad call-backs are addressed to, and the ads manager on it.
  static engine::Node* adsManagerNode();
  static Bridge::AdsManager* adsManager();
  static Utils::WebRequest* webRequest();

  // ---- properties
  bool noAds() const;
  float noAdsTimer() const { return _noAdsTimer; }
  int category() const { return _category; }
  int level() const { return _level; }
  std::string gameId() const;
  std::string mainScene() const;
  std::string gameScene() const;
  std::string adsChannel() const;
  const Bridge::AdsConfig* adsConfig() const;  // the settings' built-in copy
  const Spread::MarketInfo* marketInfo() const;
  const std::vector<CategoryInfo>* gameCategory() const;
  const std::vector<Currency>* currencies() const;
  const std::vector<Shop::ItemCategory>* shopItems() const;
  // The ad-configuration and cross-promotion endpoints for the current language; empty without
  // a localization manager or settings.
  std::string adsHostUrl() const;
  std::string spreadHostUrl() const;
  // Endpoints that replace the settings' for every language for the rest of the process (the
  // app's endpoint flags); an empty text keeps the settings' endpoint.
  static void OverrideEndpoints(std::string adsHost, std::string spreadHost);
  int progress() const { return 0; }
  int stars() const { return 0; }
  bool hasDailyRewardClaimed() const;
  bool canNotifyDailyReward();
  bool hasNotifySpinWheelKeys() const;
  bool canNotifySpinWheel();
  bool canNotifyRemoveAds();

  // ---- operations
  bool IsOn(SwitcherType type) const;
  std::string GetLevelName(int categoryIndex, int levelIndex) const;
  std::string GetCurrentLevelName() const { return GetLevelName(_category, _level); }
  GameSave::UserPref* GetLevelSave(int index) const;
  GameSave::UserPref* GetCurrentLevelSave() const { return GetLevelSave(_level); }
  void CompleteLevel(int value);
  bool IsLevelLocked(int levelIndex) const;
  void FindNextLevel();
  bool HasNextLevel() const;
  void ForwardLevel() { ++_level; }
  int GetCurrency(int index) const;
  void UpdateCurrency(int cost, int index);
  void ConsumeCurrency(int cost, int index) { UpdateCurrency(-cost, index); }
  void RateUs() {}

  using ConfirmCallback = std::function<void(bool confirmed)>;
  void ConfirmSpinWheel(ConfirmCallback callback);
  void ConfirmUnlockLevel(ConfirmCallback callback);
  void ConfirmRemoveAds(ConfirmCallback callback);
  void ShowDailyReward(std::function<void()> callback);
  void ShowSpinWheel(std::function<void()> callback);
  void ShowRewardScreen(std::shared_ptr<const engine::Sprite> awardIcon, int awardCount, std::function<void()> callback);
  void ShowRewardScreen(int currencyIndex, int count, std::function<void()> callback);
  // Handler of the "ScreenDismissed" message that a closing screen sends up the hierarchy.
  void ScreenDismissed(engine::Ref<engine::Object> screen);

  void Log(const std::string& text) const;
  void LogError(const std::string& text) const;

  // ---- lifecycle
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  static void Reflect(engine::Reflection<KeltoManager>& r);

 private:
  GameSave::UserPref* GetCurrencySave(int index) const;
  GameSave::UserPref* GetUnlockProgress() const;
  const CategoryInfo* currentCategory() const;
  using ScreenTemplate = engine::Ref<engine::Node> GameSettings::*;
  // A copy of the settings' template `field` (named `fieldName` in messages) under UICanvas, and
  // the `Screen` component on it; nullptr, with an error line, when it cannot be shown: no
  // canvas, no template, or a template without that component (its copy is destroyed again).
  template <class Screen> Screen* openScreen(ScreenTemplate field, std::string_view fieldName);
  // The flow of every Show* operation: refused while `showing`; a screen that cannot be shown
  // is over at once, so what waits for it goes on; else `showing` is set and `open` runs.
  template <class Screen, class Open>
  void showScreen(bool& showing, ScreenTemplate field, std::string_view fieldName, std::function<void()> callback,
                  Open open);
  void confirm(ScreenTemplate field, std::string_view fieldName, std::function<void()> effect, ConfirmCallback callback);
  void countLaunch();
  std::string endpointFor(const std::string& chinese, const std::string& english) const;

  void OnCategorySelected(int index) { _category = index; }
  void OnLevelSelected(int index) { _level = index; }
  void OnLevelBegin();
  void OnLevelComplete();
  void OnLevelFail(const std::string& reason);

  bool isDailyRewardShowing = false;
  bool isSpinWheelShowing = false;
  bool isRewardScreenShowing = false;
  bool isConfirmScreenShowing = false;
  bool _hasReportedNoCanvas = false;  // the missing canvas is logged once, not per screen
  float _noAdsTimer = 0;
  int _category = 0;
  int _level = 0;
  bool _hasDailyRewardNotified = false;
  bool _hasSpinWheelNotified = false;
  bool _hasRemoveAdsNotified = false;

  static inline engine::Ref<GameSave::GameSaveManager> s_gameSaveManager;
  static inline engine::Ref<Analytics::AnalyticsManager> s_analyticsManager;
  static inline engine::Ref<engine::Node> s_adsManagerNode;
  static inline engine::Ref<Bridge::AdsManager> s_adsManager;
  static inline engine::Ref<Utils::WebRequest> s_webRequest;
  static inline std::string s_adsHostOverride, s_spreadHostOverride;
};

}  // namespace KeltoKit::Manager
