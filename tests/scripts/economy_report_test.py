#!/usr/bin/env python3
"""Checks tools/economy_report.py on small settings whose figures are worked out by hand: the
level coins, the calendar's prize at rate 1 and 2, the wheel's expected coins for the keys won
(a spin that returns keys spins again), the last day's item while the shop has locked items, and
the refusal of a bad --wins."""
import json
import pathlib
import subprocess
import sys
import tempfile

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "economy_report.py"


def settings(ultra=False, items=()):
    daily = [{"currencyIndex": 0, "count": 10}, {"currencyIndex": 1, "count": 1}] + \
            [{"currencyIndex": 0, "count": 5 * day} for day in range(2, 7)]
    # One spin: 100 coins or one key, even odds: 50 coins and half a key expected, so a key gives
    # 2 spins and 100 coins.
    wheel = [{"currencyIndex": 0, "count": 100, "weight": 1}, {"currencyIndex": 1, "count": 1, "weight": 1}] + \
            [{"currencyIndex": 0, "count": 1000, "weight": 0}] * 6
    return {"dailyRewardSetting": {"rewardCurrencies": daily, "ultraRewardFromShopItems": ultra},
            "spinWheelSetting": {"rewardCurrencies": wheel, "ultraRewardFromShopItems": False},
            "shopItems": [{"name": "paints", "items": list(items)}]}


def report(data, *args):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "settings" / "KeltoSettings.json"
        path.parent.mkdir()
        path.write_text(json.dumps(data))
        return subprocess.run([sys.executable, str(TOOL), "--settings", str(path), *args],
                              capture_output=True, text=True)


def rows(text):
    """Day -> (levels, daily, keys won, wheel, coins/day, cumulative) of the first table."""
    table = {}
    for line in text.splitlines():
        words = line.split()
        if len(words) == 7 and words[0].isdigit():
            day = int(words[0])
            if day in table:
                break
            table[day] = tuple(words[1:])
    return table


failures = []


def check(label, actual, expected):
    if actual != expected:
        failures.append("%s: expected %r, got %r" % (label, expected, actual))


# Two wins a day are 20 coins, the car game's 10 each without the coin bonus.
result = report(settings(), "--wins", "2", "--days", "8", "--bonus-level", "0")
check("exit status", result.returncode, 0)
table = rows(result.stdout)
check("day 1", table.get(1), ("20", "10", "0.00", "0.0", "30.0", "30.0"))
check("day 2: a key, two spins", table.get(2), ("20", "0", "2.00", "100.0", "120.0", "150.0"))
check("day 7", table.get(7), ("20", "30", "0.00", "0.0", "50.0", "350.0"))
check("day 8 is day 1 again", table.get(8), ("20", "10", "0.00", "0.0", "30.0", "380.0"))
check("one spin", "one spin: 50.00 coins and 0.500 keys expected; a key gives 2.000 spins" in result.stdout, True)

# A bonus of 1% rounds up to one more coin a win, 15% of 10 to two.
check("bonus 1", rows(report(settings(), "--wins", "1", "--days", "1").stdout).get(1)[0], "11")
check("bonus 15", rows(report(settings(), "--wins", "3", "--days", "1", "--bonus-level", "15").stdout).get(1)[0], "36")

table = rows(report(settings(), "--wins", "0", "--days", "2", "--double").stdout)
check("double rate", table.get(1), ("0", "20", "0.00", "0.0", "20.0", "20.0"))
check("double keys", table.get(2), ("0", "0", "4.00", "200.0", "200.0", "220.0"))

result = report(settings(ultra=True, items=[{"kind": "Item", "id": "red", "defaultItem": True},
                                            {"kind": "Item", "id": "gold"}]), "--wins", "1", "--days", "7",
                "--bonus-level", "0")
table = rows(result.stdout)
check("last day gives the item", table.get(7), ("10", "item", "0.00", "0.0", "10.0", "250.0"))
check("items counted", "Shop: 1 items that start locked" in result.stdout, True)
check("then its coins", "Once every shop item is owned:" in result.stdout, True)

result = report(settings(), "--wins", "two")
check("bad --wins fails", result.returncode != 0 and "--wins takes whole numbers" in result.stderr, True)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("economy report: all checks passed")
