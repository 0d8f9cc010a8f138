#!/usr/bin/env python3
"""Draws the pictures of the title, selection, configuration and game-over screens.

Run from anywhere: ./tools/make_scene_graphics.py writes data/graph/title/,
data/graph/select/, data/graph/demo2.png, data/graph/title_gamestart.png,
data/graph/title_config.png, data/graph/gameover.png, the stage-clear
banner data/graph/stageclear.png and the speaker pictures of the
conversations, data/graph/talk/. The output depends
on nothing but these files, so running it again gives the same bytes. Only
the standard library is used.

Art rules: text is our 5x7 pixel font at whole-number scales with a dark
outline, so it reads on any ground; screens share one night-sky palette, and
the selection screen keeps its left 270 pixels free for the ship portraits.
Speaker pictures stand on their bottom centre 50 pixels below the screen and
the message box covers the screen from y 390, so faces sit in their top 250
pixels.
Menu pictures are sized for the boxes the screens give them (title items on
a 112-pixel row pitch, choices centred in 150 x 40, descriptions inside the
355-pixel panel).
"""

import math
import os
import random

from make_graphics import Canvas, coverage, polygon, circle, capsule, ring, rotate, grow, star
from pixel_font import ink_cells, text_width, text_height

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
GRAPH = os.path.join(ROOT, "data", "graph")


