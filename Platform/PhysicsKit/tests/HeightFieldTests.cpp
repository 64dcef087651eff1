/*
 * Builds a height field of pseudo-random samples and checks the ground a scene makes of it against
 * heights worked out independently on the test side. The fixture keeps its own copy of the
 * samples, and Expected interpolates that copy while HitHeight asks the scene with a downward ray.
 * The two agree only as long as a test that changes the field makes the same change in the copy.
 * Further tests drop a box on the ground, edit and reload the field under a live shape, and feed
 * in descriptions that have to be refused.
 */
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/tests/KitSceneTest.h"
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace physicskit;
using namespace kittests;

namespace
{
    // Rows run along x and columns along z. The ground covers 32 * 1.5 = 48 units from x = 10 and
    // 16 * 0.75 = 12 units from z = 5, with heights from y = -3 up to -3 + 20 = 17.
    const uint32_t kRows = 33, kColumns = 17;
    const float kHeightScale = 20.0F / 32766.0F, kRowScale = 1.5F, kColumnScale = 0.75F;
    const Vector3f kOrigin(10.0F, -3.0F, 5.0F);

    class HeightFieldTest : public KitSceneTest
    {
    protected:
        void SetUp() override
        {
            KitSceneTest::SetUp();
            // A fatal failure in the base SetUp returns only from that function, so without this
            // check the code below would go on with a null sdk.
            ASSERT_FALSE(HasFatalFailure());
            // The fixed seed gives each test the same ground on each run.
            std::mt19937 random(7);
            std::uniform_int_distribution<int> height(0, 32766);
            samples.resize(kRows * kColumns);
            for (HeightFieldSample& sample : samples)
                sample = HeightFieldSample { int16_t(height(random)), uint8_t(0x80 | 72), 72 };
            field = sdk->createHeightField(Desc(samples, kRows, kColumns));
            ASSERT_NE(nullptr, field);
        }

        // The description only points into grid, so the vector must outlive every use of the
        // description.
        static HeightFieldDesc Desc(const std::vector<HeightFieldSample>& grid, uint32_t rows, uint32_t columns)
        {
            HeightFieldDesc desc;
            desc.nbRows = rows;
            desc.nbColumns = columns;
            desc.samples = grid.data();
            return desc;
        }

        // Makes an actor without a body, so the ground is static, from whatever the field holds at
        // the time of the call. Gives null if the scene refuses the actor.
        Shape* Ground()
        {
            ActorDesc desc;
            ShapeDesc shape(kHeightFieldShape);
            shape.heightField = field;
            shape.heightScale = kHeightScale;
            shape.rowScale = kRowScale;
            shape.columnScale = kColumnScale;
            desc.shapes.push_back(shape);
            desc.globalPose.p = kOrigin;
            Actor* actor = scene->createActor(desc);
            return actor != nullptr ? actor->getShapes()[0] : nullptr;
        }

        // Indices past the edge are clamped to the last row or column, so Expected may ask for ix
        // + 1 on the far border: row 33 reads row 32.
        float Height(uint32_t row, uint32_t column) const
        {
            row = std::min(row, kRows - 1);
            column = std::min(column, kColumns - 1);
            return float(samples[row * kColumns + column].height) * kHeightScale;
        }

        // The cell's two triangles meet along the diagonal from (row, column) to (row + 1, column + 1).
        float Expected(float x, float z) const
        {
            // The point must not lie before the origin, since a negative value has no place in the
            // unsigned cell index. For 5.2 rows and 5.5 columns the cell is (5, 5) with dx = 0.2
            // and dz = 0.5; dx is not above dz, so the triangle h00, h01, h11 is used.
            float fx = (x - kOrigin.x) / kRowScale, fz = (z - kOrigin.z) / kColumnScale;
            uint32_t ix = uint32_t(fx), iz = uint32_t(fz);
            float dx = fx - float(ix), dz = fz - float(iz);
            float h00 = Height(ix, iz), h10 = Height(ix + 1, iz), h01 = Height(ix, iz + 1),
                  h11 = Height(ix + 1, iz + 1);
            float local =
                dx > dz ? h00 + (h10 - h00) * dx + (h11 - h10) * dz : h00 + (h11 - h01) * dx + (h01 - h00) * dz;
            return kOrigin.y + local;
        }

