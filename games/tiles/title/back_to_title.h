#pragma once
// The way back from the tile game's modes to its title. The title scene holds one root node with
// this component; it stays across scenes (a second copy, from loading the title again, removes
// itself). In any other scene the escape key (the back key of a phone) returns to the title, and
// each scene's menu panel gets a copy of `backButtonTemplate` whose tap does the same.
// Returning ends the mode: the time scale goes back to 1 (a paused mode must not freeze the
// title) and every other node kept across scenes (a mode's object carrying its level and gold)
// is destroyed.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"

namespace Tesk {

class BackToTitle : public engine::Component {
 public:
  static inline engine::Ref<BackToTitle> instance;

  // Kept inactive under this node; its copies are shown. Needs a Button on its root.
  engine::Ref<engine::Node> backButtonTemplate;
  std::string menuPanelName = "MenuPanel";

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void ReturnToTitle();

  static void Reflect(engine::Reflection<BackToTitle>& r);

 private:
  void offerButton(const std::string& sceneName);

  std::string titleScene_;  // the scene this came with
  int sceneHook_ = 0;
};

}  // namespace Tesk
