#!/usr/bin/env python3
"""Regenerates every SVG sprite under assets/art/ and the pivot side file.

Each sprite is drawn in its own frame (SVG px, y down, 100 px = 1 world unit) whose origin is the
sprite's anchor: the feet line for characters and standing furniture, the drawing's middle for the
rest. The canvas is then trimmed to the ink: rsvg-convert writes the sprite as EPS at 72 dpi and
the EPS bounding box (1 pt = 1 px there) gives the tight canvas. Pivots of anchored sprites and the
character part offsets come out of the same numbers, so they always match the drawings.

Usage: python3 assets/art/make_art.py   (needs rsvg-convert; writes SVGs, sprites.meta.json,
character_parts.json and characters/README.md next to this script, and prints the sprite table;
then run assets/prefabs/characters/make_characters.py, which reads character_parts.json).
"""
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True   # keep the art folder free of caches

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------- palette
O = "#3d2c4f"          # the one outline colour
SKY, GRASS, WOOD = "#8fd3ff", "#7cc96b", "#c98a4b"
WALL_WARM, WALL_COOL, FLOOR = "#ffe3b3", "#cde8f7", "#e8b27a"
RED, ORANGE, YELLOW, GREEN = "#ff6b6b", "#ffa94d", "#ffd43b", "#69db7c"
BLUE, PURPLE, PINK = "#4dabf7", "#b197fc", "#f783ac"
WHITE = "#ffffff"
# shades used sparingly (one per shape at most)
WOOD_DARK, WOOD_LIGHT = "#a86f38", "#e0a96d"
FLOOR_DARK = "#d69d63"
# scenery is a little softer and less saturated than what can be picked up
S_WOOD, S_WOOD_DARK, S_WOOD_LIGHT = "#c79a6f", "#ad815a", "#dcb58c"
S_BLUE, S_GREEN, S_RED, S_PURPLE, S_YELLOW = "#8cc3ea", "#9fd6a0", "#f0a0a0", "#c6b8f0", "#f3dc8a"
S_WHITE, S_GREY = "#f4f1ec", "#d9d4e0"
HI = 'fill="#ffffff" fill-opacity="0.38"'           # the soft highlight (light from top left)
SH = 'fill="#3d2c4f" fill-opacity="0.12"'           # the soft shade

SPRITES = {}      # key -> dict(w, h, pivot or None, border or None)
META = {}         # side file content


def st(w=4, col=O, op=None):
    s = f'stroke="{col}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'
    if op is not None:
        s += f' stroke-opacity="{op}"'
    return s


P = st(4)            # props and characters: the full outline
D = st(2)            # small details
SC = st(3, O, 0.8)   # fixed scenery: a softer outline
NO = 'stroke="none"'


def rect(x, y, w, h, r, fill, s=P, extra=""):
    return (f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{r:g}" fill="{fill}" '
            f'{s} {extra}/>')


def circ(cx, cy, r, fill, s=P, extra=""):
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}" {s} {extra}/>'


def ell(cx, cy, rx, ry, fill, s=P, extra=""):
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{fill}" {s} {extra}/>'


def path(d, fill, s=P, extra=""):
    return f'<path d="{d}" fill="{fill}" {s} {extra}/>'


def poly(pts, fill, s=P, extra=""):
    d = "M " + " L ".join(f"{x:g},{y:g}" for x, y in pts) + " Z"
    return path(d, fill, s, extra)


def line(x1, y1, x2, y2, s=P, extra=""):
    return f'<line x1="{x1:g}" y1="{y1:g}" x2="{x2:g}" y2="{y2:g}" fill="none" {s} {extra}/>'


def tube(pts, width, fill, sw=4):
    """A rounded limb or sleeve along a polyline: an outline stroke under a fill stroke."""
    d = "M " + " L ".join(f"{x:g},{y:g}" for x, y in pts)
    return (f'<path d="{d}" fill="none" {st(width + 2 * sw)}/>'
            f'<path d="{d}" fill="none" {st(width, fill)}/>')


def hi_ell(cx, cy, rx, ry, rot=-30):
    return (f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" {HI} '
            f'transform="rotate({rot} {cx:g} {cy:g})"/>')


# ---------------------------------------------------------------- trimming and writing
BIG = 600


