#!/usr/bin/python3
"""art_gen: draws the sample package's pictures, sheet textures and skeleton figures.

    art_gen.py --root DIR --out DIR [--manifest FILE] [--families FILE] [--only REGEX]

Reads the resource manifest (res/manifest.json), the family table (res/art/families.json), the
skeleton descriptors under res/spine/ and the design and string tables it names words and looks
by, and writes one PNG for each picture the table covers, at its manifest size, one for each
sheet texture with every covered frame drawn in its rectangle, and one for each skeleton
descriptor (its path with ".png"), the size of its bounds. Paths under OUT are the package's,
with ".png" in place of the extension, so OUT serves as a search path of the client. Names the
table does not cover are listed in OUT/uncovered.txt and counted on the last line of the output.
The same inputs give byte-identical files: every shape that varies is drawn from a generator
seeded by the picture's name.
"""

import argparse
import hashlib
import json
import math
import os
import random
import re
import sys

try:
    import cairo
except ImportError:
    sys.stderr.write("art_gen: the Python module cairo is missing: install the Debian package "
                     "python3-cairo (make deps)\n")
    sys.exit(1)

FONT = "DejaVu Sans"

# Quality colours in the order of the quality tables: 1 white ... 6 red.
QUALITY = [(0.86, 0.86, 0.86), (0.36, 0.78, 0.33), (0.27, 0.55, 0.93), (0.66, 0.38, 0.90),
           (0.96, 0.62, 0.18), (0.90, 0.24, 0.22)]
CAMP = [(0.78, 0.25, 0.22), (0.22, 0.45, 0.80), (0.25, 0.62, 0.35), (0.62, 0.42, 0.78)]
SKINS = [(0.98, 0.83, 0.68), (0.88, 0.68, 0.5), (0.7, 0.5, 0.36), (0.96, 0.78, 0.6)]
HAIRS = [(0.15, 0.1, 0.08), (0.55, 0.32, 0.12), (0.85, 0.75, 0.4), (0.75, 0.75, 0.78),
         (0.5, 0.12, 0.1)]
BUTTON = {"blue": (0.22, 0.48, 0.86), "green": (0.25, 0.66, 0.32), "red": (0.84, 0.27, 0.24),
          "yellow": (0.93, 0.72, 0.20), "grey": (0.55, 0.56, 0.58)}


def seed_of(name):
    return int.from_bytes(hashlib.sha256(name.encode("utf-8")).digest()[:8], "big")


def rng(name):
    return random.Random(seed_of(name))


def hue(name, s=0.55, v=0.75):
    h = (seed_of(name) % 360) / 360.0
    i = int(h * 6)
    f = h * 6 - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]


def shade(c, k):
    return tuple(max(0.0, min(1.0, x * k)) for x in c)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def stem(path):
    base = path.rsplit("/", 1)[-1]
    return base.rsplit(".", 1)[0] if "." in base else base


def png_name(path):
    slash = path.rfind("/")
    dot = path.rfind(".")
    return (path[:dot] if dot > slash else path) + ".png"


def rounded(cr, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def vgrad(cr, y0, y1, top, bottom, alpha=1.0):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *top, alpha)
    g.add_color_stop_rgba(1, *bottom, alpha)
    return g


def caption(cr, text, x, y, w, h, color=(1, 1, 1), outline=(0.1, 0.1, 0.12), bold=True):
    """Text centred in the box, as large as fits, with an outline."""
    if not text or w < 6 or h < 6:
        return
    cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                        cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    size = h * 0.62
    cr.set_font_size(size)
    ext = cr.text_extents(text)
    if ext.width > w * 0.9:
        size *= w * 0.9 / ext.width
        cr.set_font_size(size)
        ext = cr.text_extents(text)
    tx = x + (w - ext.width) / 2 - ext.x_bearing
    ty = y + (h - ext.height) / 2 - ext.y_bearing
    cr.move_to(tx, ty)
    cr.text_path(text)
    cr.set_source_rgb(*outline)
    cr.set_line_width(max(1.0, size / 8))
    cr.stroke_preserve()
    cr.set_source_rgb(*color)
    cr.fill()


# ---- families of pictures ----------------------------------------------------------------------

def draw_button(cr, w, h, name, p):
    low = name.lower()
    color = BUTTON["grey"]
    for key, words in (("blue", ("blue", "lan", "tab_chosen", "select")),
                       ("green", ("green", "lv_", "lvse", "ok", "queding")),
                       ("red", ("red", "hong", "close", "back", "guanbi")),
                       ("yellow", ("yellow", "huang", "gold", "jin", "_n.", "chosen"))):
        if any(wd in low for wd in words):
            color = BUTTON[key]
            break
    if re.search(r"_(d|dis|disabled|gray|grey)\.", low):
        color = BUTTON["grey"]
    m = max(1.0, min(w, h) * 0.05)
    r = min(w, h) * 0.28
    rounded(cr, m, m, w - 2 * m, h - 2 * m, r)
    cr.set_source(vgrad(cr, m, h - m, shade(color, 1.25), shade(color, 0.7)))
    cr.fill_preserve()
    cr.set_source_rgba(*shade(color, 0.45), 1)
    cr.set_line_width(m * 1.2)
    cr.stroke()
    rounded(cr, m * 2.5, m * 2.5, w - 5 * m, (h - 5 * m) * 0.45, r * 0.8)
    cr.set_source_rgba(1, 1, 1, 0.22)
    cr.fill()
    if "_tj" in low or "plus" in low or "add" in low:
        cr.set_source_rgb(1, 1, 1)
        cr.set_line_width(max(2.0, min(w, h) * 0.14))
        cx, cy, s = w / 2, h / 2, min(w, h) * 0.24
        cr.move_to(cx - s, cy)
        cr.line_to(cx + s, cy)
        cr.move_to(cx, cy - s)
        cr.line_to(cx, cy + s)
        cr.stroke()
    if "back" in low or "close" in low or "guanbi" in low:
        cr.set_source_rgb(1, 1, 1)
        cr.set_line_width(max(2.0, min(w, h) * 0.09))
        cx, cy, s = w / 2, h / 2, min(w, h) * 0.22
        if "back" in low:
            cr.move_to(cx + s * 0.5, cy - s)
            cr.line_to(cx - s * 0.6, cy)
            cr.line_to(cx + s * 0.5, cy + s)
        else:
            cr.move_to(cx - s, cy - s)
            cr.line_to(cx + s, cy + s)
            cr.move_to(cx + s, cy - s)
            cr.line_to(cx - s, cy + s)
        cr.stroke()


