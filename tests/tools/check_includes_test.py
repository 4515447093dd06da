#!/usr/bin/env python3
"""The include checker refuses exactly the backward includes of a small fixture tree.

usage: check_includes_test.py <check_includes.py> <fixture folder>
"""
import subprocess
import sys

checker, fixture = sys.argv[1], sys.argv[2]
run = subprocess.run([sys.executable, checker, "--root", fixture, "--layers", f"{fixture}/layers.txt"],
                     capture_output=True, text=True)
report = run.stderr
failures = []
if run.returncode != 1:
    failures.append(f"exit status {run.returncode}, expected 1")
# What must be reported: core reaching up to render, render reaching up to the top level, and an
# engine folder with no row of its own.
for expected in ['engine/core/World.h:3: includes "engine/render/Camera.h"',
                 'engine/render/Camera.cpp:3: includes "engine/Engine.h"',
                 "engine/extra/Stray.h: engine folder 'engine/extra' has no row"]:
    if expected not in report:
        failures.append(f"not reported: {expected}")
# What must pass: includes down the layers, within a folder, of system headers and relative ones.
for innocent in ["engine/render/Camera.h:", "engine/Engine.h:", "game/Play.cpp:", "game/Play.h:",
                 'engine/render/Camera.cpp:1:']:
    if innocent in report:
        failures.append(f"reported although it points down: {innocent}")
if "3 include(s) point up" not in report:
    failures.append("the summary does not count three problems")
# A broken layer list is its own error, not a pass.
broken = subprocess.run([sys.executable, checker, "--root", fixture, "--layers", checker],
                        capture_output=True, text=True)
if broken.returncode != 2:
    failures.append(f"a broken layer list gave exit status {broken.returncode}, expected 2")
for f in failures:
    print("FAIL:", f)
print(report)
sys.exit(1 if failures else 0)
