"""Things that open and close and what lies inside them: the counter cupboards and their turning
doors, the open fridge and its food, the oven with its two door pictures and glow, the wardrobe's
turning doors, the toy box, the curtains that are drawn, and the pet's hutch with its sliding gate
and lights. Drawn with the helpers of make_art.py (A); 100 SVG px = 1 world unit."""


# ---------------------------------------------------------------- kitchen cupboards
def cupboards(A):
    # The counter with its two cupboards open to the eye: the doors are separate sprites that turn.
    w = 400
    b = A.rect(-w / 2 + 6, -190, w - 12, 190, 10, "#d8ecf5", A.SC)
    b += A.rect(-w / 2 + 6, -14, w - 12, 14, 4, "#b6d3e2", A.SC)
    for x0 in (-180, 2):
        b += A.rect(x0, -182, 178, 156, 8, "#9dbdd0", A.SC)              # the cavity
        b += A.rect(x0 + 6, -176, 166, 18, 4, "#86a8bd", A.NO)            # its top in shade
        b += A.rect(x0 + 4, -108, 170, 10, 3, "#e8f5fa", A.SC)            # the middle shelf
    b += A.poly([(-w / 2 + 8, -242), (w / 2 - 8, -242), (w / 2, -206), (-w / 2, -206)], "#f3efe8",
                A.SC)
    b += A.rect(-w / 2 - 4, -208, w + 8, 22, 8, A.S_WOOD, A.SC)
    A.sprite("kitchen/counter_cupboards", b, anchor=True)

    # one cupboard door, its hinge at the frame origin (left edge, middle); flip it for the right
    d = A.rect(0, -78, 178, 156, 8, "#e8f5fa", A.SC)
    d += A.rect(14, -64, 150, 128, 8, "#f4fbfd", A.st(2, A.O, 0.5))
    d += A.rect(146, -30, 12, 60, 6, A.S_YELLOW, A.SC)                   # the handle, far from the hinge
    d += A.rect(20, -70, 10, 80, 5, "#ffffff", A.NO, 'fill-opacity="0.6"')
    A.sprite("kitchen/cupboard_door", d, anchor=True)


# ---------------------------------------------------------------- fridge, open, and its food
def fridge(A):
    b = A.rect(-85, -360, 170, 350, 26, "#eef6fb", A.SC)
    b += A.rect(-72, -346, 144, 322, 18, "#dff3fb", A.SC)                # the cold inside
    b += A.rect(-66, -338, 132, 18, 8, "#fff8d6", A.NO)                  # the light
    for y in (-250, -140):
        b += A.rect(-70, y, 140, 8, 3, "#ffffff", A.st(2, A.O, 0.6))      # glass shelves
    b += A.rect(-70, -12, 24, 12, 4, A.S_GREY, A.SC) + A.rect(46, -12, 24, 12, 4, A.S_GREY, A.SC)
    # the door swung open to the left, seen edge-on, with its shelves
    b += A.poly([(-88, -360), (-150, -380), (-150, 10), (-88, -12)], "#e2eef6", A.SC)
    for y in (-280, -170, -70):
        b += A.poly([(-92, y), (-146, y - 14), (-146, y + 6), (-92, y + 18)], "#cfe3ef", A.st(2, A.O, 0.6))
    b += A.rect(-144, -230, 10, 80, 5, A.S_GREY, A.SC)
    A.sprite("kitchen/fridge_open", b, anchor=True)

    # raw chicken and the same chicken roasted
    def chicken(body, shade, skin):
        c = A.path("M -46,10 Q -52,-34 -6,-38 Q 40,-40 46,-4 Q 48,22 10,26 Q -40,30 -46,10 Z", body)
        c += A.path("M 30,-20 L 52,-40", "none", A.st(14, A.O)) + A.path("M 30,-20 L 52,-40", "none",
                                                                            A.st(8, skin))
        c += A.circ(56, -44, 8, "#fff6ea") + A.circ(-36, 20, 6, "#fff6ea", A.D)
        c += A.path("M -30,0 Q -6,-12 24,-6", "none", A.st(3, shade))
        c += A.hi_ell(-14, -24, 16, 7)
        return c
    A.sprite("kitchen/chicken_raw", chicken("#ffc9c0", "#f29b91", "#ffd9d2"))
    A.sprite("kitchen/chicken_baked", chicken("#d9893b", "#a85f22", "#e9a55c"))

    # a milk bottle
    m = A.path("M -16,-40 L 16,-40 L 16,-26 Q 26,-16 26,0 L 26,30 Q 26,38 18,38 L -18,38 "
               "Q -26,38 -26,30 L -26,0 Q -26,-16 -16,-26 Z", "#ffffff")
    m += A.rect(-18, -46, 36, 12, 4, A.BLUE, A.D)
    m += A.rect(-26, 4, 52, 18, 0, A.BLUE, A.NO, 'fill-opacity="0.8"')
    m += A.rect(-18, -18, 8, 40, 4, A.BLUE, A.NO, 'fill-opacity="0.15"')
    A.sprite("kitchen/milk", m)


