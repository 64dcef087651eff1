/*
 * Checks the conversion between triangle lists and strips by comparing sets of triangles, since a
 * strip may list them in another order and start each at another corner. Small cases pin exact
 * sequences, while grids and random meshes go through a round trip, expanded either by the
 * project's own code or by meshoptimizer. Winding counts throughout: a triangle turned inside out
 * is a different triangle.
 */
#include "Runtime/Graphics/TriangleStrips.h"
#include <gtest/gtest.h>
#include <meshoptimizer.h>
#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

namespace
{
    // A triangle with its winding kept: rotated so its smallest index comes first.
    using Turned = std::array<uint32_t, 3>;
    // Rotating keeps the winding, so { 2, 0, 1 } and { 0, 1, 2 } become equal while { 0, 2, 1 }
    // stays apart. A multiset, so that a triangle emitted twice or lost does not go unnoticed.
    std::multiset<Turned> Triangles(const std::vector<uint32_t>& list)
    {
        std::multiset<Turned> set;
        for (size_t t = 0; t + 2 < list.size(); t += 3)
        {
            Turned tri = { list[t], list[t + 1], list[t + 2] };
            std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
            set.insert(tri);
        }
        return set;
    }

    std::vector<uint32_t> Expand(const std::vector<uint32_t>& strip)
    {
        // The strip is narrowed to the 16-bit indices the expansion reads, so meshes passed here
        // must stay below 65536 vertices; the largest index used with it is 99.
        std::vector<uint16_t> narrow(strip.begin(), strip.end());
        std::vector<uint32_t> list;
        AppendTrianglesFromStrip(narrow.data(), int(narrow.size()), list);
        return list;
    }

    TEST(TriangleStrips, CountsAndExpandsStrips)
    {
        // Six indices hold four windows of three. The two in the middle, 1 2 2 and 2 2 3, repeat
        // an index and are not counted.
        const uint16_t strip[] = { 0, 1, 2, 2, 3, 4 };
        EXPECT_EQ(2, CountTrianglesInStrip(strip, 6));
        const uint16_t quad[] = { 0, 1, 2, 3 };
        uint16_t out16[6];
        Destripify(quad, 4, out16);
        // Each second triangle has its first two indices swapped to keep the winding: the window 1
        // 2 3 comes out as 2 1 3.
        EXPECT_EQ(std::vector<uint16_t>({ 0, 1, 2, 2, 1, 3 }), std::vector<uint16_t>(out16, out16 + 6));
        // The 9 already there must survive, as the triangles are added behind it.
        std::vector<uint32_t> appended = { 9 };
        AppendTrianglesFromStrip(quad, 4, appended);
        EXPECT_EQ(std::vector<uint32_t>({ 9, 0, 1, 2, 2, 1, 3 }), appended);
    }

    TEST(TriangleStrips, ConvertsTheExactSequences)
    {
        const struct
        {
            std::vector<uint32_t> triangles, strip;
        } cases[] = {
            { { 0, 1, 2 }, { 2, 0, 1 } },
            { { 0, 1, 2, 2, 1, 3 }, { 3, 2, 1, 0 } },
        };
        // The strip 3 2 1 0 gives 3 2 1 and then, swapped, 1 2 0: the two input triangles in
        // reverse order, each started at another corner.
        for (const auto& c : cases)
        {
            std::vector<uint32_t> out;
            ASSERT_TRUE(ConvertTrianglesToStrip(c.triangles.data(), int(c.triangles.size()), out));
            EXPECT_EQ(c.strip, out);
            EXPECT_EQ(Triangles(c.triangles), Triangles(Expand(out)));
        }
    }

    TEST(TriangleStrips, SeparateOrMismatchedTrianglesAreJoinedAndOverSharedEdgesRefused)
    {
        const std::vector<std::vector<uint32_t>> joined = {
            { 0, 1, 2, 3, 4, 5 }, // no shared edge
            { 0, 1, 2, 1, 2, 3 }, // shared edge, opposite winding
        };
        for (const std::vector<uint32_t>& triangles : joined)
        {
            std::vector<uint32_t> out;
            ASSERT_TRUE(ConvertTrianglesToStrip(triangles.data(), int(triangles.size()), out));
            EXPECT_EQ(Triangles(triangles), Triangles(Expand(out)));
            // Four indices would not do even for the pair with a shared edge: 0 1 2 3 expands its
            // second triangle to 2 1 3, wound against the input's 1 2 3. Joining takes extra
            // indices.
            EXPECT_GT(out.size(), 4U);
        }
        // The edge between 0 and 1 belongs to three triangles. A refusal returns false and leaves
        // the output as it was.
        const std::vector<uint32_t> fan = { 0, 1, 2, 1, 0, 3, 0, 1, 4 };
        std::vector<uint32_t> untouched = { 7, 7 };
        EXPECT_FALSE(ConvertTrianglesToStrip(fan.data(), int(fan.size()), untouched));
        EXPECT_EQ(std::vector<uint32_t>({ 7, 7 }), untouched);
        // Two indices do not make a whole triangle.
        EXPECT_FALSE(ConvertTrianglesToStrip(fan.data(), 2, untouched));
    }

