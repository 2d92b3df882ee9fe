// The daily reward calendar through the app manager: which days are marked and which glows for a
// claim count, the prize of each day at rate 1 and 2, the last day's shop item with and without a
// shop, the claim recorded only after the close, the reward screen before the callback, and
// tables shorter than the calendar.
#include "kelto/rewards/daily_reward_controller.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "kelto/events/game_event.h"
#include "kelto/shop/item.h"
#include "kelto/shop/shop_manager.h"
#include "rewards_world.h"

namespace {

using KeltoKit::Manager::GameEvent;
using rewards_test::kPanelClosed;

// Day d gives: coins 10, 20, key 1, coins 40, 50, keys 2, coins 100.
const std::string kTable = R"([{"currencyIndex": 0, "count": 10}, {"currencyIndex": 0, "count": 20},
    {"currencyIndex": 1, "count": 1}, {"currencyIndex": 0, "count": 40}, {"currencyIndex": 0, "count": 50},
    {"currencyIndex": 1, "count": 2}, {"currencyIndex": 0, "count": 100}])";
// The boot writes the settings of both screens, so the calendar tests have to hand it a wheel
// table too; one entry is enough because none of them opens the wheel.
const std::string kWheel = R"([{"currencyIndex": 0, "count": 5, "weight": 1}])";
struct Prize {
  int currency, count;
};
// The prizes of kTable again, with the day as index. The app reads kTable while the expectations
// read this array, so a change to one needs the same change in the other.
const Prize kPrizes[] = {{0, 10}, {0, 20}, {1, 1}, {0, 40}, {0, 50}, {1, 2}, {0, 100}};

// Boots the seven-day table without the shop item. Tests that need another table, or a shop,
// either override SetUp or clear the data and boot a second time.
class DailyRewardTest : public rewards_test::RewardsWorld {
 protected:
  void SetUp() override { bootRewards({kTable, kWheel}); }

  // Opens the screen; `closed` counts the callback.
  void open() {
    manager().ShowDailyReward([this] { ++closed; });
    // ASSERT_NE compiles only in a function returning void, so open() hands nothing back and tests
    // fetch the screen through daily().
    ASSERT_NE(daily(), nullptr);
  }
  void recordClaims() {
    // Opt-in, and called before the claim, since only claims raised after it land in claimedDays.
    GameEvent::DailyRewardClaimed.add(this, &DailyRewardTest::onClaimed);
  }
  // Runs after tests that never subscribed as well. The event is not owned by the fixture, so a
  // handler left behind would point at a destroyed object.
  void TearDown() override { GameEvent::DailyRewardClaimed.remove(this, &DailyRewardTest::onClaimed); }
  void onClaimed(int day) { claimedDays.push_back(day); }

  int closed = 0;
  std::vector<int> claimedDays;
};

// What the calendar must show when it opens with a given log: how many cells are marked, which one
// glows, and whether a claim is still on offer.
struct CalendarCase {
  int claims;
  bool lastToday;
  int marked;  // days 0 .. marked - 1 carry the mark
  // Also the expected currentDay(), which is -1 once today's prize has been taken.
  int glowing;  // -1: none
};

class CalendarStateTest : public DailyRewardTest, public ::testing::WithParamInterface<CalendarCase> {};

TEST_P(CalendarStateTest, MarksTheClaimedDaysAndLightsToday) {
  const CalendarCase c = GetParam();
  setClaims(c.claims, c.lastToday);
  open();
  for (int day = 0; day < 7; ++day) {
    EXPECT_EQ(cellMarked(day), day < c.marked) << "day " << day;
    EXPECT_EQ(cellGlows(day), day == c.glowing) << "day " << day;
    // Counts and pictures do not depend on the claims: a marked cell keeps showing its prize.
    EXPECT_EQ(cellCount(day), std::to_string(kPrizes[day].count)) << "day " << day;
    EXPECT_EQ(cellPicture(day), kPrizes[day].currency == 0 ? "sprites/coin.png" : "sprites/key.png");
  }
  EXPECT_EQ(daily()->currentDay(), c.glowing);
  // The claim buttons and the claimed label exclude each other; the date of the last claim decides
  // which one is active.
  EXPECT_EQ(daily()->buttonsClaim->activeSelf(), !c.lastToday);
  EXPECT_EQ(daily()->labelClaimed->activeSelf(), c.lastToday);
}

