#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all (extra arguments go to every benchmark); then
# the game server's load on loopback beside its asyncio echo reference (game/net/server/bench).
set -euo pipefail
cd "$(dirname "$0")/.."
ZIRUZ_BUILD_DIR=build-bench scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DZIRUZ_BUILD_BENCHMARKS=ON \
  -DZIRUZ_BUILD_TESTS=OFF
for b in build-bench/bench/*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
echo "== gameserver load"
records=$(mktemp -d)
trap 'rm -rf "$records"' EXIT
protoc --proto_path=game/net/messages/tests --python_out="$records" game/net/messages/tests/records.proto
/usr/bin/python3 game/net/server/bench/load.py "$records" 200
