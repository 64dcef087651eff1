/*
 * Checks that WeldVertices merges equal positions in place, redirects the indices and reports in
 * remap where each old vertex went, and that SmoothLerp clamps and eases. The weld tests keep
 * copies of the input or compare with written-out results, because the call rewrites the positions
 * and indices it is given. They cover a cube, meshes with nothing to merge, signed zeros and NaNs,
 * and an index out of range.
 */
#include "Runtime/Misc/SmoothLerp.h"
#include "Runtime/Misc/WeldVertices.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace
{
    // A unit cube as a renderer holds it: four vertices per face, two triangles per face.
    void MakeCube(std::vector<Vector3f>& positions, std::vector<uint32_t>& indices)
    {
        // Each corner belongs to three faces, so the 24 positions hold just 8 different ones.
        const int faces[6][4][3] = { { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } },
                                     { { 0, 0, 1 }, { 0, 1, 1 }, { 1, 1, 1 }, { 1, 0, 1 } },
                                     { { 0, 0, 0 }, { 0, 1, 0 }, { 0, 1, 1 }, { 0, 0, 1 } },
                                     { { 1, 0, 0 }, { 1, 0, 1 }, { 1, 1, 1 }, { 1, 1, 0 } },
                                     { { 0, 0, 0 }, { 0, 0, 1 }, { 1, 0, 1 }, { 1, 0, 0 } },
                                     { { 0, 1, 0 }, { 1, 1, 0 }, { 1, 1, 1 }, { 0, 1, 1 } } };
        for (int f = 0; f < 6; ++f)
        {
            // Taken before the face adds its corners. The second face starts at 4, so its
            // triangles are 4, 5, 6 and 4, 6, 7.
            uint32_t first = uint32_t(positions.size());
            for (const int* c : faces[f])
                positions.push_back(Vector3f(float(c[0]), float(c[1]), float(c[2])));
            for (uint32_t corner : { 0u, 1u, 2u, 0u, 2u, 3u })
                indices.push_back(first + corner);
        }
    }
}

TEST(WeldVertices, CubeOfTwentyFourVerticesKeepsItsEightCorners)
{
    std::vector<Vector3f> positions;
    std::vector<uint32_t> indices;
    MakeCube(positions, indices);
    const std::vector<Vector3f> original = positions;
    const std::vector<uint32_t> originalIndices = indices;
    std::vector<uint32_t> remap;

    ASSERT_TRUE(WeldVertices(positions, indices, remap));
    ASSERT_EQ(positions.size(), 8u);
    // One entry for each old vertex, while the index count stays at 6 faces x 6 = 36.
    ASSERT_EQ(remap.size(), 24u);
    ASSERT_EQ(indices.size(), 36u);
    // Unique vertices keep the order of their first appearance.
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(remap[i], i);
    for (size_t j = 0; j < original.size(); ++j)
        EXPECT_EQ(positions[remap[j]], original[j]) << "vertex " << j;
    // Index values may change, but each triangle corner must still lie where it did.
    for (size_t k = 0; k < indices.size(); ++k)
        EXPECT_EQ(positions[indices[k]], original[originalIndices[k]]) << "index " << k;
}

TEST(WeldVertices, NothingToMergeLeavesTheMeshAsItWas)
{
    std::vector<Vector3f> positions = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0) };
    // Bit patterns that differ only in ways the hash folds away must still compare unequal.
    positions.push_back(Vector3f(0, 0, 1));
    // 1 and -1 differ in the sign bit alone.
    positions.push_back(Vector3f(0, 0, -1));
    std::vector<uint32_t> indices = { 0, 1, 2, 2, 3, 4 };
    const std::vector<Vector3f> before = positions;
    const std::vector<uint32_t> indicesBefore = indices;
    std::vector<uint32_t> remap;
    // False says that nothing was merged; remap is filled all the same, here with each vertex
    // mapped to itself.
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions, before);
    EXPECT_EQ(indices, indicesBefore);
    EXPECT_EQ(remap, (std::vector<uint32_t> { 0, 1, 2, 3, 4 }));

    std::vector<Vector3f> none;
    std::vector<uint32_t> noIndices;
    // remap still holds five entries from the call above, so this also shows that old content is
    // cleared.
    EXPECT_FALSE(WeldVertices(none, noIndices, remap));
    EXPECT_TRUE(remap.empty());
}