        // Casts from y = 50, above the highest possible ground at 17. NaN stands for a miss
        // because it can't be mistaken for a height, and it also fails any EXPECT_NEAR it reaches.
        float HitHeight(float x, float z)
        {
            RaycastHit hit;
            Ray ray { Vector3f(x, 50.0F, z), Vector3f(0, -1, 0) };
            return scene->raycastClosestShape(ray, 0xFFFFFFFFU, hit, 200.0F) != nullptr ? hit.worldImpact.y : NAN;
        }

        std::vector<HeightFieldSample> samples;
        HeightField* field = nullptr;
    };

    TEST_F(HeightFieldTest, DownwardRaysMeetTheCellTriangles)
    {
        Shape* ground = Ground();
        ASSERT_NE(nullptr, ground);
        std::mt19937 random(11);
        // The margin of 0.001 keeps the rays off the outer border, where a hit could go either way
        // by rounding.
        std::uniform_real_distribution<float> x(kOrigin.x + 0.001F, kOrigin.x + (kRows - 1) * kRowScale - 0.001F);
        std::uniform_real_distribution<float> z(kOrigin.z + 0.001F, kOrigin.z + (kColumns - 1) * kColumnScale - 0.001F);
        int misses = 0;
        for (int i = 0; i < 10000; ++i)
        {
            float px = x(random), pz = z(random);
            RaycastHit hit;
            Ray ray { Vector3f(px, 50.0F, pz), Vector3f(0, -1, 0) };
            // A ray that meets nothing or another shape counts as a miss before hit is read.
            // Misses are counted so that a broken field gives one failure and not thousands.
            if (scene->raycastClosestShape(ray, 0xFFFFFFFFU, hit, 200.0F) != ground ||
                std::fabs(hit.worldImpact.y - Expected(px, pz)) > 1e-4F)
                ++misses;
        }
        EXPECT_EQ(0, misses);
        // Off the grid there is no ground.
        EXPECT_TRUE(std::isnan(HitHeight(kOrigin.x - 1.0F, kOrigin.z + 1.0F)));
    }

    TEST_F(HeightFieldTest, ABoxComesToRestOnTheField)
    {
        ASSERT_NE(nullptr, Ground());
        ActorDesc desc;
        ShapeDesc box(kBoxShape);
        box.dimensions = Vector3f(0.5F, 0.5F, 0.5F);
        desc.shapes.push_back(box);
        BodyDesc body = UnitBody();
        desc.body = &body;
        // This is 12 / 1.5 = 8 rows and 6 / 0.75 = 8 columns in, well inside the grid, so the box
        // has ground on all sides if it tumbles.
        const float px = kOrigin.x + 12.0F, pz = kOrigin.z + 6.0F;
        desc.globalPose.p = Vector3f(px, 30.0F, pz);
        Actor* actor = scene->createActor(desc);
        ASSERT_NE(nullptr, actor);
        // 300 steps of 0.02 make 6 seconds. Falling from y = 30 even to the lowest ground takes
        // about 2.6, which leaves the rest for settling.
        for (int i = 0; i < 300; ++i)
        {
            scene->simulate(0.02F);
            scene->flushStream();
            scene->fetchResults();
        }
        // It lies on the rough ground near the point it fell on, not below it.
        float lowest = 1e9F, highest = -1e9F;
        // The box may slide or roll a little, so the bounds come from the ground within 1.5 units
        // each way. A step of 0.25 is exact in binary, so the loops reach 1.5 itself.
        for (float dx = -1.5F; dx <= 1.5F; dx += 0.25F)
            for (float dz = -1.5F; dz <= 1.5F; dz += 0.25F)
            {
                lowest = std::fmin(lowest, Expected(px + dx, pz + dz));
                highest = std::fmax(highest, Expected(px + dx, pz + dz));
            }
        Vector3f rest = actor->getGlobalPosition();
        EXPECT_GT(rest.y, lowest) << rest.x << "," << rest.z;
        // The centre of this box is at most about 0.87, half its diagonal, above its lowest
        // corner, so 1.0 over the highest ground nearby is a safe upper bound.
        EXPECT_LT(rest.y, highest + 1.0F);
    }

