#pragma once
// One button of the level list: the level number, or a lock mark when the level cannot be
// chosen yet; a video mark on levels unlocked by watching a video; a highlight on the app
// manager's current level. When clicked it sends "SelectLevel" with the level's index up the
// node hierarchy to the menu. Its look is set once, in its start step.
#include "engine/component.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/ui/text.h"

namespace KeltoKit::UI {

class LevelButtonController : public engine::Component {
 public:
  engine::Ref<engine::Node> currentLevelBg;
  engine::Ref<engine::Node> lockObject;
  engine::Ref<engine::Node> videoObject;
  engine::Ref<engine::Text> levelNameText;

  // Listens to the button control of its node and shows the values given to Setup.
  void Start() override;
  // Called by the list page right after the button is created, before its start step.
  // `levelIndex` counts from 0; `levelValue` is the level's saved value.
  virtual void Setup(int levelIndex, int levelValue, bool isActive, bool isVideoShown);
  void OnButtonClick();

  static void Reflect(engine::Reflection<LevelButtonController>& r);

 private:
  void ShowActive();
  void ShowLocked();

  int index = 0;
  int value = 0;
  bool active = false;
  bool showVideo = false;
};

}  // namespace KeltoKit::UI
