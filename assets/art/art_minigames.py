"""The repair games and what they repair.

Garage: the tall cupboard (shut and open, its good and its broken handle), a vice on the
workbench, tools and toys to take out of the cupboard, the car's headlight beams. House: the two
windows of the front (the pane, the crack, the pictures its cycler steps through, the lit room the
switch turns on, the empty flower box and its flowers). The games' panels: the start markers, the
dimmed backdrop, the car's engine bay with its three fillers and bottles, the cupboard door close
up with the glue gun and the new handle, the window close up with its glass piece, the flower box
close up with the seed bag, the watering can, the mist and the flower.
"""

METAL, METAL_DARK, METAL_LIGHT = "#c7d3dc", "#9fb2bf", "#e4ecf1"
CUPBOARD, CUPBOARD_DARK = "#7fb7a8", "#5f9a8b"
GLASS, GLASS_DARK = "#ffe9a8", "#f3d27a"
WATER, OIL, FLUID = "#4dabf7", "#ffc533", "#f783ac"


# ---------------------------------------------------------------- the garage's cupboard and bench
def cupboard(A):
    # a tall two-door cupboard, 2.2 wide and 3.4 tall, pivot at its feet
    def body(open_):
        b = A.rect(-110, -340, 220, 340, 14, CUPBOARD_DARK if open_ else CUPBOARD, A.P)
        b += A.rect(-100, -10, 200, 10, 3, A.O, A.NO, 'fill-opacity="0.25"')
        if not open_:
            b += A.line(0, -330, 0, -12, A.st(4))
            for x in (-55, 55):
                b += A.rect(x - 42, -310, 84, 120, 10, "#8cc4b5", A.D)
                b += A.rect(x - 42, -160, 84, 120, 10, "#8cc4b5", A.D)
            b += A.hi_ell(-80, -300, 8, 24, 10)
        else:
            b += A.rect(-96, -326, 192, 312, 8, "#3f6b60", A.NO)
            for y in (-224, -116):
                b += A.rect(-98, y, 196, 12, 4, A.S_WOOD_LIGHT, A.D)
            # the doors swung out to either side, seen edge on
            b += A.poly([(-110, -340), (-150, -356), (-150, 16), (-110, 0)], CUPBOARD, A.P)
            b += A.poly([(110, -340), (150, -356), (150, 16), (110, 0)], CUPBOARD, A.P)
        return b
    A.sprite("garage/cupboard_closed", body(False), anchor=True)
    A.sprite("garage/cupboard_open", body(True), anchor=True)
    # handles: a chrome bar upright; the broken one hangs askew by one end
    b = A.rect(-9, -44, 18, 88, 9, METAL) + A.rect(-16, -48, 32, 12, 5, METAL_DARK, A.D)
    b += A.rect(-16, 36, 32, 12, 5, METAL_DARK, A.D) + A.line(-3, -30, -3, 24, A.st(3, A.WHITE))
    A.sprite("garage/handle", b)
    b = (f'<g transform="rotate(28 0 -40)">' + A.rect(-9, -44, 18, 88, 9, METAL)
         + A.rect(-16, -48, 32, 12, 5, METAL_DARK, A.D) + A.path("M -9,20 L 0,14 L 9,22", "none", A.D)
         + "</g>" + A.rect(-16, 36, 32, 12, 5, METAL_DARK, A.D))
    A.sprite("garage/handle_broken", b)
    # a vice for the workbench (scenery)
    b = A.rect(-60, -10, 120, 20, 6, "#8797a4", A.SC) + A.rect(-50, -66, 36, 58, 6, "#6f7f8c", A.SC)
    b += A.rect(14, -66, 36, 58, 6, "#6f7f8c", A.SC) + A.rect(50, -44, 50, 12, 5, METAL_DARK, A.SC)
    b += A.circ(104, -38, 10, S_RED(A), A.SC)
    A.sprite("garage/vice", b, anchor=True)
    # the same vice screwed shut: the jaws together, the screw's bar turned in
    b = A.rect(-60, -10, 120, 20, 6, "#8797a4", A.SC) + A.rect(-38, -66, 36, 58, 6, "#6f7f8c", A.SC)
    b += A.rect(2, -66, 36, 58, 6, "#6f7f8c", A.SC) + A.rect(38, -44, 40, 12, 5, METAL_DARK, A.SC)
    b += A.circ(82, -38, 10, S_RED(A), A.SC)
    A.sprite("garage/vice_shut", b, anchor=True)
    # what lies in the cupboard
    b = A.rect(-6, -10, 12, 44, 4, METAL) + A.rect(-12, -46, 24, 40, 10, A.RED)
    b += A.hi_ell(-4, -34, 3, 10, 0)
    A.sprite("garage/screwdriver", b)
    b = A.rect(-30, -26, 60, 56, 8, A.BLUE) + A.ell(0, -26, 30, 8, "#9ccaf5")
    b += A.path("M -28,-24 Q 0,-60 28,-24", "none", A.st(3))
    b += A.path("M -10,-22 Q -14,0 -6,12", "none", A.st(6, A.YELLOW)) + A.rect(-30, 0, 60, 10, 2, "#74c0fc", A.NO)
    A.sprite("garage/paint_can", b)
    b = A.rect(-26, -20, 52, 46, 10, A.ORANGE) + A.rect(-20, -56, 40, 32, 8, "#ffc078")
    b += A.circ(-8, -40, 5, A.O, A.NO) + A.circ(8, -40, 5, A.O, A.NO) + A.line(0, -56, 0, -68, A.st(3))
    b += A.circ(0, -70, 5, A.RED, A.D) + A.rect(-10, -4, 20, 12, 3, A.YELLOW, A.D)
    b += A.rect(-24, 26, 16, 14, 4, "#e8590c", A.D) + A.rect(8, 26, 16, 14, 4, "#e8590c", A.D)
    A.sprite("garage/toy_robot", b)
    # the car's headlight beam: a soft warm cone to the left of the lamp (its right end on it)
    defs = ('<linearGradient id="beam" x1="1" y1="0" x2="0" y2="0"><stop offset="0" stop-color="#fff3bf" '
            'stop-opacity="0.9"/><stop offset="1" stop-color="#fff3bf" stop-opacity="0"/></linearGradient>')
    A.sprite("garage/car_beam", A.path("M 0,-10 L -160,-60 L -160,60 L 0,10 Z", "url(#beam)", A.NO), defs)
    A.sprite("garage/car_lamp_on", A.rect(-20, -8, 40, 16, 6, "#fff3bf", A.D) + A.circ(0, 0, 16, "#fff9db", A.NO,
                                                                                      'fill-opacity="0.6"'))


