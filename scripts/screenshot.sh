#!/bin/sh
# Draws the README's picture of the game: the player's first frame, headless, written to
# docs/images/morvask.png. With --check it draws the frame beside the picture's path in the build
# folder instead and fails unless the committed picture is what the player draws (within 8 of 255 in
# every channel on 99 % of the pixels: the first frame's time is fixed, but the particles' seeds are not).
# Usage: scripts/screenshot.sh [--check] [<morvask>]   (default: build/morvask)
set -eu
cd "$(dirname "$0")/.."
check=
if [ "${1:-}" = --check ]; then check=1; shift; fi
program=${1:-build/morvask}
picture=docs/images/morvask.png
[ -x "$program" ] || { echo "screenshot.sh: no player at $program (scripts/build.sh builds it)"; exit 1; }
if [ -n "$check" ]; then
  shot=$(dirname "$program")/readme-screenshot.png
else
  shot=$picture
fi
rm -f "$shot"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --headless --frames 1 --screenshot "$shot" 2>&1) ||
  { echo "$out"; echo "screenshot.sh: the player failed"; exit 1; }
if [ -n "$check" ]; then
  python3 Classes/tests/screenshot_png.py "$shot" "$picture" 8 0.99 ||
    { echo "screenshot.sh: $picture is not what the player draws; scripts/screenshot.sh draws it again"; exit 1; }
else
  echo "Wrote $picture"
fi
