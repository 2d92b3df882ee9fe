// The shop model over the real app manager and save: binding with defaults, the rules and
// refusals of each kind, activation within a category, and the item states across a restart.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/log.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/shop/item_purchasable.h"
#include "kelto/shop/item_unlockable.h"
#include "kelto/shop/item_upgradable.h"
#include "kelto/shop/shop_host.h"
#include "shop_fixture.h"

namespace kelto_shop_test {
namespace {

using KeltoKit::GameSave::GameSaveManager;
using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::KeltoManager;
using KeltoKit::Shop::Item;
using KeltoKit::Shop::ItemPurchasable;
using KeltoKit::Shop::ItemUnlockable;
using KeltoKit::Shop::ItemUpgradable;

// Dereferenced without a check, so the tests call it after booting an app, when the app manager
// can supply the save manager.
GameSaveManager& saveManager() { return *KeltoManager::gameSaveManager(); }

// Counts saves of the game and ItemUpdated events (with the items) while alive.
class Recorder {
 public:
  // Both events are static and outlive a test, so the listeners are keyed by this object's
  // address, and several recorders can listen side by side. Counting starts at construction: build
  // it before a boot to see what binding does, after it to see only later steps.
  Recorder() {
    GameSaveManager::OnDataSaved.add(this, [this] { ++saves; });
    Item::ItemUpdated.add(this, [this](Item& item) { updated.push_back(item.id); });
  }
  // The lambdas hold `this`, so leaving them registered would let the next save or item change
  // call into a dead recorder.
  ~Recorder() {
    GameSaveManager::OnDataSaved.remove(this);
    Item::ItemUpdated.remove(this);
  }
  int saves = 0;
  std::vector<std::string> updated;
};

using ShopModelTest = ShopWorld;

TEST_F(ShopModelTest, BindingActivatesTheLaterDefaultWhereNothingIsActiveAndSavesIt) {
  writeStandardShop();
  bootShop();
  // Addresses are compared, not ids, so the active item must be the very object the category
  // lists.
  EXPECT_EQ(shop().FindActiveItem("paints"), &item("paints", "paint_white"));
  EXPECT_EQ(shop().FindActiveItem("bodies"), &item("bodies", "body_wedge"));
  EXPECT_FALSE(item("bodies", "body_box").active());
  EXPECT_EQ(shop().FindActiveItem("perks"), &item("perks", "perk_coins"));
  EXPECT_EQ(item("paints", "paint_red").category(), "paints");
  ASSERT_TRUE(shop().groupDictionary().contains("empty"));
  EXPECT_TRUE(shop().groupDictionary().at("empty").empty());
  // An empty category and an unknown name give the same null, so a caller can't tell them apart
  // from this result.
  EXPECT_EQ(shop().FindActiveItem("empty"), nullptr);
  EXPECT_EQ(shop().FindActiveItem("no such category"), nullptr);

  // The defaults reached the file: a restart finds them active without activating anything.
  startWorld();
  // Created before the boot, so that an activation made while binding would be seen.
  Recorder recorder;
  bootShop();
  EXPECT_EQ(shop().FindActiveItem("bodies"), &item("bodies", "body_wedge"));
  EXPECT_TRUE(recorder.updated.empty());
}

TEST_F(ShopModelTest, TheMainSceneOpenedInTheBootFrameFindsTheShopBound) {
  writeStandardShop();
  bootApp(1);  // the app manager's start added the shop; the shop's own first frame is still to come
  ASSERT_TRUE(KeltoManager::shopManager());
  EXPECT_EQ(world->sceneName(), "Main");
  EXPECT_EQ(shop().FindActiveItem("paints"), &item("paints", "paint_white"));
  EXPECT_TRUE(shop().isBound());
  // Binding is already done here, so a save counted from now on could only come from the shop's
  // own first frame binding again.
  Recorder recorder;
  step();
  EXPECT_EQ(recorder.saves, 0) << "the start binds no second time";
}

TEST_F(ShopModelTest, ACategoryWithAnActiveItemKeepsItAndIsNotSaved) {
  writeStandardShop();
  bootShop();
  // Activate saves by itself, which is why the choice survives startWorld() with no explicit save.
  item("paints", "paint_red").Activate();
  startWorld();
  // The first boot already stored the defaults of the other categories, so this whole second boot
  // should find nothing to write, not only for paints.
  Recorder recorder;
  bootShop();
  EXPECT_EQ(shop().FindActiveItem("paints"), &item("paints", "paint_red"));
  EXPECT_FALSE(item("paints", "paint_white").active());
  EXPECT_EQ(recorder.saves, 0);
}

TEST_F(ShopModelTest, ASecondCategoryOfTheSameNameIsLeftOutWithOneLine) {
  writeItem("a", "");
  writeItem("b", "");
  setShop(R"([{"name": "paints", "items": [{"asset": "shop/a.json"}]},
              {"name": "paints", "items": [{"asset": "shop/b.json"}]}])");
  engine::LogCapture capture;
  bootShop();
  // The first category keeps the name and the later one is dropped whole: its item b isn't merged
  // into the list, which stays at one entry.
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "\"paints\" twice"), 1);
  ASSERT_EQ(shop().groupDictionary().at("paints").size(), 1u);
  EXPECT_EQ(shop().groupDictionary().at("paints")[0]->id, "a");
  EXPECT_EQ(shop().GetCategoryByName("paints")->items[0]->id, "a");
}

