#!/usr/bin/env python3
"""Writes the game's generated sprites and sounds, with the Python standard library only.

  assets/sprites/*.png       flat art: soft rounded shapes in one small palette, drawn at
                             SS x SS samples per pixel and averaged down for smooth edges
  assets/sprites/*.png.json  beside each 9-slice sprite: {"border": [left, bottom, right, top]},
                             the unstretched edge widths in pixels of the PNG; a template that
                             names the sprite by its path alone gets these borders
  assets/audio/*.wav         44.1 kHz mono 16-bit clips made from tones, noise and envelopes

Run from anywhere: python3 scripts/make_assets.py. Every run writes the same bytes, and a file
that already holds them is left untouched.

Sections: palette, file writers, rasterizer, shapes, sprite parts, sprites, sounds, main.
"""
import io
import json
import math
import pathlib
import struct
import wave
import zlib

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
SPRITES = ASSETS / "sprites"
AUDIO = ASSETS / "audio"

# --- palette -------------------------------------------------------------------------------

def rgb(hex_text):
    value = int(hex_text.lstrip("#"), 16)
    return ((value >> 16) / 255, ((value >> 8) & 255) / 255, (value & 255) / 255)


# Each hue has a face colour and a darker rim colour for the bottom edge that gives depth.
WHITE = rgb("#ffffff")
CREAM, CREAM_RIM = rgb("#fff6e5"), rgb("#e9d6b0")
NAVY, NAVY_RIM = rgb("#2e3a59"), rgb("#1e2740")
GOLD, GOLD_RIM, GOLD_DEEP = rgb("#ffc83d"), rgb("#e8962a"), rgb("#f0a92e")
RED, RED_RIM = rgb("#f2545b"), rgb("#c23a47")
ORANGE, ORANGE_RIM = rgb("#ff9248"), rgb("#d9692b")
GREEN, GREEN_RIM = rgb("#4cc76b"), rgb("#2f9a55")
TEAL, TEAL_RIM = rgb("#3cc8c8"), rgb("#279a9e")
BLUE, BLUE_RIM = rgb("#3d8bfd"), rgb("#2a63c4")
PURPLE, PURPLE_RIM = rgb("#9a6cf0"), rgb("#6f49c2")
PINK, PINK_RIM = rgb("#ff7eb6"), rgb("#d9568f")
GREY, GREY_RIM = rgb("#a9b3c1"), rgb("#7d8898")
SILVER, SILVER_RIM = rgb("#d5dbe3"), rgb("#9aa5b4")

# --- file writers --------------------------------------------------------------------------

