#!/usr/bin/env bash
# A long soak of the restless child: N input events (default 1,000,000) in each build that is
# there (build/, the ad-supported build-ads/ and the sanitizer build build-asan/), spread over every
# shipped scene and fresh seeds, SOAK_JOBS runs at a time (default 4); then the settings store's
# pulled-plug test 10,000 times. Prints the events, the seeds and every failure with the command
# that replays it.
# Usage: bash scripts/soak.sh [N]     (build first: see scripts/test.sh)
# SOAK_FRAMES sets the frames of one run (default 18000, five minutes of play); every frame is drawn
# too (the SDL software renderer runs: its crashes show up as failures), SOAK_DRAW=0 skips drawing;
# SOAK_BUILDS="build-asan" picks the builds. A failure's recording replays under the same rules with
# scripts/monkey_replay.sh; keep it in tests/fixtures/monkey/seeds/ once its fault is mended.
set -uo pipefail
cd "$(dirname "$0")/.."
target=${1:-1000000}
jobs=${SOAK_JOBS:-4}
frames=${SOAK_FRAMES:-18000}
export MONKEY_DRAW=${SOAK_DRAW:-1}
# Phones and tablets, narrow and wide.
export MONKEY_SIZES=${SOAK_SIZES:-"1280x720 1024x768 2520x1080 800x600 2048x1536 720x1280"}
status=0
for build in ${SOAK_BUILDS:-build build-ads build-asan}; do
  game=$build/app/game
  [ -x "$game" ] || { echo "soak: $game not built, skipped"; continue; }
  out=$build/soak
  rm -rf "$out"; mkdir -p "$out"
  events=0; runs=0; failed=0; seed=1000; first=$seed
  start=$(date +%s)
  while [ "$events" -lt "$target" ]; do
    # A batch of seeds in parallel; each runs on every shipped scene.
    batch=$(seq "$seed" $((seed + jobs * 2 - 1)))
    seed=$((seed + jobs * 2))
    results=$(printf '%s\n' $batch | xargs -P "$jobs" -I{} bash scripts/monkey.sh "$game" "$out/{}" "$frames" {})
    while IFS= read -r line; do
      case "$line" in
        "monkey: "*)
          set -- $line
          runs=$((runs + $2)); events=$((events + $4)); failed=$((failed + $6)) ;;
        FAILED*|"  replay:"*) echo "$line" ;;
      esac
    done <<<"$results"
    echo "soak $build: $events events so far, $failed failed" >&2
  done
  secs=$(( $(date +%s) - start ))
  echo "soak $build: $events events, seeds $first..$((seed - 1)), $runs runs, $failed failed, ${secs}s"
  [ "$failed" -eq 0 ] || status=1
  # The pulled plug: a writing child killed at random moments, the file always whole.
  tests=$build/tests/engine_tests
  if [ -x "$tests" ]; then
    if PLAYHOUSE_KILL_ROUNDS=10000 "$tests" --gtest_filter='SettingsKillTest.*' >"$out/kill.log" 2>&1 &&
       grep -q '^\[  PASSED  \] 1 test' "$out/kill.log"; then
      echo "soak $build: settings store killed 10000 times mid-write, every file whole"
    else
      tail -20 "$out/kill.log"; echo "soak $build: the settings store kill test FAILED"; status=1
    fi
  fi
done
exit $status
