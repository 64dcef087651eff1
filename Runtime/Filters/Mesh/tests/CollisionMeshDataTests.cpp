/*
 * Turns mesh geometry into welded collision points and triangles, then checks how the physics
 * meshes cooked from it are shared, marked stale and released. The extraction tests work on plain
 * vectors. The others use a fixture that records the SDK's mesh counts first, so the numbers they
 * check are those made since. A mesh releases its shared physics meshes when it goes, so where a
 * MeshPtr is reset or leaves scope matters to those numbers.
 */
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/Filters/Mesh/tests/MeshTestSupport.h"
#include <gtest/gtest.h>

TEST(CollisionMeshDataTests, EqualPositionsBecomeOnePoint)
{
    // Two triangles of a quad whose shared edge is stored twice.
    MeshPtr mesh = NewMesh({ Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0),
                             Vector3f(1, 1, 0), Vector3f(0, 1, 0) },
                           { 0, 1, 2, 3, 4, 5 });
    std::vector<Vector3f> points;
    std::vector<uint32_t> triangles, remap;
    ASSERT_TRUE(CollisionMeshData::ExtractCollisionData(*mesh, points, triangles, remap));
    // Vertex 3 repeats vertex 1 and vertex 5 repeats vertex 2, so vertex 4 becomes point 3. The
    // index list is 0 to 5 in order, which is why triangles and remap come out equal.
    EXPECT_EQ(points.size(), 4U);
    EXPECT_EQ(triangles, (std::vector<uint32_t> { 0, 1, 2, 1, 3, 2 }));
    EXPECT_EQ(remap, (std::vector<uint32_t> { 0, 1, 2, 1, 3, 2 }));
}

TEST(CollisionMeshDataTests, StripsGiveTheirTrianglesAndEmptyMeshesNothing)
{
    MeshPtr mesh = NewMesh({ Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0) }, {});
    // Five strip indices span (0, 1, 2), (1, 2, 2) and (2, 2, 3), and the last two repeat a
    // vertex. The expected count is read from the sub-mesh, so both must treat such triangles
    // alike.
    const uint32_t strip[] = { 0, 1, 2, 2, 3 };
    mesh->SetIndices(strip, 5, 0, kIndicesStrip);
    std::vector<Vector3f> points;
    std::vector<uint32_t> triangles, remap;
    ASSERT_TRUE(CollisionMeshData::ExtractCollisionData(*mesh, points, triangles, remap));
    EXPECT_EQ(triangles.size() / 3, mesh->GetSubMesh(0).triangleCount);
    EXPECT_EQ(remap.size(), 4U);
    MeshPtr empty = NewMesh();
    // The vectors still hold the strip's result here, so the check below also shows that a failed
    // extraction clears the points.
    EXPECT_FALSE(CollisionMeshData::ExtractCollisionData(*empty, points, triangles, remap));
    EXPECT_TRUE(points.empty());
}

namespace
{
    // The physics manager's SDK, which the meshes cook into, and what it held before the test.
    class SharedCollisionMeshTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            sdk = CollisionMeshData::GetPhysicsSDK();
            ASSERT_NE(nullptr, sdk);
            triangleMeshes = sdk->getNbTriangleMeshes();
            convexMeshes = sdk->getNbConvexMeshes();
        }
        // Puts the SDK back even when a test fails after setting it to null, so later tests still
        // find one.
        void TearDown() override { CollisionMeshData::SetPhysicsSDK(sdk); }
        // Net count since SetUp: a release lowers it. The subtraction is unsigned, so falling
        // below the baseline would give a huge number, not a negative one.
        uint32_t Made(bool convex) const
        {
            return convex ? sdk->getNbConvexMeshes() - convexMeshes : sdk->getNbTriangleMeshes() - triangleMeshes;
        }

        // A cube of half size 0.5 about the origin.
        static MeshPtr Cube()
        {
            // Bits 0, 1 and 2 of i choose the sign of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
            // The 8 corners and 12 triangles are counted on by the tests below.
            std::vector<Vector3f> points;
            for (int i = 0; i < 8; ++i)
                points.push_back(Vector3f(i & 1 ? 0.5F : -0.5F, i & 2 ? 0.5F : -0.5F, i & 4 ? 0.5F : -0.5F));
            return NewMesh(points, { 0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5 });
        }

        physicskit::PhysicsSDK* sdk = nullptr;
        uint32_t triangleMeshes = 0, convexMeshes = 0;
    };
}

TEST_F(SharedCollisionMeshTest, TheSharedMeshIsMadeOnceAndALoneTriangleCooksTwice)
{
    MeshPtr empty = NewMesh();
    EXPECT_EQ(nullptr, empty->GetCollisionMeshData().GetSharedTriangleMesh(*empty));
    EXPECT_EQ(nullptr, empty->GetCollisionMeshData().GetSharedConvexMesh(*empty));
    // Null is asked again: the mesh may have gained geometry since.
    const std::vector<Vector3f> corners { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1) };
    empty->SetVertices(corners.data(), 3);
    const uint32_t triangle[] = { 0, 1, 2 };
    empty->SetIndices(triangle, 3, 0, 0);
    physicskit::TriangleMesh* lone = empty->GetCollisionMeshData().GetSharedTriangleMesh(*empty);
    ASSERT_NE(nullptr, lone);
    // One triangle goes in and the cooked mesh holds two, so cooked counts can't be compared
    // directly with the mesh's own.
    EXPECT_EQ(2U, lone->getNbTriangles());
    EXPECT_EQ(lone, empty->GetCollisionMeshData().GetSharedTriangleMesh(*empty));
    EXPECT_EQ(1U, Made(false));
    // A flat triangle has no hull.
    EXPECT_EQ(nullptr, empty->GetCollisionMeshData().GetSharedConvexMesh(*empty));
    // Destroying the mesh releases its shared triangle mesh, so lone dangles from here on.
    empty.reset();
    EXPECT_EQ(0U, Made(false));
}

