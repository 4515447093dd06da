#!/usr/bin/env python3
"""The touch order's door: in a play scene every touch reaches a behaviour through MainScript's
touch order (game/common/MainScript.h), which lets the drag controller and the bar decide before
any prop and admits a prop only through the guards. This check refuses the two ways round it in
game/ outside game/input and game/common (the drag controller, the camera and the touch order
itself live there):

  * reading the pointer or the touches from eng::Input (GetMouseButton*, mousePosition, GetTouch,
    touchCount, ...); the shell may still read the back key and switch multi-touch;
  * a collider press (overriding OnMouseDown / OnMouseDrag / OnMouseUp), which the engine sends
    before the touch order runs.

Usage: check_touch_door.py --root DIR      exit 1 and one line per offence when any is found
       check_touch_door.py --self-test     checks the checker on made-up sources
"""
import argparse
import os
import re
import sys
import tempfile

EXEMPT = ("game/input/", "game/common/")
INPUT_USE = re.compile(r"\b(?:eng::)?Input::(\w+)")
ALLOWED_INPUT = {"GetKeyDown", "GetKeyUp", "GetKey", "SetMultiTouchEnabled"}
PRESS = re.compile(r"\bvoid\s+(OnMouseDown|OnMouseDrag|OnMouseUp)\s*\(\s*\)\s*(?:override|final)")
FIX = ("take the touch through the touch order: MainScript::OnMouseDown.Add(this, &Prop::OnTouchBegin) "
       "in OnEnable (see game/common/MainScript.h and docs/adding.md)")


def strip_comments(line, in_block):
    out = ""
    i = 0
    while i < len(line):
        if in_block:
            end = line.find("*/", i)
            if end < 0:
                return out, True
            i, in_block = end + 2, False
        elif line.startswith("//", i):
            break
        elif line.startswith("/*", i):
            in_block = True
            i += 2
        else:
            out += line[i]
            i += 1
    return out, in_block


def check_file(path, rel):
    problems = []
    in_block = False
    with open(path, encoding="utf-8", errors="replace") as f:
        for n, raw in enumerate(f, 1):
            line, in_block = strip_comments(raw, in_block)
            for m in INPUT_USE.finditer(line):
                if m.group(1) not in ALLOWED_INPUT:
                    problems.append(f"{rel}:{n}: reads eng::Input::{m.group(1)} itself; {FIX}")
            m = PRESS.search(line)
            if m:
                problems.append(f"{rel}:{n}: takes a collider press ({m.group(1)}), which comes before the "
                                f"drag controller decides; {FIX}")
    return problems


def check(root):
    problems = []
    game = os.path.join(root, "game")
    for folder, _, files in os.walk(game):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if rel.startswith(EXEMPT):
                continue
            problems += check_file(path, rel)
    return sorted(problems)


def self_test():
    cases = {
        "game/props/Poll.cpp": ("if (eng::Input::GetMouseButtonDown(0)) Tap();\n", 1),
        "game/props/Press.h": ("  void OnMouseDown() override;\n", 1),
        "game/shell/Back.cpp": ("if (eng::Input::GetKeyDown(eng::KeyCode::Back)) Leave();\n", 0),
        "game/props/Said.cpp": ("// never eng::Input::mousePosition() here\n/* Input::GetTouch(0) */\n", 0),
        "game/input/Mover.cpp": ("auto p = eng::Input::mousePosition();\n", 0),
        "game/common/Touch.cpp": ("void OnMouseUp() override {}\n", 0),
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, (text, _) in cases.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        found = check(root)
        ok = True
        for rel, (_, want) in cases.items():
            got = sum(1 for p in found if p.startswith(rel + ":"))
            if got != want:
                print(f"self-test: {rel}: {got} offences found, {want} expected")
                ok = False
    print("self-test: " + ("the checker finds what it must" if ok else "FAILED"))
    return 0 if ok else 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root")
    ap.add_argument("--self-test", action="store_true")
    a = ap.parse_args()
    if a.self_test:
        return self_test()
    problems = check(a.root or ".")
    for p in problems:
        print(p)
    if problems:
        return 1
    print("touch order: no behaviour outside game/input and game/common reads the pointer or takes a press")
    return 0


if __name__ == "__main__":
    sys.exit(main())
