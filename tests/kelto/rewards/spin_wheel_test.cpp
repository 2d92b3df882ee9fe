// The spin wheel through the app manager: the weighted draw with a fixed seed, the turn's end
// angle per sector, the ticket spent and the prize credited after the turn, the buttons during
// and after it, the refused spin of a table without weight, short tables and the last sector's
// shop item.
#include "kelto/rewards/spin_wheel_controller.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "kelto/events/game_event.h"
#include "kelto/rewards/weighted_draw.h"
#include "kelto/shop/item.h"
#include "rewards_world.h"

namespace {

using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::SpinRewardCurrency;
using KeltoKit::Rewards::FindItemByWeight;
using KeltoKit::Rewards::SpinWheelController;
using rewards_test::kTurnOver;

// The calendar's table is needed for the boot only; no test here opens the calendar.
const std::string kDaily = R"([{"currencyIndex": 0, "count": 10}])";

// Sector i gives (i + 1) x 10 coins, sector 3 two keys; only sector `winner` has weight.
std::string wheelTable(int winner, int sectors = 8) {
  // A winner outside the table, such as -1, leaves all weights at 0. With one weighted sector the
  // draw has a single outcome, so the tests need no seed.
  std::string table = "[";
  for (int i = 0; i < sectors; ++i) {
    table += std::string(i ? ", " : "") + R"({"currencyIndex": )" + (i == 3 ? "1" : "0") + R"(, "count": )" +
             (i == 3 ? "2" : std::to_string((i + 1) * 10)) + R"(, "weight": )" + (i == winner ? "1" : "0") + "}";
  }
  return table + "]";
}

std::vector<SpinRewardCurrency> weights(std::vector<int> list) {
  std::vector<SpinRewardCurrency> table;
  // The prize is the same throughout, as the draw is judged by weight alone.
  for (int weight : list) table.push_back({{0, 1}, weight});
  return table;
}

// The angle modulo 360, from 0 up to 360.
float turnOf(float degrees) {
  // fmod keeps the sign of its argument: -2002.5 leaves -202.5, and adding 360 gives 157.5.
  float rest = std::fmod(degrees, 360.0f);
  return rest < 0 ? rest + 360 : rest;
}

TEST(WeightedDrawTest, EntryWinsWhereTheRunningTotalFirstPassesTheDrawnNumber) {
  const auto table = weights({3, 1, 0, 0, 0, 0, 0, 0});
  // Two generators with the same seed give the same numbers, so `replay` tells which number the
  // draw inside FindItemByWeight has used.
  engine::Random drawn(7), replay(7);
  for (int i = 0; i < 200; ++i) {
    // The weights add up to 3 + 1 = 4 and the upper bound is exclusive, so r is 0 to 3: 0, 1 and 2
    // fall to entry 0, and 3 to entry 1. This also holds the function to one number per draw, or
    // the two generators would drift apart.
    const int r = replay.range(0, 4);
    EXPECT_EQ(FindItemByWeight(table, 8, drawn), r < 3 ? 0 : 1) << "r = " << r;
  }
}

TEST(WeightedDrawTest, EqualWeightsShareTheWinsEvenly) {
  const auto table = weights({1, 1, 1, 1, 1, 1, 1, 1});
  engine::Random random(2026);
  std::vector<int> wins(8);
  for (int i = 0; i < 8000; ++i) ++wins.at(static_cast<std::size_t>(FindItemByWeight(table, 8, random)));
  // 8000 draws over eight equal sectors average 1000 each. The standard deviation is about 30, so
  // 120 is four of them, and the fixed seed makes the result repeatable.
  for (int sector = 0; sector < 8; ++sector) EXPECT_NEAR(wins[static_cast<std::size_t>(sector)], 1000, 120) << sector;
}

struct DrawCase {
  std::vector<int> weights;
  std::size_t sectors;
  // -1 when no entry can win.
  int only;  // the one possible result
};

class OnlyResultTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(OnlyResultTest, AlwaysDrawsTheOneEntryThatCanWin) {
  const DrawCase c = GetParam();
  engine::Random random(1);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(FindItemByWeight(weights(c.weights), c.sectors, random), c.only);
}

// A negative weight counts as none and must not reduce the total: {0, -4, 2} still gives entry 2.
// In the last case the two large weights add up to more than a 32-bit int holds, and each draw
// must still return entry 0 rather than a wrong index.
INSTANTIATE_TEST_SUITE_P(
    Tables, OnlyResultTest,
    ::testing::Values(DrawCase{{0, 0, 0, 0, 0, 0, 0, 5}, 8, 7}, DrawCase{{0, 0, 0, 0, 0, 0, 0, 0}, 8, -1},
                      DrawCase{{}, 8, -1}, DrawCase{{0, -4, 2}, 8, 2}, DrawCase{{-1, -1}, 8, -1},
                      // An entry beyond the wheel's sectors is never drawn.
                      DrawCase{{0, 0, 0, 0, 0, 0, 0, 0, 9}, 8, -1}, DrawCase{{0, 0, 0, 0, 0, 0, 0, 1, 9}, 8, 7},
                      DrawCase{{2147483647, 2147483647, 0}, 8, 0}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

// Has no SetUp that boots, because each test chooses its table; bootWheel() comes before open().
class SpinWheelTest : public rewards_test::RewardsWorld {
 protected:
  void bootWheel(const std::string& table, bool ultraReward = false, bool shop = false) {
    // Written before the boot so that the toast for an empty wheel has a known text to compare
    // with.
    writeAsset("localization/en.json", R"({"items": [
        {"key": "LOCALIZATION_KEY_SPIN_WHEEL_EMPTY", "value": "The wheel has no prizes today"}]})");
    bootRewards({kDaily, table, ultraReward, shop});
  }
  void open() {
    manager().ShowSpinWheel([this] { ++closed; });
    ASSERT_NE(wheel(), nullptr);
  }
  float wheelAngle() { return wheel()->wheelRoot->transform().localEulerAngles().z; }
  bool videoShown() { return wheel()->ButtonWithVideo->node().activeSelf(); }
  bool ticketShown() { return wheel()->ButtonWithTicket->node().activeSelf(); }

  int closed = 0;
};

class SectorTest : public SpinWheelTest, public ::testing::WithParamInterface<int> {};

TEST_P(SectorTest, TurnEndsOnTheDrawnSectorAndCreditsItsPrize) {
  const int sector = GetParam();
  // TurnAngle is static, so it can be checked before the app is booted.
  EXPECT_FLOAT_EQ(SpinWheelController::TurnAngle(sector), -2002.5f - 45.0f * static_cast<float>(sector));
  bootWheel(wheelTable(sector));
  open();
  wheel()->DoSpin();
  EXPECT_TRUE(wheel()->isTurning());
  advance(2.0f);
  // The same angle without its full turns. Sector 3 ends at -2002.5 - 135 = -2137.5, which is 22.5
  // after adding six turns of 360, and 157.5 - 135 = 22.5 as well.
  const float resting = turnOf(157.5f - 45.0f * static_cast<float>(sector));
  EXPECT_GT(std::abs(turnOf(wheelAngle()) - resting), 0.5f) << "still turning at 2 s";
  EXPECT_EQ(manager().GetCurrency(0) + manager().GetCurrency(1), 0) << "the prize waits for the turn";
  // Brings the time since the spin to kTurnOver, when the turn has ended and the prize is
  // credited.
  advance(kTurnOver - 2.0f);
  EXPECT_FALSE(wheel()->isTurning());
  EXPECT_NEAR(turnOf(wheelAngle()), resting, 0.01f);
  EXPECT_EQ(wheel()->lastSector(), sector);
  // Sector 3 is the one that pays keys, so its prize is looked up in the other currency.
  if (sector == 3) EXPECT_EQ(manager().GetCurrency(1), 2);
  else EXPECT_EQ(manager().GetCurrency(0), (sector + 1) * 10);
  ASSERT_NE(rewardScreen(), nullptr);
  EXPECT_EQ(rewardScreen()->rewardCount->text, sector == 3 ? "+2" : "+" + std::to_string((sector + 1) * 10));
}

// The end of Range is exclusive: sectors 0 to 7.
INSTANTIATE_TEST_SUITE_P(EverySector, SectorTest, ::testing::Range(0, 8));

TEST_F(SpinWheelTest, SectorsShowTheirPrizes) {
  // Only sector 0 has weight, yet sectors 3 and 7 must show their prizes too: the display does not
  // depend on the chance to win.
  bootWheel(wheelTable(0));
  open();
  EXPECT_EQ(sectorCount(0), "10");
  EXPECT_EQ(sectorPicture(0), "sprites/coin.png");
  EXPECT_EQ(sectorCount(3), "2");
  EXPECT_EQ(sectorPicture(3), "sprites/key.png");
  EXPECT_EQ(sectorCount(7), "80");
}

TEST_F(SpinWheelTest, TicketSpinSpendsTheTicketTurnsWithTimeStoppedAndSwitchesToTheVideoButton) {
  bootWheel(wheelTable(5));
  // Currency 1 serves as the ticket. It is credited before the wheel opens, so the ticket button
  // is the one shown at first.
  manager().UpdateCurrency(1, 1);
  open();
  EXPECT_TRUE(ticketShown());
  EXPECT_FALSE(videoShown());
  // Stays at 0 for the rest of the test, so the turn can finish only if it runs on unscaled time.
  world->time().timeScale = 0;
  wheel()->Spin();
  EXPECT_EQ(manager().GetCurrency(1), 0);
  EXPECT_TRUE(videoShown()) << "the spent ticket switched the buttons";
  EXPECT_FALSE(ticketShown());
  EXPECT_FALSE(wheel()->ButtonWithVideo->interactable) << "no second spin during the turn";
  // Both calls come during the turn and must be ignored: a second spin would pay another prize,
  // and a close would run the callback.
  wheel()->DoSpin();
  wheel()->CloseSpinWheel();
  advance(kTurnOver);
  // Sector 5 pays (5 + 1) * 10 = 60.
  EXPECT_EQ(manager().GetCurrency(0), 60) << "one prize, after the turn";
  EXPECT_TRUE(wheel()->ButtonWithVideo->interactable);
  EXPECT_TRUE(wheel()->ButtonWithTicket->interactable);
  EXPECT_EQ(closed, 0) << "closing is refused during a turn";
}

TEST_F(SpinWheelTest, TableWithoutWeightRefusesTheSpinKeepsTheTicketAndSaysSoOnce) {
  bootWheel(wheelTable(-1));
  manager().UpdateCurrency(1, 1);
  std::vector<std::string> toasts;
  // The vector's address serves as the subscriber's key. The handler writes into a local, so it
  // has to be removed under the same key before the test ends.
  GameEvent::ToastPoped.add(&toasts, [&](const std::string& text) { toasts.push_back(text); });
  open();
  engine::LogCapture capture;
  wheel()->Spin();
  wheel()->DoSpin();
  advance(kTurnOver);
  GameEvent::ToastPoped.remove(&toasts);
  // The draw must fail before the ticket is taken, or the player would pay for a spin that never
  // starts.
  EXPECT_EQ(manager().GetCurrency(1), 1);
  EXPECT_EQ(manager().GetCurrency(0), 0);
  EXPECT_FALSE(wheel()->isTurning());
  EXPECT_EQ(wheel()->lastSector(), -1);
  EXPECT_EQ(rewardScreen(), nullptr);
  // Two refused spins log one error, while the player gets a toast for each.
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "no sector of spinWheelSetting.rewardCurrencies has a weight"), 1);
  EXPECT_EQ(toasts, (std::vector<std::string>{"The wheel has no prizes today", "The wheel has no prizes today"}));
}

