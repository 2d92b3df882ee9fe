/*
 * Drives the pages over a running level and decides where the player goes when it ends. Game
 * events fill currencyCollected; a win credits those amounts, adds the award rows and opens the
 * win page, whose buttons lead on through MoveForward with its offers or straight to
 * MoveToNextLevel. The offers and ads answer through callbacks, which hold a Ref to the screen and
 * do not move on once it is gone. Awake has to size currencyCollected before reports arrive, as
 * those outside its range are dropped.
 */
#include "kelto/ui/game_canvas_controller.h"

#include <functional>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "kelto/audio/audio_player.h"
#include "kelto/core/constants.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"
#include "kelto/localization/localization_manager.h"
#include "kelto/ui/game_award_panel.h"
#include "kelto/ui/in_game_ads.h"
#include "kelto/ui/menu_support.h"
#include "kelto/ui/tweening_canvas_controller.h"

namespace KeltoKit::UI {

using Manager::Constants;
using Manager::GameEvent;
using Manager::KeltoManager;
using Manager::SwitcherType;

namespace {

// The button sound at a pitch drawn from 0.6 to 0.8, for the buttons that leave or resume.
void PlayButtonSoundRandomPitch() {
  if (Audio::AudioPlayer* player = Audio::AudioPlayer::instance()) player->PlaySFX(0.6f, 0.8f);
}

// The manager's category and level count from 0 and are shown from 1: category 1 and level 4 reach
// the format as 2 and 5. With categories switched off another key is used, and its text is given
// the level alone.
std::string LevelLabelText(const KeltoManager& manager, const Localization::LocalizationManager& localization) {
  if (manager.IsOn(SwitcherType::CATEGORY))
    return engine::format(localization.GetLocalizedValue(Constants::LOCALIZATION_KEY_LEVEL_LABEL),
                          manager.category() + 1, manager.level() + 1);
  return engine::format(localization.GetLocalizedValue(Constants::LOCALIZATION_KEY_LEVEL_LABEL_WITHOUT_CATEGORY),
                        manager.level() + 1);
}

}  // namespace

void GameCanvasController::Reflect(engine::Reflection<GameCanvasController>& r) {
  r.field("inGameCanvas", &GameCanvasController::inGameCanvas)
      .field("pauseCanvas", &GameCanvasController::pauseCanvas)
      .field("winCanvas", &GameCanvasController::winCanvas)
      .field("loseCanvas", &GameCanvasController::loseCanvas)
      .field("levelLabels", &GameCanvasController::levelLabels)
      .field("winningAwardRoot", &GameCanvasController::winningAwardRoot)
      .field("gameAwardPanelTemplate", &GameCanvasController::gameAwardPanelTemplate)
      .field("dailyRewardButton", &GameCanvasController::dailyRewardButton)
      .field("spinWheelButton", &GameCanvasController::spinWheelButton)
      .field("ExtraBonusRate", &GameCanvasController::ExtraBonusRate)
      .operation("QuitLevel", &GameCanvasController::QuitLevel)
      .operation("RestartLevel", &GameCanvasController::RestartLevel)
      .operation("ResumeLevel", &GameCanvasController::ResumeLevel)
      .operation("PauseLevel", &GameCanvasController::PauseLevel)
      .operation("ForwardLevel", &GameCanvasController::ForwardLevel)
      .operation("SkipLevel", &GameCanvasController::SkipLevel)
      .operation("ClaimAwardNormal", &GameCanvasController::ClaimAwardNormal)
      .operation("ClaimAwardEx", &GameCanvasController::ClaimAwardEx)
      .operation("ContinueGameWithCoin", &GameCanvasController::ContinueGameWithCoin)
      .operation("ContinueGameWithVideo", &GameCanvasController::ContinueGameWithVideo);
}

// ---- lifecycle -------------------------------------------------------------------------------

void GameCanvasController::Awake() {
  tweeningCanvasController = node().getComponent<TweeningCanvasController>();
  if (!tweeningCanvasController)
    engine::log::warning(describe() + ": no TweeningCanvasController on this node; the pages cannot open");
  if (KeltoManager* manager = KeltoManager::instance()) {
    const auto* currencies = manager->currencies();
    // Without a currency list the vector stays empty, and OnCurrencyCollected then ignores each
    // report with a warning.
    currencyCollected.assign(currencies ? currencies->size() : 0, 0);
  }
}

void GameCanvasController::Start() {
  KeltoManager* manager = KeltoManager::instance();
  if (!manager) return;
  // The banner needs both conditions: noAds() false and noAdsTimer() at zero or below. Either one
  // alone holds it back.
  if (!manager->noAds() && manager->noAdsTimer() <= 0)
    if (IInGameAds* ads = IInGameAds::instance()) ads->ShowBannerAd(0);
  ShowLevelLabels(*manager);
}

// Each subscription made here has its counterpart in OnDisable; an event added to one must be
// added to the other.
void GameCanvasController::OnEnable() {
  GameEvent::LevelComplete.add(this, &GameCanvasController::OnLevelComplete);
  GameEvent::LevelFail.add(this, &GameCanvasController::OnLevelFail);
  GameEvent::CurrencyCollected.add(this, &GameCanvasController::OnCurrencyCollected);
  GameEvent::NoAdsWithIAP.add(this, &GameCanvasController::OnNoAds);
  GameEvent::NoAdsWithVideo.add(this, &GameCanvasController::OnNoAds);
}

void GameCanvasController::OnDisable() {
  GameEvent::LevelComplete.remove(this, &GameCanvasController::OnLevelComplete);
  GameEvent::LevelFail.remove(this, &GameCanvasController::OnLevelFail);
  GameEvent::CurrencyCollected.remove(this, &GameCanvasController::OnCurrencyCollected);
  GameEvent::NoAdsWithIAP.remove(this, &GameCanvasController::OnNoAds);
  GameEvent::NoAdsWithVideo.remove(this, &GameCanvasController::OnNoAds);
  // Restart and home on the pause page reload the scene; the next level must not start frozen.
  ResumeTime();
}

void GameCanvasController::ShowLevelLabels(const KeltoManager& manager) {
  Localization::LocalizationManager* localization = KeltoManager::localizationManager();
  if (!localization) return;
  const std::string text = LevelLabelText(manager, *localization);
  for (const auto& label : levelLabels) {
    // Empty entries in the list are skipped, so one unassigned label does not keep the others from
    // being filled.
    if (!label) continue;
    label->font = localization->font();
    label->text = text;
  }
}

// ---- page buttons ----------------------------------------------------------------------------

void GameCanvasController::QuitLevel() {
  PlayButtonSoundRandomPitch();
  MoveToMainScene();
}

void GameCanvasController::RestartLevel() {
  PlayButtonSound();
  // Only raises the event; the restart itself is left to its listeners. If the level was paused,
  // the time scale is restored in OnDisable and not here.
  GameEvent::RestartLevel();
}

void GameCanvasController::ResumeLevel() {
  PlayButtonSoundRandomPitch();
  GameEvent::LevelResumed();
  if (tweeningCanvasController) tweeningCanvasController->CloseCanvas(pauseCanvas);
  ResumeTime();
}

void GameCanvasController::PauseLevel() {
  PlayButtonSound();
  GameEvent::LevelPaused();
  PopupCanvas(pauseCanvas);
  engine::Time& time = world()->time();
  // Only the first pause stores the time scale. A second PauseLevel before the resume would
  // otherwise store 0, and resuming would leave the game frozen.
  if (!timeScaleBeforePause_) timeScaleBeforePause_ = time.timeScale;
  time.timeScale = 0;
}

void GameCanvasController::ResumeTime() {
  if (!timeScaleBeforePause_) return;
  // Puts back the scale that was stored, not a fixed 1: a game paused while running at 0.5 goes on
  // at 0.5.
  if (engine::World* current = world()) current->time().timeScale = *timeScaleBeforePause_;
  // Emptying the value marks the game as running again. When OnDisable follows ResumeLevel, its
  // call finds nothing to restore and leaves later changes of the time scale alone.
  timeScaleBeforePause_.reset();
}

void GameCanvasController::ForwardLevel() {
  PlayButtonSound();
  MoveForward();
}

void GameCanvasController::SkipLevel() {
  if (KeltoManager* manager = KeltoManager::instance()) manager->CompleteLevel(1);
  MoveToNextLevel();
}

void GameCanvasController::ClaimAwardNormal() {
  PlayButtonSound();
  MoveForward();
}

void GameCanvasController::ClaimAwardEx() {
  if (KeltoManager* manager = KeltoManager::instance()) {
    // The plain amounts were already credited when the level was won, so this comes on top of
    // them. With 15 collected and a rate of 2, the win gave 15 and this adds 30, which makes 45 in
    // all.
    for (std::size_t i = 0; i < currencyCollected.size(); ++i)
      if (currencyCollected[i] > 0) manager->UpdateCurrency(ExtraBonusRate * currencyCollected[i], static_cast<int>(i));
  }
  MoveToNextLevel();
}

// ---- game reports ----------------------------------------------------------------------------

void GameCanvasController::OnCurrencyCollected(int count, int index) {
  if (index < 0 || index >= static_cast<int>(currencyCollected.size())) {
    engine::log::warning(describe() + ": CurrencyCollected for currency " + std::to_string(index) + ", but there are " +
                         std::to_string(currencyCollected.size()) + " currencies; ignored");
    return;
  }
  // Reports of 3 and then 5 leave 5 here, not 8; adding them up would credit the first 3 twice.
  currencyCollected[static_cast<std::size_t>(index)] = count;
}

void GameCanvasController::OnLevelComplete() {
  // Credits and award rows come before the page opens, so the win page appears with its rows and
  // buttons already in place.
  if (KeltoManager* manager = KeltoManager::instance()) CreditCollected(*manager);
  SetupResultButtons();
  PopupCanvas(winCanvas);
}

// A lost level credits nothing: the collected amounts are neither paid out nor shown as rows.
void GameCanvasController::OnLevelFail(const std::string& /*reason*/) {
  SetupResultButtons();
  PopupCanvas(loseCanvas);
}

void GameCanvasController::OnNoAds() {
  if (IInGameAds* ads = IInGameAds::instance()) ads->HideBannerAd();
}

void GameCanvasController::CreditCollected(KeltoManager& manager) {
  for (std::size_t i = 0; i < currencyCollected.size(); ++i) {
    const int count = currencyCollected[i];
    if (count <= 0) continue;
    // The credit comes before the row, so a missing row template costs the player only the display
    // and not the currency.
    manager.UpdateCurrency(count, static_cast<int>(i));
    AddAwardRow(count, static_cast<int>(i), manager);
  }
}

void GameCanvasController::AddAwardRow(int count, int currencyIndex, const KeltoManager& manager) {
  if (!gameAwardPanelTemplate || !winningAwardRoot) {
    engine::log::error(describe() + ": gameAwardPanelTemplate or winningAwardRoot is not assigned; no award row");
    return;
  }
  const auto* currencies = manager.currencies();
  std::shared_ptr<const engine::Sprite> icon;
  // The index comes from the loop in CreditCollected and cannot be negative, so only the upper end
  // is checked. Past the end of the list the icon stays null, and the row still gets its amount.
  if (currencies && currencyIndex < static_cast<int>(currencies->size()))
    icon = (*currencies)[static_cast<std::size_t>(currencyIndex)].icon;
  world()->instantiate(*gameAwardPanelTemplate, winningAwardRoot.get())->Setup(count, icon);
}

// Without the app manager the buttons keep their template state: there is nothing to offer.
void GameCanvasController::SetupResultButtons() {
  KeltoManager* manager = KeltoManager::instance();
  if (!manager) return;
  if (dailyRewardButton)
    dailyRewardButton->setActive(manager->IsOn(SwitcherType::DAILY_REWARD) && !manager->hasDailyRewardClaimed());
  if (spinWheelButton)
    spinWheelButton->setActive(manager->IsOn(SwitcherType::SPIN_WHEEL) && manager->hasNotifySpinWheelKeys());
}

void GameCanvasController::PopupCanvas(const std::string& key) {
  if (tweeningCanvasController) tweeningCanvasController->PopupCanvas(key);
}

// ---- after a won level -----------------------------------------------------------------------

void GameCanvasController::MoveForward() {
  KeltoManager* manager = KeltoManager::instance();
  if (!manager) {
    MoveToNextLevel();
    return;
  }
  // The first branch that matches wins, so one call starts at most one of the three offers. An
  // unclaimed daily reward therefore hides the spin wheel and the ad for this win. level() counts
  // from 0, which makes the test for 2 in the ad branch start at the third level.
  if (manager->IsOn(SwitcherType::DAILY_REWARD) && manager->canNotifyDailyReward()) {
    engine::Ref<GameCanvasController> self(this);
    manager->ShowDailyReward([self] {
      if (self) self->MoveToNextLevel();
    });
  } else if (manager->IsOn(SwitcherType::SPIN_WHEEL) && manager->canNotifySpinWheel()) {
    OfferSpinWheel(*manager);
  } else if (manager->level() >= 2 && engine::Random::shared().range(0, 3) == 0 && IInGameAds::instance() &&
             IInGameAds::instance()->IsInterstitialAdReady(0)) {
    ShowInterstitial();
  } else {
    MoveToNextLevel();
  }
}

void GameCanvasController::OfferSpinWheel(KeltoManager& manager) {
  engine::Ref<GameCanvasController> self(this);
  // Shared by both outcomes below: it runs after the wheel when the offer is accepted, and at once
  // when it is declined or the manager is gone. A new path added here has to call it too, or the
  // player stays on the win page.
  std::function<void()> moveOn = [self] {
    if (self) self->MoveToNextLevel();
  };
  manager.ConfirmSpinWheel([moveOn](bool confirmed) {
    // The answer may come later, so the manager is looked up again instead of capturing the
    // reference passed in, which may no longer be valid by then.
    KeltoManager* current = KeltoManager::instance();
    if (confirmed && current) {
      current->ShowSpinWheel(moveOn);
    } else {
      moveOn();
    }
  });
}

void GameCanvasController::ShowInterstitial() {
  engine::Ref<GameCanvasController> self(this);
  std::function<void()> moveOn = [self] {
    if (self) self->MoveToNextLevel();
  };
  // MoveForward has just checked that instance() is not null and that the ad is ready, which is
  // why the pointer is used directly. Another caller would have to make the same checks first.
  IInGameAds::instance()->ShowInterstitialAd([moveOn](bool /*result*/) {
    KeltoManager* current = KeltoManager::instance();
    if (current && current->canNotifyRemoveAds()) {
      // The player's answer does not change the route: the game moves on whether the offer is
      // accepted or declined.
      current->ConfirmRemoveAds([moveOn](bool /*confirmed*/) { moveOn(); });
    } else {
      moveOn();
    }
  }, 0);
}

void GameCanvasController::MoveToNextLevel() {
  KeltoManager* manager = KeltoManager::instance();
  // Without a manager this also goes to MoveToMainScene, which then logs an error and leaves the
  // scene as it is.
  if (!manager || !manager->HasNextLevel()) {
    MoveToMainScene();
    return;
  }
  GameEvent::ForwardLevel();
}

void GameCanvasController::MoveToMainScene() {
  KeltoManager* manager = KeltoManager::instance();
  if (!manager) {
    engine::log::error(describe() + ": no app manager, so no main scene to go back to");
    return;
  }
  // The current scene is left here even if it is paused; OnDisable gives the time scale back as
  // this screen goes.
  world()->loadScene(manager->mainScene());
}

}  // namespace KeltoKit::UI
