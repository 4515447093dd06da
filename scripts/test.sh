#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test: first the normal build,
# then the same tests under the address and undefined-behaviour sanitizers.
# Usage: bash scripts/test.sh [--no-sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
run() {  # build-dir extra-cmake-args...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}
run build
if [ "${1:-}" != "--no-sanitize" ]; then
  run build-asan -DPLAYHOUSE_SANITIZE=ON
fi
echo "all tests passed"
