#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/tests/KitSceneTest.h"
#include "Platform/PhysicsKit/tests/PlainBulletSheet.h"
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace physicskit;
using namespace kittests;

namespace
{
    const float kStep = 0.02F;

    // The tests' sheets are 5 cm thick.
    ClothDesc Sheet(int n, float side, float y) { return SquareSheet(n, side, y, 0.05F); }

    // A strip of two columns and three rows 0.1 m apart hanging down from the origin, 1 cm thick.
    ClothDesc Strip()
    {
        ClothDesc desc;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                desc.points.emplace_back(0.1F * float(column), -0.1F * float(row), 0.0F);
        desc.triangles = { 0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5 };
        desc.thickness = 0.01F;
        return desc;
    }

    // The same sheet in a world of Bullet alone.
    struct PlainBulletCloth
    {
        btSoftBodyRigidBodyCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher { &configuration };
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btSoftRigidDynamicsWorld world { &dispatcher, &broadphase, &solver, &configuration };
        btSoftBody* body = nullptr;

        explicit PlainBulletCloth(const ClothDesc& desc)
        {
            world.setGravity(btVector3(0, -10, 0));
            world.getWorldInfo().m_gravity = btVector3(0, -10, 0);
            body = NewPlainBulletSheet(world, desc);
            world.addSoftBody(body);
        }
        ~PlainBulletCloth()
        {
            world.removeSoftBody(body);
            delete body;
        }
    };

    class ClothTest : public KitSceneTest
    {
    protected:
        // Receive buffers sized for the description (room times its vertices), hooked into it.
        Cloth* Create(ClothDesc desc, size_t room = 1)
        {
            positions.assign(desc.points.size() * room, Vector3f());
            normals.assign(desc.points.size() * room, Vector3f());
            parents.assign(desc.points.size() * room, 0);
            desc.receiveBuffers.parentIndices = parents.data();
            desc.receiveBuffers.maxParentIndices = uint32_t(parents.size());
            desc.receiveBuffers.numParentIndices = &numParents;
            indices.assign(desc.triangles.size(), 0);
            desc.receiveBuffers.positions = positions.data();
            desc.receiveBuffers.normals = normals.data();
            desc.receiveBuffers.maxVertices = uint32_t(positions.size());
            desc.receiveBuffers.numVertices = &numVertices;
            desc.receiveBuffers.indices = indices.data();
            desc.receiveBuffers.maxIndices = uint32_t(indices.size());
            desc.receiveBuffers.numIndices = &numIndices;
            return scene->createCloth(desc);
        }

        void Step(int steps) { KitSceneTest::Step(steps, kStep); }

        // A box of those half extents about the centre: static, or moved as the body describes.
        Actor* Box(const Vector3f& centre, const Vector3f& halfExtents, const BodyDesc* body = nullptr)
        {
            ActorDesc desc;
            ShapeDesc shape(kBoxShape);
            shape.dimensions = halfExtents;
            desc.shapes.push_back(shape);
            desc.body = body;
            desc.globalPose.p = centre;
            return scene->createActor(desc);
        }

        // A body of that mass, its inertia the same about each axis.
        static BodyDesc Body(float mass, float inertia, uint32_t flags)
        {
            BodyDesc body;
            body.mass = mass;
            body.massSpaceInertia = Vector3f(inertia, inertia, inertia);
            body.flags = flags;
            return body;
        }

        std::vector<Vector3f> positions, normals;
        std::vector<uint16_t> indices, parents;
        uint32_t numVertices = 0, numIndices = 0, numParents = 0;
    };

