#!/usr/bin/env python3
"""Writes the car crossing game's hazard timings into the track pieces and lays out the levels of
both categories from those pieces and level trains.

Every hazard gets a "Lookout": a trigger tagged "Train" that stands on the road in front of it
from a moment before the hazard can reach a car until just after, and waits far below the road
otherwise. Computer cars brake for what their look-ahead ray sees tagged "Train", so the lookout
is how they know when to wait. Its timing follows from the numbers below:

- a computer car (20 m/s at the slowest) waiting at the edge of its 40 m ray must cross the
  hazard before it is deadly again, so each hazard is harmless for at least about 2.5 s a cycle;
- a car already inside the lookout when it appears cannot see it and drives on, so the lookout
  appears LEAD seconds early, enough for that car to clear the hazard;
- a car waiting for one lookout must not stand inside another hazard, so hazards are at least
  three pieces (60 m) apart.

Run: python3 assets/templates/crossing/levels/make_levels.py (it finds the pieces beside it).
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PIECES = os.path.join(ROOT, "pieces")
PIECE_LENGTH = 20.0  # metres along the road
LEAD = 0.6  # seconds the lookout appears before the hazard can reach a car
TAIL = 0.1  # seconds it stays after
LOOKOUT_AHEAD = 3.5  # metres of lookout in front of the hazard's reach
ROAD_WIDTH = 14.0
HIDDEN_Y = -30.0  # where a lookout waits while its hazard is harmless
LOOKOUT_Y = 0.6  # centre of a 1.2 m tall lookout on the road: the rays run at 0.55 m

# Per hazard piece: the clip its hazard plays, the seconds of each cycle in which it can reach a
# car (found from the key frames against a car 1.05 m tall with half a metre to spare), and the
# stretch of road it can reach (metres from the piece's start).
HAZARDS = {
    "crusher": {
        "node": "Crusher", "clip": "Crush", "deadly": (2.8, 3.65), "reach": (8.5, 11.5),
        # (centre height, height) of the frame: above the follow camera's 7.5 m, which it once crossed.
        "raise": {"PillarL": (4.75, 9.5), "PillarR": (4.75, 9.5), "Beam": (9.8, 0.6)},
        "position": [(0, [0, 5.6, 10]), (2.6, [0, 5.6, 10]), (2.9, [0, 1.0, 10]), (3.4, [0, 1.0, 10]),
                     (4.2, [0, 5.6, 10])],
    },
    "laser": {
        "node": "Laser", "clip": "Blink", "deadly": (2.8, 3.81), "reach": (9.9, 10.1),
        "position": [(0, [0, -2.5, 10]), (2.8, [0, -2.5, 10]), (2.81, [0, 0.6, 10]), (3.8, [0, 0.6, 10]),
                     (3.81, [0, -2.5, 10]), (4.2, [0, -2.5, 10])],
    },
    "water": {
        "node": "Wave", "clip": "Wave", "deadly": (2.68, 3.72), "reach": (8.75, 11.25),
        "position": [(0, [0, -1.3, 10]), (2.6, [0, -1.3, 10]), (3.0, [0, 0.7, 10]), (3.4, [0, 0.7, 10]),
                     (3.8, [0, -1.3, 10]), (4.4, [0, -1.3, 10])],
    },
    "roller": {
        "node": "Roller", "clip": "Roll", "deadly": (1.36, 2.84), "reach": (8.5, 11.5),
        "position": [(0, [-11, 1.5, 10]), (1.0, [-11, 1.5, 10]), (3.2, [11, 1.5, 10]), (3.205, [-11, 1.5, 10]),
                     (5.0, [-11, 1.5, 10])],
        "rotation": [(0, [0, 0, 0]), (1.0, [0, 0, 0]), (3.2, [0, 0, -420]), (3.205, [0, 0, 0]), (5.0, [0, 0, 0])],
    },
    "rotator": {
        # The blade is symmetric, so the jump from 270 to 90 degrees at the loop does not show.
        "node": "Rotator", "clip": "Spin", "deadly": (3.39, 4.01), "reach": (7.4, 12.6),
        "rotation": [(0, [90, 0, 0]), (3.2, [90, 0, 0]), (4.2, [270, 0, 0])],
    },
}

# Trains cross at a piece's middle: 16 m long, 3 m deep, from x = -45 to 45 (or back).
TRAIN_FROM, TRAIN_TO, TRAIN_REACH_X = 45.0, -45.0, 13.9  # reach: half the train, the lanes and a margin
TRAIN_DEPTH = 3.0


def keys(pairs):
    return [{"time": round(t, 3), "value": v} for t, v in pairs]


def lookout(z_from, z_to, window, period):
    """The trigger that stands on the road for `window` (seconds of a `period`-second loop)."""
    front = z_from - LOOKOUT_AHEAD
    centre_z, depth = (front + z_to) / 2, z_to - front
    show, hide = window[0] - LEAD, window[1] + TAIL
    assert 0 < show and hide < period, (window, period)
    hidden, shown = [0, HIDDEN_Y, centre_z], [0, LOOKOUT_Y, centre_z]
    return {
        "name": "Lookout",
        "tag": "Train",
        "position": hidden,
        "components": [
            {"class": "BoxCollider", "isTrigger": True, "size": [ROAD_WIDTH, 1.2, round(depth, 3)]},
            {"class": "Animation", "clips": [{"name": "Watch", "wrapMode": "Loop", "position": keys([
                (0, hidden), (show, hidden), (show + 0.005, shown), (hide, shown), (hide + 0.005, hidden),
                (period, hidden)])}], "playAutomatically": True},
        ],
    }


def clip_period(hazard):
    return max(t for track in ("position", "rotation") for t, _ in hazard.get(track, []))


def write_json(path, data):
    with open(path, "w") as out:
        out.write(json.dumps(data, indent=1) + "\n")


def update_piece(kind, hazard):
    path = os.path.join(PIECES, kind + ".json")
    with open(path) as f:
        piece = json.load(f)
    children = [child for child in piece["children"] if child["name"] != "Lookout"]
    for child in children:
        if child["name"] != hazard["node"]:
            continue
        animation = next(c for c in child["components"] if c["class"] == "Animation")
        clip = {"name": hazard["clip"], "wrapMode": "Loop"}
        for track in ("position", "rotation"):
            if track in hazard:
                clip[track] = keys(hazard[track])
        animation["clips"] = [clip]
    for child in children:
        if child["name"] in hazard.get("raise", {}):
            child["position"][1], child["scale"][1] = hazard["raise"][child["name"]]
    children.append(lookout(*hazard["reach"], hazard["deadly"], clip_period(hazard)))
    piece["children"] = children
    write_json(path, piece)


def cube(name, position, scale, colour, unlit=False, tag=None):
    node = {"name": name, "position": position, "scale": scale,
            "components": [{"class": "MeshRenderer", "mesh": "Cube", "material": {"color": colour, "unlit": unlit}}]}
    if tag:
        node["tag"] = tag
    return node


def crossing_visuals(name, z):
    lamp = lambda side, x: {"name": "Lamp" + side, "position": [x, 2.5, z - 2.4], "scale": [0.5, 0.5, 0.5],
                            "components": [{"class": "MeshRenderer", "mesh": "Sphere",
                                            "material": {"color": "#ff3030", "unlit": True}}]}
    return {"name": name, "children": [
        cube("Sleepers", [0, 0.015, z], [14.4, 0.03, 3.2], "#6b5a4a"),
        cube("Rail0", [0, 0.05, z - 0.75], [14.4, 0.08, 0.12], "#9aa0a8"),
        cube("Rail1", [0, 0.05, z + 0.75], [14.4, 0.08, 0.12], "#9aa0a8"),
        cube("SignL", [-7.7, 1.2, z - 2.4], [0.3, 2.4, 0.3], "#f0f0f0"), lamp("L", -7.7),
        cube("SignR", [7.7, 1.2, z - 2.4], [0.3, 2.4, 0.3], "#f0f0f0"), lamp("R", 7.7),
    ]}


def train(name, z, wait, crossing_seconds, period, colours, leftwards):
    """A train that waits `wait` s, crosses in `crossing_seconds`, and waits out a `period`-s loop."""
    start, end = (TRAIN_FROM, TRAIN_TO) if leftwards else (TRAIN_TO, TRAIN_FROM)
    at = lambda x: [x, 1.4, z]
    cross = keys([(0, at(start)), (wait, at(start)), (wait + crossing_seconds, at(end)),
                  (wait + crossing_seconds + 0.005, at(start)), (period, at(start))])
    # Seconds after the start of its move that the train covers the lanes.
    span = abs(end - start)
    reach = (wait + crossing_seconds * (span / 2 - TRAIN_REACH_X) / span,
             wait + crossing_seconds * (span / 2 + TRAIN_REACH_X) / span)
    cars = []
    for i, x in enumerate((-5.5, 0.0, 5.5)):
        cars.append(cube("Wagon%d" % i, [x, 0.1, 0], [5.0, 2.4, 2.8], colours[min(i, 1)]))
        cars.append(cube("Roof%d" % i, [x, 1.4, 0], [4.8, 0.2, 2.6], "#d0d0d0"))
    cars.append({"name": "Bumper", "tag": "Dead", "position": [0, -1.2, 0],
                 "components": [{"class": "BoxCollider", "size": [16.2, 0.3, 3.3]}]})
    body = {
        "name": name, "tag": "Train", "position": at(start),
        "components": [
            {"class": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"class": "BoxCollider", "size": [16.0, 2.8, 3.0]},
            {"class": "TrainControl"},
            {"class": "Animation", "clips": [{"name": "Cross", "wrapMode": "Loop", "position": cross}],
             "playAutomatically": True},
        ],
        "children": cars,
    }
    watch = lookout(z - TRAIN_DEPTH / 2, z + TRAIN_DEPTH / 2, reach, period)
    watch["name"] = name + "Lookout"
    return body, watch


# Which hazards a level may draw from, by the level's index within its category: each category
# meets its pieces in its own order, the harder ones later.
UNLOCKS = {
    "city": [(0, "train"), (0, "crusher"), (2, "water"), (4, "laser"), (6, "roller"), (8, "rotator")],
    "desert": [(0, "train"), (0, "water"), (2, "roller"), (4, "crusher"), (6, "rotator"), (8, "laser")],
}
TRAIN_COLOURS = {"city": [("#303848", "#c0392b"), ("#303848", "#2e86c1")],
                 "desert": [("#5a3a28", "#d08a2c"), ("#5a3a28", "#7a9a3a")]}
CARS = [("AICar1", "ai_car_1", -4.5), ("AICar2", "ai_car_2", 1.5), ("AICar3", "ai_car_3", 4.5)]
LEVELS_PER_CATEGORY = 12
SPACING = 3  # pieces from one hazard to the next, at least
# The recipes in the order the player meets them: by the share of random hold-and-release players
# who lose each one (measured by the level content test), so each level is at least as demanding
# as the one before.
ORDER = {"city": [5, 4, 3, 2, 0, 1, 6, 8, 11, 7, 9, 10], "desert": [4, 3, 7, 0, 5, 6, 1, 10, 11, 2, 8, 9]}


def level_plan(category, index):
    """(number of pieces before the finish, [(piece index, hazard kind)]) for a level."""
    hazards = 2 + (index * 8 + 5) // 11  # 2 on the first level, 10 on the last
    pieces = max(28, SPACING * hazards + 3)
    open_kinds = [kind for level, kind in UNLOCKS[category] if level <= index]
    newest = [kind for level, kind in UNLOCKS[category] if level == index]
    first_slot = 2
    room = pieces - first_slot - 1
    plan = []
    for h in range(hazards):
        slot = first_slot + (room * h) // max(1, hazards - 1) if hazards > 1 else first_slot
        # A level shows its newest hazard first, cycles through the ones met so far, and ends with
        # a train timed to meet a player who only holds on.
        if h == hazards - 1:
            kind = "last train"
        elif newest and h == 0:
            kind = newest[0]
        else:
            kind = open_kinds[(h * 5 + index) % len(open_kinds)]
        plan.append((slot, kind))
    for (a, _), (b, _) in zip(plan, plan[1:]):
        assert b - a >= SPACING, (category, index, plan)
    return pieces, plan


# A player who holds on from "GO!": the clips have run this long by then (the countdown), the car
# drives this fast from z = START_Z, and is this long.
GO_SECONDS, HOLDING_SPEED, START_Z, CAR_HALF_LENGTH = 2.02, 28.0, -12.0, 1.8
HOLD_DELAY = 0.3  # the last train also meets a player who presses this late
# A train moving right covers the player's lane (x = -1.5, 0.9 m each side) from 0.384 to 0.582
# of its run from x = -45 to 45: its middle, as a share of the run. Moving left the middle is
# 0.517, at most 0.1 s later on these runs, and the 0.4 to 0.6 s the train covers the lane still
# meets the car on the rails for 0.24 s after either press (the level content test checks both).
PLAYER_LANE_MIDDLE = 0.483


def train_timing(index, number, z, last):
    """(wait, crossing seconds, period) of train `number` crossing at `z` on level `index`: faster
    trains later; the `last` meets a player who holds on from "GO!" or a moment later."""
    crossing = 3.0 - index * 0.09
    period = 3.3 + 0.309 * crossing + 1.0 - index * 0.08
    if last:
        # The car is on the rails from `arrive` for 2 * (CAR_HALF_LENGTH + half the train's depth)
        # / speed seconds; the train covers the player's lane around the middle of its run.
        on_rails = 2 * (CAR_HALF_LENGTH + TRAIN_DEPTH / 2) / HOLDING_SPEED
        arrive = GO_SECONDS + (z - TRAIN_DEPTH / 2 - CAR_HALF_LENGTH - START_Z) / HOLDING_SPEED
        middle = arrive + (on_rails + HOLD_DELAY) / 2
        wait = middle - crossing * PLAYER_LANE_MIDDLE
        assert wait > LEAD + 0.05, (index, wait)
        return wait, crossing, max(period, wait + crossing + 0.3)
    wait = LEAD + 0.05 + ((number * 1.3 + index * 0.7) % (period - crossing - LEAD - 0.3))
    return wait, crossing, period


def make_level(category, index):
    """The level laid out from recipe `index` of `category` (its name is given by its place)."""
    pieces, plan = level_plan(category, index)
    hazards = dict(plan)
    children = [{"name": "Start", "template": "templates/crossing/pieces/start.json"}]
    extras = []
    trains = 0
    for p in range(pieces):
        kind = hazards.get(p, "blank")
        z = p * PIECE_LENGTH
        piece = "blank" if kind.endswith("train") else kind
        children.append({"name": "Piece%d" % (p + 1), "template": "templates/crossing/pieces/%s.json" % piece,
                         "position": [0, 0, z]})
        if kind.endswith("train"):
            trains += 1
            middle = z + PIECE_LENGTH / 2
            wait, crossing, period = train_timing(index, trains, middle, kind == "last train")
            body, watch = train("Train%d" % trains, middle, wait, crossing, period,
                                TRAIN_COLOURS[category][trains % 2], leftwards=trains % 2 == 0)
            extras += [crossing_visuals("Crossing%d" % trains, middle), body, watch]
    children.append({"name": "Finish", "template": "templates/crossing/pieces/finish.json",
                     "position": [0, 0, pieces * PIECE_LENGTH]})
    children += extras
    children += [{"name": name, "template": "templates/crossing/cars/%s.json" % car, "position": [x, 0.55, -12]}
                 for name, car, x in CARS]
    return {"children": children}


def main():
    for kind, hazard in HAZARDS.items():
        update_piece(kind, hazard)
    for category in UNLOCKS:
        for number, index in enumerate(ORDER[category]):
            path = os.path.join(ROOT, "levels", category, "level_%02d.json" % (number + 1))
            name = category.capitalize() + "%02d" % (number + 1)
            write_json(path, {"name": name, "children": make_level(category, index)["children"]})


if __name__ == "__main__":
    main()
