#!/bin/sh
# Plays a play script in the player against the repository's game server on 127.0.0.1, headless or
# (--window) in a window under a virtual X server, keeping its shots and log in a folder, and holds
# the shots to the pictures beside the script; --write-references draws those pictures again
# (Classes/tests/play_morvask.py); --guest plays a second script at the same time in a second player.
# The road is played again after a restart on what it left, on an installation without story stage 2's
# scene (play_morvask.py --without-scene), whose start meets the stage load error.
# Usage: scripts/play.sh [--window] [--write-references] [--guest <script.play>]
#                        [<morvask> [<script.play> [<folder>]]]
#        (default: build/morvask, Classes/tests/play/road.play, build/play)
set -eu
cd "$(dirname "$0")/.."
flags=
while [ $# -gt 0 ]; do
  case $1 in
    --window | --write-references) flags="$flags $1"; shift ;;
    --guest) flags="$flags $1 $2"; shift 2 ;;
    *) break ;;
  esac
done
# The road is followed by its restart unless another script is named.
[ $# -ge 2 ] || flags="$flags --restart Classes/tests/play/restart.play --without-scene Stage02"
# shellcheck disable=SC2086 # the flags are a list
exec /usr/bin/python3 Classes/tests/play_morvask.py $flags "${1:-build/morvask}" \
  "${2:-Classes/tests/play/road.play}" "${3:-build/play}"