    TEST_F(ClothTest, ClothHeldAtTwoCornersSagsToTheRestShapeOfPlainBullet)
    {
        const int n = 12;
        ClothDesc desc = Sheet(n, 1.0F, 0.0F);
        // Plain Bullet's cloth never sleeps, nor does this one.
        desc.sleepLinearVelocity = 0.0F;
        Cloth* cloth = Create(desc);
        ASSERT_NE(nullptr, cloth);
        EXPECT_EQ(uint32_t(n * n), cloth->getNumberOfParticles());
        PlainBulletCloth reference(desc);
        for (int corner : { 0, n - 1 })
        {
            cloth->attachVertexToGlobalPosition(uint32_t(corner), desc.points[size_t(corner)]);
            reference.body->setMass(corner, 0.0F);
        }
        for (int i = 0; i < 500; ++i)
        {
            Step(1);
            reference.world.stepSimulation(kStep, 0, kStep);
        }
        ASSERT_EQ(uint32_t(n * n), numVertices);
        ASSERT_EQ(uint32_t(desc.triangles.size()), numIndices);
        EXPECT_EQ(desc.triangles, indices);
        float worst = 0.0F;
        for (int i = 0; i < n * n; ++i)
        {
            const btVector3& r = reference.body->m_nodes[i].m_x;
            worst = std::max(worst, Magnitude(positions[size_t(i)] - Vector3f(r.x(), r.y(), r.z())));
        }
        EXPECT_LT(worst, 0.01F);
        // Held corners stay where they were; the far edge hangs about a cloth's length below them.
        EXPECT_EQ(desc.points[0], positions[0]);
        EXPECT_EQ(desc.points[size_t(n - 1)], positions[size_t(n - 1)]);
        const Vector3f& farMiddle = positions[size_t((n - 1) * n + n / 2)];
        EXPECT_LT(farMiddle.y, -0.8F);
        EXPECT_GT(farMiddle.y, -1.3F);
        // At rest the hanging sheet's normals lie across the fall, not along it.
        EXPECT_LT(std::fabs(normals[size_t((n / 2) * n + n / 2)].y), 0.3F);
    }

    TEST_F(ClothTest, VerticesInsideAnAttachedShapeStayPutWhileTheRestFalls)
    {
        const int n = 10;
        ClothDesc desc = Sheet(n, 1.0F, 2.0F);
        Cloth* cloth = Create(desc);
        ASSERT_NE(nullptr, cloth);
        // A thin bar along the first row holds that row and no other.
        Actor* bar = Box(Vector3f(0.5F, 2.0F, 0.0F), Vector3f(0.6F, 0.02F, 0.02F));
        cloth->attachToShape(*bar->getShapes()[0], 0);
        Step(200);
        // A body that is not simulated holds its vertices exactly.
        for (int column = 0; column < n; ++column)
            EXPECT_LT(Magnitude(positions[size_t(column)] - desc.points[size_t(column)]), 1e-5F) << column;
        EXPECT_LT(positions[size_t((n - 1) * n)].y, 1.3F);
        // Detaching lets the row go once the cloth, asleep at rest by now, is woken.
        cloth->detachFromShape(*bar->getShapes()[0]);
        cloth->wakeUp();
        Step(20);
        EXPECT_LT(positions[0].y, 1.9F);
    }

    TEST_F(ClothTest, ADynamicBodyAttachedIsPulledDownByTheClothOnlyTwoWay)
    {
        for (uint32_t flags : { uint32_t(kClothAttachmentTwoWay), 0U })
        {
            SCOPED_TRACE(flags);
            Rescene();
            ClothDesc desc = Sheet(6, 1.0F, 2.0F);
            desc.density = 4.0F;
            Cloth* cloth = Create(desc);
            const BodyDesc body = Body(1.0F, 1.0F, kDisableGravity);
            Actor* held = Box(Vector3f(0.5F, 2.0F, 0.0F), Vector3f(0.6F, 0.02F, 0.02F), &body);
            cloth->attachToShape(*held->getShapes()[0], flags);
            Step(30);
            // Two-way, the weightless bar falls with the cloth it holds; one-way it holds the cloth
            // without feeling it. Either way the cloth's row stays with the bar.
            if (flags & kClothAttachmentTwoWay)
                EXPECT_LT(held->getGlobalPosition().y, 1.9F);
            else
                EXPECT_NEAR(2.0F, held->getGlobalPosition().y, 1e-4F);
            EXPECT_NEAR(held->getGlobalPosition().y, positions[2].y, desc.thickness);
        }
    }

