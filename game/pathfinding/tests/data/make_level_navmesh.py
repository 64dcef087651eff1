#!/usr/bin/env python3
"""Writes level_navmesh.obj: the navigation mesh Recast builds over the boxes of test_level.json.

Every box face becomes two triangles, each wound so that its normal points out of the box (Recast
takes a triangle as ground by its normal); level_navmesh.cpp, compiled here against librecast-dev,
rasterises them and writes the polygon mesh, triangles only.

Run once with /usr/bin/python3; the output is kept in the repository.
"""
import json
import math
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def box_triangles(box, vertices, triangles):
    cx, cy, cz = box["centre"]
    sx, sy, sz = (s / 2 for s in box["size"])
    a = math.radians(box["eulerX"])

    def place(x, y, z):
        # A rotation about x as Quaternion.Euler(eulerX, 0, 0) turns: +y towards +z for positive angles.
        return (cx + x, cy + y * math.cos(a) - z * math.sin(a), cz + y * math.sin(a) + z * math.cos(a))

    for axis in range(3):
        for sign in (-1, 1):
            corners = []
            for u, v in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                local = [0.0, 0.0, 0.0]
                local[axis] = sign
                local[(axis + 1) % 3] = u
                local[(axis + 2) % 3] = v
                corners.append(place(local[0] * sx, local[1] * sy, local[2] * sz))
            normal = [0.0, 0.0, 0.0]
            normal[axis] = sign
            outward = place(*normal)
            outward = [outward[i] - place(0, 0, 0)[i] for i in range(3)]
            e0 = [corners[1][i] - corners[0][i] for i in range(3)]
            e1 = [corners[2][i] - corners[0][i] for i in range(3)]
            cross = (e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0])
            if sum(cross[i] * outward[i] for i in range(3)) < 0:
                corners.reverse()
            first = len(vertices)
            vertices.extend(corners)
            triangles.append((first, first + 1, first + 2))
            triangles.append((first, first + 2, first + 3))


def main():
    with open(os.path.join(HERE, "test_level.json")) as f:
        level = json.load(f)
    vertices, triangles = [], []
    for box in level["boxes"]:
        box_triangles(box, vertices, triangles)
    soup = "%d %d\n" % (len(vertices), len(triangles))
    soup += "".join("%r %r %r\n" % v for v in vertices)
    soup += "".join("%d %d %d\n" % t for t in triangles)
    with tempfile.TemporaryDirectory() as work:
        program = os.path.join(work, "level_navmesh")
        subprocess.run(
            ["g++", "-O2", "-std=c++17", os.path.join(HERE, "level_navmesh.cpp"), "-o", program, "-lRecast"], check=True
        )
        obj = subprocess.run([program], input=soup, capture_output=True, text=True, check=True).stdout
    with open(os.path.join(HERE, "level_navmesh.obj"), "w") as f:
        f.write(obj)


if __name__ == "__main__":
    main()