TEST_F(ShopModelTest, AnItemListedInTwoCategoriesIsReportedOnceAndBelongsToTheLater) {
  writeItem("a", "");
  setShop(R"([{"name": "paints", "items": [{"asset": "shop/a.json"}]},
              {"name": "bodies", "items": [{"asset": "shop/a.json"}]}])");
  engine::LogCapture capture;
  bootShop();
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "the item a is listed in the shop categories \"paints\" and \"bodies\""), 1);
  // Binding runs in list order and the last category to bind the item sets its category name, so
  // bodies overwrites paints.
  EXPECT_EQ(item("bodies", "a").category(), "bodies");
}

TEST_F(ShopModelTest, NoCategoriesMeansNoShopManager) {
  setShop("[]");
  // Two frames cover the app manager's start and the frame after it, so the null below can't be a
  // shop that merely arrives late.
  bootApp(2);
  EXPECT_EQ(KeltoManager::shopManager(), nullptr);
}

TEST_F(ShopModelTest, PurchaseChargesUnlocksAndSavesOnlyWhenAffordable) {
  writeStandardShop();
  bootShop();
  auto& red = itemAs<ItemPurchasable>("paints", "paint_red");
  // One coin short of the price of 100, the closest balance that must still be refused.
  setCoins(99);
  {
    // Scoped so that this recorder is gone before the successful purchase; the refusal must leave
    // balance, flag, file and listeners untouched.
    Recorder recorder;
    EXPECT_FALSE(red.EnoughCurrency());
    EXPECT_FALSE(red.Purchase());
    EXPECT_EQ(coins(), 99);
    EXPECT_FALSE(red.unlocked());
    EXPECT_EQ(recorder.saves, 0);
    EXPECT_TRUE(recorder.updated.empty());
  }
  setCoins(130);
  Recorder recorder;
  // No balance in this test can be -1, so the value shows whether the event arrived at all.
  int announced = -1;
  // The recorder's address serves only as the listener key. The lambda refers to a local, so it is
  // removed straight after the purchase.
  GameEvent::CurrencyUpdated.add(&recorder, [&](int balance, int) { announced = balance; });
  EXPECT_TRUE(red.Purchase());
  GameEvent::CurrencyUpdated.remove(&recorder);
  EXPECT_EQ(coins(), 30);
  EXPECT_EQ(announced, 30);
  EXPECT_TRUE(red.unlocked());
  EXPECT_FALSE(red.active());  // bought, not yet worn
  // The charge and the unlock share one save: 130 - 100 = 30 coins and the owned flag reach the
  // file together.
  EXPECT_EQ(recorder.saves, 1);
  EXPECT_EQ(recorder.updated, std::vector<std::string>{"paint_red"});
}

