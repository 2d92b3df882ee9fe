// Items as designer data: read by kind from item files or inline, shared between categories that
// name the same file, written back with their kind, and refused with one line when bad.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/reflection_json.h"
#include "engine/resources.h"
#include "kelto/core/game_settings.h"
#include "kelto/shop/item_purchasable.h"
#include "kelto/shop/item_unlockable.h"
#include "kelto/shop/item_upgradable.h"
#include "support/temp_folder.h"

namespace kelto_shop_test {
namespace {

using KeltoKit::Manager::GameSettings;
using KeltoKit::Shop::Item;
using KeltoKit::Shop::ItemPurchasable;
using KeltoKit::Shop::ItemUnlockable;
using KeltoKit::Shop::ItemUpgradable;
using testing_support::TempFolder;
using testing_support::writeFile;

// Gives each test a temporary asset folder and a resource loader rooted in it. A test writes its
// item files first, then calls load() with the shopItems array as text; load() wraps that in a
// settings file and returns the parsed record, or null when the settings are refused.
class ItemData : public ::testing::Test {
 protected:
  void write(const std::string& path, const std::string& text) const { writeFile(folder.path() / path, text); }
  // Each call reads a settings file of its own: a record file is read once per path.
  std::shared_ptr<GameSettings> load(const std::string& shopItems) {
    const std::string path = "settings" + std::to_string(++loads) + ".json";
    write(path, R"({"shopItems": )" + shopItems + "}");
    return resources.loadRecord<GameSettings>(path);
  }

  // Declared before resources, which is built from its path; members are also destroyed in
  // reverse, so the folder outlives the loader.
  TempFolder folder;
  engine::Resources resources{folder.path()};
  int loads = 0;
};

TEST_F(ItemData, EachKindIsReadWithItsFieldsFromFilesOrInline) {
  write("shop/red.json", R"({"kind": "ItemPurchasable", "id": "red", "type": "IAP", "currencyIndex": 1, "cost": 250,
                             "attributes": [{"label": "SPEED", "value": 0.75}]})");
  write("shop/perk.json", R"({"kind": "ItemUpgradable", "id": "perk", "basePrice": 10, "scaleFactor": 1.5,
                              "growAmount": 4, "maxLevel": 9})");
  // Two items are inline and two come from files, and the order of the array is the order checked
  // below. The first names no kind and is therefore read as a plain Item.
  auto settings = load(R"([{"name": "paints", "items": [
      {"id": "white", "defaultItem": true},
      {"asset": "shop/red.json"},
      {"kind": "ItemUnlockable", "id": "van", "type": "USER_PREF", "key": "level-0-4", "threshold": 0.5},
      {"asset": "shop/perk.json"}]}])");
  ASSERT_TRUE(settings);
  const auto& items = settings->shopItems.at(0).items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0]->kindName(), "Item");
  EXPECT_TRUE(items[0]->defaultItem);

  // The cast succeeds only if the reader created the class that "kind" names, so it is asserted
  // before the kind's own fields are read through the pointer.
  auto* red = dynamic_cast<ItemPurchasable*>(items[1].get());
  ASSERT_TRUE(red);
  EXPECT_EQ(red->type, ItemPurchasable::Type::IAP);
  EXPECT_EQ(red->currencyIndex, 1);
  EXPECT_EQ(red->cost, 250);
  ASSERT_EQ(red->attributes.size(), 1u);
  EXPECT_EQ(red->attributes[0].label, "SPEED");
  EXPECT_FLOAT_EQ(red->attributes[0].value, 0.75f);

  auto* van = dynamic_cast<ItemUnlockable*>(items[2].get());
  ASSERT_TRUE(van);
  EXPECT_EQ(van->type, ItemUnlockable::Type::USER_PREF);
  EXPECT_EQ(van->key, "level-0-4");
  EXPECT_FLOAT_EQ(van->threshold, 0.5f);

  auto* perk = dynamic_cast<ItemUpgradable*>(items[3].get());
  ASSERT_TRUE(perk);
  EXPECT_EQ(perk->basePrice, 10);
  EXPECT_FLOAT_EQ(perk->scaleFactor, 1.5f);
  EXPECT_EQ(perk->growAmount, 4);
  EXPECT_EQ(perk->maxLevel, 9);
}

TEST_F(ItemData, AFileNamedByTwoCategoriesIsOneItem) {
  write("shop/red.json", R"({"id": "red"})");
  auto settings = load(R"([{"name": "a", "items": [{"asset": "shop/red.json"}]},
                           {"name": "b", "items": [{"asset": "shop/red.json"}]}])");
  ASSERT_TRUE(settings);
  // Compares the pointers, not the contents: two equal copies of red.json would fail here.
  EXPECT_EQ(settings->shopItems[0].items[0], settings->shopItems[1].items[0]);
}

TEST_F(ItemData, AnItemIsWrittenWithItsKindAndReadsBackTheSame) {
  auto settings = load(R"([{"name": "perks", "items": [{"kind": "ItemUpgradable", "id": "perk", "basePrice": 7,
                                                        "scaleFactor": 0.25, "growAmount": 3}]}])");
  ASSERT_TRUE(settings);
  engine::OrderedJson written;
  // Writes through the pointer to the base class, so the fields of ItemUpgradable reach the JSON
  // only if the codec goes by the item's real kind. That is why basePrice is checked as well as
  // "kind".
  engine::FieldCodec<std::shared_ptr<Item>>::write(settings->shopItems[0].items[0], written);
  EXPECT_EQ(written["kind"], "ItemUpgradable");
  EXPECT_EQ(written["basePrice"], 7);
  write("shop/copy.json", written.dump());
  // The settings record returned by load() is a temporary; the shared pointer taken from it keeps
  // the item alive for the checks that follow.
  auto copy = std::dynamic_pointer_cast<ItemUpgradable>(
      load(R"([{"name": "perks", "items": [{"asset": "shop/copy.json"}]}])")->shopItems.at(0).items.at(0));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->id, "perk");
  EXPECT_FLOAT_EQ(copy->scaleFactor, 0.25f);
  EXPECT_EQ(copy->growAmount, 3);
}

