#!/usr/bin/env python3
"""Writes CurveReference.cs: every easing curve evaluated from its formula at float32 inputs. The
mathematical functions take and return single-precision floats, as the engine's do; the rest is
computed in double precision and the result rounded once to float32. The tests compare the engine's curves with it, so this
script shares no code with them and must stay independent of game/tween."""
import math
import struct
import sys


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def fsin(x):
    return f32(math.sin(f32(x)))


def fcos(x):
    return f32(math.cos(f32(x)))


def fsqrt(x):
    return f32(math.sqrt(f32(x)))


def fpow(b, e):
    return f32(f32(b) ** f32(e))


def pow2(e):
    return fpow(2, e)


PI = f32(math.pi)
TWO_PI = f32(2 * math.pi)


def clamp01(t):
    return min(1.0, max(0.0, t))


def in_out(t, c, s, first, second):
    u = t / 0.5
    if u < 1:
        return first(u, c, s)
    return second(u, c, s)


def bounce_out(s, c, t):
    if t < f32(1 / 2.75):
        return c * (7.5625 * t * t) + s
    if t < f32(2 / 2.75):
        u = t - f32(1.5 / 2.75)
        return c * (7.5625 * u * u + 0.75) + s
    if t < 2.5 / 2.75:
        u = t - f32(2.25 / 2.75)
        return c * (7.5625 * u * u + 0.9375) + s
    u = t - f32(2.625 / 2.75)
    return c * (7.5625 * u * u + 0.984375) + s


def elastic_in(s, c, t):
    if t == 0:
        return s
    if t == 1:
        return s + c
    p = f32(0.3)
    u = t - 1
    return -(c * pow2(10 * u) * fsin((u - f32(p / 4)) * TWO_PI / p)) + s


def elastic_out(s, c, t):
    if t == 0:
        return s
    if t == 1:
        return s + c
    p = f32(0.3)
    return c * pow2(-10 * t) * fsin((t - f32(p / 4)) * TWO_PI / p) + c + s


def elastic_in_out(s, c, t):
    if t == 0:
        return s
    u = t / 0.5
    if u == 2:
        return s + c
    p = f32(0.3)
    v = u - 1
    if u < 1:
        return -0.5 * (c * pow2(10 * v) * fsin((v - f32(p / 4)) * TWO_PI / p)) + s
    return c * pow2(-10 * v) * fsin((v - f32(p / 4)) * TWO_PI / p) * 0.5 + c + s


def wobble(s, c, t):
    t = clamp01(t)
    w = (fsin(t * PI * (0.2 + 2.5 * t**3)) * fpow(1 - t, 2.2) + t) * (1 + 1.2 * (1 - t))
    return s + c * w


BACK = 1.70158
BACK_IN_OUT = BACK * 1.525

