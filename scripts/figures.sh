#!/bin/sh
# Builds the Release player in build-bench/ (or the folder given) and prints the game's speed figures:
# the one-camera app beside Godot's empty scene (godot3-server, skipped when it is not installed),
# start-up to the title's first frame beside an empty level, the frame profiles of the menu before a
# battle and after it, of the busiest stretch of story stages 1 and 2 (stage 1 also on one core), a
# tower floor and a room battle, of the shop's opening and of the harbour, and the resident memory
# (Classes/bench/game_figures.py).
# Usage: scripts/figures.sh [<build folder>] [launches]
set -eu
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
ZIRUZ_BUILD_DIR=$dir ZIRUZ_BUILD_TARGETS="morvask demo-data startup-bench-data game-server" scripts/build.sh \
  -DCMAKE_BUILD_TYPE=Release -DZIRUZ_BUILD_BENCHMARKS=ON
exec /usr/bin/python3 Classes/bench/game_figures.py "$dir/morvask" "$dir/Classes/bench/empty-app" ${2:+"$2"}
