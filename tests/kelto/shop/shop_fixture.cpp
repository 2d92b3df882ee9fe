/*
 * Prepares a small game on disk, puts a shop into its settings and gives tests access to the
 * running result. The constructor writes the base game's assets; the write and set methods then
 * add item files and replace the shop list, which has to happen before bootShop() reads them.
 * After booting, the lookups and coin helpers work on the live shop manager and KeltoManager, so
 * they must not be called earlier.
 */
#include "shop_fixture.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "kelto/core/kelto_manager.h"
#include "support/test_game.h"

namespace kelto_shop_test {

using KeltoKit::Manager::KeltoManager;
using KeltoKit::Shop::Item;

ShopWorld::ShopWorld() {
  testing_support::registerTestGame();
  testing_support::writeTestGame(assets);
}

// writeItem("a", "\"cost\": 5") writes {"id": "a", "cost": 5}. The comma is added only when there
// are fields, as JSON allows none before the closing brace.
void ShopWorld::writeItem(std::string_view id, std::string_view fields) const {
  writeAsset("shop/" + std::string(id) + ".json",
             "{\"id\": \"" + std::string(id) + "\"" + (fields.empty() ? "" : ", ") + std::string(fields) + "}");
}

void ShopWorld::setShop(std::string_view categoriesJson) const {
  std::ifstream file(assets / "settings/KeltoSettings.json");
  std::stringstream text;
  text << file.rdbuf();
  // Only shopItems is replaced; the other settings stay, and the ordered type keeps their order.
  // Text that is not valid JSON makes parse throw.
  nlohmann::ordered_json settings = nlohmann::ordered_json::parse(text.str());
  settings["shopItems"] = nlohmann::ordered_json::parse(categoriesJson);
  writeAsset("settings/KeltoSettings.json", settings.dump(2));
}

void ShopWorld::writeStandardShop() const {
  writeItem("paint_white", R"("defaultItem": true)");
  writeItem("paint_red", R"("kind": "ItemPurchasable", "type": "PURCHASE", "currencyIndex": 0, "cost": 100)");
  writeItem("paint_gold", R"("kind": "ItemPurchasable", "type": "IAP", "cost": 5000)");
  writeItem("paint_blue", R"("kind": "ItemUnlockable", "type": "LOGINS", "threshold": 3)");
  writeItem("body_box", R"("defaultItem": true)");
  writeItem("body_wedge", R"("defaultItem": true)");
  writeItem("body_van", R"("kind": "ItemUnlockable", "type": "USER_PREF", "key": "level-0-2", "threshold": 0)");
  writeItem("body_truck", R"("kind": "ItemUnlockable", "type": "PROGRESS", "threshold": 2)");
  // By its formula the levels 0, 1 and 2 cost 100, 120.5 and 142.
  writeItem("perk_coins", R"("kind": "ItemUpgradable", "defaultItem": true, "currencyIndex": 0,
                              "basePrice": 100, "scaleFactor": 0.5, "growAmount": 20, "maxLevel": 3)");
  setShop(R"([
    {"name": "paints", "items": [{"asset": "shop/paint_white.json"}, {"asset": "shop/paint_red.json"},
                                 {"asset": "shop/paint_gold.json"}, {"asset": "shop/paint_blue.json"}]},
    {"name": "bodies", "items": [{"asset": "shop/body_box.json"}, {"asset": "shop/body_wedge.json"},
                                 {"asset": "shop/body_van.json"}, {"asset": "shop/body_truck.json"}]},
    {"name": "perks", "items": [{"asset": "shop/perk_coins.json"}]},
    {"name": "empty", "items": []}])");
}

void ShopWorld::bootShop() {
  bootApp(2);
  // Checked first because shop() dereferences the instance.
  ASSERT_TRUE(KeltoKit::Shop::ShopManager::instance()) << "the app manager added no shop manager";
  ASSERT_TRUE(shop().isBound());
}

Item& ShopWorld::item(std::string_view category, std::string_view id) {
  const auto& groups = shop().groupDictionary();
  auto group = groups.find(category);
  if (group != groups.end())
    for (Item* candidate : group->second)
      if (candidate->id == id) return *candidate;
  // ADD_FAILURE marks the test as failed but lets it run on, so there must still be an object to
  // refer to; the static item outlives the call.
  ADD_FAILURE() << "no item " << id << " in " << category;
  static Item none;
  return none;
}

int ShopWorld::coins() { return KeltoManager::instance()->GetCurrency(0); }

// UpdateCurrency takes a change, not a total: with 30 coins held, setCoins(100) passes 70 and
// setCoins(10) passes -20.
void ShopWorld::setCoins(int amount) { KeltoManager::instance()->UpdateCurrency(amount - coins(), 0); }

}  // namespace kelto_shop_test
