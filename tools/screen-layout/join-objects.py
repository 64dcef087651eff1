#!/usr/bin/env python3
"""Appends the objects of packer descriptions to those of a first one, in the order given, and
writes the joined description (the first one's other keys kept). The build joins the prefabs the
game's screens and icons are made of into its resources' file: done here in one pass, where
joining object by object in the build's own script would take time quadratic in the objects.

Usage: join-objects.py <output.json> <first.json> <more.json>...
"""
import json
import sys


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        with open(argv[2], encoding="utf-8") as source:
            joined = json.load(source)
        for path in argv[3:]:
            with open(path, encoding="utf-8") as source:
                joined["objects"].extend(json.load(source)["objects"])
    except (OSError, ValueError, KeyError) as fault:
        sys.stderr.write("join-objects.py: %s\n" % fault)
        return 1
    ids = [o.get("id") for o in joined["objects"]]
    repeated = sorted({i for i in ids if i is not None and ids.count(i) > 1})
    if repeated:
        sys.stderr.write("join-objects.py: object ids used twice: %s\n" % repeated[:10])
        return 1
    text = json.dumps(joined, indent=1) + "\n"
    try:
        with open(argv[1], encoding="utf-8") as previous:
            if previous.read() == text:
                return 0
    except OSError:
        pass
    # Left alone when unchanged, so what the build packs from it is not packed again.
    with open(argv[1], "w", encoding="utf-8") as output:
        output.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