# ---------------------------------------------------------------- oven
def oven(A):
    b = A.rect(-90, -200, 180, 190, 14, "#f1ede6", A.SC)
    b += A.rect(-84, -196, 168, 48, 10, "#d9d4e0", A.SC)                 # the knob panel (the tap area)
    for x in (-54, -18, 18):
        b += A.circ(x, -172, 12, "#ffffff", A.SC) + A.line(x, -172, x, -182, A.st(3, A.O, 0.8))
    b += A.rect(40, -180, 30, 16, 6, A.S_RED, A.SC)                      # the start button
    b += A.rect(-76, -140, 152, 112, 10, "#4a3a52", A.SC)                # the dark inside
    b += A.line(-70, -62, 70, -62, A.st(3, "#8f8799"))                   # the rack
    b += A.rect(-84, -12, 28, 12, 4, A.S_GREY, A.SC) + A.rect(56, -12, 28, 12, 4, A.S_GREY, A.SC)
    b += A.rect(-92, -214, 184, 18, 8, "#cfc8d8", A.SC)                  # the hob on top
    b += A.ell(-44, -214, 26, 6, "#8f8799", A.NO) + A.ell(44, -214, 26, 6, "#8f8799", A.NO)
    A.sprite("kitchen/oven", b, anchor=True)

    # the shut door (centre pivot) with its window, and the door folded down in front
    d = A.rect(-80, -60, 160, 120, 12, "#f7f3ee", A.SC)
    d += A.rect(-60, -40, 120, 64, 10, "#6e5b6a", A.SC)
    d += A.path("M -48,-30 L -24,-30 L -44,14 L -56,14 Z", "#ffffff", A.NO, 'fill-opacity="0.25"')
    d += A.rect(-56, 34, 112, 12, 6, A.S_GREY, A.SC)
    A.sprite("kitchen/oven_door_closed", d)
    o = A.poly([(-80, -14), (80, -14), (98, 26), (-98, 26)], "#f7f3ee", A.SC)
    o += A.poly([(-58, -8), (58, -8), (66, 14), (-66, 14)], "#6e5b6a", A.st(2, A.O, 0.7))
    o += A.rect(-60, 22, 120, 12, 6, A.S_GREY, A.SC)
    A.sprite("kitchen/oven_door_open", o)
    # the warm glow in the window while the food browns (its alpha rises from 0 to 1)
    defs = ('<radialGradient id="glow"><stop offset="0" stop-color="#ffd43b"/>'
            '<stop offset="1" stop-color="#ff8a3d"/></radialGradient>')
    A.sprite("kitchen/oven_glow", A.rect(-60, -32, 120, 64, 10, "url(#glow)", A.NO), defs,
             box=(-60, -32, 60, 32))


