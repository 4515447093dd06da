"""Bedroom: cool wall pieces, floor, bed, wardrobe with an open shelf, rug, nightstand, lamp,
window with curtains (and the bare window and one curtain panel for curtains that move)."""
import math


def walls(A):
    W, H = 1000, 700
    box = (0, 0, W, H)
    cornice = A.rect(0, 0, W, 26, 0, "#a9d3ee", A.NO) + A.rect(0, 26, W, 6, 0, "#9ccbe9", A.NO)

    stars = ""
    for row, y in enumerate(range(100, H - 60, 110)):
        for x in range(70 + (row % 2) * 80, W, 160):
            pts = []
            for i in range(10):
                r = 14 if i % 2 == 0 else 6
                a = -math.pi / 2 + i * math.pi / 5
                pts.append((x + r * math.cos(a), y + r * math.sin(a)))
            stars += A.poly(pts, "#e3f2fb", 'stroke="#b5dbf2" stroke-width="2" '
                            'stroke-linejoin="round"')
    A.sprite("bedroom/wall_stars", A.rect(0, 0, W, H, 0, A.WALL_COOL, A.NO) + cornice + stars,
             box=box)

    stripes = ""
    for x in range(20, W, 100):
        stripes += A.rect(x, 32, 40, H - 32, 0, "#c1e1f3", A.NO)
    clouds = ""
    for x, y in ((180, 160), (620, 120), (860, 260)):
        clouds += (A.circ(x, y, 26, "#e8f5fc", A.NO) + A.circ(x + 30, y - 10, 32, "#e8f5fc", A.NO)
                   + A.circ(x + 62, y, 24, "#e8f5fc", A.NO)
                   + A.rect(x - 10, y, 92, 24, 12, "#e8f5fc", A.NO))
    A.sprite("bedroom/wall_stripes", A.rect(0, 0, W, H, 0, A.WALL_COOL, A.NO) + cornice + stripes
             + clouds, box=box)


def floor(A):
    W, H = 1000, 300
    body = A.rect(0, 0, W, H, 0, "#e9b985", A.NO) + A.rect(0, 0, W, 16, 0, "#d6a26e", A.NO)
    ys = [16, 72, 140, 216, 300]
    for y in ys[1:-1]:
        body += A.line(0, y, W, y, 'stroke="#d6a26e" stroke-width="4"')
    for i in range(len(ys) - 1):
        step = 300 + 40 * i
        for x in range((i * 131) % step + 60, W, step):
            body += A.line(x, ys[i] + 4, x, ys[i + 1] - 4, 'stroke="#d6a26e" stroke-width="3"')
    A.sprite("bedroom/floor", body, box=(0, 0, W, H))
    A.sprite("bedroom/skirting", A.rect(0, 0, W, 36, 0, "#f4f8fb", A.NO)
             + A.rect(0, 30, W, 6, 0, "#b9d7e8", A.NO), box=(0, 0, W, 36))


def bed(A):
    blue, blue_d = "#a9c9f0", "#8fb4e3"
    b = ""
    # headboard (left) and footboard (right)
    b += A.rect(-250, -280, 70, 280, 30, A.S_WOOD, A.SC)
    b += A.circ(-215, -236, 16, A.S_YELLOW, A.SC)
    b += A.rect(190, -170, 56, 170, 24, A.S_WOOD, A.SC)
    # mattress top plane and the blanket over its front
    b += A.poly([(-196, -168), (200, -168), (214, -124), (-196, -124)], "#f4f1ec", A.SC)
    b += A.rect(-200, -130, 404, 70, 20, "#e6e1f0", A.SC)
    # the blanket is its own picture, drawn over whoever sleeps in the bed (same anchor)
    k = A.path("M -60,-170 L 206,-170 L 216,-126 Q 222,-50 200,-46 L -60,-46 Q -72,-46 -72,-58 "
               "L -72,-158 Q -72,-170 -60,-170 Z", blue, A.SC)
    k += A.path("M -60,-126 L 214,-126", "none", A.st(3, blue_d))
    for x, y in ((-20, -90), (50, -100), (120, -84), (170, -104), (20, -64), (100, -58)):
        k += A.circ(x, y, 7, "#f4f1ec", A.NO)
    # pillow
    b += A.rect(-184, -196, 100, 52, 24, "#fffdf8", A.SC)
    b += A.path("M -166,-178 Q -134,-186 -102,-178", "none", A.st(2.5, "#d9d4e0"))
    # legs
    for x in (-170, 170):
        b += A.rect(x - 12, -46, 24, 46, 6, A.S_WOOD_DARK, A.SC)
    A.sprite("bedroom/bed", b, anchor=True)
    A.sprite("bedroom/bed_blanket", k, anchor=True)