TEST_F(SharedCollisionMeshTest, StreamsCookedOnTheLoadingThreadBecomeKitMeshesOnTheMainThread)
{
    const struct
    {
        // 2 asks for the convex mesh, 4 for the triangle mesh and 6 for both; with 0 nothing is
        // made until a request.
        int usage;
        uint32_t triangleMeshes, convexMeshes;
    } cases[] = { { 0, 0, 0 }, { 2, 0, 1 }, { 4, 1, 0 }, { 6, 1, 1 } };
    for (const auto& c : cases)
    {
        MeshPtr cube = Cube();
        cube->SetMeshUsageFlags(c.usage);
        cube->AwakeAfterThreadedLoad();
        // The first awake step must leave the SDK's counts alone; the second creates the meshes.
        // Both run on the test's own thread, so this checks which step creates them, not
        // concurrency.
        EXPECT_EQ(0U, Made(false) + Made(true)) << c.usage;
        cube->AwakeAfterLoad(kAwakeDidLoadThreaded);
        EXPECT_EQ(c.triangleMeshes, Made(false)) << c.usage;
        EXPECT_EQ(c.convexMeshes, Made(true)) << c.usage;
        EXPECT_FALSE(cube->GetCollisionMeshData().IsStale()) << c.usage;
        // The requests find them made: nothing more is cooked for what was asked for.
        ASSERT_NE(nullptr, cube->GetCollisionMeshData().GetSharedTriangleMesh(*cube));
        ASSERT_NE(nullptr, cube->GetCollisionMeshData().GetSharedConvexMesh(*cube));
        EXPECT_EQ(8U, cube->GetCollisionMeshData().GetSharedConvexMesh(*cube)->getNbVertices());
        EXPECT_EQ(1U, Made(false)) << c.usage;
        EXPECT_EQ(1U, Made(true)) << c.usage;
    }
}

TEST_F(SharedCollisionMeshTest, PositionAndIndexChangesAndAwakesNotFromDiskMakeTheSharedMeshesStale)
{
    const struct
    {
        const char* change;
        bool shared; // a shared mesh exists before the change
        // Without a shared mesh nothing can be out of date, so the second positions case stays
        // false.
        bool stale;
    } cases[] = {
        { "positions", true, true }, { "positions", false, false }, { "indices", true, true },
        { "uv", true, false },       { "awake 0", true, true },     { "awake 1", true, false },
    };
    for (const auto& c : cases)
    {
        MeshPtr cube = Cube();
        CollisionMeshData& data = cube->GetCollisionMeshData();
        physicskit::TriangleMesh* shared = c.shared ? data.GetSharedTriangleMesh(*cube) : nullptr;
        const std::string change = c.change;
        if (change == "positions")
        {
            std::vector<Vector3f> points;
            cube->GetVertices(points);
            // No triangle uses this ninth vertex, yet setting the positions still makes the shared
            // mesh stale.
            points.push_back(Vector3f(3, 3, 3));
            cube->SetVertices(points.data(), uint32_t(points.size()));
        }
        else if (change == "indices")
        {
            const uint32_t triangles[] = { 0, 2, 1, 1, 2, 3 };
            cube->SetIndices(triangles, 6, 0, 0);
        }
        else if (change == "uv")
        {
            std::vector<float> uv(16, 0.5F);
            cube->SetUv(0, uv.data(), 8);
        }
        else
            cube->AwakeAfterLoad(change == "awake 0" ? kAwakeDefault : kAwakeDidLoadFromDisk);
        EXPECT_EQ(c.stale, data.IsStale()) << change << " " << c.shared;
        if (shared != nullptr)
        {
            // The shared mesh stays as it was.
            EXPECT_EQ(shared, data.GetSharedTriangleMesh(*cube)) << change;
            // Staleness alone doesn't cook again: after the index change the cube has 2 triangles,
            // but the request still returns the old mesh with 12.
            EXPECT_EQ(12U, shared->getNbTriangles()) << change;
        }
    }
}

// Meshes made in an SDK are its own: once it is gone they are forgotten, never released into the next.
TEST_F(SharedCollisionMeshTest, MeshesOfAnSDKThatIsGoneAreForgottenAndMadeAgainInTheNext)
{
    MeshPtr cube = Cube();
    physicskit::TriangleMesh* first = cube->GetCollisionMeshData().GetSharedTriangleMesh(*cube);
    ASSERT_NE(nullptr, first);
    // The SDK object itself stays alive, so first remains valid although the cube no longer knows
    // it.
    CollisionMeshData::SetPhysicsSDK(nullptr);
    EXPECT_EQ(nullptr, cube->GetCollisionMeshData().GetSharedTriangleMesh(*cube));
    CollisionMeshData::SetPhysicsSDK(sdk);
    physicskit::TriangleMesh* again = cube->GetCollisionMeshData().GetSharedTriangleMesh(*cube);
    ASSERT_NE(nullptr, again);
    // The same SDK plays the next one, so the count is the forgotten mesh plus the new one.
    EXPECT_EQ(2U, Made(false));
    cube.reset();
    // The first stays with the SDK it was made in, which frees it when it goes.
    EXPECT_EQ(1U, Made(false));
    // Nothing else owns first now, so the test must release it to bring the count back to the
    // baseline.
    sdk->releaseTriangleMesh(*first);
    EXPECT_EQ(0U, Made(false));
}