def draw_round(cr, w, h, name, p):
    """A round button of the city's menus, in the colour of its name, with its initial."""
    color = hue(name, 0.55, 0.8)
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.44
    g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r)
    g.add_color_stop_rgb(0, *shade(color, 1.35))
    g.add_color_stop_rgb(1, *shade(color, 0.6))
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(0.92, 0.8, 0.5)
    cr.set_line_width(max(1.5, r * 0.1))
    cr.stroke()
    word = stem(name).split("_")[-1]
    caption(cr, word[:1].upper(), cx - r * 0.7, cy - r * 0.7, r * 1.4, r * 1.4)


def draw_frame(cr, w, h, name, p):
    base = p.get("color") or mix(hue(name, 0.35, 0.55), (0.16, 0.14, 0.20), 0.45)
    m = max(1.0, min(w, h) * 0.04)
    r = min(w, h) * 0.08
    rounded(cr, m / 2, m / 2, w - m, h - m, r)
    cr.set_source(vgrad(cr, 0, h, shade(base, 1.15), shade(base, 0.75), 0.96))
    cr.fill()
    rounded(cr, m * 1.5, m * 1.5, w - 3 * m, h - 3 * m, r * 0.8)
    cr.set_source_rgba(*shade(base, 0.55), 0.55)
    cr.fill()
    rounded(cr, m / 2, m / 2, w - m, h - m, r)
    cr.set_source_rgba(0.86, 0.72, 0.42, 1)
    cr.set_line_width(m)
    cr.stroke()
    if min(w, h) > 40:
        for cx, cy in ((m * 2.2, m * 2.2), (w - m * 2.2, m * 2.2), (m * 2.2, h - m * 2.2),
                       (w - m * 2.2, h - m * 2.2)):
            cr.arc(cx, cy, m * 0.9, 0, 2 * math.pi)
            cr.set_source_rgb(0.95, 0.82, 0.5)
            cr.fill()


def draw_border(cr, w, h, name, p):
    """A frame laid over an icon or a head: the border in the colour of the quality its name ends
    with, the inside left clear; a base plate ("_db") is filled in the quality's dark tone."""
    m = re.search(r"_([0-9])\.[^./]*$", name)
    q = int(m.group(1)) if m else seed_of(name) % 6 + 1
    color = QUALITY[max(1, min(6, q if q > 0 else 1)) - 1]
    line = max(2.0, min(w, h) * 0.07)
    rounded(cr, line / 2, line / 2, w - line, h - line, min(w, h) * 0.12)
    if "_db" in name or "_pz" in name or "pinzhi" in name:
        cr.set_source(vgrad(cr, 0, h, shade(color, 0.6), shade(color, 0.3)))
        cr.fill_preserve()
    cr.set_source_rgb(*color)
    cr.set_line_width(line)
    cr.stroke()
    rounded(cr, line * 1.5, line * 1.5, w - line * 3, h - line * 3, min(w, h) * 0.1)
    cr.set_source_rgba(1, 1, 1, 0.35)
    cr.set_line_width(max(1.0, line * 0.3))
    cr.stroke()


def landscape(cr, w, h, name, sky_top, sky_bottom, ground, horizon):
    cr.set_source(vgrad(cr, 0, h * horizon, sky_top, sky_bottom))
    cr.rectangle(0, 0, w, h * horizon + 1)
    cr.fill()
    r = rng(name)
    for layer, k in ((0.78, 0.35), (0.88, 0.2)):
        cr.move_to(0, h * horizon)
        x = 0.0
        while x < w:
            step = r.uniform(w * 0.05, w * 0.14)
            cr.line_to(x + step / 2, h * horizon - r.uniform(h * 0.04, h * k * 0.4))
            x += step
            cr.line_to(x, h * horizon)
        cr.line_to(w, h * horizon)
        cr.close_path()
        cr.set_source_rgb(*mix(sky_bottom, ground, layer))
        cr.fill()
    cr.set_source(vgrad(cr, h * horizon, h, shade(ground, 1.1), shade(ground, 0.6)))
    cr.rectangle(0, h * horizon, w, h * (1 - horizon))
    cr.fill()
    cr.set_source_rgba(1, 1, 1, 0.25)
    cr.set_line_width(max(1.0, h * 0.004))
    cr.move_to(0, h * horizon)
    cr.line_to(w, h * horizon)
    cr.stroke()
    return r


def draw_background(cr, w, h, name, p):
    low = name.lower()
    if "ground" in low or "caodi" in low:
        ground = mix((0.33, 0.50, 0.24), hue(name, 0.4, 0.5), 0.25)
        cr.set_source(vgrad(cr, 0, h, shade(ground, 1.15), shade(ground, 0.55)))
        cr.rectangle(0, 0, w, h)
        cr.fill()
        r = rng(name)
        for _ in range(int(w * h / 4000)):
            x, y = r.uniform(0, w), r.uniform(0, h)
            cr.move_to(x, y)
            cr.line_to(x + r.uniform(-3, 3), y - r.uniform(4, 12))
            cr.set_source_rgba(*shade(ground, r.uniform(0.6, 1.4)), 0.7)
            cr.set_line_width(1.5)
            cr.stroke()
        return
    if "sky" in low:
        cr.set_source(vgrad(cr, 0, h, (0.32, 0.55, 0.86), (0.78, 0.88, 0.96)))
        cr.rectangle(0, 0, w, h)
        cr.fill()
        r = rng(name)
        for _ in range(7):
            cx, cy, s = r.uniform(0, w), r.uniform(h * 0.05, h * 0.5), r.uniform(40, 110)
            for k in range(4):
                cr.arc(cx + k * s * 0.55, cy + (k % 2) * s * 0.15, s * 0.45, 0, 2 * math.pi)
            cr.set_source_rgba(1, 1, 1, 0.75)
            cr.fill()
        return
    if "hills" in low:
        r = rng(name)
        cr.move_to(0, h)
        x = 0.0
        while x < w:
            step = r.uniform(w * 0.1, w * 0.25)
            cr.curve_to(x + step * 0.3, h * r.uniform(0.1, 0.5), x + step * 0.7,
                        h * r.uniform(0.1, 0.5), x + step, h * r.uniform(0.4, 0.7))
            x += step
        cr.line_to(w, h)
        cr.close_path()
        cr.set_source(vgrad(cr, 0, h, (0.36, 0.55, 0.38), (0.22, 0.36, 0.24)))
        cr.fill()
        return
    top = mix((0.20, 0.28, 0.52), hue(name, 0.4, 0.6), 0.3)
    r = landscape(cr, w, h, name, top, (0.85, 0.78, 0.62), (0.35, 0.42, 0.25), 0.62)
    for _ in range(max(3, int(w / 260))):
        x = r.uniform(0, w)
        y = h * r.uniform(0.64, 0.9)
        s = r.uniform(h * 0.04, h * 0.09)
        cr.move_to(x, y - s * 2.2)
        cr.line_to(x - s, y)
        cr.line_to(x + s, y)
        cr.close_path()
        cr.set_source_rgb(0.17, 0.34, 0.20)
        cr.fill()
        cr.rectangle(x - s * 0.15, y, s * 0.3, s * 0.5)
        cr.set_source_rgb(0.35, 0.24, 0.14)
        cr.fill()
    cr.set_source_rgba(0, 0, 0, 0.18)
    cr.rectangle(0, 0, w, h)
    cr.fill()