    TEST_F(ClothTest, ReleasingTheAttachedActorFreesTheCloth)
    {
        ClothDesc desc = Sheet(6, 1.0F, 2.0F);
        Cloth* cloth = Create(desc);
        Actor* bar = Box(Vector3f(0.5F, 2.0F, 0.0F), Vector3f(0.6F, 0.02F, 0.02F));
        cloth->attachToShape(*bar->getShapes()[0], kClothAttachmentTwoWay);
        scene->releaseActor(*bar);
        Step(20);
        EXPECT_LT(positions[0].y, 1.9F);
    }

    TEST_F(ClothTest, AColliderUnderTheClothStopsItUnlessCollisionIsOff)
    {
        Box(Vector3f(0.5F, -0.5F, 0.5F), Vector3f(2.0F, 0.5F, 2.0F));
        for (bool collides : { true, false })
        {
            ClothDesc desc = Sheet(8, 1.0F, 1.0F);
            if (!collides)
                desc.flags |= kClothDisableCollision;
            Cloth* cloth = Create(desc);
            ASSERT_NE(nullptr, cloth);
            Step(100);
            const float lowest =
                std::min_element(positions.begin(), positions.end(), [](const Vector3f& a, const Vector3f& b) {
                    return a.y < b.y;
                })->y;
            if (collides)
            {
                // Resting on the floor at about its thickness, not through it.
                EXPECT_GT(lowest, -0.01F);
                EXPECT_LT(lowest, 0.15F);
            }
            else
                EXPECT_LT(lowest, -1.0F);
            scene->releaseCloth(*cloth);
        }
        EXPECT_EQ(0U, scene->getNbCloths());
    }

    TEST_F(ClothTest, ClothDrapedOverASphereStaysOutsideItByItsThickness)
    {
        ActorDesc ball;
        ShapeDesc sphere(kSphereShape);
        sphere.radius = 0.3F;
        ball.shapes.push_back(sphere);
        ball.globalPose.p = Vector3f(0.5F, 0.0F, 0.5F);
        scene->createActor(ball);
        ClothDesc desc = Sheet(12, 1.0F, 0.5F);
        desc.thickness = 0.15F;
        ASSERT_NE(nullptr, Create(desc));
        Step(150);
        float nearest = 1e9F;
        for (const Vector3f& p : positions)
            nearest = std::min(nearest, Magnitude(p - ball.globalPose.p));
        // The sheet hangs round the ball at about its thickness: Bullet's contacts settle a few
        // centimetres inside the margin, never inside the ball.
        EXPECT_GT(nearest, sphere.radius + desc.thickness * 0.5F);
        EXPECT_LT(nearest, sphere.radius + desc.thickness * 1.5F);
        EXPECT_LT(positions[0].y, 0.3F);
    }

    TEST_F(ClothTest, PressureInflatesAClosedMeshOnlyWhenItsFlagIsOn)
    {
        // A closed box of 26 vertices: each face a 3 x 3 grid.
        auto box = [](bool pressure) {
            ClothDesc desc;
            std::vector<Vector3f> points;
            auto index = [&](const Vector3f& p) {
                for (size_t i = 0; i < points.size(); ++i)
                    if (Magnitude(points[i] - p) < 1e-6F)
                        return uint16_t(i);
                points.push_back(p);
                return uint16_t(points.size() - 1);
            };
            for (int axis = 0; axis < 3; ++axis)
                for (float side : { -1.0F, 1.0F })
                    for (int u = 0; u < 2; ++u)
                        for (int v = 0; v < 2; ++v)
                        {
                            auto corner = [&](int a, int b) {
                                float c[3];
                                c[axis] = side;
                                c[(axis + 1) % 3] = float(a) - 1.0F;
                                c[(axis + 2) % 3] = float(b) - 1.0F;
                                return index(Vector3f(c[0], c[1], c[2]) * 0.5F);
                            };
                            const uint16_t q[4] = { corner(u, v), corner(u + 1, v), corner(u + 1, v + 1),
                                                    corner(u, v + 1) };
                            desc.triangles.insert(desc.triangles.end(), { q[0], q[1], q[2], q[0], q[2], q[3] });
                        }
            desc.points = points;
            desc.thickness = 0.02F;
            desc.stretchingStiffness = 0.2F;
            desc.pressure = 5.0F;
            desc.flags = pressure ? uint32_t(kClothPressure) : 0U;
            return desc;
        };
        float spread[2];
        for (bool pressure : { false, true })
        {
            Cloth* cloth = Create(box(pressure));
            ASSERT_NE(nullptr, cloth);
            EXPECT_EQ(26U, cloth->getNumberOfParticles());
            Step(50);
            float sum = 0.0F;
            for (const Vector3f& p : positions)
                sum += Magnitude(p);
            spread[pressure] = sum / float(positions.size());
            scene->releaseCloth(*cloth);
        }
        // Without pressure the box keeps its shape: 8 corners at 0.866, 12 edge middles at 0.707 and
        // 6 face centres at 0.5 from its centre.
        EXPECT_NEAR(spread[0], (8.0F * 0.866F + 12.0F * 0.707F + 6.0F * 0.5F) / 26.0F, 0.01F);
        EXPECT_GT(spread[1], spread[0] * 1.1F);
    }

