#pragma once
// A stage preview of everything the player has made active at once: a copy of the template at
// `stageTemplate` below `itemRoot`, made again when the stage is enabled and whenever an active
// item changes. The template dresses itself in the active items (the car game's player car takes
// its body and paint from the shop when it is created), so the stage always shows the current
// ones. The template is the game's, named by path and read only when there is a shop, so the
// framework's screens load in a game without it.
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::Shop {

class Item;

class ActiveItemsStage : public engine::Component {
 public:
  engine::Ref<engine::Node> itemRoot;
  std::string stageTemplate;  // asset path of a template

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<ActiveItemsStage>& r) {
    r.field("itemRoot", &ActiveItemsStage::itemRoot).field("stageTemplate", &ActiveItemsStage::stageTemplate);
  }

 private:
  void OnItemUpdated(Item& item);
  void Rebuild();

  bool _reported = false;  // a stage that cannot be built is logged once
};

}  // namespace KeltoKit::Shop
