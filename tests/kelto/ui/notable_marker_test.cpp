// The notable markers: the base is never shown, the currency badge follows its currency's balance
// and the daily reward badge follows today's claim, both hidden without the app manager.
#include "kelto/ui/notable_marker.h"

#include "kelto/events/game_event.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/ui/notable_marker_currency.h"
#include "kelto/ui/notable_marker_daily_reward.h"
#include "ui_world.h"

namespace {

using KeltoKit::Manager::GameEvent;
using KeltoKit::UI::NotableMarker;
using KeltoKit::UI::NotableMarkerCurrency;
using KeltoKit::UI::NotableMarkerDailyReward;

// Checks when a marker's badge child is visible. Each test starts a world, lets makeMarker build a
// button with its badge and put it in the world, then changes balances or claims and reads the
// badge's own active flag. The badge starts in the state opposite to the expected one, so a pass
// proves that the marker itself wrote the flag.
class NotableMarkerTest : public ui_test::UiWorld {
 protected:
  // A marker of type T on a button node whose badge child starts in `badgeActive`.
  template <class T>
  T& makeMarker(bool badgeActive, int currencyIndex = 0) {
    auto button = std::make_unique<engine::Node>("Button");
    auto* marker = button->addComponent<T>();
    // The branch is dropped at compile time for the other marker types, so they need no
    // currencyIndex field.
    if constexpr (std::is_same_v<T, NotableMarkerCurrency>) marker->currencyIndex = currencyIndex;
    auto badge = std::make_unique<engine::Node>("Badge");
    badge->setActive(badgeActive);
    // The plain pointer must be taken before the badge is moved into the button, which owns it
    // from then on.
    marker->marker = badge.get();
    button->adoptChild(std::move(badge));
    // The marker enters the world only now, with its badge and currency index already set; the
    // tests read the badge right after this, without a step.
    world->adopt(std::move(button));
    return *marker;
  }
  bool badgeShown(const NotableMarker& marker) { return marker.marker->activeSelf(); }
};

TEST_F(NotableMarkerTest, BaseMarkerHidesItsBadge) {
  bootWithScreens();
  EXPECT_FALSE(badgeShown(makeMarker<NotableMarker>(true)));
}

TEST_F(NotableMarkerTest, CurrencyBadgeFollowsItsBalance) {
  bootWithScreens();
  manager().UpdateCurrency(1, 1);
  NotableMarkerCurrency& keys = makeMarker<NotableMarkerCurrency>(false, 1);
  NotableMarkerCurrency& coins = makeMarker<NotableMarkerCurrency>(true, 0);
  EXPECT_TRUE(badgeShown(keys));
  EXPECT_FALSE(badgeShown(coins));

  manager().ConsumeCurrency(1, 1);
  EXPECT_FALSE(badgeShown(keys)) << "spending the last ticket hides the badge at once";
  // Coins has a balance of 0, so any refresh would hide this badge again; staying visible proves
  // that the report for currency 1 was ignored.
  coins.marker->setActive(true);
  GameEvent::CurrencyUpdated(0, 1);
  EXPECT_TRUE(badgeShown(coins)) << "reports for other currencies do not refresh it";
  manager().UpdateCurrency(3, 1);
  EXPECT_TRUE(badgeShown(keys));
}

TEST_F(NotableMarkerTest, DailyRewardBadgeIsShownUntilTodaysRewardIsClaimed) {
  bootWithScreens();
  NotableMarkerDailyReward& daily = makeMarker<NotableMarkerDailyReward>(false);
  EXPECT_TRUE(badgeShown(daily));
  KeltoKit::Manager::KeltoManager::gameSaveManager()->GetPlayerLog().Claim();
  EXPECT_TRUE(badgeShown(daily)) << "refreshed by the event, not by polling";
  GameEvent::DailyRewardClaimed(3);
  EXPECT_FALSE(badgeShown(daily));
}

TEST_F(NotableMarkerTest, WithoutTheAppManagerEveryBadgeIsHidden) {
  // startWorld instead of bootWithScreens leaves the markers without a manager to ask.
  startWorld();
  EXPECT_FALSE(badgeShown(makeMarker<NotableMarkerCurrency>(true, 0)));
  EXPECT_FALSE(badgeShown(makeMarker<NotableMarkerDailyReward>(true)));
}

}  // namespace
