/*
 * Checks gradient evaluation, the 16-bit key times and colour conversion. Colour and alpha keys
 * have their own counts and times but share m_Keys, with alpha in the a member, so one slot can
 * serve two unrelated keys. The gradient tests edit a local object, while the last test changes
 * the active colour space and leaves it at gamma.
 */
#include "math/Color.h"
#include "math/Gradient.h"
#include <gtest/gtest.h>

TEST(Gradient, DefaultIsOpaqueWhiteEverywhere)
{
    const Gradient gradient;
    for (float t : { -1.0F, 0.0F, 0.3F, 1.0F, 2.0F })
        EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), gradient.Evaluate(t)) << t;
}

TEST(Gradient, InterpolatesBetweenKeys)
{
    Gradient gradient;
    gradient.m_Keys[0] = ColorRGBA32(0, 0, 0, 0);
    gradient.m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    const ColorRGBA32 mid = gradient.Evaluate(0.5F);
    EXPECT_EQ(ColorRGBA32(128, 128, 128, 128), mid);

    // Three colour keys and one alpha key: before the first key and after the last the ends hold.
    gradient.m_NumColorKeys = 3;
    // The keys' own alphas of 0 have no effect, since the single alpha key of 51 holds everywhere.
    // Time 0.7 is midway between 0.6 and 0.8, so (200, 0, 0) and (0, 0, 100) blend to (100, 0,
    // 50).
    gradient.m_Keys[1] = ColorRGBA32(200, 0, 0, 0);
    gradient.m_ColorTimes[0] = NormalizedToWord(0.2F);
    gradient.m_ColorTimes[1] = NormalizedToWord(0.6F);
    gradient.m_Keys[2] = ColorRGBA32(0, 0, 100, 0);
    gradient.m_ColorTimes[2] = NormalizedToWord(0.8F);
    gradient.m_NumAlphaKeys = 1;
    gradient.m_Keys[0].a = 51;
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 51), gradient.Evaluate(0.1F));
    EXPECT_EQ(ColorRGBA32(100, 0, 0, 51), gradient.Evaluate(0.4F));
    EXPECT_EQ(ColorRGBA32(100, 0, 50, 51), gradient.Evaluate(0.7F));
    EXPECT_EQ(ColorRGBA32(0, 0, 100, 51), gradient.Evaluate(0.9F));
}

TEST(Gradient, KeyCountsAboveEightAreCapped)
{
    Gradient gradient;
    gradient.m_NumColorKeys = 200;
    gradient.m_NumAlphaKeys = 255;
    // With all times at 0, 0.5 lies past the last key, so the result has to come from slot 7, the
    // last one the cap allows.
    for (uint16_t& time : gradient.m_ColorTimes)
        time = 0;
    for (uint16_t& time : gradient.m_AlphaTimes)
        time = 0;
    gradient.m_Keys[7] = ColorRGBA32(1, 2, 3, 4);
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), gradient.Evaluate(0.5F));
}

TEST(Gradient, WordConversions)
{
    EXPECT_EQ(65535, NormalizedToWord(1.5F));
    EXPECT_EQ(0, NormalizedToWord(-1.0F));
    // 0.5 * 65535 = 32767.5, which rounds up.
    EXPECT_EQ(32768, NormalizedToWord(0.5F));
    EXPECT_FLOAT_EQ(1.0F, WordToNormalized(65535));
    EXPECT_FLOAT_EQ(0.25F, InverseLerpFast01(0.0F, 0.4F, 0.1F));
    // Equal ends divide by 0.0001 instead of zero.
    EXPECT_NEAR(0.5F, InverseLerpFast01(0.3F, 0.3F, 0.30005F), 1e-3F);
}

TEST(Color, ColorSpaceAndByteConversion)
{
    // Holds only if nothing earlier in the process has set the colour space.
    EXPECT_EQ(kUninitializedColorSpace, GetActiveColorSpace());
    SetActiveColorSpace(kLinearColorSpace);
    EXPECT_EQ(kLinearColorSpace, GetActiveColorSpace());
    SetActiveColorSpace(kGammaColorSpace);
    EXPECT_EQ(kGammaColorSpace, GetActiveColorSpace());
    // Out-of-range channels clamp to 0 and 255; 0.25 * 255 = 63.75 rounds to 64.
    EXPECT_EQ(ColorRGBA32(255, 0, 128, 64), ColorRGBA32(ColorRGBAf(2.0F, -1.0F, 0.5F, 0.25F)));
    EXPECT_FLOAT_EQ(1.0F, ColorRGBA32(255, 0, 0, 0).ToColorRGBAf().r);
}
