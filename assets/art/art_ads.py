"""Ads and promotion: our own house art. A banner strip (9-slice), a medium rectangle, the
full-screen placeholder's card, its round close button, the frame around a promotion icon and the
menu's icon holder (9-slice)."""


def make(A):
    # banner strip: a sunny stripe with a little house at the left end (9-slice, border 40 px)
    strip = (A.rect(3, 3, 394, 94, 30, "#fff3bf", A.st(5))
             + A.rect(14, 12, 372, 12, 6, A.WHITE, A.NO, 'fill-opacity="0.6"'))
    A.sprite("ads/banner", strip, box=(0, 0, 400, 100), border=[40, 40, 40, 40])
    house = (A.poly([(0, -30), (34, 0), (24, 0), (24, 28), (-24, 28), (-24, 0), (-34, 0)], A.ORANGE, A.st(4))
             + A.rect(-8, 8, 16, 20, 4, A.WHITE, A.st(3)))
    A.sprite("ads/house_badge", A.circ(0, 0, 44, A.GREEN, A.st(5)) + house)
    # medium rectangle (300 x 250 look)
    A.sprite("ads/rectangle", A.rect(3, 3, 294, 244, 28, "#e7f5ff", A.st(5))
             + A.circ(150, 110, 60, A.YELLOW, A.st(5))
             + A.path("M 110,120 Q 150,160 190,120", "none", A.st(6)),
             box=(0, 0, 300, 250))
    # full-screen placeholder: a big friendly card (9-slice, border 48 px) and a sun
    A.sprite("ads/card", A.rect(4, 4, 392, 392, 44, "#fff7e8", A.st(6))
             + A.rect(20, 20, 360, 18, 9, A.WHITE, A.NO, 'fill-opacity="0.7"'),
             box=(0, 0, 400, 400), border=[48, 48, 48, 48])
    rays = "".join(A.line(0, -70, 0, -92, A.st(8, A.ORANGE)).replace(
        "/>", f' transform="rotate({a})"/>') for a in range(0, 360, 45))
    A.sprite("ads/sun", rays + A.circ(0, 0, 58, A.YELLOW, A.st(6))
             + A.ell(-20, -10, 7, 9, A.O, A.NO) + A.ell(20, -10, 7, 9, A.O, A.NO)
             + A.path("M -24,16 Q 0,38 24,16", "none", A.st(6)))
    # close button: a red round button with a white cross, big enough for a grown-up's thumb
    d = "M -22,-22 L 22,22 M 22,-22 L -22,22"
    A.sprite("ads/close", A.circ(0, 0, 46, A.RED, A.st(5))
             + A.path(d, "none", A.st(22)) + A.path(d, "none", A.st(12, A.WHITE)))
    # promotion icon frame (drawn over the icon's edge) and the menu's icon holder strip
    A.sprite("ads/icon_frame", A.rect(3, 3, 134, 134, 32, "none", A.st(6))
             + A.circ(122, 18, 14, A.PINK, A.st(4)), box=(0, 0, 140, 140))
    A.sprite("ads/icon_holder", A.rect(3, 3, 194, 194, 36, "#e5dbff", A.st(5), 'fill-opacity="0.85"'),
             box=(0, 0, 200, 200), border=[40, 40, 40, 40])
