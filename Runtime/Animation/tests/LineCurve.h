#pragma once
#include "Runtime/Animation/AnimationCurve.h"

// The straight line from (t0, v0) to (t1, v1): two keys whose slopes are the line's.
inline AnimationCurveFloat Line(float t0, float v0, float t1, float v1)
{
    AnimationCurveFloat curve;
    Keyframe<float> a(t0, v0), b(t1, v1);
    a.outSlope = b.inSlope = (v1 - v0) / (t1 - t0);
    curve.AddKey(a);
    curve.AddKey(b);
    return curve;
}
