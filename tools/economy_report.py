#!/usr/bin/env python3
"""Economy report: expected coins and keys per day for a player who wins N levels a day and claims
every reward, from the shipped tables.

  python3 tools/economy_report.py [--wins 1,3,5] [--days 14] [--double] [--bonus-level 1] [--settings PATH]

Read from the assets: the daily reward's seven-day table, the spin wheel's table with its weights,
whether the last day and the last sector give a locked shop item, and the shop's items. The coins
of a won level are the car game's constant, read from its source. Every key is spent on the wheel
the day it is won; a spin's keys are spent again (so k keys give k / (1 - p) spins, p the expected
keys of one spin). While the shop has locked items, the last day and the last sector give an item
instead of their coins; the report counts how many weeks that lasts for a player who buys nothing.
"""
import argparse
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SETTINGS = ROOT / "assets" / "settings" / "KeltoSettings.json"
GAME_MANAGER = ROOT / "games" / "crossing" / "game_manager.cpp"
CALENDAR_DAYS = 7
COINS, KEYS = 0, 1  # currency indices of the settings


def fail(message):
    sys.exit("economy_report: " + message)


def win_coins():
    match = re.search(r"constexpr int kWinCoins = (\d+);", GAME_MANAGER.read_text())
    if not match:
        fail("no kWinCoins constant in %s" % GAME_MANAGER)
    return int(match.group(1))


def shop_items(settings, assets):
    """The shop's items in order, each a dict of its fields (item files are read)."""
    items = []
    for category in settings.get("shopItems", []):
        for entry in category.get("items", []):
            if "asset" in entry:
                entry = json.loads((assets / entry["asset"]).read_text())
            items.append(entry)
    return items


def prizes(table, weighted):
    out = []
    for index, entry in enumerate(table):
        currency = entry.get("currencyIndex", 0)
        if currency not in (COINS, KEYS):
            fail("prize %d gives currency %d, which the report does not know" % (index, currency))
        out.append((currency, entry.get("count", 0), max(entry.get("weight", 0), 0) if weighted else 1))
    return out


def wheel_expectation(wheel, ultra_item):
    """Expected coins and keys of one spin; the last sector gives no currency while an item is won."""
    total = sum(weight for _, _, weight in wheel)
    if total == 0:
        return 0.0, 0.0
    coins = keys = 0.0
    for index, (currency, count, weight) in enumerate(wheel):
        if ultra_item and index == len(wheel) - 1:
            continue
        if currency == COINS:
            coins += weight * count
        else:
            keys += weight * count
    return coins / total, keys / total


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--wins", default="1,3,5", help="levels won a day, comma-separated (default 1,3,5)")
    parser.add_argument("--days", type=int, default=14, help="days to report (default 14)")
    parser.add_argument("--double", action="store_true", help="every daily reward claimed at double rate (a video)")
    parser.add_argument("--bonus-level", type=int, default=1,
                        help="level of the coin bonus perk: +level%% of a win's coins, rounded up (default 1)")
    parser.add_argument("--settings", type=pathlib.Path, default=SETTINGS, help="the settings asset")
    args = parser.parse_args()
    try:
        wins_list = [int(text) for text in args.wins.split(",")]
    except ValueError:
        fail("--wins takes whole numbers separated by commas, not %r" % args.wins)
    if args.days < 1 or args.bonus_level < 0 or any(wins < 0 for wins in wins_list):
        fail("--days must be at least 1, --wins and --bonus-level at least 0")

    settings = json.loads(args.settings.read_text())
    assets = args.settings.resolve().parent.parent
    daily = prizes(settings["dailyRewardSetting"]["rewardCurrencies"], weighted=False)
    wheel = prizes(settings["spinWheelSetting"]["rewardCurrencies"], weighted=True)[:8]
    daily_ultra = settings["dailyRewardSetting"].get("ultraRewardFromShopItems", False)
    wheel_ultra = settings["spinWheelSetting"].get("ultraRewardFromShopItems", False)
    items = shop_items(settings, assets)
    locked = sum(1 for item in items if not item.get("defaultItem", False))
    rate = 2 if args.double else 1
    base = win_coins()
    per_win = base + -(-base * args.bonus_level // 100)

    print("Shipped tables: %d daily prizes, %d wheel sectors (weights %s), %d coins a won level (%d and a"
          " coin bonus at level %d)" % (len(daily), len(wheel), "/".join(str(w) for _, _, w in wheel), per_win, base,
                                       args.bonus_level))
    print("Shop: %d items that start locked; the last day gives an item: %s, the last sector: %s" %
          (locked, "yes" if daily_ultra and locked else "no", "yes" if wheel_ultra and locked else "no"))
    for item_phase in ([True, False] if locked and (daily_ultra or wheel_ultra) else [False]):
        spin_coins, spin_keys = wheel_expectation(wheel, item_phase and wheel_ultra)
        spins_per_key = 1 / (1 - spin_keys) if spin_keys < 1 else float("inf")
        print()
        print("While shop items are locked:" if item_phase else "Once every shop item is owned:")
        print("  one spin: %.2f coins and %.3f keys expected; a key gives %.3f spins" % (spin_coins, spin_keys, spins_per_key))
        print("  daily reward claimed at rate %d" % rate)
        for wins in wins_list:
            print()
            print("  %d won level(s) a day" % wins)
            print("  %4s %8s %8s %9s %10s %10s %12s" %
                  ("day", "levels", "daily", "keys won", "wheel", "coins/day", "cumulative"))
            cumulative = 0.0
            for day in range(args.days):
                index = day % CALENDAR_DAYS
                currency, count, _ = daily[index] if index < len(daily) else (COINS, 0, 0)
                last_day_item = item_phase and daily_ultra and index == CALENDAR_DAYS - 1
                daily_coins = 0 if last_day_item or currency != COINS else count * rate
                daily_keys = 0 if last_day_item or currency != KEYS else count * rate
                spins = daily_keys * spins_per_key
                coins = wins * per_win + daily_coins + spins * spin_coins
                cumulative += coins
                # Every key won, from the calendar or the wheel, is spent on the wheel: keys won = spins.
                print("  %4d %8d %8s %9.2f %10.1f %10.1f %12.1f" %
                      (day + 1, wins * per_win, "item" if last_day_item else str(daily_coins), spins,
                       spins * spin_coins, coins, cumulative))
            print("  per week: %.1f coins" % (cumulative * CALENDAR_DAYS / args.days))
    if locked and (daily_ultra or wheel_ultra):
        print()
        print("Items last: the last day alone hands out one a week, so %d items last at most %d weeks;"
              " wins of the last sector and purchases shorten that." % (locked, locked))


if __name__ == "__main__":
    main()
