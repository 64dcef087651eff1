#!/usr/bin/env python3
"""Writes the description of a town of <count> game objects without scripts, each with its
transform, and the level's scene and lightmap settings, for the packer.

    write-crowded-town.py <count> <output.json>
"""
import json
import sys

FIRST_GAME_OBJECT = 12
TRANSFORM_CLASS_ID = 4


def town(count):
    objects = []
    for i in range(1, count + 1):
        game_object = FIRST_GAME_OBJECT + (i - 1) * 2
        transform = game_object + 1
        objects.append(
            {
                "id": game_object,
                "class": "GameObject",
                "fields": {
                    "m_Component": [{"first": TRANSFORM_CLASS_ID, "second": transform}],
                    "m_Name": "Townsfolk %d" % i,
                    "m_IsActive": 1,
                },
            }
        )
        objects.append({"id": transform, "class": "Transform", "fields": {"m_GameObject": game_object}})
    objects.append({"id": 5, "class": "Scene", "fields": {}})
    objects.append({"id": 6, "class": "LightmapSettings", "fields": {}})
    return {"objects": objects}


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit():
        sys.exit(__doc__.strip())
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        json.dump(town(int(sys.argv[1])), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
