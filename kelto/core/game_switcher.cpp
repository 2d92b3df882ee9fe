/*
 * Sets its node active or inactive by KeltoManager::IsOn, which answers false without settings.
 */
#include "kelto/core/game_switcher.h"

#include "kelto/core/kelto_manager.h"

namespace KeltoKit::Manager {

void GameSwitcher::Start() {
  if (!KeltoManager::IsInstanceExists()) return;
  node().setActive(KeltoManager::instance()->IsOn(type));
}

}  // namespace KeltoKit::Manager