TEST_F(SpinWheelTest, SectorsBeyondAShortTableShowNothingAndAreNeverDrawn) {
  // Capturing covers the boot and the opening, where the sectors are filled.
  engine::LogCapture capture;
  bootWheel(wheelTable(2, 6));
  open();
  EXPECT_EQ(sectorCount(5), "60");
  EXPECT_EQ(sectorPicture(6), "");
  EXPECT_EQ(sectorCount(6), "");
  EXPECT_EQ(sectorCount(7), "");
  // One error each for sectors 6 and 7, the two beyond the table's six entries.
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "spinWheelSetting.rewardCurrencies has 6 entries"), 2);
  wheel()->DoSpin();
  advance(kTurnOver);
  EXPECT_EQ(wheel()->lastSector(), 2);
  EXPECT_EQ(manager().GetCurrency(0), 30);
}

TEST_F(SpinWheelTest, LastSectorGivesTheFirstLockedItemThenOffersTheNext) {
  bootWheel(wheelTable(7), true, true);
  open();
  EXPECT_EQ(sectorPicture(7), "sprites/gold.png");
  EXPECT_EQ(sectorCount(7), "1");
  // Only the last sector trades its coins for the item; sector 6 keeps its table entry.
  EXPECT_EQ(sectorCount(6), "70");
  wheel()->DoSpin();
  advance(kTurnOver);
  EXPECT_TRUE(item("gold").unlocked());
  EXPECT_EQ(manager().GetCurrency(0), 0) << "the item replaces the coins";
  ASSERT_NE(rewardScreen(), nullptr);
  EXPECT_EQ(rewardScreen()->rewardIcon->sprite->path, "sprites/gold.png");
  EXPECT_EQ(sectorPicture(7), "sprites/gold.png") << "the wheel is filled again when the reward screen closes";
  // Closing the reward screen is what refills the wheel. Gold is owned by then, so silver is the
  // first locked item and takes its place.
  rewardScreen()->Close();
  EXPECT_EQ(sectorPicture(7), "sprites/silver.png");
}