def write_if_changed(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_bytes() == data:
        return
    path.write_bytes(data)


def png_bytes(width, height, rgba):
    """An 8-bit RGBA PNG of `rgba` (bytes, rows top first)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    stride = width * 4
    rows = b"".join(b"\x00" + rgba[y * stride:(y + 1) * stride] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def wav_bytes(samples, rate):
    """Mono 16-bit PCM of `samples` (floats, clamped to -1..1)."""
    frames = struct.pack("<%dh" % len(samples), *(int(round(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
    out = io.BytesIO()
    with wave.open(out, "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(rate)
        file.writeframes(frames)
    return out.getvalue()

# --- rasterizer ----------------------------------------------------------------------------

SS = 4  # samples per pixel side


class Canvas:
    """Premultiplied RGBA samples at SS x SS per pixel; shapes are lists of closed contours in
    pixel units (y down), filled with the even-odd rule, so an inner contour is a hole."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.sw, self.sh = width * SS, height * SS
        self.channels = [[0.0] * (self.sw * self.sh) for _ in range(4)]

    def spans(self, shape, row):
        """The sample columns [x0, x1) inside `shape` on sample row `row`."""
        y = (row + 0.5) / SS
        xs = []
        for contour in shape:
            count = len(contour)
            for i in range(count):
                (ax, ay), (bx, by) = contour[i], contour[(i + 1) % count]
                if (ay <= y < by) or (by <= y < ay):
                    xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
        xs.sort()
        out = []
        for i in range(0, len(xs) - 1, 2):
            x0 = max(0, int(math.ceil(xs[i] * SS - 0.5)))
            x1 = min(self.sw, int(math.ceil(xs[i + 1] * SS - 0.5)))
            if x1 > x0:
                out.append((x0, x1))
        return out

    def fill(self, shape, color, alpha=1.0, clip=None):
        """Paints `color` over what is there, where `shape` (and `clip`, if given) cover."""
        top, bottom = bounds_rows(shape, self.sh)
        premultiplied = [c * alpha for c in color] + [alpha]
        keep = 1.0 - alpha
        for row in range(top, bottom):
            spans = self.spans(shape, row)
            if clip is not None:
                spans = intersect(spans, self.spans(clip, row))
            base = row * self.sw
            for x0, x1 in spans:
                a, b = base + x0, base + x1
                for channel, value in zip(self.channels, premultiplied):
                    if alpha >= 1.0:
                        channel[a:b] = [value] * (b - a)
                    else:
                        channel[a:b] = [value + old * keep for old in channel[a:b]]

    def pixels(self):
        """8-bit RGBA, straight alpha: each pixel the mean of its samples."""
        out = bytearray(self.width * self.height * 4)
        area = SS * SS
        sums = [[0.0] * self.width for _ in range(4)]
        for y in range(self.height):
            for index, channel in enumerate(self.channels):
                acc = sums[index]
                for x in range(self.width):
                    acc[x] = 0.0
                for sub in range(SS):
                    start = (y * SS + sub) * self.sw
                    row = channel[start:start + self.sw]
                    for x in range(self.width):
                        acc[x] += sum(row[x * SS:(x + 1) * SS])
            for x in range(self.width):
                a = sums[3][x] / area
                at = (y * self.width + x) * 4
                if a > 0:
                    for index in range(3):
                        out[at + index] = to_byte(sums[index][x] / area / a)
                out[at + 3] = to_byte(a)
        return bytes(out)


def to_byte(value):
    return max(0, min(255, int(round(value * 255))))


def bounds_rows(shape, limit):
    ys = [y for contour in shape for _, y in contour]
    return max(0, int(min(ys) * SS) - 1), min(limit, int(max(ys) * SS) + 2)


def intersect(a, b):
    out, i, j = [], 0, 0
    while i < len(a) and j < len(b):
        lo, hi = max(a[i][0], b[j][0]), min(a[i][1], b[j][1])
        if hi > lo:
            out.append((lo, hi))
        if a[i][1] < b[j][1]:
            i += 1
        else:
            j += 1
    return out

# --- shapes (lists of contours; angles in degrees, 0 to the right, growing clockwise on screen)

def arc_points(cx, cy, rx, ry, start, end, steps=None):
    if steps is None:
        steps = max(8, int(abs(end - start) / 360 * max(rx, ry) * SS * 2))
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + ry * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


def circle(cx, cy, r):
    return [arc_points(cx, cy, r, r, 0, 360)[:-1]]


def ellipse(cx, cy, rx, ry, angle=0):
    return rotate([arc_points(0, 0, rx, ry, 0, 360)[:-1]], angle, 0, 0, cx, cy)


def ring(cx, cy, outer, inner):
    return circle(cx, cy, outer) + circle(cx, cy, inner)


def rounded_rect(x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    return [arc_points(x1 - r, y0 + r, r, r, -90, 0) + arc_points(x1 - r, y1 - r, r, r, 0, 90)
            + arc_points(x0 + r, y1 - r, r, r, 90, 180) + arc_points(x0 + r, y0 + r, r, r, 180, 270)]


def sector(cx, cy, r, start, end):
    return [[(cx, cy)] + arc_points(cx, cy, r, r, start, end)]


def annulus_arc(cx, cy, r, width, start, end):
    """A thick arc, and its two round ends: three shapes to fill one after the other."""
    outer = arc_points(cx, cy, r + width / 2, r + width / 2, start, end)
    inner = arc_points(cx, cy, r - width / 2, r - width / 2, start, end)[::-1]
    caps = [circle(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)), width / 2)
            for a in (start, end)]
    return [outer + inner], caps


def capsule(ax, ay, bx, by, r):
    """A thick line with round ends."""
    angle = math.degrees(math.atan2(by - ay, bx - ax))
    return [arc_points(bx, by, r, r, angle - 90, angle + 90) + arc_points(ax, ay, r, r, angle + 90, angle + 270)]


