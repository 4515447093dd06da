#!/usr/bin/env bash
# Formats the C++ sources with the repository's style (.clang-format), or checks them.
# Usage: bash scripts/format.sh          rewrite every tracked .cpp/.h in place
#        bash scripts/format.sh --check  list the files that differ and fail (the test command's check)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/setup.sh installs it)"; exit 1; }
# Test fixtures are data (a checker's tests name their lines): they keep their own layout.
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!:tests/fixtures/**')
if [ "${1:-}" = "--check" ]; then
  # clang-format names each file that differs in its "file:line:col: error" lines.
  mapfile -t bad < <(printf '%s\0' "${files[@]}" |
    xargs -0 -P "$(nproc)" -n 20 clang-format --dry-run --Werror 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
  if [ ${#bad[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${bad[@]}"
    echo "run: bash scripts/format.sh"
    exit 1
  fi
  echo "formatting: ${#files[@]} files match .clang-format"
else
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format -i
fi
