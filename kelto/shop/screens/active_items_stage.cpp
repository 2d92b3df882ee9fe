/*
 * Shows a fresh instance of the stage template under itemRoot, rebuilt when enabled and whenever
 * an active item reports a change. It listens to ItemUpdated only while enabled; the rebuild in
 * OnEnable() catches up with changes missed in between.
 */
#include "kelto/shop/screens/active_items_stage.h"

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/shop/item.h"
#include "kelto/shop/screens/item_preview.h"

namespace KeltoKit::Shop {

void ActiveItemsStage::OnEnable() {
  Item::ItemUpdated.add(this, &ActiveItemsStage::OnItemUpdated);
  Rebuild();
}

void ActiveItemsStage::OnDisable() { Item::ItemUpdated.remove(this, &ActiveItemsStage::OnItemUpdated); }

void ActiveItemsStage::OnItemUpdated(Item& item) {
  // In a switch the outgoing item reports first and is already inactive, so only the incoming item
  // causes a rebuild.
  if (item.active()) Rebuild();
}

void ActiveItemsStage::Rebuild() {
  if (!Manager::KeltoManager::shopManager()) return;
  engine::Node* root = itemRoot.get();
  const engine::Node* model = root ? world()->resources().loadTemplate(stageTemplate) : nullptr;
  if (!model) {
    // _reported limits this to one log line, however many updates arrive.
    if (!_reported)
      engine::log::error(describe() + ": " + (root ? "no template \"" + stageTemplate + "\"" : "itemRoot is not set") +
                         "; the stage stays empty");
    _reported = true;
    return;
  }
  ClearStage(*root);
  world()->instantiate(*model, root)->transform().localPosition = {0, 0, 0};
}

}  // namespace KeltoKit::Shop