TEST_F(ShopModelTest, AStorePurchaseAnswersTrueAndChangesNothing) {
  writeStandardShop();
  bootShop();
  auto& gold = itemAs<ItemPurchasable>("paints", "paint_gold");
  setCoins(10);
  Recorder recorder;
  // True means here that the request was accepted, not that the item is owned. A caller has to
  // look at unlocked() to learn that, since 10 coins stay 10 and the item stays locked.
  EXPECT_TRUE(gold.Purchase());
  EXPECT_EQ(coins(), 10);
  EXPECT_FALSE(gold.unlocked());
  EXPECT_FALSE(gold.notable());  // a store item never asks for coins
  EXPECT_EQ(recorder.saves, 0);
  EXPECT_TRUE(recorder.updated.empty());
}

TEST_F(ShopModelTest, APurchasableIsNotableWhileAffordableThenByItsBadge) {
  writeStandardShop();
  bootShop();
  auto& red = itemAs<ItemPurchasable>("paints", "paint_red");
  setCoins(50);
  EXPECT_FALSE(red.notable());
  // Exactly the price is enough, so the comparison with the balance includes equality.
  setCoins(100);
  EXPECT_TRUE(red.notable());
  // The mark passes upwards: one notable item is enough to make its category notable, and with it
  // the shop.
  EXPECT_TRUE(shop().GetCategoryByName("paints")->notable());
  EXPECT_TRUE(shop().notable());
  ASSERT_TRUE(red.Purchase());
  // The purchase took the last coins, so affordability can no longer be the reason; the item's own
  // badge is.
  EXPECT_TRUE(red.notable());  // owned and not yet seen
  red.SetNotable(false, false);
  EXPECT_FALSE(red.notable());
}

TEST_F(ShopModelTest, UpgradeChargesTheCurrentLevelsCostAndRefusesBeyondCoinsOrTheTop) {
  writeStandardShop();
  bootShop();
  auto& perk = itemAs<ItemUpgradable>("perks", "perk_coins");
  ASSERT_EQ(perk.level(), 1);
  // Level 1 costs 100 + 20 + 0.5 = 120.5, cut to 120, so 119 is one coin short.
  setCoins(119);
  Recorder refused;
  EXPECT_FALSE(perk.notable());
  EXPECT_FALSE(perk.Upgrade());
  EXPECT_EQ(perk.level(), 1);
  EXPECT_EQ(coins(), 119);
  EXPECT_EQ(refused.saves, 0);

  // The sum of the first two upgrades, so the second one has to succeed with exactly its price and
  // leave zero.
  setCoins(120 + 142);
  Recorder recorder;
  EXPECT_TRUE(perk.notable());
  EXPECT_TRUE(perk.Upgrade());  // level 1 costs 120
  EXPECT_EQ(perk.level(), 2);
  EXPECT_EQ(coins(), 142);
  EXPECT_TRUE(perk.Upgrade());  // level 2 costs 142
  EXPECT_EQ(perk.level(), 3);
  EXPECT_EQ(coins(), 0);
  // The recorder above is still listening, but under its own key, so these counts hold just the
  // two successful upgrades.
  EXPECT_EQ(recorder.saves, 2);
  EXPECT_EQ(recorder.updated, (std::vector<std::string>{"perk_coins", "perk_coins"}));

  // Far more than any upgrade here costs, so the refusal can only come from level 3 being the
  // highest.
  setCoins(100000);
  EXPECT_TRUE(perk.isMaxLevel());
  EXPECT_FALSE(perk.Upgrade());
  EXPECT_EQ(perk.level(), 3);
  EXPECT_EQ(coins(), 100000);
}

// The three price settings of an upgradable, the level to price, and the expected cost.
struct CostCase {
  int basePrice;
  float scaleFactor;
  int growAmount;
  int level;
  int cost;
};

class UpgradeCost : public ShopWorld, public ::testing::WithParamInterface<CostCase> {};

