#pragma once
// What the menu's components share: the button click, texts by localization key, and the
// button copies the category and level pages are filled with.
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/world.h"
#include "kelto/audio/audio_player.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/localization/localization_manager.h"

namespace KeltoKit::UI {

// The audio player's button sound at pitch 1; silent without an audio player.
inline void PlayButtonSound() {
  if (Audio::AudioPlayer* player = Audio::AudioPlayer::instance()) player->PlaySFX(1.0f);
}

// The text of `key` in the current language; the key itself without a localization manager.
inline std::string Localize(std::string_view key) {
  if (auto* localization = Manager::KeltoManager::localizationManager()) return localization->GetLocalizedValue(key);
  return std::string(key);
}

// Takes every active button of type T below `root` off the page. They are hidden at once so
// that the page's layout no longer counts them while their destruction waits for the frame end.
template <class T>
void RemoveButtons(engine::World& world, engine::Node& root) {
  std::vector<T*> buttons;
  root.getComponentsInChildren<T>(buttons);
  for (T* button : buttons) {
    button->node().setActive(false);
    world.destroy(&button->node());
  }
}

// A copy of `buttonTemplate` under `root` at zero position without rotation, named after the
// template and `number` ("LevelButton3"), so that scripted play can find it by path.
template <class T>
T* CreateButton(engine::World& world, const T& buttonTemplate, engine::Node& root, int number) {
  T* button = world.instantiate(buttonTemplate, &root);
  engine::Node& node = button->node();
  node.setName(buttonTemplate.node().name() + std::to_string(number));
  node.transform().localPosition = {0, 0, 0};
  node.transform().localRotation = {1, 0, 0, 0};
  return button;
}

}  // namespace KeltoKit::UI