def S_RED(A):
    return A.S_RED


# ---------------------------------------------------------------- the house's windows
def windows(A):
    # the window of the house front: white frame, four warm panes, a sill (2.72 x 2.26)
    def frame(inner):
        b = A.rect(-120, -100, 240, 200, 20, A.S_WHITE, A.SC)
        b += A.rect(-100, -80, 200, 160, 10, GLASS, A.SC)
        b += inner
        b += A.rect(-4, -80, 8, 160, 2, A.S_WHITE, A.SC) + A.rect(-100, -4, 200, 8, 2, A.S_WHITE, A.SC)
        b += A.rect(-136, 94, 272, 26, 10, A.S_WOOD_LIGHT, A.SC)
        return b
    A.sprite("windows/window", frame(""))
    A.sprite("windows/window_curtains", frame(
        A.path("M -100,-80 L -20,-80 Q -40,0 -100,40 Z", A.S_RED, A.SC)
        + A.path("M 100,-80 L 20,-80 Q 40,0 100,40 Z", A.S_RED, A.SC)))
    cat = (A.ell(50, 60, 34, 22, "#8d8d99", A.SC) + A.circ(50, 28, 22, "#8d8d99", A.SC)
           + A.poly([(32, 14), (36, -4), (46, 10)], "#8d8d99", A.SC) + A.poly([(68, 14), (64, -4), (54, 10)], "#8d8d99", A.SC)
           + A.circ(43, 26, 3, A.O, A.NO) + A.circ(57, 26, 3, A.O, A.NO) + A.path("M 46,36 Q 50,40 54,36", "none", A.D))
    A.sprite("windows/window_cat", frame(cat))
    lamp = (A.rect(-100, -80, 200, 160, 10, "#ffd43b", A.NO, 'fill-opacity="0.55"')
            + A.line(-50, -80, -50, -40, A.st(3)) + A.path("M -74,-20 L -26,-20 L -38,-44 L -62,-44 Z", A.ORANGE, A.SC))
    A.sprite("windows/window_lamp", frame(lamp))
    # the crack over the right lower pane, with a piece missing
    b = A.path("M 20,30 L 44,44 L 36,62 L 56,74 L 70,52 L 88,60", "none", A.st(3))
    b += A.path("M 44,44 L 62,34 L 80,40", "none", A.st(3)) + A.path("M 36,62 L 20,72", "none", A.st(3))
    b += A.poly([(46, 46), (62, 38), (70, 52), (56, 70), (40, 60)], "#5c4a6e", A.D, 'fill-opacity="0.55"')
    A.sprite("windows/crack", b)
    # the room lit behind the panes (the switch's), the empty box and the box in flower
    A.sprite("windows/glow", A.rect(-100, -80, 200, 160, 10, "#ffe066", A.NO, 'fill-opacity="0.6"')
             + A.circ(0, -30, 40, "#fff3bf", A.NO, 'fill-opacity="0.7"'))
    b = A.path("M -110,0 L 110,0 L 98,44 L -98,44 Z", A.WOOD) + A.rect(-116, -8, 232, 14, 6, A.WOOD_DARK)
    b += A.path("M -80,22 L 80,22", "none", A.st(3, A.WOOD_LIGHT))
    A.sprite("windows/flower_box", b)
    b = ""
    for i, x in enumerate((-80, -40, 0, 40, 80)):
        col = (A.RED, A.YELLOW, A.PURPLE, A.PINK, A.ORANGE)[i]
        b += A.line(x, 0, x, -40, A.st(5, "#4f9a45")) + A.ell(x - 10, -18, 10, 5, A.GREEN, A.D)
        for k in range(5):
            import math
            a = k * 72 * math.pi / 180
            b += A.circ(x + 11 * math.cos(a), -48 + 11 * math.sin(a), 8, col, A.D)
        b += A.circ(x, -48, 6, A.YELLOW if col != A.YELLOW else A.ORANGE, A.D)
    A.sprite("windows/box_flowers", b)


