/*
 * Packs a quaternion curve into bit-packed key times, rotations and slopes, and rebuilds it from
 * them. Times are stored as steps between keys in hundredths of a second, so compression is lossy.
 * Both methods must agree on the tick length and on the slope layout, all in-slopes first and
 * then, if they differ, all out-slopes.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/AnimationClip.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
    const int kSlopeBits = 6;
    // The inverse of the factor 100 used when compressing; the two must change together.
    const double kTimeStep = 0.01;
    const int kQuatFloats = 4;
} // namespace

void CompressedAnimationCurve::CompressQuatCurve(const QuaternionCurve& curve)
{
    const AnimationCurveQuat::Keys& keys = curve.curve.GetKeys();
    const size_t count = keys.size();
    // Ticks are unsigned, so a curve whose first key lies before zero is moved to start at zero.
    const float shift = count > 0 ? std::min(0.0F, keys.front().time) : 0.0F;
    std::vector<uint32_t> steps(count);
    std::vector<Quaternionf> rotations(count);
    std::vector<float> slopeFloats(2 * kQuatFloats * count);
    bool outEqualsIn = true;
    uint32_t previous = 0;
    for (size_t k = 0; k < count; ++k)
    {
        // Hundredths past the shifted start; a key too late for 32 bits stays at the last tick.
        const double scaled = double((keys[k].time - shift) * 100.0F);
        // Keys at 0.5, 0.75 and 1.25 become ticks 50, 75 and 125, stored as steps 50, 25 and 50.
        // The lower bound keeps a step from going negative, and fractions of a tick are cut off.
        const uint32_t ticks = uint32_t(std::clamp(scaled, double(previous), double(UINT32_MAX)));
        steps[k] = ticks - previous;
        previous = ticks;
        rotations[k] = keys[k].value;
        for (int c = 0; c < kQuatFloats; ++c)
        {
            slopeFloats[kQuatFloats * k + c] = keys[k].inSlope.GetPtr()[c];
            slopeFloats[kQuatFloats * (count + k) + c] = keys[k].outSlope.GetPtr()[c];
            outEqualsIn = outEqualsIn && keys[k].inSlope.GetPtr()[c] == keys[k].outSlope.GetPtr()[c];
        }
    }
    times.PackInts(steps.data(), count);
    values.PackQuats(rotations.data(), count);
    // If every out-slope equals its in-slope, only the first half is packed: 12 floats instead of
    // 24 for three keys.
    const size_t slopeCount = (outEqualsIn ? 1 : 2) * kQuatFloats * count;
    slopes.PackFloats(slopeFloats.data(), 1, sizeof(float), int(slopeCount), kSlopeBits, false);
    preInfinity = curve.curve.GetPreInfinityInternal();
    postInfinity = curve.curve.GetPostInfinityInternal();
    path = curve.path;
}

bool CompressedAnimationCurve::DecompressQuatCurve(QuaternionCurve& out) const
{
    out.path = path;
    // Emptied before the checks, so a failed call leaves the path set and no keys.
    out.curve.Assign(nullptr, nullptr);
    const size_t count = times.GetNumItems();
    const size_t slopeCount = slopes.GetNumItems();
    // The unpack buffers are sized from these counts, so they must agree before anything is
    // unpacked.
    if (!times.IsConsistent() || !values.IsConsistent() || !slopes.IsConsistent() || values.GetNumItems() != count ||
        (slopeCount != kQuatFloats * count && slopeCount != 2 * kQuatFloats * count))
        return false;
    std::vector<uint32_t> steps(count);
    std::vector<Quaternionf> rotations(count);
    std::vector<float> slopeFloats(slopeCount);
    times.UnpackInts(steps.data());
    values.UnpackQuats(rotations.data());
    slopes.UnpackFloats(slopeFloats.data(), 1, sizeof(float), 0, int(slopeCount));
    for (float slope : slopeFloats)
        if (!std::isfinite(slope))
            return false;
    // Offset 0 makes the out-slopes read the in-slopes again when one set was stored. Three keys
    // with 24 floats give offset 12.
    const size_t outHalf = slopeCount == 2 * kQuatFloats * count ? kQuatFloats * count : 0;
    AnimationCurveQuat::Keys keys(count);
    double ticks = 0.0;
    for (size_t k = 0; k < count; ++k)
    {
        // Whole ticks add up exactly in a double and are scaled once per key, so rounding errors
        // do not build up along the curve.
        ticks += double(steps[k]);
        keys[k].time = float(ticks * kTimeStep);
        keys[k].value = rotations[k];
        for (int c = 0; c < kQuatFloats; ++c)
        {
            keys[k].inSlope.GetPtr()[c] = slopeFloats[kQuatFloats * k + c];
            keys[k].outSlope.GetPtr()[c] = slopeFloats[outHalf + kQuatFloats * k + c];
        }
    }
    out.curve.Assign(keys.data(), keys.data() + count);
    out.curve.SetPreInfinity(CurveWrapToManaged(preInfinity));
    out.curve.SetPostInfinity(CurveWrapToManaged(postInfinity));
    return true;
}
