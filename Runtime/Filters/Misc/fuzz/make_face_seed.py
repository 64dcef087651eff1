#!/usr/bin/env python3
"""Writes the FreeType fuzz target's seed: a TrueType face of a few hundred bytes with outlines for
'A', 'V' and 'o', an empty space, a character map and a kerning pair (A, V), so that the search
starts from a face FreeType opens, renders and kerns."""
import struct
import sys


def glyph(points):
    """One closed contour of on-curve points, in font units."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    data = struct.pack(">hhhhh", 1, min(xs), min(ys), max(xs), max(ys))
    data += struct.pack(">HH", len(points) - 1, 0)
    data += bytes([1] * len(points))
    previous = 0
    for x in xs:
        data += struct.pack(">h", x - previous)
        previous = x
    previous = 0
    for y in ys:
        data += struct.pack(">h", y - previous)
        previous = y
    return data + b"\0" * (len(data) % 2)


def cmap(mapping):
    codes = sorted(mapping) + [0xFFFF]
    count = len(codes)
    search = 2 ** (count.bit_length() - 1)
    ends = b"".join(struct.pack(">H", c) for c in codes)
    starts = ends
    deltas = b"".join(struct.pack(">H", (mapping.get(c, 1) - c) % 65536) for c in codes)
    offsets = b"\0\0" * count
    body = struct.pack(">HHHH", 2 * count, 2 * search, search.bit_length() - 1, 2 * count - 2 * search)
    body += ends + b"\0\0" + starts + deltas + offsets
    table = struct.pack(">HHH", 4, 14 + len(body), 0) + body
    return struct.pack(">HHHHL", 0, 1, 3, 1, 12) + table


def main(path):
    outlines = [
        b"",
        glyph([(50, 0), (350, 700), (650, 0)]),
        glyph([(50, 700), (650, 700), (350, 0)]),
        glyph([(100, 0), (100, 500), (500, 500), (500, 0)]),
        b"",
    ]
    advances = [500, 700, 700, 600, 300]
    glyf = b"".join(outlines)
    loca = b""
    at = 0
    for outline in outlines:
        loca += struct.pack(">H", at // 2)
        at += len(outline)
    loca += struct.pack(">H", at // 2)
    tables = {
        b"head": struct.pack(
            ">LLLLHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0, 1000, 0, 0, 0, 0, 700, 700, 0, 8, 2, 0, 0
        ),
        b"hhea": struct.pack(
            ">LhhhHhhhhhhhhhhhH", 0x10000, 800, -200, 0, 700, 0, 0, 700, 1, 0, 0, 0, 0, 0, 0, 0, len(outlines)
        ),
        b"maxp": struct.pack(">LHHHHHHHHHHHHHH", 0x10000, len(outlines), 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        b"hmtx": b"".join(struct.pack(">Hh", a, 0) for a in advances),
        b"cmap": cmap({ord(" "): 4, ord("A"): 1, ord("V"): 2, ord("o"): 3}),
        b"loca": loca,
        b"glyf": glyf,
        b"kern": struct.pack(">HHHHHHHHHHh", 0, 1, 0, 20, 1, 1, 6, 0, 0, 1, 2) + struct.pack(">h", -120),
    }
    tags = sorted(tables)
    search = 2 ** (len(tags).bit_length() - 1)
    header = struct.pack(
        ">LHHHH", 0x10000, len(tags), 16 * search, search.bit_length() - 1, 16 * len(tags) - 16 * search
    )
    offset = 12 + 16 * len(tags)
    directory = b""
    body = b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sLLL", tag, 0, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    with open(path, "wb") as out:
        out.write(header + directory + body)


if __name__ == "__main__":
    main(sys.argv[1])
