#!/usr/bin/env python3
"""Draws the pictures of the stage windows, the gauges and the title logo.

Run from anywhere: ./tools/make_widget_graphics.py writes
data/graph/stageframe/conversation_*.png, data/graph/hp_bar.png,
data/graph/hpring*.png, data/graph/charge_*.png and data/graph/logo/*.png.
It shares the canvas and the shapes of make_graphics.py, so the output again
depends on nothing but the two files.

Layout rules the game relies on: windows clip their outermost pixel ring, so
nothing that matters is drawn there; the charge frame is drawn over the bar
and is open where the bar shows (x 9..109, y 6..14); the bars are light, so
the red tint of a low charge reads; the ring and its frame share one centre;
the logo stays above row 300, clear of the title menu below it.
"""

import math
import os

from make_graphics import Canvas, capsule, circle, coverage, flat, glow, polygon, rgb, ring, rounded_box, WHITE

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
GRAPH = os.path.join(ROOT, "data", "graph")


def paint(canvas, shade, box=None, add=False):
    """Composites shade(x, y) given in image pixels (at pixel centres) over
    the box (x0, y0, w, h), the whole image by default."""
    x0, y0, w, h = box or (0, 0, canvas.w, canvas.h)
    x0, y0 = max(0, int(x0)), max(0, int(y0))
    w, h = min(canvas.w - x0, int(w)), min(canvas.h - y0, int(h))
    if w <= 0 or h <= 0:
        return
    cx, cy = x0 + w / 2.0, y0 + h / 2.0
    (canvas.add if add else canvas.paint)(x0, y0, w, h, lambda u, v: shade(u + cx, v + cy))


def at(shape, x, y):
    """The shape moved so that its origin is at (x, y)."""
    return lambda u, v: shape(u - x, v - y)