def house(cr, x, y, w, h, kind, color):
    """A building standing on (x, y) at its foot, w wide, h tall."""
    wall = shade(color, 1.05)
    roof = shade(color, 0.6)
    if kind == "tower":
        cr.rectangle(x + w * 0.3, y - h * 0.8, w * 0.4, h * 0.8)
        cr.set_source_rgb(*wall)
        cr.fill()
        cr.move_to(x + w * 0.22, y - h * 0.8)
        cr.line_to(x + w * 0.5, y - h)
        cr.line_to(x + w * 0.78, y - h * 0.8)
        cr.close_path()
        cr.set_source_rgb(*roof)
        cr.fill()
    elif kind == "gate":
        for dx in (0.05, 0.7):
            cr.rectangle(x + w * dx, y - h * 0.85, w * 0.25, h * 0.85)
        cr.rectangle(x + w * 0.05, y - h * 0.85, w * 0.9, h * 0.2)
        cr.set_source_rgb(*wall)
        cr.fill()
        cr.arc(x + w * 0.5, y - h * 0.3, w * 0.2, math.pi, 2 * math.pi)
        cr.rectangle(x + w * 0.3, y - h * 0.3, w * 0.4, h * 0.3)
        cr.set_source_rgb(0.15, 0.1, 0.08)
        cr.fill()
    elif kind == "tent":
        cr.move_to(x, y)
        cr.line_to(x + w * 0.5, y - h * 0.8)
        cr.line_to(x + w, y)
        cr.close_path()
        cr.set_source_rgb(*wall)
        cr.fill()
        cr.move_to(x + w * 0.5, y - h * 0.8)
        cr.line_to(x + w * 0.5, y - h)
        cr.set_source_rgb(*roof)
        cr.set_line_width(max(1.0, w * 0.02))
        cr.stroke()
        cr.move_to(x + w * 0.42, y)
        cr.line_to(x + w * 0.5, y - h * 0.35)
        cr.line_to(x + w * 0.58, y)
        cr.close_path()
        cr.set_source_rgb(0.15, 0.1, 0.08)
        cr.fill()
    else:
        cr.rectangle(x + w * 0.1, y - h * 0.55, w * 0.8, h * 0.55)
        cr.set_source_rgb(*wall)
        cr.fill()
        cr.move_to(x, y - h * 0.55)
        cr.line_to(x + w * 0.5, y - h * 0.95)
        cr.line_to(x + w, y - h * 0.55)
        cr.close_path()
        cr.set_source_rgb(*roof)
        cr.fill()
        cr.rectangle(x + w * 0.42, y - h * 0.28, w * 0.16, h * 0.28)
        cr.set_source_rgb(0.2, 0.13, 0.08)
        cr.fill()
        for wx in (0.2, 0.66):
            cr.rectangle(x + w * wx, y - h * 0.45, w * 0.14, h * 0.12)
            cr.set_source_rgb(0.98, 0.86, 0.48)
            cr.fill()


KINDS = ("house", "tower", "gate", "tent")


def draw_city(cr, w, h, name, p):
    r = landscape(cr, w, h, name, (0.30, 0.52, 0.82), (0.86, 0.84, 0.74), (0.42, 0.56, 0.30),
                  0.55)
    cr.set_source_rgb(0.62, 0.55, 0.44)
    cr.rectangle(0, h * 0.8, w, h * 0.06)
    cr.fill()
    x = 40.0
    while x < w - 200:
        bw = r.uniform(140, 260)
        house(cr, x, h * 0.72, bw, bw * r.uniform(0.8, 1.2), KINDS[r.randrange(4)],
              mix((0.70, 0.58, 0.44), hue(str(x), 0.5, 0.75), 0.5))
        x += bw + r.uniform(80, 260)


def draw_building(cr, w, h, name, p):
    kind = KINDS[seed_of(name) % 4]
    color = mix((0.80, 0.66, 0.50), hue(name, 0.6, 0.8), 0.6)
    cr.save()
    cr.translate(w / 2, h * 0.93)
    cr.scale(1, 0.18)
    cr.arc(0, 0, w * 0.42, 0, 2 * math.pi)
    cr.restore()
    cr.set_source_rgba(0, 0, 0, 0.25)
    cr.fill()
    house(cr, w * 0.12, h * 0.92, w * 0.76, h * 0.85, kind, color)
    flag = hue(name + "flag", 0.7, 0.9)
    cr.move_to(w * 0.5, h * 0.1)
    cr.line_to(w * 0.5, h * 0.02)
    cr.line_to(w * 0.62, h * 0.05)
    cr.line_to(w * 0.5, h * 0.08)
    cr.set_source_rgb(*flag)
    cr.fill()


def draw_bar(cr, w, h, name, p):
    low = stem(name).lower()
    track = low.endswith("_bg") or "di" in low or "bg" in low
    r = h / 2
    rounded(cr, 0.5, 0.5, w - 1, h - 1, r)
    if track:
        cr.set_source(vgrad(cr, 0, h, (0.12, 0.12, 0.15), (0.28, 0.28, 0.32)))
        cr.fill_preserve()
        cr.set_source_rgb(0.65, 0.55, 0.35)
        cr.set_line_width(max(1.0, h * 0.08))
        cr.stroke()
    else:
        color = hue(name, 0.65, 0.9)
        if "hp" in low or "xue" in low:
            color = (0.85, 0.22, 0.2)
        cr.set_source(vgrad(cr, 0, h, shade(color, 1.25), shade(color, 0.7)))
        cr.fill()
        rounded(cr, 2, 1, w - 4, h * 0.4, r * 0.6)
        cr.set_source_rgba(1, 1, 1, 0.3)
        cr.fill()


