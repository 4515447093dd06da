"""The bedroom's drawing desk (desk, drawing board with its paper and the pictures a pencil draws
in, a pencil, an eraser), the desk lamp on its jointed arm (base, two arm pieces, head, light), a
flipping card, a night star; the living room's party lights (a garland and a bulb the lights tint)."""
import math


def desk(A):
    # standing furniture, pivot at the feet; the top 1.5 above the floor
    b = A.rect(-160, -150, 320, 24, 10, A.S_WOOD, A.SC)
    b += A.rect(-148, -128, 100, 60, 10, A.S_WOOD_LIGHT, A.SC) + A.circ(-98, -98, 6, A.S_YELLOW, A.SC)
    for x in (-150, 128):
        b += A.rect(x, -128, 22, 128, 6, A.S_WOOD_DARK, A.SC)
    b += A.rect(-40, -120, 168, 10, 4, A.S_WOOD_DARK, A.SC)
    A.sprite("bedroom/desk", b, anchor=True)

    # the drawing board standing on the desk, pivot at its foot; the paper sheet is its own sprite
    b = A.poly([(-30, 0), (-12, -40), (12, -40), (30, 0)], A.S_WOOD_DARK, A.SC)
    b += A.rect(-105, -180, 210, 150, 14, A.S_WOOD, A.SC)
    b += A.rect(-112, -40, 224, 14, 6, A.S_WOOD_DARK, A.SC)
    A.sprite("bedroom/drawing_board", b, anchor=True)
    A.sprite("bedroom/paper", A.rect(-90, -65, 180, 130, 6, A.WHITE, A.D)
             + A.circ(-78, -53, 5, A.RED, A.D) + A.circ(78, -53, 5, A.RED, A.D), box=(-92, -67, 92, 67))


def pictures(A):
    """What the pencil draws in: crayon pictures on a clear canvas the size of the paper."""
    box = (-92, -67, 92, 67)
    crayon = lambda col, w=6: f'stroke="{col}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"'
    # a sun over a hill
    b = A.path("M -90,50 Q -20,0 90,40", "none", crayon(A.GREEN, 8))
    b += A.circ(20, -12, 24, A.YELLOW, crayon(A.ORANGE, 5))
    for i in range(8):
        a = i * math.pi / 4
        b += A.line(20 + 32 * math.cos(a), -12 + 32 * math.sin(a), 20 + 44 * math.cos(a),
                    -12 + 44 * math.sin(a), crayon(A.ORANGE, 5))
    b += A.circ(12, -16, 3, A.O, A.NO) + A.circ(28, -16, 3, A.O, A.NO)
    b += A.path("M 10,-4 Q 20,4 30,-4", "none", crayon(A.O, 3))
    A.sprite("bedroom/drawing_sun", b, box=box)
    # a little house
    b = A.rect(-40, -10, 80, 60, 4, "none", crayon(A.BLUE))
    b += A.poly([(-50, -10), (0, -50), (50, -10)], "none", crayon(A.RED))
    b += A.rect(-10, 20, 20, 30, 2, "none", crayon(A.PURPLE, 5))
    b += A.rect(16, 2, 16, 14, 2, "none", crayon(A.ORANGE, 4))
    b += A.path("M -90,52 L 90,52", "none", crayon(A.GREEN, 6))
    A.sprite("bedroom/drawing_house", b, box=box)
    # a cat
    b = A.circ(0, 10, 34, "none", crayon(A.ORANGE))
    b += A.poly([(-30, -8), (-26, -44), (-8, -22)], "none", crayon(A.ORANGE))
    b += A.poly([(30, -8), (26, -44), (8, -22)], "none", crayon(A.ORANGE))
    b += A.circ(-12, 4, 4, A.O, A.NO) + A.circ(12, 4, 4, A.O, A.NO)
    b += A.path("M -8,20 Q 0,26 8,20", "none", crayon(A.PINK, 4))
    for s in (-1, 1):
        b += A.line(s * 14, 16, s * 44, 10, crayon(A.O, 2)) + A.line(s * 14, 20, s * 44, 24, crayon(A.O, 2))
    A.sprite("bedroom/drawing_cat", b, box=box)
    # a flower
    b = A.path("M 0,55 Q -6,20 0,-6", "none", crayon(A.GREEN, 6))
    b += A.path("M 0,30 Q 20,18 30,26", "none", crayon(A.GREEN, 5))
    for i in range(6):
        a = i * math.pi / 3
        b += A.circ(16 * math.cos(a), -22 + 16 * math.sin(a), 11, "none", crayon(A.PINK, 5))
    b += A.circ(0, -22, 9, A.YELLOW, crayon(A.ORANGE, 4))
    A.sprite("bedroom/drawing_flower", b, box=box)


