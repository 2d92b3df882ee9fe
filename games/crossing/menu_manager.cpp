/*
 * Shows the stored level and turns the menu's operations into a scene load or a call on the host
 * activity. Start() reads the level into CurrentLevel, which serves the label and currentLevel()
 * alone. Sharing runs as a coroutine, while the other operations act at once.
 */
#include "games/crossing/menu_manager.h"

#include <vector>

#include "engine/host.h"
#include "engine/log.h"
#include "engine/stored_settings.h"
#include "engine/world.h"

namespace {

constexpr const char* kLevelKey = "Level";
constexpr const char* kGameScene = "Game";

}  // namespace

void MenuManager::Reflect(engine::Reflection<MenuManager>& r) {
  r.field("RateUsUrl", &MenuManager::RateUsUrl)
      .field("CurrentLevelText", &MenuManager::CurrentLevelText)
      .field("ShareText", &MenuManager::ShareText)
      .field("ShareLink", &MenuManager::ShareLink)
      .operation("LoadLevel", &MenuManager::LoadLevel)
      .operation("MoreGames", &MenuManager::MoreGames)
      .operation("OnAndroidTextSharingClick", &MenuManager::OnAndroidTextSharingClick)
      .operation("Share", &MenuManager::Share)
      .operation("OniOSTextSharingClick", &MenuManager::OniOSTextSharingClick);
}

void MenuManager::Start() {
  CurrentLevel = engine::StoredSettings::shared().getInt(kLevelKey, 1);
  // A missing label costs only the display: CurrentLevel is already set by now.
  if (engine::Text* label = CurrentLevelText.get()) {
    label->text = std::to_string(CurrentLevel);
  } else {
    engine::log::warning(describe() + ": CurrentLevelText is not assigned; the level is not shown");
  }
}

// The level is not handed over; the scene is chosen by name alone.
void MenuManager::LoadLevel() { world()->loadScene(kGameScene); }

// The host activity opens the browser; without one there is nothing to open it with.
void MenuManager::MoreGames() {
  if (engine::Host* activity = engine::host()) activity->call("openURL", std::vector<engine::HostArgument>{RateUsUrl});
}

void MenuManager::OnAndroidTextSharingClick() { startCoroutine(shareText()); }

engine::Task MenuManager::shareText() {
  // The host is looked up only after this wait, so no pointer to it is held across the suspension.
  co_await engine::WaitForEndOfFrame{};
  engine::Host* activity = engine::host();
  if (!activity) co_return;  // no host activity: nothing to share through
  // The arguments are positional, each extra's name directly before its value: ShareText goes out
  // as the subject and ShareLink as the text.
  const std::vector<engine::HostArgument> chooser = {
      std::string(kShareChooserTitle), std::string(kIntentActionSend), std::string(kShareMimeType),
      std::string(kIntentExtraSubject), ShareText, std::string(kIntentExtraText), ShareLink};
  activity->call("startActivity", chooser);
}
