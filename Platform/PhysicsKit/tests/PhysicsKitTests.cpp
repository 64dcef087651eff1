/*
 * Checks the physics kit through its public interface: ray and sweep queries, stepping, contact
 * pools, triggers, damping, solver iterations, continuous collision, joints and collision filters.
 * Most tests build a small scene with Box, run it with Step and compare positions, velocities or
 * recorded reports with values worked out by hand. The report structs only store what the scene
 * calls back with, and the tests read them after stepping. Tests that run several cases either
 * release their actors or move on to a new scene, so that one case can't disturb the next.
 */
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/tests/KitSceneTest.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace physicskit;
using namespace kittests;

namespace
{
    // Keeps the statuses in the order they are reported, which is what the trigger test checks.
    struct Triggers : UserTriggerReport
    {
        std::vector<uint32_t> statuses;
        void onTrigger(Shape&, Shape&, uint32_t status) override { statuses.push_back(status); }
    };

    class PhysicsKitTest : public KitSceneTest
    {
    protected:
        // Without a body the actor is static. A dynamic box weighs 1 kg with unit inertia and has
        // no angular damping, so it loses spin only through contacts or a drag that a test sets.
        Actor* Box(const Vector3f& position, const Vector3f& halfExtents, bool dynamic, uint32_t shapeFlags = 0)
        {
            ActorDesc desc;
            ShapeDesc shape(kBoxShape);
            shape.dimensions = halfExtents;
            shape.flags = shapeFlags;
            desc.shapes.push_back(shape);
            // Declared outside the condition because desc.body points at it and it must live until
            // createActor has run.
            BodyDesc body = UnitBody();
            body.angularDamping = 0.0F;
            if (dynamic)
                desc.body = &body;
            desc.globalPose.p = position;
            return scene->createActor(desc);
        }
    };

    // Stores one distance per shape; a second report of the same shape would overwrite the first.
    // The test therefore also checks the number of hits the query returns.
    struct HitList : UserRaycastReport
    {
        std::map<Shape*, float> distances;
        bool onHit(const RaycastHit& hit) override
        {
            distances[hit.shape] = hit.distance;
            return true;
        }
    };

    // A button a fifth of a unit before a wide flat blocker, as a dialog lies over its blocker: a ray
    // straight through the blocker's middle line, or anywhere on the button, meets the button first,
    // each box where its face lies.
    TEST_F(PhysicsKitTest, ARayMeetsEachBoxAtItsFaceEvenThroughTheMiddleOfAWideFlatOne)
    {
        Shape* blocker = Box(Vector3f(0, 0, -7.9F), Vector3f(1000, 1000, 0.0005F), false)->getShapes()[0];
        Shape* button = Box(Vector3f(0, -80, -8.1F), Vector3f(80, 28, 0.0005F), false)->getShapes()[0];
        // The rays start at z = -9.7. The button's near face is at -8.1 - 0.0005 = -8.1005, which
        // is 1.5995 away, and the blocker's at -7.9005, which is 1.7995 away.
        const float buttonFace = 1.5995F, blockerFace = 1.7995F;
        // The button reaches from -80 to 80 in x and from -108 to -52 in y, so these points are
        // its middle and spots 0.1 inside its edges. x = 0 runs along the blocker's middle line.
        for (float x : { 0.0F, 1.0F, -79.9F, 79.9F, 0.001F })
            for (float y : { -80.0F, -52.1F, -107.9F })
            {
                const Ray ray { Vector3f(x, y, -9.7F), Vector3f(0, 0, 1) };
                RaycastHit hit;
                EXPECT_EQ(button, scene->raycastClosestShape(ray, 0xFFFFFFFFU, hit, 1000.0F)) << x << ", " << y;
                EXPECT_NEAR(buttonFace, hit.distance, 1e-4F) << x << ", " << y;
                EXPECT_NEAR(-1.0F, hit.worldNormal.z, 1e-4F) << x << ", " << y;
                HitList all;
                EXPECT_EQ(2U, scene->raycastAllShapes(ray, all, 0xFFFFFFFFU, 1000.0F)) << x << ", " << y;
                // Had the button not been reported, the lookup would insert a distance of 0 and
                // the comparison would fail.
                EXPECT_NEAR(buttonFace, all.distances[button], 1e-4F) << x << ", " << y;
                EXPECT_NEAR(blockerFace, all.distances[blocker], 1e-4F) << x << ", " << y;
                // Asks the blocker alone, so the button in front of it plays no part.
                ASSERT_TRUE(blocker->raycast(ray, 1000.0F, hit)) << x << ", " << y;
                EXPECT_NEAR(blockerFace, hit.distance, 1e-4F) << x << ", " << y;
            }
        RaycastHit hit;
        // y = 0 is above the button's upper edge at -52, so the ray goes through the very centre
        // of the blocker. The next ray, at y = 1001, passes just beyond the blocker's half extent
        // of 1000.
        EXPECT_EQ(blocker, scene->raycastClosestShape(Ray { Vector3f(0, 0, -9.7F), Vector3f(0, 0, 1) }, 0xFFFFFFFFU,
                                                      hit, 1000.0F));
        EXPECT_NEAR(blockerFace, hit.distance, 1e-4F);
        EXPECT_EQ(nullptr, scene->raycastClosestShape(Ray { Vector3f(0, 1001, -9.7F), Vector3f(0, 0, 1) }, 0xFFFFFFFFU,
                                                      hit, 1000.0F));
    }

