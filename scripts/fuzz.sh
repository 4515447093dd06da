#!/usr/bin/env bash
# Runs every fuzz target (libFuzzer, clang, undefined behaviour stops the run) for MINUTES each
# (default 1), FUZZ_JOBS at a time (default 4), over its committed corpus; new inputs go to
# build-fuzz/scratch_<target>, crashes to build-fuzz/artifacts/. Prints each target's executions,
# executions per second and crashes; exits non-zero when any target found a crash, hang or
# out-of-memory (keep its input in the target's corpus once the bug is fixed).
# Usage: bash scripts/fuzz.sh [MINUTES] [TARGET...]     (TARGET: scene clip manifest wav settings replay options promo_list image)
set -uo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-1}; shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene clip manifest wav settings replay options promo_list image)
jobs=${FUZZ_JOBS:-4}
seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60); print (s < 1 ? 1 : s) }')
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLAYHOUSE_FUZZ=ON >/dev/null || exit 1
cmake --build build-fuzz -j "$jobs" --target all_fuzz >/dev/null || { echo "fuzz: the build failed"; exit 1; }
mkdir -p build-fuzz/artifacts
run_one() {  # target seconds
  local t=$1 s=$2 corpus=fuzz/corpora/$1
  [ "$t" = scene ] && corpus=fuzz/corpus
  local maxlen=4096  # a promotion list and a downloaded picture are longer than a scene snippet
  [ "$t" = promo_list ] && maxlen=8192
  [ "$t" = image ] && maxlen=16384
  mkdir -p "build-fuzz/scratch_$t"
  build-fuzz/fuzz/${t}_fuzz -max_total_time="$s" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$t-" "build-fuzz/scratch_$t" "$corpus" >"build-fuzz/fuzz_$t.log" 2>&1
  local code=$?
  local runs rate
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/fuzz_$t.log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "build-fuzz/fuzz_$t.log" | tail -1)
  if [ $code -eq 0 ]; then
    echo "fuzz $t: ${runs:-?} runs in ${s}s, ${rate:-?} per second, 0 crashes"
  else
    echo "fuzz $t: CRASH (exit $code) after ${runs:-?} runs: $(ls -t build-fuzz/artifacts/$t-* 2>/dev/null | head -1)"
    grep -m3 -E "ERROR|runtime error|SUMMARY" "build-fuzz/fuzz_$t.log" | sed 's/^/  /'
  fi
  return $code
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {} '"$seconds" >build-fuzz/fuzz_summary.txt
status=$?
sort build-fuzz/fuzz_summary.txt
[ $status -eq 0 ] && echo "fuzz: every target ran ${seconds}s with no crash" || echo "fuzz: a target crashed"
exit $status
