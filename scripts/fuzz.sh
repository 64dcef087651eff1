#!/usr/bin/env bash
# Runs every fuzz target for longer than the test script does: 600 seconds each, or the seconds
# given as the first argument. Builds them in build-fuzz/, whose corpus folders keep what each run
# found for the next.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
ZIRUZ_BUILD_DIR=build-fuzz ZIRUZ_BUILD_TARGETS="ziruz_fuzz_build packer-fixtures" scripts/build.sh \
  -DCMAKE_BUILD_TYPE=Debug -DZIRUZ_SANITIZE=ON -DZIRUZ_SANITIZE_THREADS=OFF -DZIRUZ_BUILD_TESTS=ON \
  -DZIRUZ_BUILD_CPP_TESTS=ON -DZIRUZ_BUILD_MANAGED=OFF -DZIRUZ_BUILD_BENCHMARKS=OFF -DZIRUZ_BUILD_FUZZERS=ON \
  -DZIRUZ_FUZZ_SECONDS="$seconds"
ctest --test-dir build-fuzz --output-on-failure --no-tests=error -j "$(nproc)" -L fuzz