    // The fixture already holds an SDK, so a second one is refused.
    TEST_F(PhysicsKitTest, OnlyOneSDKAtATime) { EXPECT_EQ(nullptr, CreatePhysicsSDK(nullptr, nullptr)); }

    TEST_F(PhysicsKitTest, StepsThatAreNotFiniteOrAreNegativeAreRefused)
    {
        Actor* body = Box(Vector3f(0, 10, 0), Vector3f(0.5F, 0.5F, 0.5F), true);
        for (float bad : { -0.02F, std::nanf(""), INFINITY })
            EXPECT_FALSE(scene->simulate(bad)) << bad;
        // One error for each of the three refused steps. A step of zero is valid and leaves the
        // body where it was.
        EXPECT_EQ(3U, output.errors.size());
        EXPECT_TRUE(scene->simulate(0.0F));
        EXPECT_FLOAT_EQ(10.0F, body->getGlobalPosition().y);
    }

    // Past its pooled contacts a scene allocates the rest one by one: boxes on a floor settle on it
    // just as in a scene whose pool holds them all.
    TEST_F(PhysicsKitTest, ContactsBeyondThePoolSimulateAsPooledOnes)
    {
        // Index 0 holds the resting places from the scene with 4096 pooled contacts, index 1 those
        // from the scene with one.
        std::vector<Vector3f> settled[2];
        for (uint32_t pooled : { 4096U, 1U })
        {
            // Box and Step work through the fixture's scene pointer, so pointing it at the new
            // scene is enough to move them there.
            scene = sdk->createScene(SceneDesc { Vector3f(0, -10, 0), pooled });
            Box(Vector3f(0, -0.5F, 0), Vector3f(20, 0.5F, 20), false);
            std::vector<Actor*> boxes;
            // The boxes are 1 wide and 1.5 apart, so they never start in touch with each other.
            // They start at heights from 1.0 to 3.75 and therefore land at different times.
            for (int i = 0; i < 12; ++i)
                boxes.push_back(
                    Box(Vector3f(float(i) * 1.5F - 8, 1.0F + 0.25F * float(i), 0), Vector3f(0.5F, 0.5F, 0.5F), true));
            Step(150);
            // The comparison serves as the index: false for 4096 pooled contacts, true for one.
            for (Actor* box : boxes)
                settled[pooled == 1U].push_back(box->getGlobalPosition());
        }
        for (size_t i = 0; i < settled[0].size(); ++i)
        {
            // The height shows that the boxes really rest on the floor; the float comparisons then
            // demand practically the same result from both scenes, since the source of a contact's
            // memory must not affect the solver.
            EXPECT_NEAR(0.5F, settled[1][i].y, 0.05F) << i;
            EXPECT_FLOAT_EQ(settled[0][i].x, settled[1][i].x) << i;
            EXPECT_FLOAT_EQ(settled[0][i].y, settled[1][i].y) << i;
            EXPECT_FLOAT_EQ(settled[0][i].z, settled[1][i].z) << i;
        }
        EXPECT_TRUE(output.errors.empty());
    }

    // The bytes Bullet holds through the SDK's allocator.
    struct CountingAllocator : UserAllocator
    {
        // free gets only the pointer, so the size of each block is remembered here. The map's own
        // nodes come from the standard allocator and are not counted.
        std::map<void*, size_t> blocks;
        size_t held = 0;
        void* malloc(size_t size) override
        {
            // The std qualifier matters: a plain malloc here would find this method and call
            // itself without end.
            void* memory = std::malloc(size);
            blocks[memory] = size;
            held += size;
            return memory;
        }
        void free(void* memory) override
        {
            held -= blocks[memory];
            blocks.erase(memory);
            std::free(memory);
        }
    };

