"""Ways out: round yellow buttons that show where they lead (a little picture of the room behind
a window, with an arrow badge), 1.4 units like the other buttons."""
import art_ui


def window(A, inside, sky):
    """A rounded picture window with `inside` drawn over a `sky` background."""
    return A.rect(-44, -40, 88, 80, 18, sky, A.st(4)) + inside


def badge(A):
    """The small arrow in the lower right that says: go there."""
    pts = [(-14, -10), (2, -10), (2, -20), (20, 0), (2, 20), (2, 10), (-14, 10)]
    return A.circ(40, 40, 22, A.GREEN, A.st(4)) + A.poly([(x + 40, y + 40) for x, y in pts], A.WHITE,
                                                          A.st(3))


def make(A):
    # the kitchen: a pot on a stove with a steaming cup
    kitchen = (A.rect(-44, 14, 88, 26, 0, A.WOOD_LIGHT, A.NO)
               + A.rect(-26, -14, 40, 28, 8, A.RED, A.st(3)) + A.rect(-32, -20, 52, 8, 4, A.RED, A.st(3))
               + A.rect(-10, -28, 8, 8, 3, A.O, A.NO)
               + A.rect(18, -4, 18, 18, 5, A.WHITE, A.st(3))
               + A.path("M 22,-10 Q 18,-16 24,-22 M 30,-10 Q 26,-16 32,-22", "none", A.st(3)))
    # the garden: grass, the sun and a flower
    garden = (A.rect(-44, 14, 88, 26, 0, A.GRASS, A.NO) + A.circ(-22, -18, 12, A.YELLOW, A.st(3))
              + A.line(14, 18, 14, -6, A.st(4, "#2f9e44"))
              + "".join(A.circ(14 + dx, -10 + dy, 7, A.PINK, A.st(3))
                        for dx, dy in ((-8, 0), (8, 0), (0, -8), (0, 8)))
              + A.circ(14, -10, 6, A.YELLOW, A.st(3)))
    # the bedroom: a bed with a pillow and a blanket
    bedroom = (A.rect(-36, -6, 10, 36, 4, A.WOOD, A.st(3)) + A.rect(-30, 6, 64, 18, 5, A.WHITE, A.st(3))
               + A.rect(-24, -2, 18, 10, 4, A.WHITE, A.st(3)) + A.rect(-2, 2, 36, 16, 5, A.BLUE, A.st(3))
               + A.circ(26, -22, 8, A.YELLOW, A.NO))
    # the garage: the family car
    garage = (A.rect(-44, 22, 88, 18, 0, "#b7c0c8", A.NO)
              + A.path("M -34,16 L -34,0 Q -32,-6 -24,-8 L -12,-10 L -2,-24 L 18,-24 L 28,-10 "
                       "L 34,-8 Q 38,-4 38,4 L 38,16 Z", "#f08c8c", A.st(3))
              + A.circ(-18, 18, 8, "#4c5866", A.st(3)) + A.circ(22, 18, 8, "#4c5866", A.st(3)))
    for key, inside, sky in (("kitchen", kitchen, A.WALL_WARM), ("garden", garden, A.SKY),
                             ("bedroom", bedroom, A.WALL_COOL), ("garage", garage, "#e3ebf0")):
        art_ui.button(A, "go_" + key, A.YELLOW, window(A, inside, sky) + badge(A))
