#!/usr/bin/env python3
"""Writes the item icons of the item table: for each category and grade that the table uses, an atlas
cell (a border of the grade's colour around the category's fill) and a kit button prefab drawn with
it, listed under the resource path the shop screen loads the icon of every item of that category and
grade from. The prefabs are expanded by tools/screen-layout, so an icon's objects are made as every
screen's are.

Usage: item-icons.py <icons.json> <objects.json>

The description names the item table and the C# sources whose enumerations and variant letters name
the icons' folders, so every name is read from the one place that holds it. The output holds
"objects" (the packer's) and "resources" (resource path -> prefab game object id).
"""
import importlib.util
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def load_layout_tool():
    path = os.path.join(HERE, "..", "screen-layout", "screen-layout.py")
    spec = importlib.util.spec_from_file_location("screen_layout", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class IconError(Exception):
    pass


def enumeration(source, name):
    """The members of a C# enumeration by value: {value: member name}."""
    match = re.search(r"enum\s+%s\s*\{(.*?)\}" % re.escape(name), source, re.S)
    if match is None:
        raise IconError("no enumeration %s" % name)
    return {int(value): member for member, value in re.findall(r"(\w+)\s*=\s*(\d+)", match.group(1))}


def variant_letters(source):
    match = re.search(r"SuffixCharacters\s*=\s*\"([^\"]*)\"", source)
    if match is None:
        raise IconError("no SuffixCharacters")
    return match.group(1)


def read_items(path):
    """(type, name key, category, race, grade) of every row of the item table."""
    rows = []
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.rstrip("\n").split("\t")
            try:
                rows.append((int(cells[0]), cells[1], int(cells[3]), int(cells[6]), int(cells[12])))
            except (IndexError, ValueError):
                raise IconError("%s:%d: not an item row" % (path, number))
    return rows


def icon_path(root, key, category, race, categories, races, letters):
    """The path the shop screen builds for an item's icon."""
    folder = root + categories[category] + "/"
    if category > 5:
        return folder + key + "_icon"
    name = key[:-2] if len(key) >= 2 and key[-2] == "_" and key[-1] in letters else key
    if category == 5:
        return folder + name + "_icon"
    return folder + races.get(race, str(race)) + "/" + name + "_icon"


def build(description, folder, layout_tool):
    def source(key):
        with open(os.path.join(folder, description[key]), encoding="utf-8") as text:
            return text.read()

    categories = enumeration(source("categories"), "ItemCategory")
    races = enumeration(source("races"), "eRaceID")
    letters = variant_letters(source("variants"))
    items = read_items(os.path.join(folder, description["items"]))
    border, cell = description["border"], description["cell"]
    frames = sorted({(category, grade) for _, _, category, _, grade in items})
    cells = []
    for category, grade in frames:
        fill = description["fill"].get(categories.get(category, ""))
        if fill is None:
            raise IconError("no fill colour for category %d" % category)
        edge = description["grades"][min(grade, len(description["grades"]) - 1)]
        cells.append(
            {
                "name": "icon-%d-%d" % (category, grade),
                "generate": "frame",
                "width": cell,
                "height": cell,
                "cells": border,
                "colors": [edge + [255], fill + [255]],
            }
        )
    atlas, material = description["firstId"], description["firstId"] + 1
    objects = [
        {
            "id": atlas,
            "class": "Texture2D",
            "atlas": {"width": 256, "padding": 1, "extrude": 1, "cells": cells},
            "fields": {"m_Name": "Item Icons"},
        },
        {
            "id": material,
            "class": "Material",
            "fields": {
                "m_Name": "Item Icons",
                "m_Shader": description["shader"],
                "m_SavedProperties": {
                    "m_TexEnvs": [
                        {
                            "first": {"name": "_MainTex"},
                            "second": {"m_Texture": atlas, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}},
                        }
                    ],
                    "m_Floats": [],
                    "m_Colors": [],
                },
            },
        },
    ]
    # One prefab a frame, under the paths of all its items; variants share a path, the first row's frame.
    paths = {}
    for item_type, key, category, race, grade in items:
        paths.setdefault(
            icon_path(description["folder"], key, category, race, categories, races, letters), (category, grade)
        )
    layout = {
        "firstId": material + 1,
        "atlas": atlas,
        "material": material,
        "scripts": description["scripts"],
        "prefabs": [
            {
                "resources": sorted(p for p, f in paths.items() if f == frame),
                "node": {
                    "name": "Icon %d %d" % frame,
                    "button": {"frame": "icon-%d-%d" % frame, "size": description["size"]},
                },
            }
            for frame in frames
        ],
    }
    expander = layout_tool.Expander(layout)
    for prefab in layout["prefabs"]:
        expander.prefab(prefab)
    return {"objects": objects + expander.objects, "resources": expander.resources}


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    layout_tool = load_layout_tool()
    try:
        with open(argv[1], encoding="utf-8") as source:
            description = json.load(source)
        result = build(description, os.path.dirname(os.path.abspath(argv[1])), layout_tool)
    except (OSError, ValueError, KeyError, IconError, layout_tool.LayoutError) as fault:
        sys.stderr.write("item-icons.py: %s: %s\n" % (argv[1], fault))
        return 1
    with open(argv[2], "w", encoding="utf-8") as output:
        json.dump(result, output, indent=1)
        output.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