    // A scene sets up its contact pools only when it first holds something: empty scenes, queried and
    // stepped, hold no more with 4096 pooled contacts than with one, and the gravity set meanwhile
    // is the one their first body falls by.
    TEST(PhysicsKitWorldTest, AnEmptySceneHoldsNoContactPools)
    {
        CountingAllocator allocator;
        Output output;
        PhysicsSDK* sdk = CreatePhysicsSDK(&allocator, &output);
        ASSERT_NE(nullptr, sdk);
        // Each measurement is the difference in held bytes around one step, so what the SDK itself
        // took does not count.
        size_t before = allocator.held;
        Scene* large = sdk->createScene(SceneDesc { Vector3f(0, -10, 0), 4096 });
        const size_t largeScene = allocator.held - before;
        before = allocator.held;
        Scene* small = sdk->createScene(SceneDesc { Vector3f(0, -10, 0), 1 });
        const size_t smallScene = allocator.held - before;
        EXPECT_EQ(smallScene, largeScene);

        before = allocator.held;
        for (Scene* scene : { large, small })
        {
            RaycastHit hit;
            EXPECT_EQ(nullptr, scene->raycastClosestShape(Ray { Vector3f(0, 5, 0), Vector3f(0, -1, 0) }, 0xFFFFFFFFU,
                                                          hit, FLT_MAX));
            EXPECT_FALSE(scene->checkOverlapSphere(Sphere { Vector3f(0, 0, 0), 2.0F }, 0xFFFFFFFFU));
            // Room for two hits is given although none can come, as the scene has no shapes.
            SweepQueryHit hits[2];
            EXPECT_EQ(0U, scene->linearCapsuleSweep(Capsule { Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.5F },
                                                    Vector3f(0, 0, 10), kSweepStatics | kSweepDynamics, 2, hits,
                                                    0xFFFFFFFFU));
            // Set before the scene has any body. The velocities at the end show whether it is kept
            // until the first one arrives.
            scene->setGravity(Vector3f(0, -2, 0));
            EXPECT_TRUE(scene->simulate(0.02F));
            EXPECT_TRUE(scene->fetchResults());
        }
        // Queries and steps may allocate for a while, but must have given everything back by now.
        EXPECT_EQ(before, allocator.held);

        size_t withBox[2];
        Actor* boxes[2];
        Scene* scenes[2] = { large, small };
        for (int i = 0; i < 2; ++i)
        {
            // Measured anew for each scene, so withBox holds only what the first actor costs
            // there, including the pools it brings into being. The bound below comes to 2 * 4095 *
            // 64 = 524160 bytes.
            before = allocator.held;
            ActorDesc desc;
            ShapeDesc shape(kBoxShape);
            shape.dimensions = Vector3f(0.5F, 0.5F, 0.5F);
            desc.shapes.push_back(shape);
            BodyDesc body = UnitBody();
            desc.body = &body;
            boxes[i] = scenes[i]->createActor(desc);
            ASSERT_NE(nullptr, boxes[i]);
            withBox[i] = allocator.held - before;
        }
        // Two pools of 4095 more slots, each slot at least a cache line.
        EXPECT_GT(withBox[0], withBox[1] + 2 * 4095 * 64);
        for (int step = 0; step < 50; ++step)
            for (Scene* scene : scenes)
            {
                scene->simulate(0.02F);
                scene->fetchResults();
            }
        // 50 steps of 0.02 make one second, so a gravity of 2 gives a speed of 2. The gravity the
        // scenes were created with would have given 10.
        for (Actor* box : boxes)
            EXPECT_NEAR(-2.0F, box->getLinearVelocity().y, 0.01F);
        EXPECT_TRUE(output.errors.empty());
        // Released while the allocator and the output, both locals of this test, still exist,
        // since the SDK was given pointers to them.
        sdk->release();
    }

    TEST_F(PhysicsKitTest, DescriptionsWithBadValuesMakeNoActor)
    {
        ActorDesc desc;
        ShapeDesc zeroBox(kBoxShape);
        // One zero half extent is enough to make the box invalid.
        zeroBox.dimensions = Vector3f(0, 1, 1);
        desc.shapes.push_back(zeroBox);
        EXPECT_EQ(nullptr, scene->createActor(desc));
        // A body left at its defaults, on an actor that also has no shapes.
        BodyDesc weightless;
        ActorDesc noMass;
        noMass.body = &weightless;
        EXPECT_EQ(nullptr, scene->createActor(noMass));
        // A refused description must not leave a half-made actor in the scene.
        EXPECT_EQ(0U, scene->getNbActors());
    }

