"""Tap props: the sink's water, lamp glows, the fruit basket and the cup tray, the juicer with its
lid, button, jug, glasses and juice pictures, and the bedroom's changing wall picture."""

# juice colours by fruit, in the juicer's fruit order (apple, banana, orange, melon)
# Each juice, deep enough to read against the clear glass and the pale shelf, with a darker rim.
JUICES = (("apple", "#74b816", "#4d7c0f"), ("banana", "#fab005", "#c27c00"),
          ("orange", "#fd7e14", "#c2570c"), ("melon", "#f03e6b", "#b3204a"))


def drops(A):
    # one drop of water, and a white drop the particle colour tints
    b = A.path("M 0,-9 Q 7,0 7,4 Q 7,10 0,10 Q -7,10 -7,4 Q -7,0 0,-9 Z", "#74c0fc", A.NO)
    A.sprite("props/drop", b)
    A.sprite("props/juice_drop", A.circ(0, 0, 8, A.WHITE, A.NO))


def glows(A):
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="#fff3a0" stop-opacity="0.75"/>'
            '<stop offset="0.55" stop-color="#ffe066" stop-opacity="0.35"/>'
            '<stop offset="1" stop-color="#ffe066" stop-opacity="0"/></radialGradient>')
    A.sprite("props/glow_floor", A.ell(0, 0, 130, 110, "url(#g)", A.NO), defs, box=(-130, -110, 130, 110))
    A.sprite("props/glow_small", A.ell(0, 0, 75, 60, "url(#g)", A.NO), defs, box=(-75, -60, 75, 60))
    # white, for lights whose colour is set by the scene (the night light)
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="#ffffff" stop-opacity="0.8"/>'
            '<stop offset="0.55" stop-color="#ffffff" stop-opacity="0.35"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    A.sprite("props/glow_white", A.ell(0, 0, 90, 75, "url(#g)", A.NO), defs, box=(-90, -75, 90, 75))


def basket(A):
    # a wicker basket with fruit peeking out, standing on the floor (pivot on its bottom)
    b = A.circ(-30, -66, 24, A.RED) + A.circ(8, -72, 22, A.ORANGE)
    b += A.path("M 14,-70 Q 34,-110 58,-84 Q 44,-64 22,-62 Z", A.YELLOW)
    b += A.path("M -62,-58 L 62,-58 L 52,-6 Q 50,0 42,0 L -42,0 Q -50,0 -52,-6 Z", A.WOOD_LIGHT)
    for y in (-44, -28, -14):
        b += A.path(f"M -56,{y} L 56,{y}", "none", A.st(3, A.WOOD_DARK))
    for x in (-36, -12, 12, 36):
        b += A.path(f"M {x},-56 L {x * 0.9:g},-2", "none", A.st(3, A.WOOD_DARK))
    b += A.rect(-66, -64, 132, 14, 7, A.WOOD)
    b += A.path("M -50,-62 Q 0,-140 50,-62", "none", A.st(12)) + A.path("M -50,-62 Q 0,-140 50,-62",
                                                                         "none", A.st(5, A.WOOD))
    A.sprite("props/basket", b, anchor=True)

    # the cup rack's front rail: the stacked cups stand behind it (pivot on its bottom)
    b = A.rect(-56, -40, 112, 40, 10, A.WOOD_LIGHT)
    b += A.rect(-56, -40, 112, 10, 5, A.WOOD, A.D)
    for x in (-28, 0, 28):
        b += A.circ(x, -16, 5, A.WOOD_DARK, A.NO)
    A.sprite("props/cup_rack", b, anchor=True)


def juicer(A):
    # the machine, squat so that its lid stays low: a base with the jug's place on the right, a
    # body, and the top on the left where the fruit goes in (pivot on the bottom of the base)
    b = A.rect(-80, -26, 170, 26, 10, "#e8f5fa", A.SC)
    b += A.rect(-66, -70, 60, 48, 12, A.S_RED, A.SC)
    b += A.path("M -96,-70 L 24,-70 L 10,-50 L -82,-50 Z", "#f3efe8", A.SC)
    b += A.ell(-36, -70, 58, 11, "#fff4dc", A.SC)
    b += A.rect(24, -34, 60, 8, 4, A.S_GREY, A.SC)
    b += A.rect(-56, -64, 10, 34, 5, "#ffffff", A.NO, 'fill-opacity="0.5"')
    A.sprite("props/juicer", b, anchor=True)

    # the button: a swirl that turns the other way while the machine runs
    b = A.circ(0, 0, 16, A.YELLOW) + A.path("M -7,5 Q -9,-8 2,-8 Q 10,-7 8,2", "none", A.st(4))
    b += A.path("M 8,2 L 12,-3 M 8,2 L 3,-1", "none", A.st(3))
    A.sprite("props/juicer_button", b)

    # the lid over the top: closed (a dome) and open (tipped back)
    b = A.path("M -58,0 Q -58,-40 0,-40 Q 58,-40 58,0 Z", "#dff1ff", A.P, 'fill-opacity="0.55"')
    b += A.rect(-8, -52, 16, 14, 6, A.S_RED) + A.hi_ell(-30, -20, 5, 11, 50)
    A.sprite("props/juicer_lid_closed", b)
    b = A.path("M -58,0 Q -76,-38 -44,-62 Q -14,-80 0,-50 Z", "#dff1ff")
    b += A.rect(-40, -82, 16, 14, 6, A.S_RED, A.P, 'transform="rotate(-35 -32 -75)"')
    b += A.hi_ell(-46, -34, 5, 12, 10)
    A.sprite("props/juicer_lid_open", b)