TEST_P(UpgradeCost, IsTheQuadraticInSinglePrecisionTruncated) {
  const CostCase& c = GetParam();
  // std::to_string writes a float with six decimals, so 0.7f goes into the JSON as 0.700000 and
  // reads back as the same float.
  writeItem("perk", R"("kind": "ItemUpgradable", "basePrice": )" + std::to_string(c.basePrice) +
                        R"(, "scaleFactor": )" + std::to_string(c.scaleFactor) + R"(, "growAmount": )" +
                        std::to_string(c.growAmount));
  setShop(R"([{"name": "perks", "items": [{"asset": "shop/perk.json"}]}])");
  bootShop();
  auto& perk = itemAs<ItemUpgradable>("perks", "perk");
  // Written straight into the save record, so neither coins nor the highest level limits which
  // levels the table can price.
  perk.save()->level = c.level;
  EXPECT_EQ(perk.cost(), c.cost);
}

// The rows follow basePrice + growAmount * level + scaleFactor * level * level. At level 2 that is
// 100 + 40 + 2 = 142, and at level 0 just the base price of 100. The last row reaches 1e16, far
// above what an int can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, UpgradeCost,
    ::testing::Values(CostCase{100, 0.5f, 20, 1, 120},  // 120.5 truncated
                      CostCase{100, 0.5f, 20, 2, 142}, CostCase{100, 0.5f, 20, 0, 100},
                      // 0.7f * 10 rounds to 7 in float: 71, where double arithmetic gives 70.99...
                      CostCase{1, 0.7f, 0, 10, 71},
                      // Beyond the int range the price stays at the top instead of wrapping.
                      CostCase{0, 1000000.0f, 0, 100000, INT_MAX}));

TEST_F(ShopModelTest, AnUnboundUpgradableCostsItsLevelZeroPriceAndRefusesToUpgrade) {
  // LoadSave is not called, so there is no record: the level reads as 0, growAmount is multiplied
  // away and 40 remains.
  ItemUpgradable perk;
  perk.id = "loose";
  perk.basePrice = 40;
  perk.growAmount = 5;
  EXPECT_EQ(perk.level(), 0);
  EXPECT_EQ(perk.cost(), 40);
  EXPECT_FALSE(perk.EnoughCurrency());  // no app around it
  engine::LogCapture capture;
  EXPECT_FALSE(perk.Upgrade());
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "loose has no save record"), 1);
}

// Which part of the save a row prepares before the item is asked; NOTHING leaves it as the boot
// made it.
enum class Setup { LOGIN_DAYS, PREF_VALUE, LEVELS_WON, NOTHING };

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct UnlockCase {
  const char* name;
  ItemUnlockable::Type type;
  float threshold;
  Setup setup;
  float amount;  // login days, the pref's value or levels won
  bool unlocked;
};

class UnlockCondition : public ShopWorld, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockCondition, ComparesItsMeasureWithTheThreshold) {
  const UnlockCase& c = GetParam();
  // The type is written by its registered name, looked up with the enumerator as index, so the
  // name table has to follow the enum's order. The key is written for each type, though only the
  // preference rows prepare a value under it.
  writeItem("prize", R"("kind": "ItemUnlockable", "key": "best", "type": ")" +
                         std::string(engine::EnumNames<ItemUnlockable::Type>::names[static_cast<size_t>(c.type)]) +
                         R"(", "threshold": )" + std::to_string(c.threshold));
  setShop(R"([{"name": "prizes", "items": [{"asset": "shop/prize.json"}]}])");
  bootShop();
  // The measures change after binding, with no further call to the item, so unlocked() has to work
  // out its answer at each call.
  switch (c.setup) {
    case Setup::LOGIN_DAYS: saveManager().GetPlayerLog().logTimes = static_cast<int>(c.amount); break;
    // GetUserPref returns a reference to the stored entry, adding it if absent, so the assignment
    // changes the save itself.
    case Setup::PREF_VALUE: saveManager().GetUserPref("best", 0).value = c.amount; break;
    case Setup::LEVELS_WON:
      // The wins are spread over two values of the first argument: three wins mark (0, 0), (1, 0)
      // and (0, 1). A count that looked at one of them alone would come out short.
      for (int level = 0; level < static_cast<int>(c.amount); ++level)
        saveManager().GetUserPref(manager().GetLevelName(level % 2, level / 2), -1).value = 1;
      break;
    case Setup::NOTHING: break;
  }
  Item& prize = item("prizes", "prize");
  EXPECT_EQ(prize.unlocked(), c.unlocked);
  // The record's own flag plays no part.
  prize.SetEnable(!c.unlocked, false);
  EXPECT_EQ(prize.unlocked(), c.unlocked);
}

