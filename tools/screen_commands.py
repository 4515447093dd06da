"""Prints the screenshot commands of docs/screens/README.md, one per line: the page's indented
lines that start the game (the family build or the ad-supported one in build-ads/), a loop or the
promotion server, with continued lines joined and a `for ... done` loop kept whole (its lines
joined with "; ")."""
import sys

STARTS = ("./build/app/game", "./build-ads/app/game", "for ", "build/tools/promoserver")


def commands(text):
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        raw = lines[i]
        i += 1
        line = raw.strip()
        if not raw.startswith("    ") or not line.startswith(STARTS):
            continue
        command = line
        # A block goes on while its last line is continued or a loop in it is not closed yet.
        while i < len(lines) and (command.endswith("\\") or command.split().count("for") > command.count("done")):
            nxt = lines[i].strip()
            i += 1
            if command.endswith("\\"):
                command = command[:-1].rstrip() + " " + nxt
            elif command.endswith(" do"):
                command += " " + nxt
            else:
                command += "; " + nxt
        yield command


if __name__ == "__main__":
    for c in commands(open(sys.argv[1]).read()):
        print(c)
