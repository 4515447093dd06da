"""House exterior and garden, the garage, and the kitchen's side door to the garden.

Scenery: sky, hills, lawn, the house front with its door, the garage with its roller shutter, the
tap on its post, a bench, a tree and a fence. Garden: the mud patch parts, flowers, the shovel and
its soil, seed bags, the watering can and its water, a ball. Garage inside: wall, floor, car,
shelves, toolbox, tools, tyre. The curtain closes over a scene while it is left.
"""
import math

SOIL, SOIL_DARK, SOIL_LIGHT = "#9a6a45", "#7d5334", "#b7845a"
LAWN, LAWN_DARK = "#8fd07c", "#7cc96b"
BRICK, BRICK_DARK = "#f3c7a2", "#e3ae86"
ROOF, ROOF_DARK = "#e98484", "#d46e6e"
WATER, WATER_LIGHT = "#74c0fc", "#a5d8ff"
GARAGE_WALL, GARAGE_DARK = "#d7e3ea", "#b9cad4"


# ---------------------------------------------------------------- background
def sky_and_land(A):
    # 5-unit tiles: the scene lays six of each side by side (small textures draw everywhere)
    W = 500
    b = A.rect(0, 0, W, 700, 0, A.SKY, A.NO)
    b += A.rect(0, 500, W, 200, 0, "#a8ddff", A.NO)
    for x, y in ((90, 140), (330, 90)):
        b += (A.circ(x, y, 30, A.WHITE, A.NO) + A.circ(x + 36, y - 14, 38, A.WHITE, A.NO)
              + A.circ(x + 74, y, 28, A.WHITE, A.NO) + A.rect(x - 14, y, 110, 28, 14, A.WHITE, A.NO))
    A.sprite("exterior/sky", b, box=(0, 0, W, 700))

    # distant hills standing on the floor line
    b = A.path("M 0,300 L 0,160 Q 120,40 250,110 Q 380,40 500,160 L 500,300 Z", A.S_GREEN, A.NO)
    b += A.path("M 0,300 L 0,230 Q 125,160 250,220 Q 375,160 500,230 L 500,300 Z", "#b3dfae",
                A.NO)
    A.sprite("exterior/hills", b, box=(0, 0, W, 300))

    # lawn: the floor strips of the garden
    b = A.rect(0, 0, W, 300, 0, LAWN, A.NO) + A.rect(0, 0, W, 18, 0, LAWN_DARK, A.NO)
    for i, y in enumerate((60, 130, 210, 270)):
        for x in range((i * 73) % 120 + 20, W, 120):
            b += A.path(f"M {x},{y} l 6,-16 l 6,16", "none", 'stroke="#6dbb5d" stroke-width="4" '
                        'stroke-linecap="round" stroke-linejoin="round"')
    A.sprite("exterior/lawn", b, box=(0, 0, W, 300))

    # paving in front of the house door
    b = ""
    for i, (x, y, w) in enumerate(((-70, -20, 140), (-90, 40, 180), (-110, 110, 220))):
        b += A.rect(x, y, w, 46, 18, "#e6dccf" if i % 2 else "#ded2c2", A.SC)
    A.sprite("exterior/path", b)


