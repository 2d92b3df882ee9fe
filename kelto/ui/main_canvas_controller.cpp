/*
 * Handles the main menu's clicks: each operation plays the button sound, then either switches the
 * page or raises an event for the rest of the game. The CATEGORY and LIST switches decide which
 * pages lie between the main page and play, and the handlers skip those that are off. Awake finds
 * the page controller and picks the next level; Start then shows that level, so the two must keep
 * this order. Without an app manager the switches count as off.
 */
#include "kelto/ui/main_canvas_controller.h"

#include "engine/format.h"
#include "engine/log.h"
#include "kelto/core/constants.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"
#include "kelto/localization/localization_manager.h"
#include "kelto/ui/in_game_ads.h"
#include "kelto/ui/menu_support.h"
#include "kelto/ui/tweening_canvas_controller.h"

namespace KeltoKit::UI {

using Manager::Constants;
using Manager::GameEvent;
using Manager::KeltoManager;
using Manager::SwitcherType;

namespace {

// Without an app manager every switch counts as off.
bool IsOn(SwitcherType type) {
  KeltoManager* manager = KeltoManager::instance();
  return manager && manager->IsOn(type);
}

}  // namespace

void MainCanvasController::Reflect(engine::Reflection<MainCanvasController>& r) {
  r.field("mainCanvasName", &MainCanvasController::mainCanvasName)
      .field("settingCanvasName", &MainCanvasController::settingCanvasName)
      .field("categoryCanvasName", &MainCanvasController::categoryCanvasName)
      .field("listCanvasName", &MainCanvasController::listCanvasName)
      .field("shopCanvasName", &MainCanvasController::shopCanvasName)
      .field("levelLabel", &MainCanvasController::levelLabel)
      .operation("StartGame", &MainCanvasController::StartGame)
      .operation("OpenCategory", &MainCanvasController::OpenCategory)
      .operation("CloseCategory", &MainCanvasController::CloseCategory)
      .operation("SelectCategory", &MainCanvasController::SelectCategory)
      .operation("CloseList", &MainCanvasController::CloseList)
      .operation("SelectLevel", &MainCanvasController::SelectLevel)
      .operation("OpenShop", &MainCanvasController::OpenShop)
      .operation("NoAds", &MainCanvasController::NoAds)
      .operation("RateUs", &MainCanvasController::RateUs);
}

void MainCanvasController::Awake() {
  tweeningCanvasController = node().getComponent<TweeningCanvasController>();
  // Only a warning: SwitchTo then does nothing, while the operations that raise events still work.
  if (!tweeningCanvasController)
    engine::log::warning(describe() + ": no TweeningCanvasController on this node; the menu cannot switch pages");
  if (KeltoManager* manager = KeltoManager::instance()) manager->FindNextLevel();
}

void MainCanvasController::Start() {
  ShowLevelLabel();
  if (IInGameAds* ads = IInGameAds::instance()) ads->HideBannerAd();
}

void MainCanvasController::ShowLevelLabel() {
  engine::Text* label = levelLabel.get();
  KeltoManager* manager = KeltoManager::instance();
  Localization::LocalizationManager* localization = KeltoManager::localizationManager();
  // The label keeps its template text and font unless the label, the app manager and the
  // localization manager all exist.
  if (!label || !manager || !localization) return;
  label->font = localization->font();
  if (manager->IsOn(SwitcherType::CATEGORY)) {
    // Category and level count from 0 inside and from 1 on screen: category 0, level 4 passes 1
    // and 5 to the text. The two keys differ because this text takes two numbers and the one below
    // takes one.
    label->text = engine::format(localization->GetLocalizedValue(Constants::LOCALIZATION_KEY_LEVEL_LABEL),
                                 manager->category() + 1, manager->level() + 1);
  } else {
    label->text = engine::format(
        localization->GetLocalizedValue(Constants::LOCALIZATION_KEY_LEVEL_LABEL_WITHOUT_CATEGORY), manager->level() + 1);
  }
}

void MainCanvasController::SwitchTo(const std::string& key) {
  if (TweeningCanvasController* pages = tweeningCanvasController.get()) pages->SwitchCanvas(key);
}

void MainCanvasController::StartGame() {
  PlayButtonSound();
  GameEvent::GameStarted();
}

void MainCanvasController::OpenCategory() {
  PlayButtonSound();
  // Needed because IsOn answers false without an app manager; the code would otherwise fall
  // through to the last branch and start the game.
  if (!KeltoManager::IsInstanceExists()) return;
  if (IsOn(SwitcherType::CATEGORY)) {
    SwitchTo(categoryCanvasName);
  } else if (IsOn(SwitcherType::LIST)) {
    SwitchTo(listCanvasName);
  } else {
    // With both switches off there is no page to choose from, so the button acts as a play button.
    GameEvent::GameStarted();
  }
}

void MainCanvasController::CloseCategory() {
  PlayButtonSound();
  SwitchTo(mainCanvasName);
}

void MainCanvasController::SelectCategory(int index) {
  PlayButtonSound();
  // Raised before the page switch, because the list page is filled from the app manager's current
  // category; listeners have to learn of the choice first. The index counts from 0.
  GameEvent::CategorySelected(index);
  if (IsOn(SwitcherType::LIST)) {
    SwitchTo(listCanvasName);
  } else {
    GameEvent::GameStarted();
  }
}

void MainCanvasController::CloseList() {
  PlayButtonSound();
  // Mirrors the way in: OpenCategory reaches the list straight from the main page when CATEGORY is
  // off, so closing it leads back there.
  SwitchTo(IsOn(SwitcherType::CATEGORY) ? categoryCanvasName : mainCanvasName);
}

void MainCanvasController::SelectLevel(int index) {
  PlayButtonSound();
  // The level is announced before the start, so that listeners know which level was chosen when
  // play begins.
  GameEvent::LevelSelected(index);
  GameEvent::GameStarted();
}

void MainCanvasController::OpenShop() {
  PlayButtonSound();
  SwitchTo(shopCanvasName);
}

void MainCanvasController::NoAds() {
  PlayButtonSound();
  KeltoManager* manager = KeltoManager::instance();
  if (!manager) return;
  // Both conditions matter: with ads removed but no toast listener, the toast would reach nobody,
  // so the click goes on to the offer below instead of seeming dead.
  if (manager->noAds() && GameEvent::ToastPoped.hasListeners()) {
    GameEvent::ToastPoped(Localize(Constants::LOCALIZATION_KEY_ALREADY_NO_ADS));
    return;
  }
  manager->ConfirmRemoveAds(nullptr);
}

void MainCanvasController::RateUs() {
  PlayButtonSound();
  if (KeltoManager* manager = KeltoManager::instance()) manager->RateUs();
}

}  // namespace KeltoKit::UI
