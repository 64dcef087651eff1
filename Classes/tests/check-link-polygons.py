#!/usr/bin/env python3
# The scene names each off-mesh link's baked connection: its m_DtPolyRef is the one navbake wrote
# back into its copy of the scene. Usage: check-link-polygons.py <scene.json> <baked scene.json>
import json
import sys


def links(path):
    return {
        o["id"]: o["fields"].get("m_DtPolyRef")
        for o in json.load(open(path))["objects"]
        if o.get("class") == "OffMeshLink"
    }


scene, baked = links(sys.argv[1]), links(sys.argv[2])
if not scene or scene != baked:
    sys.exit("the scene's link polygons %s are not the baked ones %s" % (scene, baked))
