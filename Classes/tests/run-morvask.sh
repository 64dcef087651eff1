#!/bin/sh
# Runs the player for a few frames and checks what a user would see: the exit status, the level it
# loaded, its frame rate and the last frame's PNG at the screen's size. A GL version (1 or 2) asks the
# player for that context only.
# Usage: run-morvask.sh headless|window <morvask> <screenshot.png> <width> <height> [gles]
# The game's boot goes on to the level MORVASK_LEVEL names: here the demo's harbour.
set -u
export MORVASK_LEVEL=Harbour
mode=$1 program=$2 shot=$3 width=$4 height=$5 gles=${6:-}
rm -f "$shot"
if [ "$mode" = window ]; then
  out=$("$(dirname "$0")/../../scripts/with-xvfb.py" -s "-screen 0 1280x1024x24" "$program" -v --window ${gles:+--gles "$gles"} --frames 5 \
        --screenshot "$shot" 2>&1)
else
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" -v ${gles:+--gles "$gles"} --frames 5 --screenshot "$shot" 2>&1)
fi
status=$?
echo "$out"
fail() { echo "FAILED: $1"; exit 1; }
[ $status -eq 0 ] || fail "exit status $status"
# A device that cannot run a script's effect switches it off with a warning, not an error.
echo "$out" | grep -q "^VarurIzorov.Debug:LogError" && fail "a script logged an error"
# The harbour is the first level, or the title scene that the game's boot scene goes on to, beside
# the boot's resident objects.
harbour="Harbour, Pier, Lighthouse, Main Camera, Sun, Water, Tower, Lamp, Lamp Light, Pier Lantern, Title, Caption Panel, Lamp Smoke, Sign, Sign Shadow, Meadow, Mooring Posts, Pier Dust, Pier Dust Floor, Torch, Sparks, Spark Floor, Lamp Trail, Lamp Beam, Spark Pops, Lantern Bearer, Deckhand, Deckhand Hips, Deckhand Left Leg, Deckhand Right Leg, Deckhand Left Arm, Deckhand Right Arm, Deckhand Shadow, Pine, Island Wind, Island Walker, Lighthouse Flag, Flag Pole, Sprite HUD, Sprite HUD Batcher, HUD Gem, HUD Coin, HUD Lamp, HUD Panel, HUD Panel Label, HUD Code, Tide Board, Boat, Boat Gangway, Boat Gangway Top, Lantern Bearer Cape, Harbour Watchman, UI Manager, Kit Demo Frames, Kit Demo, Kit Demo Camera"
echo "$out" | grep "^Loaded level" | tail -1 | grep -Eq "^Loaded level (0: 56 game objects \($harbour\)|1: [0-9]+ game objects \(.*$harbour.*\))$" || fail "no level line"
# The run ends 5 frames after the level's load, which took the boot scene's frames before them.
ran=$(echo "$out" | sed -n 's/^Ran \([0-9]*\) frames in [0-9.]* s: [0-9.]* frames per second$/\1/p')
[ -n "$ran" ] && [ "$ran" -ge 5 ] || fail "no frame rate line of 5 frames or more"
python3 - "$shot" "$width" "$height" <<'PY' || fail "the screenshot is not a ${width} x ${height} PNG"
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
assert struct.unpack(">II", data[16:24]) == (int(sys.argv[2]), int(sys.argv[3])), struct.unpack(">II", data[16:24])
PY
# The harbour is drawn: the sky's clear colour above the horizon, the lit water below it, and the
# lamp's smoke (grey, so its blue no longer stands out) in the sky above the lighthouse.
# Scripts ran when the boot scene went on to the harbour: then the island's terrain component draws it.
scripted=$(echo "$out" | grep -c "^Loaded level 1: ")
python3 - "$shot" "$(dirname "$0")" "$scripted" <<'PY' || fail "the screenshot does not show the harbour"
import sys
sys.path.insert(0, sys.argv[2])
from screenshot_png import read_png
width, height, rows = read_png(sys.argv[1])
def pixel(x, y):
    return tuple(rows[y][x][:3])
