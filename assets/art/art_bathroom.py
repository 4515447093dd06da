"""The bathroom (tiled walls and floor, toilet with its swirl, bath with bubbles, towel rail,
mirror, bath toys, maracas with their basket, the tray in two halves on its stand, the duck
card held in a hand), the living room's fireplace with logs and lighter and the radio with its
shelf, the garden's kite on its post, and the garage's vending machine with what it sells."""


def walls(A):
    W, H = 1000, 700
    tiles = A.rect(0, 0, W, H, 0, "#d8f1ee", A.NO)
    for y in range(40, H, 100):
        tiles += A.rect(0, y, W, 3, 0, "#b8dcd8", A.NO)
    for x in range(0, W, 100):
        tiles += A.rect(x, 40, 3, H - 40, 0, "#b8dcd8", A.NO)
    tiles += A.rect(0, 0, W, 34, 0, "#a8d5cf", A.NO) + A.rect(0, 34, W, 6, 0, "#96c8c1", A.NO)
    # a row of little fish tiles at child height
    fish = ""
    for x in range(50, W, 200):
        fish += A.ell(x, 460, 22, 13, "#8fd3ff", A.NO) + A.poly([(x + 18, 460), (x + 34, 448),
                                                                 (x + 34, 472)], "#8fd3ff", A.NO)
        fish += A.circ(x - 10, 456, 3, A.O, A.NO)
    A.sprite("bathroom/wall_tiles", tiles + fish, box=(0, 0, W, H))
    A.sprite("bathroom/wall_plain", tiles, box=(0, 0, W, H))


def floor(A):
    W, H = 1000, 300
    body = A.rect(0, 0, W, H, 0, "#e9dcf5", A.NO)
    for i, x in enumerate(range(0, W, 100)):
        for j, y in enumerate(range(0, H, 75)):
            if (i + j) % 2 == 0:
                body += A.rect(x, y, 100, 75, 0, "#dccaf0", A.NO)
    A.sprite("bathroom/floor", body, box=(0, 0, W, H))
    A.sprite("bathroom/skirting", A.rect(0, 0, W, 36, 0, "#ffffff", A.NO)
             + A.rect(0, 30, W, 6, 0, "#c9b8e6", A.NO), box=(0, 0, W, 36))


def toilet(A):
    # seat and bowl on a pedestal, the tank behind with its round button (pivot at the feet)
    b = A.rect(-56, -250, 112, 110, 18, A.S_WHITE, A.SC)              # tank
    b += A.circ(0, -228, 14, A.S_BLUE, A.SC)                           # the flush button
    b += A.path("M -40,0 L 40,0 L 32,-70 L -32,-70 Z", A.S_WHITE, A.SC)  # pedestal
    b += A.path("M -76,-140 L 76,-140 Q 74,-70 0,-66 Q -74,-70 -76,-140 Z", A.S_WHITE, A.SC)
    b += A.ell(0, -140, 78, 18, "#eef4f8", A.SC)
    b += A.ell(0, -140, 58, 11, "#bfe3f5", A.SC)                        # the water
    b += A.rect(-40, -236, 10, 80, 5, "#ffffff", A.NO, 'fill-opacity="0.55"')
    A.sprite("bathroom/toilet", b, anchor=True)
    # the swirl shown while it flushes (centred on the water)
    s = A.ell(0, 0, 56, 11, "#74c0fc", A.NO)
    for r in (44, 30, 16):
        s += A.path(f"M {-r},0 Q 0,{-r / 4:g} {r},0", "none", A.st(3, "#ffffff"))
    A.sprite("bathroom/toilet_swirl", s)


def bath(A):
    # a round-ended tub on little feet (pivot at the feet); the water line shows at its rim
    b = A.circ(-150, -8, 12, A.S_YELLOW, A.SC) + A.circ(150, -8, 12, A.S_YELLOW, A.SC)
    b += A.path("M -210,-150 L 210,-150 Q 210,-14 150,-14 L -150,-14 Q -210,-14 -210,-150 Z",
                "#ffffff", A.SC)
    b += A.rect(-222, -164, 444, 22, 11, "#f1f6fa", A.SC)
    b += f'<rect x="-190" y="-130" width="60" height="14" rx="7" {A.SH}/>'
    b += A.path("M 160,-164 L 160,-200 Q 160,-214 176,-214 L 200,-214", "none", A.st(10, "#c7ced8"))
    b += A.path("M 160,-164 L 160,-200 Q 160,-214 176,-214 L 200,-214", "none", A.st(5, "#e7ecf2"))
    A.sprite("bathroom/bath", b, anchor=True)
    # the foam on top of the water (drawn behind the tub's front)
    f = ""
    for x in range(-180, 200, 46):
        f += A.circ(x, 0, 30, "#eaf6ff", A.NO)
    A.sprite("bathroom/bath_foam", f)
    # a bubble the particles tint: white ring with a shine
    bub = A.circ(0, 0, 14, "#ffffff", A.st(2, "#ffffff"), 'fill-opacity="0.35"')
    bub += A.circ(-5, -5, 3.5, "#ffffff", A.NO)
    A.sprite("bathroom/bubble", bub)