# ---------------------------------------------------------------- hutch (the pet's cage)
def hutch(A):
    wood, light, dark = "#e0b27e", "#f0cd9f", "#b98452"
    b = A.rect(-120, -150, 240, 130, 12, wood, A.SC)                     # the box
    b += A.rect(-110, -138, 120, 106, 8, light, A.SC)                    # the solid half on the left
    b += A.path("M -50,-98 C -62,-112 -80,-98 -50,-74 C -20,-98 -38,-112 -50,-98 Z", A.S_RED, A.SC)
    b += A.rect(40, -136, 76, 104, 6, "#6b5140", A.SC)                   # the opening on the right
    b += A.rect(44, -54, 68, 18, 4, A.S_YELLOW, A.NO, 'fill-opacity="0.9"')   # straw
    b += A.poly([(-132, -150), (0, -196), (132, -150)], A.S_RED, A.SC)   # the roof
    for x in (-36, 36):
        b += A.circ(x, -160, 9, "#7d6e86", A.SC)                         # the two dark bulbs
    b += A.rect(-112, -22, 16, 22, 4, dark, A.SC) + A.rect(96, -22, 16, 22, 4, dark, A.SC)
    A.sprite("kitchen/hutch", b, anchor=True)

    # the gate, drawn at twice its size: it hangs under a rail scaled by a half
    g = A.rect(-75, -85, 150, 170, 10, "none", A.st(8, A.O, 0.85))
    g += A.rect(-75, -85, 150, 170, 10, "none", A.st(4, "#c7d3dc"))
    for x in (-40, -5, 30):
        g += A.line(x + 5, -80, x + 5, 80, A.st(6, A.O, 0.85)) + A.line(x + 5, -80, x + 5, 80,
                                                                         A.st(3, "#e6edf2"))
    A.sprite("kitchen/hutch_gate", g)

    # lit bulbs
    A.sprite("kitchen/bulb_red", A.circ(0, 0, 9, A.RED, A.D) + A.circ(-3, -3, 3, "#ffffff", A.NO))
    A.sprite("kitchen/bulb_green", A.circ(0, 0, 9, A.GREEN, A.D) + A.circ(-3, -3, 3, "#ffffff",
                                                                          A.NO))
    # padlocks: shut on the shut gate, open on the gate slid aside
    lock = A.rect(-14, -4, 28, 22, 5, A.YELLOW, A.D)
    A.sprite("kitchen/padlock_shut", lock + A.path("M -8,-4 L -8,-12 Q 0,-22 8,-12 L 8,-4", "none", A.st(4)))
    A.sprite("kitchen/padlock_open", lock + A.path("M -8,-4 L -8,-12 Q 0,-22 8,-12 L 8,-16", "none", A.st(4)))

    # the bunny that lives in it
    r = A.ell(0, 10, 30, 24, "#f4f1ec") + A.circ(16, -12, 18, "#f4f1ec")
    r += A.ell(10, -40, 6, 18, "#f4f1ec") + A.ell(24, -40, 6, 18, "#f4f1ec")
    r += A.ell(24, -40, 2.5, 11, "#f9b8cc", A.NO) + A.ell(10, -40, 2.5, 11, "#f9b8cc", A.NO)
    r += A.circ(22, -14, 3, A.O, A.NO) + A.circ(32, -8, 3, "#f783ac", A.NO)
    r += A.circ(-30, 8, 8, "#ffffff", A.D)
    A.sprite("kitchen/bunny", r)


