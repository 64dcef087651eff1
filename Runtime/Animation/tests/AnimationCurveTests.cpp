/*
 * Checks float, vector and quaternion curves against a reference table and against values small
 * enough to work out by hand. CurveOf and TwoKeys build the float curves, and each test then
 * evaluates, edits, crops or combines its own curve. The evaluation tests set the cached, clamped
 * and uncached calls against each other, since all three must give the same value between the
 * keys.
 */
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/tests/HermiteTable.h"
#include <gtest/gtest.h>

namespace
{
    // The table is flat, with the keys of every curve in one array, so this picks out the rows
    // whose curve number matches. A number with no rows gives an empty curve.
    AnimationCurveFloat CurveOf(int index)
    {
        AnimationCurveFloat curve;
        for (const HermiteKey& k : kHermiteKeys)
            if (k.curve == index)
            {
                Keyframe<float> key(k.time, k.value);
                key.inSlope = key.outSlope = k.slope;
                curve.AddKey(key);
            }
        return curve;
    }

    AnimationCurveFloat TwoKeys(float t0, float v0, float t1, float v1)
    {
        AnimationCurveFloat curve;
        curve.AddKey(Keyframe<float>(t0, v0));
        curve.AddKey(Keyframe<float>(t1, v1));
        return curve;
    }
} // namespace

TEST(AnimationCurve, EvaluatesHermiteSegmentsAsTheReferenceSpline)
{
    for (const HermiteCase& c : kHermiteCases)
    {
        const AnimationCurveFloat curve = CurveOf(c.curve);
        EXPECT_NEAR(c.value, curve.Evaluate(c.time), 2e-5) << "curve " << c.curve << " at " << c.time;
        EXPECT_NEAR(c.value, curve.EvaluateClamp(c.time), 2e-5) << "curve " << c.curve << " at " << c.time;
        EXPECT_NEAR(c.value, curve.EvaluateWithoutCache(c.time), 2e-5) << "curve " << c.curve << " at " << c.time;
    }
}

TEST(AnimationCurve, CachedEvaluationAgreesWhenWalkingBackAndForth)
{
    // One curve object serves the whole test, so anything an evaluation keeps for the next call is
    // still there when the times start over on the second pass.
    const AnimationCurveFloat curve = CurveOf(2);
    for (int pass = 0; pass < 2; ++pass)
        for (const HermiteCase& c : kHermiteCases)
            if (c.curve == 2)
            {
                EXPECT_NEAR(c.value, curve.Evaluate(pass == 0 ? c.time : c.time), 2e-5);
            }
    // Jump far back and forward so the search falls back from the hint.
    EXPECT_NEAR(0.5, curve.Evaluate(-1.0F), 1e-6);
    EXPECT_NEAR(-1.0, curve.Evaluate(3.0F), 1e-6);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves)
{
    AnimationCurveFloat curve;
    // Without keys the value is exactly 0. With one key it is that key's value before, at and
    // after its time, so exact comparison is right.
    EXPECT_EQ(0.0F, curve.Evaluate(3.0F));
    EXPECT_EQ(0.0F, curve.EvaluateClamp(3.0F));
    curve.AddKey(Keyframe<float>(1.0F, 7.0F));
    for (float t : { -5.0F, 1.0F, 9.0F })
    {
        EXPECT_EQ(7.0F, curve.Evaluate(t));
        EXPECT_EQ(7.0F, curve.EvaluateClamp(t));
    }
}

TEST(AnimationCurve, WrapModesOutsideTheKeys)
{
    struct Case
    {
        // sameAs is a time between the keys whose value the wrapped time must reproduce.
        int managedMode;
        float time;
        float sameAs;
    };
    // The keys span 0 to 2. Repeat takes 5.0 to 5 - 4 = 1 and -0.5 to -0.5 + 2 = 1.5. Ping-pong
    // runs backwards from 2 to 4, so 3.0 gives 4 - 3 = 1, and 5.5 is 1.5 into the next forward
    // run.
    const Case cases[] = {
        { kWrapRepeat, 5.0F, 1.0F },   { kWrapRepeat, -0.5F, 1.5F },      { kWrapPingPong, 3.0F, 1.0F },
        { kWrapPingPong, 5.5F, 1.5F }, { kWrapClampForever, 9.0F, 2.0F }, { kWrapClampForever, -3.0F, 0.0F },
    };
    for (const Case& c : cases)
    {
        AnimationCurveFloat curve;
        // Uneven spacing and slopes keep the curve from being symmetric: 0.5 and 1.5 give
        // different values, so a time folded the wrong way shows up.
        Keyframe<float> a(0.0F, 0.0F), b(0.8F, 3.0F), d(2.0F, 1.0F);
        a.outSlope = 1.0F;
        b.inSlope = b.outSlope = -2.0F;
        curve.AddKey(a);
        curve.AddKey(b);
        curve.AddKey(d);
        curve.SetPreInfinity(c.managedMode);
        curve.SetPostInfinity(c.managedMode);
        const float expected = curve.EvaluateWithoutCache(c.sameAs);
        EXPECT_NEAR(expected, curve.Evaluate(c.time), 1e-5) << "mode " << c.managedMode << " at " << c.time;
        // The same call again, now with whatever the first one left in the cache.
        EXPECT_NEAR(expected, curve.Evaluate(c.time), 1e-5) << "cached, mode " << c.managedMode;
    }
}

