#!/usr/bin/env python3
"""Writes the family's character prefabs and their animation clips from the part offsets in
assets/art/character_parts.json (written by assets/art/make_art.py from the drawings). Run from
anywhere, after the art; edit the tables here, not the JSON it writes."""
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", ".."))
ANIMS = os.path.join(ASSETS, "anims", "characters")

PARTS = os.path.join(ASSETS, "art", "character_parts.json")

# Per character: its name in the scenes. Body size, head centre, hips (seat line) and the part
# offsets come from the art's part file.
TITLES = {"mom": "Mom", "dad": "Dad", "girl": "Girl", "boy": "Boy"}


def load_family(path=PARTS):
    """The family from the art's part file: body size, head centre, hips y and the part offsets."""
    with open(path) as f:
        art = json.load(f)
    missing = [who for who in TITLES if who not in art]
    if missing:
        raise SystemExit(f"{path}: no parts for {', '.join(missing)} (run assets/art/make_art.py)")
    return {who: dict(title=title, body=tuple(art[who]["body"]), head=tuple(art[who]["head"]),
                      hips=art[who]["hips"],
                      parts={k: tuple(v["offset"]) for k, v in art[who]["parts"].items()})
            for who, title in TITLES.items()}


# Sorting orders inside a character, back to front (the art's drawing order). An item held in
# either hand is drawn just above the topmost part (the right hand), so it is always on top of
# its holder and a touch on it takes the item, not the holder.
ORDER = {"hair_back": 0, "body": 1, "shoes": 2, "dress": 3, "face": 4, "hair": 5, "hand_left": 6, "hand_right": 7}
HELD_ITEM_REFERENCE = "PlacingObjectForRightHand"
FACES = ["face_happy", "face_smile", "face_surprised", "face_sleep"]
# A hand's touch area: larger than the drawn hand so that small fingers find it.
HAND_AREA = (0.9, 0.9)


def r(v):
    return round(v, 4)


def sprite(name, key, order, pos, active=True):
    o = {"name": name, "position": [r(pos[0]), r(pos[1])],
         "components": [{"type": "SpriteRenderer", "sprite": key, "sortingOrder": order}]}
    if not active:
        o["active"] = False
    return o


def hand(who, side, area_name, pos):
    return {
        "name": area_name,
        "position": [r(pos[0]), r(pos[1])],
        "components": [
            {"type": "SpriteRenderer", "sprite": f"art/characters/{who}/{side}", "sortingOrder": ORDER[side]},
            {"type": "BoxCollider2D", "size": list(HAND_AREA), "isTrigger": True},
            {"type": "PlacingObjectData", "arrayOfPoints": [{"ref": "./Point"}],
             "objectForReference_SP": {"ref": "." if area_name == HELD_ITEM_REFERENCE else f"../{HELD_ITEM_REFERENCE}",
                                       "type": "SpriteRenderer"},
             "sortingOrderOfPlacingObject": ORDER["hand_right"] + 1,
             "arrayOfObjectPlacedSounds": ["sounds/placed.wav"]},
        ],
        "children": [{"name": "Point", "position": [0, 0]}],
    }


def clip_files(who):
    return [f"anims/characters/{who}_{k}.json" for k in ("idle", "sit", "ideal", "guitar", "baja", "held", "lie")]