ITEM_SHAPES = ("sword", "potion", "scroll", "gem", "chest", "shield", "book", "ring")


def item_shape(cr, kind, cx, cy, s, color):
    cr.set_source_rgb(*color)
    if kind == "sword":
        cr.move_to(cx - s * 0.7, cy + s * 0.7)
        cr.line_to(cx + s * 0.6, cy - s * 0.6)
        cr.set_line_width(s * 0.22)
        cr.stroke()
        cr.move_to(cx - s * 0.55, cy + s * 0.15)
        cr.line_to(cx - s * 0.15, cy + s * 0.55)
        cr.set_source_rgb(*shade(color, 0.6))
        cr.set_line_width(s * 0.18)
        cr.stroke()
    elif kind == "potion":
        cr.arc(cx, cy + s * 0.25, s * 0.55, 0, 2 * math.pi)
        cr.fill()
        cr.rectangle(cx - s * 0.15, cy - s * 0.75, s * 0.3, s * 0.5)
        cr.fill()
    elif kind == "scroll":
        rounded(cr, cx - s * 0.6, cy - s * 0.7, s * 1.2, s * 1.4, s * 0.2)
        cr.fill()
        for k in range(3):
            cr.rectangle(cx - s * 0.4, cy - s * 0.35 + k * s * 0.3, s * 0.8, s * 0.08)
        cr.set_source_rgb(*shade(color, 0.5))
        cr.fill()
    elif kind == "gem":
        cr.move_to(cx, cy - s * 0.8)
        cr.line_to(cx + s * 0.7, cy - s * 0.1)
        cr.line_to(cx, cy + s * 0.8)
        cr.line_to(cx - s * 0.7, cy - s * 0.1)
        cr.close_path()
        cr.fill()
    elif kind == "chest":
        rounded(cr, cx - s * 0.75, cy - s * 0.45, s * 1.5, s * 1.1, s * 0.15)
        cr.fill()
        cr.rectangle(cx - s * 0.75, cy - s * 0.05, s * 1.5, s * 0.12)
        cr.set_source_rgb(*shade(color, 0.5))
        cr.fill()
    elif kind == "shield":
        cr.move_to(cx - s * 0.65, cy - s * 0.7)
        cr.line_to(cx + s * 0.65, cy - s * 0.7)
        cr.curve_to(cx + s * 0.65, cy + s * 0.2, cx + s * 0.3, cy + s * 0.6, cx, cy + s * 0.85)
        cr.curve_to(cx - s * 0.3, cy + s * 0.6, cx - s * 0.65, cy + s * 0.2, cx - s * 0.65,
                    cy - s * 0.7)
        cr.fill()
    elif kind == "book":
        cr.rectangle(cx - s * 0.6, cy - s * 0.75, s * 1.2, s * 1.5)
        cr.fill()
        cr.rectangle(cx - s * 0.45, cy - s * 0.75, s * 0.1, s * 1.5)
        cr.set_source_rgb(*shade(color, 0.5))
        cr.fill()
    else:
        cr.arc(cx, cy, s * 0.6, 0, 2 * math.pi)
        cr.set_line_width(s * 0.22)
        cr.stroke()
        cr.arc(cx, cy - s * 0.6, s * 0.22, 0, 2 * math.pi)
        cr.set_source_rgb(0.7, 0.9, 1.0)
        cr.fill()


def draw_icon(cr, w, h, name, p):
    quality = p.get("quality") or (seed_of(name) % 6 + 1)
    frame = QUALITY[max(1, min(6, int(quality))) - 1]
    m = max(1.0, min(w, h) * 0.06)
    rounded(cr, m / 2, m / 2, w - m, h - m, min(w, h) * 0.14)
    cr.set_source(vgrad(cr, 0, h, shade(frame, 0.55), shade(frame, 0.25)))
    cr.fill_preserve()
    cr.set_source_rgb(*frame)
    cr.set_line_width(m)
    cr.stroke()
    hero = p.get("hero")
    if hero is not None and p.get("looks"):
        # A hero, its skin or its fragment: the hero's bust inside the frame.
        inner = cairo.ImageSurface(cairo.FORMAT_ARGB32, max(1, int(w - 4 * m)),
                                   max(1, int(h - 4 * m)))
        bust(cairo.Context(inner), inner.get_width(), inner.get_height(),
             p["looks"].look("hero%d" % hero))
        cr.set_source_surface(inner, 2 * m, 2 * m)
        rounded(cr, 2 * m, 2 * m, w - 4 * m, h - 4 * m, min(w, h) * 0.1)
        cr.fill()
        if p.get("fragment"):
            cr.move_to(w - m, h * 0.55)
            cr.line_to(w - m, h - m)
            cr.line_to(w * 0.55, h - m)
            cr.close_path()
            cr.set_source_rgb(*frame)
            cr.fill()
        return
    kind = p.get("shape") or ITEM_SHAPES[seed_of(name + "shape") % len(ITEM_SHAPES)]
    item_shape(cr, kind, w / 2, h / 2, min(w, h) * 0.32, hue(name, 0.5, 0.95))
    glyph = p.get("glyph")
    if glyph and min(w, h) >= 40:
        caption(cr, glyph, w * 0.5, h * 0.62, w * 0.45, h * 0.32)