    // A trigger reports enter once, stay while the box is inside, leave once it is out.
    TEST_F(PhysicsKitTest, TriggerReportsEnterStayAndLeave)
    {
        Triggers triggers;
        scene->setUserTriggerReport(&triggers);
        // The trigger reaches from -1 to 1 and the mover has a half extent of 0.25, so they
        // overlap while the mover's x is between -1.25 and 1.25. At 10 units a second that is from
        // about 0.18 to 0.43 seconds, well within the 60 steps of 0.02.
        Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1), false, kTriggerEnable);
        Actor* mover = Box(Vector3f(-3, 0, 0), Vector3f(0.25F, 0.25F, 0.25F), true);
        // Without gravity the box crosses the trigger on a straight line.
        mover->raiseBodyFlag(kDisableGravity);
        mover->setLinearVelocity(Vector3f(10, 0, 0));
        Step(60);
        // Guards front and back, which may not be called on an empty vector, and makes sure there
        // is at least one report between enter and leave.
        ASSERT_GE(triggers.statuses.size(), 3U);
        EXPECT_EQ(uint32_t(kTriggerOnEnter), triggers.statuses.front());
        EXPECT_EQ(uint32_t(kTriggerOnLeave), triggers.statuses.back());
        for (size_t i = 1; i + 1 < triggers.statuses.size(); ++i)
            EXPECT_EQ(uint32_t(kTriggerOnStay), triggers.statuses[i]);
    }

    // Both sweeps start inside the wall: the hit is at t = 0 instead of being passed by.
    TEST_F(PhysicsKitTest, SweepsReportAShapeOverlappingTheStartAtZero)
    {
        Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1), false);
        Box(Vector3f(0, 0, 5), Vector3f(1, 1, 1), false);
        SweepQueryHit hits[4];
        Capsule inside { Vector3f(0, -0.5F, 0), Vector3f(0, 0.5F, 0), 0.25F };
        ASSERT_EQ(2U, scene->linearCapsuleSweep(inside, Vector3f(0, 0, 10), kSweepStatics | kSweepAllHits, 4, hits,
                                                0xFFFFFFFFU));
        EXPECT_EQ(0.0F, hits[0].t);
        // t is the share of the motion covered. The second wall's near face is at z = 4 and the
        // capsule's radius is 0.25, so they meet after 3.75 of 10 units, at t = 0.375.
        EXPECT_NEAR((5.0F - 1.0F - 0.25F) / 10.0F, hits[1].t, 0.01F);
        // Both walls are static, so a sweep for dynamic shapes alone finds nothing.
        EXPECT_EQ(0U, scene->linearCapsuleSweep(inside, Vector3f(0, 0, 10), kSweepDynamics, 4, hits, 0xFFFFFFFFU));
    }

    // Each step keeps the share max(0, 1 - drag * dt) of the velocity, and the coefficient reads back
    // as given: a drag of 1 or more slows a body without stopping it in one step.
    TEST_F(PhysicsKitTest, DragKeepsAShareOfTheVelocityInProportionToTheStep)
    {
        const float dt = 0.02F;
        const int steps = 10;
        // With dt = 0.02 a drag of 50 makes the share exactly the limit case 1 - 1 = 0, and 80
        // would make it -0.6, which the clamp turns into 0. A drag of 49 still keeps 0.02 a step.
        for (float drag : { 0.0F, 0.05F, 0.5F, 1.0F, 3.0F, 20.0F, 49.0F, 50.0F, 80.0F })
        {
            Actor* body = Box(Vector3f(0, 10, 0), Vector3f(0.5F, 0.5F, 0.5F), true);
            body->raiseBodyFlag(kDisableGravity);
            body->setLinearDamping(drag);
            // Half the linear value, so that mixing up the two coefficients would show.
            body->setAngularDamping(drag * 0.5F);
            EXPECT_EQ(drag, body->getLinearDamping());
            EXPECT_EQ(drag * 0.5F, body->getAngularDamping());
            body->setLinearVelocity(Vector3f(4, 0, 0));
            body->setAngularVelocity(Vector3f(0, 2, 0));
            Step(steps, dt);
            // For a drag of 3 the share is 1 - 0.06 = 0.94 a step, and after ten steps 4 * 0.94^10
            // is about 2.15.
            const float linear = 4.0F * std::pow(std::max(0.0F, 1.0F - drag * dt), float(steps));
            const float angular = 2.0F * std::pow(std::max(0.0F, 1.0F - drag * 0.5F * dt), float(steps));
            // The tolerance has a fixed part for speeds at or near zero and a part that grows with
            // the speed.
            EXPECT_NEAR(linear, body->getLinearVelocity().x, 1e-4F + linear * 1e-4F) << drag;
            EXPECT_NEAR(angular, body->getAngularVelocity().y, 1e-4F + angular * 1e-4F) << drag;
            // The next body starts at the same place and would otherwise overlap this one.
            scene->releaseActor(*body);
        }
    }

    // Under a heavy top box a stack sinks into itself as far as the solver's iterations leave it;
    // the bodies' own counts decide how many the step runs.
    TEST_F(PhysicsKitTest, AStackSinksLessTheMoreIterationsItsBodiesAskFor)
    {
        const int kStacked = 6;
        std::vector<float> tops;
        for (uint32_t iterations : { 1U, 4U, 40U })
        {
            // The floor's top is at y = 0 and the six boxes start exactly touching, with centres
            // from 0.5 to 5.5. Any lower height of the top box at the end is therefore sinking.
            std::vector<Actor*> made { Box(Vector3f(0, -0.5F, 0), Vector3f(10, 0.5F, 10), false) };
            for (int i = 0; i < kStacked; ++i)
            {
                made.push_back(Box(Vector3f(0, 0.5F + float(i), 0), Vector3f(0.5F, 0.5F, 0.5F), true));
                // Set on every box of the stack, as the step takes its iteration count from the
                // bodies.
                made.back()->setSolverIterationCount(iterations);
            }
            // The last box made is the top one; its weight presses on the five of 1 kg below it.
            made.back()->setMass(100.0F);
            Step(50);
            tops.push_back(made.back()->getGlobalPosition().y);
            for (Actor* actor : made)
                scene->releaseActor(*actor);
        }
        // The gap of 0.1 asks for a clear gain from more iterations and not just a difference by
        // rounding.
        EXPECT_LT(tops[0] + 0.1F, tops[1]);
        EXPECT_LT(tops[1] + 0.1F, tops[2]);
        // Many iterations keep every box above the one below.
        EXPECT_GT(tops[2], kStacked - 1.0F);
    }

    // An octahedron of half the sphere's radius, in the shape's frame.
    CCDSkeleton* Octahedron(PhysicsSDK& sdk, float r)
    {
        // Point 0 is the bottom, 1 to 4 go round the middle and 5 is the top. The first four
        // triangles fan out from the bottom and the last four from the top, all wound
        // counter-clockwise as seen from outside.
        const Vector3f points[] = { Vector3f(0, -r, 0), Vector3f(-r, 0, 0), Vector3f(0, 0, -r),
                                    Vector3f(r, 0, 0),  Vector3f(0, 0, r),  Vector3f(0, r, 0) };
        const uint32_t triangles[] = { 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4 };
        // The description points at the two local arrays, which last only until this function
        // returns.
        TriangleMeshDesc desc;
        desc.numVertices = 6;
        desc.points = points;
        desc.numTriangles = 8;
        desc.triangles = triangles;
        return sdk.createCCDSkeleton(desc);
    }

    // A 0.1 m sphere at 300 m/s crosses 6 m a step: without a skeleton it passes a 0.1 m wall, with
    // one it stops there; a dynamic wall stops it only with the dynamic-dynamic flag.
    TEST_F(PhysicsKitTest, ASkeletonKeepsAFastSphereFromPassingAThinWall)
    {
        // One row of the table: how the sphere and the wall are set up, and whether the sphere is
        // expected beyond the wall.
        struct Case
        {
            bool skeleton;
            uint32_t flags;
            bool dynamicWall;
            bool passes;
        };
        // The sphere's steps end near z = 6 and z = 12, while the wall fills only 9.95 to 10.05,
        // so no step ends in touch with it. The last row shows that the flag alone does nothing
        // without a skeleton.
        const Case cases[] = {
            { false, 0, false, true },
            { true, 0, false, false },
            { true, 0, true, true },
            { true, kDynamicDynamicCCD, true, false },
            { false, kDynamicDynamicCCD, true, true },
        };
        for (const Case& c : cases)
        {
            // Half the ball's radius of 0.1, so the skeleton lies well inside the ball.
            CCDSkeleton* skeleton = c.skeleton ? Octahedron(*sdk, 0.05F) : nullptr;
            Actor* wall = Box(Vector3f(0, 0, 10), Vector3f(5, 5, 0.05F), c.dynamicWall);
            if (c.dynamicWall)
            {
                // The dynamic wall has to stay in place to be a fair target: gravity would pull it
                // away, and with 1000 kg against 1 kg the hit hardly moves it.
                wall->raiseBodyFlag(kDisableGravity);
                wall->setMass(1000.0F);
            }
            ActorDesc desc;
            ShapeDesc ball(kSphereShape);
            ball.radius = 0.1F;
            ball.ccdSkeleton = skeleton;
            ball.flags = c.flags;
            desc.shapes.push_back(ball);
            BodyDesc body = UnitBody();
            body.linearVelocity = Vector3f(0, 0, 300);
            body.flags = kDisableGravity;
            desc.body = &body;
            Actor* sphere = scene->createActor(desc);
            ASSERT_NE(nullptr, sphere);
            EXPECT_EQ(skeleton, sphere->getShapes()[0]->getCCDSkeleton());
            // Four steps would carry a free sphere about 24 units, far beyond the wall at 10.
            Step(4, 0.02F);
            const float z = sphere->getGlobalPosition().z;
            if (c.passes)
                EXPECT_GT(z, 10.05F) << c.skeleton << " " << c.flags << " " << c.dynamicWall;
            else
                EXPECT_LT(z, 10.0F) << c.skeleton << " " << c.flags << " " << c.dynamicWall;
            // The actors go first because the sphere's shape still refers to the skeleton.
            // Releasing the wall also clears the place for the next case.
            scene->releaseActor(*sphere);
            scene->releaseActor(*wall);
            if (skeleton != nullptr)
                sdk->releaseCCDSkeleton(*skeleton);
        }
        EXPECT_TRUE(output.errors.empty());
    }

    TEST_F(PhysicsKitTest, SkeletonsWithoutPointsOrWithBadPointsOrIndicesAreRefused)
    {
        const Vector3f points[] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0) };
        const Vector3f badPoints[] = { Vector3f(0, 0, 0), Vector3f(NAN, 0, 0), Vector3f(0, 1, 0) };
        const uint32_t triangle[] = { 0, 1, 2 };
        const uint32_t beyond[] = { 0, 1, 3 };
        // In order: no points, a count of zero, a point that is NaN, and an index of 3 where the
        // last vertex is 2.
        const struct
        {
            const Vector3f* points;
            uint32_t count;
            const uint32_t* triangles;
        } cases[] = {
            { nullptr, 3, triangle }, { points, 0, triangle }, { badPoints, 3, triangle }, { points, 3, beyond }
        };
        for (const auto& c : cases)
        {
            TriangleMeshDesc desc;
            desc.points = c.points;
            desc.numVertices = c.count;
            desc.triangles = c.triangles;
            desc.numTriangles = 1;
            EXPECT_EQ(nullptr, sdk->createCCDSkeleton(desc));
        }
        // One error for each refused description, counted before the valid one is tried.
        EXPECT_EQ(4U, output.errors.size());
        TriangleMeshDesc good;
        good.points = points;
        good.numVertices = 3;
        good.triangles = triangle;
        good.numTriangles = 1;
        // The same points and triangle that appear in the bad cases are accepted once everything
        // fits together, so each refusal came from its one wrong value.
        CCDSkeleton* skeleton = sdk->createCCDSkeleton(good);
        ASSERT_NE(nullptr, skeleton);
        EXPECT_EQ(3U, skeleton->getNbVertices());
        sdk->releaseCCDSkeleton(*skeleton);
    }
}