def wardrobe(A):
    body, light, dark = "#d7b8e8", "#e8d4f2", "#bf9fd3"
    b = A.rect(-120, -410, 240, 400, 20, body, A.SC)
    b += A.rect(-132, -420, 264, 22, 10, dark, A.SC)
    # two doors
    b += A.rect(-104, -392, 100, 190, 12, light, A.SC) + A.rect(4, -392, 100, 190, 12, light,
                                                                A.SC)
    b += A.circ(-18, -298, 7, A.S_YELLOW, A.SC) + A.circ(18, -298, 7, A.S_YELLOW, A.SC)
    # open compartment with its shelf (clothes lie on the shelf surface, y 0.82 above the floor)
    b += A.rect(-104, -192, 208, 122, 10, "#a987bd", A.SC)
    b += A.rect(-96, -184, 192, 10, 4, "#9a78ae", A.NO)
    b += A.poly([(-100, -98), (100, -98), (104, -80), (-104, -80)], light, A.SC)
    b += A.rect(-106, -82, 212, 14, 5, dark, A.SC)
    # drawer and feet
    b += A.rect(-104, -62, 208, 44, 10, light, A.SC) + A.rect(-20, -44, 40, 9, 4, A.S_YELLOW, A.SC)
    b += A.rect(-106, -12, 30, 12, 4, A.S_WOOD_DARK, A.SC) + A.rect(76, -12, 30, 12, 4,
                                                                     A.S_WOOD_DARK, A.SC)
    A.sprite("bedroom/wardrobe", b, anchor=True)


def small(A):
    # round rug
    b = A.ell(0, 0, 160, 42, "#f5b7cc", A.SC) + A.ell(0, 0, 122, 30, "#fbd5e2", A.NO)
    b += A.ell(0, 0, 80, 19, "#f5b7cc", A.NO) + A.ell(0, 0, 36, 8, "#fbd5e2", A.NO)
    A.sprite("bedroom/rug", b)

    # nightstand (top surface 0.9 above the floor)
    b = A.rect(-50, -86, 100, 76, 12, A.S_WOOD, A.SC)
    b += A.poly([(-50, -100), (50, -100), (56, -84), (-56, -84)], A.S_WOOD_LIGHT, A.SC)
    b += A.rect(-40, -72, 80, 26, 8, A.S_WOOD_LIGHT, A.SC) + A.circ(0, -59, 5, A.S_YELLOW, A.SC)
    b += A.rect(-46, -12, 16, 12, 4, A.S_WOOD_DARK, A.SC) + A.rect(30, -12, 16, 12, 4,
                                                                    A.S_WOOD_DARK, A.SC)
    A.sprite("bedroom/nightstand", b, anchor=True)

    # table lamp
    b = A.ell(0, -8, 24, 8, A.S_BLUE, A.SC) + A.rect(-5, -50, 10, 42, 4, A.S_BLUE, A.SC)
    b += A.poly([(-22, -96), (22, -96), (36, -50), (-36, -50)], A.S_YELLOW, A.SC)
    b += A.path("M -12,-88 L -20,-58", "none", 'stroke="#ffffff" stroke-opacity="0.6" '
                'stroke-width="6" stroke-linecap="round"')
    A.sprite("bedroom/lamp", b, anchor=True)


def curtain_panel(A, x0, side):
    """One gathered curtain panel from the rod at y -170 down to y 150, side -1 left, +1 right."""
    w = 70
    x1 = x0 + side * w
    d = (f"M {x0},-166 L {x1},-166 Q {x1 - side * 28},-10 {x1 - side * 4},150 "
         f"L {x0},150 Z")
    b = A.path(d, "#f9a8c4", A.SC)
    for f in (0.33, 0.66):
        xa = x0 + side * w * f
        b += A.path(f"M {xa},-160 Q {xa - side * 14},-10 {xa - side * 2},146", "none",
                    A.st(2.5, "#e98aae"))
    b += A.rect(min(x0, x1 - side * 16) - 4, 10, w - 6, 16, 8, A.S_YELLOW, A.SC)
    return b


def window(A):
    bare = A.rect(-140, -150, 280, 290, 24, "#f4f8fb", A.SC)
    bare += A.rect(-118, -128, 236, 246, 12, "#7fa7e0", A.SC)
    bare += A.path("M 40,-100 A 30 30 0 1 0 76,-60 A 24 24 0 1 1 40,-100 Z", A.S_YELLOW, A.NO)
    for x, y in ((-70, -80), (-30, -40), (-84, 10), (60, 20), (10, -100), (90, 70)):
        bare += A.circ(x, y, 3.5, "#ffffff", A.NO)
    bare += A.rect(-6, -128, 12, 246, 2, "#f4f8fb", A.SC) + A.rect(-118, -16, 236, 12, 2,
                                                                   "#f4f8fb", A.SC)
    bare += A.rect(-158, 132, 316, 24, 10, "#dfeaf2", A.SC)
    A.sprite("bedroom/window_bare", bare)
    rod = A.rect(-200, -184, 400, 16, 8, A.S_WOOD, A.SC)
    rod += A.circ(-200, -176, 12, A.S_WOOD_DARK, A.SC) + A.circ(200, -176, 12, A.S_WOOD_DARK,
                                                               A.SC)
    curtains = curtain_panel(A, -180, 1) + curtain_panel(A, 180, -1)
    A.sprite("bedroom/window", bare + curtains + rod)
    A.sprite("bedroom/curtain", curtain_panel(A, 0, 1))


def make(A):
    walls(A)
    floor(A)
    bed(A)
    wardrobe(A)
    small(A)
    window(A)