    TEST_F(ClothTest, GravityOffWithAnEqualExternalAccelerationFallsAsGravityDoes)
    {
        ClothDesc pulled = Sheet(5, 1.0F, 0.0F);
        pulled.flags &= ~uint32_t(kClothGravity);
        Cloth* still = Create(pulled);
        Step(10);
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_LT(Magnitude(positions[i] - pulled.points[i]), 1e-5F) << i;
        still->setExternalAcceleration(Vector3f(0, -10, 0));
        Step(10);
        const std::vector<Vector3f> external = positions;
        scene->releaseCloth(*still);

        ClothDesc falling = Sheet(5, 1.0F, 0.0F);
        Create(falling);
        Step(10);
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_NEAR(positions[i].y, external[i].y, 1e-4F) << i;
        EXPECT_LT(positions[0].y, -0.1F);
    }

    TEST_F(ClothTest, ASleepingOrStaticClothHoldsStillUntilWoken)
    {
        ClothDesc desc = Sheet(5, 1.0F, 0.0F);
        Cloth* cloth = Create(desc);
        cloth->putToSleep();
        EXPECT_TRUE(cloth->isSleeping());
        Step(10);
        EXPECT_EQ(0U, numVertices);
        cloth->wakeUp();
        cloth->setFlags(cloth->getFlags() | kClothStatic);
        Step(10);
        EXPECT_EQ(0U, numVertices);
        cloth->setFlags(cloth->getFlags() & ~uint32_t(kClothStatic));
        Step(10);
        EXPECT_LT(positions[0].y, -0.1F);
    }

    // A sheet hung from a static bar comes to rest and falls asleep by itself once its vertices have
    // moved slower than the sleep velocity for the wake counter's time; it then holds still until woken.
    // Held by a kinematic body, or pushed by a changing acceleration, it stays awake, and a sleep
    // velocity of 0 never sleeps.
    TEST_F(ClothTest, AClothAtRestFallsAsleepByItselfUnlessABodyThatMovesHoldsIt)
    {
        struct Case
        {
            const char* name;
            bool kinematic;
            float sleepVelocity;
            bool gusts;
            bool sleeps;
        };
        const Case cases[] = {
            { "static bar", false, -1.0F, false, true },
            { "kinematic bar", true, -1.0F, false, false },
            { "never sleeps", false, 0.0F, false, false },
            { "gusts", false, -1.0F, true, false },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Rescene();
            ClothDesc desc = Sheet(6, 0.5F, 2.0F);
            desc.dampingCoefficient = 0.5F;
            desc.sleepLinearVelocity = c.sleepVelocity;
            Cloth* cloth = Create(desc);
            const BodyDesc body = Body(1.0F, 1.0F, kKinematic);
            Actor* bar = Box(Vector3f(0.25F, 2.0F, 0.0F), Vector3f(0.3F, 0.02F, 0.02F), c.kinematic ? &body : nullptr);
            cloth->attachToShape(*bar->getShapes()[0], 0);
            // Falling, the cloth is awake; the counter runs only once it is still.
            Step(10);
            EXPECT_FALSE(cloth->isSleeping());
            for (int i = 0; i < 490; ++i)
            {
                // Gusts too weak to move it faster than the sleep velocity, changing every step.
                if (c.gusts)
                    cloth->setExternalAcceleration(Vector3f(0, 0, (i % 2) != 0 ? 0.01F : -0.01F));
                Step(1);
            }
            EXPECT_EQ(c.sleeps, cloth->isSleeping());
            if (!c.sleeps)
                continue;
            const std::vector<Vector3f> rest = positions;
            EXPECT_LT(positions[size_t(5 * 6)].y, 1.6F) << "asleep only after the fall";
            cloth->setExternalAcceleration(Vector3f(0, 0, 20));
            Step(20);
            EXPECT_EQ(rest, positions) << "asleep, the cloth holds still";
            cloth->wakeUp();
            Step(20);
            EXPECT_GT(positions[size_t(5 * 6)].z, rest[size_t(5 * 6)].z + 0.1F) << "woken, the wind blows it";
        }
    }

