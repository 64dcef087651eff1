#!/bin/sh
# Runs the player for its first frame on the given data and compares the screenshot with the
# reference picture: |difference| within 8 of 255 (or the tolerance given) in every channel on 99.5 %
# of the pixels (or the share given), and none beyond the limit when one is given. The first frame's
# time is fixed, so the turning lighthouse stands where the reference draws it. A GL version (1 or 2)
# asks the player for that context only.
# Usage: compare-morvask.sh headless|window <morvask> <app folder> <screenshot.png> <reference.png>
#        [gles [tolerance [share [limit]]]]
set -u
mode=$1 program=$2 app=$3 shot=$4 reference=$5 gles=${6:-} tolerance=${7:-8} share=${8:-0.995} limit=${9:-255}
rm -f "$shot"
if [ "$mode" = window ]; then
  out=$("$(dirname "$0")/../../scripts/with-xvfb.py" -s "-screen 0 1280x1024x24" "$program" --window --app "$app" ${gles:+--gles "$gles"} \
        --frames 1 --screenshot "$shot" 2>&1)
else
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --headless --app "$app" ${gles:+--gles "$gles"} \
        --frames 1 --screenshot "$shot" 2>&1)
fi
status=$?
[ $status -eq 0 ] || { echo "$out"; echo "FAILED: exit status $status"; exit 1; }
python3 "$(dirname "$0")/screenshot_png.py" "$shot" "$reference" "$tolerance" "$share" "$limit" || { echo "FAILED: the frame is not the reference harbour"; exit 1; }
