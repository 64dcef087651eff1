/*
 * Checks two-dimensional gradient noise by its symmetries and period, by a table of known values,
 * by its range and smoothness along a path, and by its answers to extreme input. The normalised
 * variant is checked beside the plain one as (n + 0.69) / 1.483.
 */
#include "math/PerlinNoise.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(PerlinNoise, ZeroOnTheLatticeAndMirroredBySign)
{
    // Each coordinate is a whole number that float holds exactly, so zero can be demanded without
    // a tolerance. The x range passes 256 on both sides of zero.
    for (float x = -300.0F; x <= 300.0F; x += 37.0F)
        for (float y = -3.0F; y <= 3.0F; y += 1.0F)
            EXPECT_EQ(0.0F, PerlinNoise(x, y)) << x << "," << y;
    const float points[][2] = { { 0.25F, 0.75F }, { 12.25F, 3.5F }, { 100.875F, 0.125F } };
    for (const auto& p : points)
    {
        const float n = PerlinNoise(p[0], p[1]);
        EXPECT_EQ(n, PerlinNoise(-p[0], p[1]));
        EXPECT_EQ(n, PerlinNoise(p[0], -p[1]));
        // The coordinates are multiples of 1/8, so adding 256 rounds nothing and exact equality
        // can be asked for.
        EXPECT_EQ(n, PerlinNoise(p[0] + 256.0F, p[1]));
        EXPECT_FLOAT_EQ((n + 0.69F) / 1.483F, PerlinNoiseNormalized(p[0], p[1]));
    }
}

// Values of the 2002 reference noise at z = 0, gradients hashed through the doubled table twice
// (p[p[A]], p[p[B]], p[p[A + 1]], p[p[B + 1]]), worked out in double precision apart from this code.
TEST(PerlinNoise, MatchesTheReferenceNoiseInThePlane)
{
    struct Case
    {
        float x, y, noise;
    };
    // All coordinates are multiples of 1/16 and exact in float. An x of 255.25 lies in the cell
    // whose right corner is 256, where the period starts anew.
    const Case cases[] = {
        { 0.5F, 0.5F, -0.2500000F },         { 0.25F, 0.75F, -0.0776367F },     { 1.125F, 2.875F, 0.1091732F },
        { 12.25F, 3.5F, 0.2714844F },        { -7.375F, 41.625F, 0.2493937F },  { 100.875F, 0.125F, 0.2143978F },
        { 254.5F, 255.75F, 0.1464844F },     { 255.25F, 17.5F, 0.4008789F },    { 3.0625F, -200.9375F, -0.0602910F },
        { 63.75F, 129.25F, -0.3938055F },    { 0.9375F, 0.0625F, -0.0623614F }, { 511.3125F, 1.6875F, -0.0553514F },
        { 1000.625F, -3.3125F, 0.0015885F },
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.noise, PerlinNoise(c.x, c.y), 2e-6F) << c.x << "," << c.y;
        EXPECT_NEAR((c.noise + 0.69F) / 1.483F, PerlinNoiseNormalized(c.x, c.y), 2e-6F) << c.x << "," << c.y;
    }
}

TEST(PerlinNoise, SmoothBoundedAndVaried)
{
    // low and high start at the opposite ends, so the first sample replaces both.
    float low = 1.0F, high = -1.0F, previous = PerlinNoise(0.0F, 0.37F);
    for (int i = 1; i <= 20000; ++i)
    {
        const float x = i * 0.01F;
        const float n = PerlinNoise(x, 0.37F + 0.001F * i);
        low = std::fmin(low, n);
        high = std::fmax(high, n);
        // The gradients have length at most sqrt(2), so a step of 0.01 changes the value by little.
        EXPECT_LT(std::fabs(n - previous), 0.05F) << x;
        previous = n;
    }
    EXPECT_GT(low, -1.0F);
    EXPECT_LT(high, 1.0F);
    // The bounds above would also pass for a constant zero; these two demand real variation.
    EXPECT_LT(low, -0.3F);
    EXPECT_GT(high, 0.3F);
}

TEST(PerlinNoise, NonFiniteCoordinatesGiveNaN)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::isnan(PerlinNoise(inf, 0.5F)));
    EXPECT_TRUE(std::isnan(PerlinNoise(0.5F, std::numeric_limits<float>::quiet_NaN())));
    // 1e30 is finite but far beyond a 32-bit integer, and it must still give a number.
    EXPECT_FALSE(std::isnan(PerlinNoise(1e30F, 0.5F)));
}
