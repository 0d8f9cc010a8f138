#!/usr/bin/env python3
"""Draws the game's sprite sheets and writes the graphics definitions that cut them.

Run from anywhere: ./tools/make_graphics.py writes data/graph/sheet/*.png and
data/graph/define/auto/*.tx. The output depends on nothing but this file, so
running it again gives the same bytes. Only the standard library is used.

Art rules: every shape is drawn from a signed distance, so edges are smooth
at any size; cells stand 2 px apart on transparent ground, so filtering a
rotated or zoomed frame never bleeds a neighbour in. Bullets face +x, so a
bullet's angle turns its picture. Alpha-blended bullets have a white core,
a coloured body and a dark rim, to read on bright and dark ground alike;
additive ones (types 12 and up) are glows with a white core. Type 4 is the
ships' own shot, and no enemy fires it: a long pale needle with a white-hot
core in a cyan halo and no rim, so that even drawn faint, as the ships draw
their shots, it reads as the player's and never as an enemy's ball. Effects end on
an empty frame, because a finished effect keeps showing its last frame.
"""

import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SHEET_DIR = os.path.join(ROOT, "data", "graph", "sheet")
DEFINE_DIR = os.path.join(ROOT, "data", "graph", "define", "auto")
GUTTER = 2


# ------------------------------------------------------------------ canvas --

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]  # premultiplied RGBA, 0..1

    def paint(self, x0, y0, w, h, shade):
        """Composites shade(x, y) -> (r, g, b, a) over the cell (x0, y0, w, h);
        x and y are measured from the cell's centre, at pixel centres."""
        cx, cy = w / 2.0, h / 2.0
        for j in range(h):
            for i in range(w):
                r, g, b, a = shade(i + 0.5 - cx, j + 0.5 - cy)
                if a <= 0.0:
                    continue
                a = min(a, 1.0)
                p = self.px[(y0 + j) * self.w + x0 + i]
                k = 1.0 - a
                p[0] = r * a + p[0] * k
                p[1] = g * a + p[1] * k
                p[2] = b * a + p[2] * k
                p[3] = a + p[3] * k

    def add(self, x0, y0, w, h, shade):
        """Adds shade's light to the cell: for glows."""
        cx, cy = w / 2.0, h / 2.0
        for j in range(h):
            for i in range(w):
                r, g, b, a = shade(i + 0.5 - cx, j + 0.5 - cy)
                if a <= 0.0:
                    continue
                p = self.px[(y0 + j) * self.w + x0 + i]
                p[0] = min(1.0, p[0] + r * a)
                p[1] = min(1.0, p[1] + g * a)
                p[2] = min(1.0, p[2] + b * a)
                p[3] = min(1.0, p[3] + a)

    def save(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)  # filter: none
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if a > 0.0:
                    r, g, b = r / a, g / a, b / a  # back to straight alpha
                raw += bytes(max(0, min(255, int(round(v * 255)))) for v in (r, g, b, a))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


# --------------------------------------------------------------- distances --

def coverage(d):
    """Anti-aliased coverage of a pixel whose centre lies d px outside a shape."""
    return max(0.0, min(1.0, 0.5 - d))


def circle(r):
    return lambda x, y: math.hypot(x, y) - r


def capsule(half, r):
    """A rounded bar along x from -half to +half."""
    def d(x, y):
        qx = max(abs(x) - half, 0.0)
        return math.hypot(qx, y) - r
    return d


def ring(radius, thickness):
    return lambda x, y: abs(math.hypot(x, y) - radius) - thickness / 2.0


def star(outer, inner, points=5):
    def d(x, y):
        a = math.atan2(y, x)
        t = (math.cos(points * a) + 1.0) / 2.0
        return math.hypot(x, y) - (inner + (outer - inner) * t ** 2)
    return d


def polygon(points):
    """Signed distance to a simple polygon (negative inside)."""
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def heart():
    left = lambda x, y: math.hypot(x + 2.6, y + 1.6) - 3.4
    right = lambda x, y: math.hypot(x - 2.6, y + 1.6) - 3.4
    point = polygon([(-5.9, -0.4), (5.9, -0.4), (0, 6.6)])
    return lambda x, y: min(left(x, y), right(x, y), point(x, y))


def grow(shape, by):
    return lambda x, y: shape(x, y) - by


def flat(color, shape, alpha=1.0):
    return lambda x, y: (color[0], color[1], color[2], alpha * coverage(shape(x, y)))


