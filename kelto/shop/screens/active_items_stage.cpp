#include "kelto/shop/screens/active_items_stage.h"

#include "engine/log.h"
#include "engine/world.h"
#include "kelto/shop/item.h"
#include "kelto/shop/screens/item_preview.h"

namespace KeltoKit::Shop {

void ActiveItemsStage::OnEnable() {
  Item::ItemUpdated.add(this, &ActiveItemsStage::OnItemUpdated);
  Rebuild();
}

void ActiveItemsStage::OnDisable() { Item::ItemUpdated.remove(this, &ActiveItemsStage::OnItemUpdated); }

void ActiveItemsStage::OnItemUpdated(Item& item) {
  if (item.active()) Rebuild();
}

void ActiveItemsStage::Rebuild() {
  engine::Node* root = itemRoot.get();
  const engine::Node* model = stageTemplate.get();
  if (!root || !model) {
    engine::log::error(describe() + ": itemRoot and stageTemplate must be set; the stage stays empty");
    return;
  }
  ClearStage(*root);
  world()->instantiate(*model, root)->transform().localPosition = {0, 0, 0};
}

}  // namespace KeltoKit::Shop
