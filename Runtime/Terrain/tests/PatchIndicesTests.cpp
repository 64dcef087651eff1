/*
 * Checks the triangle lists and cached strips of a terrain patch for the 16 edge masks. A patch is
 * a lattice of 17 x 17 vertices numbered row by row, so At can turn an index back into grid
 * coordinates and Cross can judge area and winding from them. The first test proves the lists of
 * BuildPatchTriangles by geometry; the second takes those lists as the reference for the strips of
 * GetPatchIndices.
 */
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/Terrain/PatchIndices.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace
{
    struct P
    {
        double i, j;
    };
    // 17 vertices span 16 cells, so vertex 40 lies at i = 2, j = 6.
    P At(uint32_t v) { return { double(v / 17), double(v % 17) }; }
    // Twice the signed area of the triangle: the sign tells the winding, and zero means the
    // corners lie on one line.
    double Cross(P a, P b, P c) { return (b.i - a.i) * (c.j - a.j) - (b.j - a.j) * (c.i - a.i); }

    // Samples every 1/8 of a cell, off the lattice and its diagonals, and counts the triangles over
    // each: a variant covers the patch exactly once.
    std::vector<int> Coverage(const std::vector<uint32_t>& triangles)
    {
        const int n = 16 * 8;
        std::vector<int> counts(size_t(n * n), 0);
        for (size_t t = 0; t < triangles.size(); t += 3)
        {
            const P a = At(triangles[t]), b = At(triangles[t + 1]), c = At(triangles[t + 2]);
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y)
                {
                    const P p = { (x + 0.37) / 8.0, (y + 0.61) / 8.0 };
                    const double d0 = Cross(a, b, p), d1 = Cross(b, c, p), d2 = Cross(c, a, p);
                    // Accepts both windings, so a flipped triangle still counts as cover here and
                    // is left to the winding check.
                    if ((d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0))
                        ++counts[size_t(x * n + y)];
                }
        }
        return counts;
    }

    using Turned = std::array<uint32_t, 3>;
    std::multiset<Turned> Triangles(const std::vector<uint32_t>& list)
    {
        std::multiset<Turned> set;
        for (size_t t = 0; t + 2 < list.size(); t += 3)
        {
            Turned tri = { list[t], list[t + 1], list[t + 2] };
            // Bringing the smallest index to the front makes the three rotations of a triangle
            // equal but keeps its winding: (5, 2, 9) becomes (2, 9, 5), while (9, 2, 5) becomes
            // (2, 5, 9).
            std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
            set.insert(tri);
        }
        return set;
    }

    bool OnEdge(uint32_t v, int bit)
    {
        const P p = At(v);
        return (bit == 1 && p.i == 0) || (bit == 2 && p.i == 16) || (bit == 4 && p.j == 16) || (bit == 8 && p.j == 0);
    }

    TEST(PatchIndices, EveryVariantCoversThePatchOnceInOneWinding)
    {
        for (int mask = 0; mask < 16; ++mask)
        {
            const std::vector<uint32_t> triangles = BuildPatchTriangles(mask);
            const int clear = 4 - __builtin_popcount(unsigned(mask));
            // 16 x 16 cells of two triangles give 1536 indices; each clear bit saves 8 triangles,
            // so mask 0 has 1440.
            EXPECT_EQ(size_t(1536 - 24 * clear), triangles.size()) << mask;
            const std::vector<int> counts = Coverage(triangles);
            EXPECT_TRUE(std::all_of(counts.begin(), counts.end(), [](int c) { return c == 1; })) << mask;
            // All in the interior quads' winding: (i, j), (i, j + 1), (i + 1, j + 1) turns negative here.
            for (size_t t = 0; t < triangles.size(); t += 3)
                ASSERT_LT(Cross(At(triangles[t]), At(triangles[t + 1]), At(triangles[t + 2])), 0.0)
                    << mask << " triangle " << t / 3;
            // A stitched edge uses only its even vertices.
            for (int bit : { 1, 2, 4, 8 })
                if ((mask & bit) == 0)
                    for (uint32_t v : triangles)
                        if (OnEdge(v, bit))
                        {
                            // The coordinate across the edge is 0 or 16, so the sum has the parity
                            // of the position along it.
                            ASSERT_EQ(0, int(At(v).i + At(v).j) % 2) << mask << " vertex " << v;
                        }
        }
    }

    TEST(PatchIndices, TheCachedStripsDrawTheSameTriangles)
    {
        for (int mask = 0; mask < 16; ++mask)
        {
            int count = 0;
            const uint16_t* strip = GetPatchIndices(mask, count);
            ASSERT_GT(count, 0);
            std::vector<uint32_t> expanded;
            AppendTrianglesFromStrip(strip, count, expanded);
            // The list has no flat triangles, so any that the expansion kept from the strip would
            // show up here as extras.
            EXPECT_EQ(Triangles(BuildPatchTriangles(mask)), Triangles(expanded)) << mask;
            // Only the low four bits choose the variant, and it is built once.
            int again = 0;
            EXPECT_EQ(strip, GetPatchIndices(mask | 0x30, again));
            EXPECT_EQ(count, again);
        }
    }
}
