/*
 * While enabled, listens for item updates and hands each active item to ShowItemOnStage, which
 * replaces the previous copy; updates of inactive items are ignored, so the last one shown stays.
 */
#include "kelto/shop/screens/player_preview.h"

#include "engine/log.h"
#include "kelto/shop/item.h"
#include "kelto/shop/screens/item_preview.h"

namespace KeltoKit::Shop {

void PlayerPreview::OnEnable() { Item::ItemUpdated.add(this, &PlayerPreview::OnItemUpdated); }
void PlayerPreview::OnDisable() { Item::ItemUpdated.remove(this, &PlayerPreview::OnItemUpdated); }

void PlayerPreview::OnItemUpdated(Item& item) {
  if (!item.active()) return;
  engine::Node* root = itemRoot.get();
  if (!root) {
    engine::log::error(describe() + ": itemRoot is not set; the item is not shown");
    return;
  }
  ShowItemOnStage(*root, item);
}

}  // namespace KeltoKit::Shop
