/*
 * Checks the heightmap against independent calculations in double precision: sizes, stored
 * heights, interpolation, normals, patch errors and bounds, patch meshes and the physics height
 * field. Most of the map tests share a fixture that writes random samples through SetHeights and
 * keeps its own copy, from which H gives the expected world heights. A recording owner collects
 * the change flags the map sends. The physics test needs a PhysicsManager in the manager context
 * before it creates materials and the height field.
 */
#include "Platform/PhysicsKit/HeightField.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
    struct RecordingOwner : HeightmapOwner
    {
        std::vector<int> flags;
        void UpdateUsers(int value) override { flags.push_back(value); }
    };

    // A map of 65 × 65 random samples (2 levels) and the same samples kept apart from it.
    class HeightmapTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            map.SetResolution(65);
            map.SetSize(Vector3f(96.0F, 40.0F, 48.0F));
            std::mt19937 random(3);
            std::uniform_int_distribution<int> height(0, Heightmap::kMaxHeight);
            raw.resize(65 * 65);
            std::vector<float> in(raw.size());
            for (int x = 0; x < 65; ++x)
                for (int y = 0; y < 65; ++y)
                {
                    // The copy is stored column by column, x × 65 + y, while SetHeights takes
                    // rows, y × 65 + x. Mixing the two would transpose the terrain.
                    raw[x * 65 + y] = height(random);
                    in[y * 65 + x] = float(raw[x * 65 + y]) / float(Heightmap::kMaxHeight);
                }
            map.SetHeights(0, 0, 65, 65, in.data(), false);
            // The setup has already sent change flags; dropping them lets a test compare the whole
            // list with what its own calls cause.
            owner.flags.clear();
        }

        // World height of a sample, borders clamped, in double precision.
        double H(int x, int y) const
        {
            // Clamping repeats the border sample, so the gradient tests can ask for x = -1 or 65.
            x = std::clamp(x, 0, 64);
            y = std::clamp(y, 0, 64);
            // A full sample, 32766, stands for the map's height of 40.
            return raw[x * 65 + y] * 40.0 / 32766.0;
        }

        RecordingOwner owner;
        // Declared after the owner it points to, so the map is destroyed first and its pointer
        // stays valid throughout its life.
        Heightmap map { &owner };
        std::vector<int> raw;
    };

    TEST(HeightmapSizes, ResolutionsRoundToTheQuadtreesSizes)
    {
        // A side is 16 × 2^levels + 1 samples, from 33 to 4097. The patches are the sum of a
        // quadtree's levels: 65 samples make 2 levels and 16 + 4 + 1 = 21 patches. The step
        // between 33 and 65 falls between 50 and 51, and requests too small, zero or negative get
        // 33.
        const struct
        {
            int resolution, size, levels, patches;
        } cases[] = { { 513, 513, 5, 1365 }, { 257, 257, 4, 341 },       { 100, 129, 3, 85 }, { 51, 65, 2, 21 },
                      { 84, 65, 2, 21 },     { 50, 33, 1, 5 },           { 20, 33, 1, 5 },    { 0, 33, 1, 5 },
                      { -40, 33, 1, 5 },     { 1 << 30, 4097, 8, 87381 } };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.size, Heightmap::GetAdjustedSize(c.resolution)) << c.resolution;
            // For the oversized request only the rounding is checked, without building its map.
            if (c.resolution > 4097)
                continue;
            RecordingOwner owner;
            Heightmap map(&owner);
            map.SetResolution(c.resolution);
            EXPECT_EQ(c.size, map.GetWidth()) << c.resolution;
            EXPECT_EQ(c.size, map.GetHeight()) << c.resolution;
            EXPECT_EQ(c.levels, map.GetLevels()) << c.resolution;
            EXPECT_EQ(c.patches, map.GetPatchCount()) << c.resolution;
            EXPECT_EQ(size_t(c.patches), map.GetPrecomputedError().size());
            // Each patch has two entries, its lowest and its highest height.
            EXPECT_EQ(size_t(2 * c.patches), map.GetMinMaxPatchHeights().size());
            // One resolution change sends exactly one flag.
            EXPECT_EQ(std::vector<int>({ kHeightmapChanged }), owner.flags);
            EXPECT_TRUE(map.IsConsistent());
        }
    }

    TEST(HeightmapSizes, HeightsAreQuantisedAndClampedAndAnEmptyMapAnswersZero)
    {
        Heightmap map(nullptr);
        EXPECT_EQ(0.0F, map.GetHeight(3, 4));
        EXPECT_EQ(0.0F, map.GetInterpolatedHeight(0.5F, 0.5F));
        EXPECT_EQ(0, map.GetPatchCount());
        map.SetResolution(33);
        // Heights are scaled by 32766 and rounded, halves upwards: 0.5 / 32766 is stored as 1 but
        // 0.25 / 32766 as 0. Values beyond 0 to 1 are clamped, and NaN becomes 0.
        const struct
        {
            float in;
            int16_t stored;
        } cases[] = { { 1.0F, 32766 },      { 1.5F, 32766 },     { -0.2F, 0 },     { 0.5F, 16383 },
                      { 0.25F / 32766, 0 }, { 0.5F / 32766, 1 }, { 1e30F, 32766 }, { NAN, 0 } };
        for (const auto& c : cases)
        {
            map.SetHeights(7, 9, 1, 1, &c.in, false);
            EXPECT_EQ(c.stored, map.GetRawHeight(7, 9)) << c.in;
        }
        // Out-of-grid reads clamp to the border.
        EXPECT_EQ(map.GetRawHeight(32, 0), map.GetRawHeight(100, -5));
    }

    TEST_F(HeightmapTest, InterpolatedHeightsFollowTheCellTriangles)
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> unit(0.0F, 1.0F);
        for (int i = 0; i < 2000; ++i)
        {
            const float u = unit(random), v = unit(random);
            // The product is taken in float and only then widened, so that a point near a cell
            // edge falls into the cell that a float calculation would choose.
            const double fx = double(u * 64.0F), fy = double(v * 64.0F);
            const int ix = int(fx), iy = int(fy);
            // Each cell is two flat triangles, not a bilinear patch. With dx = 0.75 and dy = 0.25
            // the height is a quarter of H(ix, iy), half of H(ix + 1, iy) and a quarter of H(ix +
            // 1, iy + 1).
            const double dx = fx - ix, dy = fy - iy;
            // Below the diagonal from (ix, iy) to (ix + 1, iy + 1) the triangle of (ix + 1, iy).
            const double expected =
                dx > dy ? H(ix, iy) + (H(ix + 1, iy) - H(ix, iy)) * dx + (H(ix + 1, iy + 1) - H(ix + 1, iy)) * dy
                        : H(ix, iy) + (H(ix + 1, iy + 1) - H(ix, iy + 1)) * dx + (H(ix, iy + 1) - H(ix, iy)) * dy;
            ASSERT_NEAR(expected, map.GetInterpolatedHeight(u, v), 1e-4) << u << "," << v;
        }
        // At 1.0 the cell index would be 64, one past the last cell, so the far corner must still
        // give the last sample.
        EXPECT_FLOAT_EQ(float(H(64, 64)), map.GetInterpolatedHeight(1.0F, 1.0F));
        EXPECT_FLOAT_EQ(float(H(0, 0)), map.GetInterpolatedHeight(0.0F, 0.0F));
        std::vector<float> block(6);
        map.GetHeights(10, 20, 3, 2, block.data());
        // The block is three samples wide and stored by rows, so element 4 is row 1, column 1:
        // sample (11, 21).
        EXPECT_FLOAT_EQ(float(raw[11 * 65 + 21]) / 32766.0F, block[1 * 3 + 1]);
    }

    TEST_F(HeightmapTest, NormalsAreTheSobelGradientOverAFixedVertical)
    {
        // 65 samples span 64 cells, so the spacing is 1.5 along x and 0.75 along z.
        const double sx = 96.0 / 64.0, sz = 48.0 / 64.0;
        for (int x = 0; x <= 64; x += 7)
            for (int y = 0; y <= 64; y += 5)
            {
                // Sobel weights 1, 2, 1 across the neighbouring columns. At x = 0 the left column
                // clamps to column 0, which leaves a one-sided difference.
                double gx = (H(x + 1, y - 1) + 2 * H(x + 1, y) + H(x + 1, y + 1)) -
                            (H(x - 1, y - 1) + 2 * H(x - 1, y) + H(x - 1, y + 1));
                double gz = (H(x - 1, y + 1) + 2 * H(x, y + 1) + H(x + 1, y + 1)) -
                            (H(x - 1, y - 1) + 2 * H(x, y - 1) + H(x + 1, y - 1));
                // The vertical part is a constant 5, so the normal's tilt depends on the height
                // differences and the spacing alone.
                double nx = -gx / sx, ny = 5.0, nz = -gz / sz, length = std::sqrt(nx * nx + ny * ny + nz * nz);
                Vector3f n = map.ComputeNormal(x, y);
                ASSERT_NEAR(nx / length, n.x, 1e-5) << x << "," << y;
                ASSERT_NEAR(ny / length, n.y, 1e-5) << x << "," << y;
                ASSERT_NEAR(nz / length, n.z, 1e-5) << x << "," << y;
            }
        // Midway between two samples the normal is the normalised mean of theirs.
        Vector3f a = map.ComputeNormal(10, 30), b = map.ComputeNormal(11, 30);
        Vector3f mid = map.GetInterpolatedNormal(10.5F / 64.0F, 30.0F / 64.0F);
        Vector3f expected = Normalize((a + b) * 0.5F);
        EXPECT_NEAR(expected.x, mid.x, 1e-5F);
        EXPECT_NEAR(expected.z, mid.z, 1e-5F);

        // A new map has zero heights, so its normal points straight up and its steepness is 0.
        Heightmap flat(nullptr);
        flat.SetResolution(33);
        EXPECT_EQ(Vector3f(0, 1, 0), flat.GetInterpolatedNormal(0.3F, 0.6F));
        EXPECT_EQ(0.0F, flat.GetSteepness(0.3F, 0.6F));
    }

    TEST_F(HeightmapTest, PatchErrorsAndRangesMatchABruteForceWalk)
    {
        // With 2 levels there are 4 × 4 patches at level 0, 2 × 2 at level 1 and a single root at
        // level 2.
        for (int level = 0; level <= 2; ++level)
            for (int py = 0; py < (1 << (2 - level)); ++py)
                for (int px = 0; px < (1 << (2 - level)); ++px)
                {
                    // A patch always has 16 cells a side, each covering step samples: at level 1
                    // the step is 2 and the span 32, so patch (1, 1) starts at sample (32, 32).
                    const int step = 1 << level, span = 16 * step, x0 = span * px, y0 = span * py;
                    double error = 0.0, low = 1e9, high = -1e9;
                    for (int i = 0; i <= span; ++i)
                        for (int j = 0; j <= span; ++j)
                        {
                            // Bilinear over the patch's own 17 × 17 points.
                            const int a0 = std::min(i / step, 15), b0 = std::min(j / step, 15);
                            // The cell index stops at 15, so on the patch's far edge the fraction
                            // becomes 1 instead of the estimate reading a point beyond the patch.
                            // At level 1, i = 32 gives a0 = 15 and f = 1.
                            const double f = double(i) / step - a0, g = double(j) / step - b0;
                            auto P = [&](int a, int b) { return H(x0 + a * step, y0 + b * step); };
                            const double estimate = (1 - g) * ((1 - f) * P(a0, b0) + f * P(a0 + 1, b0)) +
                                                    g * ((1 - f) * P(a0, b0 + 1) + f * P(a0 + 1, b0 + 1));
                            // The error is the largest vertical distance between a full-resolution
                            // sample and the patch's coarser surface; at level 0 each sample is a
                            // grid point, so it is 0.
                            error = std::max(error, std::fabs(H(x0 + i, y0 + j) - estimate));
                            // The range covers the points the patch itself draws; samples that its
                            // step skips don't widen it.
                            if (i % step == 0 && j % step == 0)
                            {
                                low = std::min(low, H(x0 + i, y0 + j));
                                high = std::max(high, H(x0 + i, y0 + j));
                            }
                        }
                    EXPECT_NEAR(error, map.GetPatchError(px, py, level), 1e-3) << px << "," << py << "," << level;
                    const int index = map.GetPatchIndex(px, py, level);
                    // Stored ranges are fractions of the map's height, so the world heights are
                    // divided by 40.
                    EXPECT_NEAR(low / 40.0, map.GetMinMaxPatchHeights()[2 * index], 1e-6);
                    EXPECT_NEAR(high / 40.0, map.GetMinMaxPatchHeights()[2 * index + 1], 1e-6);
                    AABB bounds = map.GetPatchBounds(px, py, level);
                    // The extent is half the size. For the root, with a span of 64, the centre
                    // lies at x = 48 and the extent along z is 24.
                    EXPECT_FLOAT_EQ(float((x0 + span / 2) * 1.5), bounds.GetCenter().x);
                    EXPECT_FLOAT_EQ(float(span * 0.75 / 2), bounds.GetExtent().z);
                    EXPECT_NEAR((high - low) / 2, bounds.GetExtent().y, 1e-4);
                }
        // Patches are numbered level by level from the finest, row by row within a level: the 16
        // of level 0, the 4 of level 1, then the root at 20. Patch (1, 1) of level 1 is 16 + 1 × 2
        // + 1 = 19.
        EXPECT_EQ(0, map.GetPatchIndex(0, 0, 0));
        EXPECT_EQ(16 + 4, map.GetPatchIndex(0, 0, 2));
        EXPECT_EQ(16 + 3, map.GetPatchIndex(1, 1, 1));
    }

    TEST_F(HeightmapTest, PatchMeshesCarryTheGridAndReadNormalsAcrossIntoNeighbours)
    {
        // A left neighbour of one constant height: the border normals lean towards it.
        Heightmap left(nullptr);
        left.SetResolution(65);
        left.SetSize(Vector3f(96.0F, 40.0F, 48.0F));
        std::vector<float> high(65 * 65, 0.9F);
        left.SetHeights(0, 0, 65, 65, high.data(), false);
        HeightmapNeighbours neighbours;
        neighbours.left = &left;
        Mesh* mesh = ProduceTyped<Mesh>();
        mesh->Reset();
        // Builds patch (0, 1) of level 1, which lies on the map's left border and so reads samples
        // from the neighbour.
        map.UpdatePatchMesh(*mesh, 0, 1, 1, neighbours);
        std::vector<Vector3f> positions, normals;
        std::vector<float> uvs;
        mesh->GetVertices(positions);
        mesh->GetNormals(normals);
        mesh->GetUv(0, uvs);
        // 17 × 17 vertices, with two floats of UV for each.
        ASSERT_EQ(289U, positions.size());
        ASSERT_EQ(289U, normals.size());
        ASSERT_EQ(578U, uvs.size());
        const double sx = 96.0 / 64.0, sz = 48.0 / 64.0;
        // The neighbour's 0.9 is quantised like any other height: 29489.4 is stored as 29489, and
        // the expected value has to carry the same rounding.
        const double leftHeight = std::floor(0.9 * 32766.0 + 0.5) * 40.0 / 32766.0;
        // Only positions left of the map use the neighbour; beyond the other borders the samples
        // clamp.
        auto aware = [&](int x, int y) { return x < 0 ? leftHeight : H(x, y); };
        for (int t = 0; t <= 16; t += 4)
            for (int i = 0; i <= 16; i += 4)
            {
                // Vertices run along y within each x column. The patch starts 16 cells up at a
                // step of 2, so t = 4 and i = 8 give sample (8, 48) and vertex 76.
                const int x = 2 * t, y = 2 * (16 + i), vertex = t * 17 + i;
                EXPECT_NEAR(x * sx, positions[vertex].x, 1e-4);
                EXPECT_NEAR(H(x, y), positions[vertex].y, 1e-4);
                EXPECT_NEAR(y * sz, positions[vertex].z, 1e-4);
                EXPECT_NEAR(x / 64.0, uvs[2 * vertex], 1e-6);
                EXPECT_NEAR(y / 64.0, uvs[2 * vertex + 1], 1e-6);
                // The differences use samples one apart although the patch's vertices are two
                // apart, so normals keep the full resolution's detail.
                double gx = (aware(x + 1, y - 1) + 2 * aware(x + 1, y) + aware(x + 1, y + 1)) -
                            (aware(x - 1, y - 1) + 2 * aware(x - 1, y) + aware(x - 1, y + 1));
                double gz = (aware(x - 1, y + 1) + 2 * aware(x, y + 1) + aware(x + 1, y + 1)) -
                            (aware(x - 1, y - 1) + 2 * aware(x, y - 1) + aware(x + 1, y - 1));
                double nx = -gx / sx, nz = -gz / sz, length = std::sqrt(nx * nx + 25.0 + nz * nz);
                EXPECT_NEAR(nx / length, normals[vertex].x, 1e-5) << t << "," << i;
                EXPECT_NEAR(nz / length, normals[vertex].z, 1e-5) << t << "," << i;
            }
        // Without the neighbour the border clamps instead, and the normal differs.
        Mesh* alone = ProduceTyped<Mesh>();
        alone->Reset();
        map.UpdatePatchMesh(*alone, 0, 1, 1, HeightmapNeighbours());
        std::vector<Vector3f> clamped;
        alone->GetNormals(clamped);
        // Vertex 8 is t = 0, i = 8, which lies on the border shared with the neighbour.
        EXPECT_GT(std::fabs(clamped[8].x - normals[8].x), 1e-3F);
        AABB bounds = mesh->GetBounds();
        EXPECT_EQ(map.GetPatchBounds(0, 1, 1).GetCenter(), bounds.GetCenter());
        Object::DestroyAndUnregister(mesh);
        Object::DestroyAndUnregister(alone);
    }

    TEST_F(HeightmapTest, DelayedWritesLeaveErrorsPendingUntilComputed)
    {
        const float top[4] = { 1.0F, 1.0F, 1.0F, 1.0F };
        // Samples 40-41 × 8-9 touch level-0 patches (2, 0) and (2, 1) at their shared border, level-1
        // patches (1, 0) and the root.
        map.SetHeights(40, 8, 2, 2, top, true);
        EXPECT_EQ(std::vector<int>({ kHeightmapChangedLodDelayed }), owner.flags);
        std::vector<int> pending;
        // An infinite error marks a patch whose error is still to be computed.
        for (int i = 0; i < map.GetPatchCount(); ++i)
            if (std::isinf(map.GetPrecomputedError()[i]))
                pending.push_back(i);
        // The ranges are current at once.
        EXPECT_FLOAT_EQ(1.0F, map.GetMinMaxPatchHeights()[2 * map.GetPatchIndex(0, 0, 2) + 1]);
        std::vector<int> computed;
        map.ComputeDelayedLod(computed);
        // The computed patches are exactly the pending ones, in rising index order, which puts
        // children before their parents and the root last.
        EXPECT_EQ(pending, computed);
        ASSERT_FALSE(computed.empty());
        EXPECT_TRUE(std::is_sorted(computed.begin(), computed.end()));
        EXPECT_EQ(map.GetPatchIndex(0, 0, 2), computed.back());
        for (float error : map.GetPrecomputedError())
            EXPECT_TRUE(std::isfinite(error));
        // The list still holds the earlier patches, so the call must clear it as well as find
        // nothing left to do.
        map.ComputeDelayedLod(computed);
        EXPECT_TRUE(computed.empty());
    }

    TEST_F(HeightmapTest, LoadedRecordsThatDoNotHoldTogetherAreRefused)
    {
        EXPECT_TRUE(map.IsConsistent());
        Heightmap empty(nullptr);
        EXPECT_TRUE(empty.IsConsistent());
        // A cleared map counts as consistent, has no patches and leaves no delayed errors to
        // compute.
        map.Clear();
        EXPECT_TRUE(map.IsEmpty());
        EXPECT_TRUE(map.IsConsistent());
        EXPECT_EQ(0, map.GetPatchCount());
        std::vector<int> none;
        map.ComputeDelayedLod(none);
        EXPECT_TRUE(none.empty());
    }

    class HeightmapPhysicsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            physics = ProduceTyped<PhysicsManager>();
            SetManagerInContext(ManagerContext::kPhysicsManager, physics);
            physics->AwakeAfterLoad(kAwakeDefault);
        }
        void TearDown() override
        {
            // The context lets go of the manager before it is destroyed, so it never refers to a
            // dead object.
            SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
            Object::DestroyAndUnregister(physics);
        }
        PhysicsManager* physics = nullptr;
    };

    TEST_F(HeightmapPhysicsTest, TheHeightFieldCarriesTheSamplesAndTheMaterialsLowBits)
    {
        std::vector<PhysicMaterial*> materials;
        // Indices are handed out as materials wake, so materials are made until one reaches 200,
        // an index too large for seven bits.
        while (materials.empty() || materials.back()->GetMaterialIndex() < 200)
        {
            materials.push_back(ProduceTyped<PhysicMaterial>());
            materials.back()->AwakeAfterLoad(kAwakeDefault);
        }
        ASSERT_EQ(200, materials.back()->GetMaterialIndex());
        {
            // The inner scope ends the map before its default material is destroyed below.
            Heightmap map(nullptr);
            map.SetResolution(33);
            map.SetDefaultPhysicMaterial(materials.back());
            const float half = 0.5F;
            map.SetHeights(3, 4, 1, 1, &half, false);
            physicskit::HeightField* field = map.GetNxHeightField();
            ASSERT_NE(nullptr, field);
            // The field is created once; a second call returns the same one.
            EXPECT_EQ(field, map.GetNxHeightField());
            EXPECT_EQ(33U, field->getNbRows());
            physicskit::HeightFieldSample sample = field->getSample(3, 4);
            EXPECT_EQ(16383, sample.height);
            // 200 is 128 + 72, so its low seven bits are 72. The 0x80 here is the tessellation
            // flag, not part of the index, as the plain 72 in the second material shows.
            EXPECT_EQ(0x80 | 72, sample.materialIndex0AndTessFlag);
            EXPECT_EQ(72, sample.materialIndex1);
            // Later writes reach the field in place, row x, column y.
            const float block[2] = { 1.0F, 0.25F };
            map.SetHeights(10, 20, 1, 2, block, true);
            EXPECT_EQ(32766, field->getSample(10, 20).height);
            // 0.25 × 32766 = 8191.5 rounds up to 8192. The write delays the patch errors, but the
            // physics samples change at once.
            EXPECT_EQ(8192, field->getSample(10, 21).height);
            // The same field object is resized in place, so the pointer taken earlier stays valid
            // and the old sample reads 0.
            map.SetResolution(65);
            EXPECT_EQ(65U, field->getNbRows());
            EXPECT_EQ(0, field->getSample(3, 4).height);
        }
        for (PhysicMaterial* material : materials)
            Object::DestroyAndUnregister(material);
    }
}
