"""The menu's life: the family waving from the house's windows (a face to peek out of each window
and a hand that waves beside it, its pivot at the wrist)."""

FACES = (("mum", "#f9d7b9", "#b5562f"), ("dad", "#8d5524", "#2e2236"),
         ("girl", "#c68642", "#2b1d2f"), ("boy", "#e0ac69", "#e8a93a"))


def make(A):
    for who, skin, hair in FACES:
        # a face peeking over the flower box: hair cap, eyes, rosy cheeks and a big smile
        b = A.circ(0, 0, 20, skin, A.st(3))
        b += A.path("M -20,-2 Q -20,-24 0,-24 Q 20,-24 20,-2 Q 10,-14 0,-12 Q -10,-14 -20,-2 Z", hair, A.st(3))
        b += A.circ(-7, 0, 2.6, A.O, A.NO) + A.circ(7, 0, 2.6, A.O, A.NO)
        b += A.circ(-12, 7, 3.5, A.PINK, A.NO, 'fill-opacity="0.7"') + A.circ(12, 7, 3.5, A.PINK, A.NO,
                                                                              'fill-opacity="0.7"')
        b += A.path("M -7,7 Q 0,14 7,7", "none", A.st(2.5))
        A.sprite(f"shell/wave_{who}", b)
        # the waving hand, drawn up from its wrist (pivot at the wrist, the sprite's bottom)
        h = A.rect(-4, -14, 8, 14, 3, skin, A.st(2.5)) + A.circ(0, -18, 8, skin, A.st(2.5))
        A.sprite(f"shell/wave_hand_{who}", h, anchor=True)
