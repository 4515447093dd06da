#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game and starts it in a window.
# Any arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target game
exec ./build/app/game "$@"
