#!/usr/bin/env bash
# Builds and runs every test. C++ tests run under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/); the managed tests run in their host from the plain build (build/),
# since the embedded runtime and the sanitizers clash.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# Every option is given, so a build folder configured otherwise by hand is put right. The plain
# build also compiles the benchmarks (without running them), so a change that breaks one fails here.
ZIRUZ_BUILD_DIR=build scripts/build.sh -DCMAKE_BUILD_TYPE=Debug -DZIRUZ_SANITIZE=OFF \
  -DZIRUZ_BUILD_TESTS=ON -DZIRUZ_BUILD_CPP_TESTS=OFF -DZIRUZ_BUILD_MANAGED=ON -DZIRUZ_BUILD_BENCHMARKS=ON
ZIRUZ_BUILD_DIR=build-sanitize scripts/build.sh -DCMAKE_BUILD_TYPE=Debug -DZIRUZ_SANITIZE=ON \
  -DZIRUZ_BUILD_TESTS=ON -DZIRUZ_BUILD_CPP_TESTS=ON -DZIRUZ_BUILD_MANAGED=OFF

status=0
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs" || status=1
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" -L managed || status=1
exit $status