TEST_F(SpinWheelTest, LastSectorWithoutAShopGivesItsCoins) {
  bootWheel(wheelTable(7), true, false);
  // The item is switched on without a shop, so sector 7 falls back to its own entry of (7 + 1) *
  // 10 = 80 coins, both on the wheel and when won.
  open();
  EXPECT_EQ(sectorCount(7), "80");
  wheel()->DoSpin();
  advance(kTurnOver);
  EXPECT_EQ(manager().GetCurrency(0), 80);
}

TEST_F(SpinWheelTest, WheelWithoutAPanelNeverClosesAndSaysSoOnce) {
  bootWheel(wheelTable(0));
  engine::LogCapture capture;
  // A controller without a template has no panel to close. It is placed under the UI canvas so
  // that wheel() can find it.
  auto* bare = world->createNode("Bare", &uiCanvas())->addComponent<SpinWheelController>();
  bare->Open([this] { ++closed; });
  bare->CloseSpinWheel();
  // The second call checks that the error is not logged again.
  bare->CloseSpinWheel();
  advance(rewards_test::kPanelClosed);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "tweeningCanvas is not set"), 1);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(wheel(), bare);
}

TEST_F(SpinWheelTest, CloseRunsTheCallbackAndLetsTheWheelOpenAgain) {
  bootWheel(wheelTable(0));
  open();
  wheel()->CloseSpinWheel();
  advance(rewards_test::kPanelClosed);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(wheel(), nullptr);
  // Opening again works only if the manager has noticed the close and no longer counts the wheel
  // as open.
  open();
  EXPECT_NE(wheel(), nullptr);
}

}  // namespace
