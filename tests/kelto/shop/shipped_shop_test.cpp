// The shop as it ships: its categories and items load from the settings asset, cover every kind
// of item the game offers, and have a name in both languages, an icon and something to show.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/render/register_render.h"
#include "engine/resources.h"
#include "engine/scene_file.h"
#include "kelto/core/game_settings.h"
#include "kelto/register.h"
#include "kelto/shop/item_purchasable.h"
#include "kelto/shop/item_unlockable.h"
#include "kelto/shop/item_upgradable.h"
#include "support/shipped_assets.h"

namespace kelto_shop_test {
namespace {

using KeltoKit::Manager::GameSettings;
using KeltoKit::Shop::Item;
using KeltoKit::Shop::ItemPurchasable;
using KeltoKit::Shop::ItemUnlockable;
using KeltoKit::Shop::ItemUpgradable;

// The table is an object whose "items" array holds entries with a "key" each. A file that is
// missing or is not JSON makes parse throw, which gtest reports as a failure of the calling test.
std::set<std::string> textKeys(const std::string& table) {
  nlohmann::json json = nlohmann::json::parse(std::ifstream(testing_support::shippedAssets() / "localization" / table));
  std::set<std::string> keys;
  for (const auto& entry : json["items"]) keys.insert(entry["key"].get<std::string>());
  return keys;
}

// What an item offers the player, in words that name each way of getting it.
std::string kindOf(const Item& item) {
  // The derived kinds are tried first and a plain Item is what remains, so defaultItem counts only
  // for plain items: an upgradable item that is also a default is still "upgrade".
  if (const auto* bought = dynamic_cast<const ItemPurchasable*>(&item))
    return bought->type == ItemPurchasable::Type::PURCHASE ? "coins" : "store";
  // The enum value serves as the index into its table of names, so LOGINS becomes "unlock LOGINS".
  // The test below spells its expected kinds in this form.
  if (const auto* unlockable = dynamic_cast<const ItemUnlockable*>(&item))
    return std::string("unlock ") + std::string(engine::EnumNames<ItemUnlockable::Type>::names[static_cast<std::size_t>(unlockable->type)]);
  if (dynamic_cast<const ItemUpgradable*>(&item)) return "upgrade";
  return item.defaultItem ? "default" : "granted";
}

class ShippedShop : public ::testing::Test {
 protected:
  // Reads the settings' shop alone: the rest (levels, screens) is other tests' business.
  void SetUp() override {
    KeltoKit::registerComponents();
    engine::registerRenderComponents();
    const nlohmann::json shipped =
        nlohmann::json::parse(std::ifstream(testing_support::shippedAssets() / "settings/KeltoSettings.json"));
    engine::SceneFile file(resources, "settings/KeltoSettings.json");
    try {
      // readRecord hands the record back as a pointer to void. The static cast is right only
      // because the callback passed here creates a GameSettings; the two types must change
      // together.
      settings = std::static_pointer_cast<GameSettings>(
          file.readRecord({{"shopItems", shipped.at("shopItems")}}, [](const engine::Json& json, engine::LoadContext& context) {
            auto record = std::make_shared<GameSettings>();
            engine::readFields(record.get(), engine::recordFields<GameSettings>(), json, context, "settings");
            return std::shared_ptr<void>(record);
          }));
    } catch (const engine::LoadError& error) {
      // A fatal failure in SetUp keeps the test body from running, so the tests can use settings
      // without checking it for null.
      FAIL() << error.what();
    }
  }
  engine::Resources resources{testing_support::shippedAssets()};
  std::shared_ptr<GameSettings> settings;
};

TEST_F(ShippedShop, OffersEveryWayOfGettingAnItemInAtLeastTwoCategories) {
  ASSERT_GE(settings->shopItems.size(), 2u);
  std::set<std::string> kinds, ids;
  std::size_t items = 0;
  for (const auto& category : settings->shopItems) {
    int defaults = 0;
    for (const auto& item : category.items) {
      kinds.insert(kindOf(*item));
      // The set spans all categories, so an id may not be repeated in another category either.
      EXPECT_TRUE(ids.insert(item->id).second) << item->id << " is listed twice";
      // The flag adds 0 or 1, whatever the item's kind, so an upgradable default counts here too.
      defaults += item->defaultItem;
      ++items;
    }
    EXPECT_EQ(defaults, 1) << category.name << " needs one item to start with";
  }
  EXPECT_GE(items, 10u);
  // "store" is not in this list: a shop without an item of that kind still passes.
  for (const char* kind : {"default", "granted", "coins", "unlock LOGINS", "unlock PROGRESS", "unlock USER_PREF", "upgrade"})
    EXPECT_TRUE(kinds.contains(kind)) << "no item of the kind " << kind;
}

TEST_F(ShippedShop, EveryCategoryAndItemHasBothTextsAnIconAndAnItemToShow) {
  for (const char* table : {"en.json", "zh-Hans.json"}) {
    const std::set<std::string> keys = textKeys(table);
    for (const auto& category : settings->shopItems) {
      EXPECT_TRUE(keys.contains(category.name)) << table << " has no " << category.name;
      EXPECT_TRUE(category.sprite) << category.name;
      for (const auto& item : category.items) {
        EXPECT_TRUE(keys.contains(item->id)) << table << " has no " << item->id;
        for (const auto& attribute : item->attributes) EXPECT_TRUE(keys.contains(attribute.label)) << attribute.label;
      }
    }
  }
  // Icons and templates do not depend on the language, so they are checked once, outside the loop
  // over the text tables.
  for (const auto& category : settings->shopItems)
    for (const auto& item : category.items) {
      EXPECT_TRUE(item->sprite) << item->id;
      EXPECT_TRUE(item->itemTemplate) << item->id;
    }
}

// The daily reward and the spin wheel give the first item not yet owned; granted-only items
// listed first in their category are what those rewards hand out before anything that can be bought.
TEST_F(ShippedShop, GrantedOnlyItemsComeFirstAfterTheDefault) {
  for (const auto& category : settings->shopItems) {
    // Starts anew for each category, as the order matters only within one. Granted, coins, granted
    // fails at the third item; default, granted, coins passes.
    bool otherSeen = false;
    for (const auto& item : category.items) {
      const std::string kind = kindOf(*item);
      // Skipped wherever it stands, so this test does not fix the place of the default item.
      if (kind == "default") continue;
      if (kind == "granted") {
        EXPECT_FALSE(otherSeen) << item->id << " comes after an item the player can get otherwise";
      } else {
        otherSeen = true;
      }
    }
  }
}

TEST_F(ShippedShop, TheUpgradeSellsAHundredLevelsThatNeverCostMoreThanAThousandCoins) {
  const ItemUpgradable* perk = nullptr;
  // Keeps the last upgradable item found, and null when there is none, which the ASSERT below
  // catches.
  for (const auto& category : settings->shopItems)
    for (const auto& item : category.items)
      if (auto* upgradable = dynamic_cast<const ItemUpgradable*>(item.get())) perk = upgradable;
  ASSERT_TRUE(perk);
  EXPECT_EQ(perk->maxLevel, 100) << "the coin bonus tops out at +100%";
  // The last purchase is made at the level below the maximum, so the highest price is the one at
  // level 99. As long as scaleFactor and growAmount are not negative the price never falls with
  // the level, and this single check covers all the lower ones.
  const float top = static_cast<float>(perk->maxLevel - 1);
  // The price at level L is (scaleFactor * L + growAmount) * L + basePrice. With 0.01, 1 and 50,
  // for example, level 99 costs (0.99 + 1) * 99 + 50 = 247.01.
  EXPECT_LE((perk->scaleFactor * top + static_cast<float>(perk->growAmount)) * top + static_cast<float>(perk->basePrice),
            1000.0f);
}

}  // namespace
}  // namespace kelto_shop_test
