#!/usr/bin/env python3
"""An independent reader and writer of the pathfinding kit's graph archives, for its tests.

  graph_archive_tool.py read ARCHIVE     prints the archive as JSON: entry names in order, the checksum
                                         over the entries, the manifest and every graph's nodes and links
  graph_archive_tool.py write ARCHIVE    writes a small archive (a 4 x 3 grid and a waypoint graph linked
                                         to it) and prints, as JSON, what a reader must find in it

Node data: marker 1, n (x, y, z) int32, marker 2, n uint32 penalties, marker 3, n uint32 flags.
Node links: per node a uint16 count, then (int32 global node index, int32 cost) pairs.
The checksum is the reflected CRC-32 running value over the entries in order, without its final
inversion: the inverted binascii.crc32 of their concatenation.
"""
import binascii
import json
import struct
import sys
import zipfile

MANIFEST = "meta.json"
PREFIX = "graph"
SETTINGS = ".json"
USER_LINKS = "connections.json"
NODE_DATA = "_nodedata.bin"
NODE_LINKS = "_nodelink.bin"
EXTRA = "_graphext.bin"


def read_node_data(blob):
    n = (len(blob) - 12) // 20
    assert len(blob) == 12 + 20 * n, "node data is 12 + 20n bytes"
    offset = 0

    def take(fmt, count):
        nonlocal offset
        values = struct.unpack_from("<" + fmt * count, blob, offset)
        offset += struct.calcsize(fmt) * count
        return list(values)

    assert take("i", 1) == [1]
    positions = take("i", 3 * n)
    assert take("i", 1) == [2]
    penalties = take("I", n)
    assert take("i", 1) == [3]
    flags = take("I", n)
    return {"positions": [positions[3 * i : 3 * i + 3] for i in range(n)], "penalties": penalties, "flags": flags}


def read_node_links(blob, n):
    offset = 0
    links = []
    for _ in range(n):
        (count,) = struct.unpack_from("<H", blob, offset)
        offset += 2
        pairs = struct.unpack_from("<" + "ii" * count, blob, offset)
        offset += 8 * count
        links.append([list(pairs[2 * k : 2 * k + 2]) for k in range(count)])
    assert offset == len(blob), "no bytes after the last node"
    return links


def read(path):
    with zipfile.ZipFile(path) as archive:
        names = [info.filename for info in archive.infolist()]
        crc = 0
        for name in names:
            crc = binascii.crc32(archive.read(name), crc)
        manifest = json.loads(archive.read(MANIFEST).decode("utf-8"))
        graphs = []
        for i in range(manifest["graphCount"]):
            graph = {"settings": json.loads(archive.read(PREFIX + str(i) + SETTINGS).decode("utf-8"))}
            if PREFIX + str(i) + NODE_DATA in names:
                graph.update(read_node_data(archive.read(PREFIX + str(i) + NODE_DATA)))
                graph["links"] = read_node_links(archive.read(PREFIX + str(i) + NODE_LINKS), len(graph["flags"]))
            if PREFIX + str(i) + EXTRA in names:
                graph["extraBytes"] = len(archive.read(PREFIX + str(i) + EXTRA))
            graphs.append(graph)
        return {"entries": names, "checksum": (~crc) & 0xFFFFFFFF, "manifest": manifest, "graphs": graphs}


def node_data(positions, penalties, flags):
    n = len(positions)
    return (
        struct.pack("<i", 1)
        + b"".join(struct.pack("<iii", *p) for p in positions)
        + struct.pack("<i", 2)
        + struct.pack("<" + "I" * n, *penalties)
        + struct.pack("<i", 3)
        + struct.pack("<" + "I" * n, *flags)
    )


def node_links(links):
    return b"".join(
        struct.pack("<H", len(pairs)) + b"".join(struct.pack("<ii", *pair) for pair in pairs) for pairs in links
    )


def write(path):
    walkable = 1 << 23
    grid_id = "00000000000000a1-00000000000000b2"
    waypoint_id = "00000000000000c3-00000000000000d4"
    width, depth = 4, 3
    # Cells of size 1 centred at the origin; the grid's heights are its own, not a scan's.
    positions = [[x * 1000 - 1500, 250 * x, z * 1000 - 1000] for z in range(depth) for x in range(width)]
    penalties = [100 * i for i in range(width * depth)]
    # Grid links in bits 0-7: each cell to its right neighbour (direction 1), except the last column.
    flags = [walkable | (0 if i % width == width - 1 else 1 << 1) | ((i % 4) << 9) for i in range(width * depth)]
    grid_links = [[] for _ in range(width * depth)]
    grid_links[0] = [[12, 4242]]  # to the waypoint graph's first node, by global index
    waypoint_positions = [[-5000, 0, 0], [5000, 0, 0]]
    waypoint_links = [[[13, 10000], [0, 4242]], [[12, 10000]]]
    grid = {
        "center": {"x": 0, "y": 0, "z": 0},
        "rotation": {"x": 0, "y": 0, "z": 0},
        "requestedSize": {"x": 4, "y": 3},
        "cellSize": 1,
        "maxStep": 0.7,
        "neighbourMode": 0,
        "graphId": {"value": grid_id},
    }
    waypoint = {
        "maxLinkLength": 12.5,
        "axisLimits": {"x": 0, "y": 2, "z": 0},
        "checkLineOfSight": False,
        "graphId": {"value": waypoint_id},
    }
    manifest = {
        "writerVersion": "3.1.2",
        "identifierTexts": [grid_id, waypoint_id],
        "classNames": ["Pathfinding.GridCellGraph", "Pathfinding.WaypointGraph"],
        "graphNodeCounts": [12, 2],
        "graphCount": 2,
    }
    user_links = [
        {
            "start": {"x": 1, "y": 0, "z": 1},
            "end": {"x": 2, "y": 0, "z": 2},
            "linkType": 0,
            "useOwnCost": True,
            "cost": 77,
            "oneWay": True,
            "enabled": True,
            "setsWalkability": True,
            "setsPenalty": False,
            "penalty": 0,
        }
    ]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(PREFIX + "0" + SETTINGS, json.dumps(grid))
        archive.writestr(PREFIX + "1" + SETTINGS, json.dumps(waypoint))
        archive.writestr(USER_LINKS, json.dumps(user_links))
        archive.writestr(PREFIX + "0" + NODE_DATA, node_data(positions, penalties, flags))
        archive.writestr(PREFIX + "1" + NODE_DATA, node_data(waypoint_positions, [0, 0], [walkable, walkable]))
        archive.writestr(PREFIX + "0" + NODE_LINKS, node_links(grid_links))
        archive.writestr(PREFIX + "1" + NODE_LINKS, node_links(waypoint_links))
        archive.writestr(MANIFEST, json.dumps(manifest))
    return {
        "grid": {"positions": positions, "penalties": penalties, "flags": flags, "links": grid_links},
        "waypoint": {"positions": waypoint_positions, "links": waypoint_links},
    }


if __name__ == "__main__":
    action, target = sys.argv[1], sys.argv[2]
    print(json.dumps(read(target) if action == "read" else write(target)))
