#!/usr/bin/env bash
# A compile probe: the allowed form builds and the refused form does not, for the expected reason.
# usage: compile_probe_test.sh <build folder> <probe name> <text the compiler must print>
set -u
build=$1 probe=$2 expected=$3
if ! out=$(cmake --build "$build" --target "compile_probe.$probe.allowed" 2>&1); then
  printf '%s\n' "$out"
  echo "FAIL: the allowed form of $probe does not compile"
  exit 1
fi
if out=$(cmake --build "$build" --target "compile_probe.$probe.refused" 2>&1); then
  printf '%s\n' "$out"
  echo "FAIL: the refused form of $probe compiled"
  exit 1
fi
if ! grep -qF -- "$expected" <<<"$out"; then
  printf '%s\n' "$out"
  echo "FAIL: $probe failed to compile, but not with: $expected"
  exit 1
fi
echo "$probe: refused with \"$expected\""