def draw_currency(cr, w, h, name, p):
    kind = p.get("kind", "coin")
    cx, cy, s = w / 2, h / 2, min(w, h) * 0.42
    if kind == "coin":
        gold = "gold" in name or "10002" in name or "jin" in name
        color = (0.98, 0.78, 0.22) if gold else (0.82, 0.84, 0.88)
        g = cairo.RadialGradient(cx - s * 0.3, cy - s * 0.3, s * 0.1, cx, cy, s)
        g.add_color_stop_rgb(0, *shade(color, 1.2))
        g.add_color_stop_rgb(1, *shade(color, 0.7))
        cr.arc(cx, cy, s, 0, 2 * math.pi)
        cr.set_source(g)
        cr.fill_preserve()
        cr.set_source_rgb(*shade(color, 0.5))
        cr.set_line_width(max(1.0, s * 0.12))
        cr.stroke()
        cr.arc(cx, cy, s * 0.62, 0, 2 * math.pi)
        cr.stroke()
    elif kind == "gem":
        color = hue(name, 0.6, 0.95) if "gem_" in name else (0.35, 0.75, 0.98)
        cr.move_to(cx - s * 0.9, cy - s * 0.25)
        cr.line_to(cx - s * 0.45, cy - s * 0.8)
        cr.line_to(cx + s * 0.45, cy - s * 0.8)
        cr.line_to(cx + s * 0.9, cy - s * 0.25)
        cr.line_to(cx, cy + s * 0.9)
        cr.close_path()
        cr.set_source(vgrad(cr, cy - s, cy + s, shade(color, 1.3), shade(color, 0.6)))
        cr.fill_preserve()
        cr.set_source_rgb(*shade(color, 0.45))
        cr.set_line_width(max(1.0, s * 0.08))
        cr.stroke()
    else:
        cr.move_to(cx + s * 0.2, cy - s)
        cr.line_to(cx - s * 0.55, cy + s * 0.1)
        cr.line_to(cx - s * 0.02, cy + s * 0.1)
        cr.line_to(cx - s * 0.25, cy + s)
        cr.line_to(cx + s * 0.6, cy - s * 0.15)
        cr.line_to(cx + s * 0.05, cy - s * 0.15)
        cr.close_path()
        cr.set_source_rgb(0.45, 0.88, 0.35)
        cr.fill_preserve()
        cr.set_source_rgb(0.16, 0.4, 0.12)
        cr.set_line_width(max(1.0, s * 0.08))
        cr.stroke()


def draw_mark(cr, w, h, name, p):
    kind = p.get("kind")
    cx, cy, s = w / 2, h / 2, min(w, h) * 0.42
    dim = "_db" in name or "bj" in name or "di" in stem(name)
    if kind == "star":
        cr.move_to(cx, cy - s)
        for k in range(1, 10):
            a = -math.pi / 2 + k * math.pi / 5
            rr = s if k % 2 == 0 else s * 0.45
            cr.line_to(cx + rr * math.cos(a), cy + rr * math.sin(a))
        cr.close_path()
        cr.set_source_rgb(*((0.35, 0.33, 0.3) if dim else (1.0, 0.82, 0.22)))
        cr.fill_preserve()
        cr.set_source_rgb(0.45, 0.3, 0.05)
        cr.set_line_width(max(1.0, s * 0.08))
        cr.stroke()
    elif kind == "lock":
        cr.arc(cx, cy - s * 0.2, s * 0.45, math.pi, 2 * math.pi)
        cr.set_source_rgb(0.7, 0.72, 0.76)
        cr.set_line_width(max(1.5, s * 0.18))
        cr.stroke()
        rounded(cr, cx - s * 0.65, cy - s * 0.2, s * 1.3, s * 1.1, s * 0.15)
        cr.set_source_rgb(0.88, 0.68, 0.22)
        cr.fill()
        cr.arc(cx, cy + s * 0.28, s * 0.14, 0, 2 * math.pi)
        cr.set_source_rgb(0.3, 0.2, 0.05)
        cr.fill()
    elif kind == "tick":
        cr.move_to(cx - s * 0.7, cy)
        cr.line_to(cx - s * 0.15, cy + s * 0.55)
        cr.line_to(cx + s * 0.75, cy - s * 0.55)
        cr.set_source_rgb(0.3, 0.85, 0.3)
        cr.set_line_width(max(2.0, s * 0.28))
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.stroke()
    elif kind == "arrow":
        cr.move_to(cx - s * 0.8, cy - s * 0.25)
        cr.line_to(cx + s * 0.1, cy - s * 0.25)
        cr.line_to(cx + s * 0.1, cy - s * 0.7)
        cr.line_to(cx + s * 0.85, cy)
        cr.line_to(cx + s * 0.1, cy + s * 0.7)
        cr.line_to(cx + s * 0.1, cy + s * 0.25)
        cr.line_to(cx - s * 0.8, cy + s * 0.25)
        cr.close_path()
        cr.set_source_rgb(0.35, 0.9, 0.4)
        cr.fill()
    else:
        cr.arc(cx, cy, s * 0.8, 0, 2 * math.pi)
        cr.set_source_rgb(0.92, 0.18, 0.16)
        cr.fill_preserve()
        cr.set_source_rgb(1, 1, 1)
        cr.set_line_width(max(1.0, s * 0.12))
        cr.stroke()


def draw_text(cr, w, h, name, p, words):
    key = stem(name)
    word = words.get(key)
    if word is None:
        for k, v in words.items():
            if key.startswith(k):
                word = v
                break
    if word is None:
        digits = re.findall(r"\d+", key)
        word = digits[-1] if digits and len(key) < 8 else key.replace("_", " ").title()
    color = hue(name, 0.45, 1.0)
    rounded(cr, 1, h * 0.12, w - 2, h * 0.76, h * 0.3)
    cr.set_source_rgba(*shade(color, 0.35), 0.55)
    cr.fill()
    caption(cr, word, 2, 0, w - 4, h, color=mix(color, (1, 1, 1), 0.6),
            outline=shade(color, 0.3))


def draw_glow(cr, w, h, name, p):
    color = (1.0, 0.9, 0.55) if "shibai" not in name else (0.6, 0.65, 0.8)
    cx, cy = w / 2, h / 2
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, max(w, h) / 2)
    g.add_color_stop_rgba(0, *color, 0.85)
    g.add_color_stop_rgba(0.45, *color, 0.35)
    g.add_color_stop_rgba(1, *color, 0)
    cr.save()
    cr.translate(cx, cy)
    cr.scale(w / max(w, h), h / max(w, h))
    cr.translate(-cx, -cy)
    cr.rectangle(0, 0, max(w, h), max(w, h))
    cr.set_source(g)
    cr.fill()
    cr.restore()


def draw_shadow(cr, w, h, name, p):
    g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, w / 2)
    g.add_color_stop_rgba(0, 0, 0, 0, 0.5)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    cr.save()
    cr.translate(0, h / 2)
    cr.scale(1, h / w)
    cr.translate(0, -w / 2)
    cr.rectangle(0, 0, w, w)
    cr.set_source(g)
    cr.fill()
    cr.restore()