// A full week is the edge. Seven claims with the last one today keep all seven marks and no glow;
// on a later day the same count starts a new week at day 0 with no marks. Ten claims are 10 - 7 =
// 3 into the second week, so days 0 to 2 are marked and day 3 glows.
INSTANTIATE_TEST_SUITE_P(ClaimCounts, CalendarStateTest,
                         ::testing::Values(CalendarCase{0, false, 0, 0}, CalendarCase{3, false, 3, 3},
                                           CalendarCase{3, true, 3, -1}, CalendarCase{6, false, 6, 6},
                                           CalendarCase{7, false, 0, 0}, CalendarCase{7, true, 7, -1},
                                           CalendarCase{10, false, 3, 3}, CalendarCase{0, true, 0, -1}),
                         [](const auto& test) {
                           // Parameter names must be unique within the suite, and the counts 0, 3
                           // and 7 occur more than once, so the date flag is part of the name.
                           return "Claims" + std::to_string(test.param.claims) +
                                  (test.param.lastToday ? "Today" : "Before");
                         });

struct ClaimCase {
  int day;
  // 1 claims through ClaimNormal, 2 through ClaimEx.
  int rate;
};

class ClaimTest : public DailyRewardTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimTest, GrantsTheDaysPrizeAtItsRateAfterTheCloseAndCallsBackAfterTheRewardScreen) {
  const auto [day, rate] = GetParam();
  const Prize prize = kPrizes[day];
  setClaims(day + 7, false);  // a second week: the day is the claim count modulo 7
  // Starting from 3 tells adding from overwriting: day 2 at rate 2 must end at 3 + 1 * 2 = 5 keys.
  manager().UpdateCurrency(3, prize.currency);
  recordClaims();
  open();
  if (rate == 1) daily()->ClaimNormal();
  else daily()->ClaimEx();
  // The panel needs 0.75 s to close, so 0.5 s is in the middle of it and neither currency nor log
  // may have changed.
  advance(0.5f);
  EXPECT_EQ(manager().GetCurrency(prize.currency), 3) << "nothing is granted before the close ends";
  EXPECT_EQ(playerLog().claimTimes, day + 7);
  // Brings the time since the claim to kPanelClosed, just past the end of the close.
  advance(kPanelClosed - 0.5f);
  EXPECT_EQ(daily(), nullptr);
  EXPECT_EQ(manager().GetCurrency(prize.currency), 3 + prize.count * rate);
  // The tables use currencies 0 and 1 only, so 1 - currency is the other one and must stay
  // untouched.
  EXPECT_EQ(manager().GetCurrency(1 - prize.currency), 0);
  EXPECT_EQ(playerLog().claimTimes, day + 8);
  EXPECT_EQ(playerLog().claimDate, rewards_test::kToday);
  EXPECT_TRUE(playerLog().hasClaimed());
  // The event carries the day in the week, 0 to 6, not the running claim count, and comes exactly
  // once per claim.
  EXPECT_EQ(claimedDays, std::vector<int>{day});
  ASSERT_NE(rewardScreen(), nullptr);
  EXPECT_EQ(rewardScreen()->rewardCount->text, "+" + std::to_string(prize.count * rate));
  EXPECT_EQ(closed, 0) << "the callback waits for the reward screen";
  rewardScreen()->Close();
  EXPECT_EQ(closed, 1);
}

