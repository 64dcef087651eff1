#!/bin/sh
# Runs the player for a few frames and checks what a user would see: the exit status, the level it
# loaded, its frame rate and the last frame's PNG at the screen's size.
# Usage: run-morvask.sh headless|window <morvask> <screenshot.png> <width> <height>
set -u
mode=$1 program=$2 shot=$3 width=$4 height=$5
rm -f "$shot"
if [ "$mode" = window ]; then
  out=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --window --frames 5 --screenshot "$shot" 2>&1)
else
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --frames 5 --screenshot "$shot" 2>&1)
fi
status=$?
echo "$out"
fail() { echo "FAILED: $1"; exit 1; }
[ $status -eq 0 ] || fail "exit status $status"
echo "$out" | grep -q "^Loaded level 0: 11 game objects (Harbour, Pier, Lighthouse, Main Camera, Sun, Water, Tower, Lamp, Lamp Light, Title, Sign)$" || fail "no level line"
echo "$out" | grep -q "^Ran 5 frames in [0-9.]* s: [0-9.]* frames per second$" || fail "no frame rate line"
python3 - "$shot" "$width" "$height" <<'PY' || fail "the screenshot is not a ${width} x ${height} PNG"
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
assert struct.unpack(">II", data[16:24]) == (int(sys.argv[2]), int(sys.argv[3])), struct.unpack(">II", data[16:24])
PY
# The harbour is drawn: the sky's clear colour above the horizon, the lit water below it.
python3 - "$shot" <<'PY' || fail "the screenshot does not show the harbour"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    chunk = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
    elif kind == b"IDAT":
        idat += chunk
    pos += 12 + length
assert depth == 8 and colour in (2, 6), (depth, colour)
bpp = 3 if colour == 2 else 4
raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (b if abs(p - b) <= abs(p - c) else c)][kind]
        line[i] = (line[i] + pred) & 255
    rows.append(line)
    prev = line
def pixel(x, y):
    return tuple(rows[y][x * bpp:x * bpp + 3])
sky, water = pixel(width // 2, height // 20), pixel(width // 2, height * 19 // 20)
assert all(abs(s - e) <= 8 for s, e in zip(sky, (140, 179, 217))), ("sky", sky)
assert water[2] > water[0] + 20 and water[2] > 40, ("water", water)
PY
