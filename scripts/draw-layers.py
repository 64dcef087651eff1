#!/usr/bin/env python3
"""Draws docs/images/layers.svg, the architecture page's picture of the system's layers, from the
tables the build checks: the game's folders in their order (game/FolderOrder.txt), the managed engine
API, and the native layers of cmake/Layers.txt with their targets, lowest at the bottom.

    draw-layers.py            writes the picture
    draw-layers.py --check    fails unless the committed picture is what the tables draw
"""
import importlib.util
import os
import sys
from xml.sax.saxutils import escape

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
PICTURE = os.path.join(ROOT, "docs", "images", "layers.svg")
WIDTH, MARGIN, LINE = 960, 12, 15
CHAR, MONO = 6.6, 6.8  # generous widths of an 11-pixel sans-serif (DejaVu Sans) and monospace letter

found = importlib.util.spec_from_file_location("check_layers", os.path.join(ROOT, "scripts", "check-layers.py"))
check_layers = importlib.util.module_from_spec(found)
found.loader.exec_module(check_layers)


def wrap(text, width):
    lines, line = [], ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = word if not line else line + " " + word
    return lines + ([line] if line else [])


def game_folders(path):
    folders = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line and not line.startswith("allow ") and ":" in line:
                folders.append(line.split(":", 1)[0].strip())
    return folders


def bands():
    """(colour, title, description, names), top first."""
    table = check_layers.Table(os.path.join(ROOT, "cmake", "Layers.txt"))
    if table.faults:
        sys.exit("\n".join(table.faults))
    targets = [[] for _ in table.layers]
    for target, layer in table.layer_of.items():
        targets[layer].append(target)
    out = [
        (
            "#d7ecd0",
            "game (C#, game/)",
            "the game's script folders in their build order: each uses "
            "the engine API and the earlier folders its line in game/FolderOrder.txt names",
            game_folders(os.path.join(ROOT, "game", "FolderOrder.txt")),
        ),
        (
            "#e6dcf0",
            "managed engine API (C#, managed-api/)",
            "VarurIzorov.dll: the classes scripts use, "
            "whose internal calls reach the engine through the generated bindings",
            ["VarurIzorov.dll"],
        ),
    ]
    for number in reversed(range(len(table.layers))):
        name, description = table.layers[number]
        colour = "#fbe3c8" if number == 0 else "#d6e4f5"
        out.append((colour, "%d. %s" % (number + 1, name), description, sorted(targets[number])))
    return out


def draw():
    columns, mono = (int((WIDTH - 2 * MARGIN - 16) / w) for w in (CHAR, MONO))
    parts, y = [], MARGIN
    for colour, title, description, names in bands():
        said = wrap(description, columns)
        text = said + wrap(", ".join(names), mono)
        height = LINE * (len(text) + 1) + 10
        parts.append(
            '<rect x="%d" y="%d" width="%d" height="%d" rx="6" fill="%s" stroke="#556"/>'
            % (MARGIN, y, WIDTH - 2 * MARGIN, height, colour)
        )
        parts.append('<text x="%d" y="%d" font-weight="bold">%s</text>' % (MARGIN + 8, y + LINE + 2, escape(title)))
        for i, line in enumerate(text):
            style = ' fill="#334"' if i < len(said) else ' fill="#000" font-family="monospace"'
            parts.append('<text x="%d" y="%d"%s>%s</text>' % (MARGIN + 8, y + LINE * (i + 2) + 2, style, escape(line)))
        y += height + 6
    parts.append(
        '<text x="%d" y="%d" fill="#334">Each band uses only the bands below it; the build checks it '
        "(LayerCheck, GameFolderCheck).</text>" % (MARGIN, y + LINE - 2)
    )
    height = y + LINE + MARGIN
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
        'font-family="sans-serif" font-size="11">\n<rect width="100%%" height="100%%" fill="#fff"/>\n%s\n</svg>\n'
        % (WIDTH, height, WIDTH, height, "\n".join(parts))
    )


def main():
    picture = draw()
    if sys.argv[1:] == ["--check"]:
        with open(PICTURE, encoding="utf-8") as f:
            if f.read() != picture:
                sys.exit(
                    "docs/images/layers.svg is not what cmake/Layers.txt and game/FolderOrder.txt draw: "
                    "scripts/draw-layers.py draws it again"
                )
    elif sys.argv[1:]:
        sys.exit(__doc__.strip())
    else:
        with open(PICTURE, "w", encoding="utf-8") as f:
            f.write(picture)


if __name__ == "__main__":
    main()
