/*
 * Evaluates particle values and colours over a time t and a per-particle random value r. Simple
 * curves are turned into cubic polynomials with the scalar already multiplied in, and MinMaxCurve
 * uses these when both of its curves could be converted. Otherwise it evaluates the animation
 * curves and applies the scalar itself. The polynomials are a cache, so they must be rebuilt
 * before evaluation after a change to their inputs.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleCurves.h"
#include <algorithm>
#include <cmath>

namespace
{
    constexpr float kSpanTolerance = 0.0001F;

    void SegmentCoefficients(const AnimationCurveFloat& curve, int left, float out[4])
    {
        CurveCache<float> cache;
        curve.FillSegmentCache(cache, left, left + 1, 0.0F);
        std::copy(cache.coeff, cache.coeff + 4, out);
    }

    void SetFlat(AnimationCurveFloat& curve, float value)
    {
        const AnimationCurveFloat::Key keys[2] = { AnimationCurveFloat::Key(0.0F, value),
                                                   AnimationCurveFloat::Key(1.0F, value) };
        curve.Assign(keys, keys + 2);
    }
}

bool CubicFastCurve::BuildFrom(const AnimationCurveFloat& curve, float scale)
{
    const int keys = curve.GetKeyCount();
    if (keys > 3)
        return false;
    // Evaluate takes x as measured from time 0 and does no wrapping, so the outer keys must sit at
    // 0 and 1 within the tolerance. Both rejections come before the first write, which leaves the
    // old polynomial intact.
    if (keys >= 2 && (std::fabs(curve.GetKey(0).time) > kSpanTolerance ||
                      std::fabs(curve.GetKey(keys - 1).time - 1.0F) > kSpanTolerance))
        return false;
    split = 1.0F;
    std::fill(segment1, segment1 + 4, 0.0F);
    std::fill(segment2, segment2 + 4, 0.0F);
    // A curve without keys keeps the zero coefficients and counts as built, with the value 0. A
    // single key sets only the constant terms.
    if (keys == 1)
        segment1[3] = segment2[3] = curve.GetKey(0).value;
    else if (keys >= 2)
    {
        SegmentCoefficients(curve, 0, segment1);
        if (keys == 3)
        {
            SegmentCoefficients(curve, 1, segment2);
            split = curve.GetKey(1).time;
        }
        else
            std::copy(segment1, segment1 + 4, segment2);
    }
    // Scaling the four coefficients scales the result, so evaluation needs no further multiply.
    for (int i = 0; i < 4; ++i)
    {
        segment1[i] *= scale;
        segment2[i] *= scale;
    }
    return true;
}

void CubicFastCurve::MakeFlat(AnimationCurveFloat& curve, float value)
{
    // Keys at 0 and 1 satisfy the span test, so the build that follows succeeds.
    SetFlat(curve, value);
    BuildFrom(curve, 1.0F);
}

MinMaxCurve::MinMaxCurve()
{
    SetFlat(maxCurve, 1.0F);
    SetFlat(minCurve, 0.0F);
    BuildPolynomials();
}

void MinMaxCurve::BuildPolynomials()
{
    // With a single curve both polynomials come from maxCurve, so the blend in EvaluateFast gives
    // the same value for any r and needs no test of the mode. If the first build fails the second
    // is skipped, which is harmless because isOptimized then keeps both from being used.
    const bool twoCurves = minMaxState == kMMCTwoCurves || minMaxState == kMMCTwoConstants;
    isOptimized =
        maxPolynomial.BuildFrom(maxCurve, scalar) && minPolynomial.BuildFrom(twoCurves ? minCurve : maxCurve, scalar);
}

namespace
{
    float FirstValue(const AnimationCurveFloat& curve)
    {
        return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0F;
    }
}

float MinMaxCurve::Evaluate(float t, float r) const
{
    if (minMaxState == kMMCScalar)
        return scalar;
    // With scalar 2, first keys 3 and 1, and r = 0.25, this gives 0.25 * 6 + 0.75 * 2 = 3.
    if (minMaxState == kMMCTwoConstants)
        return r * (scalar * FirstValue(maxCurve)) + (1.0F - r) * (scalar * FirstValue(minCurve));
    if (isOptimized)
        return EvaluateFast(t, r);
    return EvaluateSlow(t, r);
}

float MinMaxCurve::EvaluateSlow(float t, float r) const
{
    const float v = maxCurve.Evaluate(t) * scalar;
    if (minMaxState == kMMCTwoCurves)
        return r * v + (1.0F - r) * (minCurve.Evaluate(t) * scalar);
    return v;
}

ColorRGBA32 MinMaxGradient::ToColor32(const ColorRGBAf& c)
{
    // The clamp comes before the cast because converting an out-of-range float to uint8_t is
    // undefined. An input of 0.5 becomes 128.
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0F, 1.0F) * 255.0F + 0.5F); };
    return ColorRGBA32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

ColorRGBAf MinMaxGradient::Evaluate(float t, float r) const
{
    switch (minMaxState)
    {
    case kMMGGradient: return maxGradient.Evaluate(t).ToColorRGBAf();
    case kMMGRandomBetweenTwoColors: {
        // The shift divides by 256 while f reaches 255, so from 0 to 255 with r = 1 a channel
        // gives 255 * 255 >> 8 = 254.
        const int f = int(r * 255.0F + 0.5F);
        // An arithmetic shift floors the negative steps too, so r = 0 gives minColor exactly.
        auto lane = [f](uint8_t low, uint8_t high) { return uint8_t(low + ((int(high) - int(low)) * f >> 8)); };
        const ColorRGBA32 c(lane(minColor.r, maxColor.r), lane(minColor.g, maxColor.g), lane(minColor.b, maxColor.b),
                            lane(minColor.a, maxColor.a));
        return c.ToColorRGBAf();
    }
    case kMMGRandomBetweenTwoGradients: {
        const ColorRGBAf a = minGradient.Evaluate(t).ToColorRGBAf();
        const ColorRGBAf b = maxGradient.Evaluate(t).ToColorRGBAf();
        return ColorRGBAf((1.0F - r) * a.r + r * b.r, (1.0F - r) * a.g + r * b.g, (1.0F - r) * a.b + r * b.b,
                          (1.0F - r) * a.a + r * b.a);
    }
    // Also catches mode values outside the enum, which read as the single colour.
    default: return maxColor.ToColorRGBAf();
    }
}