TEST_F(ItemData, EveryKindReadsBackAsItself) {
  auto settings = load(R"([{"name": "all", "items": [{"id": "a"}, {"kind": "ItemPurchasable", "id": "b"},
                           {"kind": "ItemUnlockable", "id": "c"}, {"kind": "ItemUpgradable", "id": "d"}]}])");
  ASSERT_TRUE(settings);
  // Each item is written to a file named after its id and read back through a settings file of its
  // own, so no two rounds share a path.
  for (const auto& item : settings->shopItems[0].items) {
    engine::OrderedJson written;
    engine::FieldCodec<std::shared_ptr<Item>>::write(item, written);
    write("shop/" + item->id + ".json", written.dump());
    auto copy = load(R"([{"name": "one", "items": [{"asset": "shop/)" + item->id + R"(.json"}]}])");
    ASSERT_TRUE(copy) << written.dump();
    const Item& read = *copy->shopItems.at(0).items.at(0);
    // kindName() is the name used in the data, while typeid compares the real classes. Both are
    // checked, as a kind could report the right name and still be built as another class. typeid
    // looks at the object behind the reference because Item is polymorphic.
    EXPECT_EQ(read.kindName(), item->kindName());
    EXPECT_EQ(typeid(read), typeid(*item));
  }
}

// One way for an item file to be bad, with the text the error must contain. The name becomes the
// last part of the test's name, so it has to be unique and made of letters, digits or underscores.
struct BadItemCase {
  const char* name;
  const char* fileText;  // of shop/bad.json; nullptr: no such file
  const char* reason;    // a fragment of the one error line
};

class BadItemFile : public ItemData, public ::testing::WithParamInterface<BadItemCase> {};

TEST_P(BadItemFile, IsLeftOutOfItsCategoryWithOneLine) {
  const BadItemCase& c = GetParam();
  write("shop/good.json", R"({"id": "good"})");
  // A null text leaves the file unwritten, which is how the "Missing" case comes about.
  if (c.fileText) write("shop/bad.json", c.fileText);
  // Starts before the load, so that the lines counted below are those the load itself logs.
  engine::LogCapture capture;
  auto settings = load(R"([{"name": "paints", "items": [{"asset": "shop/bad.json"}, {"asset": "shop/good.json"}]}])");
  ASSERT_TRUE(settings);
  // With exactly one line logged, the two counts after this must both match that same line: it
  // names the file and also gives the reason. For "NotJson" and "Missing" the reason is just the
  // path, so there the wording is left open.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "shop/bad.json"), 1);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, c.reason), 1) << capture.lines()[0].text;
  // The bad file is listed first, so finding the good item shows that reading went on after the
  // failure and that no null entry was left in the bad one's place.
  ASSERT_EQ(settings->shopItems[0].items.size(), 1u);
  EXPECT_EQ(settings->shopItems[0].items[0]->id, "good");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadItemFile,
    ::testing::Values(
        BadItemCase{"UnknownKind", R"({"kind": "ItemRented", "id": "x"})", "\"ItemRented\" is not an item kind"},
        BadItemCase{"KindNotAName", R"({"kind": 2, "id": "x"})", "an item's \"kind\" is a name"},
        BadItemCase{"NoId", R"({"kind": "ItemPurchasable", "cost": 5})", "an item needs an \"id\""},
        BadItemCase{"FieldOfAnotherKind", R"({"kind": "ItemPurchasable", "id": "x", "threshold": 3})",
                    "ItemPurchasable has no field \"threshold\""},
        BadItemCase{"CostNotANumber", R"({"kind": "ItemPurchasable", "id": "x", "cost": "cheap"})",
                    "expected a whole number"},
        BadItemCase{"UnknownUnlockType", R"({"kind": "ItemUnlockable", "id": "x", "type": "WINS"})", "WINS"},
        BadItemCase{"NotAnObject", R"([1, 2])", "an item is an object"},
        BadItemCase{"NotJson", R"({"id": )", "shop/bad.json"}, BadItemCase{"Missing", nullptr, "shop/bad.json"}),
    [](const auto& test) { return std::string(test.param.name); });

// Unlike a bad item file, which costs only its own entry, a bad item written inside the settings
// makes the whole record fail, and load() returns null.
TEST_F(ItemData, ANullOrBadInlineItemFailsTheSettingsWithOneLine) {
  for (const char* items : {R"([null])", R"([{"kind": "Gadget", "id": "x"}])"}) {
    // A new capture for each round, so the second load is not charged with the line of the first.
    engine::LogCapture capture;
    EXPECT_FALSE(load(std::string(R"([{"name": "paints", "items": )") + items + "}]")) << items;
    EXPECT_EQ(capture.count(engine::LogLevel::Error, "settings"), 1) << items;
    EXPECT_EQ(capture.lines().size(), 1u) << items;
  }
}

}  // namespace
}  // namespace kelto_shop_test
