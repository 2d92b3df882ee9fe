/*
 * Holds the app-wide state of the framework: the current category and level, the ad-free timer and
 * the flags for open dialogs and screens. Awake claims the singleton and prepares the settings;
 * Start then creates the services and loads the main scene. Level and currency methods read and
 * write entries of the save manager under formatted keys. Dialogs and screens are copied from
 * settings templates under UICanvas, and a request that cannot be shown still calls its callback,
 * so that waiting code goes on. Many queries accept missing settings or services and return a
 * neutral answer.
 */
#include "kelto/core/kelto_manager.h"

#include <climits>

#include "engine/format.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/stored_settings.h"
#include "engine/world.h"
#include "kelto/analytics/analytics_manager.h"
#include "kelto/bridge/ads_manager.h"
#include "kelto/bridge/kelto_utils.h"
#include "kelto/core/constants.h"
#include "kelto/core/kelto_ads_context.h"
#include "kelto/core/screen_interfaces.h"
#include "kelto/events/game_event.h"
#include "kelto/localization/localization_manager.h"
#include "kelto/net/web_request.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/core/kelto_shop_host.h"
#include "kelto/shop/shop_manager.h"

namespace KeltoKit::Manager {

using GameSave::UserPref;

namespace {

// A component of the class registered as `className`; an error line when there is none.
void addRegisteredComponent(engine::Node& node, std::string_view className) {
  const engine::ClassInfo* info = engine::ClassRegistry::shared().find(className);
  // A class can be registered without a create function, and such a class cannot be added by name
  // either.
  if (!info || !info->create) {
    engine::log::error("KeltoManager: no component class " + std::string(className) + " is registered; it is not added");
    return;
  }
  node.attach(info->create());
}

}  // namespace

Localization::LocalizationManager* KeltoManager::localizationManager() {
  return Localization::LocalizationManager::current();
}
// Start fills the static references behind these accessors, so code that may run earlier has to
// check for null, as the methods below do.
GameSave::GameSaveManager* KeltoManager::gameSaveManager() { return s_gameSaveManager.get(); }
Shop::ShopManager* KeltoManager::shopManager() { return Shop::ShopManager::instance(); }
Analytics::AnalyticsManager* KeltoManager::analyticsManager() { return s_analyticsManager.get(); }
engine::Node* KeltoManager::adsManagerNode() { return s_adsManagerNode.get(); }
Bridge::AdsManager* KeltoManager::adsManager() { return s_adsManager.get(); }
Utils::WebRequest* KeltoManager::webRequest() { return s_webRequest.get(); }

void KeltoManager::Reflect(engine::Reflection<KeltoManager>& r) {
  r.field("gameSettings", &KeltoManager::gameSettings)
      .field("UICanvas", &KeltoManager::UICanvas)
      .operation("ScreenDismissed", &KeltoManager::ScreenDismissed)
      .operation("RateUs", &KeltoManager::RateUs);
}

// ---- lifecycle -------------------------------------------------------------------------------

void KeltoManager::Awake() {
  if (!gameSettings) LogError("Please assign KeltoSettings...");
  // A second manager stops here, before it could be kept across scenes or touch the settings'
  // switch table.
  if (!registerOrRetire()) return;
  world()->keepAcrossScenes(&node());
  // The switch table must exist before Start, whose IsOn queries for listed types such as SPREAD
  // read it.
  if (gameSettings) gameSettings->Init();
  _category = 0;
  _level = 0;
}

void KeltoManager::Start() {
  engine::Node& self = node();
  // endpointFor takes the language from this object; while none is set, the server addresses from
  // the settings come back empty.
  Localization::LocalizationManager::setCurrent(self.getComponentInChildren<Localization::LocalizationManager>());
  if (IsOn(SwitcherType::SHOP)) KeltoShopHost::AddShop(self);
  // The host addresses its ad call-backs to the node of this name.
  s_adsManagerNode = world()->createNode("AdsManager", &self);
  s_adsManager = s_adsManagerNode->addComponent<Bridge::AdsManager>();
  // The ads manager gets its knowledge of the app through this context, which looks up the manager
  // at the time of each question.
  s_adsManager->setContext(std::make_shared<KeltoAdsContext>());
  s_analyticsManager = self.addComponent<Analytics::AnalyticsManager>();
  s_gameSaveManager = self.addComponent<GameSave::GameSaveManager>();
  s_webRequest = self.addComponent<Utils::WebRequest>();
  // By its registered name: the cross-promotion builds on this manager, not the other way round.
  if (IsOn(SwitcherType::SPREAD)) addRegisteredComponent(self, "SpreadManager");
  // Comes after the analytics component has been added, because the launch count is sent through
  // it.
  countLaunch();
  // The scene is requested after the services have been set up, so its components can find them
  // through the static accessors.
  if (!mainScene().empty()) world()->loadScene(mainScene());
  if (engine::Host* activity = Bridge::KeltoUtils::GetAndroidJavaObject()) activity->call("removeSlash");
}

void KeltoManager::countLaunch() {
  engine::StoredSettings& store = engine::StoredSettings::shared();
  // The stored number is the one for the launch now starting. With nothing stored the first launch
  // reports 1 and stores 2, and the second reports 2 and stores 3.
  int playTimes = store.getInt(Constants::PREF_KEY_PLAY_TIMES, 1);
  if (auto* analytics = analyticsManager())
    analytics->CustomEvent("playTimes", {{"playTimes", std::to_string(playTimes)}});
  // Saturates: at the top of the range the count stays there rather than wrapping negative.
  store.setInt(Constants::PREF_KEY_PLAY_TIMES, playTimes < INT_MAX ? playTimes + 1 : INT_MAX);
  store.save();
}

void KeltoManager::OnEnable() {
  if (instance() != this) return;  // a duplicate waiting for its node to go
  GameEvent::CategorySelected.add(this, &KeltoManager::OnCategorySelected);
  GameEvent::LevelSelected.add(this, &KeltoManager::OnLevelSelected);
  GameEvent::LevelBegin.add(this, &KeltoManager::OnLevelBegin);
  GameEvent::LevelComplete.add(this, &KeltoManager::OnLevelComplete);
  GameEvent::LevelFail.add(this, &KeltoManager::OnLevelFail);
}

void KeltoManager::OnDisable() {
  GameEvent::CategorySelected.remove(this, &KeltoManager::OnCategorySelected);
  GameEvent::LevelSelected.remove(this, &KeltoManager::OnLevelSelected);
  GameEvent::LevelBegin.remove(this, &KeltoManager::OnLevelBegin);
  GameEvent::LevelComplete.remove(this, &KeltoManager::OnLevelComplete);
  GameEvent::LevelFail.remove(this, &KeltoManager::OnLevelFail);
}

// The timer runs on game time, so it pauses with the game and may end slightly below 0.
void KeltoManager::FixedUpdate() {
  // Once at or below 0 the timer stands still; readers test for > 0, so a small negative rest
  // counts as expired.
  if (_noAdsTimer > 0) _noAdsTimer -= time().fixedDeltaTime;
}

void KeltoManager::OnLevelBegin() {
  if (auto* analytics = analyticsManager()) analytics->MissionBegin(GetCurrentLevelName());
}

void KeltoManager::OnLevelComplete() {
  if (auto* analytics = analyticsManager()) analytics->MissionComplete(GetCurrentLevelName());
}

void KeltoManager::OnLevelFail(const std::string& reason) {
  if (auto* analytics = analyticsManager()) analytics->MissionFail(GetCurrentLevelName(), reason);
}

// ---- properties ------------------------------------------------------------------------------

bool KeltoManager::noAds() const {
  // Without a save manager the answer is false, meaning that ads are not switched off.
  auto* save = gameSaveManager();
  return save && save->noAds();
}

std::string KeltoManager::gameId() const { return gameSettings ? gameSettings->gameId : std::string(); }
std::string KeltoManager::mainScene() const { return gameSettings ? gameSettings->mainSceneName : std::string(); }
std::string KeltoManager::gameScene() const { return gameSettings ? gameSettings->gameSceneName : std::string(); }
std::string KeltoManager::adsChannel() const { return gameSettings ? gameSettings->adsChannel : std::string(); }
// The pointers returned here and below lead into the settings object itself, so they are valid no
// longer than it is.
const Bridge::AdsConfig* KeltoManager::adsConfig() const { return gameSettings ? &gameSettings->adsConfig : nullptr; }
const Spread::MarketInfo* KeltoManager::marketInfo() const { return gameSettings ? &gameSettings->marketInfo : nullptr; }
const std::vector<CategoryInfo>* KeltoManager::gameCategory() const {
  return gameSettings ? &gameSettings->gameCategory : nullptr;
}
const std::vector<Currency>* KeltoManager::currencies() const {
  return gameSettings ? &gameSettings->currencies : nullptr;
}
const std::vector<Shop::ItemCategory>* KeltoManager::shopItems() const {
  return gameSettings ? &gameSettings->shopItems : nullptr;
}

std::string KeltoManager::endpointFor(const std::string& chinese, const std::string& english) const {
  auto* localization = localizationManager();
  // Without a localization manager the language is unknown, and an empty address is returned
  // rather than a guess.
  if (!localization || !gameSettings) return {};
  // The same rule that picks the language of the texts.
  return localization->isChinese() ? chinese : english;
}

// An override replaces the address for both languages. Passing an empty string hands the choice
// back to the settings.
void KeltoManager::OverrideEndpoints(std::string adsHost, std::string spreadHost) {
  s_adsHostOverride = std::move(adsHost);
  s_spreadHostOverride = std::move(spreadHost);
}

std::string KeltoManager::adsHostUrl() const {
  // The override is tested first, so it works even when no settings are assigned.
  if (!s_adsHostOverride.empty()) return s_adsHostOverride;
  return gameSettings ? endpointFor(gameSettings->adsHostZhUrl, gameSettings->adsHostEnUrl) : std::string();
}

std::string KeltoManager::spreadHostUrl() const {
  if (!s_spreadHostOverride.empty()) return s_spreadHostOverride;
  return gameSettings ? endpointFor(gameSettings->spreadHostZhUrl, gameSettings->spreadHostEnUrl) : std::string();
}

bool KeltoManager::hasDailyRewardClaimed() const {
  auto* save = gameSaveManager();
  return save && save->GetPlayerLog().hasClaimed();
}

// This is a query with a side effect: a true answer sets the flag, so the next call returns false.
// Call it only when the notice will really be shown. The two canNotify methods below work the same
// way.
bool KeltoManager::canNotifyDailyReward() {
  if (hasDailyRewardClaimed() || _hasDailyRewardNotified) return false;
  _hasDailyRewardNotified = true;
  return true;
}

bool KeltoManager::hasNotifySpinWheelKeys() const { return GetCurrency(1) > 0; }

bool KeltoManager::canNotifySpinWheel() {
  // Currency 1 holds the spin wheel keys, so at least one key is needed. A false answer leaves the
  // flag alone, and a key won later can still trigger the notice.
  if (!gameSaveManager() || GetCurrency(1) < 1 || _hasSpinWheelNotified) return false;
  _hasSpinWheelNotified = true;
  return true;
}

bool KeltoManager::canNotifyRemoveAds() {
  // Neither a lasting removal of ads nor a running ad-free period leaves anything to offer.
  if (noAds() || _noAdsTimer > 0 || _hasRemoveAdsNotified) return false;
  _hasRemoveAdsNotified = true;
  return true;
}

// ---- levels and currencies -------------------------------------------------------------------

bool KeltoManager::IsOn(SwitcherType type) const { return gameSettings && gameSettings->IsFeatureOn(type); }

std::string KeltoManager::GetLevelName(int categoryIndex, int levelIndex) const {
  // The result is the save key of the level, with both numbers counted from 0: category 0, level 3
  // gives "level-0-3". Changing the format would cut the link to progress stored under the old
  // keys.
  return engine::format(Constants::SAVE_FORMAT_LEVEL, categoryIndex, levelIndex);
}

UserPref* KeltoManager::GetLevelSave(int index) const {
  auto* save = gameSaveManager();
  // The key uses the current _category, so the category has to be set before a level of it is
  // looked up.
  return save ? &save->GetUserPref(GetLevelName(_category, index), -1) : nullptr;
}

void KeltoManager::CompleteLevel(int value) {
  UserPref* entry = GetLevelSave(_level);
  // A result can only rise: a stored 0 is raised to 1 and saved, while a second win with 1 stops
  // here and causes no write.
  if (!entry || entry->value >= static_cast<float>(value)) return;
  entry->value = static_cast<float>(value);
  gameSaveManager()->SaveData();
}

const CategoryInfo* KeltoManager::currentCategory() const {
  // The range check covers a category number that does not fit the settings, for which callers get
  // null.
  if (!gameSettings || _category < 0 || _category >= static_cast<int>(gameSettings->gameCategory.size())) return nullptr;
  return &gameSettings->gameCategory[static_cast<std::size_t>(_category)];
}

UserPref* KeltoManager::GetUnlockProgress() const {
  auto* save = gameSaveManager();
  if (!save) return nullptr;
  // One counter is kept per category, and ConfirmUnlockLevel raises it by 1 for each confirmed
  // unlock.
  return &save->GetUserPref(engine::format(Constants::SAVE_FORMAT_CATEGORY_UNLOCK_PROGRESS, _category), 0);
}

// Decides by comparing the category's unlock counter with the number of the gate that stands at
// this level. Without save data or a valid category the level counts as open.
bool KeltoManager::IsLevelLocked(int levelIndex) const {
  UserPref* progress = GetUnlockProgress();
  const CategoryInfo* info = currentCategory();
  if (!progress) return false;
  if (!info) {
    LogError("IsLevelLocked: no category " + std::to_string(_category) + " in the settings");
    return false;
  }
  int step = info->levelUnlockStep;
  // The step is tested before the modulo, which would otherwise divide by zero. Levels between
  // gates are reported open whatever the counter says: with step 5, level 7 is not locked.
  if (levelIndex == 0 || step < 1 || levelIndex % step != 0) return false;
  // With step 5, level 5 needs a counter of 1 and level 10 needs 10 / 5 = 2, so after a single
  // unlock level 5 is open and level 10 is still locked.
  return progress->value < static_cast<float>(levelIndex / step);
}

// Walks the categories and levels in order and leaves _category and _level on the first level
// whose saved value is not 1. With 3 finished levels in category 0 and none in category 1, it
// stops at category 1, level 0.
void KeltoManager::FindNextLevel() {
  if (!gameSettings) return;
  const auto& categories = gameSettings->gameCategory;
  for (int c = 0; c < static_cast<int>(categories.size()); ++c) {
    // Has to be set before the inner loop, because GetLevelSave builds its key from _category.
    _category = c;
    for (int l = 0; l < static_cast<int>(categories[static_cast<std::size_t>(c)].levelObjects.size()); ++l) {
      _level = l;
      UserPref* entry = GetLevelSave(l);
      // The exact value 1 is what DummyGame::GameWin records. If no entry stops the search, the
      // members stay on the last level visited.
      if (entry && entry->value != 1.0f) return;
    }
  }
}

bool KeltoManager::HasNextLevel() const {
  const CategoryInfo* info = currentCategory();
  if (!info) return false;
  // With 5 templates, level 3 has a successor (4 < 5) and level 4 has none (5 < 5 fails), unless
  // the category is unlimited.
  return info->unlimitLevel || _level + 1 < static_cast<int>(info->levelObjects.size());
}

UserPref* KeltoManager::GetCurrencySave(int index) const {
  auto* save = gameSaveManager();
  return save ? &save->GetUserPref(engine::format(Constants::SAVE_FORMAT_CURRENCY, index), 0) : nullptr;
}

int KeltoManager::GetCurrency(int index) const {
  UserPref* entry = GetCurrencySave(index);
  return entry ? static_cast<int>(entry->value) : 0;
}

void KeltoManager::UpdateCurrency(int cost, int index) {
  UserPref* entry = GetCurrencySave(index);
  if (!entry) return;
  // The amount is added with its sign and without a limit at 0: a balance of 10 and a cost of -3
  // give 7. The event carries the new balance, not the change.
  entry->value += static_cast<float>(cost);
  GameEvent::CurrencyUpdated(static_cast<int>(entry->value), index);
}

// ---- dialogs and screens ---------------------------------------------------------------------

template <class Screen>
Screen* KeltoManager::openScreen(ScreenTemplate field, std::string_view fieldName) {
  // Returns null when settings, canvas, template or screen component is missing; callers must then
  // answer their own callback.
  if (!gameSettings) return nullptr;  // reported when the manager was created
  if (!UICanvas) {
    if (!_hasReportedNoCanvas) LogError("KeltoManager: UICanvas is not set; no dialog or screen can be shown");
    // The flag keeps this message to one line, however many screens are requested.
    _hasReportedNoCanvas = true;
    return nullptr;
  }
  const engine::Ref<engine::Node>& screenTemplate = (*gameSettings).*field;
  if (!screenTemplate) {
    LogError("KeltoManager: the settings have no template for this screen (" + std::string(fieldName) + ")");
    return nullptr;
  }
  // The component is looked for in the copy, so a template without it is noticed only after
  // instantiation, and the copy has to be destroyed again.
  engine::Node* copy = world()->instantiate(*screenTemplate, UICanvas.get());
  if (auto* screen = copy->getComponentInChildren<Screen>(true)) return screen;
  world()->destroy(copy);
  LogError("KeltoManager: the template " + std::string(fieldName) + " (" + screenTemplate->name() +
           ") lacks the component that runs its screen; it is not shown");
  return nullptr;
}

void KeltoManager::confirm(ScreenTemplate field, std::string_view fieldName, std::function<void()> effect,
                           ConfirmCallback callback) {
  // One flag covers the three kinds of confirmation. A request made while a dialog is open is
  // dropped, and its callback is not called.
  if (isConfirmScreenShowing) return;
  auto* dialog = openScreen<UI::IConfirmDialog>(field, fieldName);
  if (!dialog) {
    // Declined, so that a chain waiting for the answer (the offers after a win) goes on.
    if (callback) callback(false);
    return;
  }
  // Set before Setup, so that an answer given during Setup can clear the flag afterwards instead
  // of being overwritten.
  isConfirmScreenShowing = true;
  engine::Ref<KeltoManager> self(this);
  dialog->Setup([self, effect = std::move(effect), callback = std::move(callback)](bool confirmed) {
    // Both the flag and the effects, which capture `this`, belong to the manager, so nothing may
    // run once it is gone.
    if (!self) return;
    // The effect comes before the callback: an unlock is already counted when the callback enters
    // the level.
    if (confirmed && effect) effect();
    if (callback) callback(confirmed);
    // Cleared last, so a confirmation requested from inside the effect or callback still meets the
    // guard and is dropped.
    self->isConfirmScreenShowing = false;
  });
}

void KeltoManager::ConfirmSpinWheel(ConfirmCallback callback) {
  confirm(&GameSettings::confirmSpinWheelScreenTemplate, "confirmSpinWheelScreenTemplate", nullptr, std::move(callback));
}

void KeltoManager::ConfirmUnlockLevel(ConfirmCallback callback) {
  confirm(&GameSettings::confirmUnlockLevelScreenTemplate, "confirmUnlockLevelScreenTemplate", [this] {
    // The counter is looked up when the answer comes, so the unlock goes to the category selected
    // at that moment.
    if (UserPref* progress = GetUnlockProgress()) progress->value += 1;
  }, std::move(callback));
}

void KeltoManager::ConfirmRemoveAds(ConfirmCallback callback) {
  confirm(&GameSettings::confirmRemoveAdsScreenTemplate, "confirmRemoveAdsScreenTemplate", [this] {
    // A slightly negative rest is dropped so that the full period counts. Otherwise periods add
    // up: with 300 seconds left, a further offer gives 300 + 900 = 1200.
    if (_noAdsTimer < 0) _noAdsTimer = 0;
    _noAdsTimer += Constants::NoAdsWithVideoDuration;
  }, std::move(callback));
}

template <class Screen, class Open>
void KeltoManager::showScreen(bool& showing, ScreenTemplate field, std::string_view fieldName,
                              std::function<void()> callback, Open open) {
  // Each kind of screen has its own flag, which stays set until ScreenDismissed clears it. A
  // repeated request while it is set is ignored, callback included.
  if (showing) return;
  Screen* screen = openScreen<Screen>(field, fieldName);
  if (!screen) {
    // A screen that cannot be opened counts as finished, so the caller's sequence continues.
    if (callback) callback();
    return;
  }
  // Set before the screen opens, so a dismissal during opening is not overwritten.
  showing = true;
  open(*screen, std::move(callback));
}

void KeltoManager::ShowDailyReward(std::function<void()> callback) {
  showScreen<UI::IDailyRewardScreen>(isDailyRewardShowing, &GameSettings::dailyRewardScreenTemplate,
                                     "dailyRewardScreenTemplate", std::move(callback),
                                     [](UI::IDailyRewardScreen& daily, auto done) { daily.Open(std::move(done)); });
}

void KeltoManager::ShowSpinWheel(std::function<void()> callback) {
  showScreen<UI::ISpinWheelScreen>(isSpinWheelShowing, &GameSettings::spinWheelScreenTemplate,
                                   "spinWheelScreenTemplate", std::move(callback),
                                   [](UI::ISpinWheelScreen& wheel, auto done) { wheel.Open(std::move(done)); });
}

void KeltoManager::ShowRewardScreen(std::shared_ptr<const engine::Sprite> awardIcon, int awardCount,
                                    std::function<void()> callback) {
  showScreen<UI::IRewardScreen>(isRewardScreenShowing, &GameSettings::rewardScreenTemplate, "rewardScreenTemplate",
                                std::move(callback), [&](UI::IRewardScreen& reward, auto done) {
                                  // Capturing by reference is enough, because showScreen calls
                                  // this function before it returns. The icon is passed twice, as
                                  // the first and the third argument.
                                  reward.ShowReward(awardIcon, awardCount, awardIcon, std::move(done));
                                });
}

void KeltoManager::ShowRewardScreen(int currencyIndex, int count, std::function<void()> callback) {
  // Shares its flag with the icon version above, so the two kinds of reward cannot be open
  // together.
  showScreen<UI::IRewardScreen>(isRewardScreenShowing, &GameSettings::rewardScreenTemplate, "rewardScreenTemplate",
                                std::move(callback), [&](UI::IRewardScreen& reward, auto done) {
                                  reward.ShowReward(currencyIndex, count, std::move(done));
                                });
}

void KeltoManager::ScreenDismissed(engine::Ref<engine::Object> screen) {
  engine::Object* object = screen.get();
  // The argument has to be the screen component itself, since the cast tests its own class. A null
  // or unrelated object matches no branch and leaves the flags alone.
  if (dynamic_cast<UI::IDailyRewardScreen*>(object)) {
    isDailyRewardShowing = false;
  } else if (dynamic_cast<UI::IRewardScreen*>(object)) {
    isRewardScreenShowing = false;
  } else if (dynamic_cast<UI::ISpinWheelScreen*>(object)) {
    isSpinWheelShowing = false;
  }
}

// ---- log -------------------------------------------------------------------------------------

void KeltoManager::Log(const std::string& text) const {
  // Information lines need the DEBUG switch; LogError below writes without asking the settings, so
  // it also works when they are missing.
  if (gameSettings && gameSettings->IsSwitcherOn(SwitcherType::DEBUG)) engine::log::info(text);
}

void KeltoManager::LogError(const std::string& text) const { engine::log::error(text); }

}  // namespace KeltoKit::Manager