def draw_particle(cr, w, h, name, p):
    color = hue(name, 0.4, 1.0)
    g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, min(w, h) / 2)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.4, *color, 0.8)
    g.add_color_stop_rgba(1, *color, 0)
    cr.rectangle(0, 0, w, h)
    cr.set_source(g)
    cr.fill()


def bust(cr, w, h, look, full=False):
    """A hero's head and shoulders in the box: skin, hair or helmet, armour in its camp's colour."""
    camp, quality = look["camp"], look["quality"]
    cr.set_source(vgrad(cr, 0, h, shade(quality, 0.8), shade(quality, 0.3)))
    cr.rectangle(0, 0, w, h)
    cr.fill()
    cx = w / 2
    s = min(w, h * (0.75 if full else 1.0))
    base = h * (0.72 if full else 1.0)
    cr.move_to(cx - s * 0.46, base)
    cr.curve_to(cx - s * 0.44, base - s * 0.3, cx - s * 0.2, base - s * 0.38, cx, base - s * 0.38)
    cr.curve_to(cx + s * 0.2, base - s * 0.38, cx + s * 0.44, base - s * 0.3, cx + s * 0.46, base)
    cr.close_path()
    cr.set_source(vgrad(cr, base - s * 0.4, base, shade(camp, 1.2), shade(camp, 0.6)))
    cr.fill()
    skin = SKINS[look["skin"]]
    hx, hy, hr = cx, base - s * 0.58, s * 0.22
    cr.rectangle(cx - s * 0.07, base - s * 0.42, s * 0.14, s * 0.08)
    cr.set_source_rgb(*shade(skin, 0.85))
    cr.fill()
    cr.arc(hx, hy, hr, 0, 2 * math.pi)
    cr.set_source_rgb(*skin)
    cr.fill()
    style = look["style"]
    hair = HAIRS[look["hair"]]
    if style == 0:
        cr.arc(hx, hy - hr * 0.1, hr * 1.05, math.pi, 2 * math.pi)
        cr.set_source_rgb(*hair)
        cr.fill()
    elif style == 1:
        cr.arc(hx, hy - hr * 0.05, hr * 1.12, math.pi * 0.95, 2.05 * math.pi)
        cr.rectangle(hx - hr * 1.12, hy - hr * 0.1, hr * 0.35, hr * 1.5)
        cr.rectangle(hx + hr * 0.77, hy - hr * 0.1, hr * 0.35, hr * 1.5)
        cr.set_source_rgb(*hair)
        cr.fill()
    else:
        metal = (0.72, 0.74, 0.78) if style == 2 else shade(camp, 0.9)
        cr.arc(hx, hy - hr * 0.05, hr * 1.12, math.pi, 2 * math.pi)
        cr.rectangle(hx - hr * 1.12, hy - hr * 0.1, hr * 2.24, hr * 0.25)
        cr.set_source_rgb(*metal)
        cr.fill()
        cr.move_to(hx, hy - hr * 1.15)
        cr.line_to(hx - hr * 0.2, hy - hr * 1.6)
        cr.line_to(hx + hr * 0.2, hy - hr * 1.6)
        cr.close_path()
        cr.set_source_rgb(*quality)
        cr.fill()
    for ex in (-0.38, 0.38):
        cr.arc(hx + ex * hr, hy + hr * 0.1, hr * 0.11, 0, 2 * math.pi)
        cr.set_source_rgb(0.12, 0.1, 0.12)
        cr.fill()
    cr.arc(hx, hy + hr * 0.45, hr * 0.25, 0.15 * math.pi, 0.85 * math.pi)
    cr.set_source_rgb(0.55, 0.25, 0.2)
    cr.set_line_width(max(1.0, hr * 0.08))
    cr.stroke()


def draw_portrait(cr, w, h, name, p, looks):
    look = looks.look(name)
    full = bool(p.get("card"))
    bust(cr, w, h, look, full)
    m = max(1.0, min(w, h) * 0.04)
    cr.rectangle(m / 2, m / 2, w - m, h - m)
    cr.set_source_rgb(*look["quality"])
    cr.set_line_width(m)
    cr.stroke()


# ---- skeleton figures --------------------------------------------------------------------------

def figure_hero(cr, w, h, name, look):
    camp, quality = look["camp"], look["quality"]
    cx = w / 2
    unit = h / 10.0
    legs = shade(camp, 0.55)
    for dx in (-0.35, 0.35):
        rounded(cr, cx + dx * unit - unit * 0.3, h - unit * 3.2, unit * 0.6, unit * 3.2, unit * 0.2)
        cr.set_source_rgb(*legs)
        cr.fill()
    rounded(cr, cx - unit * 1.1, h - unit * 6.4, unit * 2.2, unit * 3.4, unit * 0.5)
    cr.set_source(vgrad(cr, h - unit * 6.4, h - unit * 3, shade(camp, 1.2), shade(camp, 0.7)))
    cr.fill()
    cr.rectangle(cx - unit * 1.1, h - unit * 4.0, unit * 2.2, unit * 0.35)
    cr.set_source_rgb(*quality)
    cr.fill()
    skin = SKINS[look["skin"]]
    cr.arc(cx, h - unit * 7.4, unit * 1.0, 0, 2 * math.pi)
    cr.set_source_rgb(*skin)
    cr.fill()
    cr.arc(cx, h - unit * 7.55, unit * 1.05, math.pi, 2 * math.pi)
    cr.set_source_rgb(*HAIRS[look["hair"]])
    cr.fill()
    cr.arc(cx + unit * 0.45, h - unit * 7.3, unit * 0.12, 0, 2 * math.pi)
    cr.set_source_rgb(0.1, 0.1, 0.1)
    cr.fill()
    kind = look["classes"]
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    if kind == 3:
        cr.move_to(cx + unit * 1.4, h - unit * 1.0)
        cr.line_to(cx + unit * 1.4, h - unit * 8.0)
        cr.set_source_rgb(0.45, 0.3, 0.15)
        cr.set_line_width(unit * 0.3)
        cr.stroke()
        cr.arc(cx + unit * 1.4, h - unit * 8.3, unit * 0.5, 0, 2 * math.pi)
        cr.set_source_rgb(*quality)
        cr.fill()
    elif kind == 2:
        cr.arc(cx + unit * 1.3, h - unit * 5.0, unit * 1.6, -math.pi / 2.4, math.pi / 2.4)
        cr.set_source_rgb(0.5, 0.32, 0.15)
        cr.set_line_width(unit * 0.25)
        cr.stroke()
    else:
        cr.move_to(cx + unit * 1.1, h - unit * 4.2)
        cr.line_to(cx + unit * 2.6, h - unit * 7.2)
        cr.set_source_rgb(0.82, 0.84, 0.9)
        cr.set_line_width(unit * 0.3)
        cr.stroke()
        cr.move_to(cx + unit * 0.8, h - unit * 4.8)
        cr.line_to(cx + unit * 1.6, h - unit * 4.3)
        cr.set_source_rgb(*quality)
        cr.stroke()


