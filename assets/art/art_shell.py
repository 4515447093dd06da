"""The app shell: the menu's garden with the family house, the scene curtain, popups, the loading
bar, the rate and policy icons, the music-off switch and the adult gate's number pad."""
import math

R = 66   # button radius, as the other round buttons (art_ui.py)


def button(A, key, col, icon):
    b = A.circ(0, 0, R, col, A.st(5))
    b += A.path(f"M {-R + 10},12 A {R - 10} {R - 10} 0 0 0 {R - 10},12 "
                f"A {R - 4} {R - 16} 0 0 1 {-R + 10},12 Z", A.O, A.NO, 'fill-opacity="0.12"')
    b += A.hi_ell(-28, -34, 18, 9, -35)
    A.sprite("ui/" + key, b + icon)


def cross(A, x, y, r, w, fill=None):
    d = f"M {x - r},{y - r} L {x + r},{y + r} M {x + r},{y - r} L {x - r},{y + r}"
    return A.path(d, "none", A.st(w + 8)) + A.path(d, "none", A.st(w, fill or A.WHITE))


def star_pts(cx, cy, ro, ri, n=5):
    pts = []
    for i in range(2 * n):
        a = -math.pi / 2 + i * math.pi / n
        r = ro if i % 2 == 0 else ri
        pts.append((round(cx + r * math.cos(a), 1), round(cy + r * math.sin(a), 1)))
    return pts


def note(A):
    return (A.path("M -6,22 L -6,-30 L 30,-38 L 30,14", "none", A.st(13))
            + A.path("M -6,22 L -6,-30 L 30,-38 L 30,14", "none", A.st(6, A.WHITE))
            + A.ell(-16, 24, 14, 11, A.WHITE, A.st(4)) + A.ell(20, 16, 14, 11, A.WHITE, A.st(4)))


def popup(A, key, w, h):
    """A soft cream card with a thick outline and a lighter band along its top."""
    body = (A.rect(-w / 2 + 3, -h / 2 + 3, w - 6, h - 6, 48, "#fff7e8", A.st(6))
            + A.rect(-w / 2 + 24, -h / 2 + 18, w - 48, 26, 13, "#ffffff", A.NO)
            + A.rect(-w / 2 + 24, h / 2 - 40, w - 48, 18, 9, A.O, A.NO, 'fill-opacity="0.07"'))
    half(A, "shell/" + key, body, w, h)


