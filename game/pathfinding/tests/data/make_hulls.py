#!/usr/bin/env python3
"""Writes hulls.json: seeded point clouds on the ground plane and their convex hulls by
scipy.spatial.ConvexHull (vertex indices counter-clockwise in x, z). Coordinates have three decimals,
which single precision keeps apart. Run once with /usr/bin/python3; the output is kept in the
repository."""
import json
import os

import numpy as np
from scipy.spatial import ConvexHull

clouds = []
random = np.random.default_rng(41)
for count, spread in [(5, 1.0), (12, 3.0), (60, 10.0), (200, 50.0), (400, 7.0)]:
    points = np.round(random.uniform(-spread, spread, size=(count, 2)), 3)
    points = np.unique(points, axis=0)
    random.shuffle(points)
    hull = ConvexHull(points)
    clouds.append({"points": [[float(x), float(z)] for x, z in points], "hull": [int(i) for i in hull.vertices]})
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "hulls.json"), "w") as out:
    json.dump({"clouds": clouds}, out)
    out.write("\n")
