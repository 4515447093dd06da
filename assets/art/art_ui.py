"""UI: large round icon buttons (1.4 units), a 9-slice panel, the character bar and its slot."""
import math

R = 66   # button radius: 140 px across with the outline


def button(A, key, col, icon):
    b = A.circ(0, 0, R, col, A.st(5))
    b += A.path(f"M {-R + 10},12 A {R - 10} {R - 10} 0 0 0 {R - 10},12 "
                f"A {R - 4} {R - 16} 0 0 1 {-R + 10},12 Z", A.O, A.NO, 'fill-opacity="0.12"')
    b += A.hi_ell(-28, -34, 18, 9, -35)
    A.sprite("ui/" + key, b + icon)


def icon_poly(A, pts):
    return A.poly(pts, A.WHITE, A.st(4))


def gear(A, col):
    pts = []
    for i in range(8):
        a = i * math.pi / 4
        for da, r in ((-0.30, 27), (-0.17, 38), (0.17, 38), (0.30, 27)):
            pts.append((r * math.cos(a + da), r * math.sin(a + da)))
    return icon_poly(A, pts) + A.circ(0, 0, 11, col, A.st(4))


def cross(A, x, y, r, w, fill=None):
    """Two crossing bars: both outlines first, then both fills, so the bars join cleanly."""
    d = f"M {x - r},{y - r} L {x + r},{y + r} M {x + r},{y - r} L {x - r},{y + r}"
    return (A.path(d, "none", A.st(w + 8)) + A.path(d, "none", A.st(w, fill or A.WHITE)))


def make(A):
    button(A, "gear", A.BLUE, gear(A, A.BLUE))
    button(A, "house", A.GREEN, icon_poly(A, [(0, -38), (40, -2), (28, -2), (28, 34), (-28, 34),
                                              (-28, -2), (-40, -2)])
           + A.rect(-9, 10, 18, 24, 5, A.ORANGE, A.st(3)))
    button(A, "play", A.ORANGE, A.path("M -16,-34 Q -22,-38 -22,-30 L -22,30 Q -22,38 -16,34 "
                                       "L 34,6 Q 40,0 34,-6 Z", A.WHITE, A.st(4)))
    arrow = [(-36, 0), (-4, -32), (-4, -14), (34, -14), (34, 14), (-4, 14), (-4, 32)]
    button(A, "arrow_left", A.YELLOW, icon_poly(A, arrow))
    button(A, "arrow_right", A.YELLOW, icon_poly(A, [(-x, y) for x, y in arrow]))
    button(A, "tick", A.GREEN, A.tube([(-30, 2), (-8, 24), (32, -22)], 16, A.WHITE))
    button(A, "cross", A.RED, cross(A, 0, 0, 24, 16))
    face = (A.circ(0, 2, 36, A.YELLOW, A.st(4)) + A.ell(-12, -6, 5, 7, A.O, A.NO)
            + A.ell(12, -6, 5, 7, A.O, A.NO)
            + A.path("M -16,12 Q 0,26 16,12", "none", A.st(4))
            + A.path("M -30,-14 A 36 36 0 0 1 30,-14 Q 12,-24 0,-18 Q -14,-26 -30,-14 Z",
                     "#b5562f", A.st(3)))
    button(A, "character_bar", A.PURPLE, face)
    note = (A.path("M -6,22 L -6,-30 L 30,-38 L 30,14", "none", A.st(13))
            + A.path("M -6,22 L -6,-30 L 30,-38 L 30,14", "none", A.st(6, A.WHITE))
            + A.ell(-16, 24, 14, 11, A.WHITE, A.st(4)) + A.ell(20, 16, 14, 11, A.WHITE, A.st(4)))
    button(A, "music", A.PINK, note)
    speaker = icon_poly(A, [(-34, -12), (-16, -12), (6, -32), (6, 32), (-16, 12), (-34, 12)])
    waves = (A.path("M 18,-14 Q 28,0 18,14", "none", A.st(12))
             + A.path("M 18,-14 Q 28,0 18,14", "none", A.st(5, A.WHITE))
             + A.path("M 28,-28 Q 46,0 28,28", "none", A.st(12))
             + A.path("M 28,-28 Q 46,0 28,28", "none", A.st(5, A.WHITE)))
    button(A, "sound", A.BLUE, speaker + waves)
    button(A, "sound_off", A.S_GREY, speaker + cross(A, 30, 0, 12, 7, A.RED))

    # 9-slice panel: corners fit inside the 24 px border
    A.sprite("ui/panel", A.rect(2.5, 2.5, 195, 195, 18, "#fff7e8", A.st(5))
             + A.rect(10, 10, 180, 10, 5, "#ffffff", A.NO), box=(0, 0, 200, 200),
             border=[24, 24, 24, 24])
    # the character bar's background strip (9-slice) and one slot for a character
    A.sprite("ui/bar", A.rect(2.5, 2.5, 195, 195, 26, "#e5dbff", A.st(5), 'fill-opacity="0.92"'),
             box=(0, 0, 200, 200), border=[32, 32, 32, 32])
    A.sprite("ui/bar_slot", A.rect(2, 2, 146, 146, 22, "#f3f0ff", A.st(4))
             + A.ell(75, 118, 46, 10, A.O, A.NO, 'fill-opacity="0.12"'),
             box=(0, 0, 150, 150))