TEST(AnimationCurve, ManagedWrapCodesConvertBothWays)
{
    // Each pair is the code set and the code read back. 2, 4 and 8 survive the round trip, while
    // 0, 1 and 3 all come back as 8.
    const int cases[][2] = { { 0, 8 }, { 1, 8 }, { 2, 2 }, { 4, 4 }, { 8, 8 }, { 3, 8 } };
    for (const auto& c : cases)
    {
        AnimationCurveFloat curve;
        curve.SetPostInfinity(c[0]);
        EXPECT_EQ(c[1], curve.GetPostInfinity()) << "managed " << c[0];
    }
}

TEST(AnimationCurve, SteppedSegmentHoldsOnlyForPositiveInfinity)
{
    for (float slope : { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
    {
        AnimationCurveFloat curve;
        Keyframe<float> a(0.0F, 1.0F), b(1.0F, 5.0F);
        a.outSlope = slope;
        curve.AddKey(a);
        curve.AddKey(b);
        // Halfway along, a positive infinite slope must still give the first key's 1. For the
        // negative one the test only asks that the value is not 1, which a NaN satisfies too.
        const float v = curve.Evaluate(0.5F);
        if (slope > 0.0F)
            EXPECT_EQ(1.0F, v);
        else
            EXPECT_FALSE(v == 1.0F);
    }
}

TEST(AnimationCurve, VeryShortSegmentIsEvaluatedAsTenThousandthOfASecond)
{
    const AnimationCurveFloat curve = TwoKeys(0.0F, 0.0F, 0.00005F, 1.0F);
    // The segment lasts 0.00005, but the position in it is taken as if it lasted 0.0001: s is 0.4,
    // not 0.8. The value is then about 0.352 instead of 0.896.
    const float s = 0.00004F / 0.0001F;
    EXPECT_NEAR(HermiteInterpolate(s, 0.0F, 0.0F, 0.0F, 1.0F), curve.EvaluateClamp(0.00004F), 1e-5);
}

TEST(AnimationCurve, KeyEditing)
{
    AnimationCurveFloat curve = TwoKeys(0.0F, 0.0F, 2.0F, 2.0F);
    // A time that already has a key is refused with -1 and the old key stays. The slope of -2
    // expected below depends on that key still having the value 2.
    EXPECT_EQ(-1, curve.AddKey(Keyframe<float>(2.0F, 9.0F)));
    EXPECT_EQ(1, curve.AddKeySmoothed(1.0F, 4.0F));
    EXPECT_FLOAT_EQ(1.0F, curve.GetKey(1).inSlope) << "mean of slopes 4 and -2";
    EXPECT_FLOAT_EQ(4.0F, curve.GetKey(0).outSlope) << "first key: plain slope to the next";
    AnimationCurveFloat lone;
    EXPECT_EQ(0, lone.AddKeySmoothed(1.0F, 3.0F));
    EXPECT_EQ(0.0F, lone.GetKey(0).outSlope);
    // MoveKey returns the index after the move. 0.5 still lies between 0 and 2, so the key remains
    // at index 1.
    EXPECT_EQ(1, curve.MoveKey(1, Keyframe<float>(0.5F, 1.0F)));
    EXPECT_EQ(0.5F, curve.GetKey(1).time);
    curve.RemoveKey(1);
    EXPECT_EQ(2, curve.GetKeyCount());
}

TEST(AnimationCurve, CropToFramesRebasesAndEmpties)
{
    AnimationCurveFloat one;
    one.AddKey(Keyframe<float>(0.5F, 1.0F));
    // The only key is at frame 15, outside 0 to 10, so the crop reports false and leaves no keys.
    EXPECT_FALSE(one.CropToFrames(0, 10, 30.0F));
    EXPECT_EQ(0, one.GetKeyCount());

    AnimationCurveFloat curve = TwoKeys(0.5F, 0.0F, 1.0F, 3.0F); // frames 15 and 30 at 30 per second
    // Frame 15 is kept and frame 30 is cut, so a new key closes the range at frame 20. Nothing is
    // added at frame 10, hence two keys.
    ASSERT_TRUE(curve.CropToFrames(10, 20, 30.0F));
    ASSERT_EQ(2, curve.GetKeyCount());
    EXPECT_NEAR(5.0F / 30.0F, curve.GetKey(0).time, 1e-6) << "frame 15 rebased so that frame 10 is 0";
    EXPECT_NEAR(10.0F / 30.0F, curve.GetKey(1).time, 1e-6);
    const AnimationCurveFloat original = TwoKeys(0.5F, 0.0F, 1.0F, 3.0F);
    // Frame 20 is a third of the way along the segment, which gives 3 * 7/27, about 0.778. A fresh
    // curve supplies it because the crop changed the first one.
    EXPECT_NEAR(original.EvaluateWithoutCache(20.0F / 30.0F), curve.GetKey(1).value, 1e-5);
}

TEST(AnimationCurve, KeyOnTinySegmentGetsTheFixedSlope)
{
    AnimationCurveFloat curve;
    const Keyframe<float> a(0.0F, 0.0F), b(1e-7F, 1.0F);
    // The keys rise by 1 in 1e-7, a plain slope of 1e7, yet the new key must get exactly this
    // number.
    EXPECT_EQ(5729578.0F, curve.KeyOnSegment(a, b, 0.5e-7F).inSlope);
}

TEST(AnimationCurve, CombineComponentsUnitesKeyTimes)
{
    AnimationCurveVec3 position;
    // Component 1 is y and 0 is x. The times 0 and 1 joined with 0.5 and 1 make three keys, as the
    // shared time 1 is not doubled.
    position.CombineCurveComponent(TwoKeys(0.0F, 1.0F, 1.0F, 2.0F), 1);
    position.CombineCurveComponent(TwoKeys(0.5F, 4.0F, 1.0F, 6.0F), 0);
    ASSERT_EQ(3, position.GetKeyCount());
    EXPECT_EQ(0.5F, position.GetKey(1).time);
    EXPECT_NEAR(1.5F, position.GetKey(1).value.y, 1e-5) << "y interpolated at the new key";
    EXPECT_EQ(4.0F, position.GetKey(1).value.x);
    EXPECT_EQ(6.0F, position.GetKey(2).value.x);
}

TEST(AnimationCurve, QuaternionContinuityFlipsAlternatingSigns)
{
    AnimationCurveQuat curve;
    for (int i = 0; i < 4; ++i)
    {
        const float s = i % 2 == 0 ? 1.0F : -1.0F;
        // A quaternion and its negative are the same rotation, but neighbours of opposite sign
        // have a dot product of about -0.99 and would interpolate the long way round.
        curve.AddKey(Keyframe<Quaternionf>(float(i), Quaternionf(0.0F, 0.0F, 0.1F * s, 0.99F * s)));
    }
    curve.EnsureQuaternionContinuity();
    for (int i = 1; i < 4; ++i)
        EXPECT_GT(Dot(curve.GetKey(i).value, curve.GetKey(i - 1).value), 0.0F) << "key " << i;
}

TEST(AnimationCurve, FreeFunctions)
{
    EXPECT_FLOAT_EQ(0.5F, Repeat(3.5F, 1.0F));
    // Rounds down, not toward zero: -1.5 - (-2) is 0.5, where truncation would give -0.5.
    EXPECT_FLOAT_EQ(0.5F, Repeat(-1.5F, 1.0F));
    EXPECT_FLOAT_EQ(1.0F, PingPong(3.0F, 2.0F));
    EXPECT_FLOAT_EQ(0.5F, HermiteInterpolate(0.5F, 0.0F, 0.0F, 0.0F, 1.0F));
    EXPECT_FLOAT_EQ(1.5F, HermiteDerivative(0.5F, 0.0F, 0.0F, 0.0F, 1.0F));
}

// A smoothed key's slope averages the slopes of its two segments, leaning toward the one before as
// the weight grows; a loop's end keys take the key before the last as the one before them.
TEST(AnimationCurve, SmoothedSlopesWeighTheSegmentsAroundTheKey)
{
    // The slope is (1 + w) / 2 of the segment before plus (1 - w) / 2 of the one after. For key 2
    // with w = 0.5 that is 0.75 * -1 + 0.25 * -0.5 = -0.875.
    struct Case
    {
        bool loop;
        int index;
        float weight, slope;
    };
    // The segments' slopes: 2 from 0 to 1, -1 from 1 to 2, -0.5 from 2 to 4; around the loop's start,
    // 0.5 (key 2 to key 0, a value of 1 over 2) and 2.
    const Case cases[] = {
        { false, 1, 0.0F, 0.5F },    { false, 1, 1.0F, 2.0F }, { false, 1, -1.0F, -1.0F },
        { false, 2, 0.5F, -0.875F }, { true, 0, 0.0F, 1.25F }, { true, 0, 1.0F, 0.5F },
    };
    for (const Case& c : cases)
    {
        AnimationCurveFloat curve;
        for (const Keyframe<float>& key :
             { Keyframe<float>(0, 0), Keyframe<float>(1, 2), Keyframe<float>(2, 1), Keyframe<float>(4, 0) })
            curve.AddKey(key);
        if (c.loop)
            curve.SmoothLoopTangent(c.index, c.weight);
        else
            curve.SmoothTangents(c.index, c.weight);
        EXPECT_FLOAT_EQ(curve.GetKey(c.index).inSlope, c.slope) << c.loop << " " << c.index << " " << c.weight;
        EXPECT_FLOAT_EQ(curve.GetKey(c.index).outSlope, c.slope) << c.loop << " " << c.index << " " << c.weight;
    }
}
