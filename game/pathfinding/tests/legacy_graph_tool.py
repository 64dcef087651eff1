#!/usr/bin/env python3
"""An independent writer of the pathfinding kit's older graph files, for its tests.

  legacy_graph_tool.py VERSION DAMAGE FILE   writes a file of that kit version (3.0.3 to 3.2.0) holding a
                                             4 x 3 grid, two waypoints linked to it and a two-triangle mesh,
                                             damaged as DAMAGE says ("none" for a sound file), and prints as
                                             JSON what a reader must find in it

The layout: int32 position of the bookmark table; sections; the table (int32 count, then name and
int32 position pairs). Texts are a 7-bit-group length and UTF-8 bytes. Keyed values sit at the
bookmark "<prefix>:<key>" as a tag byte (1: a value follows) and the value; a nested settings object
puts its own values under the prefix "<prefix><key>.".
"""
import json
import struct
import sys

WALKABLE = 1 << 23
NODES, LINKS, COSTS, POSITIONS, PACKED = 1, 2, 4, 8, 16


def text(s):
    data = s.encode("utf-8")
    n, out = len(data), bytearray()
    while True:
        b = n & 0x7F
        n >>= 7
        out.append(b | (0x80 if n else 0))
        if not n:
            return bytes(out) + data


class File:
    def __init__(self):
        self.body = bytearray(b"\0\0\0\0")
        self.bookmarks = []

    def mark(self, name):
        self.bookmarks.append((name, len(self.body)))

    def put(self, fmt, *values):
        self.body += struct.pack("<" + fmt, *values)

    def text(self, s):
        self.body += text(s)

    def value(self, prefix, key, fmt, *values):
        self.mark(prefix + ":" + key)
        self.put("B", 1)
        if fmt == "s":
            self.text(values[0])
        else:
            self.put(fmt, *values)

    def finish(self, damage):
        table = len(self.body)
        self.put("i", len(self.bookmarks))
        for name, position in self.bookmarks:
            self.text(name)
            self.put("i", position)
        struct.pack_into("<i", self.body, 0, table if damage != "table-outside" else len(self.body) + 100)
        return bytes(self.body)


