#!/bin/sh
# Draws the README's pictures of the game with the player, headless, into docs/images/:
# - fight.png: the game as it is played, at the end of Classes/tests/play/readme-fight.play: a new
#   installation's first character in the first stage's fight (against the game server the player
#   starts itself), its attack held, on the frame its combo's first step begins;
# - title.png: the title as a player sees it, at the end of Classes/tests/play/readme-title.play:
#   past its splash images and the menu's load (which takes its own time), its prompt showing;
# - harbour.png: the demo's harbour (MORVASK_LEVEL=Harbour) on its first frame.
# With --check it draws them beside the player in the build folder instead and fails unless each
# committed picture is what the player draws: within 8 of 255 in every channel on 99 % of the pixels
# (a level's first frame has a fixed time, but the particles' seeds are not fixed), or on the share
# a picture names (the fight's actors step a little differently from run to run).
# Each picture is drawn on a user data folder of its own, as a new installation.
# Usage: scripts/screenshot.sh [--check] [<morvask>]   (default: build/morvask)
set -eu
cd "$(dirname "$0")/.."
check=
if [ "${1:-}" = --check ]; then check=1; shift; fi
program=${1:-build/morvask}
[ -x "$program" ] || { echo "screenshot.sh: no player at $program (scripts/build.sh builds it)"; exit 1; }
status=0
users=$(mktemp -d)
trap 'rm -rf "$users"' EXIT
# <picture> <frames, or a play script whose last frame it keeps> <share> [<level>]
draw() {
  case $2 in
    *.play) length="--play $2" ;;
    *) length="--frames $2" ;;
  esac
  picture=docs/images/$1.png
  shot=$picture
  [ -z "$check" ] || shot=$(dirname "$program")/readme-$1.png
  rm -f "$shot"
  if ! out=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$users/$1" ${4:+MORVASK_LEVEL="$4"} "$program" \
             --headless $length --screenshot "$shot" 2>&1); then
    echo "$out"
    echo "screenshot.sh: the player failed drawing $picture"
    status=1
  elif [ -z "$check" ]; then
    echo "Wrote $picture"
  elif ! python3 Classes/tests/screenshot_png.py "$shot" "$picture" 8 "$3"; then
    echo "screenshot.sh: $picture is not what the player draws; scripts/screenshot.sh draws it again"
    status=1
  fi
}
draw fight Classes/tests/play/readme-fight.play 0.9
draw title Classes/tests/play/readme-title.play 0.99
draw harbour 1 0.99 Harbour
exit $status