def prefab(who, c):
    p = c["parts"]
    hx, hy = c["head"]
    head_children = []
    if "hair_back" in p:
        head_children.append(sprite("hair_back", f"art/characters/{who}/hair_back", ORDER["hair_back"],
                                    (p["hair_back"][0] - hx, p["hair_back"][1] - hy)))
    for i, f in enumerate(FACES):
        head_children.append(sprite(f, f"art/characters/{who}/{f}", ORDER["face"],
                                    (p[f][0] - hx, p[f][1] - hy), active=(i == 0)))
    head_children.append(sprite("hair", f"art/characters/{who}/hair", ORDER["hair"], (p["hair"][0] - hx, p["hair"][1] - hy)))
    children = []
    for n in (1, 2):
        children.append(sprite(f"shoes_{n}", f"art/characters/{who}/shoes_{n}", ORDER["shoes"], p[f"shoes_{n}"], active=(n == 1)))
    for n in (1, 2, 3):
        children.append(sprite(f"dress_{n}", f"art/characters/{who}/dress_{n}", ORDER["dress"], p[f"dress_{n}"], active=(n == 1)))
    children.append({"name": "Head", "position": [r(hx), r(hy)], "children": head_children})
    children.append(hand(who, "hand_left", "PlacingObjectForLeftHand", p["hand_left"]))
    children.append(hand(who, "hand_right", "PlacingObjectForRightHand", p["hand_right"]))
    w, h = c["body"]
    return {
        "name": c["title"],
        "tag": "Character",
        "layer": "InteractableObject",
        "components": [
            {"type": "SpriteRenderer", "sprite": f"art/characters/{who}/body", "sortingOrder": ORDER["body"]},
            {"type": "BoxCollider2D", "size": [r(w * 0.9), r(h)], "offset": [0, r(h / 2)]},
            {"type": "AnimationPlayer", "clips": clip_files(who)},
            {
                "type": "CharacterManager",
                "arrayOfObjectPlacedSounds": ["sounds/placed.wav"],
                "CharacterVoices": [f"sounds/{who}_{i}.wav" for i in (1, 2, 3)],
                "eatingSound": "sounds/munch.wav",
                "arrayOfDress": [{"ref": f"./dress_{n}"} for n in (1, 2, 3)],
                "arrayOfShoes": [{"ref": f"./shoes_{n}"} for n in (1, 2)],
                "Normal": {"ref": "./Head/face_happy"},
                "Smile": {"ref": "./Head/face_smile"},
                "Surprize": {"ref": "./Head/face_surprised"},
                "Sad": {"ref": "./Head/face_sleep"},
                "AutoGetParts": True,
                "arrayOfHands": [{"ref": "./PlacingObjectForLeftHand"}, {"ref": "./PlacingObjectForRightHand"}],
            },
        ],
        "children": children,
    }


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [[r(t), r(v)] for t, v in keys]}