def figure_boss(cr, w, h, name):
    color = hue(name, 0.55, 0.6)
    cx = w / 2
    cr.move_to(w * 0.08, h)
    cr.curve_to(w * 0.05, h * 0.4, w * 0.3, h * 0.12, cx, h * 0.12)
    cr.curve_to(w * 0.7, h * 0.12, w * 0.95, h * 0.4, w * 0.92, h)
    cr.close_path()
    cr.set_source(vgrad(cr, 0, h, shade(color, 1.2), shade(color, 0.5)))
    cr.fill()
    for dx in (-0.12, 0.12):
        cr.arc(cx + dx * w, h * 0.3, w * 0.04, 0, 2 * math.pi)
        cr.set_source_rgb(1.0, 0.85, 0.2)
        cr.fill()
    for dx in (-1, 1):
        cr.move_to(cx + dx * w * 0.18, h * 0.16)
        cr.line_to(cx + dx * w * 0.3, h * 0.02)
        cr.line_to(cx + dx * w * 0.24, h * 0.2)
        cr.close_path()
        cr.set_source_rgb(0.9, 0.88, 0.8)
        cr.fill()


def figure_chest(cr, w, h, name):
    color = hue(name, 0.5, 0.75)
    s = min(w, h) * 0.4
    item_shape(cr, "chest", w / 2, h * 0.6, s, color)


def figure_glow(cr, w, h, name):
    draw_glow(cr, w, h, name, {})


def figure_effect(cr, w, h, name):
    color = hue(name, 0.6, 1.0)
    cx, cy, s = w / 2, h / 2, min(w, h) * 0.45
    r = rng(name)
    n = 5 + r.randrange(5)
    cr.move_to(cx + s, cy)
    for k in range(1, 2 * n):
        a = k * math.pi / n
        rr = s if k % 2 == 0 else s * r.uniform(0.25, 0.5)
        cr.line_to(cx + rr * math.cos(a), cy + rr * math.sin(a))
    cr.close_path()
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, s)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.9)
    g.add_color_stop_rgba(1, *color, 0.5)
    cr.set_source(g)
    cr.fill()


def figure_weapon(cr, w, h, name):
    item_shape(cr, "sword", w / 2, h / 2, min(w, h) * 0.45, (0.85, 0.86, 0.92))


def figure_aura(cr, w, h, name):
    cr.save()
    cr.translate(w / 2, h * 0.92)
    cr.scale(1, 0.25)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, w * 0.45)
    color = hue(name, 0.5, 0.9)
    g.add_color_stop_rgba(0, *color, 0.6)
    g.add_color_stop_rgba(1, *color, 0)
    cr.arc(0, 0, w * 0.45, 0, 2 * math.pi)
    cr.set_source(g)
    cr.fill()
    cr.restore()


def figure_sparkle(cr, w, h, name):
    r = rng(name)
    for _ in range(6):
        x, y, s = r.uniform(0, w), r.uniform(0, h * 0.6), r.uniform(2, 5)
        cr.arc(x, y, s, 0, 2 * math.pi)
        cr.set_source_rgba(1, 1, 0.8, 0.8)
        cr.fill()


# ---- inputs ------------------------------------------------------------------------------------