def rgb(hex6):
    return tuple(int(hex6[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


WHITE = (1.0, 1.0, 1.0)
INK = rgb("0a0c1c")
GOLD, PALE_GOLD = rgb("ffd060"), rgb("fff4c8")
SKY, PALE_SKY = rgb("60b8ff"), rgb("e0f4ff")
DIM = rgb("8090b0")


# ------------------------------------------------------------------ pixels --

def blend(canvas, x, y, color, a):
    """Composites one pixel of straight colour and alpha a over the canvas."""
    if a <= 0.0 or not (0 <= x < canvas.w and 0 <= y < canvas.h):
        return
    a = min(a, 1.0)
    p = canvas.px[y * canvas.w + x]
    k = 1.0 - a
    p[0] = color[0] * a + p[0] * k
    p[1] = color[1] * a + p[1] * k
    p[2] = color[2] * a + p[2] * k
    p[3] = a + p[3] * k


def fill(canvas, shade):
    """Paints the whole canvas from shade(x, y) -> (colour, alpha)."""
    for y in range(canvas.h):
        for x in range(canvas.w):
            color, a = shade(x, y)
            blend(canvas, x, y, color, a)


def box(canvas, x0, y0, w, h, color, a):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            blend(canvas, x, y, color, a)


def shape(canvas, cx, cy, dist, color, a=1.0):
    """Fills the shape dist(x, y) < 0 (coordinates relative to (cx, cy)),
    anti-aliased, scanning only where it can reach."""
    for y in range(canvas.h):
        for x in range(canvas.w):
            cov = coverage(dist(x + 0.5 - cx, y + 0.5 - cy))
            if cov > 0.0:
                blend(canvas, x, y, color, cov * a)


def text(canvas, x, y, words, scale, top, bottom=None, outline=INK, alpha=1.0):
    """Draws words with its top-left at (x, y): a one-pixel outline around
    every ink square, then the ink shaded from top to bottom colour."""
    bottom = bottom or top
    cells = ink_cells(words, scale)
    h = text_height(scale)
    if outline is not None:
        for cx, cy, s in cells:
            box(canvas, x + cx - 1, y + cy - 1, s + 2, s + 2, outline, alpha * 0.9)
    for cx, cy, s in cells:
        for j in range(s):
            t = (cy + j) / max(1, h - 1)
            color = tuple(top[k] * (1 - t) + bottom[k] * t for k in range(3))
            for i in range(s):
                blend(canvas, x + cx + i, y + cy + j, color, alpha)


def centred_text(canvas, y, words, scale, top, bottom=None, alpha=1.0):
    text(canvas, (canvas.w - text_width(words, scale)) // 2, y, words, scale, top, bottom, alpha=alpha)


def text_picture(path, lines, scale, top, bottom=None, width=None, pad=2, gap=4, align="left", above=0):
    """A transparent picture holding lines of text, with `above` more clear
    rows over them."""
    w = width or max(text_width(line, scale) for line in lines) + 2 * pad
    h = above + len(lines) * text_height(scale) + (len(lines) - 1) * gap + 2 * pad
    canvas = Canvas(w, h)
    for n, line in enumerate(lines):
        x = pad if align == "left" else (w - text_width(line, scale)) // 2
        text(canvas, x, above + pad + n * (text_height(scale) + gap), line, scale, top, bottom)
    canvas.save(path)


# ------------------------------------------------------------------ grounds --

def night_sky(canvas, seed, top, bottom, stars=260):
    """A vertical gradient with a scatter of stars of a few sizes."""
    def shade(x, y):
        t = y / (canvas.h - 1)
        return tuple(top[k] * (1 - t) + bottom[k] * t for k in range(3)), 1.0
    fill(canvas, shade)
    rng = random.Random(seed)
    for _ in range(stars):
        x, y = rng.randrange(canvas.w), rng.randrange(canvas.h)
        a = rng.uniform(0.25, 1.0)
        blend(canvas, x, y, WHITE, a)
        if rng.random() < 0.12:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                blend(canvas, x + dx, y + dy, PALE_SKY, a * 0.4)


def glow_disc(canvas, cx, cy, radius, color, strength):
    """A soft round light that fades out at radius."""
    for y in range(max(0, int(cy - radius)), min(canvas.h, int(cy + radius) + 1)):
        for x in range(max(0, int(cx - radius)), min(canvas.w, int(cx + radius) + 1)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
            if d < 1.0:
                blend(canvas, x, y, color, strength * (1.0 - d) ** 2)


def planet_rim(canvas, cx, cy, radius, body, rim):
    """A large planet whose lit edge curves across the lower screen."""
    shape(canvas, cx, cy, circle(radius), body)
    for y in range(canvas.h):
        for x in range(canvas.w):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) - radius
            if -14.0 < d < 10.0:
                a = math.exp(-((d + 2.0) / 4.0) ** 2)
                blend(canvas, x, y, rim, a)


def panel(canvas, x0, y0, w, h, color, a, edge):
    """A translucent plate with a bright top edge and a cut corner."""
    cut = 14
    pts = [(x0 + cut, y0), (x0 + w, y0), (x0 + w, y0 + h - cut), (x0 + w - cut, y0 + h), (x0, y0 + h), (x0, y0 + cut)]
    shape(canvas, 0, 0, polygon(pts), color, a)
    box(canvas, x0 + cut, y0, w - cut, 2, edge, 0.9)


def header_plate(path, words):
    """A screen-sized transparent plate carrying the screen's name at top left."""
    canvas = Canvas(640, 480)
    panel(canvas, 12, 14, 250, 44, rgb("102040"), 0.75, SKY)
    text(canvas, 28, 26, words, 3, PALE_SKY, SKY)
    box(canvas, 28, 52, text_width(words, 3), 2, GOLD, 0.8)
    canvas.save(path)


# ------------------------------------------------------------------- title --

def make_title():
    folder = os.path.join(GRAPH, "title")
    canvas = Canvas(640, 480)
    night_sky(canvas, 7, rgb("04061a"), rgb("1a1040"))
    glow_disc(canvas, 480, 120, 260, rgb("3040a0"), 0.35)
    planet_rim(canvas, 200, 1150, 820, rgb("0c1430"), rgb("70c8ff"))
    # The plate behind the menu curve: a band that follows the items' slant.
    band = polygon([(396, 328), (640, 328), (640, 432), (258, 432)])
    shape(canvas, 0, 0, band, rgb("0a1838"), 0.7)
    box(canvas, 396, 328, 244, 2, SKY, 0.8)
    canvas.save(os.path.join(folder, "title-back-with-plate.png"))

    for name, label in (("start", "START"), ("config", "CONFIG"), ("exit", "EXIT")):
        w, h = 150, 28
        selected = Canvas(w, h)
        shape(selected, 0, 0, polygon([(0, 2), (w - 12, 2), (w, 14), (w - 12, 26), (0, 26)]), rgb("1c3c78"), 0.8)
        shape(selected, 10, 14, polygon([(-5, -6), (5, 0), (-5, 6)]), GOLD)
        text(selected, 22, 4, label, 3, PALE_GOLD, GOLD)
        selected.save(os.path.join(folder, "title-com-%s-s.png" % name))
        plain = Canvas(w, h)
        text(plain, 22, 4, label, 3, DIM, rgb("506080"))
        plain.save(os.path.join(folder, "title-com-%s-ns.png" % name))


# --------------------------------------------------------------- selection --

def make_backgrounds():
    canvas = Canvas(640, 480)
    night_sky(canvas, 11, rgb("020818"), rgb("081c30"), stars=200)
    # A faint hangar grid in perspective below the horizon.
    horizon = 300
    for y in range(horizon, 480):
        t = (y - horizon) / 180.0
        for x in range(640):
            blend(canvas, x, y, rgb("0a2a40"), 0.5 * t)
    for k in range(-12, 13):
        x_far, x_near = 320 + k * 18, 320 + k * 110
        for y in range(horizon, 480):
            t = (y - horizon) / 180.0
            x = int(x_far + (x_near - x_far) * t)
            blend(canvas, x, y, rgb("40a0d0"), 0.35 * t)
    y, step = horizon + 4, 4.0
    while y < 480:
        box(canvas, 0, int(y), 640, 1, rgb("40a0d0"), 0.3 * (y - horizon) / 180.0)
        step *= 1.35
        y += step
    canvas.save(os.path.join(GRAPH, "demo2.png"))

    header_plate(os.path.join(GRAPH, "title_gamestart.png"), "SORTIE")
    header_plate(os.path.join(GRAPH, "title_config.png"), "CONFIG")

    over = Canvas(640, 480)
    night_sky(over, 23, rgb("000000"), rgb("20081a"), stars=140)
    planet_rim(over, 320, 1240, 900, rgb("100810"), rgb("ff9060"))
    glow_disc(over, 320, 220, 220, rgb("602040"), 0.4)
    centred_text(over, 190, "GAME OVER", 6, PALE_GOLD, rgb("ff8040"))
    centred_text(over, 262, "THE FLIGHT HAS ENDED", 2, DIM)
    over.save(os.path.join(GRAPH, "gameover.png"))


def ship_portrait(path, body, trim, wings):
    """A ship seen from above, nose up, filling a 260 x 380 picture whose
    bottom-left corner stands on the screen's bottom-left corner."""
    canvas = Canvas(260, 380)
    glow_disc(canvas, 130, 200, 150, trim, 0.35)
    shape(canvas, 130, 200, polygon(wings), body)
    shape(canvas, 130, 200, polygon([(0, -170), (26, -40), (22, 120), (0, 150), (-22, 120), (-26, -40)]), body)
    shape(canvas, 130, 200, polygon([(0, -150), (10, -60), (0, -40), (-10, -60)]), trim)
    shape(canvas, 130, 200, capsule(0, 9), PALE_SKY)
    for side in (-1, 1):
        shape(canvas, 130 + side * 14, 345, circle(10), trim)
        glow_disc(canvas, 130 + side * 14, 360, 24, PALE_GOLD, 0.8)
    canvas.save(path)


def make_selection():
    folder = os.path.join(GRAPH, "select")
    out = lambda name: os.path.join(folder, name)

    for name, label in (("difficulty", "DIFFICULTY"), ("player", "SHIP"), ("partner", "PARTNER"),
                        ("charge", "CHARGE")):
        text_picture(out(name + ".png"), [label], 2, PALE_SKY, SKY)

    cursor = Canvas(200, 48)
    shape(cursor, 0, 0, polygon([(8, 2), (200, 2), (200, 46), (0, 46), (0, 10)]), rgb("2050a0"), 0.55)
    box(cursor, 8, 2, 192, 2, GOLD, 0.9)
    box(cursor, 0, 44, 200, 2, GOLD, 0.5)
    for side, x in ((-1, 12), (1, 188)):
        shape(cursor, x, 24, polygon([(side * 5, -7), (-side * 5, 0), (side * 5, 7)]), GOLD)
    cursor.save(out("gamestart_cursor.png"))

    ok = Canvas(120, 26)
    shape(ok, 0, 0, polygon([(10, 0), (120, 0), (110, 26), (0, 26)]), rgb("806010"), 0.85)
    text(ok, (120 - text_width("OK", 3)) // 2, 2, "OK", 3, PALE_GOLD, GOLD)
    ok.save(out("gamestart_ok.png"))

    choices = {
        "choice_difficulty_easy.png": "EASY", "choice_difficulty_normal.png": "NORMAL",
        "choice_difficulty_zavrel.png": "ZAVREL", "choice_player_vireth.png": "VIRETH",
        "choice_player_mikoto.png": "MIKOTO", "choice_charge_shield.png": "SHIELD",
        "choice_charge_laser.png": "LASER", "choice_option_garumu.png": "GALM",
        "choice_option_eru.png": "EL", "choice_option_kongou.png": "KONGOU",
    }
    for name, label in choices.items():
        text_picture(out(name), [label], 3, WHITE, GOLD, width=140, pad=9, align="centre")

    # The selector above each description already names the choice. The
    # difficulty and ship descriptions stand just below the cursor plate of
    # their row, so their text starts a few rows down to keep clear of it.
    clear_of_plate = {"description_easy.png", "description_normal.png", "description_zavrel.png",
                      "description_vireth.png", "description_mikoto.png"}
    descriptions = {
        "description_easy.png": ["A GENTLE FLIGHT."],
        "description_normal.png": ["THE FULL ASSAULT."],
        "description_zavrel.png": ["NO MERCY AT ALL."],
        "description_vireth.png": ["A SWIFT INTERCEPTOR WITH", "HOMING AND LASER OPTIONS.",
                                   "HOLD CHARGE FOR ITS ATTACK."],
        "description_mikoto.png": ["A WIDE SPREAD AND A CLOSE", "SLASH THAT BUILDS BOMBS.",
                                   "FLIES WITH A PARTNER."],
        "description_shield.png": ["A BARRIER THAT ERASES", "BULLETS AND KEEPS THE", "SHIP SAFE WHILE IT LASTS."],
        "description_laser.png": ["A LONG BEAM THAT CUTS", "THROUGH ENEMIES AND", "ERASES BULLETS."],
        "description_garm.png": ["FOUR PARTNERS CIRCLE THE", "SHIP FIRING LASER BOLTS.", "BOMB: A BROAD BEAM."],
        "description_elle.png": ["TWO PARTNERS FIRE", "HOMING SHOTS.", "BOMB: SWEEPING BEAMS."],
        "description_kongou.png": ["ONE PARTNER SWINGS A", "LONG BLADE.", "BOMB: A DASH OF LASERS."],
    }
    for name, lines in descriptions.items():
        text_picture(out(name), lines, 2, PALE_SKY, WHITE, above=6 if name in clear_of_plate else 0)

    ship_portrait(out("player_vireth.png"), rgb("3a6ab0"), rgb("80e0ff"),
                  [(0, -60), (120, 60), (110, 90), (24, 60), (-24, 60), (-110, 90), (-120, 60)])
    ship_portrait(out("player_mikoto.png"), rgb("9a3a8a"), rgb("ffa0e0"),
                  [(0, -90), (60, -20), (125, 20), (90, 110), (24, 70), (-24, 70), (-90, 110), (-125, 20),
                   (-60, -20)])


def make_stage_clear():
    """The stage-clear banner, centred in the upper play field (384 wide) over
    the darkened field: the words in gold on a soft band that fades at both ends."""
    canvas = Canvas(352, 96)
    for y in range(14, 82):
        edge = min(y - 14, 81 - y) / 10.0
        for x in range(canvas.w):
            side = min(x, canvas.w - 1 - x) / 60.0
            blend(canvas, x, y, rgb("102040"), 0.55 * min(1.0, edge) * min(1.0, side))
    box(canvas, 24, 18, 304, 1, GOLD, 0.6)
    box(canvas, 24, 77, 304, 1, GOLD, 0.6)
    centred_text(canvas, 28, "STAGE CLEAR", 4, PALE_GOLD, GOLD)
    canvas.save(os.path.join(GRAPH, "stageclear.png"))


# ---------------------------------------------------------------- speakers --

def ellipse(rx, ry):
    """Approximate distance to an ellipse: exact on the axes, good enough to
    anti-alias its edge."""
    return lambda x, y: (math.hypot(x / rx, y / ry) - 1.0) * min(rx, ry)


def at(dist, dx, dy):
    return lambda x, y: dist(x - dx, y - dy)


def union(*dists):
    return lambda x, y: min(d(x, y) for d in dists)


def outlined(canvas, cx, dist, color, edge=3.0):
    """A shape with a dark rim, so pictures read over any background."""
    shape(canvas, cx, 0, lambda x, y: dist(x, y) - edge, INK)
    shape(canvas, cx, 0, dist, color)


def pilot_portrait(path, suit, trim, hair, long_hair):
    """A pilot from the chest up in a flight suit with a headset."""
    canvas = Canvas(280, 440)
    cx = 140
    skin, shade_skin = rgb("f2d2bc"), rgb("d8aa90")
    glow_disc(canvas, cx, 170, 150, trim, 0.25)
    if long_hair:
        outlined(canvas, cx, polygon([(-58, 120), (58, 120), (70, 290), (30, 300), (-30, 300), (-70, 290)]), hair)
    torso = polygon([(-120, 440), (-112, 300), (-80, 252), (-30, 234), (30, 234), (80, 252), (112, 300), (120, 440)])
    outlined(canvas, cx, torso, suit)
    shape(canvas, cx, 0, polygon([(-30, 234), (30, 234), (12, 300), (-12, 300)]), trim, 0.85)
    shape(canvas, cx, 0, polygon([(-96, 320), (-60, 300), (-56, 440), (-92, 440)]), trim, 0.5)
    shape(canvas, cx, 0, polygon([(96, 320), (60, 300), (56, 440), (92, 440)]), trim, 0.5)
    outlined(canvas, cx, polygon([(-18, 196), (18, 196), (22, 244), (-22, 244)]), shade_skin, 2.0)
    face = at(ellipse(46, 56), 0, 150)
    outlined(canvas, cx, face, skin)
    cap = lambda x, y: max(math.hypot(x, y - 132) - 52, y - 128)
    fringe = polygon([(-50, 110), (50, 110), (44, 150), (26, 128), (8, 146), (-10, 126), (-30, 148), (-48, 140)])
    outlined(canvas, cx, union(cap, fringe), hair, 2.0)
    for side in (-1, 1):
        shape(canvas, cx, 0, at(ellipse(7, 5), side * 18, 162), INK)
        shape(canvas, cx, 0, at(circle(1.8), side * 18 + 2, 160), trim)
    shape(canvas, cx, 0, at(capsule(6, 1.5), 0, 188), shade_skin)
    outlined(canvas, cx, at(ellipse(9, 16), -48, 160), trim, 2.0)
    shape(canvas, cx, 0, polygon([(-50, 170), (-46, 170), (-22, 192), (-26, 194)]), trim)
    canvas.save(path)


def warden_portrait(path):
    """The keeper of the Skyline gate: an armoured machine with one red eye."""
    canvas = Canvas(320, 460)
    cx = 160
    metal, dark, gold, red = rgb("586074"), rgb("2a3040"), rgb("d8a840"), rgb("ff3030")
    glow_disc(canvas, cx, 190, 170, red, 0.22)
    for side in (-1, 1):
        outlined(canvas, cx, at(ellipse(60, 48), side * 94, 300), metal)
        shape(canvas, cx, 0, at(ellipse(46, 9), side * 94, 284), rgb("8890a8"), 0.7)
    torso = polygon([(-110, 460), (-100, 320), (-60, 262), (60, 262), (100, 320), (110, 460)])
    outlined(canvas, cx, torso, dark)
    shape(canvas, cx, 0, at(ring(34, 6), 0, 350), gold)
    shape(canvas, cx, 0, at(circle(12), 0, 350), red)
    glow_disc(canvas, cx, 350, 40, red, 0.5)
    helm = polygon([(0, 56), (56, 108), (62, 220), (32, 266), (-32, 266), (-62, 220), (-56, 108)])
    outlined(canvas, cx, helm, metal)
    shape(canvas, cx, 0, polygon([(0, 20), (14, 96), (0, 150), (-14, 96)]), gold)
    shape(canvas, cx, 0, polygon([(-46, 206), (46, 206), (28, 250), (-28, 250)]), dark)
    for k in range(4):
        shape(canvas, cx, 0, at(capsule(20, 1.5), 0, 216 + k * 9), rgb("8890a8"), 0.8)
    shape(canvas, cx, 0, at(capsule(40, 7), 0, 170), INK)
    glow_disc(canvas, cx, 170, 34, red, 0.9)
    shape(canvas, cx, 0, at(circle(9), 0, 170), red)
    shape(canvas, cx, 0, at(circle(3), 2, 167), PALE_GOLD)
    canvas.save(path)


def leviathan_portrait(path):
    """The beast of the Undertow: a finned sea-serpent head of plated hull,
    jaws open, on a neck rising out of the foam, with two cyan eyes."""
    canvas = Canvas(320, 460)
    cx = 160
    hull, deep, plate, cyan = rgb("2f5a70"), rgb("183040"), rgb("5a90a8"), rgb("30c0ff")
    glow_disc(canvas, cx, 190, 170, cyan, 0.22)
    for side in (-1, 1):
        fin = polygon([(side * 40, 150), (side * 150, 70), (side * 120, 130), (side * 148, 150),
                       (side * 104, 190), (side * 130, 224), (side * 56, 220)])
        outlined(canvas, cx, fin, deep)
        for k in range(3):
            shape(canvas, cx, 0, polygon([(side * 56, 168 + k * 16), (side * (130 - k * 6), 96 + k * 44),
                                          (side * (126 - k * 6), 102 + k * 44), (side * 56, 176 + k * 16)]),
                  plate, 0.6)
    neck = polygon([(-92, 460), (-70, 330), (-56, 250), (56, 250), (70, 330), (92, 460)])
    outlined(canvas, cx, neck, hull)
    shape(canvas, cx, 0, polygon([(-26, 250), (26, 250), (38, 460), (-38, 460)]), rgb("a0d8e8"), 0.45)
    for k in range(5):
        shape(canvas, cx, 0, at(capsule(30 + 3 * k, 2), 0, 290 + k * 34), deep, 0.8)
    head = polygon([(0, 40), (36, 62), (62, 120), (70, 196), (48, 252), (-48, 252), (-70, 196), (-62, 120), (-36, 62)])
    outlined(canvas, cx, head, hull)
    shape(canvas, cx, 0, polygon([(0, 52), (12, 70), (8, 160), (-8, 160), (-12, 70)]), plate)
    for k in range(3):
        shape(canvas, cx, 0, polygon([(-4, 60 + k * 30), (4, 60 + k * 30), (0, 48 + k * 30)]), rgb("a0d8e8"))
    shape(canvas, cx, 0, polygon([(-50, 206), (50, 206), (36, 246), (-36, 246)]), INK)
    for k in range(6):
        tx = -40 + k * 16
        shape(canvas, cx, 0, polygon([(tx, 206), (tx + 10, 206), (tx + 5, 222)]), PALE_SKY)
        shape(canvas, cx, 0, polygon([(tx + 3, 246), (tx + 13, 246), (tx + 8, 232)]), PALE_SKY)
    for side in (-1, 1):
        slant = rotate(ellipse(18, 6), side * 0.35)
        shape(canvas, cx, 0, at(grow(slant, 3), side * 34, 168), INK)
        glow_disc(canvas, cx + side * 34, 168, 30, cyan, 0.8)
        shape(canvas, cx, 0, at(slant, side * 34, 168), cyan)
        shape(canvas, cx, 0, at(circle(3), side * 34, 168), WHITE)
        for k in range(3):
            shape(canvas, cx, 0, at(capsule(10, 1.2), side * (60 - k * 4), 120 + k * 12), rgb("a0d8e8"), 0.9)
    canvas.save(path)


def gardener_portrait(path):
    """The mistress of the Iron Garden: a pale iron mask in a crown of eight
    iron petals, robed in leaves, a burning core at her breast."""
    canvas = Canvas(320, 460)
    cx = 160
    iron, bronze, pale, leaf, fire = rgb("5a5a48"), rgb("9a9070"), rgb("d8cca0"), rgb("4a6a38"), rgb("ff6020")
    glow_disc(canvas, cx, 170, 170, fire, 0.2)
    petals = lambda x, y: math.hypot(x, y) - 92 - 50 * abs(math.cos(4 * math.atan2(y, x))) ** 1.5
    outlined(canvas, cx, at(petals, 0, 160), iron)
    shape(canvas, cx, 0, at(lambda x, y: petals(x, y) + 26, 0, 160), bronze)
    shape(canvas, cx, 0, at(ring(96, 3), 0, 160), pale, 0.8)
    robe = polygon([(-118, 460), (-108, 330), (-70, 270), (-24, 254), (24, 254), (70, 270), (108, 330), (118, 460)])
    outlined(canvas, cx, robe, iron)
    for side in (-1, 1):
        for k in range(3):
            blade = rotate(ellipse(34, 12), side * (0.5 + 0.3 * k))
            outlined(canvas, cx, at(blade, side * (70 + 10 * k), 300 + 36 * k), leaf, 2.0)
            shape(canvas, cx, 0, at(rotate(capsule(26, 1), side * (0.5 + 0.3 * k)), side * (70 + 10 * k),
                                    300 + 36 * k), rgb("8aa868"), 0.8)
    shape(canvas, cx, 0, polygon([(-6, 254), (6, 254), (4, 460), (-4, 460)]), leaf, 0.9)
    shape(canvas, cx, 0, at(ring(30, 5), 0, 360), pale)
    glow_disc(canvas, cx, 360, 46, fire, 0.7)
    shape(canvas, cx, 0, at(circle(14), 0, 360), fire)
    shape(canvas, cx, 0, at(circle(6), 0, 360), PALE_GOLD)
    outlined(canvas, cx, polygon([(-16, 220), (16, 220), (20, 262), (-20, 262)]), bronze, 2.0)
    mask = at(ellipse(48, 62), 0, 168)
    outlined(canvas, cx, mask, pale)
    shape(canvas, cx, 0, polygon([(-48, 150), (48, 150), (44, 118), (0, 104), (-44, 118)]), bronze, 0.6)
    for side in (-1, 1):
        lid = polygon([(side * 10, 166), (side * 38, 156), (side * 34, 170), (side * 12, 172)])
        shape(canvas, cx, 0, lid, INK)
        glow_disc(canvas, cx + side * 24, 165, 20, fire, 0.6)
        shape(canvas, cx, 0, at(circle(2.5), side * 24, 165), PALE_GOLD)
        shape(canvas, cx, 0, polygon([(side * 22, 176), (side * 26, 176), (side * 30, 212), (side * 24, 214)]),
              bronze, 0.8)
    shape(canvas, cx, 0, at(capsule(10, 1.5), 0, 206), INK)
    shape(canvas, cx, 0, at(star(12, 5, 8), 0, 118), fire)
    shape(canvas, cx, 0, at(circle(4), 0, 118), PALE_GOLD)
    canvas.save(path)


def make_speakers():
    folder = os.path.join(GRAPH, "talk")
    pilot_portrait(os.path.join(folder, "vireth.png"), rgb("3a6ab0"), rgb("80e0ff"), rgb("1c2850"), False)
    pilot_portrait(os.path.join(folder, "mikoto.png"), rgb("9a3a8a"), rgb("ffa0e0"), rgb("5a1840"), True)
    warden_portrait(os.path.join(folder, "warden.png"))
    leviathan_portrait(os.path.join(folder, "leviathan.png"))
    gardener_portrait(os.path.join(folder, "gardener.png"))


def main():
    make_title()
    make_backgrounds()
    make_selection()
    make_stage_clear()
    make_speakers()


if __name__ == "__main__":
    main()