def glow(color, shape, reach, alpha=1.0):
    """Light falling off over reach px outside the shape, full inside."""
    def s(x, y):
        d = shape(x, y)
        a = 1.0 if d <= 0 else max(0.0, 1.0 - d / reach) ** 2
        return (color[0], color[1], color[2], a * alpha)
    return s


def rgb(hexcode):
    return tuple(int(hexcode[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


WHITE = (1.0, 1.0, 1.0)
RIM = (0.06, 0.04, 0.12)


# ---------------------------------------------------------------- tx files --

class TxFile:
    """One definition file: a sheet and its frames, in pixels."""

    def __init__(self, name, sheet, comment):
        self.name, self.sheet = name, sheet
        self.lines = ["/ " + comment, "/ name, key, x, y, w, h, centerX, centerY, duration",
                      "file," + sheet]

    def frame(self, name, key, x, y, w, h, cx, cy, duration):
        self.lines.append(",".join(str(v) for v in (name, key, x, y, w, h, cx, cy, duration)))

    def save(self):
        os.makedirs(DEFINE_DIR, exist_ok=True)
        with open(os.path.join(DEFINE_DIR, self.name), "wb") as f:
            f.write("".join(line + "\r\n" for line in self.lines).encode("ascii"))


# ----------------------------------------------------------------- bullets --

BULLET_CELL = 48
# The ships' shot: pointed forwards (+x), narrowing to its tail.
NEEDLE = polygon([(23, 0), (12, -4.5), (-20, -3), (-23, 0), (-20, 3), (12, 4.5)])


def bullet_art(kind):
    """(painter, layers) for one bullet type; painter is 'paint' or 'add'."""
    def solid(shape, color, core_scale=0.45):
        return [flat(RIM, grow(shape, 1.5)), flat(color, shape),
                flat(WHITE, lambda x, y: shape(x / core_scale, y / core_scale) * core_scale, 0.95)]

    def shine(shape, color, reach):
        return [glow(color, shape, reach, 0.8), flat(WHITE, grow(shape, -1.0), 0.9)]

    table = {
        0: ("paint", [flat(rgb("bfe4ff"), circle(3)), flat(WHITE, circle(1.5))]),
        1: ("paint", solid(circle(4), rgb("ff3040"))),
        2: ("paint", solid(circle(6), rgb("ff8a1c"))),
        3: ("paint", solid(circle(20), rgb("b040ff"), 0.6)),
        4: ("paint", [glow(rgb("50d0ff"), NEEDLE, 5, 0.9), flat(rgb("d0f6ff"), grow(NEEDLE, -1.0)),
                      flat(WHITE, capsule(15, 1.6))]),
        5: ("paint", solid(capsule(5, 3), rgb("30d060"), 0.5)),
        6: ("paint", solid(capsule(8, 1.8), rgb("20e0f0"), 0.4)),
        7: ("paint", solid(polygon([(9, 0), (-6, -5), (-3, 0), (-6, 5)]), rgb("ffd81c"), 0.4)),
        8: ("paint", solid(star(8, 3.5), rgb("ff50c0"), 0.45)),
        9: ("paint", [flat(RIM, grow(ring(8, 3), 1.5)), flat(rgb("20c0a0"), ring(8, 3)),
                      flat(WHITE, ring(8, 1), 0.9)]),
        10: ("paint", solid(capsule(10, 3), rgb("fff080"), 0.5)),
        11: ("paint", solid(capsule(18, 4), rgb("3070ff"), 0.4)),
        12: ("add", shine(circle(5), rgb("ff3040"), 7)),
        13: ("add", shine(capsule(6, 2.5), rgb("3080ff"), 6)),
        14: ("add", shine(circle(7), rgb("30ff60"), 9)),
        15: ("add", shine(capsule(12, 2.5), rgb("40f0ff"), 6)),
        16: ("add", shine(polygon([(8, 0), (0, -5), (-8, 0), (0, 5)]), rgb("ff40ff"), 6)),
        17: ("add", shine(capsule(14, 3), rgb("ffc020"), 7)),
        18: ("add", shine(capsule(10, 2.5), rgb("4060ff"), 6)),
        19: ("add", shine(circle(6), rgb("ff9020"), 8)),
        20: ("add", shine(star(8, 3.5), rgb("a050ff"), 6)),
        21: ("add", shine(circle(3), rgb("ffffff"), 5)),
        22: ("add", [glow(rgb("30fff0"), ring(9, 2.5), 5, 0.8), flat(WHITE, ring(9, 1), 0.8)]),
        23: ("add", shine(circle(10), rgb("ff2050"), 10)),
    }
    return table[kind]


def make_bullets():
    columns, rows = 8, 3
    pitch = BULLET_CELL + GUTTER
    canvas = Canvas(columns * pitch - GUTTER, rows * pitch - GUTTER)
    tx = TxFile("bullets.tx", "sheet/bullets.png",
                "enemy and player bullets 0-23, 48x48 cells facing +x; 12 and up are drawn additively")
    for kind in range(24):
        x, y = (kind % columns) * pitch, (kind // columns) * pitch
        painter, layers = bullet_art(kind)
        for layer in layers:
            getattr(canvas, painter)(x, y, BULLET_CELL, BULLET_CELL, layer)
        half = BULLET_CELL // 2
        tx.frame("bullet%d" % kind, "Main", x, y, BULLET_CELL, BULLET_CELL, half, half, 1)
    canvas.save(os.path.join(SHEET_DIR, "bullets.png"))
    tx.save()


# ------------------------------------------------------------------- items --

GLYPHS = {
    "P": ["1110", "1001", "1001", "1110", "1000", "1000", "1000"],
    "B": ["1110", "1001", "1001", "1110", "1001", "1001", "1110"],
}


def glyph(letter):
    rows = GLYPHS[letter]

    def d(x, y):
        # 4x7 cells of 1.5 px, centred.
        i, j = int(math.floor(x / 1.5 + 2)), int(math.floor(y / 1.5 + 3.5))
        return -1.0 if 0 <= j < 7 and 0 <= i < 4 and rows[j][i] == "1" else 1.0
    return d


def rounded_box(half, radius):
    def d(x, y):
        qx, qy = abs(x) - half + radius, abs(y) - half + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def make_items():
    size, pitch = 16, 16 + GUTTER
    kinds = [("Power", rgb("e02030"), "P"), ("Point", rgb("2060e0"), None),
             ("Bomb", rgb("20a040"), "B"), ("Life", rgb("ff60a0"), None)]
    canvas = Canvas(len(kinds) * pitch - GUTTER, size)
    tx = TxFile("item.tx", "sheet/item.png", "items: power, point, bomb, life; 16x16 centred on (8,8)")
    for i, (key, color, letter) in enumerate(kinds):
        x = i * pitch
        if key == "Life":
            canvas.paint(x, 0, size, size, flat(RIM, grow(heart(), 1.2)))
            canvas.paint(x, 0, size, size, flat(color, heart()))
            canvas.paint(x, 0, size, size, flat(WHITE, lambda u, v: math.hypot(u + 2.5, v + 2) - 1.3, 0.9))
        else:
            canvas.paint(x, 0, size, size, flat(RIM, rounded_box(7.5, 3)))
            canvas.paint(x, 0, size, size, flat(color, rounded_box(6.5, 2.5)))
            mark = glyph(letter) if letter else polygon([(0, -4.5), (4.5, 0), (0, 4.5), (-4.5, 0)])
            canvas.paint(x, 0, size, size, flat(WHITE, mark))
        tx.frame("Item", key, x, 0, size, size, 8, 8, 1)
    canvas.save(os.path.join(SHEET_DIR, "item.png"))
    tx.save()


# ----------------------------------------------------------------- players --

SHIP_W, SHIP_H = 32, 48
OPTION = 16


def ship_outline(style, bank):
    """The hull as points (nose up), one wing drawn shorter when banking."""
    if style == 1:  # a swept-back interceptor
        right = [(0, -22), (3, -12), (4, -2), (14, 8), (14, 13), (4, 10), (3, 16)]
    else:  # a forward-swept striker
        right = [(0, -21), (3, -14), (5, -6), (15, -2), (13, 5), (5, 7), (4, 16)]
    left = [(-x, y) for x, y in reversed(right[1:])]
    points = right + [(0, 18)] + left
    squeeze = 1.0 - 0.35 * abs(bank)
    return [(x * squeeze if (x > 0) == (bank > 0) else x, y) for x, y in points]


def paint_ship(canvas, x0, y0, style, bank, flame):
    hull_color = rgb("5d8cff") if style == 1 else rgb("ff5d6e")
    trim = rgb("c8d8ff") if style == 1 else rgb("ffd0d6")
    body = polygon(ship_outline(style, bank))
    hull = lambda x, y: body(x, y + 1)  # nose 23 px above the centre, tail 17 below

    def fire(x, y):
        along = (y - 14) / flame  # 0 at the nozzle, 1 at the tip
        if along < 0 or along > 1:
            return (0, 0, 0, 0)
        a = coverage(abs(x) - 2.5 * (1 - along)) * (1 - along)
        return (1.0, 0.9 - 0.5 * along, 0.3, a)

    canvas.paint(x0, y0, SHIP_W, SHIP_H, flat(RIM, grow(hull, 1.2)))
    canvas.paint(x0, y0, SHIP_W, SHIP_H, flat(hull_color, hull))
    canvas.paint(x0, y0, SHIP_W, SHIP_H, flat(trim, lambda x, y: max(abs(x) - 1.2, abs(y + 5) - 12)))
    canvas.paint(x0, y0, SHIP_W, SHIP_H, flat(WHITE, lambda x, y: math.hypot(x / 1.6, y + 11) - 2.2))
    canvas.add(x0, y0, SHIP_W, SHIP_H, fire)


def paint_option(canvas, x0, y0, color, shape, pulse):
    canvas.add(x0, y0, OPTION, OPTION, glow(color, circle(3 + pulse), 4, 0.7))
    canvas.paint(x0, y0, OPTION, OPTION, flat(RIM, grow(shape, 1.0)))
    canvas.paint(x0, y0, OPTION, OPTION, flat(color, shape))
    canvas.paint(x0, y0, OPTION, OPTION, flat(WHITE, circle(1.5 + pulse * 0.5)))


def make_player(number, options):
    """One sheet per ship: row 0 flying straight (4 flame frames), row 1
    banking left and right, row 2 its options (2 pulse frames each)."""
    pitch = SHIP_W + GUTTER
    rows_h = [SHIP_H, SHIP_H, OPTION]
    width = max(4 * pitch, 2 * len(options) * (OPTION + GUTTER)) - GUTTER
    canvas = Canvas(width, sum(rows_h) + GUTTER * 2)
    name = "player%d" % number
    tx = TxFile(name + ".tx", "sheet/%s.png" % name,
                "ship %d: 32x48 frames centred on (16,24), then its options of 16x16" % number)
    flames = [4, 7, 5, 8]
    for i, flame in enumerate(flames):
        paint_ship(canvas, i * pitch, 0, number, 0, flame)
    for i, bank in enumerate([-1, -1, 1, 1]):
        paint_ship(canvas, i * pitch, SHIP_H + GUTTER, number, bank, flames[i % 2])
    for key in ("MoveUp", "MoveStop", "MoveDown"):
        for i in range(4):
            tx.frame(name, key, i * pitch, 0, SHIP_W, SHIP_H, 16, 24, 4)
    for key, first in (("MoveLeft", 0), ("MoveRight", 2)):
        for i in (first, first + 1):
            tx.frame(name, key, i * pitch, SHIP_H + GUTTER, SHIP_W, SHIP_H, 16, 24, 4)
    y = 2 * (SHIP_H + GUTTER)
    for n, (option, color, shape) in enumerate(options):
        for pulse in (0, 1):
            x = (2 * n + pulse) * (OPTION + GUTTER)
            paint_option(canvas, x, y, color, shape, pulse)
        for key in ("MoveUp", "MoveStop", "MoveLeft", "MoveRight"):
            for pulse in (0, 1):
                tx.frame(option, key, (2 * n + pulse) * (OPTION + GUTTER), y, OPTION, OPTION, 8, 8, 6)
    canvas.save(os.path.join(SHEET_DIR, name + ".png"))
    tx.save()


# ----------------------------------------------------------------- effects --

def make_effects():
    """Rows: explosion (64 px, 8 frames), spark (32 px, 6), blue and red
    waves (96 px, 8). The last frame of each is empty."""
    rows = [("effect_explode", 64, 8), ("effect_spark", 32, 6),
            ("effect_bluewave", 96, 8), ("effect_redwave", 96, 8)]
    width = max(size * frames + GUTTER * (frames - 1) for _, size, frames in rows)
    height = sum(size for _, size, _ in rows) + GUTTER * (len(rows) - 1)
    canvas = Canvas(width, height)
    tx = TxFile("effects.tx", "sheet/effects.png", "effects, each played once and ending on an empty frame")
    y = 0
    for name, size, frames in rows:
        for f in range(frames):
            x = f * (size + GUTTER)
            t = f / (frames - 1)  # 0 .. 1; the frame at 1 stays empty
            if f < frames - 1:
                draw_effect(canvas, name, x, y, size, t)
            tx.frame(name, "Main", x, y, size, size, size // 2, size // 2, 3)
        y += size + GUTTER
    canvas.save(os.path.join(SHEET_DIR, "effects.png"))
    tx.save()


def draw_effect(canvas, name, x, y, size, t):
    fade = 1.0 - t
    if name == "effect_explode":
        r = 6 + 22 * math.sqrt(t)
        canvas.add(x, y, size, size, glow(rgb("ff6020"), circle(r * 0.6), r * 0.5, fade))
        canvas.add(x, y, size, size, glow(rgb("ffd040"), circle(r * 0.3 * fade), 4, fade))
        canvas.paint(x, y, size, size, flat(rgb("fff0c0"), ring(r, 2.5 * fade + 0.5), fade))
    elif name == "effect_spark":
        canvas.add(x, y, size, size, glow(rgb("fff6a0"), star(3 + 12 * t, 1 + 2 * fade, 4), 3, fade))
        canvas.paint(x, y, size, size, flat(WHITE, star(2 + 10 * t, 0.8 * fade, 4), fade))
    else:
        color = rgb("40a0ff") if name == "effect_bluewave" else rgb("ff4050")
        r = 8 + 38 * t
        canvas.add(x, y, size, size, glow(color, ring(r, 3 + 3 * fade), 5, fade))
        canvas.paint(x, y, size, size, flat(WHITE, ring(r, 1.2), fade * 0.8))


# ----------------------------------------------------------------- enemies --

def rotate(shape, angle):
    """The shape turned by angle radians about the cell's centre."""
    c, s = math.cos(angle), math.sin(angle)
    return lambda x, y: shape(x * c + y * s, -x * s + y * c)


def paint_drone(canvas, x0, y0, size, bank, flame):
    """A small fighter diving at the player (nose down), banking by squeezing one wing."""
    right = [(0, 12), (3, 6), (13, -2), (13, -6), (4, -4), (3, -11)]
    left = [(-x, y) for x, y in reversed(right[1:])]
    squeeze = 1.0 - 0.4 * abs(bank)
    points = [(x * squeeze if (x > 0) == (bank > 0) else x, y) for x, y in right + [(0, -9)] + left]
    hull = polygon(points)
    engine = glow(rgb("ff9040"), circle(1.5 + flame), 3, 0.8)
    canvas.add(x0, y0, size, size, lambda x, y: engine(x, y + 11))  # behind the tail
    canvas.paint(x0, y0, size, size, flat(RIM, grow(hull, 1.2)))
    canvas.paint(x0, y0, size, size, flat(rgb("8a9a7a"), hull))
    canvas.paint(x0, y0, size, size, flat(rgb("d04030"), lambda x, y: math.hypot(x, y - 2) - 2.5))


def paint_spinner(canvas, x0, y0, size, turn):
    """Four curved blades about a glowing hub, turned a quarter of a blade a frame."""
    def blades(x, y):
        a = math.atan2(y, x) - turn
        r = math.hypot(x, y)
        sweep = a + r / 9.0  # blades curve back as they reach out
        edge = abs(math.sin(2 * sweep)) * r - 4.0
        return max(edge, r - 14)
    canvas.paint(x0, y0, size, size, flat(RIM, grow(blades, 1.2)))
    canvas.paint(x0, y0, size, size, flat(rgb("c0a0ff"), blades))
    canvas.add(x0, y0, size, size, glow(rgb("a060ff"), circle(4), 4, 0.8))
    canvas.paint(x0, y0, size, size, flat(WHITE, circle(2.5)))


def paint_turret(canvas, x0, y0, size, lamp):
    """An armoured dome with its barrel pointing down and a blinking lamp."""
    plate = polygon([(-17, -8), (-8, -17), (8, -17), (17, -8), (17, 8), (8, 17), (-8, 17), (-17, 8)])
    barrel = lambda x, y: max(abs(x) - 3, abs(y - 12) - 7)
    canvas.paint(x0, y0, size, size, flat(RIM, grow(plate, 1.2)))
    canvas.paint(x0, y0, size, size, flat(rgb("5a6470"), plate))
    canvas.paint(x0, y0, size, size, flat(RIM, grow(barrel, 1.0)))
    canvas.paint(x0, y0, size, size, flat(rgb("9aa4b0"), barrel))
    canvas.paint(x0, y0, size, size, flat(RIM, circle(10)))
    canvas.paint(x0, y0, size, size, flat(rgb("7d8a99"), circle(9)))
    color = rgb("ff3030") if lamp else rgb("601010")
    canvas.paint(x0, y0, size, size, flat(color, circle(3)))
    if lamp:
        canvas.add(x0, y0, size, size, glow(rgb("ff4020"), circle(3), 5, 0.7))


def paint_boss(canvas, x0, y0, size, bank, pulse):
    """A heavy carrier: swept wings, twin pods and a pulsing core, nose down."""
    right = [(0, 40), (8, 26), (20, 14), (44, 4), (44, -6), (24, -10), (14, -30), (6, -36)]
    left = [(-x, y) for x, y in reversed(right[1:])]
    squeeze = 1.0 - 0.25 * abs(bank)
    points = [(x * squeeze if (x > 0) == (bank > 0) else x, y) for x, y in right + [(0, -30)] + left]
    hull = polygon(points)
    pods = lambda x, y: min(max(abs(x - 26 * squeeze if bank > 0 else x - 26) - 5, abs(y + 2) - 14),
                            max(abs(x + 26 * squeeze if bank < 0 else x + 26) - 5, abs(y + 2) - 14))
    canvas.paint(x0, y0, size, size, flat(RIM, grow(hull, 1.5)))
    canvas.paint(x0, y0, size, size, flat(rgb("70506a"), hull))
    canvas.paint(x0, y0, size, size, flat(RIM, grow(pods, 1.2)))
    canvas.paint(x0, y0, size, size, flat(rgb("a07898"), pods))
    canvas.paint(x0, y0, size, size, flat(rgb("c8a0c0"), lambda x, y: max(abs(x) - 3, abs(y - 10) - 22)))
    canvas.add(x0, y0, size, size, glow(rgb("ff3080"), circle(7 + 2 * pulse), 8, 0.9))
    canvas.paint(x0, y0, size, size, flat(WHITE, circle(3 + pulse)))


def paint_lancer(canvas, x0, y0, size, flame):
    """A long, narrow strike craft with a lance for a nose, pointing down."""
    lance = polygon([(0, 15), (3, 4), (9, -2), (9, -7), (3, -5), (2, -13), (-2, -13), (-3, -5),
                     (-9, -7), (-9, -2), (-3, 4)])
    engine = glow(rgb("60c0ff"), circle(1.2 + flame), 3, 0.8)
    canvas.add(x0, y0, size, size, lambda x, y: engine(x, y + 13))
    canvas.paint(x0, y0, size, size, flat(RIM, grow(lance, 1.2)))
    canvas.paint(x0, y0, size, size, flat(rgb("4f6f9f"), lance))
    canvas.paint(x0, y0, size, size, flat(rgb("c0e0ff"), lambda x, y: max(abs(x) - 1, abs(y - 6) - 7)))


def paint_carrier(canvas, x0, y0, size, lamp):
    """A broad armoured hull with two docking rings where its pods ride."""
    hull = polygon([(-26, -10), (-14, -24), (14, -24), (26, -10), (22, 14), (8, 24), (-8, 24), (-22, 14)])
    docks = lambda x, y: min(abs(math.hypot(x - 18, y) - 6), abs(math.hypot(x + 18, y) - 6)) - 1.5
    canvas.paint(x0, y0, size, size, flat(RIM, grow(hull, 1.5)))
    canvas.paint(x0, y0, size, size, flat(rgb("6a5a40"), hull))
    canvas.paint(x0, y0, size, size, flat(rgb("b09060"), lambda x, y: max(abs(x) - 6, abs(y) - 18)))
    canvas.paint(x0, y0, size, size, flat(rgb("d8c090"), docks))
    color = rgb("ffd040") if lamp else rgb("705010")
    canvas.paint(x0, y0, size, size, flat(color, lambda x, y: math.hypot(x, y - 12) - 3))
    if lamp:
        canvas.add(x0, y0, size, size, glow(rgb("ffb020"), lambda x, y: math.hypot(x, y - 12) - 3, 5, 0.7))


def paint_pod(canvas, x0, y0, size, pulse):
    """A small armoured orb with a glowing eye."""
    canvas.paint(x0, y0, size, size, flat(RIM, circle(9)))
    canvas.paint(x0, y0, size, size, flat(rgb("8a7a5a"), circle(8)))
    canvas.add(x0, y0, size, size, glow(rgb("ffe060"), circle(2 + pulse), 4, 0.8))
    canvas.paint(x0, y0, size, size, flat(WHITE, circle(1.5 + 0.5 * pulse)))


def make_enemies():
    """Rows: drone (32 px: flying, banking left, banking right, 2 frames
    each), spinner (32 px, 4 frames of turn), turret (40 px, lamp off and on),
    boss (96 px: 2 pulse frames, then banking left and right). Enemies face
    down, toward the player."""
    drone, spinner, turret, boss, lancer, carrier, pod = 32, 32, 40, 96, 32, 64, 24
    pitch = lambda size: size + GUTTER
    width = 6 * pitch(boss) - GUTTER
    rows = [drone, spinner, turret, boss, lancer, carrier, pod]
    canvas = Canvas(width, sum(rows) + GUTTER * (len(rows) - 1))
    tx = TxFile("enemies.tx", "sheet/enemies.png",
                "enemies, facing down: drone, spinner, turret, the first boss, lancer, carrier and pod")
    y = 0
    for i, bank in enumerate([0, 0, -1, -1, 1, 1]):
        paint_drone(canvas, i * pitch(drone), y, drone, bank, 1 + (i % 2))
    for key, first in (("MoveStop", 0), ("MoveUp", 0), ("MoveDown", 0), ("MoveLeft", 2), ("MoveRight", 4)):
        for i in (first, first + 1):
            tx.frame("enemy1", key, i * pitch(drone), y, drone, drone, drone // 2, drone // 2, 4)
    y += pitch(drone)
    for i in range(4):
        paint_spinner(canvas, i * pitch(spinner), y, spinner, i * math.pi / 8)
        tx.frame("enemy2", "MoveStop", i * pitch(spinner), y, spinner, spinner, spinner // 2, spinner // 2, 3)
    y += pitch(spinner)
    for i in range(2):
        paint_turret(canvas, i * pitch(turret), y, turret, i)
        tx.frame("enemy3", "MoveStop", i * pitch(turret), y, turret, turret, turret // 2, turret // 2, 20)
    y += pitch(turret)
    for i, (bank, pulse) in enumerate([(0, 0), (0, 1), (-1, 0), (-1, 1), (1, 0), (1, 1)]):
        paint_boss(canvas, i * pitch(boss), y, boss, bank, pulse)
    for key, first in (("MoveStop", 0), ("MoveUp", 0), ("MoveDown", 0), ("MoveLeft", 2), ("MoveRight", 4)):
        for i in (first, first + 1):
            tx.frame("boss1", key, i * pitch(boss), y, boss, boss, boss // 2, boss // 2, 8)
    y += pitch(boss)
    for i in range(2):
        paint_lancer(canvas, i * pitch(lancer), y, lancer, 1 + i)
        tx.frame("enemy4", "MoveStop", i * pitch(lancer), y, lancer, lancer, lancer // 2, lancer // 2, 4)
    y += pitch(lancer)
    for i in range(2):
        paint_carrier(canvas, i * pitch(carrier), y, carrier, i)
        tx.frame("enemy5", "MoveStop", i * pitch(carrier), y, carrier, carrier, carrier // 2, carrier // 2, 16)
    y += pitch(carrier)
    for i in range(2):
        paint_pod(canvas, i * pitch(pod), y, pod, i)
        tx.frame("enemy6", "MoveStop", i * pitch(pod), y, pod, pod, pod // 2, pod // 2, 10)
    canvas.save(os.path.join(SHEET_DIR, "enemies.png"))
    tx.save()


# ------------------------------------------------------------------ bosses --
# A sheet of its own, so that adding to it leaves the enemies' sheet as it was.

def paint_sentinel(canvas, x0, y0, size, lamp):
    """The mid-boss: a ring fortress with three arms and a blinking eye."""
    arms = lambda x, y: min(max(abs(rotate(lambda u, v: u, k * 2 * math.pi / 3)(x, y)) - 5,
                                -rotate(lambda u, v: v, k * 2 * math.pi / 3)(x, y),
                                math.hypot(x, y) - 30) for k in range(3))
    body = lambda x, y: min(math.hypot(x, y) - 18, arms(x, y))
    canvas.paint(x0, y0, size, size, flat(RIM, grow(body, 1.5)))
    canvas.paint(x0, y0, size, size, flat(rgb("4a6a78"), body))
    canvas.paint(x0, y0, size, size, flat(rgb("8ab0c0"), ring(12, 2)))
    color = rgb("40ffd0") if lamp else rgb("106050")
    canvas.paint(x0, y0, size, size, flat(color, circle(5)))
    if lamp:
        canvas.add(x0, y0, size, size, glow(rgb("40ffc0"), circle(5), 7, 0.8))


def paint_leviathan(canvas, x0, y0, size, bank, pulse):
    """The second boss: a long sea-beast of a hull with fins, nose down."""
    right = [(0, 44), (10, 30), (14, 10), (40, 18), (44, 8), (18, -8), (16, -30), (30, -42), (8, -36)]
    left = [(-x, y) for x, y in reversed(right[1:])]
    squeeze = 1.0 - 0.25 * abs(bank)
    points = [(x * squeeze if (x > 0) == (bank > 0) else x, y) for x, y in right + [(0, -30)] + left]
    hull = polygon(points)
    canvas.paint(x0, y0, size, size, flat(RIM, grow(hull, 1.5)))
    canvas.paint(x0, y0, size, size, flat(rgb("2f5a70"), hull))
    canvas.paint(x0, y0, size, size, flat(rgb("5a90a8"), lambda x, y: max(abs(x) - 4, abs(y - 4) - 30)))
    for gill in (-10, 0, 10):
        canvas.paint(x0, y0, size, size, flat(rgb("a0d8e8"), lambda x, y, g=gill: max(abs(y - g) - 1, abs(x) - 12)))
    canvas.add(x0, y0, size, size, glow(rgb("30c0ff"), circle(6 + 2 * pulse), 8, 0.9))
    canvas.paint(x0, y0, size, size, flat(WHITE, circle(3 + pulse)))


def paint_gardener(canvas, x0, y0, size, bank, pulse):
    """The last boss: an iron flower of eight petals about a burning core."""
    squeeze = 1.0 - 0.2 * abs(bank)
    petals = lambda x, y: (math.hypot(x * (squeeze if (x > 0) == (bank > 0) else 1.0), y)
                           - 30 - 18 * abs(math.cos(4 * math.atan2(y, x))))
    canvas.paint(x0, y0, size, size, flat(RIM, grow(petals, 1.5)))
    canvas.paint(x0, y0, size, size, flat(rgb("5a5a48"), petals))
    canvas.paint(x0, y0, size, size, flat(rgb("9a9070"), grow(petals, -10)))
    canvas.paint(x0, y0, size, size, flat(rgb("c0b080"), ring(20, 2)))
    canvas.add(x0, y0, size, size, glow(rgb("ff6020"), circle(8 + 2 * pulse), 10, 0.9))
    canvas.paint(x0, y0, size, size, flat(WHITE, circle(4 + pulse)))


def make_bosses():
    """Rows: the sentinel (64 px, lamp off and on), then the second and the
    last boss (96 and 112 px: 2 pulse frames, then banking left and right)."""
    sentinel, leviathan, gardener = 64, 96, 112
    pitch = lambda size: size + GUTTER
    rows = [sentinel, leviathan, gardener]
    canvas = Canvas(6 * pitch(gardener) - GUTTER, sum(rows) + GUTTER * (len(rows) - 1))
    tx = TxFile("bosses.tx", "sheet/bosses.png",
                "bosses, facing down: the sentinel, the second boss and the last boss")
    y = 0
    for i in range(2):
        paint_sentinel(canvas, i * pitch(sentinel), y, sentinel, i)
        tx.frame("enemy7", "MoveStop", i * pitch(sentinel), y, sentinel, sentinel, sentinel // 2, sentinel // 2, 12)
    y += pitch(sentinel)
    for graph, size, paint in (("boss2", leviathan, paint_leviathan), ("boss3", gardener, paint_gardener)):
        for i, (bank, pulse) in enumerate([(0, 0), (0, 1), (-1, 0), (-1, 1), (1, 0), (1, 1)]):
            paint(canvas, i * pitch(size), y, size, bank, pulse)
        for key, first in (("MoveStop", 0), ("MoveUp", 0), ("MoveDown", 0), ("MoveLeft", 2), ("MoveRight", 4)):
            for i in (first, first + 1):
                tx.frame(graph, key, i * pitch(size), y, size, size, size // 2, size // 2, 8)
        y += pitch(size)
    canvas.save(os.path.join(SHEET_DIR, "bosses.png"))
    tx.save()


def main():
    make_bullets()
    make_items()
    axe, sword = rgb("ffb030"), rgb("60e0ff")
    make_player(1, [
        ("player1-option-axe-left", axe, polygon([(0, -6), (6, 0), (0, 6), (-6, 0)])),
        ("player1-option-axe-right", axe, polygon([(0, -6), (6, 0), (0, 6), (-6, 0)])),
        ("player1-option-sword-left", sword, capsule(0, 5)),
        ("player1-option-sword-right", sword, capsule(0, 5)),
    ])
    make_player(2, [("player2-option", rgb("ff80d0"), star(6.5, 3, 4))])
    make_effects()
    make_enemies()
    make_bosses()


if __name__ == "__main__":
    main()