def write(version, damage, path):
    old = tuple(int(p) for p in version.split(".")) < (3, 0, 6)
    f = File()
    ids = [
        "0000000000000011-0000000000000012",
        "0000000000000021-0000000000000022",
        "0000000000000031-0000000000000032",
    ]
    f.mark("header")
    f.text(version if damage != "bad-version" else "three")
    f.put("i", 3)
    for i in ids:
        f.text(i)
    f.put("i", NODES | LINKS | COSTS | POSITIONS)
    f.put("ii", 3, 3 if damage != "counts-differ" else 2)

    # Graph 0, a grid: 4 x 3 unit cells round the origin; older files spell its class without the second l.
    f.mark("graph0")
    f.text("Pathfinding.GridCelGraph" if old else "Pathfinding.GridCellGraph")
    f.text(ids[0])
    f.put("?", False)
    f.value("0", "requestedSize", "ff", 4, 3)
    f.value("0", "allowCornerCutting", "?", True)
    f.value("0", "neighbourMode", "i", 0)
    f.value("0", "rotation", "fff", 0, 0, 0)
    f.value("0", "cellSize", "f", 1)
    f.mark("0:probe")
    f.put("B", 1)
    f.value("0probe.", "probeDiameter", "f", 0.75)
    f.value("0probe.", "obstacleLayers", "i", 256)
    f.value("0", "center", "fff", 0, 0, 0)
    f.value("0", "maxStep", "f", 0.5)
    if not old:
        f.value("0", "stepAxis", "i", 2)
        f.value("0", "xStretch", "f", 1)
    heights = [[0.0, 1.75, -1.75, 0.5], [0.0, 0.0, 2.0, 0.0], [0.0, 0.0, 0.0, 3.25]]
    grid_flags = [WALKABLE | (1 << 1 if x < 3 else 0) | ((x + z) % 3) << 9 for z in range(3) for x in range(4)]
    grid_penalties = [0] * 6 + [500] * 6
    # Graph 1, waypoints.
    f.mark("graph1")
    f.text("Pathfinding.WaypointGraph")
    f.text(ids[1])
    f.put("?", False)
    f.value("1", "maxLinkLength", "f", 7.5)
    f.value("1", "waypointTag", "s", "Finish")
    f.value("1", "checkLineOfSight", "?", False)
    # Graph 2, a mesh of two triangles sharing an edge.
    if damage != "missing-settings":
        f.mark("graph2")
        f.text("Pathfinding.TriangleMeshGraph" if damage != "not-a-graph" else "Pathfinding.PathfindingEngine")
        f.text(ids[2])
        f.put("?", False)
        f.value("2", "offset", "fff", 10, 0, 0)
        f.value("2", "rotation", "fff", 0, 0, 0)
        f.value("2", "scale", "f", 1)
        mesh_vertices = [(0, 0, 0), (0, 0, 1), (1, 0, 0), (1, 0, 1)]
        mesh_indices = [0, 1, 2, 2, 1, 3] if damage != "mesh-index" else [0, 1, 9, 2, 1, 3]
        f.put("ii", len(mesh_vertices), len(mesh_indices))
        for v in mesh_vertices:
            f.put("fff", *v)
        f.put("i" * len(mesh_indices), *mesh_indices)

    # Node sections.
    f.mark("nodes0")
    f.put("i", NODES | LINKS | COSTS | PACKED)
    f.put("i", 12 if damage != "huge-node-count" else 0x7FFFFFF0)
    f.mark("0n:data")
    f.put("?", False)
    for row in heights:
        for h in row:
            f.put("h", int(h))
    f.mark("0n:tail")
    if damage == "zero-run":
        f.put("Bi", 0, 7)
    f.put("Bi", 6, 0)
    f.put("Bi", 6, 500)
    # Flag words that change from node to node take a run each.
    for flags in grid_flags:
        f.put("Bi", 1, flags)
    for i in range(12):
        links = [(1 << 26 | 0, 3000)] if i == 0 else []
        if damage == "bad-link-graph" and i == 1:
            links = [(40 << 26 | 0, 1)]  # graph 40 of 3; as a signed int32 below
        f.put("B", len(links))
        for packed, cost in links:
            f.put("Ii", packed, cost)
            f.put("?", packed >> 26 != 0)
    f.mark("nodes1")
    f.put("i", NODES | LINKS | COSTS | POSITIONS)
    f.put("i", 2)
    f.mark("1n:data")
    f.mark("1n:tail")
    waypoint_positions = [(-5000, 0, 0), (5000, 0, 0)]
    for i, p in enumerate(waypoint_positions):
        f.put("iii", *p)
        f.put("ii", 0, WALKABLE)
        # Waypoint 0 links to waypoint 1 and to grid node 5, asking for the reverse link.
        links = [(1 << 26 | 1, 10000, None), (0 << 26 | 5, 2500, True)] if i == 0 else [(1 << 26 | 0, 10000, None)]
        f.put("B", len(links))
        for packed, cost, reverse in links:
            f.put("ii", packed, cost)
            if reverse is not None:
                f.put("?", reverse)
    if damage != "missing-settings":
        f.mark("nodes2")
        f.put("i", NODES | LINKS | COSTS | POSITIONS)
        f.put("i", 2)
        f.mark("2n:data")
        f.put("iii", 0, 1, 2)
        f.put("iii", 2, 1, 3 if damage != "mesh-corner" else 11)
        f.put("i", 4)
        for v in [(10000, 0, 0), (10000, 0, 1000), (11000, 0, 0), (11000, 0, 1000)]:
            f.put("iii", *v)
        f.mark("2n:tail")
        for i, p in enumerate([(10333, 0, 333), (10667, 0, 667)]):
            f.put("iii", *p)
            f.put("ii", 0, WALKABLE)
            f.put("B", 1)
            f.put("ii", 2 << 26 | (1 - i), 471)

    # User links in the record form of the version.
    f.mark("links")
    f.put("i", 1)
    f.put("fff", 1, 0, 1)
    f.put("fff", 2, 0, 2)
    v = tuple(int(p) for p in version.split("."))
    if v >= (3, 0, 5):
        f.put("?", True)
    f.put("i", 77)
    f.put("?", True)
    f.put("f", 0)
    if v >= (3, 0, 4):
        f.put("i", 1)
    if v >= (3, 0, 6):
        f.put("???", False, False, True)
        f.put("I", 40)
    if damage == "text-length":
        f.mark("graph1")
        f.body += b"\xff\xff\xff\x07"
    data = f.finish(damage)
    with open(path, "wb") as out:
        out.write(data)
    return {
        "heights": heights,
        "gridFlags": grid_flags,
        "gridPenalties": grid_penalties,
        "waypoints": waypoint_positions,
    }


if __name__ == "__main__":
    print(json.dumps(write(sys.argv[1], sys.argv[2], sys.argv[3])))
