#pragma once
// A stage preview of everything the player has made active at once: a copy of `stageTemplate`
// below `itemRoot`, made again when the stage is enabled and whenever an active item changes.
// The template dresses itself in the active items (the car game's player car takes its body and
// paint from the shop when it is created), so the stage always shows the current ones.
#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::Shop {

class Item;

class ActiveItemsStage : public engine::Component {
 public:
  engine::Ref<engine::Node> itemRoot;
  engine::Ref<engine::Node> stageTemplate;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<ActiveItemsStage>& r) {
    r.field("itemRoot", &ActiveItemsStage::itemRoot).field("stageTemplate", &ActiveItemsStage::stageTemplate);
  }

 private:
  void OnItemUpdated(Item& item);
  void Rebuild();
};

}  // namespace KeltoKit::Shop
