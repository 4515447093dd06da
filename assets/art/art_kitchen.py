"""Kitchen and living room: background pieces, furniture (scenery), draggables, instruments."""


def walls(A):
    # Three 10 x 7 unit wall sections; the floor line is their bottom edge.
    W, H = 1000, 700
    box = (0, 0, W, H)
    cornice = A.rect(0, 0, W, 26, 0, "#f6cf96", A.NO) + A.rect(0, 26, W, 6, 0, "#efc184", A.NO)

    # kitchen wall: a tiled splash-back behind the counters
    tiles = A.rect(0, 300, W, 185, 0, "#fff4dc", A.NO)
    for x in range(0, W, 50):
        tiles += A.line(x, 300, x, 485, 'stroke="#f0d2a6" stroke-width="3"')
    for y in range(300, 486, 46):
        tiles += A.line(0, y, W, y, 'stroke="#f0d2a6" stroke-width="3"')
    for x, y in ((125, 323), (425, 369), (775, 323), (625, 415)):
        tiles += A.rect(x - 21, y - 19, 42, 38, 4, "#ffd8a8", A.NO)
    A.sprite("kitchen/wall_kitchen", A.rect(0, 0, W, H, 0, A.WALL_WARM, A.NO) + cornice + tiles,
             box=box)

    # plain wall with soft polka dots, between kitchen and living room
    dots = ""
    for row, y in enumerate(range(90, H - 40, 90)):
        for x in range(40 + (row % 2) * 50, W, 100):
            dots += A.circ(x, y, 9, "#ffd59a", A.NO)
    A.sprite("kitchen/wall_plain", A.rect(0, 0, W, H, 0, A.WALL_WARM, A.NO) + cornice + dots,
             box=box)

    # living-room wall: soft stripes and a picture rail
    stripes = ""
    for x in range(30, W, 120):
        stripes += A.rect(x, 32, 50, H - 32, 0, "#ffdcaa", A.NO)
    rail = A.rect(0, 250, W, 14, 0, "#f2c88e", A.NO)
    A.sprite("kitchen/wall_living", A.rect(0, 0, W, H, 0, A.WALL_WARM, A.NO) + cornice + stripes
             + rail, box=box)


def floor(A):
    W, H = 1000, 300
    body = A.rect(0, 0, W, H, 0, A.FLOOR, A.NO) + A.rect(0, 0, W, 16, 0, A.FLOOR_DARK, A.NO)
    ys = [16, 66, 126, 196, 300]
    for i, y in enumerate(ys[1:-1]):
        body += A.line(0, y, W, y, 'stroke="#d69d63" stroke-width="4"')
    for i in range(len(ys) - 1):
        step = 260 + 60 * i
        for x in range((i * 97) % step + 80, W, step):
            body += A.line(x, ys[i] + 4, x, ys[i + 1] - 4, 'stroke="#d69d63" stroke-width="3"')
    A.sprite("kitchen/floor", body, box=(0, 0, W, H))
    A.sprite("kitchen/skirting", A.rect(0, 0, W, 36, 0, A.WOOD_LIGHT, A.NO)
             + A.rect(0, 0, W, 8, 0, "#ecbd86", A.NO) + A.rect(0, 30, W, 6, 0, A.WOOD, A.NO),
             box=(0, 0, W, 36))


def window(A):
    b = A.rect(-130, -150, 260, 280, 24, A.S_WHITE, A.SC)
    b += A.rect(-108, -128, 216, 236, 12, A.SKY, A.SC)
    b += A.circ(60, -80, 26, A.YELLOW, A.NO)
    b += (A.circ(-50, -60, 18, A.WHITE, A.NO) + A.circ(-28, -66, 22, A.WHITE, A.NO)
          + A.circ(-6, -58, 16, A.WHITE, A.NO))
    b += A.path("M -108,60 Q -40,20 20,55 T 108,45 L 108,96 Q 108,108 96,108 L -96,108 "
                "Q -108,108 -108,96 Z", A.GRASS, A.NO)
    b += A.rect(-6, -128, 12, 236, 2, A.S_WHITE, A.SC) + A.rect(-108, -16, 216, 12, 2, A.S_WHITE,
                                                                A.SC)
    b += A.rect(-150, 124, 300, 26, 10, A.S_WOOD_LIGHT, A.SC)
    A.sprite("kitchen/window", b)


