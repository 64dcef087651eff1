/*
 * Builds colliders from small meshes and checks the shapes the kit makes of them by dropping
 * bodies, casting rays and counting the kit's cooked meshes. Unscaled colliders share one cooked
 * mesh held with the source mesh, while scaled ones and those built after a mesh changed cook
 * their own. The tests follow both kinds through creation, change and release. Other tests feed
 * damaged cooked data to the kit and write through the memory stream that carries it. The fixture
 * keeps the meshes it makes and destroys them once the base fixture has been torn down.
 */
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsQueries.h"
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <algorithm>
#include <cstring>

namespace
{
    // Makes the meshes and mesh bodies for the tests and owns the meshes; the game objects are
    // left to the base fixture.
    class MeshColliderTest : public PhysicsTest
    {
    protected:
        void TearDown() override
        {
            // The base goes first, so the meshes still exist while it takes down whatever uses
            // them.
            PhysicsTest::TearDown();
            for (Mesh* mesh : meshes)
                Object::DestroyAndUnregister(mesh);
        }

        // A flat strip at y = 0 of `count` unit squares along x from x = 0, two triangles each: square
        // i holds triangles 2i (its front half in z) and 2i + 1.
        Mesh& Strip(int count)
        {
            std::vector<Vector3f> points;
            std::vector<uint16_t> indices;
            // count + 1 columns of two points: point 2i lies at (i, 0, 0) and 2i + 1 at (i, 0, 1).
            // Neighbouring squares share a column, so a strip of 2 has 6 points.
            for (int i = 0; i <= count; ++i)
            {
                points.push_back(Vector3f(float(i), 0, 0));
                points.push_back(Vector3f(float(i), 0, 1));
            }
            for (int i = 0; i < count; ++i)
            {
                // a and c are the corners at z = 0, b and d those at z = 1, and b to c is the
                // diagonal. Both triangles wind the same way, facing up. The 16-bit indices hold
                // for up to 32767 squares.
                uint16_t a = uint16_t(2 * i), b = uint16_t(a + 1), c = uint16_t(a + 2), d = uint16_t(a + 3);
                const uint16_t quad[] = { a, b, c, b, d, c };
                indices.insert(indices.end(), quad, quad + 6);
            }
            return MakeMesh(points, indices);
        }

        // A cube of half size 0.5 about the origin.
        Mesh& Cube()
        {
            std::vector<Vector3f> points;
            // Each bit of i picks the sign of one coordinate: 1 for x, 2 for y, 4 for z. Point 5
            // is thus (0.5, -0.5, 0.5).
            for (int i = 0; i < 8; ++i)
                points.push_back(Vector3f(i & 1 ? 0.5F : -0.5F, i & 2 ? 0.5F : -0.5F, i & 4 ? 0.5F : -0.5F));
            // Two triangles a side, in the order -z, +z, -y, +y, -x, +x, each wound so that its
            // normal points out of the cube.
            const uint16_t faces[] = { 0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5 };
            return MakeMesh(points, std::vector<uint16_t>(faces, faces + 36));
        }

        Mesh& MakeMesh(const std::vector<Vector3f>& points, const std::vector<uint16_t>& indices)
        {
            Mesh* mesh = ProduceTyped<Mesh>();
            // Listed as soon as it exists, so teardown destroys it however the test ends.
            meshes.push_back(mesh);
            mesh->SetVertices(points.data(), uint32_t(points.size()));
            mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
            return *mesh;
        }

        // Scale, convexity and mesh are all set before activation, so the first shape is built
        // from the final settings.
        MeshCollider& MeshBody(Mesh& mesh, const Vector3f& position, const Vector3f& scale, bool convex, bool dynamic)
        {
            GameObject& gameObject = Make("mesh", position);
            gameObject.QueryComponent<Transform>()->SetLocalScale(scale);
            if (dynamic)
                AddNewComponent<Rigidbody>(gameObject);
            MeshCollider& collider = *AddNewComponent<MeshCollider>(gameObject);
            collider.SetConvex(convex);
            collider.SetSharedMesh(&mesh);
            gameObject.Activate();
            return collider;
        }

