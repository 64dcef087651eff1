#!/bin/sh
# Runs the harbour for 20 frames with the frame profile and checks its reports: those after the
# harbour's load cover its frames (a frame-rate report may split them), each in the profile's form,
# the harbour's frames took rendering time and tens of MiB of resident memory at least, and each
# report's slowest frame is no shorter than its average frame.
# Usage: profile-morvask.sh <morvask>
set -u
out=$(env -u DISPLAY -u WAYLAND_DISPLAY MORVASK_LEVEL=Harbour "$1" -v --headless --frames 20 --profile 2>&1)
status=$?
echo "$out" | grep -E '^(Loaded level|Frame profile|Ran )' | cut -c1-200
fail() { echo "FAILED: $1"; exit 1; }
[ $status -eq 0 ] || fail "exit status $status"
form='^Frame profile over [0-9]+ frames: [0-9.]+ ms a frame \(CPU [0-9.]+ ms\), script [0-9.]+, physics [0-9.]+, animation [0-9.]+, rendering [0-9.]+ ms; [0-9.]+ fixed steps a frame; resident [0-9.]+ MiB; slowest frame [0-9.]+ ms: script [0-9.]+, physics [0-9.]+, animation [0-9.]+, rendering [0-9.]+ ms$'
harbour=$(echo "$out" | sed -n '/^Loaded level [0-9]*: .*Harbour/,$p' | grep '^Frame profile')
[ -n "$harbour" ] || fail "no profile of the harbour"
echo "$harbour" | grep -Evq "$form" && fail "a report not in the profile's form"
frames=$(echo "$harbour" | awk '{ n += $4 } END { print n }')
[ "$frames" -ge 19 ] && [ "$frames" -le 20 ] || fail "the reports cover $frames frames, not the harbour's 20"
# The fields by name: the averages' rendering, the resident memory, the average and slowest frame.
fields=$(echo "$harbour" | sed -E 's/^.*: ([0-9.]+) ms a frame .* rendering ([0-9.]+) ms; .* resident ([0-9.]+) MiB; slowest frame ([0-9.]+) ms: .*$/\1 \2 \3 \4/')
echo "$fields" | awk '{ r += $2; m = $3 } END { exit !(r > 0 && m >= 20) }' ||
  fail "no rendering time or no resident memory"
# A report's slowest frame is at least its average one, less the moment from its last frame to it.
echo "$fields" | awk '{ if ($4 < 0.9 * $1) bad = 1 } END { exit bad }' ||
  fail "a slowest frame shorter than the average frame"
