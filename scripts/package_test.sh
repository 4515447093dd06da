#!/usr/bin/env bash
# The desktop package, as a user meets it: makes the .deb from the build folder (cpack -G DEB),
# installs it with dpkg (as root, or through sudo), starts the installed game headless and checks
# that it found its assets where they were installed and drew the menu, then uninstalls it.
# Usage: bash scripts/package_test.sh [BUILD_DIR]   (default build; built already)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  else
    echo "package test: skipped (installing a .deb needs root or sudo without a password)"
    exit 0
  fi
fi
fail() { echo "package test: FAILED: $*"; exit 1; }
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { tail -20 "$build/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls -t "$build"/playhouse_*.deb | head -1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"${as_root[@]}" dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i $deb"; }
uninstall() { "${as_root[@]}" dpkg -r playhouse >"$work/remove.log" 2>&1; }
for f in /usr/bin/playhouse /usr/share/applications/io.playhouse.Playhouse.desktop \
  /usr/share/icons/hicolor/256x256/apps/io.playhouse.Playhouse.png \
  /usr/share/icons/hicolor/scalable/apps/io.playhouse.Playhouse.svg \
  /usr/share/metainfo/io.playhouse.Playhouse.metainfo.xml /usr/share/playhouse/built/sprites.json; do
  [ -e "$f" ] || { uninstall; fail "$f is not installed"; }
done
# From a folder that is not the source tree, with a data folder of its own.
(cd "$work" && playhouse --headless --frames 30 --size 1280x720 --data-dir "$work/data" \
  --screenshot "$work/menu.png" --dump-state "$work/state.json") >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; uninstall; fail "the installed game did not run"; }
grep -q "Assets from /usr/share/playhouse" "$work/run.log" || { cat "$work/run.log"; uninstall; fail "assets not read from /usr/share/playhouse"; }
if grep -q "Missing texture\|cannot load" "$work/run.log"; then cat "$work/run.log"; uninstall; fail "an installed asset is missing"; fi
[ -s "$work/menu.png" ] || { uninstall; fail "no screenshot"; }
grep -q '"1.MainMenu"' "$work/state.json" || { uninstall; fail "the installed game is not in the main menu"; }
uninstall || { cat "$work/remove.log"; fail "dpkg -r playhouse"; }
[ ! -e /usr/bin/playhouse ] && [ ! -d /usr/share/playhouse ] || fail "files left after dpkg -r"
echo "package test: $(basename "$deb") installed, started headless in the main menu with its installed assets, removed"
