"""Reads the player's 8-bit RGB or RGBA PNG screenshots, and compares one with a reference picture.

As a program: screenshot_png.py <screenshot.png> <reference.png> [tolerance] [share]
passes when at least share of the pixels (0.995) are within tolerance (8) of the reference in every
colour channel, and prints the share and the worst pixels either way.
"""
import struct
import sys
import zlib


def read_png(path):
    """(width, height, rows) with rows top first, each a list of (r, g, b)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk[:13])
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("%s: not an 8-bit RGB or RGBA picture" % path)
    bpp = 3 if colour == 2 else 4
    raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def compare(shot_path, reference_path, tolerance=8, share=0.995):
    width, height, shot = read_png(shot_path)
    ref_width, ref_height, reference = read_png(reference_path)
    if (width, height) != (ref_width, ref_height):
        print("the screenshot is %d x %d, the reference %d x %d" % (width, height, ref_width, ref_height))
        return False
    off = []
    for y in range(height):
        for x in range(width):
            delta = max(abs(s - r) for s, r in zip(shot[y][x], reference[y][x]))
            if delta > tolerance:
                off.append((delta, x, y))
    within = 1.0 - len(off) / float(width * height)
    print("%.4f of the pixels are within %d of the reference (%.4f needed)" % (within, tolerance, share))
    for delta, x, y in sorted(off, reverse=True)[:5]:
        print("  (%d, %d) from the top: %s, reference %s" % (x, y, shot[y][x], reference[y][x]))
    return within >= share


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if len(arguments) not in (2, 3, 4):
        sys.exit(__doc__)
    tolerance = int(arguments[2]) if len(arguments) > 2 else 8
    share = float(arguments[3]) if len(arguments) > 3 else 0.995
    sys.exit(0 if compare(arguments[0], arguments[1], tolerance, share) else 1)