# ---------------------------------------------------------------- the games' panels and pieces
def markers(A):
    # the start markers: round yellow badges (1.1 units) with a spanner, or a sprout for planting
    spanner = A.path("M -6,30 L -6,-6 Q -24,-10 -22,-26 L -12,-20 L -2,-28 L 6,-28 L 14,-20 L 24,-26 "
                     "Q 26,-10 8,-6 L 8,30 Z", METAL, A.D, 'transform="rotate(35)"')
    A.sprite("minigames/marker_repair", A.circ(0, 0, 52, A.YELLOW, A.st(5)) + A.circ(0, 0, 42, "#ffe066", A.NO)
             + spanner + A.hi_ell(-22, -26, 8, 14, 40))
    sprout = (A.line(0, 26, 0, -6, A.st(6, "#4f9a45")) + A.ell(-14, -10, 14, 8, A.GREEN, A.D, 'transform="rotate(-30 -14 -10)"')
              + A.ell(14, -18, 14, 8, A.GREEN, A.D, 'transform="rotate(30 14 -18)"')
              + A.path("M -20,26 L 20,26 L 16,38 L -16,38 Z", A.WOOD, A.D))
    A.sprite("minigames/marker_plant", A.circ(0, 0, 52, A.YELLOW, A.st(5)) + A.circ(0, 0, 42, "#ffe066", A.NO)
             + sprout + A.hi_ell(-22, -26, 8, 14, 40))
    # the backdrop behind a panel: a dark square the scene stretches over the view
    A.sprite("minigames/dim", A.rect(0, 0, 100, 100, 0, A.O, A.NO, 'fill-opacity="0.55"'), box=(0, 0, 100, 100))


