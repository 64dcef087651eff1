#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

using namespace physicskit;

namespace
{
    struct Output : UserOutputStream
    {
        std::vector<std::string> errors;
        void reportError(int, const char* message, const char*, int) override { errors.push_back(message); }
        bool reportAssertViolation(const char*, const char*, int) override { return true; }
        void print(const char*) override {}
    };

    struct Triggers : UserTriggerReport
    {
        std::vector<uint32_t> statuses;
        void onTrigger(Shape&, Shape&, uint32_t status) override { statuses.push_back(status); }
    };

    class PhysicsKitTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            sdk = CreatePhysicsSDK(nullptr, &output);
            ASSERT_NE(nullptr, sdk);
            scene = sdk->createScene(SceneDesc { Vector3f(0, -10, 0) });
        }
        void TearDown() override { sdk->release(); }

        Actor* Box(const Vector3f& position, const Vector3f& halfExtents, bool dynamic, uint32_t shapeFlags = 0)
        {
            ActorDesc desc;
            ShapeDesc shape(kBoxShape);
            shape.dimensions = halfExtents;
            shape.flags = shapeFlags;
            desc.shapes.push_back(shape);
            BodyDesc body;
            body.mass = 1.0F;
            body.massSpaceInertia = Vector3f(1, 1, 1);
            body.angularDamping = 0.0F;
            if (dynamic)
                desc.body = &body;
            desc.globalPose.p = position;
            return scene->createActor(desc);
        }

        void Step(int steps, float dt = 0.02F)
        {
            for (int i = 0; i < steps; ++i)
            {
                scene->simulate(dt);
                scene->fetchResults();
            }
        }

        Output output;
        PhysicsSDK* sdk = nullptr;
        Scene* scene = nullptr;
    };

    TEST_F(PhysicsKitTest, OnlyOneSDKAtATime) { EXPECT_EQ(nullptr, CreatePhysicsSDK(nullptr, nullptr)); }

    TEST_F(PhysicsKitTest, StepsThatAreNotFiniteOrAreNegativeAreRefused)
    {
        Actor* body = Box(Vector3f(0, 10, 0), Vector3f(0.5F, 0.5F, 0.5F), true);
        for (float bad : { -0.02F, std::nanf(""), INFINITY })
            EXPECT_FALSE(scene->simulate(bad)) << bad;
        EXPECT_EQ(3U, output.errors.size());
        EXPECT_TRUE(scene->simulate(0.0F));
        EXPECT_FLOAT_EQ(10.0F, body->getGlobalPosition().y);
    }

    TEST_F(PhysicsKitTest, DescriptionsWithBadValuesMakeNoActor)
    {
        ActorDesc desc;
        ShapeDesc zeroBox(kBoxShape);
        zeroBox.dimensions = Vector3f(0, 1, 1);
        desc.shapes.push_back(zeroBox);
        EXPECT_EQ(nullptr, scene->createActor(desc));
        BodyDesc weightless;
        ActorDesc noMass;
        noMass.body = &weightless;
        EXPECT_EQ(nullptr, scene->createActor(noMass));
        EXPECT_EQ(0U, scene->getNbActors());
    }

    // A trigger reports enter once, stay while the box is inside, leave once it is out.
    TEST_F(PhysicsKitTest, TriggerReportsEnterStayAndLeave)
    {
        Triggers triggers;
        scene->setUserTriggerReport(&triggers);
        Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1), false, kTriggerEnable);
        Actor* mover = Box(Vector3f(-3, 0, 0), Vector3f(0.25F, 0.25F, 0.25F), true);
        mover->raiseBodyFlag(kDisableGravity);
        mover->setLinearVelocity(Vector3f(10, 0, 0));
        Step(60);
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
        EXPECT_NEAR((5.0F - 1.0F - 0.25F) / 10.0F, hits[1].t, 0.01F);
        EXPECT_EQ(0U, scene->linearCapsuleSweep(inside, Vector3f(0, 0, 10), kSweepDynamics, 4, hits, 0xFFFFFFFFU));
    }
}

namespace
{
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
            Breaks breaks;
            scene->setUserNotify(&breaks);
            Actor* box = Box(Vector3f(0, 5, 0), Vector3f(0.5F, 0.5F, 0.5F), true);
            JointDesc desc(kFixedJoint);
            desc.actors[0] = box;
            desc.localAnchor[1] = Vector3f(0, 5, 0);
            desc.maxForce = c.maxForce;
            Joint* joint = scene->createJoint(desc);
            ASSERT_NE(nullptr, joint);
            Step(20);
            EXPECT_EQ(c.breaks ? 1U : 0U, breaks.impulses.size()) << c.maxForce;
            EXPECT_EQ(c.breaks ? 0U : 1U, scene->getNbJoints()) << c.maxForce;
            EXPECT_EQ(c.breaks, box->getGlobalPosition().y < 4.9F) << c.maxForce;
            if (!c.breaks)
                scene->releaseJoint(*joint);
            scene->releaseActor(*box);
        }
    }
}