def fittings(A):
    # the towel rail with a striped towel over it
    b = A.rect(-90, -8, 180, 14, 7, "#c7ced8", A.SC)
    b += A.circ(-92, 0, 10, "#aeb6c2", A.SC) + A.circ(92, 0, 10, "#aeb6c2", A.SC)
    b += A.path("M -62,-4 L 62,-4 L 58,130 Q 0,140 -58,130 Z", A.S_PURPLE, A.SC)
    for y in (40, 90):
        b += A.rect(-60, y, 120, 14, 0, "#e4dcfa", A.NO)
    A.sprite("bathroom/towel_rail", b)
    # the same rail with the towel in other colours (a tap on the rail changes it)
    for name, col, stripe in (("blue", A.S_BLUE, "#d6ecfa"), ("pink", "#f5b8cf", "#fde3ee")):
        t = A.rect(-90, -8, 180, 14, 7, "#c7ced8", A.SC)
        t += A.circ(-92, 0, 10, "#aeb6c2", A.SC) + A.circ(92, 0, 10, "#aeb6c2", A.SC)
        t += A.path("M -62,-4 L 62,-4 L 58,130 Q 0,140 -58,130 Z", col, A.SC)
        for y in (40, 90):
            t += A.rect(-60, y, 120, 14, 0, stripe, A.NO)
        A.sprite(f"bathroom/towel_rail_{name}", t)
    # the mirror, round, with a sparkle
    m = A.circ(0, 0, 92, A.S_WOOD_LIGHT, A.SC) + A.circ(0, 0, 76, "#d6f0fb", A.SC)
    m += A.path("M -40,-20 L -10,-50", "none", A.st(10, "#ffffff", 0.8))
    m += A.path("M -30,6 L 14,-38", "none", A.st(6, "#ffffff", 0.6))
    A.sprite("bathroom/mirror", m)
    # the twinkle a tap on the mirror shows: a few little stars on the glass
    tw = ""
    for x, y, r in ((-30, -30, 14), (28, -8, 10), (-6, 34, 8)):
        pts = []
        for i in range(8):
            rr = r if i % 2 == 0 else r * 0.35
            a = -3.14159 / 2 + i * 3.14159 / 4
            pts.append((x + rr * __import__("math").cos(a), y + rr * __import__("math").sin(a)))
        tw += A.poly(pts, "#ffffff", A.st(2, "#ffd43b"))
    A.sprite("bathroom/mirror_twinkle", tw)
    # the nail the mirror hangs from by its cord
    A.sprite("bathroom/nail", A.circ(0, 0, 7, "#aeb6c2", A.D))
    # a little wall shelf under the mirror
    A.sprite("bathroom/shelf", A.rect(-110, -12, 220, 24, 10, A.S_WOOD, A.SC))


def toys(A):
    # rubber duck (yellow: the bubbles keep their colour)
    b = A.path("M -34,0 Q -38,30 0,32 Q 38,30 40,2 Q 30,-6 18,4 Q 8,-4 -34,0 Z", A.YELLOW)
    b += A.circ(6, -16, 20, A.YELLOW)
    b += A.path("M 24,-16 L 44,-12 L 24,-6 Z", A.ORANGE, A.D)
    b += A.circ(10, -21, 3.5, A.O, A.NO) + A.hi_ell(-4, -22, 4, 7, 20)
    A.sprite("bathroom/duck", b)
    # a blue boat
    b = A.path("M -44,0 L 44,0 L 30,24 L -30,24 Z", A.BLUE)
    b += A.line(0, 0, 0, -46, A.st(4)) + A.path("M 3,-44 L 32,-8 L 3,-8 Z", "#ffffff", A.D)
    A.sprite("bathroom/boat", b)
    # a green sponge
    b = A.rect(-36, -22, 72, 44, 12, A.GREEN)
    for x, y in ((-18, -6), (6, 8), (20, -10), (-4, -12), (-20, 10)):
        b += A.circ(x, y, 4, "#4fbf63", A.NO)
    A.sprite("bathroom/sponge", b)
    # a purple soap
    b = A.rect(-30, -18, 60, 36, 16, A.PURPLE) + A.hi_ell(-12, -6, 5, 9, 60)
    A.sprite("bathroom/soap", b)
    # the card dad holds: a duck on a white card (a picture, not the duck itself)
    c = A.rect(-34, -40, 68, 80, 10, "#ffffff")
    c += A.circ(4, -6, 14, A.YELLOW, A.D) + A.ell(-2, 14, 24, 12, A.YELLOW, A.D)
    c += A.path("M 16,-8 L 28,-4 L 16,0 Z", A.ORANGE, A.NO) + A.circ(6, -10, 2.5, A.O, A.NO)
    A.sprite("bathroom/duck_card", c)


