/*
 * Checks the values curves and gradients give for a time and a random number in 0..1, and the
 * product of two colours. Tests that change a curve's keys do so first, then set mode and scalar,
 * and evaluate last. IsOptimized tells them which of the two evaluation paths they are exercising.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleCurves.h"
#include <gtest/gtest.h>

namespace
{
    // Sets no slopes, so it serves only the flat curves here.
    void SetKeys(AnimationCurveFloat& curve, std::initializer_list<std::pair<float, float>> keys)
    {
        std::vector<AnimationCurveFloat::Key> list;
        for (const auto& [time, value] : keys)
            list.emplace_back(time, value);
        curve.Assign(list.data(), list.data() + list.size());
    }
}

TEST(ParticleCurvesTests, DefaultIsOneEverywhere)
{
    const MinMaxCurve curve;
    for (const float t : { 0.0F, 0.3F, 1.0F })
        for (const float r : { 0.0F, 0.5F, 1.0F })
            EXPECT_EQ(curve.Evaluate(t, r), 1.0F);
    EXPECT_TRUE(curve.IsOptimized());
}

TEST(ParticleCurvesTests, TwoConstantsBlendByTheRandomValue)
{
    MinMaxCurve curve;
    SetKeys(curve.GetMaxCurve(), { { 0, 4 }, { 1, 4 } });
    SetKeys(curve.GetMinCurve(), { { 0, 2 }, { 1, 2 } });
    curve.SetMode(kMMCTwoConstants);
    curve.SetScalar(1.5F);
    // The scalar applies to both curves, 4 * 1.5 = 6 and 2 * 1.5 = 3; the random value weighs the
    // max, giving 3.75 at whatever time.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.7F, 0.25F), 0.25F * 6 + 0.75F * 3);
}

// Curves of up to three keys over 0..1 take the polynomials, others the keys; both give the curve.
TEST(ParticleCurvesTests, FastFormMatchesTheKeyframes)
{
    struct Case
    {
        std::vector<std::pair<float, float>> keys;
        bool optimized;
    };
    const Case cases[] = {
        { { { 0, 0 }, { 1, 1 } }, true },
        { { { 0, 1 }, { 0.4F, 3 }, { 1, 0 } }, true },
        { { { 0, 1 }, { 0.3F, 2 }, { 0.6F, 0 }, { 1, 1 } }, false },
        { { { 0, 0 }, { 0.9F, 1 } }, false },
    };
    for (const Case& c : cases)
    {
        MinMaxCurve curve;
        std::vector<AnimationCurveFloat::Key> keys;
        for (const auto& [time, value] : c.keys)
            keys.emplace_back(time, value);
        for (size_t i = 0; i + 1 < keys.size(); ++i)
        {
            // Straight segments: keys (0, 1), (0.4, 3), (1, 0) get slopes 5 and -5, so the middle
            // key arrives and leaves differently. Neighbouring times must differ.
            const float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
            keys[i].outSlope = keys[i + 1].inSlope = slope;
        }
        curve.GetMaxCurve().Assign(keys.data(), keys.data() + keys.size());
        curve.SetScalar(2.0F);
        curve.SetMode(kMMCCurve);
        EXPECT_EQ(curve.IsOptimized(), c.optimized) << c.keys.size() << " keys";
        // The random value must not matter in this mode.
        for (float t = 0.0F; t <= 1.0F; t += 0.05F)
            EXPECT_NEAR(curve.Evaluate(t, 0.3F), 2.0F * curve.GetMaxCurve().Evaluate(t), 1e-4F) << "at " << t;
    }
}

TEST(ParticleCurvesTests, OneKeyIsFlatTimesTheScalar)
{
    MinMaxCurve curve;
    SetKeys(curve.GetMaxCurve(), { { 0.5F, 3 } });
    curve.SetMode(kMMCCurve);
    curve.SetScalar(2.0F);
    // A lone key counts as optimized though it spans no range.
    ASSERT_TRUE(curve.IsOptimized());
    for (const float t : { 0.0F, 0.5F, 1.0F })
        EXPECT_FLOAT_EQ(curve.Evaluate(t, 0.5F), 6.0F);
}

TEST(ParticleCurvesTests, RandomBetweenTwoColorsStaysWithinTheirSteps)
{
    MinMaxGradient gradient;
    gradient.minMaxState = kMMGRandomBetweenTwoColors;
    gradient.minColor = ColorRGBA32(10, 200, 0, 255);
    gradient.maxColor = ColorRGBA32(250, 20, 100, 55);
    EXPECT_EQ(gradient.Evaluate32(0.0F, 0.0F), gradient.minColor);
    const ColorRGBA32 top = gradient.Evaluate32(0.0F, 1.0F);
    // The top may fall one step short towards minColor: below 250 for red, above 20 for green.
    EXPECT_GE(top.r, 249);
    EXPECT_LE(top.r, 250);
    EXPECT_GE(top.g, 20);
    EXPECT_LE(top.g, 21);
    EXPECT_GE(top.a, 55);
    EXPECT_LE(top.a, 56);
}

TEST(ParticleCurvesTests, ColorMultiplicationTruncates)
{
    // 255 must act as one, where dividing by 256 would turn 128 into 127; 100 * 128 / 255 = 50.2
    // gives 50.
    EXPECT_EQ(MultiplyColor32(ColorRGBA32(255, 255, 100, 255), ColorRGBA32(128, 128, 128, 255)),
              ColorRGBA32(128, 128, 50, 255));
}
