// The shop screen: its tabs and entries built from the shop's categories on every opening, the
// highlight and the listed category, the entries' marks, making an item active, the random
// unlock and the rewarded video for coins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/ui/text.h"
#include "kelto/save/game_save.h"
#include "kelto/shop/item_purchasable.h"
#include "kelto/shop/item_unlockable.h"
#include "kelto/shop/item_upgradable.h"
#include "kelto/shop/screens/category_controller.h"
#include "kelto/shop/screens/item_controller.h"
#include "shop_screens_fixture.h"

namespace kelto_shop_screens_test {
namespace {

using KeltoKit::Shop::Item;
using KeltoKit::Shop::ItemController;
using Strings = std::vector<std::string>;

// Opens the shop screen in a booted app, works its controllers directly and reads the outcome back
// from nodes, items and currencies. Coins are set between boot and openShop wherever badges decide
// the category, because the screen chooses it while opening; for UnlockRandom they come later and
// only have to pay. Tables that boot several times call clearData first, so that no case inherits
// items or coins from the one before. Tab indices follow the settings: 0 paints, 1 bodies, 2
// perks.
const Strings kPaints = {"paint_white", "paint_red", "paint_gold", "paint_blue", "paint_black"};
const Strings kBodies = {"body_box", "body_van", "body_truck"};

TEST_F(ShopScreensTest, OpeningMakesATabPerCategoryAndListsTheFirstNotableCategory) {
  struct Case {
    const char* name;
    int coins;
    std::vector<int> highlighted;
    Strings listed;
    std::string current;
  };
  // With 300 coins paint_red at 1500 stays out of reach while body_van at exactly 300 does not, so
  // the paints are passed over. The perk upgrade would be affordable too, but its category comes
  // later.
  const std::vector<Case> cases = {
      {"nothing notable: the first tab and category", 0, {0}, kPaints, "paint_white"},
      {"the bodies are the first notable category (a van is affordable)", 300, {1}, kBodies, "body_box"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearData();
    boot();
    setCurrency(0, c.coins);
    openShop();
    EXPECT_EQ(tabNames(), (Strings{"Paints", "Bodies", "Perks"}));
    EXPECT_EQ(highlightedTabs(), c.highlighted);
    EXPECT_EQ(listedIds(), c.listed);
    ASSERT_TRUE(shopScreen->currentItem());
    EXPECT_EQ(shopScreen->currentItem()->id, c.current);
    EXPECT_TRUE(shopScreen->currentItem()->active());
    // Node names count from 1, the vectors from 0: Tab2 is category 1 and Entry2 shows listed[1].
    EXPECT_EQ(screen("Tabs/Tab2").getComponent<KeltoKit::Shop::CategoryController>()->category()->name, "bodies");
    EXPECT_EQ(screen("List/Entry2").getComponent<ItemController>()->item()->id, c.listed[1]);
  }
}

TEST_F(ShopScreensTest, ReopeningLeavesOneSetOfTabsAndEntriesAndKeepsTheListedCategory) {
  boot();
  setCurrency(0, 300);
  openShop();
  setCurrency(0, 0);  // nothing notable any more: the category listed before stays
  for (int reopening = 0; reopening < 2; ++reopening) {
    shopScreen->node().setActive(false);
    shopScreen->node().setActive(true);
    step();  // the tabs and entries of the earlier opening are freed
    // Raw child counts catch nodes that listedIds would skip as being removed: a leftover set
    // would make 6 tabs instead of 3.
    EXPECT_EQ(screen("Tabs").childCount(), 3u);
    EXPECT_EQ(screen("List").childCount(), kBodies.size());
    // Highlight and list are kept apart: without coins the highlight returns to tab 0 while the
    // list stays on the bodies.
    EXPECT_EQ(highlightedTabs(), std::vector<int>{0});
    EXPECT_EQ(listedIds(), kBodies);
  }
}

TEST_F(ShopScreensTest, ATabsSelectMovesOnlyTheHighlightWhileOpeningItListsItsItems) {
  boot();
  openShop();
  auto& perks = *shopScreen->categoryControllers()[2];
  perks.Start();  // finds its screen, as on its first frame
  perks.Select();
  EXPECT_EQ(highlightedTabs(), std::vector<int>{2});
  EXPECT_EQ(listedIds(), kPaints);
  EXPECT_TRUE(sfx->isPlaying()) << "the click sound";

  auto& bodies = *shopScreen->categoryControllers()[1];
  bodies.Start();
  bodies.Open();
  EXPECT_EQ(highlightedTabs(), std::vector<int>{1});
  EXPECT_EQ(listedIds(), kBodies);
  EXPECT_EQ(shopScreen->currentItemCategory()->name, "bodies");
  EXPECT_EQ(shopScreen->currentItem()->id, "body_box");
}

TEST_F(ShopScreensTest, EntriesShowTheirItemsStateAndFollowItsChanges) {
  boot();
  // 2000 coins cover paint_red at 1500 and leave 500 for the perk upgrade further down, which its
  // formula puts at 120.5 for L = 1 and 142 for L = 2.
  setCurrency(0, 2000);
  openShop();
  struct Expected {
    std::string id, name, level;
    bool active, locked, notable;
  };
  // Reads the controllers anew on each call, since opening a category changes the list. A failed
  // size assertion leaves only the lambda, which keeps the loop from indexing past either vector;
  // the test itself goes on.
  auto check = [this](const std::vector<Expected>& expected) {
    const auto& entries = shopScreen->itemControllers();
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      SCOPED_TRACE(expected[i].id);
      const ItemController& entry = *entries[i];
      EXPECT_EQ(entry.item()->id, expected[i].id);
      EXPECT_EQ(entry.nameLabel->text, expected[i].name);
      EXPECT_EQ(entry.levelLabel->text, expected[i].level);
      EXPECT_EQ(entry.activeMark->activeSelf(), expected[i].active);
      EXPECT_EQ(entry.lockedMark->activeSelf(), expected[i].locked);
      EXPECT_EQ(entry.notableMark->activeSelf(), expected[i].notable);
    }
  };
  check({{"paint_white", "White", "", true, false, false},
         {"paint_red", "Red", "", false, true, true},  // affordable
         {"paint_gold", "Gold", "", false, true, false},
         {"paint_blue", "Blue", "", false, true, false},
         {"paint_black", "Black", "", false, true, false}});

  item("paint_black").SetEnable(true, false);  // granted: owned and wearing its badge
  ASSERT_TRUE(itemAs<KeltoKit::Shop::ItemPurchasable>("paint_red").Purchase());
  // The screen was not reopened, so the entries must follow the items by themselves. Buying
  // unlocks without activating: paint_white keeps its mark.
  check({{"paint_white", "White", "", true, false, false},
         {"paint_red", "Red", "", false, false, true},
         {"paint_gold", "Gold", "", false, true, false},
         {"paint_blue", "Blue", "", false, true, false},
         {"paint_black", "Black", "", false, false, true}});

  auto& perks = *shopScreen->categoryControllers()[2];
  perks.Start();
  perks.Open();
  ASSERT_TRUE(itemAs<KeltoKit::Shop::ItemUpgradable>("perk_coins").Upgrade());
  check({{"perk_coins", "Coin bonus", "Level 2", true, false, true}});
}

TEST_F(ShopScreensTest, ActivatingAnEntryPicksItForThePreviewAndClearsAnOwnedItemsBadge) {
  boot();
  openShop();
  std::vector<std::string> selected;
  // The event is static and the lambda refers to a local, so the handler must be removed, under
  // the same key, before that local goes out of scope.
  ItemController::ItemSelected.add(this, [&selected](Item& item) { selected.push_back(item.id); });
  item("paint_black").SetEnable(true, false);
  ASSERT_TRUE(item("paint_black").notable());
  shopScreen->itemControllers()[4]->Activate();  // owned: the badge goes
  shopScreen->itemControllers()[1]->Activate();  // locked: keeps its record's badge
  ItemController::ItemSelected.remove(this);
  EXPECT_EQ(selected, (Strings{"paint_black", "paint_red"}));
  EXPECT_FALSE(item("paint_black").notable());
  EXPECT_FALSE(item("paint_black").save()->notable);
  EXPECT_TRUE(item("paint_red").save()->notable);
  // The mark means picked or in use, so two entries can wear it at once. Deactivate below takes it
  // from paint_red, which was only picked.
  EXPECT_TRUE(shopScreen->itemControllers()[1]->activeMark->activeSelf());
  EXPECT_FALSE(shopScreen->itemControllers()[4]->activeMark->activeSelf()) << "picked before, not in use";
  EXPECT_TRUE(shopScreen->itemControllers()[0]->activeMark->activeSelf()) << "in use";
  shopScreen->itemControllers()[1]->Deactivate();
  EXPECT_FALSE(shopScreen->itemControllers()[1]->activeMark->activeSelf());
}

TEST_F(ShopScreensTest, SelectingAnEntryMakesItsItemActiveEvenWhenLockedAndDeactivatesTheOneBefore) {
  boot();
  openShop();
  ItemController& red = *shopScreen->itemControllers()[1];
  ASSERT_FALSE(red.item()->unlocked());
  // Unlike Activate, which only picks an entry, Select changes the items themselves: it unlocks
  // paint_red and takes paint_white out of use.
  red.Select();
  EXPECT_TRUE(item("paint_red").active());
  EXPECT_TRUE(item("paint_red").unlocked());
  EXPECT_FALSE(item("paint_white").active());
  EXPECT_EQ(shopScreen->currentItem(), &item("paint_red"));
  EXPECT_TRUE(red.activeMark->activeSelf());
  EXPECT_FALSE(red.lockedMark->activeSelf());
  EXPECT_FALSE(shopScreen->itemControllers()[0]->activeMark->activeSelf());
  EXPECT_EQ(currency(0), 0) << "nothing is charged";
}

TEST_F(ShopScreensTest, UnlockRandomChargesThePriceForOneLockedItemOfTheListedCategory) {
  struct Case {
    const char* name;
    int coins;
    int charged;
    Strings toasts;
  };
  // The rows sit on either side of the price of 200: 199 is refused and stays 199, 200 is accepted
  // and leaves 0.
  const std::vector<Case> cases = {
      {"one coin short", 199, 0, {"Not enough coins"}},
      {"just enough", 200, 200, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearData();
    boot();
    openShop();
    auto& bodies = *shopScreen->categoryControllers()[1];
    bodies.Start();
    bodies.Open();
    toasts.clear();
    setCurrency(0, c.coins);
    shopScreen->UnlockRandom();
    EXPECT_EQ(currency(0), c.coins - c.charged);
    EXPECT_EQ(toasts, c.toasts);
    // Which body is drawn is left to chance, so the unlocked ones are counted instead of named.
    int unlocked = 0;
    for (const char* id : {"body_van", "body_truck"}) {
      unlocked += item(id).unlocked() ? 1 : 0;
      EXPECT_FALSE(item(id).active()) << id;
    }
    EXPECT_EQ(unlocked, c.charged ? 1 : 0);
  }
}

TEST_F(ShopScreensTest, UnlockRandomDrawsOnlyLockedItemsAndKeepsAnUnmetUnlockableACandidate) {
  boot();
  openShop();  // the paints: red, gold, blue and black are locked; blue's LOGINS threshold is not met
  // 4000 coins pay for exactly 20 draws at 200 each. The fixed seed makes the draws repeatable;
  // otherwise a run could miss one of the three paints expected to be unlocked at the end.
  setCurrency(0, 4000);
  engine::Random::shared().seed(7);
  for (int draw = 0; draw < 20; ++draw) {
    SCOPED_TRACE(draw);
    int lockedBefore = 0, lockedAfter = 0;
    for (const std::string& id : kPaints) lockedBefore += item(id).unlocked() ? 0 : 1;
    shopScreen->UnlockRandom();
    for (const std::string& id : kPaints) lockedAfter += item(id).unlocked() ? 0 : 1;
    // The difference is 1 when a draw unlocks something and 0 when it lands on paint_blue, which
    // stays locked below 99 logins. Once red, gold and black are unlocked, it is the only
    // candidate left.
    EXPECT_LE(lockedBefore - lockedAfter, 1);
  }
  EXPECT_EQ(currency(0), 0) << "every draw is charged, also one that draws the unmet unlockable";
  EXPECT_TRUE(toasts.empty());
  EXPECT_FALSE(item("paint_blue").unlocked());
  for (const char* id : {"paint_red", "paint_gold", "paint_black"}) {
    EXPECT_TRUE(item(id).unlocked()) << id;
    EXPECT_FALSE(item(id).active()) << id;
  }
  EXPECT_TRUE(item("paint_white").active());

  auto& perks = *shopScreen->categoryControllers()[2];
  perks.Start();
  perks.Open();
  // 500 coins would cover the price, so the refusal can only come from the category: its one item
  // is owned by default.
  setCurrency(0, 500);
  shopScreen->UnlockRandom();
  EXPECT_EQ(toasts, Strings{"Everything is unlocked"});
  EXPECT_EQ(currency(0), 500);
}

TEST_F(ShopScreensTest, WatchVideoGrantsTheAwardForAWatchedVideoOnly) {
  struct Case {
    const char* name;
    bool withAds, ready, watched;
    int keys;
    Strings toasts;
  };
  const std::vector<Case> cases = {
      {"watched", true, true, true, 100, {}},
      {"skipped", true, true, false, 0, {"Watch it to the end"}},
      {"no video ready", true, false, false, 0, {"No video"}},
      {"no ads manager", false, false, false, 0, {"No video"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearData();
    boot({}, c.withAds);
    openShop();
    toasts.clear();
    if (ads) ads->rewardedReady = c.ready;
    shopScreen->WatchVideo(1);
    // The fake only stores the callback, so nothing is decided until finish passes the outcome on.
    // Both ready rows also have an ads manager, so ads is not null in this branch.
    if (c.ready) {
      EXPECT_EQ(ads->videosShown, 1);
      ads->finish(c.watched);
    }
    EXPECT_EQ(currency(1), c.keys);
    EXPECT_EQ(currency(0), 0);
    EXPECT_EQ(toasts, c.toasts);
    // The next case boots another world, so the old pointer is dropped; the null check above
    // relies on this when there is no ads manager.
    ads = nullptr;
  }
}

}  // namespace
}  // namespace kelto_shop_screens_test
