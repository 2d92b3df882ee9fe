/*
 * Waits for the GameStarted event and loads the game scene, at once or after a confirmed unlock.
 * Unlike DummyGame, which asks about the next level, it checks the level the manager currently
 * points to. A declined dialog leaves the main scene as it is.
 */
#include "kelto/core/dummy_main.h"

#include "engine/world.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"

namespace KeltoKit {

using Manager::GameEvent;
using Manager::KeltoManager;

void DummyMain::OnEnable() { GameEvent::GameStarted.add(this, &DummyMain::OnGameStarted); }

void DummyMain::OnDisable() { GameEvent::GameStarted.remove(this, &DummyMain::OnGameStarted); }

void DummyMain::OnGameStarted() {
  if (!KeltoManager::IsInstanceExists()) return;
  KeltoManager* manager = KeltoManager::instance();
  if (!manager->IsLevelLocked(manager->level())) {
    EnterGame();
    return;
  }
  // The dialog can outlive this component, so the callback checks the Ref before entering the
  // game.
  engine::Ref<DummyMain> self(this);
  manager->ConfirmUnlockLevel([self](bool confirmed) {
    if (confirmed && self) self->EnterGame();
  });
}

void DummyMain::EnterGame() {
  if (!KeltoManager::IsInstanceExists()) return;
  world()->loadScene(KeltoManager::instance()->gameScene());
}

}  // namespace KeltoKit
