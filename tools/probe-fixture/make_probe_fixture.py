#!/usr/bin/python3
"""Writes Runtime/Camera/tests/data/light-probes.txt, the light-probe tests' reference table.

A small probe cloud is tetrahedralised by scipy's Delaunay; each hull triangle becomes an open outer
cell swept along its corners' hull rays. Sample points inside take their weights from scipy's own
barycentric transform; points outside solve the sweep's cubic with numpy.roots (its largest real
root) and take barycentric coordinates on the swept triangle by least squares. Run with Debian's
python3-scipy: /usr/bin/python3 tools/probe-fixture/make_probe_fixture.py
"""
import os
import numpy as np
from scipy.spatial import Delaunay

rng = np.random.default_rng(7)
points = np.array([[x, y, z] for x in (0.0, 4.0) for y in (0.0, 3.0) for z in (0.0, 4.0)])
points = np.vstack([points, rng.uniform([0.5, 0.5, 0.5], [3.5, 2.5, 3.5], (4, 3))])
delaunay = Delaunay(points)
inner = delaunay.simplices
centroid = points.mean(axis=0)

# Hull triangles ordered so that (P2 - P0) x (P1 - P0) points out of the hull.
hull = []
for t, simplex in enumerate(inner):
    for i in range(4):
        if delaunay.neighbors[t][i] != -1:
            continue
        face = [simplex[j] for j in range(4) if j != i]
        p0, p1, p2 = points[face]
        if np.dot(centroid - p0, np.cross(p2 - p0, p1 - p0)) > 0:
            face[1], face[2] = face[2], face[1]
        hull.append((face, t, i))

rays = np.zeros_like(points)
for face, _, _ in hull:
    p0, p1, p2 = points[face]
    n = np.cross(p2 - p0, p1 - p0)
    for v in face:
        rays[v] += n / np.linalg.norm(n)
for v in range(len(points)):
    if np.linalg.norm(rays[v]) > 0:
        rays[v] /= np.linalg.norm(rays[v])


def sweep_polynomial(face):
    """dot(p - A0(t), (A1(t) - A0(t)) x (A2(t) - A0(t))) with A0 = P0 + t R0 ... as coefficients
    (t^3, t^2, t, 1), each an affine function of p given as (gx, gy, gz, constant)."""
    p0, p1, p2 = points[face]
    r0, r1, r2 = rays[face]
    e1, f1, e2, f2 = p2 - p0, r2 - r0, p1 - p0, r1 - r0
    n0, n1, n2 = np.cross(e1, e2), np.cross(e1, f2) + np.cross(f1, e2), np.cross(f1, f2)
    # dot(p - P0 - t R0, N0 + t N1 + t^2 N2)
    affine = lambda g, extra: np.append(g, -np.dot(p0, g) + extra)
    return [
        affine(np.zeros(3), -np.dot(r0, n2)),
        affine(n2, -np.dot(r0, n1)),
        affine(n1, -np.dot(r0, n0)),
        affine(n0, 0.0),
    ]


cells, matrices = [], []
for t, simplex in enumerate(inner):
    corner = points[simplex[3]]
    m = np.linalg.inv(np.column_stack([points[simplex[j]] - corner for j in range(3)]))
    cells.append((list(simplex), list(delaunay.neighbors[t])))
    matrices.append(np.hstack([m, np.zeros((3, 1))]))
outer_first = len(cells)
outer_kind = []
for face, t, i in hull:
    poly = sweep_polynomial(face)
    cubic = abs(poly[0][3]) > 1e-9
    lead = poly[0][3] if cubic else poly[1]
    rows = [poly[1] / lead, poly[2] / lead, poly[3] / lead] if cubic else poly[1:]
    outer_kind.append(-1 if cubic else -2)
    cells.append((face + [-1 if cubic else -2], [-1, -1, -1, t]))
    matrices.append(np.array(rows))
    cells[t][1][i] = len(cells) - 1
# Outer cells meet across hull edges: the neighbour opposite corner j shares the other two corners.
for a in range(outer_first, len(cells)):
    for j in range(3):
        edge = {cells[a][0][k] for k in range(3) if k != j}
        for b in range(outer_first, len(cells)):
            if b != a and edge <= set(cells[b][0][:3]):
                cells[a][1][j] = b


def outer_weights(cell, p):
    face = cells[cell][0][:3]
    p0, p1, p2 = points[face]
    if np.dot(p - p0, np.cross(p2 - p0, p1 - p0)) < 0:
        return None
    poly = [np.dot(c[:3], p) + c[3] for c in sweep_polynomial(face)]
    roots = np.roots(poly if cells[cell][0][3] == -1 else poly[1:])
    real = [r.real for r in roots if abs(r.imag) < 1e-7]
    t = max(real)
    a = points[face] + t * rays[face]
    w, *_ = np.linalg.lstsq(np.column_stack([a[1] - a[0], a[2] - a[0]]), p - a[0], rcond=None)
    return np.array([1 - w[0] - w[1], w[0], w[1], 0.0])


coefficients = rng.uniform(-1, 1, (len(points), 27))
samples = []
for p in rng.uniform([0.2, 0.2, 0.2], [3.8, 2.8, 3.8], (12, 3)):
    t = int(delaunay.find_simplex(p))
    b = delaunay.transform[t, :3].dot(p - delaunay.transform[t, 3])
    samples.append((p, t, np.append(b, 1 - b.sum())))
for p in [np.array(q) for q in ([2.1, 1.3, -1.5], [5.5, 1.1, 2.3], [1.0, 4.5, 3.0], [-2.0, -1.0, 5.0])]:
    for cell in range(outer_first, len(cells)):
        w = outer_weights(cell, p)
        if w is not None and (w >= -1e-6).all():
            samples.append((p, cell, w))
            break
    else:
        raise SystemExit("no outer cell holds %s" % p)

out = os.path.join(os.path.dirname(__file__), "..", "..", "Runtime", "Camera", "tests", "data", "light-probes.txt")
with open(out, "w") as f:
    f.write("# Written by tools/probe-fixture/make_probe_fixture.py; see there.\n")
    for p, r, c in zip(points, rays, coefficients):
        f.write(
            "probe %s %s %s\n"
            % (" ".join("%.9g" % v for v in p), " ".join("%.9g" % v for v in r), " ".join("%.9g" % v for v in c))
        )
    for (indices, neighbors), m in zip(cells, matrices):
        f.write(
            "cell %s %s %s\n"
            % (" ".join(map(str, indices)), " ".join(map(str, neighbors)), " ".join("%.9g" % v for v in m.flatten()))
        )
    for p, cell, w in samples:
        indices = cells[cell][0]
        sh = sum(w[i] * coefficients[indices[i]] for i in range(4 if indices[3] >= 0 else 3))
        f.write(
            "sample %s %d %s %s\n"
            % (" ".join("%.9g" % v for v in p), cell, " ".join("%.9g" % v for v in w), " ".join("%.9g" % v for v in sh))
        )