    TEST_F(ClothTest, ADirectedForceMovesOnlyTheVerticesWithinItsRadius)
    {
        ClothDesc desc = Sheet(5, 1.0F, 0.0F);
        desc.flags &= ~uint32_t(kClothGravity);
        Cloth* cloth = Create(desc);
        cloth->addDirectedForceAtPos(Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.1F, kVelocityChange);
        Step(1);
        EXPECT_GT(positions[0].y, 0.0F);
        EXPECT_NEAR(0.0F, positions[24].y, 1e-6F);
    }

    TEST_F(ClothTest, DescriptionsThatCannotBeSimulatedAreRefused)
    {
        struct Case
        {
            const char* name;
            void (*spoil)(ClothDesc&);
        };
        const Case cases[] = {
            { "no triangles", [](ClothDesc& d) { d.triangles.clear(); } },
            { "no points", [](ClothDesc& d) { d.points.clear(); } },
            { "NaN point", [](ClothDesc& d) { d.points[3].y = std::nanf(""); } },
            { "index past the points", [](ClothDesc& d) { d.triangles[4] = 25; } },
            { "a triangle cut short", [](ClothDesc& d) { d.triangles.pop_back(); } },
            { "more points than 16 bits index", [](ClothDesc& d) { d.points.resize(65536); } },
            { "zero thickness", [](ClothDesc& d) { d.thickness = 0.0F; } },
            { "NaN thickness", [](ClothDesc& d) { d.thickness = std::nanf(""); } },
            { "zero density", [](ClothDesc& d) { d.density = 0.0F; } },
            { "zero stretching", [](ClothDesc& d) { d.stretchingStiffness = 0.0F; } },
            { "bending above 1", [](ClothDesc& d) { d.bendingStiffness = 1.5F; } },
            { "NaN damping", [](ClothDesc& d) { d.dampingCoefficient = std::nanf(""); } },
            { "infinite acceleration", [](ClothDesc& d) { d.externalAcceleration.x = INFINITY; } },
            { "no solver iterations", [](ClothDesc& d) { d.solverIterations = 0; } },
        };
        for (const Case& c : cases)
        {
            ClothDesc desc = Sheet(5, 1.0F, 0.0F);
            c.spoil(desc);
            EXPECT_EQ(nullptr, scene->createCloth(desc)) << c.name;
        }
        EXPECT_EQ(std::size(cases), output.errors.size());
        EXPECT_EQ(0U, scene->getNbCloths());
    }
} // namespace

namespace
{
    struct TearCase
    {
        float stretch;
        float tearFactor;
        bool tearable;
        bool tears;
    };

    // The vertex whose set holds i, sets joined through the triangles.
    uint16_t Root(std::vector<uint16_t>& sets, uint16_t i)
    {
        while (sets[i] != i)
            i = sets[i] = sets[sets[i]];
        return i;
    }
} // namespace