def half(A, key, body, w, h):
    """A UI picture stretched to its rectangle anyway: drawn at half size, so its texture takes a
    quarter of the memory and loads four times faster, and looks the same once stretched."""
    A.sprite(key, f'<g transform="scale(0.5)">{body}</g>', box=(-w // 4, -h // 4, w // 4, h // 4))


def hill(A, key, crest, col, shade):
    # 10.2 units wide, so neighbours placed 10 apart overlap a little; the crest is flat at both
    # ends (y -260), so the pieces join into one rolling line.
    top = (f"M -510,-260 L -460,-260 C -340,-260 -200,{crest} 0,{crest + 30} "
           f"C 200,{crest + 60} 340,-260 460,-260 L 510,-260")
    body = A.path(top + " L 510,200 L -510,200 Z", col, A.NO)
    body += A.path(top, "none", A.SC.replace('stroke-linecap="round"', 'stroke-linecap="butt"'))
    body += A.path(f"M -380,-236 C -280,{crest + 50} -160,{crest + 40} -40,{crest + 60}",
                   "none", f'stroke="#ffffff" stroke-opacity="0.3" stroke-width="14" stroke-linecap="round"')
    for x, y in ((-300, -120), (-80, -60), (160, -140), (340, -80), (-200, 40), (60, 60), (280, 20)):
        body += A.ell(x, y, 22, 9, shade, A.NO)
    A.sprite("shell/" + key, body, box=(-510, -340, 510, 200))


def house(A):
    b = A.rect(-170, -150, 340, 300, 18, A.WALL_WARM, A.st(5))                     # walls
    b += A.path("M -215,-140 L 0,-330 L 215,-140 Q 222,-126 205,-126 L -205,-126 Q -222,-126 -215,-140 Z",
                A.RED, A.st(5))                                                      # roof
    b += A.path("M -150,-170 L 0,-300 L 30,-272", "none",
                'stroke="#ffffff" stroke-opacity="0.35" stroke-width="12" stroke-linecap="round"')
    b += A.rect(90, -300, 50, 110, 8, A.WOOD, A.st(4))                               # chimney
    b += A.rect(-40, 10, 80, 140, 36, A.WOOD, A.st(5))                               # door
    b += A.circ(22, 84, 7, A.YELLOW, A.st(2))
    for x in (-135, 65):                                                             # windows
        b += A.rect(x, -80, 70, 70, 14, A.SKY, A.st(4))
        b += A.line(x + 35, -80, x + 35, -10, A.st(3))
        b += A.line(x, -45, x + 70, -45, A.st(3))
        b += A.rect(x - 6, -10, 82, 14, 6, A.PINK, A.st(3))                          # flower box
    b += A.circ(0, -200, 34, A.S_BLUE, A.st(4))                                      # round attic window
    b += A.hi_ell(-12, -212, 12, 6)
    A.sprite("shell/house", b, anchor=False)


def tree(A):
    b = A.rect(-24, 20, 48, 170, 16, A.S_WOOD, A.SC)
    for cx, cy, r in ((-60, -30, 80), (60, -40, 80), (0, -110, 95), (0, 10, 80)):
        b += A.circ(cx, cy, r, A.S_GREEN, A.SC)
    b += A.hi_ell(-40, -140, 34, 18)
    for cx, cy in ((-50, -60), (40, -10), (10, -140), (70, -90)):
        b += A.circ(cx, cy, 13, A.RED, A.st(3))
    A.sprite("shell/tree", b)


def sun(A):
    b = ""
    for i in range(12):
        a = i * math.pi / 6
        b += A.line(round(90 * math.cos(a), 1), round(90 * math.sin(a), 1),
                    round(120 * math.cos(a), 1), round(120 * math.sin(a), 1), A.st(14, A.ORANGE))
    b += A.circ(0, 0, 72, A.YELLOW, A.st(5))
    b += A.ell(-24, -12, 7, 10, A.O, A.NO) + A.ell(24, -12, 7, 10, A.O, A.NO)
    b += A.path("M -28,18 Q 0,42 28,18", "none", A.st(5))
    b += A.ell(-42, 14, 12, 7, A.PINK, A.NO, 'fill-opacity="0.6"')
    b += A.ell(42, 14, 12, 7, A.PINK, A.NO, 'fill-opacity="0.6"')
    A.sprite("shell/sun", b)


def cloud(A):
    b = A.path("M -110,30 Q -140,30 -140,0 Q -140,-36 -100,-38 Q -90,-86 -36,-80 Q -4,-118 46,-90 "
               "Q 100,-96 110,-44 Q 146,-38 142,0 Q 140,30 110,30 Z", "#ffffff", A.SC)
    b += A.hi_ell(-40, -60, 30, 12, -10)
    A.sprite("shell/cloud", b)


def drape(A):
    # Red stage curtain with folds and a gold hem (stretched over half the screen). Whole pixels
    # at every density (5 x 2.5 units at half size): a partly covered last row would make the
    # picture see-through, and a closed curtain would then hide nothing behind it.
    w, h = 600, 1000
    b = A.rect(-w / 2, -h / 2, w, h, 0, "#e8505b", 'stroke="none"')
    for i in range(6):
        x = -w / 2 + 50 + i * 100
        b += A.rect(x - 14, -h / 2, 28, h, 14, "#3d2c4f", A.NO, 'fill-opacity="0.16"')
        b += A.rect(x + 24, -h / 2, 16, h, 8, "#ffffff", A.NO, 'fill-opacity="0.18"')
    b += A.rect(-w / 2, h / 2 - 60, w, 60, 0, A.YELLOW, 'stroke="none"')
    b += A.rect(-w / 2, h / 2 - 60, w, 10, 0, A.O, A.NO, 'fill-opacity="0.25"')
    half(A, "shell/drape", b, w, h)


def bar(A):
    A.sprite("shell/bar_frame", A.rect(-597, -57, 1194, 114, 57, "#fff7e8", A.st(6))
             + A.rect(-570, -38, 1140, 76, 38, A.O, A.NO, 'fill-opacity="0.12"'),
             box=(-600, -60, 600, 60))
    stripes = ""
    for i in range(0, 1160, 60):
        x = -580 + i
        stripes += A.path(f"M {x},40 L {x + 30},40 L {x + 60},-40 L {x + 30},-40 Z",
                          "#ffffff", A.NO, 'fill-opacity="0.25"')
    A.sprite("shell/bar_fill", A.rect(-580, -40, 1160, 80, 40, A.ORANGE, A.NO) + stripes
             + A.rect(-560, -32, 1120, 16, 8, "#ffffff", A.NO, 'fill-opacity="0.35"'),
             box=(-580, -40, 580, 40))


def icons(A):
    button(A, "music_off", A.S_GREY, note(A) + cross(A, 28, 24, 12, 7, A.RED))
    button(A, "star", A.YELLOW, A.poly(star_pts(0, 4, 42, 18), A.WHITE, A.st(4)))
    shield = A.path("M 0,-40 Q 22,-28 38,-30 Q 40,14 0,42 Q -40,14 -38,-30 Q -22,-28 0,-40 Z",
                    A.WHITE, A.st(4))
    button(A, "policy", A.PURPLE, shield + A.tube([(-14, 0), (-3, 12), (16, -12)], 7, A.GREEN, 3))
    globe = (A.circ(0, 0, 38, A.WHITE, A.st(4)) + A.ell(0, 0, 16, 38, "none", A.st(3))
             + A.line(-38, 0, 38, 0, A.st(3)) + A.path("M -32,-20 Q 0,-10 32,-20", "none", A.st(3))
             + A.path("M -32,20 Q 0,10 32,20", "none", A.st(3)))
    button(A, "globe", A.BLUE, globe)
    erase = A.poly([(-38, 0), (-16, -26), (34, -26), (34, 26), (-16, 26)], A.WHITE, A.st(4))
    button(A, "erase", A.ORANGE, erase + cross(A, 8, 0, 10, 5, A.RED))
    # a blank key of the adult gate's number pad (its digit is a label on top)
    A.sprite("ui/key", A.circ(0, 0, R, "#fff7e8", A.st(5)) + A.hi_ell(-28, -34, 18, 9, -35))
    # five small stars for the rating popup
    stars = ""
    for i in range(5):
        stars += A.poly(star_pts(-240 + i * 120, 0, 52, 22), A.YELLOW, A.st(5))
    A.sprite("shell/stars", stars)
    # the notice that an ad is coming: a small screen with a play mark
    tv = (A.rect(-90, -64, 180, 128, 20, A.BLUE, A.st(5)) + A.rect(-70, -46, 140, 92, 12, A.SKY, A.st(3))
          + A.path("M -14,-22 L 24,0 L -14,22 Z", A.WHITE, A.st(3))
          + A.line(-30, 64, -50, 92, A.st(5)) + A.line(30, 64, 50, 92, A.st(5)))
    A.sprite("shell/ad_notice", tv)


def make(A):
    hill(A, "hill_a", -330, A.GRASS, "#6ab85a")
    hill(A, "hill_b", -300, "#86d074", "#72bd61")
    house(A)
    tree(A)
    sun(A)
    cloud(A)
    drape(A)
    bar(A)
    popup(A, "popup", 900, 600)
    popup(A, "popup_short", 900, 440)   # the first-start consent card: two lines and two buttons
    popup(A, "popup_tall", 1000, 900)
    icons(A)