def clips(who, c):
    p = c["parts"]
    hy = c["head"][1]
    lx, ly = p["hand_left"]
    rx, ry = p["hand_right"]
    dresses = [f"dress_{n}" for n in (1, 2, 3)]
    breathe = [track(d, "localScale.y", [(0, 1), (1.2, 1.03), (2.4, 1)]) for d in dresses]
    out = {}
    out["idle"] = {
        "name": "Idle", "length": 2.4, "loop": True,
        "tracks": breathe + [
            track("Head", "localPosition.y", [(0, hy), (1.2, hy + 0.04), (2.4, hy)]),
            track("Head", "localEulerAngles.z", [(0, 0), (0.6, 2), (1.8, -2), (2.4, 0)]),
            track("PlacingObjectForLeftHand", "localPosition.y", [(0, ly), (1.2, ly + 0.03), (2.4, ly)]),
            track("PlacingObjectForRightHand", "localPosition.y", [(0, ry), (1.2, ry + 0.03), (2.4, ry)]),
        ]}
    # Seated: hands rest in the lap, the head looks about now and then.
    lap = c["hips"] + 0.08
    out["sit"] = {
        "name": "Sit", "length": 3.0, "loop": True,
        "tracks": [track(d, "localScale.y", [(0, 1), (1.5, 1.02), (3.0, 1)]) for d in dresses] + [
            track("Head", "localEulerAngles.z", [(0, 0), (0.8, 4), (1.6, 4), (2.4, -3), (3.0, 0)]),
            track("PlacingObjectForLeftHand", "localPosition.x", [(0, lx * 0.55), (3.0, lx * 0.55)]),
            track("PlacingObjectForLeftHand", "localPosition.y", [(0, lap), (1.5, lap + 0.03), (3.0, lap)]),
            track("PlacingObjectForRightHand", "localPosition.x", [(0, rx * 0.55), (3.0, rx * 0.55)]),
            track("PlacingObjectForRightHand", "localPosition.y", [(0, lap), (1.5, lap + 0.03), (3.0, lap)]),
        ]}
    # Ready by the instruments: standing tall, hands a little forward, a slow breath.
    out["ideal"] = {
        "name": "Ideal Position", "length": 2.0, "loop": True,
        "tracks": [track(d, "localScale.y", [(0, 1), (1.0, 1.02), (2.0, 1)]) for d in dresses] + [
            track("Head", "localPosition.y", [(0, hy), (1.0, hy + 0.03), (2.0, hy)]),
            track("PlacingObjectForLeftHand", "localPosition.x", [(0, lx), (2.0, lx)]),
            track("PlacingObjectForLeftHand", "localPosition.y", [(0, ly + 0.1), (1.0, ly + 0.13), (2.0, ly + 0.1)]),
            track("PlacingObjectForRightHand", "localPosition.x", [(0, rx), (2.0, rx)]),
            track("PlacingObjectForRightHand", "localPosition.y", [(0, ry + 0.1), (1.0, ry + 0.13), (2.0, ry + 0.1)]),
        ]}
    # Strumming: the head sways with the beat, one hand strums up and down, the other slides on
    # the neck. The strumming hand moves in front of the body on the up-stroke.
    out["guitar"] = {
        "name": "PlayGuitar", "length": 1.0, "loop": True,
        "tracks": [
            track("Head", "localEulerAngles.z", [(0, 0), (0.25, 6), (0.75, -6), (1.0, 0)]),
            track("PlacingObjectForLeftHand", "localPosition.y", [(0, ly + 0.35), (0.5, ly + 0.45), (1.0, ly + 0.35)]),
            track("PlacingObjectForRightHand", "localPosition.y",
                  [(0, ry - 0.1), (0.125, ry + 0.3), (0.25, ry - 0.1), (0.375, ry + 0.3), (0.5, ry - 0.1),
                   (0.625, ry + 0.3), (0.75, ry - 0.1), (0.875, ry + 0.3), (1.0, ry - 0.1)]),
            track("PlacingObjectForRightHand", "localPosition.x",
                  [(0, rx - 0.12), (0.125, rx - 0.2), (0.25, rx - 0.12), (0.375, rx - 0.2), (0.5, rx - 0.12),
                   (0.625, rx - 0.2), (0.75, rx - 0.12), (0.875, rx - 0.2), (1.0, rx - 0.12)]),
        ] + [track(d, "localScale.y", [(0, 1), (0.25, 1.04), (0.5, 1), (0.75, 1.04), (1.0, 1)]) for d in dresses],
        "events": [
            {"time": 0.0, "operation": "ResetMyAnimatorEventValues", "argument": ""},
            {"time": 0.125, "operation": "ChangeRightHandSorting", "argument": "1"},
            {"time": 0.5, "operation": "ResetMyAnimatorEventValues", "argument": ""},
            {"time": 0.625, "operation": "ChangeRightHandSorting", "argument": "0"},
        ]}
    # The harmonium: the hands press the keys in turn and the head nods along.
    out["baja"] = {
        "name": "PlayBaja", "length": 1.2, "loop": True,
        "tracks": [
            track("Head", "localPosition.y", [(0, hy), (0.3, hy - 0.05), (0.6, hy), (0.9, hy - 0.05), (1.2, hy)]),
            track("PlacingObjectForLeftHand", "localPosition.y", [(0, ly), (0.3, ly - 0.3), (0.6, ly), (1.2, ly)]),
            track("PlacingObjectForRightHand", "localPosition.y", [(0, ry), (0.6, ry), (0.9, ry - 0.3), (1.2, ry)]),
        ],
        "events": [
            {"time": 0.0, "operation": "ResetMyAnimatorEventValues", "argument": ""},
            {"time": 0.3, "operation": "ChangeLeftHandSorting", "argument": "1"},
            {"time": 0.6, "operation": "ResetMyAnimatorEventValues", "argument": ""},
            {"time": 0.9, "operation": "ChangeRightHandSorting", "argument": "1"},
        ]}
    # Held by a finger: surprised, arms up a little, a small dangle.
    out["held"] = {
        "name": "Held", "length": 0.8, "loop": True,
        "tracks": [
            track("Head", "localEulerAngles.z", [(0, 0), (0.2, 5), (0.6, -5), (0.8, 0)]),
            track("PlacingObjectForLeftHand", "localPosition.y", [(0, ly + 0.3), (0.4, ly + 0.4), (0.8, ly + 0.3)]),
            track("PlacingObjectForRightHand", "localPosition.y", [(0, ry + 0.3), (0.4, ry + 0.4), (0.8, ry + 0.3)]),
        ]}
    # Lying on the bed, asleep: the whole figure on its back, head towards the pillow, a slow breath.
    out["lie"] = {
        "name": "Lie", "length": 3.0, "loop": True,
        "tracks": [track("", "localEulerAngles.z", [(0, 90), (3.0, 90)])] +
                  [track(d, "localScale.y", [(0, 1), (1.5, 1.03), (3.0, 1)]) for d in dresses]}
    # The face each clip shows (the art's four faces swap in place).
    face_of = {"idle": "face_happy", "sit": "face_smile", "ideal": "face_happy", "guitar": "face_smile",
               "baja": "face_smile", "held": "face_surprised", "lie": "face_sleep"}
    for key, clip in out.items():
        for f in FACES:
            on = 1 if f == face_of[key] else 0
            clip["tracks"].append(track(f"Head/{f}", "active", [(0, on), (clip["length"], on)]))
    # A clip holds what it last set, so every clip sets every animated property: the ones a clip
    # leaves alone stay at their rest pose.
    rest = {("", "localEulerAngles.z"): 0, ("Head", "localPosition.y"): hy, ("Head", "localEulerAngles.z"): 0,
            ("PlacingObjectForLeftHand", "localPosition.x"): lx, ("PlacingObjectForLeftHand", "localPosition.y"): ly,
            ("PlacingObjectForRightHand", "localPosition.x"): rx, ("PlacingObjectForRightHand", "localPosition.y"): ry}
    for d in dresses:
        rest[(d, "localScale.y")] = 1
    for clip in out.values():
        have = {(t["path"], t["property"]) for t in clip["tracks"]}
        for (path, prop), v in rest.items():
            if (path, prop) not in have:
                clip["tracks"].append(track(path, prop, [(0, v), (clip["length"], v)]))
    return out


