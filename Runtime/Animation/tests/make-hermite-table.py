#!/usr/bin/python3
"""Writes HermiteTable.h: values of cubic Hermite splines through the keys below, computed with
SciPy's CubicHermiteSpline, which the curve tests compare the engine's evaluation with."""
import sys
from scipy.interpolate import CubicHermiteSpline

# (times, values, slopes) of each curve; slopes are in value units per second.
CURVES = [
    ([0.0, 1.0], [0.0, 1.0], [0.0, 0.0]),
    ([0.0, 0.5, 2.0], [1.0, -2.0, 3.0], [4.0, -1.5, 0.25]),
    ([-1.0, 0.25, 0.75, 3.0], [0.5, 0.5, 2.0, -1.0], [2.0, 0.0, -3.0, 1.0]),
]
SAMPLES = 9

out = sys.stdout
out.write("// Made by make-hermite-table.py with SciPy's CubicHermiteSpline; do not edit by hand.\n")
out.write("#pragma once\n\nstruct HermiteCase\n{\n    int curve;\n    float time;\n    double value;\n};\n\n")
out.write("struct HermiteKey\n{\n    int curve;\n    float time, value, slope;\n};\n\n")
out.write("inline const HermiteKey kHermiteKeys[] = {\n")
for c, (t, v, m) in enumerate(CURVES):
    for i in range(len(t)):
        out.write(f"    {{ {c}, {t[i]!r}F, {v[i]!r}F, {m[i]!r}F }},\n")
out.write("};\n\ninline const HermiteCase kHermiteCases[] = {\n")
for c, (t, v, m) in enumerate(CURVES):
    spline = CubicHermiteSpline(t, v, m)
    span = t[-1] - t[0]
    for k in range(SAMPLES):
        x = float(f"{t[0] + span * k / (SAMPLES - 1):.6g}")
        out.write(f"    {{ {c}, {x!r}F, {float(spline(x))!r} }},\n")
out.write("};\n")
