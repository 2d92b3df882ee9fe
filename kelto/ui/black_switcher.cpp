/*
 * Reads the black state once per enable and sets the two nodes to opposite states; either node may
 * be missing.
 */
#include "kelto/ui/black_switcher.h"

#include "kelto/bridge/services_manager.h"

namespace KeltoKit::Utils {

void BlackSwitcher::OnEnable() {
  using Bridge::ServicesManager;
  const bool isBlack = ServicesManager::IsInstanceExists() && ServicesManager::instance()->IsBlack();
  if (engine::Node* shown = white.get()) shown->setActive(!isBlack);
  if (engine::Node* shown = black.get()) shown->setActive(isBlack);
}

}  // namespace KeltoKit::Utils
