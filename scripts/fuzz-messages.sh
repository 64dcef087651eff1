#!/usr/bin/env bash
# A long search for damaged game-server messages that the decoder mishandles (the managed test suite
# runs a short one of fixed seed). Usage: scripts/fuzz-messages.sh [seconds] [seed]; a finding is
# printed with its seed and round, and replays with that seed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DZIRUZ_BUILD_TESTS=ON -DZIRUZ_BUILD_MANAGED=ON >/dev/null
cmake --build build --target MessageSerializerTests
ZIRUZ_MESSAGE_FUZZ_SECONDS="${1:-600}" ZIRUZ_MESSAGE_FUZZ_SEED="${2:-}" \
  build/tools/managed-test-host/ManagedTestHost build/Data/Managed/MessageSerializerTests.dll \
  -run=Morvask.Tests.DamagedMessageTests.LongSearch
