#!/usr/bin/env python3
"""The include checker reads every include as the file it names: relative ones ("../render/x.h")
and angle-bracketed ones are judged like the others, a file in a folder without a row is refused,
and the include folders it writes for the build hold exactly the folders each row reaches.

usage: check_includes_paths_test.py <check_includes.py> <fixture folder>
"""
import os
import subprocess
import sys
import tempfile

checker, fixture = sys.argv[1], sys.argv[2]
run = subprocess.run([sys.executable, checker, "--root", fixture, "--layers", f"{fixture}/layers.txt"],
                     capture_output=True, text=True)
report = run.stderr
failures = []
if run.returncode != 1:
    failures.append(f"exit status {run.returncode}, expected 1")
refused = [
    'engine/core/Relative.h:3: includes "../render/Camera.h" (that is "engine/render/Camera.h"), above',
    'engine/core/Angle.h:3: includes "engine/render/Camera.h", above its layer \'engine/core\'',
    'engine/render/Lens.cpp:2: includes "../../game/common/Rules.h" (that is "game/common/Rules.h"), above',
    "game/toys/Toy.h: game folder 'game/toys' has no row",
    "stray/Loose.cpp: folder 'stray' has no row",
]
for expected in refused:
    if expected not in report:
        failures.append(f"not reported: {expected}")
for innocent in ["engine/core/World.h:", "engine/render/Camera.h:", "game/common/Rules.h:", "Relative.h:2:",
                 "Angle.h:2:", "Lens.cpp:1:"]:
    if innocent in report:
        failures.append(f"reported although it points down: {innocent}")
if f"{len(refused)} include(s) point up" not in report:
    failures.append(f"the summary does not count {len(refused)} problems")

# The build's include folders: each row sees its own folder, the ones it names and theirs.
expected_trees = {
    "engine_core": ["engine/core"],
    "engine_render": ["engine/core", "engine/render"],
    "engine": ["engine"],
    "game_common": ["engine", "game/common"],
}
with tempfile.TemporaryDirectory() as out:
    trees = os.path.join(out, "trees")
    for attempt in range(2):  # written again over an old set of trees
        made = subprocess.run([sys.executable, checker, "--root", fixture, "--layers", f"{fixture}/layers.txt",
                               "--trees", trees], capture_output=True, text=True)
        if made.returncode != 0:
            failures.append(f"--trees exit status {made.returncode}: {made.stderr}")
    for tree, folders in expected_trees.items():
        base = os.path.join(trees, tree)
        links = []
        for dirpath, dirnames, filenames in os.walk(base):
            for name in dirnames + filenames:
                path = os.path.join(dirpath, name)
                if os.path.islink(path):
                    links.append(os.path.relpath(path, base).replace(os.sep, "/"))
                    if os.path.realpath(path) != os.path.realpath(os.path.join(fixture, os.path.relpath(path, base))):
                        failures.append(f"{tree}: {name} links to {os.readlink(path)}")
        if sorted(links) != folders:
            failures.append(f"tree {tree} holds {sorted(links)}, expected {folders}")
    if sorted(os.listdir(trees)) != sorted(expected_trees):
        failures.append(f"trees written: {sorted(os.listdir(trees))}")
    # Removing the trees never reaches through a link into the sources.
    if not os.path.isfile(os.path.join(fixture, "engine/core/World.h")):
        failures.append("writing the trees removed a source file")
for f in failures:
    print("FAIL:", f)
print(report)
sys.exit(1 if failures else 0)