TEST(WeldVertices, PositionsEqualAsFloatsOrBitForBitMerge)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // -0 hashes to the bucket of 0 and compares equal, so they merge; a NaN merges with its copies.
    std::vector<Vector3f> positions = { Vector3f(0, 2, 0), Vector3f(-0.0F, 2, -0.0F), Vector3f(nan, 0, 0),
                                        Vector3f(nan, 0, 0) };
    std::vector<uint32_t> indices = { 3, 2, 1, 0 };
    std::vector<uint32_t> remap;
    ASSERT_TRUE(WeldVertices(positions, indices, remap));
    // Vertices 0 and 1 become 0, and 2 and 3 become 1, so the indices 3, 2, 1, 0 turn into 1, 1,
    // 0, 0.
    EXPECT_EQ(remap, (std::vector<uint32_t> { 0, 0, 1, 1 }));
    EXPECT_EQ(indices, (std::vector<uint32_t> { 1, 1, 0, 0 }));
    ASSERT_EQ(positions.size(), 2u);
    // The first vertex of a merged group is the one kept, so x is 0 and not the -0 of its copy.
    EXPECT_FALSE(std::signbit(positions[0].x));
}

// Copies of one NaN position weld into one vertex, not a chain of them all in one bucket.
TEST(WeldVertices, ManyCopiesOfANaNPositionWeldIntoOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN is not equal to itself, so comparing as floats alone would keep all 50000. Comparing
    // each with all earlier ones would take about 1.25 billion steps.
    std::vector<Vector3f> positions(50000, Vector3f(nan, nan, nan));
    std::vector<uint32_t> indices = { 0, 1, 49999 };
    std::vector<uint32_t> remap;
    ASSERT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions.size(), 1u);
    EXPECT_EQ(indices, (std::vector<uint32_t> { 0, 0, 0 }));
}

TEST(WeldVertices, AnIndexPastTheVerticesIsRefusedBeforeAnythingChanges)
{
    // Equal on purpose: a weld would shrink them to one, so a size of 2 afterwards shows that the
    // indices are checked first. With two vertices, 2 is the first index outside.
    std::vector<Vector3f> positions = { Vector3f(1, 1, 1), Vector3f(1, 1, 1) };
    std::vector<uint32_t> indices = { 0, 1, 2 };
    std::vector<uint32_t> remap;
    LogCapture log;
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions.size(), 2u);
    EXPECT_EQ(indices, (std::vector<uint32_t> { 0, 1, 2 }));
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "WeldVertices: index 2 is outside the 2 vertices");
    EXPECT_EQ(log.Entries()[0].mode, kLogError);
}

TEST(SmoothLerp, ClampsAndEases)
{
    struct Case
    {
        float t;
        float expected;
    };
    // Between 2 and 6: s = 3t² − 2t³.
    const Case cases[] = { { -1.0F, 2.0F },
                           { 0.0F, 2.0F },
                           { 0.25F, 2.0F + 4.0F * 0.15625F },
                           { 0.5F, 4.0F },
                           { 0.75F, 2.0F + 4.0F * 0.84375F },
                           { 1.0F, 6.0F },
                           { 3.0F, 6.0F } };
    // At t = 0.25, s = 3 x 0.0625 - 2 x 0.015625 = 0.15625, which gives 2 + 4 x 0.15625 = 2.625; t
    // = 0.75 gives 5.375. Outside 0 to 1 the ends hold: -1 gives 2 and 3 gives 6.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SmoothLerp(2.0F, 6.0F, c.t), c.expected) << "t " << c.t;
}
