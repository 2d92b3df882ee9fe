/*
 * Prices and sells the levels of an item. The level lives in the save record and the price is
 * computed from it on each call, so raising the level also moves cost(), EnoughCurrency() and the
 * badge on to the next price.
 */
#include "kelto/shop/item_upgradable.h"

#include <climits>

#include "engine/log.h"
#include "engine/reflection_json.h"
#include "kelto/save/game_save.h"
#include "kelto/shop/shop_host.h"

namespace KeltoKit::Shop {

void ItemUpgradable::Reflect(engine::Reflection<ItemUpgradable>& r) {
  r.inherit<Item>()
      .field("currencyIndex", &ItemUpgradable::currencyIndex)
      .field("basePrice", &ItemUpgradable::basePrice)
      .field("scaleFactor", &ItemUpgradable::scaleFactor)
      .field("growAmount", &ItemUpgradable::growAmount)
      .field("maxLevel", &ItemUpgradable::maxLevel);
}

void ItemUpgradable::writeFields(engine::OrderedJson& out) const {
  engine::writeFields(this, engine::recordFields<ItemUpgradable>(), out);
}

int ItemUpgradable::level() const {
  const GameSave::ItemSave* record = save();
  return record ? record->level : 0;
}

bool ItemUpgradable::isMaxLevel() const {
  int current = level();
  // With maxLevel 3, level 2 can still be upgraded and level 3 cannot. The INT_MAX test keeps the
  // increment in Upgrade() from overflowing when there is no limit.
  return current == INT_MAX || (maxLevel > 0 && current >= maxLevel);
}

// With scaleFactor 2, growAmount 5 and basePrice 100, level 3 costs (2 * 3 + 5) * 3 + 100 = 133;
// level 0 costs basePrice alone. A NaN price fails both comparisons of the upper check and gives
// 0.
int ItemUpgradable::cost() const {
  const float L = static_cast<float>(level());
  const float price = (scaleFactor * L + static_cast<float>(growAmount)) * L + static_cast<float>(basePrice);
  // Converting a float beyond the int range is undefined; such a price stays at the limit.
  if (!(price < 2147483648.0f)) return price > 0 ? INT_MAX : 0;
  if (price <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(price);
}

bool ItemUpgradable::EnoughCurrency() const {
  const ShopHost* host = ShopHost::current();
  return host && static_cast<float>(host->GetCurrency(currencyIndex)) >= static_cast<float>(cost());
}

bool ItemUpgradable::Upgrade() {
  GameSave::ItemSave* record = save();
  if (!record) {
    engine::log::error("ItemUpgradable: " + id + " has no save record; the upgrade is refused");
    return false;
  }
  if (isMaxLevel() || !EnoughCurrency()) return false;
  // Charged before the level goes up, because cost() follows the level.
  ShopHost::current()->UpdateCurrency(-cost(), currencyIndex);
  ++record->level;
  SaveGame();
  NoticeUpdate();
  return true;
}

}  // namespace KeltoKit::Shop
