/*
 * Rebuilds the level page from the app manager's current category and its saved level values.
 * SetList clears the old buttons, then walks the levels in order, creating a button for each one
 * that has a save entry and handing it its state through Setup. Whether a level is open depends on
 * the levels before it, so the order of the walk matters.
 */
#include "kelto/ui/list_controller.h"

#include "engine/format.h"
#include "engine/log.h"
#include "kelto/core/constants.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/ui/menu_support.h"

namespace KeltoKit::UI {

using Manager::KeltoManager;

namespace {

// The number of video unlocks confirmed in `category`; 0 without a save manager.
float UnlockProgress(int category) {
  GameSave::GameSaveManager* save = KeltoManager::gameSaveManager();
  if (!save) return 0;
  return save->GetUserPref(engine::format(Manager::Constants::SAVE_FORMAT_CATEGORY_UNLOCK_PROGRESS, category), 0).value;
}

// The step check comes before the modulo, so a step of 0 never divides. With step 5 and progress
// 1, index 5 has no mark (5 / 5 = 1 is not above 1), while index 10 has one (2 is above 1). Index
// 0 is never marked.
bool ShowsVideo(int level, int unlockStep, float progress) {
  return level > 0 && unlockStep >= 1 && level % unlockStep == 0 && progress < static_cast<float>(level / unlockStep);
}

}  // namespace

void ListController::Reflect(engine::Reflection<ListController>& r) {
  r.field("listRoot", &ListController::listRoot)
      .field("levelButtonTemplate", &ListController::levelButtonTemplate)
      .operation("SetList", &ListController::SetList);
}

void ListController::SetList() {
  KeltoManager* manager = KeltoManager::instance();
  if (!manager) return;
  engine::Node* root = listRoot.get();
  const LevelButtonController* buttonTemplate = levelButtonTemplate.get();
  if (!root || !buttonTemplate) {
    engine::log::error(describe() + ": listRoot and levelButtonTemplate must be set; the page stays as it is");
    return;
  }
  // Runs before the category is checked, so an invalid category leaves an empty page, not the
  // buttons of the previous one.
  RemoveButtons<LevelButtonController>(*world(), *root);
  const std::vector<Manager::CategoryInfo>* categories = manager->gameCategory();
  const int category = manager->category();
  if (!categories || category < 0 || category >= static_cast<int>(categories->size())) return;
  const Manager::CategoryInfo& info = (*categories)[static_cast<std::size_t>(category)];
  const float progress = UnlockProgress(category);
  // The flag outlives a call, so each rebuild must reset it or the first unreached level would
  // come up locked.
  hasNegativeLevel = false;
  for (int i = 0; i < static_cast<int>(info.levelObjects.size()); ++i) {
    GameSave::UserPref* saved = manager->GetLevelSave(i);
    if (!saved) continue;
    // Tested before the flag is raised, so the first negative level still opens. Saved values 2,
    // 0, -1, -1 give open, open, open, locked.
    const bool active = saved->value >= 0 || !hasNegativeLevel;
    if (saved->value < 0) hasNegativeLevel = true;
    CreateButton(*world(), *buttonTemplate, *root, i + 1)
        ->Setup(i, static_cast<int>(saved->value), active, ShowsVideo(i, info.levelUnlockStep, progress));
  }
}

}  // namespace KeltoKit::UI
