#pragma once
#include "Runtime/Animation/AnimationCurve.h"
#include <algorithm>

// The distance curves of sources and the low-pass filter are the engine's float curves; these are
// the few things audio does with them.

// Makes the curve the one key (0, value).
inline void SetSingleKey(AnimationCurveFloat& curve, float value)
{
    const AnimationCurveFloat::Key key(0.0F, value);
    curve.Assign(&key, &key + 1);
}

// A single key's value is kept within 0 to 1.
inline void ClampSingleKey(AnimationCurveFloat& curve)
{
    if (curve.GetKeyCount() != 1)
        return;
    float& value = curve.GetKeysInternal()[0].value;
    value = std::clamp(value, 0.0F, 1.0F);
    curve.InvalidateCache();
}

// A single-key curve gives its key without evaluation.
inline float EvaluateDistanceCurve(const AnimationCurveFloat& curve, float t)
{
    return curve.GetKeyCount() == 1 ? curve.GetKey(0).value : curve.EvaluateClamp(t);
}
