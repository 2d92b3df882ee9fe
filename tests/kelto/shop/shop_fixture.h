#pragma once
// The test game (support/test_game.h) with a shop in its settings: item files under "shop/" and
// categories of them, written before booting.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "kelto/shop/item.h"
#include "kelto/shop/shop_manager.h"
#include "support/app_world.h"

namespace kelto_shop_test {

class ShopWorld : public ::testing::Test, public testing_support::AppWorld {
 protected:
  ShopWorld();

  // Writes "shop/<id>.json": `fields` (without braces) with the id added.
  void writeItem(std::string_view id, std::string_view fields) const;
  // Sets the settings' shopItems to `categoriesJson` (a JSON array).
  void setShop(std::string_view categoriesJson) const;
  // The standard shop below, written and set.
  void writeStandardShop() const;
  // Boots the app and checks that the shop manager bound the items.
  void bootShop();

  static KeltoKit::Shop::ShopManager& shop() { return *KeltoKit::Shop::ShopManager::instance(); }
  // The bound item of that id in the standard shop; fails the test when missing.
  static KeltoKit::Shop::Item& item(std::string_view category, std::string_view id);
  template <class Kind>
  static Kind& itemAs(std::string_view category, std::string_view id) {
    auto* kind = dynamic_cast<Kind*>(&item(category, id));
    if (!kind) ADD_FAILURE() << id << " is not of the wanted kind";
    return *kind;
  }
  static int coins();
  static void setCoins(int amount);
};

// The standard shop:
//   "paints": paint_white (Item, default), paint_red (PURCHASE 100 coins), paint_gold (IAP),
//             paint_blue (LOGINS >= 3)
//   "bodies": body_box (Item, default), body_wedge (Item, default: the later default wins),
//             body_van (USER_PREF "level-0-2" > 0), body_truck (PROGRESS >= 2)
//   "perks":  perk_coins (ItemUpgradable 100 + (0.5 L + 20) L coins, max level 3, default)
//   "empty":  no items

}  // namespace kelto_shop_test
