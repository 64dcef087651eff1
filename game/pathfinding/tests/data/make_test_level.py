#!/usr/bin/env python3
"""Writes test_level.json: the test level's boxes and the grid tables computed from their geometry alone.

The level is a 40 x 40 floor under a grid of 80 x 80 cells of 0.5 units centred at the origin, with
walls and obstacles on the obstacle layer, a 30 degree ramp up to a platform, a 60 degree ramp below a
second platform, steps of 0.3 and 0.5 units and a tagged zone. Every box edge lies on a cell border,
so no cell centre is near a face. The tables say which cells a probe of the given radius finds free
on walkable ground, the heights it finds, the links of each neighbour rule, one erosion pass, the
connected regions (scipy.sparse.csgraph.connected_components over the links, with
scipy.ndimage.label of the flat floor as a check) and shortest costs from a few cells
(scipy.sparse.csgraph.dijkstra), with the tag zone's cost on entering its cells.

Run once with /usr/bin/python3 (numpy and scipy); the output is kept in the repository.
"""
import json
import math
import os

import numpy as np
from scipy import ndimage
from scipy.sparse import csr_matrix
from scipy.sparse.csgraph import connected_components, dijkstra

SIZE = 40.0
CELL = 0.5
N = int(SIZE / CELL)
PROBE_DIAMETER = 0.5
RADIUS = PROBE_DIAMETER * CELL * 0.5
MAX_STEP = 0.4
MAX_SLOPE = 45.0
SMALL_AREA = 10
STRAIGHT = round(CELL * 1000)
DIAGONAL = round(CELL * math.sqrt(2.0) * 1000)
DX = [0, 1, 0, -1, 1, 1, -1, -1]
DZ = [-1, 0, 1, 0, -1, 1, 1, -1]
TAG = 3
TAG_COST = 3000
TAG_ZONE = (-5.0, -15.0, 5.0, -10.0)

boxes = []
ground = []  # (x0, z0, x1, z1, height function, slope in degrees)
obstacles = []  # (x0, z0, x1, z1)


def flat_box(name, x0, z0, x1, z1, top, layer):
    boxes.append(
        {
            "name": name,
            "centre": [(x0 + x1) / 2, top / 2, (z0 + z1) / 2],
            "size": [x1 - x0, top, z1 - z0],
            "eulerX": 0.0,
            "layer": layer,
        }
    )
    if layer == "ground":
        ground.append((x0, z0, x1, z1, lambda x, z, top=top: top, 0.0))
    else:
        obstacles.append((x0, z0, x1, z1))


def ramp(name, x0, x1, z0, z1, degrees, thickness=0.2):
    """A slab rising in +z from height 0 at z0 to its platform's height at z1."""
    theta = math.radians(degrees)
    rise = (z1 - z0) * math.tan(theta)
    length = (z1 - z0) / math.cos(theta)
    normal = (math.cos(theta), -math.sin(theta))  # (y, z) of the top face's normal
    top_centre = (rise / 2, (z0 + z1) / 2)
    centre = [(x0 + x1) / 2, top_centre[0] - normal[0] * thickness / 2, top_centre[1] - normal[1] * thickness / 2]
    boxes.append(
        {"name": name, "centre": centre, "size": [x1 - x0, thickness, length], "eulerX": -degrees, "layer": "ground"}
    )
    ground.append((x0, z0, x1, z1, lambda x, z: (z - z0) * math.tan(theta), degrees))
    return rise


boxes.append(
    {"name": "Floor", "centre": [0.0, -0.5, 0.0], "size": [SIZE + 2, 1.0, SIZE + 2], "eulerX": 0.0, "layer": "ground"}
)
ground.append((-SIZE, -SIZE, SIZE, SIZE, lambda x, z: 0.0, 0.0))
flat_box("Wall", -8.0, -15.0, -7.0, 5.0, 2.0, "obstacle")
flat_box("Wall", -7.0, 8.0, 10.0, 8.5, 2.0, "obstacle")
flat_box("Obstacle", 2.0, -5.0, 3.0, -4.0, 2.0, "obstacle")
flat_box("Obstacle", 5.0, 0.0, 6.5, 1.5, 2.0, "obstacle")
flat_box("Obstacle", -15.0, -15.0, -13.0, -14.0, 2.0, "obstacle")
# Two blocks touching at a corner: a diagonal between them passes only with corner cutting.
flat_box("Obstacle", 10.0, -10.0, 10.5, -9.5, 2.0, "obstacle")
flat_box("Obstacle", 10.5, -9.5, 11.0, -9.0, 2.0, "obstacle")
flat_box("Step", 12.0, -16.0, 15.0, -13.0, 0.3, "ground")
flat_box("Step", 16.0, -16.0, 19.0, -13.0, 0.5, "ground")
low = ramp("Ramp", -18.0, -14.0, 10.0, 12.0, 30.0)
flat_box("Platform", -18.0, 12.0, -14.0, 16.0, low, "ground")
high = ramp("Ramp", 2.0, 6.0, 12.0, 13.0, 60.0)
flat_box("Platform", 2.0, 13.0, 6.0, 16.0, high, "ground")


def centre(i):
    return -SIZE / 2 + CELL * (i + 0.5)


def inside(x, z, rect):
    return rect[0] < x < rect[2] and rect[1] < z < rect[3]


heights = np.zeros((N, N))  # [x, z]
walkable = np.zeros((N, N), dtype=bool)
for i in range(N):
    for k in range(N):
        x, z = centre(i), centre(k)
        top, slope = max(((g[4](x, z), g[5]) for g in ground if inside(x, z, g)), key=lambda t: t[0])
        heights[i, k] = top
        clear = all(not (o[0] - RADIUS < x < o[2] + RADIUS and o[1] - RADIUS < z < o[3] + RADIUS) for o in obstacles)
        walkable[i, k] = clear and slope <= MAX_SLOPE