// Rate 1 covers the whole week. Rate 2 takes every other day, which still includes both
// currencies, as day 2 pays a key.
INSTANTIATE_TEST_SUITE_P(EveryDayBothRates, ClaimTest,
                         ::testing::Values(ClaimCase{0, 1}, ClaimCase{1, 1}, ClaimCase{2, 1}, ClaimCase{3, 1},
                                           ClaimCase{4, 1}, ClaimCase{5, 1}, ClaimCase{6, 1}, ClaimCase{0, 2},
                                           ClaimCase{2, 2}, ClaimCase{4, 2}, ClaimCase{6, 2}),
                         [](const auto& test) {
                           return "Day" + std::to_string(test.param.day) + "Rate" + std::to_string(test.param.rate);
                         });

TEST_F(DailyRewardTest, ReopenedTheSameDayShowsTheClaimedLabelAndOffersNoSecondClaim) {
  open();
  daily()->ClaimNormal();
  daily()->ClaimEx();  // a second click while closing claims nothing more
  advance(kPanelClosed);
  rewardScreen()->Close();
  step();
  // Day 0 pays 10. Had ClaimEx also gone through, its double rate would have added 20 more.
  EXPECT_EQ(manager().GetCurrency(0), 10);
  open();
  EXPECT_TRUE(daily()->labelClaimed->activeSelf());
  EXPECT_FALSE(daily()->buttonsClaim->activeSelf());
  EXPECT_TRUE(cellMarked(0));
  EXPECT_FALSE(cellGlows(0));
  EXPECT_TRUE(manager().hasDailyRewardClaimed());
}

// Leaving without a claim takes the same timed close, but with no reward screen in between the
// callback runs as soon as the panel has closed.
TEST_F(DailyRewardTest, CloseWithoutClaimRecordsNothingAndCallsBackWhenClosed) {
  open();
  daily()->CloseDailyReward();
  advance(0.5f);
  EXPECT_EQ(closed, 0);
  advance(kPanelClosed - 0.5f);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(daily(), nullptr);
  EXPECT_EQ(playerLog().claimTimes, 0);
  EXPECT_EQ(manager().GetCurrency(0), 0);
  // The manager opens the screen again only if its own record of the open one was reset, so this
  // second open() checks the clean-up after a close.
  open();
  EXPECT_NE(daily(), nullptr) << "ScreenDismissed cleared the manager's flag";
}

// The samples bracket the fade: not begun at 1.45 s, under way at 2.0 s, complete at 2.55 s. The
// button must accept clicks only at full alpha, not while it is still fading.
TEST_F(DailyRewardTest, NormalButtonFadesInLateAndTheDoubleClaimPulsesWithTimeStopped) {
  open();
  engine::CanvasGroup& normal = *daily()->buttonNormal;
  engine::Node& pulse = *daily()->buttonExBackground;
  advance(1.45f);
  EXPECT_FLOAT_EQ(normal.alpha, 0);
  EXPECT_FALSE(normal.interactable);
  advance(0.55f);  // 2.0 s
  EXPECT_GT(normal.alpha, 0);
  EXPECT_LT(normal.alpha, 1);
  EXPECT_FALSE(normal.interactable);
  advance(0.55f);  // 2.55 s
  EXPECT_FLOAT_EQ(normal.alpha, 1);
  EXPECT_TRUE(normal.interactable);

  // With scaled time frozen, an animation that ran on it would give eight equal samples.
  world->time().timeScale = 0;
  std::vector<float> scales;
  // Eight steps of 0.125 s sample one second of the pulse. The scale must stay within 1 to 1.05,
  // give or take rounding, and vary by more than 0.03.
  for (int i = 0; i < 8; ++i) {
    advance(0.125f);
    scales.push_back(pulse.transform().localScale.x);
  }
  world->time().timeScale = 1;
  const auto [low, high] = std::minmax_element(scales.begin(), scales.end());
  EXPECT_GE(*low, 1.0f - 1e-4f);
  EXPECT_LE(*high, 1.05f + 1e-4f);
  EXPECT_GT(*high - *low, 0.03f) << "the pulse runs on real time";
}