def rounded_polygon(points, radius):
    """`points` with every corner replaced by an arc of `radius` (smaller where edges are short)."""
    out = []
    count = len(points)
    for i in range(count):
        px, py = points[i]
        ax, ay = points[i - 1]
        bx, by = points[(i + 1) % count]
        ux, uy, la = unit(ax - px, ay - py)
        vx, vy, lb = unit(bx - px, by - py)
        half = math.acos(max(-1.0, min(1.0, ux * vx + uy * vy))) / 2
        if half < 1e-6 or half > math.pi / 2 - 1e-6:
            out.append((px, py))
            continue
        r = min(radius, min(la, lb) / 2 * math.tan(half))
        tangent = r / math.tan(half)
        sx, sy, _ = unit(ux + vx, uy + vy)
        cx, cy = px + sx * r / math.sin(half), py + sy * r / math.sin(half)
        a0 = math.degrees(math.atan2(py + uy * tangent - cy, px + ux * tangent - cx))
        a1 = math.degrees(math.atan2(py + vy * tangent - cy, px + vx * tangent - cx))
        turn = (a1 - a0 + 180) % 360 - 180
        out.extend(arc_points(cx, cy, r, r, a0, a0 + turn))
    return [out]


def unit(x, y):
    length = math.hypot(x, y)
    return x / length, y / length, length


def star_points(cx, cy, outer, inner, tips=5, angle=-90):
    return [(cx + (outer if i % 2 == 0 else inner) * math.cos(math.radians(angle + 180 / tips * i)),
             cy + (outer if i % 2 == 0 else inner) * math.sin(math.radians(angle + 180 / tips * i)))
            for i in range(tips * 2)]


def heart(cx, cy, size):
    """A heart `size` pixels wide, centred on (cx, cy)."""
    steps = int(size * SS)
    points = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((cx + x * size / 34, cy - (y + 2.5) * size / 34))
    return [points]


def rotate(shape, degrees, ox, oy, tx=None, ty=None):
    """`shape` turned by `degrees` about (ox, oy), then moved so that point lands on (tx, ty)."""
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    tx, ty = (ox if tx is None else tx), (oy if ty is None else ty)
    return [[(tx + (x - ox) * c - (y - oy) * s, ty + (x - ox) * s + (y - oy) * c) for x, y in contour]
            for contour in shape]


def shift(shape, dx, dy):
    return [[(x + dx, y + dy) for x, y in contour] for contour in shape]

# --- sprite parts --------------------------------------------------------------------------

def raised(canvas, shape, face, rim, depth, shine=0.35):
    """The house style: a rim `depth` pixels below the face, and a thin light edge along the
    face's top (`shine` is how much white it mixes in)."""
    canvas.fill(shift(shape, 0, depth), rim)
    canvas.fill(shape, mix(face, WHITE, shine) if shine else face)
    if shine:
        canvas.fill(shift(shape, 0, max(2, depth * 0.6)), face, clip=shape)


def mix(a, b, amount):
    return tuple(x + (y - x) * amount for x, y in zip(a, b))


def round_button(canvas, face, rim):
    size = canvas.width
    raised(canvas, circle(size / 2, size / 2 - 3, size / 2 - 6), face, rim, 6)


def slash(canvas, size):
    canvas.fill(capsule(size * 0.27, size * 0.27, size * 0.73, size * 0.70, size * 0.075), WHITE)
    canvas.fill(capsule(size * 0.27, size * 0.27, size * 0.73, size * 0.70, size * 0.04), RED)


def save(name, canvas, border=None):
    write_if_changed(SPRITES / name, png_bytes(canvas.width, canvas.height, canvas.pixels()))
    if border is not None:
        sidecar = json.dumps({"border": border}) + "\n"
        write_if_changed(SPRITES / (name + ".json"), sidecar.encode())

# --- sprites -------------------------------------------------------------------------------

def coin():
    c = Canvas(128, 128)
    raised(c, circle(64, 60, 56), GOLD, GOLD_RIM, 7)
    c.fill(ring(64, 60, 44, 38), GOLD_DEEP)
    c.fill(rounded_polygon(star_points(64, 62, 28, 12), 3), GOLD_RIM)
    c.fill(rounded_polygon(star_points(64, 59, 28, 12), 3), WHITE, 0.85)
    save("coin.png", c)


def key():
    c = Canvas(128, 128)
    bow = ring(34, 64, 24, 11)
    shaft = rounded_rect(50, 57, 114, 71, 6)
    teeth = rounded_rect(88, 66, 98, 86, 4) + rounded_rect(102, 66, 112, 80, 4)
    for shape, color, dy in ((bow, GOLD_RIM, 6), (shaft, GOLD_RIM, 6), (teeth, GOLD_RIM, 6),
                             (bow, GOLD, 0), (shaft, GOLD, 0), (teeth, GOLD, 0)):
        c.fill(rotate(shift(shape, 0, dy - 3), -40, 64, 64), color)
    c.fill(rotate(rounded_rect(54, 58, 108, 62, 2), -40, 64, 61), WHITE, 0.35)
    c.fill(rotate(annulus_arc(34, 61, 17.5, 3.5, 200, 300)[0], -40, 64, 64), WHITE, 0.35)
    save("key.png", c)