# ---------------------------------------------------------------- bedroom
def bedroom(A):
    body, light, dark = "#d7b8e8", "#e8d4f2", "#bf9fd3"
    # the wardrobe with its upper cupboard open to the eye (the doors are separate and turn)
    b = A.rect(-120, -410, 240, 400, 20, body, A.SC)
    b += A.rect(-132, -420, 264, 22, 10, dark, A.SC)
    b += A.rect(-104, -392, 208, 190, 12, "#a987bd", A.SC)               # the cupboard inside
    b += A.line(-96, -366, 96, -366, A.st(5, "#8d6ca3"))                 # a hanging rail
    b += A.rect(-100, -212, 200, 10, 3, light, A.SC)                     # its floor
    b += A.rect(-104, -192, 208, 122, 10, "#a987bd", A.SC)
    b += A.rect(-96, -184, 192, 10, 4, "#9a78ae", A.NO)
    b += A.poly([(-100, -98), (100, -98), (104, -80), (-104, -80)], light, A.SC)
    b += A.rect(-106, -82, 212, 14, 5, dark, A.SC)
    b += A.rect(-104, -62, 208, 44, 10, light, A.SC) + A.rect(-20, -44, 40, 9, 4, A.S_YELLOW, A.SC)
    b += A.rect(-106, -12, 30, 12, 4, A.S_WOOD_DARK, A.SC) + A.rect(76, -12, 30, 12, 4,
                                                                     A.S_WOOD_DARK, A.SC)
    A.sprite("bedroom/wardrobe_cupboard", b, anchor=True)
    # one wardrobe door, hinge at the frame origin (left edge, middle); flip it for the right
    d = A.rect(0, -95, 104, 190, 12, light, A.SC)
    d += A.rect(12, -80, 80, 160, 10, "none", A.st(2, A.O, 0.4))
    d += A.circ(86, 0, 7, A.S_YELLOW, A.SC)
    A.sprite("bedroom/wardrobe_door", d, anchor=True)

    # the toy box, shut and with its lid up
    box = A.rect(-80, -90, 160, 80, 12, "#7cc0f5", A.SC)
    box += A.path("M -50,-60 l 8,16 18,2 -13,12 4,18 -17,-9 -17,9 4,-18 -13,-12 18,-2 Z",
                  A.S_YELLOW, A.SC)
    box += A.rect(-76, -12, 20, 12, 4, A.S_WOOD_DARK, A.SC) + A.rect(56, -12, 20, 12, 4,
                                                                      A.S_WOOD_DARK, A.SC)
    shut = box + A.rect(-88, -108, 176, 24, 10, "#4dabf7", A.SC)
    A.sprite("bedroom/toybox_closed", shut, anchor=True)
    inside = A.rect(-72, -86, 144, 14, 4, "#3d6f9a", A.NO, 'fill-opacity="0.7"')
    opened = box + inside + A.poly([(-88, -96), (88, -96), (76, -180), (-76, -180)], "#4dabf7", A.SC)
    A.sprite("bedroom/toybox_open", opened, anchor=True)

    # the curtain panel that is drawn: its rod edge (top left) is the pivot, flip it for the right
    w = 180
    d = (f"M 0,0 L {w},0 Q {w - 10},160 {w - 2},316 L 0,316 Z")
    c = A.path(d, "#f9a8c4", A.SC)
    for f in (0.2, 0.4, 0.6, 0.8):
        xa = w * f
        c += A.path(f"M {xa},6 Q {xa - 8},160 {xa - 2},310", "none", A.st(2.5, "#e98aae"))
    A.sprite("bedroom/curtain_panel", c, anchor=True)
    A.sprite("bedroom/curtain_rod", A.rect(-200, -8, 400, 16, 8, A.S_WOOD, A.SC)
             + A.circ(-200, 0, 12, A.S_WOOD_DARK, A.SC) + A.circ(200, 0, 12, A.S_WOOD_DARK, A.SC))

    # toys and a plant
    t = A.circ(0, 8, 26, "#c98a4b") + A.circ(0, -26, 20, "#c98a4b")
    t += A.circ(-16, -42, 8, "#c98a4b", A.D) + A.circ(16, -42, 8, "#c98a4b", A.D)
    t += A.ell(0, -20, 9, 6, "#e0a96d", A.NO) + A.circ(0, -22, 3, A.O, A.NO)
    t += A.circ(-7, -30, 2.5, A.O, A.NO) + A.circ(7, -30, 2.5, A.O, A.NO)
    t += A.ell(0, 12, 14, 12, "#e0a96d", A.NO)
    A.sprite("bedroom/teddy", t)
    ball = A.circ(0, 0, 28, A.RED) + A.path("M -28,0 Q 0,-14 28,0", "none", A.st(6, A.WHITE))
    ball += A.hi_ell(-10, -12, 9, 5)
    A.sprite("bedroom/ball", ball)
    bl = A.rect(-34, -4, 32, 32, 5, A.YELLOW) + A.rect(2, -4, 32, 32, 5, A.GREEN)
    bl += A.rect(-16, -38, 32, 32, 5, A.BLUE)
    A.sprite("bedroom/blocks", bl)
    p = A.poly([(-22, 0), (22, 0), (16, 30), (-16, 30)], "#e8905a")
    p += A.path("M 0,0 Q -4,-30 -22,-38 Q -6,-20 0,0 Q 6,-34 24,-40 Q 8,-18 0,0", A.GREEN)
    A.sprite("bedroom/plant", p)


def make(A):
    cupboards(A)
    fridge(A)
    oven(A)
    hutch(A)
    bedroom(A)
