/*
 * Awake claims the shared instance, records the scene it woke in as the title and hooks scene
 * loading. After that a load runs offerButton, while Update polls the escape key. Both the tap and
 * the key end in ReturnToTitle, which clears the other kept roots before it loads the title.
 */
#include "games/tiles/title/back_to_title.h"

#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/world.h"

namespace Tesk {

void BackToTitle::Reflect(engine::Reflection<BackToTitle>& r) {
  r.field("backButtonTemplate", &BackToTitle::backButtonTemplate)
      .field("menuPanelName", &BackToTitle::menuPanelName)
      .operation("ReturnToTitle", &BackToTitle::ReturnToTitle);
}

void BackToTitle::Awake() {
  // A duplicate leaves before it sets sceneHook_, so its own OnDestroy sees 0 and removes no hook.
  if (instance && instance.get() != this) {
    world()->destroy(&node());
    return;
  }
  instance = this;
  titleScene_ = world()->sceneName();
  world()->keepAcrossScenes(&node());
  sceneHook_ = world()->onSceneLoaded([this](const std::string& sceneName) { offerButton(sceneName); });
}

void BackToTitle::OnDestroy() {
  // The hook's lambda captures this, so it must not outlive the component.
  if (sceneHook_ != 0 && world()) world()->removeSceneLoaded(sceneHook_);
}

void BackToTitle::Update() {
  if (world()->sceneName() != titleScene_ && engine::Input::shared().keyDown("escape")) ReturnToTitle();
}

void BackToTitle::offerButton(const std::string& sceneName) {
  if (sceneName == titleScene_) return;
  engine::Node* templateRoot = backButtonTemplate.get();
  if (!templateRoot) {
    engine::log::error(describe() + " has no backButtonTemplate; \"" + sceneName + "\" gets no back button (escape still works)");
    return;
  }
  engine::Node* panel = world()->find(menuPanelName);
  if (!panel) {
    engine::log::info(describe() + ": \"" + sceneName + "\" has no " + menuPanelName + "; the escape key is its way back");
    return;
  }
  engine::Node* copy = world()->instantiate(*templateRoot, panel);
  copy->setActive(true);
  if (auto* button = copy->getComponent<engine::Button>())
    button->onClick.addListener(this, [this] { ReturnToTitle(); });
  else
    engine::log::error(describe() + ": backButtonTemplate has no Button; the copy in " + menuPanelName + " does nothing");
}

void BackToTitle::ReturnToTitle() {
  world()->time().timeScale = 1;
  std::vector<engine::Node*> kept;
  // The roots are gathered first and destroyed afterwards, so the walk by index does not depend on
  // whether destroy changes the root list at once.
  for (std::size_t i = 0; i < world()->rootCount(); ++i) {
    engine::Node* root = world()->root(i);
    if (root != &node() && world()->keptAcrossScenes(root)) kept.push_back(root);
  }
  for (engine::Node* root : kept) world()->destroy(root);
  world()->loadScene(titleScene_);
}

}  // namespace Tesk
