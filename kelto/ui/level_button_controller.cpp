/*
 * Turns the values given to Setup into the look of one level button and passes its clicks up the
 * hierarchy. Setup only stores the values and Start applies them, so Setup has to run first; a
 * later call leaves the look as it is. Start picks the chosen or the locked look, then sets the
 * video mark independently of that choice.
 */
#include "kelto/ui/level_button_controller.h"

#include <string>

#include "engine/ui/button.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/ui/menu_support.h"

namespace KeltoKit::UI {

using Manager::KeltoManager;

namespace {

void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (engine::Node* target = node.get()) target->setActive(shown);
}

}  // namespace

void LevelButtonController::Reflect(engine::Reflection<LevelButtonController>& r) {
  r.field("currentLevelBg", &LevelButtonController::currentLevelBg)
      .field("lockObject", &LevelButtonController::lockObject)
      .field("videoObject", &LevelButtonController::videoObject)
      .field("levelNameText", &LevelButtonController::levelNameText)
      .operation("OnButtonClick", &LevelButtonController::OnButtonClick);
}

void LevelButtonController::Setup(int levelIndex, int levelValue, bool isActive, bool isVideoShown) {
  index = levelIndex;
  value = levelValue;
  active = isActive;
  showVideo = isVideoShown;
}

void LevelButtonController::Start() {
  auto* button = node().getComponent<engine::Button>();
  if (button) button->onClick.addListener(this, [this] { OnButtonClick(); });
  if (active) {
    ShowActive();
  } else {
    ShowLocked();
  }
  // The click listener is added to locked buttons too; this flag is what keeps them from reacting
  // to the player.
  if (button) button->interactable = active;
  Show(videoObject, showVideo);
}

void LevelButtonController::ShowActive() {
  KeltoManager* manager = KeltoManager::instance();
  Show(currentLevelBg, manager && index == manager->level());
  Show(lockObject, false);
  // The index counts from 0 but the player sees numbers from 1: index 0 reads "1".
  if (engine::Text* text = levelNameText.get()) text->text = std::to_string(index + 1);
}

void LevelButtonController::ShowLocked() {
  // The number's whole node goes, so the lock mark stands in its place.
  if (engine::Text* text = levelNameText.get()) text->node().setActive(false);
  Show(lockObject, true);
}

void LevelButtonController::OnButtonClick() {
  PlayButtonSound();
  node().sendMessageUpwards("SelectLevel", engine::Value(index));
}

}  // namespace KeltoKit::UI
