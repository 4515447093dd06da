#!/usr/bin/env python3
"""Refuses an include that points up the layers.

Reads the layer list (tools/layers.txt: "folder: folders it may include") and every C++ source
and header under the folders it names, and reports each quoted include of a project folder that
the including file's row does not allow. Exit status 0 when every include points down (or
sideways within its own folder), 1 when one does not, 2 when the list itself is broken.

usage: check_includes.py [--root DIR] [--layers FILE] [--stamp FILE]
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers(path):
    """Returns {folder: [allowed folders]} in file order, or raises ValueError naming the line."""
    rows = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            folder, sep, rest = line.partition(":")
            folder = folder.strip().strip("/")
            if not sep or not folder:
                raise ValueError(f"{path}:{number}: expected 'folder: allowed folders', got '{line}'")
            if folder in rows:
                raise ValueError(f"{path}:{number}: '{folder}' has a second row")
            rows[folder] = [a.strip("/") for a in rest.split()]
    if not rows:
        raise ValueError(f"{path}: no rows")
    return rows


def covers(folder, path):
    """True when `path` (a/b/c.h) lies in `folder` or below it."""
    return path == folder or path.startswith(folder + "/")


def row_of(rows, file):
    """The longest row that is the file's folder or one above it, or None."""
    folder = os.path.dirname(file)
    best = None
    for key in rows:
        if covers(key, folder) and (best is None or len(key) > len(best)):
            best = key
    return best


def check(root, rows):
    problems = []
    tops = {k.split("/")[0] for k in rows}
    # Every engine folder needs a row of its own: the engine's libraries are made from them.
    engine_rows = {k for k in rows if k.startswith("engine/")}
    for top in sorted(tops):
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
            if any(part.startswith(".") or part == "build" for part in rel_dir.split("/")):
                dirnames[:] = []
                continue
            if top == "tests" and rel_dir.startswith("tests/fixtures"):
                dirnames[:] = []  # trees kept to show the checker's faults, not built
                continue
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                rel = f"{rel_dir}/{name}"
                row = row_of(rows, rel)
                if row is None:
                    continue
                parts = rel.split("/")
                if parts[0] == "engine" and len(parts) > 2 and "/".join(parts[:2]) not in engine_rows:
                    problems.append(f"{rel}: engine folder '{'/'.join(parts[:2])}' has no row in the layer list")
                    continue
                allowed = [row] + rows[row]
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if target.split("/")[0] not in tops:
                            continue  # a system header or a path relative to the file
                        ok = any(covers(a, target) for a in allowed)
                        if not ok:
                            problems.append(f"{rel}:{number}: includes \"{target}\", above its layer "
                                            f"'{row}' (it may include: {' '.join(rows[row]) or 'nothing'})")
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--layers", default=os.path.join(here, "layers.txt"))
    parser.add_argument("--stamp", help="file to touch when the check passes (for the build)")
    args = parser.parse_args()
    try:
        rows = read_layers(args.layers)
    except (OSError, ValueError) as e:
        print(f"include check: {e}", file=sys.stderr)
        return 2
    problems = check(args.root, rows)
    for p in problems:
        print(f"include check: {p}", file=sys.stderr)
    if problems:
        print(f"include check: {len(problems)} include(s) point up the layers", file=sys.stderr)
        return 1
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
