#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all (extra arguments go to every benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."
ZIRUZ_BUILD_DIR=build-bench scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DZIRUZ_BUILD_BENCHMARKS=ON \
  -DZIRUZ_BUILD_TESTS=OFF
for b in build-bench/bench/*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
