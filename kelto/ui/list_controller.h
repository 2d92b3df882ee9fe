#pragma once
// Fills the level list page: one level button per level of the app manager's current category,
// rebuilt each time SetList runs (the menu template binds it to the page's opening).
//
// A level can be chosen when its saved value is 0 or more, and so can the first level not
// reached yet (the first negative one); later negative ones are locked. Every levelUnlockStep-th
// level beyond the unlocks confirmed in the category carries the video mark.
#include "engine/component.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "kelto/ui/level_button_controller.h"

namespace KeltoKit::UI {

class ListController : public engine::Component {
 public:
  engine::Ref<engine::Node> listRoot;  // its layout arranges the buttons
  engine::Ref<LevelButtonController> levelButtonTemplate;

  // Replaces the buttons under listRoot with one per level, in order. Does nothing without the
  // app manager; leaves the page empty when the current category is not in the settings.
  void SetList();

  static void Reflect(engine::Reflection<ListController>& r);

 private:
  bool hasNegativeLevel = false;  // a level of the list being built was not reached yet
};

}  // namespace KeltoKit::UI
