/*
 * Awake looks sceneName up in the build list and deactivates the node if it is absent. Start finds
 * the node's Button and hooks the scene load to its tap, and OnDestroy unhooks it through button_.
 */
#include "games/tiles/title/scene_button.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/world.h"

namespace Tesk {

void SceneButton::Reflect(engine::Reflection<SceneButton>& r) { r.field("sceneName", &SceneButton::sceneName); }

void SceneButton::Awake() {
  const auto& scenes = world()->buildScenes();
  if (std::find(scenes.begin(), scenes.end(), sceneName) != scenes.end()) return;
  engine::log::info(describe() + ": the scene \"" + sceneName + "\" is not in scenes/build.json; its button is hidden");
  node().setActive(false);
}

void SceneButton::Start() {
  button_ = node().getComponent<engine::Button>();
  if (engine::Button* button = button_.get()) {
    // sceneName is read at the tap, so a later change to the field changes the scene that loads.
    button->onClick.addListener(this, [this] { world()->loadScene(sceneName); });
  } else {
    engine::log::error(describe() + " needs a Button on its node to be tapped; it does nothing");
  }
}

void SceneButton::OnDestroy() {
  if (engine::Button* button = button_.get()) button->onClick.removeListener(this);
}

}  // namespace Tesk
