#!/usr/bin/env bash
# Makes the screenshots of docs/screens again from the commands written in docs/screens/README.md
# (that page is the one list of them). Every run starts from a data folder of its own holding a
# returning player's settings (the privacy policy accepted, no rating due), so no first-start card
# or rating popup stands in front of what the picture shows; a command that names its own data
# folder keeps it. Build first (scripts/play.sh or the test command).
# Usage: bash scripts/screens.sh [text]   (only the commands containing `text`)
set -euo pipefail
cd "$(dirname "$0")/.."
filter="${1:-}"
[[ -x build/app/game ]] || { echo "build/app/game is missing: build first" >&2; exit 2; }

# Pictures of the ad-supported build come from build-ads/ (cmake -B build-ads -DPLAYHOUSE_ADS=ON);
# without it they are left as they are, with a line saying so.
skip=""

work=$(mktemp -d)
server=""
cleanup() {
  if [[ -n "$server" ]]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The game, with a fresh returning player's data folder unless the command names one itself.
game() { run_game ./build/app/game "$@"; }
game_ads() { run_game ./build-ads/app/game "$@"; }
run_game() {
  local bin=$1
  shift
  local args=("$@")
  if [[ " $* " == *" --headless "* && " $* " != *" --data-dir "* ]]; then
    local dir
    dir=$(mktemp -d -p "$work")
    printf '# settings v1\nConsentSet=1\nAdsConsentGiven=1\nPolicyOff=100\n# end\n' > "$dir/settings.txt"
    args+=(--data-dir "$dir")
  fi
  # The same pictures every time: the game's own seed (a replay brings the one it kept).
  if [[ " $* " == *" --headless "* && " $* " != *" --seed "* && " $* " != *" --replay "* ]]; then
    args+=(--seed 12345)
  fi
  if ! "$bin" "${args[@]}" > "$work/last.log" 2>&1; then
    echo "failed: $bin ${args[*]}" >&2
    tail -5 "$work/last.log" >&2
    return 1
  fi
}

mapfile -t commands < <(python3 tools/screen_commands.py docs/screens/README.md)
ran=0
for cmd in "${commands[@]}"; do
  if [[ "$cmd" == build/tools/promoserver* ]]; then
    if [[ -z "$server" ]]; then
      build/tools/promoserver --dir tools/promoserver/sample --port 8765 > "$work/promo.log" 2>&1 &
      server=$!
      sleep 1
    fi
    continue
  fi
  shot=$(grep -o 'docs/screens/[^ ";]*\.png' <<< "$cmd" | head -1 || true)
  if [[ -n "$shot" && "$skip" == *" $(basename "$shot") "* ]]; then continue; fi
  if [[ -n "$filter" && "$cmd" != *"$filter"* ]]; then continue; fi
  if [[ "$cmd" == ./build-ads/* && ! -x build-ads/app/game ]]; then
    echo "screens: build-ads/app/game is missing, $(basename "$shot") left as it is" >&2
    continue
  fi
  # Runs of the game become the wrapper above; `$(./build/app/game --list-scenes)` stays as it is.
  run=$(sed -E 's#(^|; |do )\./build/app/game --headless#\1game --headless#g; s#(^|; |do )\./build-ads/app/game --headless#\1game_ads --headless#g' <<< "$cmd")
  eval "$run"
  ran=$((ran + 1))
done
echo "screens: $ran commands run"
