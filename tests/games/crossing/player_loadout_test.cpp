// The shop's active items on the player's car: the active body replaces the car's shape, the
// active paint goes on its "Paint" parts, a purchase shows in the next race, and the active
// upgradable adds its level in percent to a won level's coins.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "crossing_fixture.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "games/crossing/player_loadout.h"
#include "kelto/events/game_event.h"
#include "kelto/shop/item_purchasable.h"
#include "kelto/shop/item_upgradable.h"
#include "kelto/shop/shop_manager.h"

namespace crossing_test {
namespace {

using KeltoKit::Manager::GameEvent;
using KeltoKit::Shop::Item;
using KeltoKit::Shop::ShopManager;

// The test game's car with its shape below "Shape": a painted body and an unpainted cabin.
constexpr const char* kDressedCar = R"({"name": "PlayerCar", "tag": "Player", "components": [
  {"class": "Rigidbody", "mass": 1000, "constraints": {"freezeRotationX": true, "freezeRotationY": true,
   "freezeRotationZ": true, "freezePositionX": true}},
  {"class": "BoxCollider", "size": [1.8, 1, 3.6], "friction": 0},
  {"class": "CarControl", "speed": 20, "BreakSpeed": 3, "Blast": {"ref": "PlayerCar/Blast"}},
  {"class": "PlayerLoadout", "paintCategory": "paints", "bodyCategory": "bodies", "shapeRoot": {"ref": "PlayerCar/Shape"}}],
  "children": [{"name": "Blast", "active": false},
               {"name": "Shape", "children": [
                 {"name": "Body", "tag": "Paint", "components": [{"class": "MeshRenderer", "material": {"color": "#808080"}}]},
                 {"name": "Cabin", "components": [{"class": "MeshRenderer", "material": {"color": "#f4f4f4"}}]}]}]})";

// A colour as the asset reader makes it of "#rrggbb".
engine::Color rgb(unsigned value) {
  // Takes eight bits at a time: for 0x2050ff, shift 16 gives 0x20 = 32, so red is 32/255, about
  // 0.125; shift 8 gives 80/255, about 0.314; shift 0 gives 255/255 = 1. Alpha is fixed at 1.
  auto channel = [value](int shift) { return static_cast<float>((value >> shift) & 0xffu) / 255.0f; };
  return {channel(16), channel(8), channel(0), 1.0f};
}

// A file that cannot be opened yields an empty string, on which the JSON parser in patch() throws.
std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Prepares the assets in the constructor, so a test can still patch them before it boots the app.
// After that the order is bootShop(), race(), and then purchases or a win. The loadout is applied
// when the car is built, so a purchase made during a race needs a restart to show.
class PlayerLoadoutTest : public GameWorld {
 protected:
  // The base class constructor has already run, so the settings and scene files that patch() reads
  // are in place.
  PlayerLoadoutTest() {
    writeAsset("templates/PlayerCar.json", kDressedCar);
    writeAsset("materials/blue.json", R"({"color": "#2050ff"})");
    writeAsset("templates/paint_blue.json",
               R"({"name": "BlueSwatch", "components": [{"class": "MeshRenderer", "sharedMaterial": {"asset": "materials/blue.json"}}]})");
    // Green carries its colour inline, while blue refers to a shared material asset, so the two
    // paints cover both ways a swatch can name its material.
    writeAsset("templates/paint_green.json",
               R"({"name": "GreenSwatch", "components": [{"class": "MeshRenderer", "material": {"color": "#10c040"}}]})");
    // VanBody has no material of its own, so a green body can only come from the paint. VanRoof
    // lacks the "Paint" tag and has to keep its white.
    writeAsset("templates/body_van.json", R"({"name": "VanShape", "children": [
      {"name": "VanBody", "tag": "Paint", "components": [{"class": "MeshRenderer"}]},
      {"name": "VanRoof", "components": [{"class": "MeshRenderer", "material": {"color": "#ffffff"}}]}]})");
    // Each group has a default item, which is active without a purchase. body_plain deliberately
    // has no itemTemplate, which is the case where the car keeps its own shape.
    patch("settings/KeltoSettings.json", [](nlohmann::ordered_json& settings) {
      settings["shopItems"] = nlohmann::ordered_json::parse(R"([
        {"name": "paints", "items": [
          {"id": "paint_blue", "defaultItem": true, "itemTemplate": {"asset": "templates/paint_blue.json"}},
          {"kind": "ItemPurchasable", "id": "paint_green", "cost": 50, "itemTemplate": {"asset": "templates/paint_green.json"}}]},
        {"name": "bodies", "items": [
          {"id": "body_plain", "defaultItem": true},
          {"kind": "ItemPurchasable", "id": "body_van", "cost": 50, "itemTemplate": {"asset": "templates/body_van.json"}}]},
        {"name": "perks", "items": [{"kind": "ItemUpgradable", "id": "perk_coins", "defaultItem": true}]}])");
    });
    // Writes to the node's first component, so GameManager has to stay first in the scene's
    // component list.
    patch("scenes/Game.json", [](nlohmann::ordered_json& scene) {
      for (auto& node : scene["nodes"])
        if (node["name"] == "GameManager") node["components"][0]["coinBonusCategory"] = "perks";
    });
  }

  // Reads, changes and rewrites one asset. It affects only what is loaded afterwards, so call it
  // before the app boots.
  template <class Change>
  void patch(const std::string& path, Change change) const {
    auto json = nlohmann::ordered_json::parse(readText(assets / path));
    change(json);
    writeAsset(path, json.dump());
  }

  // Boots the app and leaves it in the main scene with the shop bound.
  void bootShop() {
    bootApp(2);
    ASSERT_TRUE(ShopManager::instance());
    ASSERT_TRUE(ShopManager::instance()->isBound());
  }
  // Starts level 0 in the booted app and steps until it is built.
  void race() {
    // Physics is attached once, to the booted world, and before the level is built; a second call
    // keeps the same system.
    if (!physics) physics.emplace(*world);
    // The level is chosen before the start is announced, and the frames that follow build it.
    GameEvent::LevelSelected(0);
    GameEvent::GameStarted();
    step(3);
  }
  // Never returns a missing item: an unknown category makes at() throw, and an unknown id reaches
  // the throw below.
  static Item& item(const std::string& category, const std::string& id) {
    for (Item* candidate : ShopManager::instance()->groupDictionary().at(category))
      if (candidate->id == id) return *candidate;
    throw std::runtime_error("no item " + id);
  }
  void buyAndWear(const std::string& category, const std::string& id) {
    // Credits 50, the cost of each purchasable item in the settings above, so the purchase does
    // not depend on the starting balance.
    manager().UpdateCurrency(50, 0);
    auto& bought = dynamic_cast<KeltoKit::Shop::ItemPurchasable&>(item(category, id));
    ASSERT_TRUE(bought.Purchase());
    // Buying and wearing are separate steps here; the loadout looks at the active item.
    bought.Activate();
  }
  engine::Node* shape() { return player()->findChild("Shape"); }
  // The colour drawn by the mesh of the part `name` of the car's shape.
  engine::Color partColor(const std::string& shapeChild, const std::string& part = "") {
    // With an empty `part` the child itself is read, otherwise a node below it. A missing node
    // fails the test and gives a default colour instead of being dereferenced.
    engine::Node* node = shape()->findChild(shapeChild);
    if (node && !part.empty()) node = node->findChild(part);
    EXPECT_TRUE(node) << shapeChild << "/" << part;
    return node ? node->getComponent<engine::MeshRenderer>()->drawnMaterial().color : engine::Color{};
  }
};

