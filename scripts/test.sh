#!/usr/bin/env bash
# Checks the format of the C and C++ files, then builds and runs every test. C++ tests run under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/, which also checks the layers,
# links each library alone, runs each fuzz target briefly and runs the managed tests labelled
# "sanitized" in a sanitized host; it builds no benchmark, as no test runs one), the threaded ones
# under ThreadSanitizer too (build-tsan/); every managed test runs in its host from an unsanitized
# Debug build (build-managed/). Last, the docs are checked against the repository and the player
# built there. build/ stays as the user built it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

status=0
scripts/check-format.sh || status=1

# Every option is given, so a build folder configured otherwise by hand is put right.
ZIRUZ_BUILD_DIR=build-sanitize scripts/build.sh -DCMAKE_BUILD_TYPE=Debug \
  -DZIRUZ_SANITIZE=ON -DZIRUZ_SANITIZE_THREADS=OFF -DZIRUZ_BUILD_TESTS=ON -DZIRUZ_BUILD_CPP_TESTS=ON \
  -DZIRUZ_BUILD_MANAGED=ON -DZIRUZ_BUILD_BENCHMARKS=OFF -DZIRUZ_BUILD_FUZZERS=ON -DZIRUZ_FUZZ_SECONDS=10 \
  -DZIRUZ_FUZZ_OPTIMIZATION=-O0 -DZIRUZ_CHECK_LINKS=ON -DZIRUZ_SHARED_LIBRARIES=ON
# The fuzz targets' nested build runs a parallel build of its own: after the outer one, not beside it.
cmake --build build-sanitize --target ziruz_fuzz_build
ZIRUZ_BUILD_DIR=build-tsan ZIRUZ_BUILD_TARGETS=ziruz_threaded_tests scripts/build.sh \
  -DCMAKE_BUILD_TYPE=Debug -DZIRUZ_SANITIZE=OFF -DZIRUZ_SANITIZE_THREADS=ON -DZIRUZ_BUILD_TESTS=ON \
  -DZIRUZ_BUILD_CPP_TESTS=ON -DZIRUZ_BUILD_MANAGED=OFF -DZIRUZ_BUILD_BENCHMARKS=OFF -DZIRUZ_BUILD_FUZZERS=OFF \
  -DZIRUZ_CHECK_LINKS=OFF -DZIRUZ_SHARED_LIBRARIES=OFF
# The unsanitized build makes only what the managed tests run; Debug, as the compiler cache holds it.
ZIRUZ_BUILD_DIR=build-managed ZIRUZ_BUILD_TARGETS=ziruz_managed_tests scripts/build.sh -DCMAKE_BUILD_TYPE=Debug \
  -DZIRUZ_SANITIZE=OFF -DZIRUZ_SANITIZE_THREADS=OFF -DZIRUZ_BUILD_TESTS=ON -DZIRUZ_BUILD_CPP_TESTS=OFF \
  -DZIRUZ_BUILD_MANAGED=ON -DZIRUZ_BUILD_BENCHMARKS=OFF -DZIRUZ_CHECK_LINKS=OFF -DZIRUZ_SHARED_LIBRARIES=OFF

# A test that hangs fails after 15 minutes instead of holding the run.
run=(--output-on-failure --no-tests=error -j "$jobs" --timeout 900)
# A failed play's reasons stand at the end of its long output, which a short excerpt of the run's
# log leaves out: each ctest run adds its failed tests' reasons, from all their runs, here, before
# the next run of the same folder writes its logs over them; the run's last lines tell them again.
reasons=$(mktemp)
trap 'rm -f "$reasons"' EXIT
# Of the managed tests the sanitizer build runs only those labelled "sanitized"; build-managed/ runs
# them all.
scripts/ctest-reasons.sh "$reasons" build-sanitize "${run[@]}" -LE managed || status=1
scripts/ctest-reasons.sh "$reasons" build-sanitize "${run[@]}" -L sanitized || status=1
# The shell's frame test compares frames on a frozen clock, on which a little still moves: among the
# other threaded programs under ThreadSanitizer it now and then sees more move than it allows, so a
# failed one runs once more too.
scripts/ctest-reasons.sh "$reasons" build-tsan "${run[@]}" --repeat until-pass:2 -L threads || status=1
# The play scripts and the packed stages' tests walk a character in real frames: on a loaded machine
# one now and then runs out of time, so a failed one runs once more (both runs stay in the log). A
# play lasts as long as its script's clock whatever frames it gets, so two run to a core: the plays
# (the longest first) beside each other and beside the quick tests, which take the frames' time. At
# three to a core the stage walks and the coin pick-up ran out of time now and then.
scripts/ctest-reasons.sh "$reasons" build-managed "${run[@]}" -j $((2 * jobs)) --repeat until-pass:2 -L managed || status=1
# The docs against the repository: the player's options, the scripts and files they name.
scripts/check-docs.sh build-managed || status=1
cat "$reasons"
exit $status