def table(A):
    # Front view: the visible top plane (where things stand), its front edge, four legs.
    b = ""
    for x in (-180, 180):
        b += A.rect(x - 13, -135, 26, 135, 8, A.S_WOOD_DARK, A.SC)
    for x in (-120, 120):
        b += A.rect(x - 10, -135, 20, 115, 6, "#9c7652", A.SC)
    b += A.poly([(-190, -250), (190, -250), (212, -150), (-212, -150)], A.S_WOOD_LIGHT, A.SC)
    b += A.rect(-214, -152, 428, 28, 10, A.S_WOOD, A.SC)
    b += A.path("M -170,-238 L -40,-238", "none", 'stroke="#ffffff" stroke-opacity="0.5" '
                'stroke-width="8" stroke-linecap="round"')
    A.sprite("kitchen/table", b, anchor=True)


def counter_body(A, w, sink):
    h = w / 2
    b = A.rect(-w / 2 + 6, -190, w - 12, 190, 10, "#d8ecf5", A.SC)
    b += A.rect(-w / 2 + 6, -14, w - 12, 14, 4, "#b6d3e2", A.SC)
    n = 2 if w < 350 else 3
    dw = (w - 40) / n
    for i in range(n):
        x = -w / 2 + 20 + i * dw
        b += A.rect(x + 4, -150, dw - 8, 124, 8, "#e8f5fa", A.SC)
        b += A.rect(x + dw / 2 - 14, -140, 28, 8, 4, A.S_YELLOW, A.SC)
        b += A.rect(x + 4, -182, dw - 8, 24, 6, "#e8f5fa", A.SC)
    b += A.poly([(-w / 2 + 8, -242), (w / 2 - 8, -242), (w / 2, -206), (-w / 2, -206)], "#f3efe8",
                A.SC)
    b += A.rect(-w / 2 - 4, -208, w + 8, 22, 8, A.S_WOOD, A.SC)
    if sink:
        b += A.ell(0, -224, w * 0.3, 12, "#9fb7c6", A.SC)
        b += A.ell(0, -221, w * 0.24, 7, "#7f9aab", A.NO)
        b += A.path("M 0,-236 L 0,-276 Q 0,-290 16,-290 L 40,-290", "none",
                    'stroke="#3d2c4f" stroke-opacity="0.8" stroke-width="18" '
                    'stroke-linecap="round" stroke-linejoin="round"')
        b += A.path("M 0,-236 L 0,-276 Q 0,-290 16,-290 L 40,-290", "none",
                    'stroke="#c7d3dc" stroke-width="12" stroke-linecap="round" '
                    'stroke-linejoin="round"')
        b += A.rect(-34, -246, 20, 10, 4, A.S_RED, A.SC) + A.rect(14, -246, 20, 10, 4, A.S_BLUE,
                                                                   A.SC)
    return b


def kitchen_units(A):
    A.sprite("kitchen/counter", counter_body(A, 400, False), anchor=True)
    A.sprite("kitchen/sink", counter_body(A, 300, True), anchor=True)

    # pedal bin, its lid standing open at the back so that it plainly takes things in
    b = A.path("M 36,-118 L 48,-124 L 22,-214 L 8,-208 Z", "#8cc98d", A.SC)
    b += A.rect(8, -196, 10, 22, 4, "#8cc98d", A.SC)
    b += A.rect(-42, -112, 84, 112, 14, A.S_GREEN, A.SC)
    b += A.rect(-48, -126, 96, 20, 10, "#8cc98d", A.SC) + A.ell(0, -118, 38, 6, "#3d5a45", A.NO)
    b += A.rect(-18, -10, 36, 10, 4, A.S_GREY, A.SC)
    b += A.path("M -22,-80 L -22,-30 M 0,-84 L 0,-30 M 22,-80 L 22,-30", "none",
                'stroke="#ffffff" stroke-opacity="0.45" stroke-width="6" stroke-linecap="round"')
    A.sprite("kitchen/bin", b, anchor=True)

    # fridge
    b = A.rect(-85, -360, 170, 350, 26, "#eef6fb", A.SC)
    b += A.line(-85, -250, 85, -250, A.SC)
    b += A.rect(55, -330, 12, 60, 6, A.S_GREY, A.SC) + A.rect(55, -225, 12, 90, 6, A.S_GREY, A.SC)
    b += A.rect(-70, -12, 24, 12, 4, A.S_GREY, A.SC) + A.rect(46, -12, 24, 12, 4, A.S_GREY, A.SC)
    b += A.path("M -50,-318 l 7,14 16,2 -12,11 3,16 -14,-8 -14,8 3,-16 -12,-11 16,-2 Z",
                A.S_YELLOW, A.SC)
    b += A.circ(-10, -200, 12, A.S_RED, A.SC) + A.rect(-52, -170, 40, 30, 6, A.S_BLUE, A.SC)
    b += A.rect(-70, -345, 12, 70, 6, "#ffffff", A.NO, 'fill-opacity="0.7"')
    A.sprite("kitchen/fridge", b, anchor=True)

    # wall shelf: top plane, front edge and two brackets
    b = (A.path("M -120,14 L -120,56 L -84,14 Z", A.S_WOOD_DARK, A.SC)
         + A.path("M 120,14 L 120,56 L 84,14 Z", A.S_WOOD_DARK, A.SC))
    b += A.poly([(-140, -22), (140, -22), (150, 0), (-150, 0)], A.S_WOOD_LIGHT, A.SC)
    b += A.rect(-152, -2, 304, 18, 7, A.S_WOOD, A.SC)
    A.sprite("kitchen/shelf", b)