        // A test that destroys one of these itself must take it off the list first, or teardown
        // would destroy it a second time.
        std::vector<Mesh*> meshes;
    };

    // The floor is 2 wide; scaled by 3 it reaches under the ball at x = 2.5.
    TEST_F(MeshColliderTest, ABallComesToRestOnAMeshFloorWhereTheScaledFloorReaches)
    {
        // The third case is the control for the second: the same ball position over the unscaled
        // floor, where it must miss.
        const struct
        {
            float scale;
            bool rests;
        } cases[] = { { 1.0F, true }, { 3.0F, true }, { 1.0F, false } };
        float z = 0.0F;
        for (const auto& c : cases)
        {
            // The unscaled floor spans x = 0 to 2 and the scaled one 0 to 6. x = 1 is over both, x
            // = 2.5 only over the scaled one.
            float x = c.rests && c.scale == 1.0F ? 1.0F : 2.5F;
            MeshCollider& floor = MeshBody(Strip(2), Vector3f(0, 0, z), Vector3f(c.scale, 1, c.scale), false, false);
            ASSERT_NE(nullptr, floor.GetShape());
            EXPECT_EQ(physicskit::kMeshShape, floor.GetShape()->getType());
            // The strip is 1 deep in z, so half a unit in puts the ball over its middle line.
            SphereCollider& ball = Body<SphereCollider>("ball", Vector3f(x, 2, z + 0.5F), true);
            Step(150);
            float y = ball.GetTransform().GetPosition().y;
            // A resting ball has its centre one radius, 0.5, above the floor. One that misses
            // falls for 3 s and is far below -2 by then.
            if (c.rests)
                EXPECT_NEAR(0.5F, y, 0.03F) << c.scale;
            else
                EXPECT_LT(y, -2.0F) << c.scale;
            z += 10.0F;
        }
    }

    TEST_F(MeshColliderTest, ARayDownOntoAMeshReportsTheTriangleItHits)
    {
        MeshCollider& strip = MeshBody(Strip(3), Vector3f(0, 0, 0), Vector3f(1, 1, 1), false, false);
        for (uint32_t triangle = 0; triangle < 6; ++triangle)
        {
            // The front triangle of a square lies nearer x = i and z = 0.
            float x = float(triangle / 2) + (triangle % 2 == 0 ? 0.25F : 0.75F);
            float z = triangle % 2 == 0 ? 0.25F : 0.75F;
            RaycastHit hit;
            ASSERT_TRUE(PhysicsQueries::Raycast(Ray(Vector3f(x, 5, z), Vector3f(0, -1, 0)), 10.0F, -1, hit));
            EXPECT_EQ(&strip, hit.collider);
            EXPECT_EQ(triangle, hit.faceIndex);
            EXPECT_NEAR(5.0F, hit.distance, 1e-4F);
            // Only the direction's line matters here, so a normal pointing up or down passes.
            EXPECT_NEAR(1.0F, std::fabs(hit.normal.y), 1e-4F);
        }
    }

    TEST_F(MeshColliderTest, AConvexMeshColliderFallsAndRestsOnItsHull)
    {
        Floor();
        // The scale goes into the hull: half of 1 times 2 makes a half height of 1, which is where
        // the centre must come to rest above the floor.
        MeshCollider& cube = MeshBody(Cube(), Vector3f(0, 3, 0), Vector3f(1, 2, 1), true, true);
        ASSERT_NE(nullptr, cube.GetShape());
        EXPECT_EQ(physicskit::kConvexShape, cube.GetShape()->getType());
        Step(150);
        // Scaled by 2 in y the hull is 2 tall.
        EXPECT_NEAR(1.0F, cube.GetTransform().GetPosition().y, 0.03F);
        // The change takes effect on the live collider at once, without a step in between.
        cube.SetConvex(false);
        EXPECT_EQ(physicskit::kMeshShape, cube.GetShape()->getType());
    }

