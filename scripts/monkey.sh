#!/usr/bin/env bash
# The restless child on every shipped scene: runs `game --monkey SEED` headless for each scene of
# the build list that is shipped, for each seed, and fails naming the seed, scene and frame of the
# first broken rule, with the recording that replays it.
# Usage: bash scripts/monkey.sh GAME_BINARY OUT_DIR FRAMES SEED...
# Set MONKEY_DRAW=1 to draw every frame as well (the software renderer then runs too), and
# MONKEY_SIZES="WxH ..." to spread the seeds over several screen sizes (default 1280x720).
set -uo pipefail
game=$1; out=$2; frames=$3; shift 3
mkdir -p "$out"
draw=(--no-draw)
[ "${MONKEY_DRAW:-0}" = 1 ] && draw=()
scenes=$("$game" --list-scenes) || { echo "monkey: $game --list-scenes failed"; exit 1; }
[ -n "$scenes" ] || { echo "monkey: no shipped scenes"; exit 1; }
read -r -a sizes <<<"${MONKEY_SIZES:-1280x720}"
failed=0; runs=0; events=0
for scene in $scenes; do
  for seed in "$@"; do
    runs=$((runs + 1))
    rec="$out/$scene.$seed.replay"
    data="$out/data.$scene.$seed"
    rm -rf "$data"
    size=${sizes[$(( seed % ${#sizes[@]} ))]}
    log=$("$game" --headless "${draw[@]}" --size "$size" --frames "$frames" --scene "$scene" \
          --monkey "$seed" --record "$rec" --data-dir "$data" 2>&1)
    code=$?
    line=$(printf '%s\n' "$log" | grep '^monkey ' | tail -1)
    n=$(printf '%s\n' "$line" | sed -n 's/.*: \([0-9]*\) events.*/\1/p')
    events=$((events + ${n:-0}))
    if [ $code -ne 0 ]; then
      failed=$((failed + 1))
      echo "FAILED: scene $scene seed $seed size $size (exit $code): ${line:-$(printf '%s\n' "$log" | tail -3)}"
      echo "  replay: $game --headless ${draw[*]} --size $size --frames $frames --scene $scene --monkey $seed --replay $rec"
    fi
  done
done
echo "monkey: $runs runs, $events events, $failed failed"
[ $failed -eq 0 ]
