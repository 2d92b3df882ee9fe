/*
 * Applies the shop's active items to the car as it wakes, and works out the coin bonus of a won
 * level. Both uses look the item up by category through the shop's single instance, and an absent
 * shop, category or item means no change. The bonus function keeps no state and does not need a
 * PlayerLoadout.
 */
#include "games/crossing/player_loadout.h"

#include <cstdint>
#include <vector>

#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "games/crossing/crossing_tags.h"
#include "kelto/shop/item_upgradable.h"
#include "kelto/shop/shop_manager.h"

using KeltoKit::Shop::Item;
using KeltoKit::Shop::ShopManager;

namespace {

// The active item of `category` when it has a template to show.
const Item* activeItemWithTemplate(std::string_view category) {
  ShopManager* shop = ShopManager::instance();
  if (category.empty() || !shop) return nullptr;
  const Item* item = shop->FindActiveItem(category);
  return item && item->itemTemplate ? item : nullptr;
}

}  // namespace

void PlayerLoadout::Awake() {
  // The body goes on first, so that the paint also reaches the tagged meshes of the new shape.
  putOnBody();
  putOnPaint();
}

void PlayerLoadout::putOnBody() {
  const Item* body = activeItemWithTemplate(bodyCategory);
  if (!body) return;
  if (!shapeRoot) {
    engine::log::error(describe() + ": no shapeRoot to put the body " + body->id + " under");
    return;
  }
  // Hidden at once: destruction waits for the end of the frame.
  for (std::size_t i = shapeRoot->childCount(); i-- > 0;) {
    // Going from last to first, a removal cannot shift the children still to be visited.
    engine::Node* part = shapeRoot->child(i);
    part->setActive(false);
    world()->destroy(part);
  }
  world()->instantiate(*body->itemTemplate, shapeRoot.get());
}

void PlayerLoadout::putOnPaint() {
  const Item* paint = activeItemWithTemplate(paintCategory);
  if (!paint) return;
  const auto* swatch = paint->itemTemplate->getComponentInChildren<engine::MeshRenderer>(true);
  if (!swatch) {
    engine::log::error(describe() + ": the template of the paint " + paint->id + " has no mesh to take its material from");
    return;
  }
  std::vector<engine::MeshRenderer*> meshes;
  node().getComponentsInChildren(meshes);
  for (engine::MeshRenderer* mesh : meshes) {
    if (mesh->node().tag != crossing_tags::kPaint) continue;
    // The swatch's shared material comes first; its own material is used only when there is no
    // shared one.
    if (swatch->sharedMaterial) {
      mesh->setSharedMaterial(swatch->sharedMaterial);
    } else {
      mesh->setMaterial(swatch->material);
    }
  }
}

int coinsWithShopBonus(int coins, std::string_view category) {
  ShopManager* shop = ShopManager::instance();
  if (category.empty() || !shop || coins <= 0) return coins;
  // The cast gives null both for no active item and for one that is not upgradable, so a single
  // test covers the two.
  const auto* perk = dynamic_cast<const KeltoKit::Shop::ItemUpgradable*>(shop->FindActiveItem(category));
  if (!perk || perk->level() <= 0) return coins;
  // Adding 99 before dividing rounds up: 50 coins at level 3 give (150 + 99) / 100 = 2, not 1. The
  // product is formed in 64 bits because it could overflow an int.
  const std::int64_t bonus = (static_cast<std::int64_t>(coins) * perk->level() + 99) / 100;
  const std::int64_t total = coins + bonus;
  // A total beyond the int range is capped instead of wrapping to a negative amount.
  return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}