namespace
{
    // Records the impulse of each break, so the number of entries tells how many joints broke.
    struct Breaks : UserNotify
    {
        std::vector<float> impulses;
        bool onJointBreak(float impulse, Joint&) override
        {
            impulses.push_back(impulse);
            return true;
        }
    };

    // A 1 kg box held to the world by a fixed joint weighs 10 N: a joint rated below that breaks.
    TEST_F(PhysicsKitTest, JointsBreakAboveTheirForceLimit)
    {
        const struct
        {
            float maxForce;
            bool breaks;
        } cases[] = { { 5.0F, true }, { 30.0F, false }, { FLT_MAX, false } };
        for (const auto& c : cases)
        {
            // A new report for each case, so that its count starts at zero.
            Breaks breaks;
            scene->setUserNotify(&breaks);
            Actor* box = Box(Vector3f(0, 5, 0), Vector3f(0.5F, 0.5F, 0.5F), true);
            JointDesc desc(kFixedJoint);
            desc.actors[0] = box;
            // Only the first actor is set, so the second side of the joint is the world and its
            // anchor is a world position. It matches the centre of the box, so the joint starts
            // without any pull.
            desc.localAnchor[1] = Vector3f(0, 5, 0);
            desc.maxForce = c.maxForce;
            Joint* joint = scene->createJoint(desc);
            ASSERT_NE(nullptr, joint);
            Step(20);
            EXPECT_EQ(c.breaks ? 1U : 0U, breaks.impulses.size()) << c.maxForce;
            EXPECT_EQ(c.breaks ? 0U : 1U, scene->getNbJoints()) << c.maxForce;
            // 20 steps are 0.4 seconds, in which a freed box falls about 0.8 to roughly y = 4.2,
            // while a held one stays at 5.
            EXPECT_EQ(c.breaks, box->getGlobalPosition().y < 4.9F) << c.maxForce;
            // A broken joint has already left the scene, as the count above checks, so only one
            // that held is released here.
            if (!c.breaks)
                scene->releaseJoint(*joint);
            scene->releaseActor(*box);
        }
    }
}

