#include "math/Color.h"
#include <cmath>
#include <gtest/gtest.h>

// The sRGB curves against their formulas in double, on both sides of each knee.
TEST(Color, GammaCurves)
{
    struct Case
    {
        float value;
        double linear; // GammaToLinearSpace(value)
        double gamma; // LinearToGammaSpace(value)
    };
    const Case cases[] = {
        { -0.5F, -0.5 / 12.92, 0.0 },
        { 0.0F, 0.0, 0.0 },
        { 0.002F, 0.002 / 12.92, 0.002 * 12.92 },
        { 0.0031308F, 0.0031308 / 12.92, 0.0031308 * 12.92 },
        { 0.04045F, 0.04045 / 12.92, 1.055 * std::pow(0.04045, 0.41666) - 0.055 },
        { 0.5F, std::pow((0.5 + 0.055) / 1.055, 2.4), 1.055 * std::pow(0.5, 0.41666) - 0.055 },
        { 1.0F, 1.0, 1.055 - 0.055 },
        { 2.0F, std::pow(2.0, 2.4), std::pow(2.0, 0.41666) },
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.linear, GammaToLinearSpace(c.value), 2e-6 * std::fabs(c.linear) + 1e-9) << c.value;
        EXPECT_NEAR(c.gamma, LinearToGammaSpace(c.value), 2e-6 * std::fabs(c.gamma) + 1e-9) << c.value;
    }
    // The curves undo each other within the rounding of the exponent 0.41666 against 1 / 2.4.
    for (float v = 0.0F; v <= 1.0F; v += 0.0625F)
        EXPECT_NEAR(v, LinearToGammaSpace(GammaToLinearSpace(v)), 1e-4F) << v;
}

// Every 8-bit sRGB code against IEC 61966-2-1's curves, written out here in double with the exact
// exponent 2.4: decoding matches them, and encoding the true linear value gives the code back.
TEST(Color, EightBitCodesFollowTheSRGBStandard)
{
    const auto decode = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const auto encode = [](double l) { return l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055; };
    for (int code = 0; code <= 255; ++code)
    {
        const double v = code / 255.0;
        const double linear = decode(v);
        ASSERT_NEAR(encode(linear), v, 1e-12) << code;
        EXPECT_NEAR(GammaToLinearSpace(float(v)), linear, 1e-6 + 2e-6 * linear) << code;
        const float encoded = LinearToGammaSpace(float(linear));
        EXPECT_EQ(std::lround(encoded * 255.0F), code) << code;
        EXPECT_NEAR(encoded, v, 5e-5) << code;
    }
}