BUTTONS = {"green": (GREEN, GREEN_RIM), "blue": (BLUE, BLUE_RIM), "red": (RED, RED_RIM),
           "yellow": (GOLD, GOLD_RIM), "purple": (PURPLE, PURPLE_RIM), "grey": (GREY, GREY_RIM)}


def button(name, face, rim):
    # The face's corners stay inside the borders, so the centre stretches as one flat colour.
    c = Canvas(192, 96)
    face_shape = rounded_rect(4, 4, 188, 84, 28)
    c.fill(rounded_rect(4, 12, 188, 92, 28), rim)
    c.fill(face_shape, face)
    c.fill(rounded_rect(16, 10, 176, 28, 9), WHITE, 0.25)
    save("button_%s.png" % name, c, border=[36, 44, 36, 36])


def panel():
    c = Canvas(128, 128)
    c.fill(rounded_rect(2, 8, 126, 126, 30), CREAM_RIM)
    c.fill(rounded_rect(2, 2, 126, 118, 30), CREAM)
    save("panel.png", c, border=[36, 44, 36, 36])


def dialog_frame():
    c = Canvas(192, 192)
    c.fill(rounded_rect(2, 10, 190, 190, 40), BLUE_RIM)
    c.fill(rounded_rect(2, 2, 190, 182, 40), BLUE)
    c.fill(rounded_rect(16, 14, 176, 26, 6), WHITE, 0.25)
    c.fill(rounded_rect(14, 34, 178, 170, 28), CREAM_RIM)
    c.fill(rounded_rect(14, 38, 178, 170, 28), CREAM)
    save("dialog_frame.png", c, border=[48, 56, 48, 72])


def gift():
    c = Canvas(128, 128)
    raised(c, rounded_rect(22, 56, 106, 118, 10), RED, RED_RIM, 6, shine=0)
    c.fill(rounded_rect(56, 56, 72, 118, 2), GOLD)
    raised(c, rounded_rect(14, 38, 114, 62, 10), RED, RED_RIM, 5)
    c.fill(rounded_rect(55, 38, 73, 62, 2), GOLD)
    c.fill(rounded_rect(22, 66, 106, 72, 3), RED_RIM, 0.35)
    for side in (-1, 1):
        loop = ellipse(64 + side * 19, 26, 20, 12, side * 28)
        hole = ellipse(64 + side * 20, 26, 9, 5, side * 28)
        c.fill(shift(loop + hole, 0, 4), GOLD_RIM)
        c.fill(loop + hole, GOLD)
    c.fill(circle(64, 34, 9), GOLD_RIM)
    c.fill(circle(64, 31, 9), GOLD)
    save("gift.png", c)


WHEEL_COLOURS = [RED, GOLD, GREEN, BLUE, ORANGE, TEAL, PURPLE, PINK]


def wheel():
    # Everything is radially symmetric (no shadow below), since the picture turns as it spins.
    size = 512
    c = Canvas(size, size)
    middle, radius = size / 2, size / 2 - 4
    c.fill(circle(middle, middle, radius), NAVY)
    inner = radius - 28
    # Sector 0 is centred on the top, the rest follow clockwise.
    for index, colour in enumerate(WHEEL_COLOURS):
        centre = -90 + index * 45
        c.fill(sector(middle, middle, inner, centre - 22.5, centre + 22.5), colour)
    for index in range(8):
        edge = -90 + 22.5 + index * 45
        c.fill(rotate([[(middle, middle - 2.5), (middle + inner, middle - 2.5), (middle + inner, middle + 2.5),
                        (middle, middle + 2.5)]], edge, middle, middle), WHITE)
    c.fill(ring(middle, middle, inner, inner - 10), WHITE, 0.18)
    c.fill(ring(middle, middle, radius, radius - 5), NAVY_RIM)
    for index in range(16):
        angle = math.radians(-90 + index * 22.5)
        x, y = middle + (radius - 15) * math.cos(angle), middle + (radius - 15) * math.sin(angle)
        c.fill(circle(x, y, 7), GOLD if index % 2 == 0 else CREAM)
    c.fill(circle(middle, middle, 44), SILVER)
    c.fill(circle(middle, middle, 38), WHITE)
    c.fill(circle(middle, middle, 22), GOLD_RIM)
    c.fill(circle(middle, middle, 17), GOLD)
    save("wheel.png", c)


