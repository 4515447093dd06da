#!/usr/bin/env python3
"""Refuses an include that points up the layers.

Reads the layer list (tools/layers.txt: "folder: folders it may include") and every C++ source
and header of the repository, and reports each include of a project file that the including
file's row does not allow: quoted or angle-bracketed, from the repository root or relative to
the including file ("../render/SpriteRenderer.h" is read as the file it names). A source file
that no row covers is refused, and so is a file in an engine or game folder without a row of its
own. Exit status 0 when every include points down (or sideways within its own folder), 1 when one
does not, 2 when the list itself is broken.

With --trees DIR it also writes, for every row, the include folder the build gives the library
made from that row: DIR/<row with "/" as "_"> holding links to the folders the row reaches (its
own, the ones it names, and the ones those name in turn) and nothing else, so an include that
points up names a file the compiler cannot find.

usage: check_includes.py [--root DIR] [--layers FILE] [--stamp FILE] [--trees DIR]
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
# Folders whose every subfolder is a layer of its own (and needs its own row).
LAYERED_TOPS = ("engine", "game")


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


def skipped(rel_dir):
    """Folders that hold no built source: hidden ones, build folders, the checker's own fixtures."""
    parts = rel_dir.split("/")
    if any(part.startswith(".") or part.startswith("build") for part in parts if part != "."):
        return True
    return rel_dir == "tests/fixtures" or rel_dir.startswith("tests/fixtures/")


def resolve(root, rel, include, angle, tops):
    """The repository path an include names, or None for a system header.

    A quoted include is first looked for beside the including file (as the compiler does), so
    "../render/Camera.h" and "Local.h" become the repository paths they reach; otherwise, and for
    an angle-bracketed one, it names a path from the repository root when its first folder is one
    of the project's."""
    if not angle:
        beside = os.path.normpath(os.path.join(os.path.dirname(rel), include)).replace(os.sep, "/")
        if not beside.startswith("../") and os.path.isfile(os.path.join(root, beside)):
            return beside
    target = os.path.normpath(include).replace(os.sep, "/")
    return target if target.split("/")[0] in tops else None


def sources(root):
    """Every C++ source and header of the repository (repository paths, sorted)."""
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        if rel_dir != "." and skipped(rel_dir):
            dirnames[:] = []
            continue
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield name if rel_dir == "." else f"{rel_dir}/{name}"


def check(root, rows):
    problems = []
    tops = {k.split("/")[0] for k in rows}
    for rel in sources(root):
        row = row_of(rows, rel)
        parts = rel.split("/")
        if parts[0] in LAYERED_TOPS and len(parts) > 2 and "/".join(parts[:2]) not in rows:
            problems.append(f"{rel}: {parts[0]} folder '{'/'.join(parts[:2])}' has no row in the layer list")
            continue
        if row is None:
            problems.append(f"{rel}: folder '{os.path.dirname(rel) or '.'}' has no row in the layer list")
            continue
        allowed = [row] + rows[row]
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                include = m.group(1) or m.group(2)
                target = resolve(root, rel, include, m.group(2) is not None, tops)
                if target is None:
                    continue  # a system header
                if not any(covers(a, target) for a in allowed):
                    shown = f'"{include}"' if include == target else f'"{include}" (that is "{target}")'
                    problems.append(f"{rel}:{number}: includes {shown}, above its layer "
                                    f"'{row}' (it may include: {' '.join(rows[row]) or 'nothing'})")
    return problems


def reach(rows, row):
    """The folders a row's files may see through their includes: its own, the ones it names, and
    (because their headers include theirs) the ones those rows name, in turn; only the topmost of
    folders that lie inside one another is kept."""
    seen, todo = set(), [row]
    while todo:
        folder = todo.pop()
        if folder in seen:
            continue
        seen.add(folder)
        todo.extend(rows.get(folder, []))
        # A folder named whole brings the rows inside it (the top-level engine sees every engine folder).
        todo.extend(k for k in rows if covers(folder, k))
    return sorted(f for f in seen if not any(o != f and covers(o, f) for o in seen))


def tree_name(row):
    return row.replace("/", "_")


def write_trees(root, rows, out):
    """One include folder per row under `out` (see the module's help): links, rebuilt each time."""
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        remove_tree(os.path.join(out, name))
    for row in rows:
        base = os.path.join(out, tree_name(row))
        for folder in reach(rows, row):
            link = os.path.join(base, *folder.split("/"))
            os.makedirs(os.path.dirname(link), exist_ok=True)
            os.symlink(os.path.join(os.path.abspath(root), *folder.split("/")), link, target_is_directory=True)


def remove_tree(path):
    """Removes a generated tree: its links are unlinked, never followed."""
    if os.path.islink(path) or not os.path.isdir(path):
        os.unlink(path)
        return
    for name in os.listdir(path):
        remove_tree(os.path.join(path, name))
    os.rmdir(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--layers", default=os.path.join(here, "layers.txt"))
    parser.add_argument("--stamp", help="file to touch when the check passes (for the build)")
    parser.add_argument("--trees", help="folder to write every row's include folder into (for the build)")
    args = parser.parse_args()
    try:
        rows = read_layers(args.layers)
    except (OSError, ValueError) as e:
        print(f"include check: {e}", file=sys.stderr)
        return 2
    if args.trees:
        write_trees(args.root, rows, args.trees)
        return 0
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