def car_panel(A):
    # the open bonnet's underside along the top of the panel
    A.sprite("minigames/bonnet", A.path("M -480,0 Q -470,-60 -400,-70 L 400,-70 Q 470,-60 480,0 Z", "#f08c8c", A.P)
             + A.rect(-380, -52, 760, 14, 7, "#d46e6e", A.NO))
    # the engine block with its pipes (4.6 x 2.2)
    b = A.rect(-230, -90, 460, 180, 24, "#8797a4", A.P)
    for x in range(-190, 200, 60):
        b += A.rect(x, -76, 30, 150, 10, "#a3b3bf", A.D)
    b += A.path("M -230,40 Q -300,40 -300,110", "none", A.st(18)) + A.path("M -230,40 Q -300,40 -300,110", "none", A.st(10, "#4c5866"))
    b += A.path("M 230,-20 Q 300,-20 300,60", "none", A.st(18)) + A.path("M 230,-20 Q 300,-20 300,60", "none", A.st(10, "#4c5866"))
    b += A.hi_ell(-200, -60, 10, 24, 20)
    A.sprite("minigames/engine", b)
    # the three fillers: a water tank, the oil cap on the engine, the fluid tank; each ringed in
    # its bottle's colour so the child sees where a bottle goes
    def tank(col):
        b = A.rect(-60, -70, 120, 140, 18, "#e7f5ff", A.P, 'fill-opacity="0.9"')
        b += A.rect(-52, -10, 104, 72, 12, col, A.NO, 'fill-opacity="0.45"')
        b += A.rect(-24, -92, 48, 26, 8, col) + A.hi_ell(-40, -44, 6, 16, 0)
        return b
    A.sprite("minigames/tank_water", tank(WATER))
    A.sprite("minigames/tank_fluid", tank(FLUID))
    A.sprite("minigames/cap_oil", A.rect(-34, -18, 68, 36, 10, OIL) + A.rect(-20, -30, 40, 14, 5, "#e0a800", A.D))
    # the bottles: 0.55 x 1.2, mouth at the top
    def bottle(col, label):
        b = A.path("M -16,-60 L 16,-60 L 16,-40 Q 28,-30 28,-14 L 28,50 Q 28,60 18,60 L -18,60 Q -28,60 -28,50 "
                   "L -28,-14 Q -28,-30 -16,-40 Z", col)
        b += A.rect(-20, -66, 40, 14, 5, A.WHITE, A.D) + A.rect(-20, 0, 40, 34, 8, A.WHITE, A.D)
        b += label + A.hi_ell(-16, -6, 4, 14, 0)
        return b
    A.sprite("minigames/bottle_water", bottle(WATER, A.path("M 0,6 Q 9,18 0,26 Q -9,18 0,6 Z", WATER, A.NO)))
    A.sprite("minigames/bottle_oil", bottle(OIL, A.circ(0, 17, 8, "#e0a800", A.NO)))
    A.sprite("minigames/bottle_fluid", bottle(FLUID, A.poly([(0, 6), (9, 26), (-9, 26)], "#d6336c", A.NO)))
    A.sprite("minigames/drop", A.circ(0, 0, 8, A.WHITE, A.NO))


def handle_panel(A):
    # the cupboard door close up (4.4 x 7.2) with its hinge side on the right
    b = A.rect(-220, -360, 440, 720, 26, CUPBOARD, A.P)
    b += A.rect(-180, -320, 360, 300, 20, "#8cc4b5", A.D) + A.rect(-180, 20, 360, 300, 20, "#8cc4b5", A.D)
    for y in (-260, 260):
        b += A.rect(200, y - 30, 26, 60, 8, METAL_DARK, A.D)
    A.sprite("minigames/door_closeup", b)
    # the glue gun, nozzle to the left (its tip 0.7 left of its middle) and to the right
    def gun(flip):
        g = (A.rect(-40, -30, 110, 56, 18, A.GREEN) + A.rect(20, 20, 36, 60, 12, "#4f9a45")
             + A.path("M -40,-8 L -76,-2 L -76,6 L -40,12 Z", METAL) + A.rect(70, -22, 30, 40, 8, A.YELLOW, A.D)
             + A.line(-20, 40, 16, 40, A.st(4)) + A.hi_ell(-20, -18, 5, 12, 70))
        return f'<g transform="scale({-1 if flip else 1} 1)">{g}</g>'
    A.sprite("minigames/glue_gun_left", gun(False))
    A.sprite("minigames/glue_gun_right", gun(True))
    A.sprite("minigames/glue_blob", A.ell(0, 0, 26, 18, A.WHITE, A.D) + A.hi_ell(-8, -5, 5, 4, 0))
    A.sprite("minigames/handle_big", A.rect(-18, -90, 36, 180, 18, METAL) + A.rect(-30, -98, 60, 24, 10, METAL_DARK, A.D)
             + A.rect(-30, 74, 60, 24, 10, METAL_DARK, A.D) + A.line(-6, -60, -6, 50, A.st(5, A.WHITE)))
    b = (f'<g transform="rotate(24 0 -90)">' + A.rect(-18, -90, 36, 180, 18, METAL)
         + A.rect(-30, -98, 60, 24, 10, METAL_DARK, A.D) + A.path("M -18,40 L 0,28 L 18,44", "none", A.st(4)) + "</g>")
    A.sprite("minigames/handle_big_broken", b)
    A.sprite("minigames/tray", A.rect(-80, -20, 160, 40, 12, A.S_WOOD_LIGHT, A.P))