def wheel_pointer():
    # Points down at the wheel's top sector; its top edge sits above the wheel's rim.
    c = Canvas(96, 128)
    arrow = rounded_polygon([(8, 12), (88, 12), (48, 120)], 14)
    raised(c, arrow, RED, RED_RIM, 6)
    c.fill(circle(48, 38, 13), RED_RIM)
    c.fill(circle(48, 36, 13), GOLD)
    c.fill(circle(48, 36, 5), GOLD_RIM)
    save("wheel_pointer.png", c)


def light_rays():
    size = 256
    c = Canvas(size, size)
    middle = size / 2
    for index in range(12):
        centre = -90 + index * 30
        c.fill(sector(middle, middle, middle * 1.5, centre - 7, centre + 7), WHITE)
    pixels = bytearray(c.pixels())
    # Rays fade out towards the edge, so the picture tints and blends without a visible rim.
    for y in range(size):
        for x in range(size):
            distance = math.hypot(x + 0.5 - middle, y + 0.5 - middle) / middle
            fade = max(0.0, 1.0 - distance) ** 1.4
            at = (y * size + x) * 4 + 3
            pixels[at] = to_byte(pixels[at] / 255 * fade)
    write_if_changed(SPRITES / "light_rays.png", png_bytes(size, size, bytes(pixels)))


def lock():
    c = Canvas(128, 128)
    shackle, caps = annulus_arc(64, 50, 26, 13, 180, 360)
    legs = rounded_rect(31.5, 48, 44.5, 66, 2) + rounded_rect(83.5, 48, 96.5, 66, 2)
    for part in [shackle] + caps:
        c.fill(shift(part, 0, 4), SILVER_RIM)
    c.fill(shift(legs, 0, 4), SILVER_RIM)
    for part in [shackle] + caps:
        c.fill(part, SILVER)
    c.fill(legs, SILVER)
    raised(c, rounded_rect(18, 58, 110, 116, 14), GOLD, GOLD_RIM, 6)
    c.fill(circle(64, 80, 9), NAVY)
    c.fill(rounded_polygon([(59, 82), (69, 82), (72, 100), (56, 100)], 3), NAVY)
    save("lock.png", c)


def video_mark():
    c = Canvas(128, 128)
    raised(c, rounded_rect(10, 10, 118, 112, 26), PURPLE, PURPLE_RIM, 6)
    c.fill(rounded_polygon([(50, 36), (90, 61), (50, 86)], 7), WHITE)
    save("video.png", c)


def hearts():
    for name, face, rim in (("heart.png", RED, RED_RIM), ("heart_empty.png", GREY, GREY_RIM)):
        c = Canvas(128, 128)
        shape = heart(64, 62, 112)
        c.fill(shift(shape, 0, 6), rim)
        c.fill(shape, face)
        c.fill(ellipse(38, 38, 13, 8, -35), WHITE, 0.45)
        save(name, c)


def badge_dot():
    c = Canvas(48, 48)
    c.fill(circle(24, 24, 22), WHITE)
    c.fill(circle(24, 24, 17), RED)
    c.fill(ellipse(19, 18, 6, 3.5, -30), WHITE, 0.45)
    save("badge_dot.png", c)


def slider_parts():
    # The track is white so that one picture serves the background and the fill, tinted; its
    # round ends are the borders, so it stretches to any length at its own height.
    c = Canvas(96, 64)
    c.fill(rounded_rect(0, 0, 96, 64, 32), WHITE)
    save("slider_track.png", c, border=[32, 24, 32, 24])
    c = Canvas(128, 128)
    raised(c, circle(64, 61, 56), WHITE, SILVER_RIM, 7, shine=0)
    c.fill(circle(64, 61, 20), SILVER)
    save("slider_knob.png", c)


def check():
    c = Canvas(128, 128)
    raised(c, circle(64, 61, 56), GREEN, GREEN_RIM, 6)
    for colour, dy in ((GREEN_RIM, 4), (WHITE, 0)):
        c.fill(capsule(38, 64 + dy, 56, 81 + dy, 9), colour)
        c.fill(capsule(56, 81 + dy, 91, 43 + dy, 9), colour)
    save("check.png", c)