    TEST(TriangleStrips, AGridBecomesOneStripOfTheSameTriangles)
    {
        std::vector<uint32_t> triangles;
        for (uint32_t j = 0; j < 9; ++j)
            for (uint32_t i = 0; i < 9; ++i)
            {
                // Ten vertices to a column, so v + 10 is the neighbour in the next one. The 81
                // quads make 162 triangles or 486 indices, and the strip must stay below 243.
                const uint32_t v = i * 10 + j;
                triangles.insert(triangles.end(), { v, v + 1, v + 11, v, v + 11, v + 10 });
            }
        std::vector<uint32_t> out;
        ASSERT_TRUE(ConvertTrianglesToStrip(triangles.data(), int(triangles.size()), out));
        EXPECT_EQ(Triangles(triangles), Triangles(Expand(out)));
        // Long runs: far fewer indices than the list's.
        EXPECT_LT(out.size(), triangles.size() / 2);
    }

    // A grid of w x h quads with some triangles dropped, the rest shuffled and each started at a
    // random corner: every edge is shared by at most two triangles.
    std::vector<uint32_t> RandomGrid(std::mt19937& random, int w, int h)
    {
        std::vector<Turned> triangles;
        std::bernoulli_distribution keep(0.85);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // A row has w + 1 vertices. With w = 3, the quad at (1, 1) has a = 5, b = 6, c = 9
                // and d = 10, and its triangles share the edge from a to d.
                const uint32_t a = uint32_t(y * (w + 1) + x), b = a + 1, c = a + uint32_t(w + 1), d = c + 1;
                for (const Turned& t : { Turned { a, b, d }, Turned { a, d, c } })
                    if (keep(random))
                        triangles.push_back(t);
            }
        std::shuffle(triangles.begin(), triangles.end(), random);
        std::vector<uint32_t> list;
        std::uniform_int_distribution<int> turn(0, 2);
        for (const Turned& t : triangles)
        {
            // Starting at another corner keeps the winding: with r = 1, { a, b, d } is listed as
            // b, d, a.
            const int r = turn(random);
            for (int i = 0; i < 3; ++i)
                list.push_back(t[size_t((i + r) % 3)]);
        }
        return list;
    }

    // Random meshes: meshoptimizer's own expansion of the strip, written apart from ours, gives back
    // the input triangles with their winding.
    TEST(TriangleStrips, RandomMeshesExpandToTheirTrianglesByMeshoptimizer)
    {
        std::mt19937 random(17);
        for (const auto& [w, h] : { std::pair { 1, 1 }, std::pair { 3, 2 }, std::pair { 8, 8 }, std::pair { 30, 17 } })
            for (int round = 0; round < 3; ++round)
            {
                const std::vector<uint32_t> triangles = RandomGrid(random, w, h);
                // In the 1 x 1 grid both triangles may be dropped, which leaves nothing to
                // convert.
                if (triangles.empty())
                    continue;
                std::vector<uint32_t> strip;
                ASSERT_TRUE(ConvertTrianglesToStrip(triangles.data(), int(triangles.size()), strip));
                // A strip of n indices holds at most n - 2 triangles. The test for fewer than 3
                // keeps the unsigned subtraction from wrapping. The call returns how many indices
                // it wrote, fewer where joins repeat an index, and the list is cut to that; ~0U is
                // the restart index, which no vertex here has.
                std::vector<uint32_t> list((strip.size() < 3 ? 0 : strip.size() - 2) * 3);
                list.resize(meshopt_unstripify(list.data(), strip.data(), strip.size(), ~0U));
                EXPECT_EQ(Triangles(list), Triangles(triangles)) << w << " x " << h;
            }
    }
}