namespace
{
    // Flattens the reports to one entry per contact point. The shapes are taken from the point and
    // not from the pair of actors, because points of one pair can belong to different shapes of a
    // body.
    struct Contacts : UserContactReport
    {
        std::vector<std::pair<Shape*, Shape*>> shapes;
        void onContactNotify(const ContactPair& pair, uint32_t) override
        {
            for (const ContactPoint& point : *pair.points)
                shapes.emplace_back(point.shape0, point.shape1);
        }
    };

    // A box resting on the floor falls through it once a filter turns the pair away, although the
    // two met long before; turned back, the filter lets the box land again.
    TEST_F(PhysicsKitTest, FilterChangesTurnAwayAPairThatAlreadyTouches)
    {
        // Each row is a way to switch the same collision off and on again. With collide false the
        // function turns the pair away, with true it lets it back.
        const struct
        {
            const char* name;
            void (*set)(Scene& scene, Actor& box, Actor& floor, bool collide);
        } kCases[] = {
            { "group table",
              [](Scene& scene, Actor&, Actor&, bool collide) { scene.setGroupCollisionFlag(0, 0, collide); } },
            { "shape group",
              [](Scene& scene, Actor& box, Actor&, bool collide) {
                  // Groups 1 and 0 are kept apart on both calls; what changes is the group of the
                  // box, which joins the floor in group 0 to collide.
                  scene.setGroupCollisionFlag(1, 0, false);
                  box.getShapes()[0]->setGroup(collide ? 0 : 1);
              } },
            { "ignored shape pair",
              [](Scene& scene, Actor& box, Actor& floor, bool collide) {
                  scene.setShapePairFlags(*box.getShapes()[0], *floor.getShapes()[0], collide ? 0U : 1U);
              } },
            { "actor without collision",
              [](Scene&, Actor& box, Actor&, bool collide) {
                  if (collide)
                      box.clearActorFlag(kDisableCollision);
                  else
                      box.raiseActorFlag(kDisableCollision);
              } },
        };
        for (const auto& test : kCases)
        {
            // A new scene for each case, so that a filter set by one does not carry over to the
            // next.
            scene = sdk->createScene(SceneDesc { Vector3f(0, -10, 0) });
            Actor* floor = Box(Vector3f(0, -0.5F, 0), Vector3f(10, 0.5F, 10), false);
            Actor* box = Box(Vector3f(0, 0.5F, 0), Vector3f(0.5F, 0.5F, 0.5F), true);
            Step(20);
            EXPECT_NEAR(0.5F, box->getGlobalPosition().y, 0.02F) << test.name;
            test.set(*scene, *box, *floor, false);
            // Half a second of free fall is about 1.25 units, which takes the centre from 0.5 to
            // about -0.75.
            Step(25);
            EXPECT_LT(box->getGlobalPosition().y, 0.0F) << test.name;
            test.set(*scene, *box, *floor, true);
            // The box is by now inside or below the floor and moving down at about 5 units a
            // second. It is lifted clear and stopped before the next step, so that it lands from 1
            // unit above its resting height.
            box->setGlobalPosition(Vector3f(0, 1.5F, 0));
            box->setLinearVelocity(Vector3f());
            Step(50);
            EXPECT_NEAR(0.5F, box->getGlobalPosition().y, 0.02F) << test.name;
        }
    }