def gear_shape(cx, cy, outer, inner, teeth, hole):
    points = []
    step = 360 / teeth
    for index in range(teeth):
        a = -90 + index * step
        for angle, r in ((a - step * 0.36, inner), (a - step * 0.2, outer), (a + step * 0.2, outer),
                         (a + step * 0.36, inner)):
            points.append((cx + r * math.cos(math.radians(angle)), cy + r * math.sin(math.radians(angle))))
    return rounded_polygon(points, 3) + circle(cx, cy, hole)


def gear():
    c = Canvas(128, 128)
    round_button(c, BLUE, BLUE_RIM)
    c.fill(gear_shape(64, 64, 38, 29, 8, 11), BLUE_RIM)
    c.fill(gear_shape(64, 61, 38, 29, 8, 11), WHITE)
    save("gear.png", c)


def music_glyph(c, colour, dy):
    for x in (46, 82):
        c.fill(ellipse(x, 86 + dy, 12, 9, -20), colour)
        c.fill(rounded_rect(x + 6, 38 + dy, x + 12, 86 + dy, 3), colour)
    c.fill(rounded_polygon([(52, 34 + dy), (94, 26 + dy), (94, 40 + dy), (52, 48 + dy)], 3), colour)


def sound_glyph(c, colour, dy, waves):
    c.fill(rounded_polygon([(28, 52 + dy), (44, 52 + dy), (64, 34 + dy), (64, 94 + dy), (44, 76 + dy),
                            (28, 76 + dy)], 5), colour)
    for radius in waves:
        arc, caps = annulus_arc(60, 64 + dy, radius, 8, -42, 42)
        for part in [arc] + caps:
            c.fill(part, colour)


def audio_icons():
    glyphs = {"music": lambda c, colour, dy: music_glyph(c, colour, dy),
              "sound": lambda c, colour, dy: sound_glyph(c, colour, dy, (18, 32))}
    for kind, draw in glyphs.items():
        for state, (face, rim) in (("on", (BLUE, BLUE_RIM)), ("off", (GREY, GREY_RIM))):
            c = Canvas(128, 128)
            round_button(c, face, rim)
            draw(c, rim, 3)
            draw(c, WHITE, 0)
            if state == "off":
                slash(c, 128)
            save("%s_%s.png" % (kind, state), c)


def back_arrow():
    c = Canvas(128, 128)
    round_button(c, BLUE, BLUE_RIM)
    arrow = [(30, 61), (62, 31), (62, 49), (96, 49), (96, 73), (62, 73), (62, 91)]
    c.fill(shift(rounded_polygon(arrow, 5), 0, 3), BLUE_RIM)
    c.fill(rounded_polygon(arrow, 5), WHITE)
    save("back.png", c)


def pause():
    c = Canvas(128, 128)
    round_button(c, BLUE, BLUE_RIM)
    for x in (42, 70):
        c.fill(rounded_rect(x, 40, x + 16, 88, 5), BLUE_RIM)
        c.fill(rounded_rect(x, 37, x + 16, 85, 5), WHITE)
    save("pause.png", c)


def star():
    c = Canvas(128, 128)
    shape = rounded_polygon(star_points(64, 66, 60, 28), 8)
    raised(c, shape, GOLD, GOLD_RIM, 6)
    c.fill(rounded_polygon(star_points(64, 66, 40, 19), 5), WHITE, 0.22)
    save("star.png", c)


def day_cells():
    # A calendar day: a card with a header band for the day's name; the last day's card is gold.
    # The corners stay inside the borders, so a cell stretches to any size.
    for name, band, band_rim in (("day_cell.png", BLUE, BLUE_RIM), ("day_cell_last.png", GOLD, GOLD_RIM)):
        c = Canvas(128, 176)
        card = rounded_rect(2, 2, 126, 166, 24)
        c.fill(rounded_rect(2, 10, 126, 174, 24), CREAM_RIM)
        c.fill(card, CREAM)
        c.fill(rounded_rect(-40, -40, 168, 62, 0), band_rim, clip=card)
        c.fill(rounded_rect(-40, -40, 168, 58, 0), band, clip=card)
        save(name, c, border=[32, 44, 32, 66])


