/*
 * Puts a copy of an item's template on a stage node, replacing what stood there. The two free
 * functions do the work and are shared with PlayerPreview; ItemPreview decides when to call them,
 * once in Start and then on each update of an active item in its category.
 */
#include "kelto/shop/screens/item_preview.h"

#include "engine/log.h"
#include "engine/world.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/shop/item.h"
#include "kelto/shop/shop_manager.h"

namespace KeltoKit::Shop {

void ClearStage(engine::Node& itemRoot) {
  engine::World* world = itemRoot.world();
  if (!world) return;
  // The index stays valid because destroyed children remain in the list until the frame ends.
  // Skipping inactive ones also keeps a second call in the same frame from destroying a child
  // twice.
  for (std::size_t i = 0; i < itemRoot.childCount(); ++i) {
    engine::Node* child = itemRoot.child(i);
    if (!child->activeSelf()) continue;
    child->setActive(false);  // gone from the picture now, freed at the end of the frame
    world->destroy(child);
  }
}

void ShowItemOnStage(engine::Node& itemRoot, const Item& item) {
  engine::World* world = itemRoot.world();
  if (!world) return;
  ClearStage(itemRoot);
  const engine::Node* itemTemplate = item.itemTemplate.get();
  if (!itemTemplate) {
    engine::log::error("shop item \"" + item.id + "\" has no itemTemplate; the preview stays empty");
    return;
  }
  engine::Node* copy = world->instantiate(*itemTemplate, &itemRoot);
  copy->transform().localPosition = {0, 0, 0};
}

void ItemPreview::Reflect(engine::Reflection<ItemPreview>& r) {
  r.field("itemRoot", &ItemPreview::itemRoot).field("categoryName", &ItemPreview::categoryName);
}

void ItemPreview::OnEnable() { Item::ItemUpdated.add(this, &ItemPreview::OnItemUpdated); }
void ItemPreview::OnDisable() { Item::ItemUpdated.remove(this, &ItemPreview::OnItemUpdated); }

// Covers the item that was already active before this component began listening for updates.
void ItemPreview::Start() {
  ShopManager* shop = Manager::KeltoManager::shopManager();
  if (!shop) return;
  if (const Item* active = shop->FindActiveItem(categoryName)) Show(*active);
}

// An item being switched off is ignored, so its copy stays until another item of the category
// becomes active.
void ItemPreview::OnItemUpdated(Item& item) {
  if (item.active() && item.category() == categoryName) Show(item);
}

void ItemPreview::Show(const Item& item) {
  engine::Node* root = itemRoot.get();
  if (!root) {
    engine::log::error(describe() + ": itemRoot is not set; the item is not shown");
    return;
  }
  ShowItemOnStage(*root, item);
}

}  // namespace KeltoKit::Shop
