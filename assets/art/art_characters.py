"""The family: body, hair, four faces, two hands, three outfits and two pairs of shoes each.

Every part is drawn in the same frame, origin at the feet (the body pivot), so the parts line up;
the offsets that the scene needs come out of the drawings into character_parts.json, which the
prefab script (assets/prefabs/characters/make_characters.py) and characters/README.md are made from.
Garment numbering is shared by all characters: dress_1 everyday, dress_2 party, dress_3 pyjamas;
shoes_1 trainers, shoes_2 slippers.
"""
import json
import math
import os
import re

ROSE = "#f28da8"       # cheeks
MOUTH = "#c2415b"
TONGUE = "#ff8fa3"

# One recognisable garment per index for the whole family: the same colours and pattern, cut to
# each body (a dress or a top with trousers or shorts). Index 0 everyday (blue with yellow dots),
# 1 party (purple with yellow stars), 2 pyjamas (mint green with green stars).
EVERYDAY = ("#4dabf7", "#ffd43b", "dots")
PARTY = ("#b197fc", "#ffd43b", "stars")
PYJAMAS = ("pyjamas", "#b2f2bb", "#2f9e44", "stars")
GARMENTS = {
    "dress": [("dress",) + EVERYDAY, ("dress",) + PARTY, PYJAMAS],
    "outfit": [("outfit",) + EVERYDAY, ("outfit",) + PARTY, PYJAMAS],
    "boy": [("shorts",) + EVERYDAY, ("outfit",) + PARTY, PYJAMAS],
}
# Shoes likewise: red trainers, blue slippers.
SHOES = [("#ff6b6b", "#ffffff"), ("#4dabf7", "#d0ebff")]

FAMILY = {
    "mom": dict(
        adult=True, skin="#f9d7b9", skin_dark="#e8bc98", hair="#b5562f", hair_style="long",
        head_cy=-322, head_r=68, neck=(-268, -240, 13),
        shoulder=(-252, 50), waist=(-180, 38), hip=(-142, 46),
        leg_x=23, leg_w=26, leg_top=-150, ankle=-16, foot=(25, -10, 20, 11),
        arm=((50, -242), (74, -152), 21), hand=(76, -142, 17),
        dresses=GARMENTS["dress"],
        shoes=SHOES),
    "dad": dict(
        adult=True, skin="#8d5524", skin_dark="#74441c", hair="#2e2236", hair_style="short",
        head_cy=-330, head_r=70, neck=(-276, -246, 15),
        shoulder=(-258, 60), waist=(-186, 50), hip=(-146, 50),
        leg_x=26, leg_w=31, leg_top=-154, ankle=-16, foot=(27, -10, 22, 12),
        arm=((58, -248), (84, -156), 25), hand=(86, -144, 19),
        dresses=GARMENTS["outfit"],
        shoes=SHOES),
    "girl": dict(
        adult=False, skin="#c68642", skin_dark="#a86d33", hair="#2b1d2f", hair_style="puffs",
        head_cy=-230, head_r=62, neck=(-178, -160, 11),
        shoulder=(-166, 38), waist=(-124, 32), hip=(-96, 36),
        leg_x=17, leg_w=21, leg_top=-102, ankle=-14, foot=(19, -9, 16, 9),
        arm=((37, -158), (54, -102), 17), hand=(56, -94, 14),
        dresses=GARMENTS["dress"],
        shoes=SHOES),
    "boy": dict(
        adult=False, skin="#e0ac69", skin_dark="#c79254", hair="#e8a93a", hair_style="spiky",
        head_cy=-226, head_r=62, neck=(-174, -156, 11),
        shoulder=(-162, 40), waist=(-120, 34), hip=(-94, 36),
        leg_x=18, leg_w=22, leg_top=-100, ankle=-14, foot=(20, -9, 16, 9),
        arm=((39, -154), (56, -100), 18), hand=(58, -92, 14),
        dresses=GARMENTS["boy"],
        shoes=SHOES),
}