def seats(A):
    # chair: the seat surface is 1.5 units above the floor line
    b = A.rect(-56, -290, 112, 150, 22, A.S_WOOD, A.SC)
    b += A.rect(-38, -268, 76, 34, 12, A.S_WOOD_LIGHT, A.SC)
    for x in (-54, 54):
        b += A.rect(x - 9, -140, 18, 140, 6, A.S_WOOD_DARK, A.SC)
    b += A.poly([(-62, -166), (62, -166), (72, -146), (-72, -146)], A.S_WOOD_LIGHT, A.SC)
    b += A.rect(-74, -148, 148, 18, 7, A.S_WOOD, A.SC)
    b += A.ell(0, -160, 46, 8, A.S_RED, A.SC)
    A.sprite("kitchen/chair", b, anchor=True)

    # sofa: seat cushions about 1.1 units above the floor line
    teal, teal_dark, teal_light = "#8fcfc4", "#76b8ad", "#a9ded5"
    b = A.rect(-170, -215, 340, 130, 40, teal_dark, A.SC)
    b += A.rect(-150, -198, 145, 100, 30, teal, A.SC) + A.rect(5, -198, 145, 100, 30, teal, A.SC)
    b += A.rect(-170, -26, 24, 26, 6, A.S_WOOD_DARK, A.SC) + A.rect(146, -26, 24, 26, 6,
                                                                     A.S_WOOD_DARK, A.SC)
    b += A.rect(-165, -96, 330, 76, 18, teal_dark, A.SC)
    b += A.rect(-150, -120, 148, 34, 14, teal_light, A.SC) + A.rect(2, -120, 148, 34, 14,
                                                                    teal_light, A.SC)
    b += A.rect(-200, -150, 52, 130, 26, teal, A.SC) + A.rect(148, -150, 52, 130, 26, teal, A.SC)
    b += A.circ(-90, -150, 22, A.S_YELLOW, A.SC)
    A.sprite("kitchen/sofa", b, anchor=True)

    # rug (lies flat, centre pivot)
    b = A.ell(0, 0, 180, 38, A.S_PURPLE, A.SC)
    b += A.ell(0, 0, 150, 27, "#d8ccf6", A.NO) + A.ell(0, 0, 110, 18, A.S_PURPLE, A.NO)
    b += A.ell(0, 0, 60, 9, A.S_YELLOW, A.NO)
    A.sprite("kitchen/rug", b)

    # floor lamp
    b = A.ell(0, -8, 46, 12, A.S_WOOD_DARK, A.SC)
    b += A.rect(-6, -240, 12, 232, 5, A.S_WOOD, A.SC)
    b += A.poly([(-44, -320), (44, -320), (72, -230), (-72, -230)], A.S_YELLOW, A.SC)
    b += A.rect(-76, -236, 152, 14, 7, "#e9c96c", A.SC)
    b += A.path("M -30,-308 L -44,-244", "none",
                'stroke="#ffffff" stroke-opacity="0.6" stroke-width="8" stroke-linecap="round"')
    A.sprite("kitchen/lamp", b, anchor=True)