    // A body of one shape at its centre collides through the shape itself, one with a shape off its
    // centre or with several through a compound: contacts and rays name the shape either way, also
    // after a shape is added or taken away.
    TEST_F(PhysicsKitTest, ContactsAndRaysNameTheShapeWhateverTheBodysShapes)
    {
        const struct
        {
            const char* name;
            Vector3f offset;
            bool second;
        } kCases[] = {
            { "one shape", Vector3f(), false },
            { "one shape off the centre", Vector3f(0.25F, 0, 0), false },
            { "two shapes", Vector3f(), true },
        };
        for (const auto& test : kCases)
        {
            scene = sdk->createScene(SceneDesc { Vector3f(0, -10, 0) });
            Contacts contacts;
            scene->setUserContactReport(&contacts);
            // Asks for touch reports between actors of group 0, the group that both actors are
            // left in.
            scene->setActorGroupPairFlags(0, 0, kNotifyOnTouch);
            Actor* floor = Box(Vector3f(0, -0.5F, 0), Vector3f(10, 0.5F, 10), false);
            ActorDesc desc;
            ShapeDesc shape(kBoxShape);
            shape.dimensions = Vector3f(0.5F, 0.5F, 0.5F);
            shape.localPose.p = test.offset;
            desc.shapes.push_back(shape);
            BodyDesc body = UnitBody();
            desc.body = &body;
            // Starts 0.1 above its resting height, so it lands within the first steps.
            desc.globalPose.p = Vector3f(0, 0.6F, 0);
            Actor* box = scene->createActor(desc);
            Shape* boxShape = box->getShapes()[0];
            Shape* second = nullptr;
            if (test.second)
            {
                ShapeDesc top(kSphereShape);
                top.radius = 0.25F;
                top.localPose.p = Vector3f(0, 0.75F, 0);
                // Added to the finished actor, so the body goes from one shape to several while
                // already in the scene. The sphere sits on the box, reaching from 0.5 to 1.0 above
                // the body's centre.
                second = box->createShape(top);
            }
            Step(20);
            // Without this check the loop below would pass on an empty list. The two shapes of a
            // point may come in either order, so the loop accepts both.
            ASSERT_FALSE(contacts.shapes.empty()) << test.name;
            for (const auto& [shape0, shape1] : contacts.shapes)
            {
                EXPECT_TRUE(shape0 == boxShape || shape1 == boxShape) << test.name;
                EXPECT_TRUE(shape0 == floor->getShapes()[0] || shape1 == floor->getShapes()[0]) << test.name;
            }
            RaycastHit hit;
            // The shape's centre in x: the body's position plus the shape's offset, for a box that
            // has not turned.
            Vector3f x = box->getGlobalPosition() + Vector3f(test.offset.x, 0, 0);
            // A level ray at half the box's height, which passes below the sphere on top.
            EXPECT_EQ(boxShape, scene->raycastClosestShape(Ray { Vector3f(x.x, 0.5F, 5), Vector3f(0, 0, -1) },
                                                           0xFFFFFFFFU, hit, 10.0F))
                << test.name;
            if (second != nullptr)
            {
                // From above, the sphere is in front of the box. The same ray after its release
                // has to meet the box again.
                EXPECT_EQ(second, scene->raycastClosestShape(Ray { x + Vector3f(0, 5, 0), Vector3f(0, -1, 0) },
                                                             0xFFFFFFFFU, hit, 10.0F))
                    << test.name;
                box->releaseShape(*second);
            }
            else
            {
                ShapeDesc top(kSphereShape);
                top.radius = 0.25F;
                top.localPose.p = Vector3f(0, 0.75F, 0);
                // The sphere is added and taken away at once: the body ends with the shape it had,
                // but has been through both changes.
                box->releaseShape(*box->createShape(top));
            }
            // Only contacts reported after the change of shapes should count from here.
            contacts.shapes.clear();
            Step(5);
            ASSERT_FALSE(contacts.shapes.empty()) << test.name;
            for (const auto& [shape0, shape1] : contacts.shapes)
                EXPECT_TRUE(shape0 == boxShape || shape1 == boxShape) << test.name;
            EXPECT_NEAR(0.5F, box->getGlobalPosition().y, 0.03F) << test.name;
            EXPECT_EQ(boxShape, scene->raycastClosestShape(Ray { x + Vector3f(0, 5, 0), Vector3f(0, -1, 0) },
                                                           0xFFFFFFFFU, hit, 10.0F))
                << test.name;
            // The scene lives on until the SDK is released, while the report ends with this pass
            // of the loop, so it is detached first.
            scene->setUserContactReport(nullptr);
        }
    }
}