    TEST_F(MeshColliderTest, AMeshColliderWithoutAMeshOrTrianglesHasNoShape)
    {
        // Three points but no indices: having vertices is not enough to make a shape.
        Mesh& empty = MakeMesh({ Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1) }, {});
        MeshCollider& collider = MeshBody(empty, Vector3f(), Vector3f(1, 1, 1), false, false);
        EXPECT_EQ(nullptr, collider.GetShape());
        // The mesh is swapped on a collider that is already active, so the shape has to come and
        // go with the assignment alone.
        collider.SetSharedMesh(&Strip(1));
        EXPECT_NE(nullptr, collider.GetShape());
        collider.SetSharedMesh(nullptr);
        EXPECT_EQ(nullptr, collider.GetShape());
    }

    // Cooked data read back from anywhere is checked before the kit uses it.
    TEST_F(MeshColliderTest, BadCookedMeshDataIsRefusedWithItsReason)
    {
        const Vector3f points[] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1) };
        const uint32_t triangles[] = { 0, 1, 2, 1, 3, 2 };
        // A null buffer makes the stream own its memory and grow as the cooker writes.
        MemoryStream cooked(nullptr, 0);
        ASSERT_TRUE(physicskit::CookTriangleMesh(physicskit::TriangleMeshDesc { 4, points, 2, triangles, 0 }, cooked));
        const std::vector<uint8_t> good(cooked.GetData(), cooked.GetData() + cooked.GetSize());
        // Offsets: mark 0, version 4, vertex count 8, triangle count 12, flags 16, points 20, indices 68.
        const struct
        {
            uint32_t offset, value;
            size_t size;
            const char* reason;
        } cases[] = {
            { 0, 0x12345678U, good.size(), "it is not a mesh of this kind or version" },
            { 8, 0xFFFFFFFFU, good.size(), "a vertex or triangle count is out of range" },
            { 12, 3, good.size(), "it is shorter than its counts say" },
            { 8, 3, good.size(), "its sizes do not match its counts" },
            { 68 + 4 * 4, 4, good.size(), "a triangle index is beyond its vertex count" },
            { 20 + 4, 0x7F800000U, good.size(), "a point is not finite" },
            { 0, 0x4D52545AU, good.size() - 4, "its sizes do not match its counts" },
        };
        physicskit::PhysicsSDK& sdk = *PhysicsManager::GetPhysicsSDK();
        for (const auto& c : cases)
        {
            // A new copy for each case, so that only the damage of its own row is in the data.
            std::vector<uint8_t> bad = good;
            // Copied bytewise, as the offset points into a byte buffer and not at a uint32_t
            // object.
            std::memcpy(bad.data() + c.offset, &c.value, sizeof(c.value));
            // A capture for each case keeps a reason logged for an earlier one from satisfying
            // this check.
            LogCapture log;
            MemoryStream stream(bad.data(), uint32_t(c.size));
            EXPECT_EQ(nullptr, sdk.createTriangleMesh(stream)) << c.reason;
            EXPECT_TRUE(log.Contains(std::string("Cooked mesh data refused: ") + c.reason)) << c.reason;
        }
        // The untouched bytes must still load, which shows that the refusals came from the changes
        // and not from the data as such.
        MemoryStream stream(good.data(), uint32_t(good.size()));
        physicskit::TriangleMesh* mesh = sdk.createTriangleMesh(stream);
        ASSERT_NE(nullptr, mesh);
        EXPECT_EQ(2U, mesh->getNbTriangles());
        sdk.releaseTriangleMesh(*mesh);
    }

    // The kit mesh a collider's shape stands on, of either kind.
    const void* KitMeshOf(const MeshCollider& collider)
    {
        const physicskit::Shape* shape = collider.GetShape();
        // Without a shape the answer is null, so callers can use one check for both a missing
        // shape and a missing mesh.
        if (shape == nullptr)
            return nullptr;
        // The two mesh types are unrelated, so both are returned as plain addresses that can be
        // compared whatever the kind.
        return shape->getTriangleMesh() != nullptr ? static_cast<const void*>(shape->getTriangleMesh())
                                                   : static_cast<const void*>(shape->getConvexMesh());
    }

    // Counts the meshes of the whole SDK, not those of one collider. Tests therefore take a count
    // beforehand and compare differences.
    uint32_t KitMeshCount(bool convex)
    {
        physicskit::PhysicsSDK& sdk = *PhysicsManager::GetPhysicsSDK();
        return convex ? sdk.getNbConvexMeshes() : sdk.getNbTriangleMeshes();
    }

    TEST_F(MeshColliderTest, UnscaledCollidersOfOneMeshShareItsCookedMeshAndScaledOnesCookTheirOwn)
    {
        for (bool convex : { false, true })
        {
            const uint32_t before = KitMeshCount(convex);
            Mesh& cube = Cube();
            MeshCollider& a = MeshBody(cube, Vector3f(0, 0, 0), Vector3f(1, 1, 1), convex, false);
            MeshCollider& b = MeshBody(cube, Vector3f(0, 0, 10), Vector3f(1, 1, 1), convex, false);
            MeshCollider& scaled = MeshBody(cube, Vector3f(0, 0, 20), Vector3f(2, 2, 2), convex, false);
            ASSERT_NE(nullptr, KitMeshOf(a)) << convex;
            EXPECT_EQ(KitMeshOf(a), KitMeshOf(b)) << convex;
            EXPECT_NE(KitMeshOf(a), KitMeshOf(scaled)) << convex;
            // Three colliders, two cooked meshes: one for a and b together, one for the scaled
            // collider.
            EXPECT_EQ(before + 2, KitMeshCount(convex)) << convex;
            CollisionMeshData& data = cube.GetCollisionMeshData();
            const void* shared = convex ? static_cast<const void*>(data.GetSharedConvexMesh(cube))
                                        : static_cast<const void*>(data.GetSharedTriangleMesh(cube));
            // Asking the mesh for its shared copy must yield the one the colliders already use,
            // not cook another.
            EXPECT_EQ(shared, KitMeshOf(a)) << convex;
            EXPECT_FALSE(data.IsStale());
            // The scaled cube reaches 1 from its centre, the shared one 0.5.
            RaycastHit hit;
            // From y = 5 down to a top at 1 is 4; over the unscaled cube, whose top is at 0.5, it
            // is 4.5.
            ASSERT_TRUE(PhysicsQueries::Raycast(Ray(Vector3f(0, 5, 20), Vector3f(0, -1, 0)), 10.0F, -1, hit));
            EXPECT_NEAR(4.0F, hit.distance, 0.02F) << convex;
            ASSERT_TRUE(PhysicsQueries::Raycast(Ray(Vector3f(0, 5, 10), Vector3f(0, -1, 0)), 10.0F, -1, hit));
            EXPECT_NEAR(4.5F, hit.distance, 0.02F) << convex;
            // A collider lets go of the shared mesh without releasing it; of its own it releases.
            a.SetSharedMesh(nullptr);
            scaled.SetSharedMesh(nullptr);
            // Of the two, the scaled collider's own mesh is gone, while the shared one stays
            // although a has let go of it.
            EXPECT_EQ(before + 1, KitMeshCount(convex)) << convex;
            EXPECT_NE(nullptr, KitMeshOf(b));
            ASSERT_TRUE(PhysicsQueries::Raycast(Ray(Vector3f(0, 5, 10), Vector3f(0, -1, 0)), 10.0F, -1, hit));
            EXPECT_EQ(&b, hit.collider);
        }
    }

    // The shared mesh stays as it was cooked; a collider built after the change cooks the new shape
    // once, for itself.
    TEST_F(MeshColliderTest, AMeshChangedUnderItsSharedCookedMeshIsCookedPrivatelyByCollidersBuiltAfter)
    {
        Mesh& strip = Strip(2);
        MeshCollider& old = MeshBody(strip, Vector3f(0, 0, 0), Vector3f(1, 1, 1), false, false);
        const void* shared = KitMeshOf(old);
        ASSERT_NE(nullptr, shared);
        // Taken after the first collider was built, so the shared mesh is already part of the
        // count.
        const uint32_t before = KitMeshCount(false);
        std::vector<Vector3f> points;
        strip.GetVertices(points);
        for (Vector3f& point : points)
            point.y += 1.0F;
        strip.SetVertices(points.data(), uint32_t(points.size()));
        // New vertices only mark the shared copy as out of date. It is neither cooked again nor
        // dropped, because the old collider still stands on it.
        EXPECT_TRUE(strip.GetCollisionMeshData().IsStale());
        EXPECT_EQ(shared, strip.GetCollisionMeshData().GetSharedTriangleMesh(strip));
        EXPECT_EQ(before, KitMeshCount(false));

        MeshCollider& rebuilt = MeshBody(strip, Vector3f(0, 0, 10), Vector3f(1, 1, 1), false, false);
        EXPECT_EQ(before + 1, KitMeshCount(false));
        EXPECT_NE(shared, KitMeshOf(rebuilt));
        EXPECT_EQ(shared, KitMeshOf(old));
        RaycastHit hit;
        // The raised strip lies at y = 1, so the ray travels 4. Over the old collider, still at y
        // = 0, it travels 5, which shows the two shapes side by side.
        ASSERT_TRUE(PhysicsQueries::Raycast(Ray(Vector3f(0.5F, 5, 10.5F), Vector3f(0, -1, 0)), 10.0F, -1, hit));
        EXPECT_NEAR(4.0F, hit.distance, 1e-4F);
        ASSERT_TRUE(PhysicsQueries::Raycast(Ray(Vector3f(0.5F, 5, 0.5F), Vector3f(0, -1, 0)), 10.0F, -1, hit));
        EXPECT_NEAR(5.0F, hit.distance, 1e-4F);
        // Building it again gives up its own mesh for one new one: never more than one apiece.
        rebuilt.SetConvex(false);
        EXPECT_EQ(before + 1, KitMeshCount(false));
    }

    TEST_F(MeshColliderTest, ADestroyedMeshTakesItsCollidersShapesAndCookedMeshesWithIt)
    {
        const uint32_t before = KitMeshCount(false);
        Mesh& strip = Strip(2);
        MeshCollider& a = MeshBody(strip, Vector3f(0, 0, 0), Vector3f(1, 1, 1), false, false);
        MeshCollider& b = MeshBody(strip, Vector3f(0, 0, 10), Vector3f(1, 1, 1), false, false);
        // Scaling a flat strip in y changes none of its points, yet the collider cooks its own
        // mesh: the scale decides, not the resulting shape.
        MeshCollider& scaled = MeshBody(strip, Vector3f(0, 0, 20), Vector3f(1, 2, 1), false, false);
        ASSERT_EQ(before + 2, KitMeshCount(false));
        // Taken off the fixture's list because the test destroys this mesh itself.
        meshes.erase(std::find(meshes.begin(), meshes.end(), &strip));
        Object::DestroyAndUnregister(&strip);
        EXPECT_EQ(before, KitMeshCount(false));
        for (MeshCollider* collider : { &a, &b, &scaled })
        {
            EXPECT_EQ(nullptr, collider->GetShape());
            EXPECT_EQ(nullptr, collider->GetSharedMesh());
            // Rebuilding after the mesh has gone must find no mesh and leave the collider without
            // a shape, rather than reach for the old one.
            collider->RecreateShape();
            collider->SetConvex(true);
            EXPECT_EQ(nullptr, collider->GetShape());
        }
        RaycastHit hit;
        EXPECT_FALSE(PhysicsQueries::Raycast(Ray(Vector3f(0.5F, 5, 0.5F), Vector3f(0, -1, 0)), 10.0F, -1, hit));
        // The scene must also step on after shapes were removed from under their colliders.
        Step(5);
    }

    // The kit keeps a released mesh while a shape stands on it.
    TEST_F(MeshColliderTest, AKitMeshReleasedUnderAShapeLivesUntilTheShapeGoes)
    {
        const Vector3f points[] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1) };
        const uint32_t triangles[] = { 0, 1, 2, 1, 3, 2 };
        MemoryStream cooked(nullptr, 0);
        ASSERT_TRUE(physicskit::CookTriangleMesh(physicskit::TriangleMeshDesc { 4, points, 2, triangles, 0 }, cooked));
        physicskit::PhysicsSDK& sdk = *PhysicsManager::GetPhysicsSDK();
        // Taken before the mesh is created, so the count must be back at this value as soon as the
        // mesh is released.
        const uint32_t before = sdk.getNbTriangleMeshes();
        physicskit::TriangleMesh* mesh = sdk.createTriangleMesh(cooked);
        ASSERT_NE(nullptr, mesh);
        physicskit::ActorDesc desc;
        physicskit::ShapeDesc shape(physicskit::kMeshShape);
        shape.triangleMesh = mesh;
        desc.shapes.push_back(shape);
        physicskit::Actor* actor = PhysicsManager::GetDynamicsScene()->createActor(desc);
        ASSERT_NE(nullptr, actor);
        // The one reference is the shape's; the creator's hold on the mesh is not counted.
        EXPECT_EQ(1U, mesh->getReferenceCount());
        sdk.releaseTriangleMesh(*mesh);
        // The mesh leaves the SDK's count at once, although its data lives on for the shape.
        EXPECT_EQ(before, sdk.getNbTriangleMeshes());
        physicskit::RaycastHit hit;
        // The ray needs the triangle data itself, so a hit at the right distance shows that it is
        // still there.
        EXPECT_TRUE(actor->getShapes()[0]->raycast(physicskit::Ray { Vector3f(0.5F, 5, 0.5F), Vector3f(0, -1, 0) },
                                                   10.0F, hit));
        EXPECT_NEAR(5.0F, hit.distance, 1e-4F);
        // Takes the shape with it, and so the last reference to the mesh.
        PhysicsManager::GetDynamicsScene()->releaseActor(*actor);
    }

    TEST(MemoryStreamTest, AnOwnedStreamGrowsByAPageOrTwiceTheWriteOnceAWriteReachesItsEnd)
    {
        const struct
        {
            // A write that ends at or past the capacity adds the larger of 4096 and twice the
            // write. 5000 bytes into nothing give 10000, 10 give 4096, and 16 into 16 give 16 +
            // 4096 = 4112 although they would just fit. 15 into 16 change nothing.
            uint32_t initial, write, capacity;
        } cases[] = { { 0, 5000, 10000 }, { 0, 10, 4096 }, { 16, 16, 4112 }, { 16, 15, 16 } };
        for (const auto& c : cases)
        {
            MemoryStream stream(nullptr, c.initial);
            std::vector<uint8_t> bytes(c.write, 7);
            stream.storeBuffer(bytes.data(), c.write);
            EXPECT_EQ(c.capacity, stream.GetCapacity()) << c.initial << " " << c.write;
            // The size is what has been written, independent of the capacity behind it.
            EXPECT_EQ(c.write, stream.GetSize());
            std::vector<uint8_t> back(c.write);
            // Reading starts at the front without a rewind, so the write has not moved the place
            // reads begin from.
            EXPECT_TRUE(stream.readBuffer(back.data(), c.write));
            EXPECT_EQ(bytes, back);
            // Past the end nothing is copied and typed reads answer 0.
            EXPECT_EQ(0U, stream.readDword());
        }
    }
}
