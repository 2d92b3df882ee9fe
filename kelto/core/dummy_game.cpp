/*
 * Turns the category and level held by KeltoManager into a playable scene and feeds the outcome
 * back. This component keeps no progress of its own: restart and forward both reload a scene, and
 * the new scene's Start reads the manager again. Forwarding therefore has to change the manager's
 * level before the load. The event handlers are attached only between OnEnable and OnDisable, and
 * without a manager the level steps do nothing.
 */
#include "kelto/core/dummy_game.h"

#include "engine/log.h"
#include "engine/world.h"
#include "kelto/bridge/ads_manager.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"

namespace KeltoKit {

using Manager::GameEvent;
using Manager::KeltoManager;

void DummyGame::Reflect(engine::Reflection<DummyGame>& r) {
  r.field("levelRoot", &DummyGame::levelRoot)
      .operation("ShowBanner", &DummyGame::ShowBanner)
      .operation("HideBanner", &DummyGame::HideBanner)
      .operation("ShowInterstitial", &DummyGame::ShowInterstitial)
      .operation("ShowRewardedVideo", &DummyGame::ShowRewardedVideo)
      .operation("ShowNative", &DummyGame::ShowNative)
      .operation("HideNative", &DummyGame::HideNative)
      .operation("GameWin", &DummyGame::GameWin)
      .operation("GameLose", &DummyGame::GameLose)
      .operation("ShowToast", &DummyGame::ShowToast);
}

void DummyGame::Start() {
  if (!levelRoot || !KeltoManager::IsInstanceExists()) return;
  KeltoManager* manager = KeltoManager::instance();
  const auto* categories = manager->gameCategory();
  int category = manager->category();
  if (!categories || category < 0 || category >= static_cast<int>(categories->size())) {
    engine::log::error("DummyGame: no category " + std::to_string(category) + " in the settings");
    return;
  }
  const auto& templates = (*categories)[static_cast<std::size_t>(category)].levelObjects;
  // An empty category has to be caught here, because the modulo below would divide by zero.
  if (templates.empty()) return;
  // Level numbers past the last template wrap round, which serves categories marked unlimitLevel:
  // with 3 templates, level 5 uses template 5 % 3 = 2.
  const auto& levelTemplate = templates[static_cast<std::size_t>(manager->level()) % templates.size()];
  if (!levelTemplate) {
    engine::log::error("DummyGame: level template " + std::to_string(manager->level()) + " is missing");
    return;
  }
  world()->instantiate(*levelTemplate, levelRoot.get());
}

void DummyGame::OnEnable() {
  GameEvent::RestartLevel.add(this, &DummyGame::OnRestartLevel);
  GameEvent::ForwardLevel.add(this, &DummyGame::OnForwardLevel);
}

void DummyGame::OnDisable() {
  GameEvent::RestartLevel.remove(this, &DummyGame::OnRestartLevel);
  GameEvent::ForwardLevel.remove(this, &DummyGame::OnForwardLevel);
}

// The manager's level is untouched, so the reloaded scene builds the same level again.
void DummyGame::OnRestartLevel() { world()->loadScene(world()->sceneName()); }

void DummyGame::OnForwardLevel() {
  if (!KeltoManager::IsInstanceExists()) return;
  KeltoManager* manager = KeltoManager::instance();
  // The question is about the level after the current one; nothing has advanced yet, so a declined
  // dialog leaves the player where they are.
  if (!manager->IsLevelLocked(manager->level() + 1)) {
    ForwardAndEnterGame();
    return;
  }
  // The answer arrives later, when this component may already be gone with its scene, so the
  // callback holds a Ref and tests it before use.
  engine::Ref<DummyGame> self(this);
  manager->ConfirmUnlockLevel([self](bool confirmed) {
    if (confirmed && self) self->ForwardAndEnterGame();
  });
}

void DummyGame::ForwardAndEnterGame() {
  if (!KeltoManager::IsInstanceExists()) return;
  KeltoManager::instance()->ForwardLevel();
  world()->loadScene(KeltoManager::instance()->gameScene());
}

// The ads manager comes with the ads; until then these buttons have nothing to drive.
// The sample's ad buttons: placement 0, and no answer is awaited.
void DummyGame::ShowBanner() {
  if (auto* ads = Manager::KeltoManager::adsManager()) ads->ShowBannerAd(0);
}
void DummyGame::HideBanner() {
  if (auto* ads = Manager::KeltoManager::adsManager()) ads->HideBannerAd();
}
void DummyGame::ShowInterstitial() {
  if (auto* ads = Manager::KeltoManager::adsManager()) ads->ShowInterstitialAd(nullptr, 0);
}
void DummyGame::ShowRewardedVideo() {
  if (auto* ads = Manager::KeltoManager::adsManager()) ads->ShowRewardedVideoAd(nullptr, 0);
}
void DummyGame::ShowNative() {
  if (auto* ads = Manager::KeltoManager::adsManager()) ads->ShowNativeAd(0);
}
void DummyGame::HideNative() {
  if (auto* ads = Manager::KeltoManager::adsManager()) ads->HideNativeAd(0);
}

// The result is recorded before the event goes out, so listeners to LevelComplete already find the
// level marked with 1.
void DummyGame::GameWin() {
  if (KeltoManager::IsInstanceExists()) KeltoManager::instance()->CompleteLevel(1);
  GameEvent::LevelComplete();
}

void DummyGame::GameLose() { GameEvent::LevelFail(""); }

void DummyGame::ShowToast() { GameEvent::ToastPoped("这是一个TOAST."); }

}  // namespace KeltoKit
