#!/usr/bin/env python3
"""Writes the shop's icons in the house style of make_assets.py, from the shop's own data, so an
icon always shows what the item is:

  assets/sprites/shop/paint_<name>.png   a paint drop in the colour of
                                         assets/materials/crossing/paints/<name>.json
  assets/sprites/shop/body_<name>.png    the side view of the shape parts in
                                         assets/templates/crossing/cars/bodies/<name>.json, on the
                                         wheels of the player's car template
  assets/sprites/shop/*.png              category, attribute and perk icons

Run from anywhere: python3 scripts/make_shop_art.py (after make_assets.py, whose drawing code
this uses). Every run writes the same bytes, and a file that already holds them is left untouched.
"""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_assets import (ASSETS, BLUE, BLUE_RIM, GOLD, GOLD_DEEP, GOLD_RIM, GREEN, GREEN_RIM, NAVY,  # noqa: E402
                         PURPLE, PURPLE_RIM, WHITE, Canvas, circle, mix, raised, rgb, ring,
                         rounded_polygon, rounded_rect, save, shift, star_points)

SHOP = "shop/"
PAINTS = ASSETS / "materials/crossing/paints"
BODIES = ASSETS / "templates/crossing/cars/bodies"
PLAYER_CAR = ASSETS / "templates/crossing/cars/player_car.json"
# The paint that body icons wear: the car's own colour.
ICON_PAINT = rgb("#e8402a")


def drop(cx, top, bottom, r):
    """A paint drop: a point at `top`, round at the bottom."""
    cy = bottom - r
    points = [(cx, top)]
    steps = 24
    for i in range(steps + 1):
        a = math.radians(-30 + 240 * i / steps)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return rounded_polygon(points, 2)


def paint_icon(name):
    face = rgb(json.loads((PAINTS / (name + ".json")).read_text())["color"])
    c = Canvas(128, 128)
    raised(c, drop(64, 10, 112, 40), face, mix(face, (0, 0, 0), 0.3), 6)
    c.fill(circle(50, 78, 9), WHITE, 0.55)
    save(SHOP + "paint_%s.png" % name, c)


def side_box(part, scale_px, origin):
    """The side view (z to the right, y up) of a box part, in pixels."""
    (x, y, z), (_, h, d) = part["position"], part["scale"]
    ox, oy = origin
    return rounded_rect(ox + (z - d / 2) * scale_px, oy - (y + h / 2) * scale_px,
                        ox + (z + d / 2) * scale_px, oy - (y - h / 2) * scale_px, 2)


def body_icon(path):
    shape = json.loads(path.read_text())
    car = json.loads(PLAYER_CAR.read_text())
    wheels = [child for child in car["children"] if child["name"].startswith("Wheel")]
    c = Canvas(128, 128)
    scale_px, origin = 28, (64, 66)
    for part in shape["children"]:
        colour = ICON_PAINT if part.get("tag") == "Paint" else rgb(part["components"][0]["material"]["color"])
        c.fill(shift(side_box(part, scale_px, origin), 0, 3), mix(colour, (0, 0, 0), 0.3))
        c.fill(side_box(part, scale_px, origin), colour)
    for wheel in wheels:
        (_, y, z), radius = wheel["position"], wheel["scale"][0] / 2
        cx, cy = origin[0] + z * scale_px, origin[1] - y * scale_px
        c.fill(circle(cx, cy, radius * scale_px), rgb("#202020"))
        c.fill(circle(cx, cy, radius * scale_px * 0.45), rgb("#a9b3c1"))
    save(SHOP + "body_%s.png" % path.stem, c)


def coin_face(c, cx, cy, r):
    raised(c, circle(cx, cy, r), GOLD, GOLD_RIM, 6)
    c.fill(ring(cx, cy, r * 0.78, r * 0.68), GOLD_DEEP)


def perk_coin_bonus():
    c = Canvas(128, 128)
    coin_face(c, 56, 66, 46)
    c.fill(rounded_polygon(star_points(56, 67, 22, 9), 3), WHITE, 0.85)
    raised(c, circle(98, 32, 24), GREEN, GREEN_RIM, 4)
    c.fill(rounded_rect(86, 28, 110, 36, 3), WHITE)
    c.fill(rounded_rect(94, 20, 102, 44, 3), WHITE)
    save(SHOP + "perk_coin_bonus.png", c)


def category_paints():
    c = Canvas(128, 128)
    for cx, cy, face in ((44, 48, rgb("#2f6fe0")), (84, 48, rgb("#f5c518")), (64, 84, ICON_PAINT)):
        raised(c, circle(cx, cy, 26), face, mix(face, (0, 0, 0), 0.3), 5)
    save(SHOP + "category_paints.png", c)


def category_bodies():
    c = Canvas(128, 128)
    raised(c, rounded_rect(14, 58, 114, 88, 10), BLUE, BLUE_RIM, 5)
    raised(c, rounded_rect(36, 34, 90, 62, 10), WHITE, rgb("#c9d2dd"), 4)
    for cx in (38, 90):
        c.fill(circle(cx, 92, 13), NAVY)
        c.fill(circle(cx, 92, 5), rgb("#a9b3c1"))
    save(SHOP + "category_bodies.png", c)


def category_perks():
    c = Canvas(128, 128)
    raised(c, rounded_polygon(star_points(64, 66, 54, 24), 6), PURPLE, PURPLE_RIM, 6)
    c.fill(rounded_polygon(star_points(64, 66, 26, 11), 3), WHITE, 0.8)
    save(SHOP + "category_perks.png", c)


def attribute_icons():
    length = Canvas(64, 64)
    length.fill(rounded_polygon([(6, 32), (20, 20), (20, 28), (44, 28), (44, 20), (58, 32), (44, 44), (44, 36),
                                 (20, 36), (20, 44)], 2), WHITE)
    save(SHOP + "attribute_length.png", length)
    height = Canvas(64, 64)
    height.fill(rounded_polygon([(32, 6), (44, 20), (36, 20), (36, 44), (44, 44), (32, 58), (20, 44), (28, 44),
                                 (28, 20), (20, 20)], 2), WHITE)
    save(SHOP + "attribute_height.png", height)


def main():
    for path in sorted(PAINTS.glob("*.json")):
        paint_icon(path.stem)
    for path in sorted(BODIES.glob("*.json")):
        body_icon(path)
    for make in (perk_coin_bonus, category_paints, category_bodies, category_perks, attribute_icons):
        make()
    print("wrote", ASSETS / "sprites" / SHOP)


if __name__ == "__main__":
    main()