using Type = ItemUnlockable::Type;
// The comparisons differ by type: logins, progress and stars unlock at the threshold itself, while
// a preference must exceed it, so 5 against 5 stays locked and 5.5 unlocks.
INSTANTIATE_TEST_SUITE_P(Table, UnlockCondition,
                         ::testing::Values(UnlockCase{"LoginsAtThreshold", Type::LOGINS, 5, Setup::LOGIN_DAYS, 5, true},
                                           UnlockCase{"LoginsBelow", Type::LOGINS, 5, Setup::LOGIN_DAYS, 4, false},
                                           UnlockCase{"PrefAtThreshold", Type::USER_PREF, 5, Setup::PREF_VALUE, 5, false},
                                           UnlockCase{"PrefAbove", Type::USER_PREF, 5, Setup::PREF_VALUE, 5.5f, true},
                                           UnlockCase{"ProgressReached", Type::PROGRESS, 3, Setup::LEVELS_WON, 3, true},
                                           UnlockCase{"ProgressShort", Type::PROGRESS, 3, Setup::LEVELS_WON, 2, false},
                                           UnlockCase{"NoStarsAtZero", Type::STARS, 0, Setup::NOTHING, 0, true},
                                           UnlockCase{"NoStarsForOne", Type::STARS, 1, Setup::NOTHING, 0, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShopModelTest, ReadingAMissingPrefAddsItAtZero) {
  writeStandardShop();
  bootShop();
  auto& van = itemAs<ItemUnlockable>("bodies", "body_van");
  // This read has a side effect: it adds the missing preference with value 0. It must come before
  // the next line, which would otherwise create the entry itself with 42.
  EXPECT_FALSE(van.unlocked());
  EXPECT_EQ(saveManager().GetUserPref("level-0-2", 42).value, 0);
  saveManager().GetUserPref("level-0-2", 0).value = 1;  // the third level won
  EXPECT_TRUE(van.unlocked());
}

TEST_F(ShopModelTest, ActivatingAnItemDeactivatesTheOtherOfItsCategoryOnly) {
  writeStandardShop();
  bootShop();
  Item& white = item("paints", "paint_white");
  Item& blue = item("paints", "paint_blue");
  // Three logins meet the blue paint's own condition, so it can count as unlocked when activated.
  saveManager().GetPlayerLog().logTimes = 3;
  Recorder recorder;
  blue.Activate();
  EXPECT_TRUE(blue.active());
  EXPECT_FALSE(white.active());
  EXPECT_EQ(shop().FindActiveItem("paints"), &blue);
  EXPECT_EQ(shop().FindActiveItem("bodies"), &item("bodies", "body_wedge"));
  // Switching one item off and the other on is written once, after both changes. Listeners hear
  // about the old item first.
  EXPECT_EQ(recorder.saves, 1);
  EXPECT_EQ(recorder.updated, (std::vector<std::string>{"paint_white", "paint_blue"}));

  // Only the list is cleared; the save count runs on, so the repeated activation brings it to 2.
  recorder.updated.clear();
  blue.Activate();  // again: off and on, one save
  EXPECT_TRUE(blue.active());
  EXPECT_EQ(recorder.saves, 2);
  EXPECT_EQ(recorder.updated, (std::vector<std::string>{"paint_blue", "paint_blue"}));
}

TEST_F(ShopModelTest, ActivatingALockedItemUnlocksItAndClearsItsBadgeAndTheSameValueDoesNothing) {
  writeStandardShop();
  bootShop();
  Item& box = item("bodies", "body_box");
  ASSERT_FALSE(box.unlocked());
  Recorder recorder;
  // The second argument decides about saving: with false the record changes and listeners are
  // told, but nothing is written.
  box.SetActive(true, false);
  EXPECT_TRUE(box.unlocked());
  EXPECT_FALSE(box.save()->notable);
  EXPECT_EQ(recorder.saves, 0);
  // All three values already hold, so the setters stop early even though saving is asked for. The
  // one event in the list below is from the first call, which changed the active, unlocked and
  // badge flags together.
  box.SetActive(true, true);
  box.SetEnable(true, true);
  box.SetNotable(false, true);
  EXPECT_EQ(recorder.saves, 0);
  EXPECT_EQ(recorder.updated, std::vector<std::string>{"body_box"});
}

TEST_F(ShopModelTest, TheFirstLockedItemIsAnUnmetUnlockableEvenWithItsFlagSet) {
  writeStandardShop();
  bootShop();
  // With red and gold flagged as owned, the blue paint is the first candidate left in list order.
  for (const char* id : {"paint_red", "paint_gold"}) item("paints", id).SetEnable(true, false);
  Item& blue = item("paints", "paint_blue");
  blue.SetEnable(true, false);
  EXPECT_EQ(shop().FindFirstLockedItem(), &blue);
  // Blue now meets its condition, so the search leaves paints and goes on to the next category.
  saveManager().GetPlayerLog().logTimes = 3;
  EXPECT_EQ(shop().FindFirstLockedItem(), &item("bodies", "body_box"));
}

TEST_F(ShopModelTest, ItemStatesComeBackAfterARestart) {
  writeStandardShop();
  bootShop();
  setCoins(1000);
  ASSERT_TRUE(itemAs<ItemPurchasable>("paints", "paint_red").Purchase());
  item("paints", "paint_red").Activate();
  ASSERT_TRUE(itemAs<ItemUpgradable>("perks", "perk_coins").Upgrade());
  // The true asks for a save; without it the cleared badge would depend on some later save to
  // survive the restart.
  item("bodies", "body_box").SetNotable(false, true);

  startWorld();
  bootShop();
  EXPECT_TRUE(item("paints", "paint_red").active());
  EXPECT_TRUE(item("paints", "paint_red").unlocked());
  EXPECT_FALSE(item("paints", "paint_white").active());
  EXPECT_EQ(itemAs<ItemUpgradable>("perks", "perk_coins").level(), 2);
  EXPECT_FALSE(item("bodies", "body_box").save()->notable);
  EXPECT_EQ(coins(), 1000 - 100 - 120);
}

TEST_F(ShopModelTest, WithoutAnAppAnItemCannotBindAndItsSettersDoNothing) {
  ItemPurchasable red;
  red.id = "paint_red";
  // A free item rules out the price as the reason for the refusals below: without an app there is
  // no balance to compare with, and even 0 counts as not affordable.
  red.cost = 0;
  engine::LogCapture capture;
  red.LoadSave();
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "Save Data load error... paint_red"), 1);
  EXPECT_EQ(red.save(), nullptr);
  EXPECT_FALSE(red.EnoughCurrency());
  EXPECT_FALSE(red.Purchase());
  red.Activate();
  EXPECT_FALSE(red.active());
  EXPECT_FALSE(red.unlocked());
  EXPECT_FALSE(red.notable());
}

TEST_F(ShopModelTest, AnItemBoundToAGoneSaveActsUnbound) {
  writeStandardShop();
  bootShop();
  // A shared pointer keeps the item alive past the world it was bound in; a plain reference into
  // the manager's list would not.
  std::shared_ptr<Item> red = manager().shopItems()->at(0).items.at(1);
  ASSERT_TRUE(red->save());
  // The new world is not booted, so there is no shop host and the old save is gone. The item must
  // notice this and report no record, not hand out a pointer into freed data.
  startWorld();
  EXPECT_EQ(KeltoKit::Shop::ShopHost::current(), nullptr);
  EXPECT_EQ(red->save(), nullptr);
  EXPECT_FALSE(red->unlocked());
}

}  // namespace
}  // namespace kelto_shop_test