def window_panel(A):
    # the window close up (5.2 x 4.6): panes with a piece missing at the lower right
    def closeup(hole):
        b = A.rect(-260, -230, 520, 460, 30, A.S_WHITE, A.P)
        b += A.rect(-220, -190, 440, 380, 14, GLASS, A.D)
        b += A.rect(-8, -190, 16, 380, 4, A.S_WHITE, A.D) + A.rect(-220, -8, 440, 16, 4, A.S_WHITE, A.D)
        b += A.hi_ell(-160, -130, 14, 40, 30)
        if hole:
            b += A.poly([(-10, 46), (36, 30), (60, 78), (30, 120), (-12, 100)], "#5c4a6e", A.D, 'fill-opacity="0.6"')
            b += A.path("M 60,78 L 110,60 L 150,90 M 30,120 L 60,170 M -12,100 L -60,140", "none", A.st(3))
        return b
    A.sprite("minigames/window_closeup_broken", closeup(True))
    A.sprite("minigames/window_closeup", closeup(False))
    # the glass piece that fills the hole, and the glue line round it
    pts = [(-30, -30), (16, -46), (40, 2), (10, 44), (-32, 24)]
    A.sprite("minigames/glass_piece", A.poly(pts, "#fff3bf", A.P) + A.hi_ell(-8, -12, 5, 12, 30))
    A.sprite("minigames/glue_line", A.poly(pts, "none", A.st(7, A.WHITE)))


def plant_panel(A):
    # the flower box close up (2.8 x 0.9), the seed bag (big), the watering can (spout left)
    b = A.path("M -140,-40 L 140,-40 L 124,50 L -124,50 Z", A.WOOD) + A.rect(-148, -52, 296, 22, 8, A.WOOD_DARK)
    b += A.path("M -100,10 L 100,10", "none", A.st(4, A.WOOD_LIGHT)) + A.rect(-126, -40, 252, 16, 0, "#7d5334", A.NO)
    A.sprite("minigames/box_closeup", b)
    b = A.path("M -44,-56 L 44,-56 L 50,58 Q 50,66 42,66 L -42,66 Q -50,66 -50,58 Z", "#f4e4c6")
    b += A.path("M -44,-56 L -36,-72 L -24,-56 L -12,-72 L 0,-56 L 12,-72 L 24,-56 L 36,-72 L 44,-56 Z", "#e6cfa5", A.D)
    b += A.circ(0, 8, 24, A.PINK, A.D) + A.circ(0, 8, 9, A.YELLOW, A.NO) + A.path("M 0,32 L 0,48", "none", A.st(6, A.GREEN))
    A.sprite("minigames/seed_bag", b)
    b = A.path("M -40,-6 L -96,-56", "none", A.st(22)) + A.path("M -40,-6 L -96,-56", "none", A.st(12, A.BLUE))
    b += A.ell(-100, -60, 18, 11, "#a5d8ff", A.D, 'transform="rotate(40 -100 -60)"')
    b += A.path("M 36,-48 Q 86,-52 82,0 Q 78,26 48,26", "none", A.st(20)) + A.path("M 36,-48 Q 86,-52 82,0 Q 78,26 48,26", "none", A.st(10, A.BLUE))
    b += A.rect(-52, -52, 104, 106, 24, A.BLUE) + A.rect(-32, -40, 64, 84, 12, "#e7f5ff", A.D, 'fill-opacity="0.55"')
    b += A.hi_ell(-38, -24, 6, 16, 5)
    A.sprite("minigames/watering_can", b)
    A.sprite("minigames/mist", A.circ(-40, 0, 40, A.WHITE, A.NO, 'fill-opacity="0.55"')
             + A.circ(20, -16, 50, A.WHITE, A.NO, 'fill-opacity="0.55"') + A.circ(70, 6, 36, A.WHITE, A.NO, 'fill-opacity="0.55"'))
    b = A.line(0, 0, 0, -150, A.st(8, "#4f9a45")) + A.ell(-26, -60, 26, 12, A.GREEN, A.D, 'transform="rotate(-25 -26 -60)"')
    b += A.ell(26, -96, 26, 12, A.GREEN, A.D, 'transform="rotate(25 26 -96)"')
    import math
    for k in range(6):
        a = k * 60 * math.pi / 180
        b += A.ell(32 * math.cos(a), -180 + 32 * math.sin(a), 20, 14, A.PINK, A.D,
                   f'transform="rotate({k * 60} {32 * math.cos(a):.1f} {-180 + 32 * math.sin(a):.1f})"')
    b += A.circ(0, -180, 18, A.YELLOW, A.D)
    A.sprite("minigames/flower", b, anchor=True)
    A.sprite("minigames/seed", A.ell(0, 0, 5, 7, "#7d5334", A.NO))


def make(A):
    cupboard(A)
    windows(A)
    markers(A)
    car_panel(A)
    handle_panel(A)
    window_panel(A)
    plant_panel(A)