def pairs(A):
    # a maraca (drawn upright; a pair shares the drawing)
    b = A.rect(-6, 10, 12, 46, 6, A.WOOD) + A.ell(0, -10, 26, 30, A.RED)
    b += A.path("M -20,-14 Q 0,-4 20,-14", "none", A.st(4, A.YELLOW))
    b += A.hi_ell(-10, -22, 5, 9, 30)
    A.sprite("bathroom/maraca", b)
    # the basket the maracas wait in (pivot at its bottom)
    b = A.path("M -54,-40 L 54,-40 L 44,-4 Q 42,0 34,0 L -34,0 Q -42,0 -44,-4 Z", A.WOOD_LIGHT)
    for y in (-28, -14):
        b += A.path(f"M -50,{y} L 50,{y}", "none", A.st(3, A.WOOD_DARK))
    b += A.rect(-58, -46, 116, 12, 6, A.WOOD)
    A.sprite("bathroom/maraca_basket", b, anchor=True)
    # the tray in two halves, one in each of dad's hands; side by side they are one tray with cups
    for side, sx in (("left", -1), ("right", 1)):
        x0 = 0 if sx > 0 else -60
        b = A.rect(x0, -8, 60, 16, 4, A.S_WOOD if False else A.WOOD)
        b += A.rect(x0 + (52 if sx > 0 else -6), -14, 14, 24, 6, A.WOOD_DARK)
        cx = x0 + 28
        b += A.path(f"M {cx - 14},-8 L {cx + 14},-8 L {cx + 11},-34 L {cx - 11},-34 Z",
                    A.PINK if sx > 0 else A.BLUE, A.D)
        A.sprite(f"bathroom/tray_{side}", b)
    # the little stand the tray rests on (pivot at its feet)
    b = A.rect(-70, -100, 140, 14, 7, A.S_WOOD, A.SC)
    b += A.rect(-60, -88, 12, 88, 6, A.S_WOOD_DARK, A.SC) + A.rect(48, -88, 12, 88, 6,
                                                                 A.S_WOOD_DARK, A.SC)
    A.sprite("bathroom/tray_stand", b, anchor=True)


