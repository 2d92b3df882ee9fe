#pragma once
// A category of the shop in the settings asset: a name, a tab icon and its items in display
// order.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflection.h"
#include "engine/sprite.h"
#include "kelto/shop/item.h"

namespace KeltoKit::Shop {

struct ItemCategory {
  std::string name;  // the category's key and the localization key of its label
  std::shared_ptr<const engine::Sprite> sprite;
  std::vector<std::shared_ptr<Item>> items;  // never null (see the list's reader in item.h)

  // Any of its items is active / notable.
  bool active() const;
  bool notable() const;

  static void Reflect(engine::Reflection<ItemCategory>& r) {
    r.field("name", &ItemCategory::name).field("sprite", &ItemCategory::sprite).field("items", &ItemCategory::items);
  }
};

}  // namespace KeltoKit::Shop