// A strip of two columns and three rows 0.1 m apart, every vertex held, the bottom row pulled down by
// the stretch: only a stretch of the lower links past the tear factor of a tearable cloth tears it, across
// the middle row, into two pieces; each new vertex lies behind the old ones with the vertex it came from,
// free of the holds, and the lower piece's pair springs back from the stretch.
TEST_F(ClothTest, AStripTearsAcrossOnlyWhenStretchedPastItsFactor)
{
    const TearCase cases[] = {
        { 1.3F, 1.5F, true, false }, { 1.7F, 1.5F, true, true }, { 1.7F, 1.5F, false, false },
        { 2.2F, 2.5F, true, false }, { 2.7F, 2.5F, true, true },
    };
    for (const TearCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stretch " << c.stretch << ", factor " << c.tearFactor);
        Rescene();
        ClothDesc desc = Strip();
        desc.tearFactor = c.tearFactor;
        // Bending links reach across the tear too; they must not hold the pieces together.
        desc.bendingStiffness = 0.5F;
        desc.flags = kClothBending | (c.tearable ? uint32_t(kClothTearable) : 0U);
        Cloth* cloth = Create(desc, 2);
        ASSERT_NE(nullptr, cloth);
        std::vector<Vector3f> held;
        for (uint32_t v = 0; v < 6; ++v)
        {
            held.push_back(desc.points[v] - Vector3f(0.0F, v >= 4 ? 0.1F * (c.stretch - 1.0F) : 0.0F, 0.0F));
            cloth->attachVertexToGlobalPosition(v, held.back());
        }
        Step(10);
        EXPECT_EQ(numVertices, cloth->getNumberOfParticles());
        if (!c.tears)
        {
            EXPECT_EQ(6U, numVertices);
            EXPECT_EQ(desc.triangles, std::vector<uint16_t>(indices.begin(), indices.begin() + numIndices));
            continue;
        }
        ASSERT_EQ(8U, numVertices);
        ASSERT_EQ(12U, numIndices);
        ASSERT_EQ(8U, numParents);
        for (uint16_t v = 0; v < 6; ++v)
            EXPECT_EQ(v, parents[v]);
        std::vector<uint16_t> sets = { 0, 1, 2, 3, 4, 5, 6, 7 };
        for (uint32_t t = 0; t < numIndices; t += 3)
            for (uint32_t k = 1; k < 3; ++k)
                sets[Root(sets, indices[t])] = Root(sets, indices[t + k]);
        for (uint16_t v : { 1, 2, 3 })
            EXPECT_EQ(Root(sets, 0), Root(sets, v));
        for (uint16_t v : { 5, 6, 7 })
            EXPECT_EQ(Root(sets, 4), Root(sets, v));
        EXPECT_NE(Root(sets, 0), Root(sets, 4));
        for (uint16_t v : { 6, 7 })
        {
            ASSERT_TRUE(parents[v] == 2 || parents[v] == 3) << parents[v];
            EXPECT_LT(Magnitude(positions[v] - positions[parents[v] + 2]), 0.1F * c.tearFactor);
        }
        EXPECT_NE(parents[6], parents[7]);
        for (uint16_t v = 0; v < 6; ++v)
            EXPECT_LT(Magnitude(positions[v] - held[v]), 1e-5F);
    }
}