def darker(hexcol, f=0.82):
    r, g, b = (int(hexcol[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * f), int(g * f), int(b * f))


def lighter(hexcol, f=0.55):
    r, g, b = (int(hexcol[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(int(v + (255 - v) * f) for v in (r, g, b))


# ---------------------------------------------------------------- body
def torso_path(c, grow=0, top=None, bottom=None):
    sy, sx = c["shoulder"]
    wy, wx = c["waist"]
    hy, hx = c["hip"]
    sy = top if top is not None else sy
    hy = bottom if bottom is not None else hy
    sx, wx, hx = sx + grow, wx + grow, hx + grow
    sy -= grow
    return (f"M {-sx},{sy + 10} Q {-sx},{sy} {-sx + 12},{sy - 2} Q 0,{sy - 10} {sx - 12},{sy - 2} "
            f"Q {sx},{sy} {sx},{sy + 10} Q {sx + 2},{(sy + wy) / 2} {wx},{wy} L {hx},{hy - 6} "
            f"Q {hx},{hy} {hx - 8},{hy} L {-hx + 8},{hy} Q {-hx},{hy} {-hx},{hy - 6} L {-wx},{wy} "
            f"Q {-sx - 2},{(sy + wy) / 2} {-sx},{sy + 10} Z")


def body(A, c):
    b = ""
    (ax0, ay0), (ax1, ay1), aw = c["arm"]
    for s in (-1, 1):
        b += A.tube([(s * ax0, ay0), (s * ax1, ay1)], aw, c["skin"])
        b += A.tube([(s * c["leg_x"], c["leg_top"]), (s * c["leg_x"], c["ankle"])], c["leg_w"],
                    c["skin"])
        fx, fy, frx, fry = c["foot"]
        b += A.ell(s * fx, fy, frx, fry, c["skin"])
    b += A.path(torso_path(c), "#f4f0fa")
    nt, nb, nw = c["neck"]
    b += A.rect(-nw, nt, 2 * nw, nb - nt + 6, 6, c["skin"])
    cy, r = c["head_cy"], c["head_r"]
    for s in (-1, 1):
        b += A.circ(s * (r - 2), cy + 6, 13, c["skin"])
        b += A.circ(s * (r - 2), cy + 6, 6, c["skin_dark"], A.NO)
    b += A.circ(0, cy, r, c["skin"])
    b += A.hi_ell(-r * 0.45, cy - r * 0.5, r * 0.18, r * 0.1, -35)
    return b


# ---------------------------------------------------------------- faces
def face_box(c):
    cy, r = c["head_cy"], c["head_r"]
    return (round(-r * 0.8), round(cy - r * 0.52), round(r * 0.8), round(cy + r * 0.72))


def eye(A, x, y, k, tall=1.0):
    return (A.ell(x, y, 7 * k, 10 * k * tall, A.O, A.NO)
            + A.circ(x - 2.5 * k, y - 4 * k * tall, 3 * k, A.WHITE, A.NO))


def faces(A, c):
    cy, r = c["head_cy"], c["head_r"]
    k = r / 68
    ex, ey, my = 22 * k, cy - 2 * k, cy + 28 * k
    cheeks = "".join(A.circ(s * 38 * k, cy + 16 * k, 10 * k, ROSE, A.NO, 'fill-opacity="0.55"')
                     for s in (-1, 1))
    eyes = eye(A, -ex, ey, k) + eye(A, ex, ey, k)
    out = {}
    mouth = A.path(f"M {-18 * k},{my - 6 * k} Q 0,{my - 2 * k} {18 * k},{my - 6 * k} "
                   f"Q {16 * k},{my + 16 * k} 0,{my + 16 * k} Q {-16 * k},{my + 16 * k} "
                   f"{-18 * k},{my - 6 * k} Z", MOUTH, A.st(3))
    mouth += A.ell(0, my + 9 * k, 8 * k, 4.5 * k, TONGUE, A.NO)
    out["face_happy"] = cheeks + eyes + mouth
    out["face_smile"] = cheeks + eyes + A.path(
        f"M {-14 * k},{my - 4 * k} Q 0,{my + 10 * k} {14 * k},{my - 4 * k}", "none", A.st(4))
    brows = "".join(A.path(f"M {s * ex - 8 * k},{ey - 22 * k} Q {s * ex},{ey - 28 * k} "
                           f"{s * ex + 8 * k},{ey - 22 * k}", "none", A.st(3.5)) for s in (-1, 1))
    out["face_surprised"] = (cheeks + eye(A, -ex, ey, k * 1.1, 1.1) + eye(A, ex, ey, k * 1.1, 1.1)
                             + brows + A.ell(0, my + 2 * k, 8 * k, 10 * k, MOUTH, A.st(3)))
    closed = "".join(A.path(f"M {s * ex - 9 * k},{ey} Q {s * ex},{ey + 8 * k} {s * ex + 9 * k},"
                            f"{ey}", "none", A.st(4)) for s in (-1, 1))
    out["face_sleep"] = (cheeks + closed + A.path(
        f"M {-7 * k},{my} Q 0,{my + 5 * k} {7 * k},{my}", "none", A.st(3.5)))
    return out


# ---------------------------------------------------------------- hair
def hair_parts(A, c):
    cy, r, col = c["head_cy"], c["head_r"], c["hair"]
    R = r + 5
    y0 = cy - r * 0.05
    cap = (f"M {-R},{y0} A {R} {R} 0 0 1 {R},{y0} Q {R * 0.75},{cy - r * 0.5} {R * 0.3},"
           f"{cy - r * 0.56} Q 0,{cy - r * 0.4} {-R * 0.35},{cy - r * 0.58} "
           f"Q {-R * 0.8},{cy - r * 0.5} {-R},{y0} Z")
    front, back = "", ""
    style = c["hair_style"]
    if style == "long":
        back = A.path(f"M {-R - 6},{cy - 10} A {R + 6} {R + 6} 0 0 1 {R + 6},{cy - 10} "
                      f"Q {R + 16},{cy + 60} {R + 6},{cy + 92} Q {R - 20},{cy + 106} {R - 32},"
                      f"{cy + 86} L {-R + 32},{cy + 86} Q {-R + 20},{cy + 106} {-R - 6},{cy + 92} "
                      f"Q {-R - 16},{cy + 60} {-R - 6},{cy - 10} Z", col)
        front = A.path(cap, col)
        front += A.path(f"M {R * 0.2},{cy - R * 0.98} Q {R * 0.9},{cy - R * 0.7} {R + 2},{y0 + 14}",
                        "none", A.st(3, darker(col)))
        # a flower clip
        fx, fy = R * 0.62, cy - r * 0.72
        for i in range(5):
            a = i * 1.2566
            front += A.circ(fx + 8 * _c(a), fy + 8 * _s(a), 6.5, A.YELLOW, A.st(2))
        front += A.circ(fx, fy, 5, A.ORANGE, A.st(2))
    elif style == "short":
        front = A.path(cap.replace(f"{-R},{y0} Z", f"{-R},{y0 - 8} Z"), col)
        front += A.path(f"M {-R * 0.3},{cy - R * 0.92} Q {-R * 0.1},{cy - R * 1.25} {R * 0.35},"
                        f"{cy - R * 1.1} Q {R * 0.15},{cy - R * 0.98} {R * 0.05},{cy - R * 0.9} Z",
                        col)
        front += A.path(f"M {-R * 0.55},{cy - R * 0.75} Q {-R * 0.1},{cy - R * 0.92} {R * 0.5},"
                        f"{cy - R * 0.8}", "none", A.st(3, "#5a4766"))
    elif style == "puffs":
        for s in (-1, 1):
            front += A.circ(s * R * 0.95, cy - r * 0.78, 30, col)
            front += A.circ(s * R * 0.95 - s * 8, cy - r * 0.86, 8, "#ffffff", A.NO,
                            'fill-opacity="0.18"')
        front += A.path(cap, col)
        for s in (-1, 1):
            front += A.ell(s * R * 0.74, cy - r * 0.62, 9, 7, A.PINK, A.st(2.5),
                           f'transform="rotate({s * 40} {s * R * 0.74} {cy - r * 0.62})"')
    elif style == "spiky":
        spikes = ""
        for i, x in enumerate((-0.55, -0.15, 0.25)):
            px = x * R
            spikes += A.path(f"M {px - 16},{cy - R * 0.8} Q {px - 6},{cy - R * 1.28} "
                             f"{px + 26},{cy - R * 1.18} Q {px + 16},{cy - R * 0.98} "
                             f"{px + 22},{cy - R * 0.8} Z", col)
        front = spikes + A.path(cap, col)
        front += A.path(f"M {-R * 0.4},{cy - R * 0.72} Q {R * 0.1},{cy - R * 0.86} {R * 0.55},"
                        f"{cy - R * 0.7}", "none", A.st(3, darker(col)))
    return front, back


def _c(a):
    return math.cos(a)


def _s(a):
    return math.sin(a)


# ---------------------------------------------------------------- hands
def hand(A, c, side):
    """side +1: the character's own left hand, on the viewer's right; -1: the right hand."""
    hx, hy, r = c["hand"]
    x = side * hx
    b = A.ell(x - side * r * 0.78, hy - r * 0.25, r * 0.42, r * 0.55, c["skin"],
              extra=f'transform="rotate({side * 30} {x - side * r * 0.78} {hy - r * 0.25})"')
    b += A.circ(x, hy, r, c["skin"])
    b += A.circ(x - r * 0.35, hy - r * 0.35, r * 0.25, A.WHITE, A.NO, 'fill-opacity="0.35"')
    return b


# ---------------------------------------------------------------- garments
def motif(A, kind, x, y, k, col):
    if kind == "dots":
        return A.circ(x, y, 5 * k, col, A.st(1.5))
    if kind == "stars":
        pts = []
        for i in range(10):
            rr = (8 if i % 2 == 0 else 3.6) * k
            a = -math.pi / 2 + i * math.pi / 5
            pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
        return A.poly(pts, col, A.st(1.5))
    if kind == "flowers":
        s = ""
        for i in range(5):
            a = i * 1.2566
            s += A.circ(x + 5 * k * _c(a), y + 5 * k * _s(a), 4 * k, col, A.st(1.5))
        return s + A.circ(x, y, 3 * k, A.YELLOW, A.NO)
    return ""


def sleeves(A, c, fill, frac):
    (ax0, ay0), (ax1, ay1), aw = c["arm"]
    out = ""
    for s in (-1, 1):
        ex, ey = ax0 + (ax1 - ax0) * frac, ay0 + (ay1 - ay0) * frac
        out += A.tube([(s * (ax0 - 4), ay0 - 2), (s * ex, ey)], aw + 8, fill)
    return out


def trouser_legs(A, c, fill, to_frac):
    hy = c["hip"][0]
    fx, fy, frx, fry = c["foot"]
    hw = (c["leg_w"] + 10) / 2 + 4
    # full-length legs stop a little above the foot, so the shoe shows under the hem
    bottom = fy + fry * 0.9 - fry * 2.3 * 0.6
    end = hy + (bottom - hw - hy) * to_frac
    out = ""
    for s in (-1, 1):
        out += A.tube([(s * c["leg_x"], hy - 6), (s * c["leg_x"], end)], c["leg_w"] + 10, fill)
    hx = c["hip"][1] + 4
    out += A.rect(-hx, hy - 22, 2 * hx, 30, 10, fill)
    return out


def skirt(A, c, fill, hem_y, hem_x, top_y):
    wy, wx = c["waist"]
    hx = c["hip"][1]
    return A.path(f"M {-wx - 2},{top_y} L {wx + 2},{top_y} Q {hx + 6},{(top_y + hem_y) / 2} "
                  f"{hem_x},{hem_y - 8} Q {hem_x},{hem_y} {hem_x - 10},{hem_y} "
                  f"Q {hem_x * 0.5},{hem_y + 6} 0,{hem_y} Q {-hem_x * 0.5},{hem_y + 6} "
                  f"{-hem_x + 10},{hem_y} Q {-hem_x},{hem_y} {-hem_x},{hem_y - 8} "
                  f"Q {-hx - 6},{(top_y + hem_y) / 2} {-wx - 2},{top_y} Z", fill)


def collar(A, c, col):
    sy = c["shoulder"][0]
    nw = c["neck"][2]
    return A.path(f"M {-nw - 8},{sy - 6} Q 0,{sy + 22} {nw + 8},{sy - 6}", col, A.st(3))


def garment(A, c, design):
    kind, main, second, pat = design
    sy, sx = c["shoulder"]
    wy, wx = c["waist"]
    hy, hx = c["hip"]
    leg_len = c["ankle"] - hy
    k = c["head_r"] / 68
    out = ""
    if kind == "dress":
        hem_y = hy + leg_len * (0.42 if c["adult"] else 0.35)
        out += sleeves(A, c, main, 0.4)
        out += skirt(A, c, main, hem_y, hx + 22 * k, wy - 4)
        out += A.path(torso_path(c, 3, bottom=wy + 4), main)
        out += A.rect(-wx - 4, wy - 6, 2 * wx + 8, 14, 6, second)
        out += collar(A, c, second)
        spots = [(-0.5, 0.35), (0.45, 0.55), (-0.1, 0.8), (0.15, 0.25), (-0.6, 0.8), (0.6, 0.85)]
        for fx, fy in spots:
            out += motif(A, pat, fx * hx, wy + 14 + fy * (hem_y - wy - 24), k,
                         second if pat != "flowers" else "#ffffff")
        out += motif(A, pat, -sx * 0.45, (sy + wy) / 2 + 6, k, second)
    elif kind in ("outfit", "shorts", "pyjamas", "pinafore"):
        legs_col = second if kind != "pyjamas" else main
        if kind in ("outfit", "shorts") and pat in ("dots", "stars", "flowers"):
            legs_col = darker(main, 0.7)  # the motif colour stays on the top, where it shows
        frac = 0.5 if kind == "shorts" else 1.0
        if kind == "pinafore":
            # a t-shirt under a pinafore dress with straps
            out += sleeves(A, c, second, 0.4)
            out += A.path(torso_path(c, 3, bottom=wy + 6), second)
            hem_y = hy + leg_len * 0.35
            out += skirt(A, c, main, hem_y, hx + 20 * k, wy - 2)
            out += A.rect(-wx + 4, sy + 22, 2 * wx - 8, wy - sy - 18, 10, main)
            for s in (-1, 1):
                out += A.path(f"M {s * (wx - 8)},{sy + 26} L {s * (sx - 16)},{sy - 2}", "none",
                              A.st(12)) + A.path(f"M {s * (wx - 8)},{sy + 26} L {s * (sx - 16)},"
                                                 f"{sy - 2}", "none", A.st(6, main))
                out += A.circ(s * (wx - 12), sy + 30, 4, A.YELLOW, A.st(2))
            out += A.rect(-12 * k, sy + 36, 24 * k, 18 * k, 5, lighter(main), A.st(2))
            for fx, fy in ((-0.5, 0.4), (0.4, 0.6), (0, 0.85)):
                out += motif(A, "dots", fx * hx, wy + 14 + fy * (hem_y - wy - 24), k, A.WHITE)
            return out
        out += trouser_legs(A, c, legs_col, frac)
        out += sleeves(A, c, main, 0.88 if kind in ("pyjamas", "outfit") else 0.4)
        out += A.path(torso_path(c, 3, bottom=hy + 4), main)
        if kind == "pyjamas":
            ys = range(int(sy + 20), int(hy), 22)
            if pat == "stripes":
                for y in ys:
                    out += A.line(-wx + 4, y, wx - 4, y, A.st(5, second))
            else:
                for i, y in enumerate(ys):
                    for x in (-0.5, 0, 0.5):
                        out += motif(A, pat, (x + (0.25 if i % 2 else 0)) * wx, y, k * 0.9,
                                     second)
            for s in (-1, 1):
                for y in range(int(hy + 20), int(c["ankle"] - 10), 24):
                    out += A.circ(s * c["leg_x"], y, 3.5 * k, second, A.NO)
            out += A.path(f"M 0,{sy + 12} L 0,{hy}", "none", A.st(3))
            for y in range(int(sy + 26), int(hy), 26):
                out += A.circ(6, y, 3.2, A.WHITE, A.st(1.5))
        elif pat == "stripe":
            out += A.rect(-wx - 2, (sy + wy) / 2 - 4, 2 * wx + 4, 14, 2, lighter(main), A.st(2))
        elif pat == "check":
            for x in range(int(-sx + 14), int(sx), 20):
                out += A.line(x, sy + 6, x, hy - 2, A.st(5, darker(main)))
            out += A.path(f"M 0,{sy + 10} L 0,{hy}", "none", A.st(3))
        elif pat in ("dots", "stars", "flowers"):
            for fx, fy in ((-0.5, 0.3), (0.45, 0.45), (-0.1, 0.75), (0.5, 0.85), (-0.55, 0.9)):
                out += motif(A, pat, fx * wx, sy + 18 + fy * (hy - sy - 30), k, second)
        elif pat == "pocket":
            out += A.rect(-wx + 6, wy - 8, 2 * wx - 12, 24, 10, darker(main, 0.9), A.st(2.5))
            for s in (-1, 1):
                out += A.path(f"M {s * 10},{sy + 2} L {s * 8},{sy + 28}", "none", A.st(2.5))
        out += collar(A, c, lighter(main) if kind != "pyjamas" else second)
    return out


def garment_colours(design):
    kind, main, second, pat = design
    if kind == "dress":
        return main, None
    if kind == "pinafore":
        return main, second
    if kind == "pyjamas":
        return main, main
    if pat in ("dots", "stars", "flowers"):
        return main, darker(main, 0.7)
    return main, second


def folded_dress(A, design):
    kind, main, second, pat = design
    top, under = garment_colours(design)
    b = ""
    if under:
        b += A.rect(-40, -6, 80, 34, 10, under)
        b += A.line(-30, 16, 30, 16, A.st(2, darker(under)))
    b += A.rect(-40, -30, 80, 38 if under else 56, 12, top)
    b += A.path("M -14,-30 L 0,-16 L 14,-30", "none", A.st(3))
    b += A.line(-30, -4 if under else 10, 30, -4 if under else 10, A.st(2, darker(top)))
    mcol = second if kind in ("dress", "pyjamas") or pat in ("dots", "stars") else A.WHITE
    if pat in ("dots", "stars", "flowers"):
        b += motif(A, pat, -20, -12, 0.9, mcol if pat != "flowers" else A.WHITE)
        b += motif(A, pat, 20, -12, 0.9, mcol if pat != "flowers" else A.WHITE)
    elif pat == "stripes":
        b += A.line(-32, -12, 32, -12, A.st(5, second))
    elif pat in ("stripe", "check", "pocket"):
        b += A.rect(-36, -16, 72, 8, 3, lighter(top), A.NO)
    b += A.hi_ell(-26, -22, 3, 7, -60)
    return b


def one_shoe(A, x, y, rx, h, col, sole, slipper):
    if slipper:
        b = A.path(f"M {x - rx - 4},{y} Q {x - rx - 6},{y - h} {x},{y - h - 2} "
                   f"Q {x + rx + 6},{y - h} {x + rx + 4},{y} Z", col)
        b += A.circ(x, y - h + 2, h * 0.42, sole, A.st(2))
        return b
    b = A.path(f"M {x - rx - 3},{y} Q {x - rx - 4},{y - h} {x},{y - h} "
               f"Q {x + rx + 4},{y - h} {x + rx + 3},{y} Z", col)
    b += A.rect(x - rx - 5, y - 6, 2 * rx + 10, 9, 4, sole, A.st(3))
    b += A.line(x - rx * 0.4, y - h * 0.62, x + rx * 0.4, y - h * 0.62, A.st(2.5, sole))
    return b


def shoes(A, c, colours, slipper):
    col, sole = colours
    fx, fy, frx, fry = c["foot"]
    h = fry * 2.3
    b = ""
    for s in (-1, 1):
        b += one_shoe(A, s * fx, fy + fry * 0.9, frx, h, col, sole, slipper)
    return b


def folded_shoes(A, colours, slipper):
    col, sole = colours
    return one_shoe(A, -20, 14, 17, 26, col, sole, slipper) + one_shoe(A, 20, 14, 17, 26, col,
                                                                       sole, slipper)


# ---------------------------------------------------------------- all of it
def make(A):
    rows = []
    for name, c in FAMILY.items():
        base = f"characters/{name}/"
        A.sprite(base + "body", body(A, c), anchor=True)
        front, back = hair_parts(A, c)
        A.sprite(base + "hair", front)
        if back:
            A.sprite(base + "hair_back", back)
        for fname, fb in faces(A, c).items():
            A.sprite(base + fname, fb, box=face_box(c))
        A.sprite(base + "hand_left", hand(A, c, 1))
        A.sprite(base + "hand_right", hand(A, c, -1))
        for i, design in enumerate(c["dresses"], 1):
            A.sprite(base + f"dress_{i}", garment(A, c, design))
            A.sprite(base + f"dress_{i}_folded", folded_dress(A, design))
        for i, colours in enumerate(c["shoes"], 1):
            A.sprite(base + f"shoes_{i}", shoes(A, c, colours, i == 2))
            A.sprite(base + f"shoes_{i}_folded", folded_shoes(A, colours, i == 2))
        rows.append((name, c))
    write_parts(A, rows)
    write_readme(A, read_parts(A))


# ---------------------------------------------------------------- the part offsets, as data
PARTS_FILE = "character_parts.json"


def _num(v):
    """Whole numbers as integers (0, not 0.0), the rest as they are."""
    return int(v) if float(v).is_integer() else v


def write_parts(A, rows):
    """Writes character_parts.json: per character the body sprite's size, the head centre, the
    hands, torso, hips and feet, and every part's offset from the body pivot and size, all in
    world units (y up). The one place the offsets live: the prefabs and the README read it."""
    out = {}
    for name, c in rows:
        base = f"characters/{name}/"
        body_sprite = A.SPRITES[base + "body"]
        parts = {}
        for k in sorted(k for k in A.SPRITES if k.startswith(base) and not k.endswith("_folded")):
            e = A.SPRITES[k]
            offset = (0, 0) if k.endswith("/body") else A.centre_of(k)
            parts[k[len(base):]] = {"offset": [_num(v) for v in offset],
                                    "size": [_num(e["w"] / 100), _num(e["h"] / 100)]}
        out[name] = {
            "body": [_num(body_sprite["w"] / 100), _num(body_sprite["h"] / 100)],
            "height_with_hair": _num(-A.SPRITES[base + "hair"]["box"][1] / 100),
            "head": [0, _num(-c["head_cy"] / 100)],
            "hands_x": _num(c["hand"][0] / 100), "hands_y": _num(-c["hand"][1] / 100),
            "torso_y": _num(-(c["shoulder"][0] + c["hip"][0]) / 200),
            "hips": _num(-c["hip"][0] / 100),
            "feet_x": _num(c["foot"][0] / 100),
            "parts": parts,
        }
    text = json.dumps(out, indent=2)
    # Pairs of numbers (offsets, sizes) on one line.
    text = re.sub(r"\[\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]", r"[\1, \2]", text)
    with open(os.path.join(A.HERE, PARTS_FILE), "w") as f:
        f.write(text + "\n")


def read_parts(A):
    with open(os.path.join(A.HERE, PARTS_FILE)) as f:
        return json.load(f)


def write_readme(A, family):
    L = ["# Characters: parts and how they line up", "",
         "Generated by `assets/art/make_art.py` from `assets/art/character_parts.json` (which the",
         "same script writes from the drawings; edit the drawings, not the numbers).", "",
         "Every part is drawn in the same frame as the body. The body's pivot is at the feet (the",
         "floor line, between the feet; set in `sprites.meta.json`). Every other part has its pivot",
         "at its centre, so a part is placed as a child of the body at the offset below (world",
         "units, x to the right, y up, from the body pivot). Sprites are 100 SVG px per unit.", "",
         "Drawing order, back to front (sorting order inside the character, lowest first):",
         "`hair_back` (only mom), `body`, `shoes_N`, `dress_N`, `face_*`, `hair`, `hand_left`,",
         "`hand_right`.", "",
         "`hand_left` is the character's own left hand, on the viewer's right (x > 0): it is the",
         "one for \"PlacingObjectForLeftHand\"; `hand_right` (x < 0) is for",
         "\"PlacingObjectForRightHand\". A held item is placed at the hand centre.", "",
         "Garment order, the same for everyone (index = number - 1): dress_1 everyday, dress_2",
         "party (girl: pinafore), dress_3 pyjamas; shoes_1 trainers, shoes_2 slippers. Each garment",
         "has a `_folded` look (a small pile, about 0.8 units) for the clothing items.", "",
         "The four faces share one canvas per character, so they swap in place: `face_happy`,",
         "`face_smile`, `face_surprised`, `face_sleep`.", ""]
    for name, c in family.items():
        bw, bh = c["body"]
        L += [f"## {name}", "",
              f"Body sprite {bw:g} x {bh:g} units; standing height with hair {c['height_with_hair']:g} units.",
              f"Head centre ({c['head'][0]:g}, {c['head'][1]:g}); hands at "
              f"(+-{c['hands_x']:g}, {c['hands_y']:g}); torso centre "
              f"(0, {c['torso_y']:g}); hips (seat line) at "
              f"y = {c['hips']:g}; feet at (+-{c['feet_x']:g}, 0).", "",
              "| part | offset x | offset y | size (units) |", "|---|---|---|---|"]
        for part, e in c["parts"].items():
            (ox, oy), (w, h) = e["offset"], e["size"]
            L.append(f"| {part} | {ox:g} | {oy:g} | {w:g} x {h:g} |")
        L.append("")
    with open(os.path.join(A.HERE, "characters", "README.md"), "w") as f:
        f.write("\n".join(L))
