#!/usr/bin/env bash
# Replays a restless-child recording under the checker's rules on the named scenes (default:
# every shipped scene), headless; fails naming the scene and the first broken rule.
# Usage: bash scripts/monkey_replay.sh GAME_BINARY REPLAY DATA_DIR [SCENE...]
# Set MONKEY_DRAW=1 to draw every frame as well.
set -uo pipefail
game=$1; replay=$2; data=$3; shift 3
draw=(--no-draw)
[ "${MONKEY_DRAW:-0}" = 1 ] && draw=()
scenes=("$@")
if [ ${#scenes[@]} -eq 0 ]; then
  mapfile -t scenes < <("$game" --list-scenes) || { echo "monkey_replay: $game --list-scenes failed"; exit 1; }
fi
failed=0
for scene in "${scenes[@]}"; do
  rm -rf "$data"
  log=$("$game" --headless "${draw[@]}" --scene "$scene" --monkey 1 --replay "$replay" --data-dir "$data" 2>&1)
  code=$?
  line=$(printf '%s\n' "$log" | grep '^monkey ' | tail -1)
  if [ $code -ne 0 ]; then
    failed=$((failed + 1))
    echo "FAILED: $scene (exit $code): ${line:-$(printf '%s\n' "$log" | tail -3)}"
  else
    echo "$scene: $line"
  fi
done
rm -rf "$data"
[ $failed -eq 0 ]