HEADER = {
    "prefab": "// {title}: a character of the family. Generated by make_characters.py from the art's part offsets.\n",
    "idle": "// Standing and breathing: the clothes rise and settle, the head bobs and tilts a little.\n",
    "sit": "// Seated on a chair, sofa or bed: hands rest in the lap, the head looks about.\n",
    "ideal": "// Ready beside the instruments: standing tall, hands a little forward.\n",
    "guitar": "// Strumming the guitar: head sways with the beat, one hand strums, the other holds the neck.\n",
    "baja": "// Playing the harmonium: the hands press the keys in turn, the head nods along.\n",
    "held": "// Held by a finger: a surprised face, arms up, a little dangle.\n",
    "lie": "// Lying asleep on the bed: the figure on its back, the sleeping face.\n",
}


def write(path, comment, data):
    with open(path, "w") as f:
        f.write(comment)
        text = json.dumps(data, indent=2)
        # Short lists of numbers (keys, positions, sizes) on one line.
        text = re.sub(r"\[\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]", r"[\1, \2]", text)
        f.write(text + "\n")


def main():
    os.makedirs(ANIMS, exist_ok=True)
    for who, c in load_family().items():
        write(os.path.join(HERE, f"{who}.json"), HEADER["prefab"].format(title=c["title"]), prefab(who, c))
        for key, data in clips(who, c).items():
            write(os.path.join(ANIMS, f"{who}_{key}.json"), HEADER[key], data)


if __name__ == "__main__":
    main()