# In the order of CurveKind, 0 to 31; each takes (start, change, t).
CURVES = [
    ("QuadIn", lambda s, c, t: c * t * t + s),
    ("QuadOut", lambda s, c, t: -c * t * (t - 2) + s),
    (
        "QuadInOut",
        lambda s, c, t: in_out(
            t, c, s, lambda u, c, s: c / 2 * u * u + s, lambda u, c, s: -c / 2 * ((u - 1) * ((u - 1) - 2) - 1) + s
        ),
    ),
    ("CubicIn", lambda s, c, t: c * t**3 + s),
    ("CubicOut", lambda s, c, t: c * ((t - 1) ** 3 + 1) + s),
    (
        "CubicInOut",
        lambda s, c, t: in_out(
            t, c, s, lambda u, c, s: c / 2 * u**3 + s, lambda u, c, s: c / 2 * ((u - 2) ** 3 + 2) + s
        ),
    ),
    ("QuartIn", lambda s, c, t: c * t**4 + s),
    ("QuartOut", lambda s, c, t: -c * ((t - 1) ** 4 - 1) + s),
    (
        "QuartInOut",
        lambda s, c, t: in_out(
            t, c, s, lambda u, c, s: c / 2 * u**4 + s, lambda u, c, s: -c / 2 * ((u - 2) ** 4 - 2) + s
        ),
    ),
    ("QuintIn", lambda s, c, t: c * t**5 + s),
    ("QuintOut", lambda s, c, t: c * ((t - 1) ** 5 + 1) + s),
    (
        "QuintInOut",
        lambda s, c, t: in_out(
            t, c, s, lambda u, c, s: c / 2 * u**5 + s, lambda u, c, s: c / 2 * ((u - 2) ** 5 + 2) + s
        ),
    ),
    ("SineIn", lambda s, c, t: -c * fcos(t * PI / 2) + c + s),
    ("SineOut", lambda s, c, t: c * fsin(t * PI / 2) + s),
    ("SineInOut", lambda s, c, t: -c / 2 * (fcos(PI * t) - 1) + s),
    ("ExpoIn", lambda s, c, t: c * pow2(10 * (t - 1)) + s),
    ("ExpoOut", lambda s, c, t: c * (1 - pow2(-10 * t)) + s),
    (
        "ExpoInOut",
        lambda s, c, t: in_out(
            t,
            c,
            s,
            lambda u, c, s: c / 2 * pow2(10 * (u - 1)) + s,
            lambda u, c, s: c / 2 * (2 - pow2(-10 * (u - 1))) + s,
        ),
    ),
    ("CircIn", lambda s, c, t: -c * (fsqrt(1 - t * t) - 1) + s),
    ("CircOut", lambda s, c, t: c * fsqrt(1 - (t - 1) ** 2) + s),
    (
        "CircInOut",
        lambda s, c, t: in_out(
            t,
            c,
            s,
            lambda u, c, s: -c / 2 * (fsqrt(1 - u * u) - 1) + s,
            lambda u, c, s: c / 2 * (fsqrt(1 - (u - 2) ** 2) + 1) + s,
        ),
    ),
    ("Linear", lambda s, c, t: s + c * clamp01(t)),
    ("Wobble", wobble),
    ("BounceIn", lambda s, c, t: c - bounce_out(0, c, 1 - t) + s),
    ("BounceOut", bounce_out),
    (
        "BounceInOut",
        lambda s, c, t: (c - bounce_out(0, c, 1 - 2 * t)) * 0.5 + s
        if t < 0.5
        else bounce_out(0, c, 2 * t - 1) * 0.5 + c * 0.5 + s,
    ),
    ("BackIn", lambda s, c, t: c * t * t * ((BACK + 1) * t - BACK) + s),
    ("BackOut", lambda s, c, t: c * ((t - 1) ** 2 * ((BACK + 1) * (t - 1) + BACK) + 1) + s),
    (
        "BackInOut",
        lambda s, c, t: in_out(
            t,
            c,
            s,
            lambda u, c, s: c / 2 * (u * u * ((BACK_IN_OUT + 1) * u - BACK_IN_OUT)) + s,
            lambda u, c, s: c / 2 * ((u - 2) ** 2 * ((BACK_IN_OUT + 1) * (u - 2) + BACK_IN_OUT) + 2) + s,
        ),
    ),
    ("ElasticIn", elastic_in),
    ("ElasticOut", elastic_out),
    ("ElasticInOut", elastic_in_out),
]


# Square roots of negative numbers (the circle curves outside 0..1) have no real value: NaN.
def evaluate(fn, s, e, t):
    try:
        return f32(fn(s, e - s, t))
    except ValueError:
        return float("nan")


def literal(x):
    if math.isnan(x):
        return "float.NaN"
    return repr(x) + "f"


RANGES = [(0.0, 1.0), (f32(-3.5), f32(12.25)), (f32(40.0), f32(-8.0))]
POINTS = [f32(-0.25 + i / 16) for i in range(25)]


def main(out):
    lines = [
        "// Made by make_curve_table.py from the easing formulas; do not edit.",
        "namespace Morvask.Tween.Tests",
        "{",
        "    static class CurveReference",
        "    {",
        "        public static readonly float[] Points = { " + ", ".join(literal(t) for t in POINTS) + " };",
        "",
        "        // Start and end of each range the table covers.",
        "        public static readonly float[,] Ranges = { "
        + ", ".join("{ %s, %s }" % (literal(s), literal(e)) for s, e in RANGES)
        + " };",
        "",
        "        // [curve, range, point]",
        "        public static readonly float[,,] Values =",
        "        {",
    ]
    for name, fn in CURVES:
        lines.append("            // " + name)
        lines.append("            {")
        for s, e in RANGES:
            lines.append("                { " + ", ".join(literal(evaluate(fn, s, e, t)) for t in POINTS) + " },")
        lines.append("            },")
    lines += ["        };", "    }", "}", ""]
    with open(out, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1])