def tools(A):
    # a chunky pencil, point to the left
    b = A.poly([(-56, 0), (-30, -13), (-30, 13)], A.WOOD_LIGHT, A.P)
    b += A.poly([(-56, 0), (-45, -6), (-45, 6)], A.O, A.NO)
    b += A.rect(-30, -13, 68, 26, 3, A.BLUE, A.P)
    b += A.rect(-30, -13, 68, 8, 3, "#8fcaf9", A.NO)
    b += A.rect(38, -13, 12, 26, 2, A.S_GREY, A.P) + A.rect(50, -13, 10, 26, 5, A.PINK, A.P)
    A.sprite("bedroom/pencil", b)
    # an eraser: pink with a blue sleeve
    b = A.rect(-32, -18, 64, 36, 9, A.PINK, A.P)
    b += A.rect(-4, -18, 36, 36, 4, A.BLUE, A.P)
    b += A.hi_ell(-18, -8, 8, 4)
    A.sprite("bedroom/eraser", b)


def lamp(A):
    # the base, its pivot on the shoulder joint
    b = A.ell(0, 44, 46, 12, A.RED, A.P) + A.rect(-10, 8, 20, 36, 6, A.RED, A.P)
    b += A.circ(0, 0, 12, A.YELLOW, A.P)
    A.sprite("bedroom/lamp_base", b, anchor=True)
    # the two arm pieces, drawn along +x from their joint (their pivot)
    for key, length in (("bedroom/lamp_upper", 140), ("bedroom/lamp_lower", 130)):
        b = A.tube([(0, 0), (length, 0)], 12, A.RED)
        b += A.circ(0, 0, 9, A.YELLOW, A.D) + A.circ(length, 0, 9, A.YELLOW, A.D)
        A.sprite(key, b, anchor=True)
    # the head: a round shade opening towards +x, pivot at its joint
    b = A.path("M 0,-16 L 46,-34 Q 62,0 46,34 L 0,16 Q -10,0 0,-16 Z", A.RED, A.P)
    b += A.ell(50, 0, 10, 32, A.YELLOW, A.D)
    b += A.path("M 8,-10 L 36,-22", "none", 'stroke="#ffffff" stroke-opacity="0.55" stroke-width="5" '
                'stroke-linecap="round"')
    A.sprite("bedroom/lamp_head", b, anchor=True)
    # the light it throws: a soft cone along +x, from the shade's mouth
    defs = ('<linearGradient id="beam" x1="0" x2="1" y1="0" y2="0">'
            '<stop offset="0" stop-color="#fff3a0" stop-opacity="0.75"/>'
            '<stop offset="1" stop-color="#fff3a0" stop-opacity="0"/></linearGradient>')
    A.sprite("bedroom/lamp_light", A.path("M 54,-30 L 230,-90 L 230,90 L 54,30 Z", "url(#beam)", A.NO),
             defs, anchor=True)


def card_and_star(A):
    # the flipping card: its back (stars on blue) and its face (a smiling heart)
    back = A.rect(-45, -60, 90, 120, 12, A.BLUE, A.P)
    back += A.rect(-35, -50, 70, 100, 8, "none", A.st(3, "#ffffff", 0.7))
    for x, y in ((-14, -24), (14, 0), (-14, 24)):
        pts = []
        for i in range(10):
            r = 11 if i % 2 == 0 else 5
            a = -math.pi / 2 + i * math.pi / 5
            pts.append((x + r * math.cos(a), y + r * math.sin(a)))
        back += A.poly(pts, A.YELLOW, A.D)
    A.sprite("bedroom/card_back", back, box=(-48, -63, 48, 63))
    face = A.rect(-45, -60, 90, 120, 12, A.WHITE, A.P)
    face += A.path("M 0,32 C -44,4 -34,-34 0,-14 C 34,-34 44,4 0,32 Z", A.RED, A.P)
    face += A.circ(-9, -8, 3.5, A.O, A.NO) + A.circ(9, -8, 3.5, A.O, A.NO)
    face += A.path("M -8,4 Q 0,11 8,4", "none", A.st(2.5))
    face += A.hi_ell(-14, -16, 7, 4)
    A.sprite("bedroom/card_face", face, box=(-48, -63, 48, 63))
    # the night star
    pts = []
    for i in range(10):
        r = 36 if i % 2 == 0 else 16
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((r * math.cos(a), r * math.sin(a)))
    s = A.path("M " + " L ".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z", A.YELLOW,
               A.P)
    s += A.circ(-6, 2, 2.5, A.O, A.NO) + A.circ(6, 2, 2.5, A.O, A.NO)
    s += A.path("M -5,9 Q 0,13 5,9", "none", A.st(2))
    A.sprite("bedroom/night_star", s)


def party(A):
    # the garland: a sagging string 4.4 wide with little loops where the bulbs hang
    b = A.path("M -220,0 Q -110,40 0,12 Q 110,40 220,0", "none", A.st(4, "#5a4a6b"))
    for x in (-220, 220):
        b += A.circ(x, 0, 7, A.S_GREY, A.D)
    A.sprite("kitchen/party_garland", b)
    # a bulb, pale so that the light's colour tints it; its cap on top
    b = A.rect(-9, -30, 18, 12, 3, A.S_GREY, A.D)
    b += A.path("M 0,-18 C 20,-14 20,16 0,22 C -20,16 -20,-14 0,-18 Z", "#ffffff", A.P)
    b += A.hi_ell(-6, -4, 4, 7, -10)
    A.sprite("kitchen/party_bulb", b)


def make(A):
    desk(A)
    pictures(A)
    tools(A)
    lamp(A)
    card_and_star(A)
    party(A)