TEST_F(DailyRewardTest, TodaysGlowSpinsTenDegreesASecond) {
  setClaims(2, false);
  open();
  advance(1.5f);
  // 1.5 s at ten degrees a second is 15 degrees; the tolerance of 0.3 allows for 0.03 s of frame
  // timing. Day 1 is already claimed, so its glow must not turn.
  EXPECT_NEAR(cell(2).radient->transform().localEulerAngles().z, 15, 0.3f);
  EXPECT_NEAR(cell(1).radient->transform().localEulerAngles().z, 0, 1e-4f);
}

TEST_F(DailyRewardTest, TableShorterThanTheCalendarShowsNothingForTheLaterDaysAndOffersNoClaimThere) {
  // SetUp has already booted the seven-day table, so this test starts over with a table of two
  // days.
  clearData();
  bootRewards({R"([{"currencyIndex": 0, "count": 10}, {"currencyIndex": 0, "count": 20}])", kWheel});
  setClaims(2, false);
  // Capturing starts after the boot, so the errors counted below come from opening the screen and
  // claiming.
  engine::LogCapture capture;
  open();
  EXPECT_EQ(cellCount(1), "20");
  for (int day = 2; day < 7; ++day) {
    EXPECT_EQ(cellPicture(day), "") << "day " << day;
    EXPECT_EQ(cellCount(day), "") << "day " << day;
  }
  // One error for each of the days 2 to 6, which have no entry.
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "rewardCurrencies has 2 entries"), 5);
  // The glow follows the claim count alone; a missing prize takes away the claim buttons, not the
  // glow.
  EXPECT_TRUE(cellGlows(2));
  EXPECT_FALSE(daily()->buttonsClaim->activeSelf()) << "today's day has no prize";
  daily()->ClaimNormal();
  advance(kPanelClosed);
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "has no prize to claim"));
  // A refused claim must not close the screen either, and leaves count and currency as they were.
  EXPECT_NE(daily(), nullptr);
  EXPECT_EQ(playerLog().claimTimes, 2);
  EXPECT_EQ(manager().GetCurrency(0), 0);
}

TEST_F(DailyRewardTest, ScreenWithoutAPanelNeitherClaimsNorClosesAndSaysSoOnce) {
  engine::LogCapture capture;
  // Added by hand rather than from the template, so none of its references are set. It sits under
  // the UI canvas because daily() searches there.
  auto* bare = world->createNode("Bare", &uiCanvas())->addComponent<KeltoKit::Rewards::DailyRewardController>();
  bare->Open([this] { ++closed; });
  bare->ClaimNormal();
  bare->ClaimEx();
  bare->CloseDailyReward();
  advance(kPanelClosed);
  // Two claims and a close all need the panel, yet the error is logged once.
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "tweeningCanvas is not set"), 1);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(manager().GetCurrency(0), 0);
  EXPECT_EQ(playerLog().claimTimes, 0);
  EXPECT_EQ(daily(), bare);
}

// Same tables, with the shop item switched on for the last day and a shop to take it from.
class UltraRewardTest : public DailyRewardTest {
 protected:
  void SetUp() override { bootRewards({kTable, kWheel, true, true}); }
};