def box_shape(x1, y1, x2, y2, radius):
    """A rounded rectangle over (x1, y1)-(x2, y2)."""
    hx, hy = (x2 - x1) / 2.0, (y2 - y1) / 2.0
    cx, cy = (x1 + x2) / 2.0, (y1 + y2) / 2.0

    def d(x, y):
        qx, qy = abs(x - cx) - hx + radius, abs(y - cy) - hy + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - r
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def vertical(top, bottom, y0, y1):
    """A colour that runs from top at row y0 to bottom at row y1."""
    def c(y):
        t = max(0.0, min(1.0, (y - y0) / float(y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return c


def filled(color_at, shape, alpha=1.0):
    """Like flat, with a colour that changes by row."""
    def s(x, y):
        r, g, b = color_at(y)
        return (r, g, b, alpha * coverage(shape(x, y)))
    return s


def save(canvas, *path):
    canvas.save(os.path.join(GRAPH, *path))


# ------------------------------------------------------------ conversation --

NAVY_TOP, NAVY_BOTTOM = rgb("1c2450"), rgb("0a0e24")
EDGE = rgb("a8b8ff")


def make_message_box():
    c = Canvas(640, 90)
    panel = box_shape(3, 3, 637, 87, 10)
    paint(c, filled(vertical(NAVY_TOP, NAVY_BOTTOM, 3, 87), panel, 0.82))
    paint(c, flat(EDGE, lambda x, y: abs(panel(x, y) + 1.5) - 0.7, 0.9))
    # A faint rule between the two lines of text.
    paint(c, flat(EDGE, segment(24, 45, 616, 45, 0.5), 0.25), (20, 40, 600, 10))
    save(c, "stageframe", "conversation_message.png")


def make_name_plate():
    c = Canvas(200, 40)
    plate = polygon([(3, 6), (178, 6), (196, 36), (3, 36)])
    paint(c, filled(vertical(rgb("3a2a70"), rgb("181034"), 6, 36), plate, 0.9))
    paint(c, flat(EDGE, lambda x, y: abs(plate(x, y) + 1.5) - 0.7, 0.9))
    gem = polygon([(22, 9), (33, 21), (22, 33), (11, 21)])
    paint(c, glow(rgb("8090ff"), gem, 6, 0.6), (2, 2, 40, 38), add=True)
    paint(c, flat(rgb("d8e0ff"), gem), (8, 6, 30, 30))
    save(c, "stageframe", "conversation_speaker_left.png")


# ------------------------------------------------------------------ gauges --

def make_hp_bar():
    c = Canvas(368, 10)
    hot = vertical(rgb("fff0a0"), rgb("e03020"), 1, 9)
    paint(c, filled(hot, box_shape(0, 1, 368, 9, 2)))
    paint(c, flat(WHITE, box_shape(2, 2, 366, 4, 1), 0.5))
    save(c, "hp_bar.png")


def make_hp_rings():
    c = Canvas(128, 128)
    # Warm at 12 o'clock, where the gauge starts, cooling clockwise.
    def hue(x, y):
        t = (math.atan2(x - 64, -(y - 64)) / (2 * math.pi)) % 1.0
        a, b = rgb("ffd040"), rgb("ff3050")
        return tuple(p + (q - p) * t for p, q in zip(a, b))

    band = at(ring(55, 9), 64, 64)
    paint(c, lambda x, y: hue(x, y) + (coverage(band(x, y)),))
    paint(c, flat(WHITE, at(ring(57, 2), 64, 64), 0.45))
    save(c, "hpring.png")

    f = Canvas(128, 128)
    rim = rgb("202848")
    paint(f, flat(rim, union(at(ring(61, 3), 64, 64), at(ring(49, 2.5), 64, 64))))
    paint(f, flat(EDGE, union(at(ring(61, 1), 64, 64), at(ring(49, 0.8), 64, 64)), 0.8))
    for k in range(12):
        a = k * math.pi / 6
        s, co = math.sin(a), math.cos(a)
        paint(f, flat(EDGE, segment(64 + 50 * s, 64 - 50 * co, 64 + 60 * s, 64 - 60 * co, 0.8), 0.7))
    save(f, "hpring_frame.png")


def make_charge_gauge():
    frame = Canvas(120, 20)
    outer = box_shape(1.5, 1.5, 118.5, 18.5, 4)
    window = box_shape(8, 5, 110, 15, 1.5)
    metal = vertical(rgb("c8d0e8"), rgb("5a6480"), 2, 18)
    paint(frame, filled(metal, lambda x, y: max(outer(x, y), -window(x, y))))
    paint(frame, flat(rgb("10142a"), lambda x, y: abs(window(x, y) + 0.5) - 0.5, 0.9))
    save(frame, "charge_frame.png")

    back = Canvas(114, 12)
    paint(back, flat(rgb("0a0c1c"), box_shape(0, 0, 114, 12, 3), 0.75))
    save(back, "charge_back.png")

    bar = Canvas(100, 8)
    paint(bar, filled(vertical(WHITE, rgb("a8d8ff"), 0, 8), box_shape(0, 0, 100, 8, 1.5)))
    save(bar, "charge_bar.png")


# -------------------------------------------------------------------- logo --

EARTH_X, EARTH_Y = 100, 100  # the centre of the 200x200 earth pictures


def continents(x, y):
    """Blobby land on the sphere, negative inside."""
    u, v = (x - EARTH_X) / 78.0, (y - EARTH_Y) / 78.0
    n = math.sin(5.1 * u + 1.3) * math.cos(4.3 * v - 0.7) + 0.6 * math.sin(9.7 * u - 7.1 * v)
    return (0.35 - n) * 20


def make_earth():
    sphere = at(circle(78), EARTH_X, EARTH_Y)

    def ocean(x, y):
        # Lit from the top left.
        lx, ly = (x - EARTH_X + 30) / 110.0, (y - EARTH_Y + 30) / 110.0
        light = max(0.0, 1.0 - math.hypot(lx, ly))
        deep, shallow = rgb("0a2a80"), rgb("40a0ff")
        col = tuple(p + (q - p) * light for p, q in zip(deep, shallow))
        return col + (coverage(sphere(x, y)),)

    blue = Canvas(200, 200)
    paint(blue, ocean)
    paint(blue, flat(rgb("a0d8ff"), at(ring(78, 2), EARTH_X, EARTH_Y), 0.6))
    save(blue, "logo", "logo-earth-blue.png")

    green = Canvas(200, 200)
    land = lambda x, y: max(continents(x, y), sphere(x, y) + 2)
    paint(green, flat(rgb("30c060"), land))
    save(green, "logo", "logo-earth-green.png")

    effect = Canvas(200, 200)
    paint(effect, glow(rgb("4080ff"), at(ring(80, 2), EARTH_X, EARTH_Y), 16, 0.8), add=True)
    paint(effect, glow(rgb("c0e0ff"), at(circle(18), 70, 62), 30, 0.5), add=True)
    save(effect, "logo", "logo-earth-effect.png")


def gear(size, teeth, outer, root, hole, spokes):
    """A gear centred in a size x size picture, open in the middle."""
    c = size / 2.0

    def d(x, y):
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx) * teeth / (2 * math.pi)
        tooth = abs(a - math.floor(a) - 0.5) * 2  # 0 in a tooth's middle, 1 between teeth
        rim = (outer if tooth < 0.5 else root) - r
        body = max(-rim, hole - r) if not spokes else -rim
        if spokes:
            inner = hole - r
            spoke = min(abs(dx * math.sin(k * math.pi / spokes) - dy * math.cos(k * math.pi / spokes)) - 3
                        for k in range(spokes))
            body = max(body, min(inner, spoke)) if r < hole else body
        return body
    return d


def make_gears():
    large = Canvas(240, 240)
    shape = gear(240, 28, 118, 110, 96, 0)
    metal = vertical(rgb("e0e4f0"), rgb("6a7088"), 0, 240)
    paint(large, filled(metal, shape))
    paint(large, flat(rgb("303850"), lambda x, y: abs(shape(x, y) + 1) - 0.8, 0.8))
    save(large, "logo", "logo-large-gear.png")

    small = Canvas(80, 80)
    shape = gear(80, 12, 38, 32, 24, 4)
    paint(small, filled(vertical(rgb("f0d8a0"), rgb("8a6a30"), 0, 80), shape))
    paint(small, flat(rgb("3a2a10"), lambda x, y: abs(shape(x, y) + 1) - 0.8, 0.8))
    paint(small, flat(rgb("3a2a10"), at(circle(6), 40, 40)))
    save(small, "logo", "logo-small-gear.png")


def make_crest():
    # Short enough for the small gear (centred at (88, 154) here) to show below it.
    crest = polygon([(100, 6), (182, 48), (166, 118), (100, 146), (34, 118), (18, 48)])
    base = Canvas(200, 200)
    paint(base, filled(vertical(rgb("5a4a98"), rgb("1c1438"), 6, 146), crest))
    paint(base, flat(rgb("c0b0ff"), lambda x, y: abs(crest(x, y) + 3) - 1.2, 0.9))
    save(base, "logo", "logo-2-base.png")

    over = Canvas(200, 200)
    star = polygon([(100, 26), (111, 64), (146, 76), (111, 88), (100, 126), (89, 88), (54, 76), (89, 64)])
    paint(over, glow(rgb("ffe0ff"), star, 10, 0.5))
    paint(over, flat(WHITE, star))
    paint(over, flat(rgb("ffd0f0"), at(circle(8), 100, 76)))
    save(over, "logo", "logo-2-over.png")


def feathers(side):
    """Five swept feathers, outwards from the gear on the left (side -1) or
    from the crest on the right (side +1). The title shows the logo 15 px
    left of the screen's edge, so the left wing, with less room beside the
    gear, sweeps steeply up; the outermost tip of each wing stays about 40 px
    inside the screen."""
    root_x = 122 if side < 0 else 446
    shapes = []
    for k in range(5):
        reach = 30 + 9 * k if side < 0 else 62 + 26 * k
        tip_x = root_x + side * reach
        tip_y = (12 + 24 * k) if side < 0 else 30 + 22 * k
        mid_x = root_x + side * reach * 0.45
        shapes.append(polygon([(root_x, 120 + 8 * k), (mid_x, tip_y + 24), (tip_x, tip_y),
                               (mid_x + side * reach * 0.2, tip_y + 46 + 4 * k), (root_x, 150 + 6 * k)]))
    return shapes


WING_BOX = (0, 0, 640, 230)


def make_wings():
    wings = feathers(-1) + feathers(1)
    shape = union(*wings)
    violet = Canvas(640, 300)
    paint(violet, flat(rgb("a070e0"), shape), WING_BOX)
    save(violet, "logo", "logo-wing-violet.png")

    frame = Canvas(640, 300)
    paint(frame, flat(rgb("e8e0ff"), lambda x, y: abs(shape(x, y)) - 0.9), WING_BOX)
    save(frame, "logo", "logo-wing-frame.png")

    light = Canvas(640, 300)
    paint(light, glow(rgb("ff90e0"), lambda x, y: abs(shape(x, y)) - 0.5, 6, 0.7), WING_BOX, add=True)
    save(light, "logo", "logo-wing-light.png")


# Strokes of the title's letters in a 1 x 1 box (x right, y down).
LETTERS = {
    "O": [("ring",)],
    "R": [(0, 0, 0, 1), (0, 0, 0.6, 0), (0.6, 0, 0.8, 0.25), (0.8, 0.25, 0.6, 0.5), (0.6, 0.5, 0, 0.5),
          (0.35, 0.5, 0.85, 1)],
    "V": [(0, 0, 0.45, 1), (0.45, 1, 0.9, 0)],
    "E": [(0, 0, 0, 1), (0, 0, 0.75, 0), (0, 0.5, 0.6, 0.5), (0, 1, 0.75, 1)],
    "N": [(0, 1, 0, 0), (0, 0, 0.8, 1), (0.8, 1, 0.8, 0)],
    "A": [(0, 1, 0.45, 0), (0.45, 0, 0.9, 1), (0.2, 0.6, 0.7, 0.6)],
}


def word_shape(word, x0, y0, height, pitch, weight):
    parts = []
    for i, letter in enumerate(word):
        lx = x0 + i * pitch
        for stroke in LETTERS[letter]:
            if stroke[0] == "ring":
                cx, cy, rx = lx + 0.42 * height, y0 + height / 2.0, 0.42 * height
                parts.append(lambda x, y, cx=cx, cy=cy, rx=rx:
                             abs(math.hypot((x - cx) / rx, (y - cy) / (height / 2.0)) - 1) * rx - weight)
            else:
                ax, ay, bx, by = stroke
                parts.append(segment(lx + ax * height, y0 + ay * height, lx + bx * height, y0 + by * height, weight))
    return union(*parts)


# A 5x7 pixel face for the subtitle.
SMALL = {
    "B": "11110 10001 10001 11110 10001 10001 11110", "E": "11111 10000 10000 11110 10000 10000 11111",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "L": "10000 10000 10000 10000 10000 10000 11111",
    "N": "10001 11001 10101 10011 10001 10001 10001", "O": "01110 10001 10001 10001 10001 10001 01110",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "R": "11110 10001 10001 11110 10100 10010 10001",
    " ": "00000 00000 00000 00000 00000 00000 00000",
}


def small_text(text, x0, y0, scale):
    cells = set()
    for i, ch in enumerate(text):
        for j, row in enumerate(SMALL[ch].split()):
            for k, bit in enumerate(row):
                if bit == "1":
                    cells.add((i * 6 + k, j))

    def d(x, y):
        i, j = int(math.floor((x - x0) / scale)), int(math.floor((y - y0) / scale))
        return -1.0 if (i, j) in cells else 1.0
    return d


def make_titles():
    title = Canvas(640, 300)
    word = word_shape("ORVENNA", 150, 226, 46, 62, 4.5)
    box = (140, 215, 470, 70)
    paint(title, flat(rgb("1a1030"), lambda x, y: word(x, y) - 2.5), box)
    paint(title, filled(vertical(WHITE, rgb("c0a8ff"), 226, 272), word), box)
    save(title, "logo", "logo-maintitle.png")

    sub = Canvas(640, 300)
    text = "BULLET HELL SHOOTING"
    scale = 2
    x0 = 590 - len(text) * 6 * scale
    paint(sub, flat(rgb("e8e0ff"), small_text(text, x0, 284, scale)), (x0 - 2, 282, 640 - x0, 18))
    paint(sub, flat(rgb("e8e0ff"), segment(150, 279, 590, 279, 0.6), 0.7), (140, 276, 460, 6))
    save(sub, "logo", "logo-subtitle.png")


def main():
    make_message_box()
    make_name_plate()
    make_hp_bar()
    make_hp_rings()
    make_charge_gauge()
    make_earth()
    make_gears()
    make_crest()
    make_wings()
    make_titles()


if __name__ == "__main__":
    main()
