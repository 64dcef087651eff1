#include "Runtime/Graphics/TriangleStrips.h"
#include <gtest/gtest.h>
#include <meshoptimizer.h>
#include <algorithm>
#include <array>
#include <random>

namespace
{
    typedef std::array<uint32_t, 3> Triangle;

    // A triangle turned to start at its smallest index, which keeps its winding.
    Triangle Canonical(uint32_t a, uint32_t b, uint32_t c)
    {
        if (b < a && b < c)
            return { b, c, a };
        if (c < a && c < b)
            return { c, a, b };
        return { a, b, c };
    }

    std::vector<Triangle> SortedTriangles(const std::vector<uint32_t>& list)
    {
        std::vector<Triangle> triangles;
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            triangles.push_back(Canonical(list[i], list[i + 1], list[i + 2]));
        std::sort(triangles.begin(), triangles.end());
        return triangles;
    }

    // The strip's triangles as meshoptimizer expands it, an expansion written apart from ours.
    std::vector<uint32_t> Unstripify(const std::vector<uint32_t>& strip)
    {
        std::vector<uint32_t> list((strip.size() < 3 ? 0 : strip.size() - 2) * 3);
        list.resize(meshopt_unstripify(list.data(), strip.data(), strip.size(), ~0U));
        return list;
    }

    std::vector<uint32_t> Strip(const std::vector<uint32_t>& triangles)
    {
        std::vector<uint32_t> strip;
        EXPECT_TRUE(ConvertTrianglesToStrip(triangles.data(), int(triangles.size()), strip));
        return strip;
    }

    // A grid of w x h quads, two triangles each, with some triangles dropped, the rest shuffled and
    // each started at a random corner: every edge is shared by at most two triangles.
    std::vector<uint32_t> RandomGrid(std::mt19937& random, int w, int h)
    {
        std::vector<Triangle> triangles;
        std::bernoulli_distribution keep(0.85);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const uint32_t a = uint32_t(y * (w + 1) + x), b = a + 1, c = a + uint32_t(w + 1), d = c + 1;
                for (const Triangle& t : { Triangle { a, b, d }, Triangle { a, d, c } })
                    if (keep(random))
                        triangles.push_back(t);
            }
        std::shuffle(triangles.begin(), triangles.end(), random);
        std::vector<uint32_t> list;
        std::uniform_int_distribution<int> turn(0, 2);
        for (const Triangle& t : triangles)
        {
            const int r = turn(random);
            for (int i = 0; i < 3; ++i)
                list.push_back(t[size_t((i + r) % 3)]);
        }
        return list;
    }
}

TEST(TriangleStrips, CountingAndExpandingSkipDegenerateTriangles)
{
    const uint16_t strip[] = { 0, 1, 2, 2, 3, 4 };
    EXPECT_EQ(CountTrianglesInStrip(strip, 6), 2);
    const uint16_t four[] = { 0, 1, 2, 3 };
    uint16_t out16[6];
    Destripify(four, 4, out16);
    EXPECT_EQ(std::vector<uint16_t>(out16, out16 + 6), (std::vector<uint16_t> { 0, 1, 2, 2, 1, 3 }));
    uint32_t out32[6];
    Destripify(strip, 6, out32);
    EXPECT_EQ(std::vector<uint32_t>(out32, out32 + 6), (std::vector<uint32_t> { 0, 1, 2, 3, 2, 4 }));
    std::vector<uint32_t> appended = { 9 };
    AppendTrianglesFromStrip(four, 4, appended);
    EXPECT_EQ(appended, (std::vector<uint32_t> { 9, 0, 1, 2, 2, 1, 3 }));
    EXPECT_EQ(CountTrianglesInStrip(four, 2), 0);
}

// The stripifier's fixed choices give these exact strips.
TEST(TriangleStrips, SmallListsGiveTheirExactStrips)
{
    EXPECT_EQ(Strip({ 0, 1, 2 }), (std::vector<uint32_t> { 2, 0, 1 }));
    EXPECT_EQ(Strip({ 0, 1, 2, 2, 1, 3 }), (std::vector<uint32_t> { 3, 2, 1, 0 }));
}

TEST(TriangleStrips, SeparateOrOppositelyWoundTrianglesAreJoinedAsTwoStrips)
{
    const std::vector<std::vector<uint32_t>> cases = { { 0, 1, 2, 3, 4, 5 }, { 0, 1, 2, 1, 2, 3 } };
    for (const std::vector<uint32_t>& triangles : cases)
    {
        const std::vector<uint32_t> strip = Strip(triangles);
        EXPECT_EQ(SortedTriangles(Unstripify(strip)), SortedTriangles(triangles));
        EXPECT_GT(strip.size(), 6U) << "joined by degenerate triangles";
    }
}

TEST(TriangleStrips, AnEdgeOfThreeTrianglesFailsAndLeavesTheOutputAlone)
{
    const uint32_t triangles[] = { 0, 1, 2, 1, 0, 3, 0, 1, 4 };
    std::vector<uint32_t> out = { 7, 7 };
    EXPECT_FALSE(ConvertTrianglesToStrip(triangles, 9, out));
    EXPECT_EQ(out, (std::vector<uint32_t> { 7, 7 }));
}

// Random meshes: meshoptimizer's expansion of our strip gives back the input triangles with their
// winding, and so does ours.
TEST(TriangleStrips, RandomMeshesExpandToTheirTriangles)
{
    std::mt19937 random(17);
    for (const auto& [w, h] : { std::pair { 1, 1 }, std::pair { 3, 2 }, std::pair { 8, 8 }, std::pair { 30, 17 } })
        for (int round = 0; round < 3; ++round)
        {
            const std::vector<uint32_t> triangles = RandomGrid(random, w, h);
            if (triangles.empty())
                continue;
            const std::vector<uint32_t> strip = Strip(triangles);
            EXPECT_EQ(SortedTriangles(Unstripify(strip)), SortedTriangles(triangles)) << w << " x " << h;
            const std::vector<uint16_t> strip16(strip.begin(), strip.end());
            std::vector<uint32_t> ours;
            AppendTrianglesFromStrip(strip16.data(), int(strip16.size()), ours);
            EXPECT_EQ(SortedTriangles(ours), SortedTriangles(triangles)) << w << " x " << h;
        }
}
