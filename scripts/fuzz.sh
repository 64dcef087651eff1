#!/usr/bin/env bash
# Runs every fuzz target for longer than the test script does: 600 seconds each, or the seconds
# given as the first argument, each run from a new random seed (the test script's runs keep one).
# Builds the libFuzzer targets in build-fuzz/, whose corpus folders keep what each run found for the
# next (an input a target crashed on goes, with its fix, into that target's regressions/ folder);
# then searches damaged game-server messages for as long in the managed test host (the managed tests
# run a short search of fixed seed). A message finding is printed with its seed and round, and
# replays with ZIRUZ_MESSAGE_FUZZ_SEED set to that seed. Last, the game server's own message search
# sends damaged and random messages to every handler of the real server for as long (seed
# ZIRUZ_SERVER_FUZZ_SEED, by default the time), a finding printed with its seed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
ZIRUZ_BUILD_DIR=build-fuzz ZIRUZ_BUILD_TARGETS="ziruz_fuzz_build packer-fixtures" scripts/build.sh \
  -DCMAKE_BUILD_TYPE=Debug -DZIRUZ_SANITIZE=ON -DZIRUZ_SANITIZE_THREADS=OFF -DZIRUZ_BUILD_TESTS=ON \
  -DZIRUZ_BUILD_CPP_TESTS=ON -DZIRUZ_BUILD_MANAGED=OFF -DZIRUZ_BUILD_BENCHMARKS=OFF -DZIRUZ_BUILD_FUZZERS=ON \
  -DZIRUZ_FUZZ_SECONDS="$seconds" -DZIRUZ_FUZZ_SEED=0 \
  -DZIRUZ_FUZZ_OPTIMIZATION=-O2
status=0
ctest --test-dir build-fuzz --output-on-failure --no-tests=error -j "$(nproc)" -L fuzz || status=1

# The managed tests' own folder, as scripts/test.sh builds it, so build/ stays as the user built it.
ZIRUZ_BUILD_DIR=build-managed ZIRUZ_BUILD_TARGETS=ziruz_managed_tests scripts/build.sh -DCMAKE_BUILD_TYPE=Debug \
  -DZIRUZ_SANITIZE=OFF -DZIRUZ_SANITIZE_THREADS=OFF -DZIRUZ_BUILD_TESTS=ON -DZIRUZ_BUILD_CPP_TESTS=OFF \
  -DZIRUZ_BUILD_MANAGED=ON -DZIRUZ_BUILD_BENCHMARKS=OFF
ZIRUZ_MESSAGE_FUZZ_SECONDS="$seconds" \
  build-managed/tools/managed-test-host/ManagedTestHost build-managed/Data/Managed/MessageSerializerTests.dll \
  -run=Morvask.Tests.DamagedMessageTests.LongSearch || status=1
/usr/bin/python3 game/net/server/tests/message_search.py build-managed/gameserver "$seconds" \
  "${ZIRUZ_SERVER_FUZZ_SEED:-$(date +%s)}" || status=1
exit $status