def draggables(A):
    # cup (~0.6 tall)
    b = A.path("M -25,-30 L 25,-30 L 19,24 Q 18,30 12,30 L -12,30 Q -18,30 -19,24 Z", A.BLUE)
    b += A.path("M -23,-8 L 23,-8 L 21,6 L -21,6 Z", A.WHITE, A.D)
    b += A.ell(0, -30, 25, 6, "#bfe3ff", A.D) + A.hi_ell(-12, -14, 4, 9, 5)
    A.sprite("kitchen/cup", b)

    # mug with a handle
    b = A.path("M 24,-16 Q 46,-16 46,2 Q 46,20 22,20", "none", A.st(14))
    b += A.path("M 24,-16 Q 46,-16 46,2 Q 46,20 22,20", "none", A.st(7, A.RED))
    b += A.rect(-30, -30, 56, 60, 14, A.RED)
    for x, y in ((-15, -12), (8, -2), (-10, 14), (12, 18)):
        b += A.circ(x, y, 5, A.WHITE, A.NO)
    b += A.hi_ell(-20, -16, 4, 8, 5)
    A.sprite("kitchen/mug", b)

    # plate: flat, about one unit wide
    b = A.ell(0, 4, 38, 8, "#dfe7ef")
    b += A.ell(0, 0, 50, 12, A.WHITE) + A.ell(0, -1, 34, 7, "#eef4fa", 'stroke="#4dabf7" '
                                             'stroke-width="3"')
    A.sprite("kitchen/plate", b)

    # bowl
    b = A.path("M -46,-10 Q -44,30 0,32 Q 44,30 46,-10 Z", A.YELLOW)
    b += A.ell(0, -10, 46, 10, "#fff3bf") + A.ell(0, -9, 36, 6, "#f5d76e", A.NO)
    b += A.path("M -30,8 Q 0,18 30,8", "none", A.st(4, A.ORANGE))
    b += A.hi_ell(-28, 6, 4, 9, 20)
    A.sprite("kitchen/bowl", b)

    # apple
    b = A.path("M 0,-18 C 14,-30 34,-24 32,0 C 30,24 14,32 0,26 C -14,32 -30,24 -32,0 "
               "C -34,-24 -14,-30 0,-18 Z", A.RED)
    b += A.path("M 0,-18 Q 2,-30 8,-36", "none", A.st(5))
    b += A.path("M 4,-30 Q 18,-42 28,-34 Q 18,-24 4,-30 Z", A.GREEN, A.D)
    b += A.hi_ell(-16, -6, 5, 10, 20)
    A.sprite("kitchen/apple", b)

    # banana
    b = A.path("M -44,-10 Q -30,22 6,22 Q 34,20 44,-2 Q 34,6 8,6 Q -22,6 -38,-16 Z", A.YELLOW)
    b += A.path("M -38,-16 L -44,-22", "none", A.st(7))
    b += A.path("M 44,-2 L 48,2", "none", A.st(6))
    b += A.path("M -30,0 Q -10,14 20,12", "none", A.st(3, "#e0b000"))
    A.sprite("kitchen/banana", b)

    # orange
    b = A.circ(0, 0, 27, A.ORANGE)
    b += A.circ(0, -22, 3, "#d9822b", A.NO)
    b += A.path("M 0,-26 Q 12,-40 24,-32 Q 14,-22 0,-26 Z", A.GREEN, A.D)
    for x, y in ((8, 6), (14, -6), (-2, 14), (12, 16)):
        b += A.circ(x, y, 1.6, "#e8892f", A.NO)
    b += A.hi_ell(-12, -8, 5, 9, 30)
    A.sprite("kitchen/orange", b)

    # melon slice
    b = A.path("M -50,-8 L 50,-8 Q 50,40 0,40 Q -50,40 -50,-8 Z", A.GREEN)
    b += A.path("M -42,-8 L 42,-8 Q 42,31 0,31 Q -42,31 -42,-8 Z", "#d8f5a2", A.NO)
    b += A.path("M -36,-8 L 36,-8 Q 36,25 0,25 Q -36,25 -36,-8 Z", A.RED, A.D)
    for x, y in ((-18, 4), (0, 10), (18, 4), (-8, -1), (9, -1)):
        b += A.ell(x, y, 2.5, 4, A.O, A.NO)
    A.sprite("kitchen/melon", b)

    # salt shaker
    b = A.path("M -15,-14 L 15,-14 L 17,28 Q 17,32 13,32 L -13,32 Q -17,32 -17,28 Z", "#f1f7fb")
    b += A.rect(-12, 8, 24, 18, 4, "#ffffff", A.NO) + A.path("M -12,10 L 12,10", "none",
                                                              A.st(2, "#d9e6ee"))
    b += A.path("M -15,-14 Q -15,-32 0,-32 Q 15,-32 15,-14 Z", "#c7d3dc")
    for x, y in ((-6, -24), (0, -26), (6, -24)):
        b += A.circ(x, y, 2, A.O, A.NO)
    b += A.hi_ell(-8, 0, 3, 9, 0)
    A.sprite("kitchen/salt", b)

    # watering toy: a small watering can
    b = A.path("M 22,-4 L 52,-30", "none", A.st(16)) + A.path("M 22,-4 L 52,-30", "none",
                                                              A.st(8, A.GREEN))
    b += A.ell(55, -33, 9, 6, "#a8e6b2", A.D, 'transform="rotate(-40 55 -33)"')
    b += A.path("M -20,-22 Q -48,-24 -46,4 Q -44,16 -28,16", "none", A.st(13))
    b += A.path("M -20,-22 Q -48,-24 -46,4 Q -44,16 -28,16", "none", A.st(6, A.GREEN))
    b += A.rect(-32, -26, 60, 56, 16, A.GREEN)
    b += A.ell(-2, -26, 24, 6, "#a8e6b2", A.D)
    b += A.circ(-2, 4, 8, A.YELLOW, A.D) + A.hi_ell(-20, -10, 4, 9, 5)
    A.sprite("kitchen/watering_toy", b)


