#!/usr/bin/env bash
# Sets up a fresh Debian machine, checks the formatting, builds everything and runs every test:
# first the normal build (the family build, no ads), then the ad-supported build
# (-DPLAYHOUSE_ADS=ON: banner, interstitials, the rating prompt in play scenes, the five-second
# loading bar), then the family build's tests under the address and undefined-behaviour sanitizers.
# Then the desktop package (installed, started and removed) and the game in a browser.
# Usage: bash scripts/test.sh [--no-sanitize]   (PLAYHOUSE_NO_WEB=1: without the web build)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The sources keep the repository's style (.clang-format): a file that differs fails here, first.
bash scripts/format.sh --check
jobs=$(nproc 2>/dev/null || echo 2)
run() {  # build-dir extra-cmake-args...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}
run build -DPLAYHOUSE_ADS=OFF
# The ad-supported game: every test program again (only the ad facade, the shell and the whole
# game behave differently, but the engine is compiled with the other setting, so all are built).
run build-ads -DPLAYHOUSE_ADS=ON
# The benchmarks as a smoke run: each runs briefly, so a benchmark that no longer runs fails here.
# The whole-frame benchmark measures every scene at two sizes against the old renderer, a piled
# room and a 20,000-frame play (many minutes): its smoke run is one scene of each kind.
for bench in build/bench/*_bench; do
  [ -x "$bench" ] || continue
  filter=()
  [ "$(basename "$bench")" = scene_frame_bench ] &&
    filter=(--benchmark_filter='^(BM_SceneFrame/3\.KitchenLiving/1280x720/Now|BM_LogicFrame/3\.KitchenLiving|PiledRoom/1/)')
  "$bench" --benchmark_min_time=0.01 "${filter[@]}" >/dev/null || { echo "benchmark failed: $bench"; exit 1; }
done
# The desktop package: the .deb installs, starts headless in the menu and uninstalls.
bash scripts/package_test.sh build
# The game in a browser: scripts/web.sh builds the page (its first run installs emscripten and
# chromium and builds SDL for WebAssembly into build-web/deps, later runs reuse them), then the
# browser test plays it in headless Chromium. PLAYHOUSE_NO_WEB=1 leaves both out.
if [ -n "${PLAYHOUSE_NO_WEB:-}" ]; then
  echo "web: skipped (PLAYHOUSE_NO_WEB is set: the web build and its browser test are left out)"
else
  bash scripts/web.sh
  node tests/web/page_test.mjs
fi
if [ "${1:-}" != "--no-sanitize" ]; then
  run build-asan -DPLAYHOUSE_SANITIZE=ON -DPLAYHOUSE_ADS=OFF
  # The scene loader under libFuzzer (clang), for a bounded time over the committed corpus.
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLAYHOUSE_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j "$jobs" --target scene_fuzz
  mkdir -p build-fuzz/scratch
  build-fuzz/fuzz/scene_fuzz -max_total_time=30 -max_len=4096 -print_final_stats=0 build-fuzz/scratch fuzz/corpus \
    2>build-fuzz/fuzz.log || { tail -40 build-fuzz/fuzz.log; echo "the scene loader fuzzer found a crash"; exit 1; }
  # Every other parser of outside data (clips, sprite manifest, WAV, settings, replays, command
  # line, the promotion list, downloaded images) under libFuzzer, 15 s each, four at a time:
  # scripts/fuzz.sh runs them longer.
  FUZZ_JOBS=4 bash scripts/fuzz.sh 0.25 clip manifest wav settings replay options promo_list image || exit 1
fi
echo "all tests passed"
