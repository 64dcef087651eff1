#pragma once
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "math/Color.h"
#include "math/Gradient.h"
#include <cstdint>

// The gradient as the particle system writes it: eight keys, their colour and alpha times, the counts.
template<>
struct SerializeTraits<Gradient> : SerializeTraitsMath<Gradient>
{
    static std::string GetTypeString() { return "GradientNEW"; }
    template<class TransferFunction>
    static void Transfer(Gradient& data, TransferFunction& transfer)
    {
        static const char* const kKeys[] = { "key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7" };
        static const char* const kColorTimes[] = { "ctime0", "ctime1", "ctime2", "ctime3",
                                                   "ctime4", "ctime5", "ctime6", "ctime7" };
        static const char* const kAlphaTimes[] = { "atime0", "atime1", "atime2", "atime3",
                                                   "atime4", "atime5", "atime6", "atime7" };
        for (int i = 0; i < kGradientMaxNumKeys; ++i)
            transfer.Transfer(data.m_Keys[i], kKeys[i]);
        for (int i = 0; i < kGradientMaxNumKeys; ++i)
            transfer.Transfer(data.m_ColorTimes[i], kColorTimes[i]);
        for (int i = 0; i < kGradientMaxNumKeys; ++i)
            transfer.Transfer(data.m_AlphaTimes[i], kAlphaTimes[i]);
        transfer.Transfer(data.m_NumColorKeys, "m_NumColorKeys");
        transfer.Transfer(data.m_NumAlphaKeys, "m_NumAlphaKeys");
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
        {
            data.m_NumColorKeys = std::min<uint8_t>(data.m_NumColorKeys, kGradientMaxNumKeys);
            data.m_NumAlphaKeys = std::min<uint8_t>(data.m_NumAlphaKeys, kGradientMaxNumKeys);
        }
    }
};

// Two cubics split at one time, built from a curve of at most three keys over 0..1, so a particle's
// value needs no key search.
struct CubicFastCurve
{
    float segment1[4] = { 0, 0, 0, 0 };
    float segment2[4] = { 0, 0, 0, 0 };
    float split = 1.0F;

    // False (the polynomial unchanged) when the curve has more than 3 keys or does not span 0..1.
    bool BuildFrom(const AnimationCurveFloat& curve, float scale);
    float Evaluate(float x) const
    {
        const float* c = segment1;
        if (x > split)
        {
            c = segment2;
            x -= split;
        }
        return ((c[0] * x + c[1]) * x + c[2]) * x + c[3];
    }
    bool IsFlat() const
    {
        return segment1[0] == 0.0F && segment1[1] == 0.0F && segment1[2] == 0.0F && segment2[0] == 0.0F &&
               segment2[1] == 0.0F && segment2[2] == 0.0F && segment1[3] == segment2[3];
    }
    // Replaces the curve's keys with a flat line at value and builds from it with scale 1.
    void MakeFlat(AnimationCurveFloat& curve, float value);
};

enum MinMaxCurveState
{
    kMMCScalar = 0,
    kMMCCurve = 1,
    kMMCTwoCurves = 2,
    kMMCTwoConstants = 3,
};

// A particle value: a constant, a curve, or a random blend (by a particle's value r in 0..1) between
// two curves or two constants; the constants are the curves' first key values. Both curves and the
// constant are scaled by scalar. After any change of scalar, curves or mode, call BuildPolynomials.
class MinMaxCurve
{
public:
    MinMaxCurve();

    float Evaluate(float t, float r) const;
    float EvaluateSlow(float t, float r) const;
    float EvaluateFast(float t, float r) const
    {
        return r * maxPolynomial.Evaluate(t) + (1.0F - r) * minPolynomial.Evaluate(t);
    }
    // Modes 0 and 3 read as the curves, for the modules that only ever scale by a curve.
    float EvaluateCurveOnly(float t, float r) const { return isOptimized ? EvaluateFast(t, r) : EvaluateSlow(t, r); }
    // True, with the value, when EvaluateCurveOnly gives one value at every age and random value.
    bool IsFlatCurve(float& value) const
    {
        if (!isOptimized || !maxPolynomial.IsFlat() || !minPolynomial.IsFlat() ||
            maxPolynomial.segment1[3] != minPolynomial.segment1[3])
            return false;
        value = maxPolynomial.segment1[3];
        return true;
    }
    void BuildPolynomials();

    float GetScalar() const { return scalar; }
    void SetScalar(float value)
    {
        scalar = value;
        BuildPolynomials();
    }
    int GetMode() const { return minMaxState; }
    void SetMode(int mode)
    {
        minMaxState = int16_t(mode);
        BuildPolynomials();
    }
    bool IsOptimized() const { return isOptimized != 0; }
    AnimationCurveFloat& GetMaxCurve() { return maxCurve; }
    AnimationCurveFloat& GetMinCurve() { return minCurve; }

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar, "scalar");
        transfer.Transfer(maxCurve, "maxCurve");
        transfer.Transfer(minCurve, "minCurve");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
            BuildPolynomials();
    }

private:
    CubicFastCurve maxPolynomial;
    CubicFastCurve minPolynomial;
    float scalar = 1.0F;
    int16_t minMaxState = kMMCScalar;
    uint8_t isOptimized = 0;
    AnimationCurveFloat maxCurve;
    AnimationCurveFloat minCurve;
};

enum MinMaxGradientState
{
    kMMGColor = 0,
    kMMGGradient = 1,
    kMMGRandomBetweenTwoColors = 2,
    kMMGRandomBetweenTwoGradients = 3,
};

// A particle colour: one colour, a gradient over t, or a random pick (by r) between two colours or
// two gradients.
struct MinMaxGradient
{
    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor { 255, 255, 255, 255 };
    ColorRGBA32 maxColor { 255, 255, 255, 255 };
    int16_t minMaxState = kMMGColor;

    ColorRGBAf Evaluate(float t, float r) const;
    ColorRGBA32 Evaluate32(float t, float r) const { return ToColor32(Evaluate(t, r)); }
    // Each channel clamped to 0..1, times 255, plus 0.5, truncated.
    static ColorRGBA32 ToColor32(const ColorRGBAf& c);

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
    }
};

// Per channel a * b / 255, truncated.
inline ColorRGBA32 MultiplyColor32(const ColorRGBA32& a, const ColorRGBA32& b)
{
    return ColorRGBA32(uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255),
                       uint8_t(a.a * b.a / 255));
}