def living(A):
    # the fireplace: a brick surround with a dark hearth and an iron grate (pivot at its feet)
    b = A.rect(-150, -230, 300, 230, 16, "#e7a58a", A.SC)
    for y in range(-210, -10, 40):
        for x in range(-140 + (y // 40 % 2) * 30, 140, 60):
            b += A.rect(x, y, 50, 30, 4, "#d9907a", A.NO)
    b += A.rect(-170, -250, 340, 30, 10, A.S_WOOD, A.SC)
    b += A.path("M -90,0 L -90,-120 Q -90,-160 0,-160 Q 90,-160 90,-120 L 90,0 Z", "#5b4a66",
                A.SC)
    b += A.rect(-70, -26, 140, 10, 5, "#3d2c4f", A.NO)
    A.sprite("props/fireplace", b, anchor=True)
    # a log
    b = A.rect(-46, -14, 92, 28, 14, A.WOOD) + A.ell(40, 0, 10, 14, A.WOOD_LIGHT)
    b += A.path("M -30,-4 Q -10,2 14,-4", "none", A.st(3, A.WOOD_DARK))
    A.sprite("props/log", b)
    # a long lighter with a red handle
    b = A.rect(-40, -10, 52, 20, 8, A.RED) + A.rect(10, -5, 40, 10, 4, "#c7ced8")
    b += A.circ(-18, 0, 5, A.YELLOW, A.D)
    A.sprite("props/lighter", b)
    # a flame the fire's particles tint
    A.sprite("props/flame", A.path("M 0,-16 Q 12,-2 10,6 Q 8,14 0,14 Q -8,14 -10,6 Q -12,-2 0,-16 Z",
                                   "#ffffff", A.NO))
    # the radio: a round-topped box with a speaker and a dial
    b = A.path("M -60,0 L 60,0 L 60,-60 Q 60,-80 40,-80 L -40,-80 Q -60,-80 -60,-60 Z", A.ORANGE)
    b += A.circ(-24, -36, 22, "#fff3d6") + A.circ(-24, -36, 8, A.O, A.NO)
    b += A.rect(14, -54, 34, 14, 6, "#fff3d6", A.D) + A.circ(31, -22, 10, A.YELLOW, A.D)
    b += A.path("M -30,-80 L 10,-112", "none", A.st(4)) + A.circ(10, -112, 5, A.RED, A.D)
    A.sprite("props/radio", b, anchor=True)
    # the radio's shelf on the wall
    A.sprite("props/radio_shelf", A.rect(-90, -12, 180, 24, 10, A.S_WOOD, A.SC))


def garden(A):
    # a diamond kite with a bow tail (the thread ties on at its bottom)
    b = A.poly([(0, -70), (50, -6), (0, 60), (-50, -6)], A.PINK)
    b += A.line(0, -70, 0, 60, A.D) + A.line(-50, -6, 50, -6, A.D)
    b += A.poly([(0, -70), (50, -6), (0, -6)], A.YELLOW, A.D)
    b += A.poly([(0, -6), (-50, -6), (0, 60)], A.YELLOW, A.D)
    A.sprite("exterior/kite", b)
    # the post the thread is tied to (pivot at its foot)
    b = A.rect(-10, -120, 20, 120, 8, A.S_WOOD, A.SC) + A.circ(0, -122, 14, A.S_RED, A.SC)
    A.sprite("exterior/kite_post", b, anchor=True)


def vending(A):
    # the vending machine: tall body, the window, the button panel and the output below
    b = A.rect(-130, -420, 260, 420, 22, A.S_RED, A.SC)
    b += A.rect(-110, -390, 160, 230, 12, "#e9f6fd", A.SC)              # window
    for y in (-300, -220):
        b += A.rect(-110, y, 160, 8, 0, A.S_GREY, A.NO)
    b += A.rect(66, -390, 44, 230, 10, "#f7d2d2", A.SC)                  # panel
    b += A.rect(-110, -120, 220, 80, 12, "#5b4a66", A.SC)                # output
    b += A.rect(-120, -440, 240, 34, 14, A.S_YELLOW, A.SC)
    A.sprite("props/vending", b, anchor=True)
    A.sprite("props/vend_button", A.circ(0, 0, 22, "#ffffff", A.P)
             + f'<circle cx="-6" cy="-6" r="6" {A.HI}/>')
    A.sprite("props/vend_flap_closed", A.rect(-104, -34, 208, 68, 10, "#f4f1ec", A.SC)
             + A.rect(-60, -6, 120, 12, 6, A.S_GREY, A.NO))
    A.sprite("props/vend_flap_open", A.rect(-104, -34, 208, 68, 10, "#3d2c4f", A.SC)
             + A.rect(-100, 20, 200, 14, 6, "#f4f1ec", A.SC))
    # what it sells: a juice box, a fizzy can and a toy ball
    b = A.rect(-22, -34, 44, 68, 6, A.GREEN) + A.rect(-22, -34, 44, 16, 6, "#ffffff", A.D)
    b += A.line(10, -34, 16, -52, A.st(4, A.PINK)) + A.circ(0, 8, 10, A.ORANGE, A.D)
    A.sprite("props/juice_box", b)
    b = A.rect(-20, -32, 40, 64, 10, A.BLUE) + A.rect(-20, -10, 40, 18, 0, "#ffffff", A.NO)
    b += A.rect(-16, -36, 32, 8, 4, "#c7ced8", A.D) + A.hi_ell(-10, -16, 3, 8, 0)
    A.sprite("props/fizzy_can", b)
    b = A.circ(0, 0, 26, A.YELLOW) + A.path("M -26,0 Q 0,-16 26,0", "none", A.st(4, A.RED))
    b += A.path("M -24,10 Q 0,-4 24,10", "none", A.st(4, A.BLUE)) + A.hi_ell(-10, -12, 4, 8, 30)
    A.sprite("props/toy_ball", b)


def make(A):
    walls(A)
    floor(A)
    toilet(A)
    bath(A)
    fittings(A)
    toys(A)
    pairs(A)
    living(A)
    garden(A)
    vending(A)