def house(A):
    # the house front: a wall 10 units wide, 5 tall, under a roof; the door goes in the middle
    W = 1000
    b = A.poly([(2, -500), (W - 2, -500), (W - 80, -690), (80, -690)], ROOF, A.SC)
    for y in (-540, -590, -640):
        edge = 2 + (-500 - y) * 78 / 190 + 14
        b += A.line(edge, y, W - edge, y, 'stroke="#d46e6e" stroke-width="5"')
    b += A.rect(640, -720, 90, 120, 8, BRICK_DARK, A.SC)
    b += A.rect(0, -500, W, 500, 0, BRICK, A.SC)
    for y in range(-470, 0, 60):
        for x in range((y // 60) % 2 * 60 + 20, W - 40, 120):
            b += A.rect(x, y, 70, 8, 4, BRICK_DARK, A.NO)
    # the two windows are sprites of their own (art_minigames.py): one breaks, one gets flowers
    # door frame and step (the door itself is its own sprite)
    b += A.rect(410, -330, 180, 330, 16, A.S_WOOD_DARK, A.SC)
    b += A.rect(380, -14, 240, 20, 8, "#d9d4e0", A.SC)
    b += A.circ(500, -366, 20, A.S_YELLOW, A.SC)
    # in two halves (5 units each), so that no texture gets too wide
    A.sprite("exterior/house_left", b, box=(0, -726, W // 2, 10))
    A.sprite("exterior/house_right", b, box=(W // 2, -726, W, 10))

    # the door: closed, its opening (warm light inside) and the leaf swung open
    b = A.rect(-80, -300, 160, 300, 12, A.S_BLUE, A.SC)
    b += A.rect(-60, -276, 120, 110, 10, "#a9d3f0", A.SC) + A.rect(-60, -146, 120, 120, 10,
                                                                    "#a9d3f0", A.SC)
    b += A.circ(52, -150, 10, A.YELLOW, A.D)
    b += A.rect(-22, -250, 44, 44, 22, "#fff3bf", A.SC)
    A.sprite("exterior/door_closed", b, anchor=True)
    b = A.rect(-80, -300, 160, 300, 8, "#ffd89a", A.SC)
    b += A.rect(-80, -40, 160, 40, 0, "#e8b27a", A.NO)
    b += A.rect(-40, -250, 80, 90, 10, "#ffe3b3", A.NO) + A.circ(0, -205, 22, "#fff3bf", A.NO)
    A.sprite("exterior/doorway", b, anchor=True)
    b = A.poly([(0, -300), (46, -318), (46, 18), (0, 0)], A.S_BLUE, A.SC)
    b += A.circ(36, -150, 6, A.YELLOW, A.D)
    A.sprite("exterior/door_open", b, anchor=True)


def garage(A):
    # The garage front with its opening left free (4.4 wide, 3.3 tall), tall enough to hide the
    # rolled-up shutter. The frame origin is the middle of the opening's bottom.
    b = ""
    b += A.rect(-400, -720, 800, 60, 14, GARAGE_DARK, A.SC)                       # roof edge
    b += A.rect(-390, -670, 170, 670, 0, GARAGE_WALL, A.SC)                       # left pillar
    b += A.rect(220, -670, 170, 670, 0, GARAGE_WALL, A.SC)                        # right pillar
    b += A.rect(-222, -670, 444, 340, 0, GARAGE_WALL, A.SC)                       # header
    b += A.rect(-90, -610, 180, 140, 16, A.S_WHITE, A.SC) + A.rect(-74, -594, 148, 108, 8,
                                                                  "#b9e1ff", A.SC)
    b += A.rect(-236, -346, 472, 26, 8, GARAGE_DARK, A.SC)                        # lintel
    for x in (-300, 300):
        b += A.rect(x - 36, -260, 72, 50, 10, A.S_YELLOW, A.SC)                    # lamps
    # in two halves (4 units each), so that no texture gets too wide
    A.sprite("exterior/garage_left", b, box=(-402, -724, 0, 4))
    A.sprite("exterior/garage_right", b, box=(0, -724, 402, 4))
    # the dark inside seen through the open shutter
    b = A.rect(-220, -330, 440, 330, 0, "#5d6b7a", A.NO)
    b += A.rect(-220, -60, 440, 60, 0, "#4c5866", A.NO)
    b += A.path("M -150,-40 Q -150,-120 -80,-130 L 80,-130 Q 150,-120 150,-40 Z", "#7d8b99",
                A.NO)
    b += A.circ(-90, -40, 28, "#3f4955", A.NO) + A.circ(90, -40, 28, "#3f4955", A.NO)
    A.sprite("exterior/garage_inside", b, anchor=True)
    # the roller shutter (drawn tall: the scene squashes it to the opening)
    b = A.rect(-222, -235, 444, 470, 8, "#c5d3dc", A.SC)
    for y in range(-215, 220, 36):
        b += A.line(-216, y, 216, y, 'stroke="#9fb2bf" stroke-width="6"')
    b += A.rect(-60, 196, 120, 24, 10, A.S_YELLOW, A.SC)
    A.sprite("exterior/shutter", b)


def garden_props(A):
    # the tap on its post; the handle and the stream are their own sprites
    b = A.rect(-20, -260, 40, 260, 10, "#b7c4cf", A.SC)
    b += A.path("M 0,-250 L 0,-270 Q 0,-290 24,-290 L 70,-290 L 70,-262", "none",
                'stroke="#3d2c4f" stroke-opacity="0.8" stroke-width="30" stroke-linecap="round" '
                'stroke-linejoin="round"')
    b += A.path("M 0,-250 L 0,-270 Q 0,-290 24,-290 L 70,-290 L 70,-262", "none",
                'stroke="#d9e2e9" stroke-width="22" stroke-linecap="round" '
                'stroke-linejoin="round"')
    b += A.ell(0, -4, 44, 10, "#9fb2bf", A.SC)
    A.sprite("exterior/tap_post", b, anchor=True)
    b = A.rect(-8, -30, 16, 30, 6, "#9fb2bf", A.P)
    b += A.rect(-44, -46, 88, 22, 11, A.RED, A.P) + A.hi_ell(-26, -40, 10, 4, 0)
    A.sprite("exterior/tap_handle", b, anchor=True)
    # the stream hangs from its top (pivot at the top): 1.3 units long at scale 1 (into the can),
    # twice that at scale 2 (down to the ground)
    b = A.rect(-11, 0, 22, 130, 11, WATER, A.NO, 'fill-opacity="0.85"')
    b += A.rect(-4, 6, 6, 118, 3, WATER_LIGHT, A.NO)
    A.sprite("exterior/stream", b, anchor=True, box=(-12, 0, 12, 130))
    # the puddle, lying flat
    b = A.path("M -90,0 Q -96,-22 -50,-26 Q -10,-40 40,-26 Q 96,-24 92,0 Q 96,24 30,24 "
               "Q -20,34 -60,22 Q -96,18 -90,0 Z", WATER_LIGHT, A.st(3, "#4dabf7"))
    b += A.ell(-30, -8, 18, 5, A.WHITE, A.NO, 'fill-opacity="0.7"')
    A.sprite("exterior/puddle", b)

    # bench: seats about 0.8 above the ground
    b = A.rect(-160, -170, 320, 26, 10, A.S_WOOD, A.SC) + A.rect(-160, -134, 320, 26, 10,
                                                                  A.S_WOOD, A.SC)
    for x in (-130, 130):
        b += A.rect(x - 10, -180, 20, 180, 6, A.S_WOOD_DARK, A.SC)
    b += A.poly([(-170, -92), (170, -92), (180, -70), (-180, -70)], A.S_WOOD_LIGHT, A.SC)
    b += A.rect(-182, -72, 364, 20, 8, A.S_WOOD, A.SC)
    A.sprite("exterior/bench", b, anchor=True)

    # tree and fence (scenery)
    b = A.rect(-30, -300, 60, 300, 16, A.S_WOOD_DARK, A.SC)
    for cx, cy, r in ((-90, -360, 90), (80, -370, 95), (0, -450, 110), (-10, -320, 80)):
        b += A.circ(cx, cy, r, A.S_GREEN, A.SC)
    for cx, cy in ((-60, -400), (50, -440), (90, -340), (-20, -330)):
        b += A.circ(cx, cy, 14, A.S_RED, A.SC)
    A.sprite("exterior/tree", b, anchor=True)
    b = A.rect(0, -80, 480, 18, 6, A.S_WHITE, A.SC) + A.rect(0, -40, 480, 18, 6, A.S_WHITE,
                                                              A.SC)
    for x in range(20, 460, 80):
        b += A.path(f"M {x},0 L {x},-110 L {x + 20},-130 L {x + 40},-110 L {x + 40},0 Z",
                    A.S_WHITE, A.SC)
    A.sprite("exterior/fence", b, anchor=True)


def patch(A):
    # the parts of a mud patch (2 x 0.8): soil, mound, untouched surface, open hole
    A.sprite("exterior/patch_soil", A.ell(0, 0, 100, 34, SOIL, A.st(3, A.O, 0.8)))
    A.sprite("exterior/patch_surface", A.ell(0, -2, 88, 26, SOIL_LIGHT, A.NO)
             + A.ell(-40, -6, 10, 4, SOIL_DARK, A.NO) + A.ell(30, 4, 12, 4, SOIL_DARK, A.NO)
             + A.path("M -70,-6 l 6,-14 l 6,14 M 60,-10 l 5,-12 l 5,12", "none",
                      'stroke="#6dbb5d" stroke-width="4" stroke-linecap="round"'))
    A.sprite("exterior/patch_hole", A.ell(0, 0, 70, 20, "#4a2f1d", A.st(3, SOIL_DARK))
             + A.ell(0, 5, 50, 10, "#3a2416", A.NO)
             + A.path("M 74,-6 Q 96,-30 118,-6 Z", SOIL_LIGHT, A.st(3, SOIL_DARK)))
    A.sprite("exterior/patch_mound", A.path("M -78,10 Q -60,-34 0,-36 Q 60,-34 78,10 Z",
                                            SOIL_LIGHT, A.st(3, SOIL_DARK))
             + A.circ(-20, -18, 5, SOIL_DARK, A.NO) + A.circ(24, -14, 5, SOIL_DARK, A.NO))


def flowers(A):
    # three kinds, pivot at the stem's foot; 1.7 units tall at full size
    def stem():
        b = A.path("M 0,0 Q -6,-70 0,-120", "none", A.st(14))
        b += A.path("M 0,0 Q -6,-70 0,-120", "none", A.st(7, A.GREEN))
        b += A.path("M -2,-50 Q -40,-70 -52,-40 Q -30,-30 -2,-50 Z", A.GREEN, A.D)
        b += A.path("M 0,-80 Q 40,-100 50,-70 Q 28,-60 0,-80 Z", A.GREEN, A.D)
        return b
    b = stem()
    for i in range(6):
        a = i * math.pi / 3
        b += A.ell(34 * math.cos(a), -140 + 34 * math.sin(a), 22, 16, A.RED, A.P,
                   f'transform="rotate({i * 60} {34 * math.cos(a):.1f} {-140 + 34 * math.sin(a):.1f})"')
    b += A.circ(0, -140, 20, A.YELLOW, A.P)
    A.sprite("exterior/flower_red", b, anchor=True)

    b = stem()
    for i in range(10):
        a = i * math.pi / 5
        b += A.ell(40 * math.cos(a), -140 + 40 * math.sin(a), 18, 10, A.YELLOW, A.P,
                   f'transform="rotate({i * 36} {40 * math.cos(a):.1f} {-140 + 40 * math.sin(a):.1f})"')
    b += A.circ(0, -140, 26, "#a86f38", A.P) + A.circ(-8, -148, 6, "#c98a4b", A.NO)
    A.sprite("exterior/flower_yellow", b, anchor=True)

    b = stem()
    b += A.path("M -34,-150 Q -40,-190 -20,-196 L -10,-170 L 0,-200 L 10,-170 L 20,-196 "
                "Q 40,-190 34,-150 Q 30,-118 0,-118 Q -30,-118 -34,-150 Z", A.PURPLE, A.P)
    b += A.hi_ell(-16, -160, 5, 12, 10)
    A.sprite("exterior/flower_purple", b, anchor=True)


def tools(A):
    # shovel, upright: handle, shaft, blade (centre pivot; about 0.7 x 1.6)
    b = A.rect(-30, -80, 60, 18, 9, A.WOOD_DARK) + A.rect(-7, -66, 14, 96, 6, A.WOOD)
    b += A.path("M -28,24 L 28,24 L 26,56 Q 0,84 -26,56 Z", "#c7d3dc")
    b += A.path("M -14,34 L -12,52", "none", A.st(4, A.WHITE))
    A.sprite("exterior/shovel", b)
    A.sprite("exterior/shovel_soil", A.path("M -26,40 Q -22,22 0,20 Q 22,22 26,40 Q 0,52 -26,40 Z",
                                            SOIL_LIGHT, A.st(2, SOIL_DARK))
             + A.circ(-8, 30, 4, SOIL_DARK, A.NO))
    A.sprite("exterior/seed", A.ell(0, 0, 5, 7, "#7d5334", A.NO))

    for key, col in (("red", A.RED), ("yellow", A.YELLOW), ("purple", A.PURPLE)):
        b = A.path("M -30,-40 L 30,-40 L 34,40 Q 34,46 28,46 L -28,46 Q -34,46 -34,40 Z", "#f4e4c6")
        b += A.path("M -30,-40 L -24,-52 L -16,-40 L -8,-52 L 0,-40 L 8,-52 L 16,-40 L 24,-52 "
                    "L 30,-40 Z", "#e6cfa5", A.D)
        b += A.circ(0, 6, 18, col, A.D) + A.circ(0, 6, 7, A.YELLOW if col != A.YELLOW else
                                                 "#a86f38", A.NO)
        b += A.path("M 0,24 L 0,36", "none", A.st(5, A.GREEN))
        A.sprite(f"exterior/seeds_{key}", b)

    # the watering can: body with a water window, spout to the right, handle on the left
    b = A.path("M 36,-4 L 86,-48", "none", A.st(18)) + A.path("M 36,-4 L 86,-48", "none",
                                                              A.st(10, A.BLUE))
    b += A.ell(90, -52, 14, 9, "#a5d8ff", A.D, 'transform="rotate(-40 90 -52)"')
    b += A.path("M -30,-40 Q -74,-44 -70,0 Q -66,22 -40,22", "none", A.st(16))
    b += A.path("M -30,-40 Q -74,-44 -70,0 Q -66,22 -40,22", "none", A.st(8, A.BLUE))
    b += A.rect(-44, -44, 88, 90, 20, A.BLUE)
    b += A.rect(-26, -34, 52, 72, 10, "#e7f5ff", A.D, 'fill-opacity="0.55"')
    b += A.hi_ell(-32, -20, 5, 14, 5)
    A.sprite("exterior/can", b)
    A.sprite("exterior/can_water", A.rect(-50, -100, 100, 100, 0, WATER, A.NO), anchor=True)
    A.sprite("exterior/drop", A.path("M 0,-9 Q 7,0 6,4 Q 4,9 0,9 Q -4,9 -6,4 Q -7,0 0,-9 Z",
                                     WATER, A.NO))

    # a ball
    b = A.circ(0, 0, 32, A.WHITE)
    b += A.path("M -32,0 Q 0,-14 32,0 Q 0,14 -32,0 Z", A.RED, A.NO)
    b += A.path("M 0,-32 Q -14,0 0,32 Q 14,0 0,-32 Z", A.BLUE, A.NO)
    b += A.circ(0, 0, 32, "none") + A.hi_ell(-14, -14, 6, 10, 40)
    A.sprite("exterior/ball", b)


def buttons(A):
    # round next buttons (1.4 units, like the UI's): into the house, into the garage
    R = 66

    def button(key, col, icon):
        b = A.circ(0, 0, R, col, A.st(5))
        b += A.path(f"M {-R + 10},12 A {R - 10} {R - 10} 0 0 0 {R - 10},12 "
                    f"A {R - 4} {R - 16} 0 0 1 {-R + 10},12 Z", A.O, A.NO, 'fill-opacity="0.12"')
        b += A.hi_ell(-28, -34, 18, 9, -35)
        A.sprite(key, b + icon)

    house = A.poly([(-10, -34), (26, -4), (16, -4), (16, 28), (-36, 28), (-36, -4), (-46, -4)],
                   A.WHITE, A.st(4))
    arrow = A.path("M 22,10 L 46,10 M 36,0 L 46,10 L 36,20", "none", A.st(6))
    button("exterior/next_house", A.ORANGE, house + arrow)
    car = (A.path("M -44,14 L -44,-2 Q -40,-14 -26,-16 L -16,-30 L 18,-30 L 30,-16 Q 44,-14 44,-2 "
                  "L 44,14 Z", A.WHITE, A.st(4))
           + A.circ(-24, 16, 10, A.O, A.NO) + A.circ(24, 16, 10, A.O, A.NO))
    button("exterior/next_garage", A.PURPLE, car)


def side_door(A):
    # the kitchen's door to the garden, in the left wall (seen at an angle)
    b = A.poly([(0, -300), (80, -280), (80, -4), (0, 0)], "#a9d3f0", A.SC)
    b += A.poly([(10, -280), (70, -266), (70, -150), (10, -160)], "#cfe6f7", A.SC)
    b += A.circ(62, -130, 7, A.YELLOW, A.D)
    A.sprite("exterior/side_door_closed", b, anchor=True)
    b = A.poly([(0, -300), (80, -280), (80, -4), (0, 0)], A.SKY, A.SC)
    b += A.poly([(0, -80), (80, -74), (80, -4), (0, 0)], LAWN, A.NO)
    b += A.circ(40, -200, 18, A.YELLOW, A.NO)
    A.sprite("exterior/side_doorway", b, anchor=True)
    b = A.rect(0, -290, 90, 290, 10, "#a9d3f0", A.SC) + A.rect(14, -270, 62, 110, 8, "#cfe6f7",
                                                              A.SC)
    b += A.circ(76, -140, 7, A.YELLOW, A.D)
    A.sprite("exterior/side_door_open", b, anchor=True)


def garage_room(A):
    W = 500
    b = A.rect(0, 0, W, 700, 0, "#e3ebf0", A.NO) + A.rect(0, 0, W, 30, 0, "#cdd9e1", A.NO)
    for x in range(0, W, 125):
        b += A.line(x, 30, x, 700, 'stroke="#d3dee5" stroke-width="4"')
    b += A.rect(80, 160, 280, 60, 12, "#cdd9e1", A.NO)        # pegboard strip
    for x in range(100, 350, 40):
        for y in (176, 204):
            b += A.circ(x, y, 4, "#b9cad4", A.NO)
    A.sprite("exterior/garage_wall", b, box=(0, 0, W, 700))
    # a smooth concrete floor in big slabs: the joints run into the room in perspective and across
    # it, a soft sheen near the wall; no dark spots that could read as holes
    b = A.rect(0, 0, W, 300, 0, "#b7c0c8", A.NO) + A.rect(0, 0, W, 16, 0, "#a3adb6", A.NO)
    b += A.rect(0, 16, W, 40, 0, "#c3cbd2", A.NO)
    for x in range(0, W, 250):
        b += A.line(x, 16, x - 60, 300, 'stroke="#a9b3bb" stroke-width="4"')
    b += A.line(0, 130, W, 130, 'stroke="#aab4bc" stroke-width="3"')
    A.sprite("exterior/garage_floor", b, box=(0, 0, W, 300))

    # the family car (scenery): side view, about 4.6 wide
    b = A.path("M -230,-40 L -230,-90 Q -226,-120 -190,-126 L -120,-134 L -70,-200 Q -60,-210 -40,-210 "
               "L 90,-210 Q 110,-210 122,-196 L 170,-136 L 200,-130 Q 232,-122 232,-90 L 232,-40 Z",
               "#f08c8c", A.SC)
    b += A.path("M -56,-190 L 0,-190 L 0,-138 L -100,-138 Z", "#cfe6f7", A.SC)
    b += A.path("M 16,-190 L 92,-190 Q 104,-190 110,-180 L 146,-138 L 16,-138 Z", "#cfe6f7", A.SC)
    b += A.rect(-220, -80, 40, 16, 6, A.S_YELLOW, A.SC) + A.rect(188, -80, 36, 16, 6, "#f4f1ec",
                                                                  A.SC)
    for x in (-130, 130):
        b += A.circ(x, -40, 44, "#4c5866", A.SC) + A.circ(x, -40, 18, "#d9d4e0", A.SC)
    A.sprite("exterior/car", b, anchor=True)
    # a wall shelf (like the kitchen's, in grey metal) and a workbench top
    b = (A.path("M -120,14 L -120,56 L -84,14 Z", "#9fb2bf", A.SC)
         + A.path("M 120,14 L 120,56 L 84,14 Z", "#9fb2bf", A.SC))
    b += A.poly([(-140, -22), (140, -22), (150, 0), (-150, 0)], "#dbe4ea", A.SC)
    b += A.rect(-152, -2, 304, 18, 7, "#b9cad4", A.SC)
    A.sprite("exterior/garage_shelf", b)
    b = A.rect(-190, -150, 380, 30, 10, A.S_WOOD, A.SC)
    for x in (-170, 170):
        b += A.rect(x - 12, -124, 24, 124, 6, "#8797a4", A.SC)
    b += A.rect(-170, -60, 340, 16, 6, "#8797a4", A.SC)
    A.sprite("exterior/workbench", b, anchor=True)

    # draggable tools and toys of the garage
    b = A.rect(-40, -20, 80, 44, 8, A.RED) + A.path("M -20,-20 L -20,-34 L 20,-34 L 20,-20",
                                                     "none", A.st(8))
    b += A.rect(-40, -6, 80, 8, 2, "#d94c4c", A.NO) + A.hi_ell(-26, 4, 4, 8, 0)
    A.sprite("exterior/toolbox", b)
    b = A.rect(-7, -6, 14, 46, 6, A.ORANGE) + A.rect(-30, -40, 60, 26, 10, "#c7d3dc")
    A.sprite("exterior/hammer", b)
    b = A.path("M -8,40 L -8,-14 Q -30,-20 -28,-38 L -16,-30 L -4,-40 L 4,-40 L 16,-30 L 28,-38 "
               "Q 30,-20 8,-14 L 8,40 Z", "#c7d3dc")
    A.sprite("exterior/spanner", b)
    b = A.circ(0, 0, 40, "#4c5866") + A.circ(0, 0, 18, "#d9d4e0", A.D)
    A.sprite("exterior/tyre", b)
    b = A.path("M -40,10 L -26,-18 L 20,-18 L 36,10 Z", A.YELLOW) + A.circ(-22, 14, 9, A.O, A.NO)
    b += A.circ(22, 14, 9, A.O, A.NO) + A.rect(-10, -14, 22, 10, 3, "#cfe6f7", A.D)
    A.sprite("exterior/toy_car", b)


def curtain(A):
    # one panel of the scene curtain (9-slice, stretched to cover the room)
    b = A.rect(0, 0, 200, 200, 0, "#f783ac", A.NO)
    for x in range(20, 200, 40):
        b += A.rect(x, 0, 14, 200, 0, "#f06595", A.NO, 'fill-opacity="0.6"')
    A.sprite("exterior/curtain", b, box=(0, 0, 200, 200), border=[40, 40, 40, 40])


def make(A):
    sky_and_land(A)
    house(A)
    garage(A)
    garden_props(A)
    patch(A)
    flowers(A)
    tools(A)
    buttons(A)
    side_door(A)
    garage_room(A)
    curtain(A)
