/*
 * Checks a chosen category and level against the app manager's settings and, through a scene hook
 * that acts once, selects them and goes on to the game scene. The hook does not check the choice
 * again, so levelChoiceError has to be asked first.
 */
#include "app/level_choice.h"

#include <memory>

#include "engine/world.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"

namespace app {

using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::KeltoManager;

std::string levelChoiceError(const LevelChoice& choice) {
  const std::string flag = "--level " + std::to_string(choice.category) + "-" + std::to_string(choice.level);
  KeltoManager* manager = KeltoManager::IsInstanceExists() ? KeltoManager::instance() : nullptr;
  const auto* categories = manager ? manager->gameCategory() : nullptr;
  if (!categories) return flag + ": no app manager with settings to choose a level from; start from the boot scene";
  const int categoryCount = static_cast<int>(categories->size());
  if (choice.category > categoryCount)
    return flag + ": the game has " + std::to_string(categoryCount) + " categories";
  // The choice counts from 1 and the list from 0, so category 2 reads index 1. A category of 0
  // would wrap to a huge index; parsing the flag refuses it.
  const auto& category = (*categories)[static_cast<std::size_t>(choice.category - 1)];
  const int levelCount = static_cast<int>(category.levelObjects.size());
  // A category marked unlimitLevel accepts a level number of any height.
  if (!category.unlimitLevel && choice.level > levelCount)
    return flag + ": category " + std::to_string(choice.category) + " has " + std::to_string(levelCount) + " levels";
  return {};
}

void enterLevelOnMainScene(engine::World& world, LevelChoice choice) {
  // The hook stays registered but acts once; the flag is shared by the copies of the handler.
  auto pending = std::make_shared<bool>(true);
  world.onSceneLoaded([&world, choice, pending](const std::string& scene) {
    if (!*pending || !KeltoManager::IsInstanceExists() || scene != KeltoManager::instance()->mainScene()) return;
    *pending = false;
    // After the menu has looked up the next unfinished level, which this replaces.
    GameEvent::CategorySelected(choice.category - 1);
    // Both events take numbers from 0: the choice 2-7 sends 1 and then 6.
    GameEvent::LevelSelected(choice.level - 1);
    world.loadScene(KeltoManager::instance()->gameScene());
  });
}

}  // namespace app
