"""Reads the player's 8-bit RGB or RGBA PNG screenshots, and compares one with a reference picture.

As a program: screenshot_png.py <screenshot.png> <reference.png> [tolerance] [share] [limit]
passes when at least share of the pixels (0.995) are within tolerance (8) of the reference in every
colour channel, and none beyond limit (255) when given, and prints the share and the worst pixels
either way. On failure the difference, four times over, is written beside the screenshot as
<screenshot>-difference.png.
"""
import struct
import sys
import zlib


def read_png(path):
    """(width, height, rows) with rows top first, each a list of (r, g, b)."""
    width, height, lines = read_png_lines(path)
    return width, height, [[tuple(line[3 * x : 3 * x + 3]) for x in range(width)] for line in lines]


def read_png_lines(path):
    """(width, height, lines) with lines top first, each the bytes of its pixels' r, g, b."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        chunk = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk[:13])
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("%s: not an 8-bit RGB or RGBA picture" % path)
    bpp = 3 if colour == 2 else 4
    raw, stride, lines, prev = zlib.decompress(idat), width * bpp, [], bytes(width * bpp)
    # Every byte's high bit, for adding two lines bytewise in one integer sum without carries.
    highs = int.from_bytes(b"\x80" * stride, "big")
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)]
        if kind == 2:
            a, b = int.from_bytes(line, "big"), int.from_bytes(prev, "big")
            line = ((((a & ~highs) + (b & ~highs)) ^ ((a ^ b) & highs)) & ((1 << (8 * stride)) - 1)).to_bytes(
                stride, "big"
            )
        elif kind in (1, 3, 4):
            line = bytearray(line)
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b, c = prev[i], prev[i - bpp] if i >= bpp else 0
                if kind == 1:
                    line[i] = (line[i] + a) & 255
                elif kind == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                else:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
            line = bytes(line)
        prev = line
        lines.append(line if bpp == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
    return width, height, lines


def write_png(path, width, rows):
    """Writes rows (top first, each a bytes-like of width RGB triples) as an 8-bit RGB PNG."""

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    with open(path, "wb") as out:
        out.write(
            b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b"")
        )


def compare(shot_path, reference_path, tolerance=8, share=0.995, limit=255):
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
    worst = max([delta for delta, _, _ in off] + [0])
    print("%.4f of the pixels are within %d of the reference (%.4f needed)" % (within, tolerance, share))
    if limit < 255:
        print("the largest difference is %d (%d allowed)" % (worst, limit))
    for delta, x, y in sorted(off, reverse=True)[:5]:
        print("  (%d, %d) from the top: %s, reference %s" % (x, y, shot[y][x], reference[y][x]))
    passed = within >= share and worst <= limit
    if not passed:
        difference = [
            bytearray(min(255, 4 * abs(s - r)) for sp, rp in zip(shot[y], reference[y]) for s, r in zip(sp, rp))
            for y in range(height)
        ]
        path = shot_path[:-4] if shot_path.endswith(".png") else shot_path
        write_png(path + "-difference.png", width, difference)
    return passed


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if len(arguments) not in (2, 3, 4, 5):
        sys.exit(__doc__)
    tolerance = int(arguments[2]) if len(arguments) > 2 else 8
    share = float(arguments[3]) if len(arguments) > 3 else 0.995
    limit = int(arguments[4]) if len(arguments) > 4 else 255
    sys.exit(0 if compare(arguments[0], arguments[1], tolerance, share, limit) else 1)