def instruments(A):
    # guitar, upright
    b = A.rect(-9, -96, 18, 90, 6, A.WOOD_DARK)
    for y in (-80, -64, -48, -32):
        b += A.line(-9, y, 9, y, A.D)
    b += A.path("M -14,-124 L 14,-124 L 12,-92 L -12,-92 Z", A.WOOD_DARK)
    for y in (-116, -104):
        b += A.circ(-18, y, 4, A.YELLOW, A.D) + A.circ(18, y, 4, A.YELLOW, A.D)
    b += A.path("M 0,-10 C 22,-12 28,4 22,14 C 40,22 42,56 20,66 C 10,72 -10,72 -20,66 "
                "C -42,56 -40,22 -22,14 C -28,4 -22,-12 0,-10 Z", A.ORANGE)
    b += A.circ(0, 18, 11, "#5a3d2b", A.D)
    b += A.rect(-16, 42, 32, 8, 3, A.WOOD_DARK, A.D)
    b += A.path("M -3,-92 L -3,46 M 3,-92 L 3,46", "none", A.st(1.5, "#f1f3f5"))
    b += A.hi_ell(-20, 40, 5, 12, 10)
    A.sprite("kitchen/guitar", b)

    # baja: a small hand drum on a stand as tall as the guitar, so both sit on the stage alike
    b = A.path("M -28,30 L -44,166 M 28,30 L 44,166 M 0,40 L 0,166", "none", A.st(7, A.WOOD_DARK))
    b += A.line(-36, 110, 36, 110, A.st(5, A.WOOD_DARK))
    b += A.path("M -40,-16 L -36,30 Q 0,44 36,30 L 40,-16 Z", A.RED)
    b += A.path("M -38,4 L -26,24 L -14,6 L -2,26 L 10,6 L 22,24 L 36,4", "none",
                A.st(5, A.YELLOW))
    b += A.ell(0, -16, 40, 12, "#fff3d6") + A.ell(0, -16, 16, 4, "#f3dcb0", A.NO)
    b += A.hi_ell(-26, 2, 4, 10, 5)
    A.sprite("kitchen/baja", b)

    # instrument spot: a small round stage to stand instruments on
    b = A.path("M -66,-24 L -66,-10 Q 0,8 66,-10 L 66,-24 Z", A.S_WOOD_DARK, A.SC)
    b += A.ell(0, -24, 66, 14, A.S_WOOD_LIGHT, A.SC)
    b += (A.circ(-6, -22, 5, A.S_PURPLE, A.NO) + A.rect(-3, -36, 3, 14, 1, A.S_PURPLE, A.NO)
          + A.circ(12, -24, 5, A.S_PURPLE, A.NO) + A.rect(15, -38, 3, 14, 1, A.S_PURPLE, A.NO)
          + A.rect(-3, -38, 21, 4, 1, A.S_PURPLE, A.NO))
    A.sprite("kitchen/instrument_spot", b, anchor=True)


def make(A):
    walls(A)
    floor(A)
    window(A)
    table(A)
    kitchen_units(A)
    seats(A)
    draggables(A)
    instruments(A)