class Looks:
    """The look of a hero picture or figure: by the hero's card row where its id names one."""

    def __init__(self, root):
        self.cards = {}
        path = os.path.join(root, "res/config/common/card.json")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                self.cards = json.load(f)

    def look(self, name):
        key = stem(name)
        m = re.search(r"(hero|god)_?(\d+)", key)
        row = self.cards.get(m.group(2), {}) if m and m.group(1) == "hero" else {}
        seed = seed_of(m.group(0) if m else key)
        camp = row.get("camp") if isinstance(row.get("camp"), int) else seed % 4 + 1
        classes = row.get("classes") if isinstance(row.get("classes"), int) else seed % 3 + 1
        quality = QUALITY[min(5, max(2, (seed >> 8) % 6))]
        # Heroes by id take the styles, hair and skin colours in turn, so that no two of the
        # first 80 share them; other names take them from their seed.
        n = int(m.group(2)) + (1000 if m.group(1) == "god" else 0) if m else seed
        return {"seed": seed, "camp": CAMP[(camp - 1) % len(CAMP)], "classes": classes,
                "quality": quality, "style": n % 4, "hair": (n // 4) % 5,
                "skin": (n // 20) % 4}


# The shape of an item's icon by its item type; the types of heroes, skins and their fragments
# show the hero.
TYPE_SHAPES = {3: "coin", 4: "potion", 5: "gem", 6: "chest", 7: "chest", 13: "potion",
               15: "scroll", 17: "sword", 18: "sword", 20: "ring", 21: "ring", 22: "scroll",
               23: "book", 25: "gem", 26: "shield", 27: "shield"}
HERO_TYPES = {1: False, 2: True, 11: False, 12: True}


def item_params(root):
    """The icon parameters of each item icon name: its quality, its shape, the hero it shows."""
    path = os.path.join(root, "res/config/common/item.json")
    out = {}
    if not os.path.exists(path):
        return out
    with open(path, encoding="utf-8") as f:
        rows = json.load(f)
    for row in rows.values():
        if not isinstance(row, dict) or not isinstance(row.get("itemIcon"), str):
            continue
        params = {}
        if isinstance(row.get("itemQuality"), int):
            params["quality"] = row["itemQuality"]
        kind = row.get("itemType")
        if kind in TYPE_SHAPES and TYPE_SHAPES[kind] != "coin":
            params["shape"] = TYPE_SHAPES[kind]
        if kind in HERO_TYPES:
            m = re.search(r"hero (\d+)", str(row.get("name", "")))
            if m:
                params["hero"] = int(m.group(1))
                params["fragment"] = HERO_TYPES[kind]
        out[row["itemIcon"]] = params
    return out


class Table:
    def __init__(self, doc):
        self.pictures = [(re.compile(r["match"]), r["family"], r.get("params", {}))
                         for r in doc["pictures"]]
        self.skeletons = [(re.compile(r["match"]), r["family"], r.get("params", {}))
                          for r in doc["skeletons"]]
        self.words = doc.get("words", {})

    @staticmethod
    def pick(rules, path):
        for pattern, family, params in rules:
            if pattern.search(path):
                return (None, None) if family == "none" else (family, params)
        return None, None


class Artist:
    def __init__(self, root, table):
        self.table = table
        self.looks = Looks(root)
        self.items = item_params(root)

    def picture(self, cr, w, h, path):
        """Draws the picture at (0, 0); False when the table does not cover it."""
        family, params = self.table.pick(self.table.pictures, path)
        if family is None:
            return False
        params = dict(params)
        if family == "icon":
            key = path.rsplit(".", 1)[0]
            tail = "/".join(key.split("/")[-2:])
            params.update(self.items.get(tail, {}))
            params["looks"] = self.looks
        cr.save()
        if family == "text":
            draw_text(cr, w, h, path, params, self.table.words)
        elif family == "portrait":
            draw_portrait(cr, w, h, path, params, self.looks)
        else:
            FAMILIES[family](cr, w, h, path, params)
        cr.restore()
        return True

    def figure(self, cr, w, h, path):
        family, params = self.table.pick(self.table.skeletons, path)
        if family is None:
            return False
        cr.save()
        if family == "hero":
            figure_hero(cr, w, h, path, self.looks.look(path))
        else:
            FIGURES[family](cr, w, h, path)
        cr.restore()
        return True


FAMILIES = {"button": draw_button, "round": draw_round, "frame": draw_frame, "border": draw_border, "background": draw_background,
            "city": draw_city, "building": draw_building, "bar": draw_bar, "icon": draw_icon,
            "currency": draw_currency, "mark": draw_mark, "glow": draw_glow, "shadow": draw_shadow,
            "particle": draw_particle}
FIGURES = {"boss": figure_boss, "chest": figure_chest, "glow": figure_glow,
           "effect": figure_effect, "weapon": figure_weapon, "aura": figure_aura,
           "sparkle": figure_sparkle}


def write_png(surface, out, path):
    file = os.path.join(out, png_name(path))
    os.makedirs(os.path.dirname(file), exist_ok=True)
    tmp = file + ".tmp"
    surface.write_to_png(tmp)
    os.replace(tmp, file)


def fail(message):
    sys.stderr.write("art_gen: " + message + "\n")
    sys.exit(2)


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        fail(f"{path}: {e}")


def size_of(value, what):
    if (not isinstance(value, list) or len(value) != 2 or
            not all(isinstance(v, (int, float)) and 0 < v <= 8192 for v in value)):
        fail(f"{what}: the size is not [width, height] of 1 to 8192")
    return int(value[0]), int(value[1])


def main():
    ap = argparse.ArgumentParser(description="Draws the sample package's pictures.")
    ap.add_argument("--root", required=True, help="the project folder (res/ under it)")
    ap.add_argument("--out", required=True, help="the folder the pictures go into")
    ap.add_argument("--manifest", help="the resource manifest (default res/manifest.json)")
    ap.add_argument("--families", help="the family table (default res/art/families.json)")
    ap.add_argument("--spine", help="the skeleton folder (default res/spine)")
    args = ap.parse_args()
    root = args.root
    manifest = read_json(args.manifest or os.path.join(root, "res/manifest.json"))
    doc = read_json(args.families or os.path.join(root, "res/art/families.json"))
    try:
        table = Table(doc)
    except (KeyError, TypeError, re.error) as e:
        fail(f"family table: {e}")
    unknown = {f for _, f, _ in table.pictures} - set(FAMILIES) - {"text", "portrait", "none"}
    unknown |= {f for _, f, _ in table.skeletons} - set(FIGURES) - {"hero", "none"}
    if unknown:
        fail("family table: unknown families " + ", ".join(sorted(unknown)))
    artist = Artist(root, table)
    uncovered = []
    written = 0
    for path in sorted(manifest.get("pictures", {})):
        w, h = size_of(manifest["pictures"][path], path)
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        if artist.picture(cairo.Context(surface), w, h, path):
            write_png(surface, args.out, path)
            written += 1
        else:
            uncovered.append(path)
    for sheet in sorted(manifest.get("sheets", {})):
        desc = manifest["sheets"][sheet]
        w, h = size_of(desc.get("size"), sheet)
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        cr = cairo.Context(surface)
        for frame in sorted(desc.get("frames", {})):
            rect = desc["frames"][frame]
            if not (isinstance(rect, list) and len(rect) == 4):
                fail(f"{sheet}: frame {frame} is not [x, y, width, height]")
            x, y, fw, fh = (int(v) for v in rect)
            cr.save()
            cr.rectangle(x, y, fw, fh)
            cr.clip()
            cr.translate(x, y)
            if not artist.picture(cr, fw, fh, frame):
                uncovered.append(sheet + ":" + frame)
            cr.restore()
        write_png(surface, args.out, desc.get("texture", sheet))
        written += 1
    spine = args.spine or os.path.join(root, "res/spine")
    for folder, _, files in sorted(os.walk(spine)):
        for file in sorted(files):
            if not file.endswith(".json"):
                continue
            full = os.path.join(folder, file)
            path = os.path.relpath(full, root).replace(os.sep, "/")
            desc = read_json(full)
            bounds = desc.get("bounds") if isinstance(desc, dict) else None
            if not (isinstance(bounds, list) and len(bounds) == 4):
                continue
            w, h = int(math.ceil(bounds[2])), int(math.ceil(bounds[3]))
            if w <= 0 or h <= 0 or w > 8192 or h > 8192:
                continue
            surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
            if artist.figure(cairo.Context(surface), w, h, path):
                write_png(surface, args.out, path)
                written += 1
            else:
                uncovered.append(path)
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "uncovered.txt"), "w", encoding="utf-8") as f:
        f.write("".join(u + "\n" for u in uncovered))
    print(f"art_gen: {written} pictures written to {args.out}; {len(uncovered)} names not "
          f"covered (uncovered.txt)")


if __name__ == "__main__":
    main()