    TEST_F(HeightFieldTest, ModifiedSamplesMoveTheGroundAndReloadsKeepOldShapesWhole)
    {
        Shape* ground = Ground();
        ASSERT_NE(nullptr, ground);
        // A block of 3 rows × 2 columns raised to the top, in place under the live shape.
        std::vector<HeightFieldSample> block(6, HeightFieldSample { 32766, 0x80, 0 });
        // The arguments are first row, first column, row count, column count, data and the bytes
        // from one row of the block to the next. The loop below repeats the edit in samples to
        // keep Expected in step.
        ASSERT_TRUE(field->modifySamples(4, 5, 3, 2, block.data(), 2 * sizeof(HeightFieldSample)));
        for (uint32_t r = 4; r < 7; ++r)
            for (uint32_t c = 5; c < 7; ++c)
                samples[r * kColumns + c] = block[0];
        // (6, 6) is the last sample of the block and (3, 5) lies just before it, so a block that
        // is shifted or has rows and columns swapped shows up here.
        EXPECT_EQ(32766, field->getSample(6, 6).height);
        EXPECT_EQ(samples[3 * kColumns + 5].height, field->getSample(3, 5).height);
        // All four corners of cell (5, 5) are raised, so the ground here is flat at -3 + 20 = 17.
        const float px = kOrigin.x + 5.2F * kRowScale, pz = kOrigin.z + 5.5F * kColumnScale;
        EXPECT_NEAR(Expected(px, pz), HitHeight(px, pz), 1e-4F);
        EXPECT_NEAR(kOrigin.y + 20.0F, HitHeight(px, pz), 1e-3F);

        // Blocks that leave the grid are refused whole.
        EXPECT_FALSE(field->modifySamples(32, 0, 2, 1, block.data(), sizeof(HeightFieldSample)));
        // Columns 16 and 17 are asked for, but 16 is the last.
        EXPECT_FALSE(field->modifySamples(0, 16, 1, 2, block.data(), 2 * sizeof(HeightFieldSample)));
        EXPECT_FALSE(field->modifySamples(0, 0, 1, 1, nullptr, 0));

        // A flat grid of another size: the old shape keeps standing on the old one until made again.
        std::vector<HeightFieldSample> flat(5 * 5, HeightFieldSample { 16383, 0x80, 0 });
        ASSERT_TRUE(field->loadFromDesc(Desc(flat, 5, 5)));
        EXPECT_EQ(5U, field->getNbRows());
        EXPECT_NEAR(Expected(px, pz), HitHeight(px, pz), 1e-4F);
        // While the old shape exists it still answers rays at its old height, so it has to go
        // before the new ground is probed.
        ground->getActor().releaseShape(*ground);
        ASSERT_NE(nullptr, Ground());
        // 16383 is half of 32766, so the flat ground lies 10 units up. The new grid covers only 6
        // by 3 units, which leaves the earlier point, 7.8 units along x, off it.
        EXPECT_NEAR(kOrigin.y + 10.0F, HitHeight(kOrigin.x + 1.0F, kOrigin.z + 1.0F), 1e-3F);
        EXPECT_TRUE(std::isnan(HitHeight(px, pz)));
    }

    TEST_F(HeightFieldTest, SamplesKeepTheirMaterialsAndBadDescriptionsAreRefused)
    {
        HeightFieldSample sample = field->getSample(2, 3);
        EXPECT_EQ(samples[2 * kColumns + 3].height, sample.height);
        EXPECT_EQ(0x80 | 72, sample.materialIndex0AndTessFlag);
        EXPECT_EQ(72, sample.materialIndex1);

        std::vector<HeightFieldSample> one(1);
        HeightFieldDesc tooSmall = Desc(one, 1, 1);
        HeightFieldDesc noSamples = Desc(samples, kRows, kColumns);
        noSamples.samples = nullptr;
        HeightFieldDesc badFormat = Desc(samples, kRows, kColumns);
        badFormat.format = 2;
        // 2^13 * 2^12 is over 33 million samples while the vector holds 561, so the refusal has to
        // come before the samples are read.
        HeightFieldDesc tooMany = Desc(samples, 1U << 13, 1U << 12);
        for (const HeightFieldDesc& desc : { tooSmall, noSamples, badFormat, tooMany })
        {
            // Cleared on each pass so that the count below belongs to this one createHeightField
            // call; loadFromDesc comes after the count and does not enter it.
            output.errors.clear();
            EXPECT_EQ(nullptr, sdk->createHeightField(desc));
            EXPECT_EQ(1U, output.errors.size());
            EXPECT_FALSE(field->loadFromDesc(desc));
        }
        // The refused reloads have left the field with its old size.
        EXPECT_EQ(kRows, field->getNbRows());
        ShapeDesc shape(kHeightFieldShape);
        EXPECT_FALSE(shape.IsValid());
        shape.heightField = field;
        EXPECT_TRUE(shape.IsValid());
        shape.rowScale = 0.0F;
        EXPECT_FALSE(shape.IsValid());
    }
}