def jug_and_glass(A):
    # the jug: a clear body (the juice shows through), a handle on the left, a spout on the right
    b = A.path("M -34,-30 Q -62,-30 -62,0 Q -62,26 -34,26", "none", A.st(14))
    b += A.path("M -34,-30 Q -62,-30 -62,0 Q -62,26 -34,26", "none", A.st(6, "#e7f5ff"))
    b += A.path("M -36,-42 L 30,-42 L 44,-52 L 40,-36 L 36,34 Q 35,40 28,40 L -28,40 "
                "Q -35,40 -36,34 Z", "#e7f5ff", A.P, 'fill-opacity="0.35"')
    b += A.path("M -24,-30 L -24,24", "none", 'stroke="#ffffff" stroke-opacity="0.7" '
                'stroke-width="6" stroke-linecap="round"')
    A.sprite("props/jug", b)

    # a tumbler: clear, with a thick bottom
    b = A.path("M -24,-32 L 24,-32 L 20,28 Q 19,32 14,32 L -14,32 Q -19,32 -20,28 Z", "#e7f5ff",
               A.P, 'fill-opacity="0.35"')
    b += A.rect(-18, 24, 36, 6, 3, "#ffffff", A.NO, 'fill-opacity="0.6"')
    b += A.path("M -14,-22 L -12,16", "none", 'stroke="#ffffff" stroke-opacity="0.7" '
                'stroke-width="5" stroke-linecap="round"')
    A.sprite("props/glass", b)

    # juice pictures, sliced so their height can change; pivot on their bottom edge
    for name, col, rim in JUICES:
        A.sprite(f"props/juice_jug_{name}", A.rect(-28.5, -52.5, 57, 51, 7, col, A.st(3, rim)),
                 anchor=True, box=(-30, -54, 30, 0), border=[8, 8, 8, 8])
        A.sprite(f"props/juice_glass_{name}", A.rect(-18.5, -31.5, 37, 30, 5, col, A.st(3, rim)),
                 anchor=True, box=(-20, -33, 20, 0), border=[6, 6, 6, 6])


def wall_pictures(A):
    # the bedroom's picture that changes on every tap: sun, moon, rainbow, fish
    def frame(inner):
        return (A.rect(-64, -52, 128, 104, 10, A.S_WOOD, A.SC) + A.rect(-52, -40, 104, 80, 4,
                                                                          "#fffaf0", A.SC) + inner)
    A.sprite("props/picture_sun", frame(A.rect(-52, -40, 104, 80, 4, "#bde6ff", A.NO)
                                        + A.circ(0, 0, 20, A.YELLOW) + "".join(
        A.line(0 + 30 * dx, 30 * dy, 0 + 38 * dx, 38 * dy, A.st(4, A.ORANGE))
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7),
                       (-0.7, -0.7)))))
    A.sprite("props/picture_moon", frame(A.rect(-52, -40, 104, 80, 4, "#3b4a7a", A.NO)
                                         + A.path("M 6,-24 Q -22,-20 -20,4 Q -16,26 10,24 "
                                                  "Q -8,14 -8,0 Q -8,-16 6,-24 Z", A.YELLOW)
                                         + A.circ(26, -14, 4, A.WHITE, A.NO)
                                         + A.circ(32, 16, 3, A.WHITE, A.NO)
                                         + A.circ(-36, -24, 3, A.WHITE, A.NO)))
    bands = ""
    for i, col in enumerate((A.RED, A.ORANGE, A.YELLOW, A.GREEN, A.BLUE)):
        r = 40 - i * 7
        bands += A.path(f"M {-r},30 A {r},{r} 0 0 1 {r},30", "none", A.st(7, col))
    A.sprite("props/picture_rainbow", frame(A.rect(-52, -40, 104, 80, 4, "#e3f6ff", A.NO) + bands))
    fish = (A.path("M -24,0 Q -4,-22 20,0 Q -4,22 -24,0 Z", A.ORANGE)
            + A.path("M 18,0 L 34,-12 L 34,12 Z", A.ORANGE) + A.circ(-12, -3, 3, A.O, A.NO))
    A.sprite("props/picture_fish", frame(A.rect(-52, -40, 104, 80, 4, "#a5d8ff", A.NO) + fish
                                         + A.circ(-30, -22, 4, "#e7f5ff", A.D)
                                         + A.circ(-36, -10, 3, "#e7f5ff", A.D)))


def night_light(A):
    # a little wall night light: a plug plate and a white cloud-shaped shade the light colours
    A.sprite("props/night_light_plate", A.rect(-22, -30, 44, 60, 10, A.S_WHITE, A.SC)
             + A.circ(-8, 16, 3, A.S_GREY, A.NO) + A.circ(8, 16, 3, A.S_GREY, A.NO))
    b = A.path("M -34,14 Q -46,14 -46,2 Q -46,-12 -32,-12 Q -30,-30 -10,-30 Q 6,-40 20,-26 "
               "Q 40,-28 42,-8 Q 50,6 36,14 Z", A.WHITE)
    b += A.hi_ell(-18, -14, 6, 10, 60)
    A.sprite("props/night_light_shade", b)


def make(A):
    drops(A)
    glows(A)
    basket(A)
    juicer(A)
    jug_and_glass(A)
    wall_pictures(A)
    night_light(A)