def glow():
    # Today's day glows: eight soft petals and a round haze, white so the template tints it; it
    # spins slowly, so it is radially balanced.
    size = 256
    c = Canvas(size, size)
    middle = size / 2
    for index in range(8):
        centre = -90 + index * 45
        c.fill(sector(middle, middle, middle, centre - 11, centre + 11), WHITE, 0.7)
    c.fill(circle(middle, middle, middle * 0.55), WHITE, 0.6)
    pixels = bytearray(c.pixels())
    for y in range(size):
        for x in range(size):
            distance = math.hypot(x + 0.5 - middle, y + 0.5 - middle) / middle
            fade = max(0.0, 1.0 - distance) ** 0.9
            at = (y * size + x) * 4 + 3
            pixels[at] = to_byte(pixels[at] / 255 * fade)
    write_if_changed(SPRITES / "glow.png", png_bytes(size, size, bytes(pixels)))


def calendar():
    # The daily reward button: a calendar page with two rings and a star for the day's prize.
    c = Canvas(128, 128)
    raised(c, rounded_rect(14, 22, 114, 116, 16), CREAM, CREAM_RIM, 6, shine=0)
    c.fill(rounded_rect(14, 22, 114, 50, 16) + rounded_rect(14, 36, 114, 50, 0), RED)
    for x in (42, 86):
        c.fill(rounded_rect(x - 6, 10, x + 6, 36, 6), NAVY)
    c.fill(rounded_polygon(star_points(64, 82, 24, 11), 3), GOLD_RIM)
    c.fill(rounded_polygon(star_points(64, 80, 24, 11), 3), GOLD)
    save("calendar.png", c)


def spread_pictures():
    # The packaged promotion of the shipped settings: the promoted app's icon, and its cover per
    # language (a sky over a road with a car, tinted apart so the two covers tell themselves apart).
    c = Canvas(128, 128)
    raised(c, rounded_rect(8, 6, 120, 114, 26), PURPLE, PURPLE_RIM, 7)
    c.fill(rounded_rect(22, 66, 106, 90, 10), WHITE, 0.9)
    c.fill(rounded_rect(38, 48, 88, 70, 10), WHITE, 0.9)
    for x in (42, 86):
        c.fill(circle(x, 92, 10), NAVY)
    c.fill(rounded_polygon(star_points(98, 30, 16, 7), 2), GOLD)
    save("spread_icon.png", c)
    for name, sky, car, car_rim in (("spread_cover_zh.png", ORANGE, RED, RED_RIM),
                                    ("spread_cover_en.png", TEAL, BLUE, BLUE_RIM)):
        c = Canvas(320, 160)
        c.fill(rounded_rect(0, 0, 320, 160, 20), sky)
        c.fill(rounded_rect(0, 104, 320, 160, 20), NAVY)
        for x in range(16, 320, 56):
            c.fill(rounded_rect(x, 128, x + 28, 134, 3), WHITE, 0.8)
        raised(c, rounded_rect(96, 70, 224, 104, 14), car, car_rim, 5)
        raised(c, rounded_rect(124, 48, 196, 76, 12), car, car_rim, 4)
        c.fill(rounded_rect(134, 54, 186, 70, 6), WHITE, 0.75)
        for x in (126, 194):
            c.fill(circle(x, 106, 13), NAVY_RIM)
            c.fill(circle(x, 106, 6), SILVER)
        for cx, cy in ((52, 36), (268, 28), (236, 60)):
            c.fill(rounded_polygon(star_points(cx, cy, 12, 5), 2), GOLD)
        save(name, c)


SPRITE_MAKERS = [coin, key, panel, dialog_frame, gift, wheel, wheel_pointer, light_rays, lock, video_mark,
                 hearts, badge_dot, slider_parts, check, gear, audio_icons, back_arrow, pause, star,
                 day_cells, glow, calendar, spread_pictures]

# --- sounds --------------------------------------------------------------------------------

RATE = 44100  # samples per second


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def tone(freq, seconds, volume, attack, decay, bright=0.25):
    """A sine with a quiet octave above (closer to a mallet than a pure sine), a linear attack
    and an exponential decay, both in seconds."""
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        envelope = min(1.0, t / attack) * math.exp(-t / decay)
        value = math.sin(2 * math.pi * freq * t) + bright * math.sin(4 * math.pi * freq * t)
        out.append(volume * envelope * value / (1 + bright))
    return out


def mix_into(track, sound, start, wrap=False):
    """Adds `sound` from sample `start`; with `wrap`, what runs past the end continues at the
    start, so a looping track has no seam."""
    for i, value in enumerate(sound):
        at = start + i
        if wrap:
            track[at % len(track)] += value
        elif at < len(track):
            track[at] += value