TEST_F(PlayerLoadoutTest, TheDefaultsDressTheCarAndAShapeWithoutTemplateStaysTheDesigners) {
  bootShop();
  race();
  ASSERT_TRUE(player());
  ASSERT_EQ(shape()->childCount(), 2u) << "the default body has no template: the designer's shape stays";
  EXPECT_EQ(partColor("Body"), rgb(0x2050ff)) << "the default paint";
  EXPECT_EQ(partColor("Cabin"), rgb(0xf4f4f4)) << "not a painted part";
}

TEST_F(PlayerLoadoutTest, APurchaseShowsInTheNextRace) {
  bootShop();
  race();
  buyAndWear("paints", "paint_green");
  buyAndWear("bodies", "body_van");
  EXPECT_EQ(partColor("Body"), rgb(0x2050ff)) << "the race under way keeps its car";

  // The restart builds the car anew, and only then are the new paint and body picked up.
  gameManager().Restart();
  step(3);
  ASSERT_TRUE(player());
  ASSERT_EQ(shape()->childCount(), 1u) << "the van's shape replaced the designer's";
  EXPECT_EQ(shape()->child(0)->name(), "VanShape");
  EXPECT_EQ(partColor("VanShape", "VanBody"), rgb(0x10c040));
  EXPECT_EQ(partColor("VanShape", "VanRoof"), rgb(0xffffff));
}

TEST_F(PlayerLoadoutTest, WithoutAShopTheCarIsTheDesigners) {
  // Has to come before bootApp(), which reads the settings. The car still carries its
  // PlayerLoadout component, which must then leave the grey body alone.
  patch("settings/KeltoSettings.json", [](nlohmann::ordered_json& settings) { settings.erase("shopItems"); });
  bootApp(2);
  ASSERT_FALSE(ShopManager::instance());
  race();
  ASSERT_EQ(shape()->childCount(), 2u);
  EXPECT_EQ(partColor("Body"), rgb(0x808080));
}

TEST_F(PlayerLoadoutTest, AWonLevelsCoinsGrowByTheUpgradesLevelInPercentRoundedUp) {
  bootShop();
  race();
  // -1 tells an event that was never raised from a win that paid nothing.
  int collected = -1;
  GameEvent::CurrencyCollected.add(this, [&](int count, int) { collected = count; });
  gameManager().GameWin();
  // The handler holds a reference to the local `collected`, so it must be gone before the test
  // returns.
  GameEvent::CurrencyCollected.remove(this);
  EXPECT_EQ(collected, 11) << "10 coins and 1% of them, rounded up";

  auto& perk = dynamic_cast<KeltoKit::Shop::ItemUpgradable&>(item("perks", "perk_coins"));
  struct Case {
    int level, coins, total;
  };
  // Levels 1, 10 and 11 bracket the rounding: 1% of 10 is 0.1 and 10% is exactly 1, so both add
  // one coin, while 11% is 1.1 and adds two. Level 0 adds nothing, and no coins stay no coins at
  // any level.
  for (Case c : {Case{1, 10, 11}, Case{10, 10, 11}, Case{11, 10, 12}, Case{50, 10, 15}, Case{100, 10, 20},
                 Case{0, 10, 10}, Case{5, 0, 0}}) {
    // The level is written straight into the item's saved state, which the next call reads, so no
    // upgrades have to be bought.
    perk.save()->level = c.level;
    EXPECT_EQ(coinsWithShopBonus(c.coins, "perks"), c.total) << "level " << c.level << ", " << c.coins << " coins";
  }
  EXPECT_EQ(coinsWithShopBonus(10, "paints"), 10) << "the active paint is no upgrade";
  EXPECT_EQ(coinsWithShopBonus(10, ""), 10);
}

}  // namespace
}  // namespace crossing_test