TEST_F(UltraRewardTest, LastDayGivesTheFirstLockedItemRecordsItAndShowsItAgainThatDay) {
  // With gold owned, the first locked item is silver, which shows that the choice skips owned
  // items rather than taking the first in the list.
  item("gold").SetEnable(true, false);
  setClaims(6, false);
  recordClaims();
  open();
  EXPECT_EQ(cellPicture(6), "sprites/silver.png");
  EXPECT_EQ(cellCount(6), "1");
  EXPECT_EQ(cellPicture(5), "sprites/key.png") << "only the last day offers the item";
  daily()->ClaimEx();  // the rate does not apply to an item
  advance(kPanelClosed);
  EXPECT_TRUE(item("silver").unlocked());
  EXPECT_FALSE(item("bronze").unlocked());
  EXPECT_EQ(manager().GetCurrency(0), 0) << "the item replaces the coins";
  EXPECT_EQ(playerLog().claimTimes, 7);
  // The log keeps the won item by category and id. Reopened the same day, the calendar has to show
  // silver from there, as bronze is by now the first locked item.
  ASSERT_EQ(playerLog().ultraRewardClaimHistories.size(), 1u);
  EXPECT_TRUE(playerLog().ultraRewardClaimHistories[0].isShopItem);
  EXPECT_EQ(playerLog().ultraRewardClaimHistories[0].shopCategoryName, "paints");
  EXPECT_EQ(playerLog().ultraRewardClaimHistories[0].shopItemId, "silver");
  EXPECT_EQ(claimedDays, std::vector<int>{6});
  ASSERT_NE(rewardScreen(), nullptr);
  EXPECT_EQ(rewardScreen()->rewardIcon->sprite->path, "sprites/silver.png");
  EXPECT_EQ(rewardScreen()->rewardCount->text, "+1");
  rewardScreen()->Close();
  step();
  open();
  EXPECT_EQ(cellPicture(6), "sprites/silver.png") << "the won item, not the next locked one";
  EXPECT_TRUE(daily()->labelClaimed->activeSelf());
}

// With nothing left to unlock, the last day falls back to its table entry of 100 coins, and no
// item is written to the history.
TEST_F(UltraRewardTest, EveryItemOwnedTheLastDayGivesItsCoins) {
  for (const char* id : {"gold", "silver", "bronze"}) item(id).SetEnable(true, false);
  setClaims(6, false);
  open();
  EXPECT_EQ(cellPicture(6), "sprites/coin.png");
  daily()->ClaimNormal();
  advance(kPanelClosed);
  EXPECT_EQ(manager().GetCurrency(0), 100);
  EXPECT_TRUE(playerLog().ultraRewardClaimHistories.empty());
}

TEST_F(DailyRewardTest, UltraRewardWithoutAShopGivesTheLastDaysCoins) {
  clearData();
  // The item is switched on but there is no shop to ask, which must end in the same fallback as a
  // shop with everything owned.
  bootRewards({kTable, kWheel, true, false});
  setClaims(6, false);
  open();
  EXPECT_EQ(cellPicture(6), "sprites/coin.png");
  EXPECT_EQ(cellCount(6), "100");
  daily()->ClaimNormal();
  advance(kPanelClosed);
  EXPECT_EQ(manager().GetCurrency(0), 100);
  EXPECT_EQ(playerLog().claimTimes, 7);
}

}  // namespace

class ShippedDailyRewardTest : public rewards_test::RewardsWorld {};

// Runs on the real assets, so it names no item: it notes whichever is locked first and expects the
// seventh claim to unlock that one.
TEST_F(ShippedDailyRewardTest, SeventhClaimUnlocksTheShippedShopsFirstLockedItem) {
  bootRealAssets();
  step();
  KeltoKit::Shop::ShopManager* shop = KeltoKit::Shop::ShopManager::instance();
  ASSERT_NE(shop, nullptr);
  KeltoKit::Shop::Item* first = shop->FindFirstLockedItem();
  ASSERT_NE(first, nullptr);
  const std::string id = first->id;
  setClaims(6, false);
  // No callback is passed, which the manager must accept.
  manager().ShowDailyReward(nullptr);
  ASSERT_NE(daily(), nullptr);
  daily()->ClaimNormal();
  advance(1);
  EXPECT_TRUE(first->unlocked()) << id;
  // Needs at least two locked items in the shipped shop: one to win and a different one to come
  // next.
  ASSERT_NE(shop->FindFirstLockedItem(), nullptr);
  EXPECT_NE(shop->FindFirstLockedItem()->id, id);
}