def ink_box(body, defs):
    """Tight integer box (x0, y0, x1, y1) of the drawing in its own frame, from rsvg's EPS box."""
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{2 * BIG}" height="{2 * BIG}" '
           f'viewBox="{-BIG} {-BIG} {2 * BIG} {2 * BIG}"><defs>{defs}</defs>{body}</svg>')
    with tempfile.TemporaryDirectory() as tmp:
        src, eps = os.path.join(tmp, "s.svg"), os.path.join(tmp, "s.eps")
        with open(src, "w") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "--dpi-x", "72", "--dpi-y", "72", "-f", "eps", src, "-o",
                        eps], check=True)
        with open(eps, "rb") as f:
            for raw in f:
                if raw.startswith(b"%%BoundingBox:"):
                    llx, lly, urx, ury = (int(v) for v in raw.split()[1:5])
                    break
            else:
                raise RuntimeError("no bounding box")
    # EPS y grows upwards from the page bottom; our frame is y-down around the page centre.
    return llx - BIG - 1, BIG - ury - 1, urx - BIG + 1, BIG - lly + 1


def sprite(key, body, defs="", anchor=False, box=None, border=None):
    """Writes assets/art/<key>.svg trimmed to its ink. anchor: the frame origin becomes the pivot.
    box forces a canvas (x0, y0, x1, y1) so that a family of parts (the faces) shares one size."""
    x0, y0, x1, y1 = box if box else ink_box(body, defs)
    w, h = x1 - x0, y1 - y0
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
           f'viewBox="{x0} {y0} {w} {h}">\n')
    if defs:
        svg += f"<defs>{defs}</defs>\n"
    svg += body.replace("/><", "/>\n<") + "\n</svg>\n"
    out = os.path.join(HERE, key + ".svg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write(svg)
    entry = {"w": w, "h": h, "pivot": None, "border": border, "box": (x0, y0, x1, y1)}
    if anchor:
        px, py = round((0 - x0) / w, 4), round((y1 - 0) / h, 4)
        entry["pivot"] = [px, py]
        META.setdefault(key, {})["pivot"] = [px, py]
    if border:
        META.setdefault(key, {})["border"] = border
    SPRITES[key] = entry
    return entry


def centre_of(key):
    """World-unit offset of a centre-pivot sprite's centre from its frame origin (y up)."""
    x0, y0, x1, y1 = SPRITES[key]["box"]
    return round((x0 + x1) / 200, 3), round(-(y0 + y1) / 200, 3)


# ---------------------------------------------------------------- shared small things
def shadow():
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="#3d2c4f" stop-opacity="0.35"/>'
            '<stop offset="0.7" stop-color="#3d2c4f" stop-opacity="0.18"/>'
            '<stop offset="1" stop-color="#3d2c4f" stop-opacity="0"/></radialGradient>')
    sprite("common/shadow", ell(0, 0, 50, 12, "url(#g)", NO), defs,
           box=(-50, -12, 50, 12))


import art_kitchen  # noqa: E402  (the drawing modules use the helpers above)
import art_bedroom  # noqa: E402
import art_characters  # noqa: E402
import art_ui  # noqa: E402
import art_shell  # noqa: E402  (the menu, loading screen and popups)
import art_props  # noqa: E402  (tap props: switches, dispensers, the juicer)
import art_exterior  # noqa: E402  (house exterior, garden, garage)
import art_ads  # noqa: E402  (ads and promotion: house art)
import art_containers  # noqa: E402  (lockers, the oven, curtains, the hutch)
import art_ways  # noqa: E402  (ways out: buttons that show where they lead)
import art_menu  # noqa: E402  (the menu's life: the family waving from the windows)
import art_bathroom  # noqa: E402  (the bathroom, fireplace, radio, kite, vending machine)
import art_minigames  # noqa: E402  (the repair games, the garage's cupboard, the house's windows)
import art_desk  # noqa: E402  (the drawing desk, the lamp on its arm, the card, the star, party lights)


def main():
    shadow()
    art_kitchen.make(sys.modules[__name__])
    art_bedroom.make(sys.modules[__name__])
    art_characters.make(sys.modules[__name__])
    art_ui.make(sys.modules[__name__])
    art_shell.make(sys.modules[__name__])
    art_props.make(sys.modules[__name__])
    art_exterior.make(sys.modules[__name__])
    art_ads.make(sys.modules[__name__])
    art_containers.make(sys.modules[__name__])
    art_ways.make(sys.modules[__name__])
    art_menu.make(sys.modules[__name__])
    art_bathroom.make(sys.modules[__name__])
    art_minigames.make(sys.modules[__name__])
    art_desk.make(sys.modules[__name__])
    with open(os.path.join(HERE, "sprites.meta.json"), "w") as f:
        f.write("{\n" + ",\n".join(f'  "{k}": {json.dumps(v)}' for k, v in sorted(META.items()))
                + "\n}\n")
    print("| key | width x height (world units) | pivot |")
    print("|---|---|---|")
    for k in sorted(SPRITES):
        e = SPRITES[k]
        piv = e["pivot"] if e["pivot"] else "centre"
        print(f'| {k} | {e["w"] / 100:g} x {e["h"] / 100:g} | {piv} |')


if __name__ == "__main__":
    sys.path.insert(0, HERE)
    main()