class Noise:
    """Repeatable white noise (a linear congruential generator), so every run writes the same file."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def fade_edges(samples, seconds=0.004):
    count = min(len(samples) // 2, int(seconds * RATE))
    for i in range(count):
        samples[i] *= i / count
        samples[-1 - i] *= i / count
    return samples


def click():
    return fade_edges(tone(1760, 0.06, 0.6, 0.002, 0.012))


def coin_sound():
    track = silence(0.45)
    mix_into(track, tone(midi(83), 0.1, 0.45, 0.002, 0.05, bright=0.5), 0)
    mix_into(track, tone(midi(88), 0.37, 0.5, 0.002, 0.12, bright=0.5), int(0.08 * RATE))
    return fade_edges(track)


def win():
    track = silence(1.4)
    for step, note in enumerate((72, 76, 79, 84)):
        mix_into(track, tone(midi(note), 0.5, 0.32, 0.004, 0.16), int(step * 0.11 * RATE))
    for note in (72, 76, 79, 84):
        mix_into(track, tone(midi(note), 0.95, 0.16, 0.01, 0.35), int(0.44 * RATE))
    return fade_edges(track)


def crash():
    noise = Noise(7)
    out, low = [], 0.0
    for i in range(int(0.7 * RATE)):
        t = i / RATE
        low += 0.25 * (noise.next() - low)  # a one-pole low-pass takes the hiss off the noise
        thump = math.sin(2 * math.pi * (70 - 40 * t) * t) * math.exp(-t / 0.09)
        out.append(1.0 * low * math.exp(-t / 0.16) + 0.4 * thump)
    return fade_edges(out)


def engine_hum():
    # Every frequency is a whole number of hertz, so one second holds whole cycles and loops cleanly.
    out = []
    for i in range(RATE):
        t = i / RATE
        throb = 0.75 + 0.25 * math.sin(2 * math.pi * 12 * t)
        value = sum(math.sin(2 * math.pi * 55 * n * t + n) / n for n in range(1, 7))
        out.append(0.22 * throb * value)
    return out


def spin():
    # Ticks that slow down, like a wheel running out of speed.
    track = silence(2.4)
    t, gap = 0.0, 0.05
    while t < 2.25:
        mix_into(track, tone(2400, 0.03, 0.35, 0.0005, 0.006, bright=0.6), int(t * RATE))
        t += gap
        gap *= 1.09
    return fade_edges(track)


def spike(rising):
    noise = Noise(11 if rising else 13)
    out, low = [], 0.0
    seconds = 0.32
    for i in range(int(seconds * RATE)):
        t = i / RATE
        sweep = t / seconds if rising else 1 - t / seconds
        freq = 500 + 1400 * sweep
        low += 0.5 * (noise.next() - low)
        envelope = min(1.0, t / 0.01) * math.exp(-t / 0.12)
        out.append(envelope * (0.32 * math.sin(2 * math.pi * freq * t) + 0.18 * low))
    return fade_edges(out)


def music():
    # Four bars of C, A minor, F and G at 150 beats a minute: a soft chord per bar, a bass note
    # on beats one and three, and a gentle arpeggio of the chord on every half beat.
    beat = 0.4
    bars = [(48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (55, 59, 62))]
    track = silence(beat * 4 * len(bars))
    for bar, (root, chord) in enumerate(bars):
        start = bar * 4 * beat
        for note in chord:
            mix_into(track, tone(midi(note), beat * 4.5, 0.07, 0.08, 1.6, bright=0.1), int(start * RATE), wrap=True)
        for half in (0, 2):
            mix_into(track, tone(midi(root), beat * 2.2, 0.2, 0.01, 0.6, bright=0.35),
                     int((start + half * beat) * RATE), wrap=True)
        pattern = [chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[1] + 12] * 2
        for step, note in enumerate(pattern):
            mix_into(track, tone(midi(note), beat, 0.11, 0.006, 0.22), int((start + step * beat / 2) * RATE), wrap=True)
    return track


SOUNDS = {"click.wav": click, "coin.wav": coin_sound, "win.wav": win, "crash.wav": crash,
          "engine.wav": engine_hum, "spin.wav": spin, "spike_up.wav": lambda: spike(True),
          "spike_down.wav": lambda: spike(False), "music.wav": music}

# --- main ----------------------------------------------------------------------------------

def main():
    for name, (face, rim) in BUTTONS.items():
        button(name, face, rim)
    for make in SPRITE_MAKERS:
        make()
    for name, make in SOUNDS.items():
        write_if_changed(AUDIO / name, wav_bytes(make(), RATE))
    print("wrote", SPRITES, "and", AUDIO)


if __name__ == "__main__":
    main()
