#!/usr/bin/env python3
"""Builds the publisher services' resource bundles into a player's Data folder.

Each folder <name>.bundle here is copied as it is (pages, string tables), except its images.json,
which describes the pictures drawn into PNG files beside them:
    { "<name>": { "size": [w, h], "fill": [r, g, b, a],
                  "marks": [ { "rect": [x, y, w, h], "color": [r, g, b, a] }, ... ] } }
Rectangles are in pixels from the top-left corner; colours are bytes.
Usage: make-bundles.py <source folder> <Data folder> <stamp file>
"""
import json
import shutil
import struct
import sys
import zlib
from pathlib import Path


def fail(message):
    sys.exit("make-bundles: " + message)


def colour(value, where):
    if not (isinstance(value, list) and len(value) == 4 and all(isinstance(c, int) and 0 <= c <= 255 for c in value)):
        fail(f"{where} needs four bytes [r, g, b, a]")
    return bytes(value)


def picture(name, description):
    size = description.get("size")
    if not (isinstance(size, list) and len(size) == 2 and all(isinstance(s, int) and 1 <= s <= 4096 for s in size)):
        fail(f'"{name}" needs a "size" of two numbers from 1 to 4096')
    width, height = size
    rows = [bytearray(colour(description.get("fill"), f'"{name}" fill') * width) for _ in range(height)]
    for mark in description.get("marks", []):
        rect = mark.get("rect")
        if not (isinstance(rect, list) and len(rect) == 4 and all(isinstance(v, int) and v >= 0 for v in rect)):
            fail(f'a mark of "{name}" needs a "rect" of four whole numbers')
        x, y, w, h = rect
        pixel = colour(mark.get("color"), f'a mark of "{name}"')
        for row in rows[y : min(height, y + h)]:
            end = min(width, x + w)
            if end > x:
                row[x * 4 : end * 4] = pixel * (end - x)
    return png(width, height, rows)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 4:
        fail("usage: make-bundles.py <source folder> <Data folder> <stamp file>")
    source, data, stamp = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    for bundle in sorted(source.glob("*.bundle")):
        target = data / bundle.name
        if target.exists():
            shutil.rmtree(target)
        for file in bundle.rglob("*"):
            if file.is_file() and file.name != "images.json":
                (target / file.relative_to(bundle)).parent.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(file, target / file.relative_to(bundle))
        images = bundle / "images.json"
        if images.exists():
            try:
                described = json.loads(images.read_text(encoding="utf-8"))
            except ValueError as error:
                fail(f"{images}: {error}")
            target.mkdir(parents=True, exist_ok=True)
            for name, description in described.items():
                (target / (name + ".png")).write_bytes(picture(name, description))
    stamp.write_text("made\n")


if __name__ == "__main__":
    main()
