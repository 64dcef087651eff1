#include "math/PerlinNoise.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(PerlinNoise, ZeroOnTheLatticeAndMirroredBySign)
{
    for (float x = -300.0F; x <= 300.0F; x += 37.0F)
        for (float y = -3.0F; y <= 3.0F; y += 1.0F)
            EXPECT_EQ(0.0F, PerlinNoise::Noise(x, y)) << x << "," << y;
    const float points[][2] = { { 0.25F, 0.75F }, { 12.25F, 3.5F }, { 100.875F, 0.125F } };
    for (const auto& p : points)
    {
        const float n = PerlinNoise::Noise(p[0], p[1]);
        EXPECT_EQ(n, PerlinNoise::Noise(-p[0], p[1]));
        EXPECT_EQ(n, PerlinNoise::Noise(p[0], -p[1]));
        EXPECT_EQ(n, PerlinNoise::Noise(p[0] + 256.0F, p[1]));
        EXPECT_FLOAT_EQ((n + 0.69F) / 1.483F, PerlinNoise::NoiseNormalized(p[0], p[1]));
    }
}

TEST(PerlinNoise, SmoothBoundedAndVaried)
{
    float low = 1.0F, high = -1.0F, previous = PerlinNoise::Noise(0.0F, 0.37F);
    for (int i = 1; i <= 20000; ++i)
    {
        const float x = i * 0.01F;
        const float n = PerlinNoise::Noise(x, 0.37F + 0.001F * i);
        low = std::fmin(low, n);
        high = std::fmax(high, n);
        // The gradients have length at most sqrt(2), so a step of 0.01 changes the value by little.
        EXPECT_LT(std::fabs(n - previous), 0.05F) << x;
        previous = n;
    }
    EXPECT_GT(low, -1.0F);
    EXPECT_LT(high, 1.0F);
    EXPECT_LT(low, -0.3F);
    EXPECT_GT(high, 0.3F);
}

TEST(PerlinNoise, NonFiniteCoordinatesGiveNaN)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::isnan(PerlinNoise::Noise(inf, 0.5F)));
    EXPECT_TRUE(std::isnan(PerlinNoise::Noise(0.5F, std::numeric_limits<float>::quiet_NaN())));
    EXPECT_FALSE(std::isnan(PerlinNoise::Noise(1e30F, 0.5F)));
}