sky, water = pixel(width // 2, height // 20), pixel(width // 2, height * 19 // 20)
assert all(abs(s - e) <= 8 for s, e in zip(sky, (140, 179, 217))), ("sky", sky)
assert water[2] > water[0] + 20 and water[2] > 40, ("water", water)
column = [pixel(x, y) for x in range(width * 28 // 100, width * 38 // 100) for y in range(height // 64, height * 20 // 100)]
assert any(p[2] - p[0] < 25 for p in column), "no smoke above the lighthouse"
# The cloth flag on the lighthouse flies red and white left of the tower, where the sky is blue.
flag = [p for p in (pixel(x, y) for x in range(width * 24 // 100, width * 30 // 100)
                    for y in range(height * 24 // 100, height * 40 // 100)) if p[0] > 150 and p[1] < 110]
assert len(flag) > 100, ("no flag on the lighthouse", len(flag))
# The caption's nine-sliced panel: its gold frame keeps its 4 pixels at the left edge, its dark
# translucent centre dims the sky above the text; the pier lantern's halo brightens the water behind
# it well above the water beside the pier (which the lamp lights less where lighting is per vertex).
frame, centre = pixel(7, 20), pixel(150, 10)
assert frame[0] > frame[2] + 60, ("panel frame", frame)
assert sum(centre) < sum(sky) - 150, ("panel centre", centre, sky)
assert pixel(3, 20) == pixel(3, 60), ("the frame starts 6 pixels in", pixel(3, 20))
# The caption's text shows on its panel, drawn after the camera's image effects.
caption = [pixel(x, y) for x in range(20, 280) for y in range(14, 34)]
assert any(min(p) > 200 for p in caption), "no caption text on its panel"
band = range(height * 50 // 100, height * 53 // 100)
glow = max((pixel(x, y) for x in range(width * 58 // 100, width * 62 // 100) for y in band), key=sum)
beside = max((pixel(width * 45 // 100, y) for y in band), key=sum)
assert sum(glow) > sum(beside) + 120, ("no halo on the pier's lantern", glow, beside)
# The sign's blob shadow darkens the pier's planks under the sign well below their darker stripes.
shadow = min((pixel(x, y) for x in range(width * 60 // 100, width * 67 // 100) for y in range(height * 68 // 100, height * 72 // 100)), key=sum)
planks = min((pixel(x, height * 66 // 100) for x in range(width * 60 // 100, width * 67 // 100)), key=sum)
assert sum(shadow) < sum(planks) - 100, ("no blob shadow on the pier", shadow, planks)
# The island right of the pier, green where sky and water are blue (its splats per pixel, or its
# base map lit per vertex without fragment programs).
island = pixel(width * 85 // 100, height * 47 // 100)
assert sys.argv[3] == "0" or island[1] > island[2] + 30, ("no island", island)
# The island's nearest pine, a mesh tree: its crown green above its brown trunk.
crown, trunk = pixel(width * 885 // 1000, height * 39 // 100), pixel(width * 885 // 1000, height * 445 // 1000)
assert sys.argv[3] == "0" or (crown[1] > crown[0] + 40 and crown[1] > crown[2] + 30 and trunk[0] > trunk[1]), \
    ("no pine on the island", crown, trunk)
# The walker in its purple coat, on the island's slope left of the pines: its character controller
# stands it on the terrain collider, so it is seen above the shore, not sunk under the ground.
walker = [p for p in (pixel(x, y) for x in range(width * 70 // 100, width * 80 // 100)
                      for y in range(height * 38 // 100, height * 50 // 100)) if p[2] > p[1] + 50 and p[0] > p[1] + 30]
assert sys.argv[3] == "0" or len(walker) > 30, ("no walker on the island", len(walker))
PY