// A strip of two columns and three rows 0.1 m apart, its top row attached to a bar (held exactly, or
// through anchors to a simulated bar two-way) and its middle row held below by the stretch: the bar lets
// its vertices go only when the attachment is tearable and the links from them stretch past the
// attachment tear factor, so that the strip falls once its middle row is freed; the cloth itself never
// tears.
TEST_F(ClothTest, ATearableAttachmentLetsGoOnlyPastItsFactor)
{
    struct Case
    {
        float stretch, factor;
        uint32_t flags;
        bool letsGo;
    };
    const uint32_t anchored = kClothAttachmentTearable | kClothAttachmentTwoWay;
    const Case cases[] = {
        { 1.3F, 1.5F, kClothAttachmentTearable, false },
        { 1.7F, 1.5F, kClothAttachmentTearable, true },
        { 1.7F, 1.5F, 0, false },
        { 2.2F, 2.5F, kClothAttachmentTearable, false },
        { 2.7F, 2.5F, kClothAttachmentTearable, true },
        // Two-way to a simulated bar, whose anchors hold the row.
        { 1.3F, 1.5F, anchored, false },
        { 1.7F, 1.5F, anchored, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stretch " << c.stretch << ", factor " << c.factor << ", flags " << c.flags);
        Rescene();
        ClothDesc desc = Strip();
        desc.attachmentTearFactor = c.factor;
        Cloth* cloth = Create(desc, 2);
        ASSERT_NE(nullptr, cloth);
        const BodyDesc heavy = Body(1000.0F, 1000.0F, kDisableGravity);
        Actor* bar = Box(Vector3f(0.05F, 0.0F, 0.0F), Vector3f(0.1F, 0.02F, 0.02F),
                         (c.flags & kClothAttachmentTwoWay) ? &heavy : nullptr);
        cloth->attachToShape(*bar->getShapes()[0], c.flags);
        for (uint32_t v : { 2U, 3U })
            cloth->attachVertexToGlobalPosition(v, Vector3f(desc.points[v].x, desc.points[v].y * c.stretch, 0.0F));
        Step(10);
        // The middle row let go: a strip still attached hangs from the bar, one let go falls.
        for (uint32_t v : { 2U, 3U })
            cloth->freeVertex(v);
        Step(30);
        EXPECT_EQ(6U, numVertices);
        // Anchors hold softly, a few centimetres off.
        const float held = (c.flags & kClothAttachmentTwoWay) ? 0.05F : 1e-5F;
        for (uint32_t v : { 0U, 1U })
            if (c.letsGo)
                EXPECT_LT(positions[v].y, bar->getGlobalPosition().y - 1.0F) << v;
            else
                EXPECT_LT(Magnitude(positions[v] - desc.points[v]), held) << v;
    }
}

// One cloth of two sheets 0.1 m apart, the lower one held flat: with self collision the falling upper
// sheet comes to rest on the lower one a self-collision thickness above it; without, it falls through.
TEST_F(ClothTest, SelfCollisionKeepsTheClothsSheetsApartByItsThickness)
{
    for (bool selfCollision : { true, false })
    {
        SCOPED_TRACE(selfCollision ? "self collision" : "no self collision");
        Rescene();
        ClothDesc desc = Sheet(5, 0.2F, 0.0F);
        const ClothDesc upper = Sheet(5, 0.2F, 0.1F);
        const uint16_t lower = uint16_t(desc.points.size());
        desc.points.insert(desc.points.end(), upper.points.begin(), upper.points.end());
        for (uint16_t index : upper.triangles)
            desc.triangles.push_back(uint16_t(index + lower));
        desc.thickness = 0.01F;
        desc.selfCollisionThickness = 0.06F;
        desc.flags = kClothGravity | kClothDamping | (selfCollision ? uint32_t(kClothSelfCollision) : 0U);
        Cloth* cloth = Create(desc);
        ASSERT_NE(nullptr, cloth);
        for (uint32_t v = 0; v < lower; ++v)
            cloth->attachVertexToGlobalPosition(v, desc.points[v]);
        Step(60);
        for (uint32_t v = lower; v < numVertices; ++v)
            if (selfCollision)
                EXPECT_NEAR(0.06F, positions[v].y, 0.006F) << v;
            else
                EXPECT_LT(positions[v].y, -0.5F) << v;
    }
}

// A sheet falls onto a weightless floating box: two-way it knocks the box down, one-way the box stays
// where it floats; either way the sheet comes to lie on it.
TEST_F(ClothTest, ClothPushesTheBodiesItFallsOnOnlyWithTwoWayCollision)
{
    for (bool twoWay : { true, false })
    {
        SCOPED_TRACE(twoWay ? "two-way" : "one-way");
        Rescene();
        const BodyDesc body = Body(0.5F, 1.0F, kDisableGravity);
        Actor* floating = Box(Vector3f(0.5F, 1.0F, 0.5F), Vector3f(0.3F, 0.1F, 0.3F), &body);
        ClothDesc desc = Sheet(8, 1.0F, 1.3F);
        desc.density = 2.0F;
        desc.flags |= twoWay ? uint32_t(kClothCollisionTwoWay) : 0U;
        ASSERT_NE(nullptr, Create(desc));
        Step(40);
        if (twoWay)
            EXPECT_LT(floating->getGlobalPosition().y, 0.99F);
        else
            EXPECT_NEAR(1.0F, floating->getGlobalPosition().y, 1e-5F);
        const Vector3f middle = positions[size_t(4 * 8 + 4)];
        EXPECT_NEAR(floating->getGlobalPosition().y + 0.1F, middle.y, 0.1F);
    }
}
