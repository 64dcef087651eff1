#!/bin/sh
# Plays the packed game from a new installation as a careless person would, for a while: the player's
# monkey gives random input drawn from the seed, against the repository's game server, which the
# runner restarts and visits with a guest player as the monkey asks (Classes/tests/monkey_morvask.py).
# A failure is printed with its move and seed; the same seed draws the same moves again, and
# <folder>/monkey.play plays the very input once more (morvask --play).
# Usage: scripts/monkey.sh [--window] [seconds [seed [<morvask> [<folder>]]]]
#        (default: 600 seconds, a seed of the time, build/morvask, build/monkey)
set -eu
cd "$(dirname "$0")/.."
window=
[ "${1:-}" != --window ] || { window=--window; shift; }
seconds=${1:-600}
seed=${2:-$(date +%s)}
# shellcheck disable=SC2086 # the window flag is one word or none
exec /usr/bin/python3 Classes/tests/monkey_morvask.py $window --seconds "$seconds" "${3:-build/morvask}" "$seed" \
  "${4:-build/monkey}"