fixed = np.rint(heights * 1000).astype(np.int64)


def open_cell(i, k):
    return 0 <= i < N and 0 <= k < N and walkable[i, k]


def links(eight, cutting):
    table = np.zeros((N, N), dtype=np.int64)
    for i in range(N):
        for k in range(N):
            if not walkable[i, k]:
                continue
            m = 0
            for d in range(4):
                a, b = i + DX[d], k + DZ[d]
                if open_cell(a, b) and abs(fixed[i, k] - fixed[a, b]) <= MAX_STEP * 1000:
                    m |= 1 << d
            if eight:
                for d in range(4):
                    sides = ((m >> d) & 1) + ((m >> ((d + 1) % 4)) & 1)
                    a, b = i + DX[4 + d], k + DZ[4 + d]
                    if (
                        (sides >= 1 if cutting else sides == 2)
                        and open_cell(a, b)
                        and abs(fixed[i, k] - fixed[a, b]) <= MAX_STEP * 1000
                    ):
                        m |= 1 << (4 + d)
            table[i, k] = m
    return table


# No height difference may lie near the step limit, where the physics' few thousandths on tilted
# boxes could decide.
for i in range(N):
    for k in range(N):
        for d in range(8):
            a, b = i + DX[d], k + DZ[d]
            if 0 <= a < N and 0 <= b < N:
                assert abs(abs(heights[i, k] - heights[a, b]) - MAX_STEP) > 0.025

eight = links(True, True)
strict = links(True, False)
four = links(False, False)
assert (eight != strict).any(), "the corner blocks must tell the rules apart"

tags = np.zeros((N, N), dtype=np.int64)
for i in range(N):
    for k in range(N):
        if inside(centre(i), centre(k), TAG_ZONE):
            tags[i, k] = TAG


def graph(table, with_tags):
    rows, cols, costs = [], [], []
    for i in range(N):
        for k in range(N):
            for d in range(8):
                if table[i, k] >> d & 1:
                    a, b = i + DX[d], k + DZ[d]
                    rows.append(k * N + i)
                    cols.append(b * N + a)
                    costs.append(
                        (STRAIGHT if d < 4 else DIAGONAL) + (TAG_COST if with_tags and tags[a, b] == TAG else 0)
                    )
    return csr_matrix((costs, (rows, cols)), shape=(N * N, N * N))


count, labels = connected_components(graph(eight, False), directed=False)
label_grid = labels.reshape(N, N).T  # [x, z]
sizes = np.bincount(labels[walkable.T.reshape(-1)], minlength=count)
# The floor alone, where no height differs: its 8-connected regions by image labelling agree.
flat = walkable & (fixed == 0)
flat_labels, _ = ndimage.label(flat, structure=np.ones((3, 3)))
assert len({(a, b) for a, b in zip(flat_labels[flat], label_grid[flat])}) == len(np.unique(flat_labels[flat]))

# One erosion pass: a walkable cell stays only with all four straight links; over flat cells this is
# the binary erosion by the 4-neighbour cross with the border blocked.
eroded = walkable & ((eight & 0xF) == 0xF)
cross = ndimage.generate_binary_structure(2, 1)
by_image = ndimage.binary_erosion(walkable, structure=cross, border_value=0)
level_cells = np.ones((N, N), dtype=bool)
for i in range(N):
    for k in range(N):
        for d in range(4):
            a, b = i + DX[d], k + DZ[d]
            if 0 <= a < N and 0 <= b < N and fixed[a, b] != fixed[i, k]:
                level_cells[i, k] = False
assert (eroded[level_cells] == by_image[level_cells]).all()

sources = [(6, 6), (66, 8), (8, 70), (58, 10), (40, 14), (20, 45)]
for s in sources:
    assert walkable[s], s
costs = dijkstra(graph(eight, True), directed=True, indices=[k * N + i for i, k in sources])


def rows_of(table):
    return [" ".join(str(int(table[i, k])) for i in range(N)) for k in range(N)]


level = {
    "cellSize": CELL,
    "cells": N,
    "probeDiameter": PROBE_DIAMETER,
    "maxStep": MAX_STEP,
    "maxSlopeAngle": MAX_SLOPE,
    "boxes": boxes,
    "tagZone": {"min": [TAG_ZONE[0], TAG_ZONE[1]], "max": [TAG_ZONE[2], TAG_ZONE[3]], "tag": TAG, "cost": TAG_COST},
    "rowsNote": "each table is a list of rows by z, each row the cells by x",
    "walkable": rows_of(walkable.astype(np.int64)),
    "heights": rows_of(fixed),
    "linksEight": rows_of(eight),
    "linksEightNoCornerCutting": rows_of(strict),
    "linksFour": rows_of(four),
    "eroded": rows_of(eroded.astype(np.int64)),
    "regions": rows_of(np.where(walkable, label_grid + 1, 0)),
    "regionSizes": [int(s) for s in sizes],
    "smallAreaLimit": SMALL_AREA,
    "sources": [list(s) for s in sources],
    "costs": [" ".join(str(int(c)) if np.isfinite(c) else "-1" for c in row) for row in costs],
}
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "test_level.json"), "w") as out:
    json.dump(level, out, indent=1)
    out.write("\n")
print(count, "regions;", int(walkable.sum()), "walkable cells;", int(eroded.sum()), "after erosion")
