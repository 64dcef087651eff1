/*
 * Checks rigid body behaviour against results worked out by hand: falling, bouncing, sliding,
 * drag, explosions, interpolation and continuous collision. Tests build bodies through the
 * fixture, run a number of fixed steps and compare position or velocity with a formula, allowing
 * for the integrator's error. Several tests run their cases in one scene, so a case either
 * switches its colliders off at the end or is set apart from the others, or they would collide.
 */
#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"
#include "Platform/PhysicsKit/Cooking.h"
#include <algorithm>
#include <cmath>
#include <string>

namespace
{
    // The expected values below are worked out from these two, so they must equal the project's
    // gravity and the time manager's fixed step.
    const float kG = 9.81F;
    const float kStep = 0.02F;

    // Looks only on the collider's own game object and does not check the result, so it must not
    // be used for a static collider or for one whose body is on a parent.
    Rigidbody& BodyOf(Collider& collider) { return *collider.GetGameObject().QueryComponent<Rigidbody>(); }
    float Height(Collider& collider) { return collider.GetTransform().GetPosition().y; }

    TEST_F(PhysicsTest, ANewBodyHasTheDefaults)
    {
        Rigidbody& body = BodyOf(Body<SphereCollider>("ball", Vector3f(), true));
        EXPECT_FLOAT_EQ(1.0F, body.GetMass());
        EXPECT_FLOAT_EQ(0.0F, body.GetDrag());
        EXPECT_FLOAT_EQ(0.05F, body.GetAngularDrag());
        EXPECT_TRUE(body.GetUseGravity());
        EXPECT_FALSE(body.GetIsKinematic());
        EXPECT_EQ(0, body.GetConstraints());
        EXPECT_EQ(0, body.GetCollisionDetectionMode());
        // Interpolation is held through a pointer, which is null until a mode is chosen.
        EXPECT_EQ(nullptr, body.GetInterpolation());
    }

    // Free fall and a throw, against their closed forms; the integrator is first order in the step.
    TEST_F(PhysicsTest, BodiesFallAndFlyAsGravitySays)
    {
        SphereCollider& dropped = Body<SphereCollider>("dropped", Vector3f(0, 100, 0), true);
        SphereCollider& thrown = Body<SphereCollider>("thrown", Vector3f(50, 100, 0), true);
        BodyOf(thrown).SetVelocity(Vector3f(10, 10, 0));
        const int steps = 100;
        Step(steps);
        float t = steps * kStep;
        // After 2 s the formula gives a fall of 19.62 m. Stepping velocity before position
        // overshoots it by g * t * dt / 2, about 0.196 m, so the margin is that error plus one per
        // cent for rounding.
        EXPECT_NEAR(100.0F - 0.5F * kG * t * t, Height(dropped), 0.5F * kG * t * kStep * 1.01F);
        EXPECT_NEAR(-kG * t, BodyOf(dropped).GetVelocity().y, 1e-3F);
        // The throw lands back at its start height after 2 vy / g: its range there is 2 vx vy / g.
        int flight = int(std::round(2.0F * 10.0F / kG / kStep));
        // The flight takes 2.04 s, which rounds to 102 steps, so two more are run. The difference
        // must not be negative, as Step would then do nothing.
        Step(flight - steps);
        // The range is 200 / 9.81 = 20.4 m.
        EXPECT_NEAR(50.0F + 2.0F * 10.0F * 10.0F / kG, thrown.GetTransform().GetPosition().x, 0.25F);
        EXPECT_NEAR(100.0F, Height(thrown), 0.25F);
    }

    TEST_F(PhysicsTest, AStackOfBoxesStaysPut)
    {
        Floor();
        std::vector<BoxCollider*> stack;
        for (int i = 0; i < 4; ++i)
            stack.push_back(&Body<BoxCollider>("box" + std::to_string(i), Vector3f(0, 0.5F + i, 0), true));
        // The boxes start exactly touching, with centres at 0.5, 1.5, 2.5 and 3.5. Six seconds
        // give any jitter or slow drift time to add up beyond the margins.
        Step(300);
        for (int i = 0; i < 4; ++i)
        {
            Vector3f position = stack[size_t(i)]->GetTransform().GetPosition();
            EXPECT_NEAR(0.5F + i, position.y, 0.05F) << i;
            EXPECT_NEAR(0.0F, position.x, 0.02F) << i;
            EXPECT_NEAR(0.0F, position.z, 0.02F) << i;
        }
    }

    // A ball dropped from h onto a floor of the same bounciness e comes back up to e² h.
    TEST_F(PhysicsTest, BouncesReachTheHeightRestitutionGives)
    {
        // The ball's centre starts at 5.5 and its radius is 0.5, so it drops 5 m. For e = 0.8 it
        // should rise to 0.64 * 5 = 3.2 m, for 0.5 to 1.25 m and for 0 not at all.
        const float cases[] = { 0.0F, 0.5F, 0.8F };
        for (float e : cases)
        {
            PhysicMaterial& bouncy = Material(0.0F, e, 0);
            BoxCollider& floor = Floor();
            floor.SetMaterial(&bouncy);
            SphereCollider& ball = Body<SphereCollider>("ball", Vector3f(0, 5.5F, 0), true);
            ball.SetMaterial(&bouncy);
            float apex = 0.0F;
            bool bounced = false;
            for (int i = 0; i < 250; ++i)
            {
                Step(1);
                float v = BodyOf(ball).GetVelocity().y;
                // Small upward speeds from settling on the floor do not count as a bounce. With e
                // = 0 this never becomes true, so apex keeps its 0.
                bounced = bounced || v > 0.5F;
                if (bounced)
                    apex = std::max(apex, Height(ball) - 0.5F);
                // Falling again after the bounce means the highest point has passed; a second
                // bounce would add nothing.
                if (bounced && v < 0.0F)
                    break;
            }
            EXPECT_NEAR(e * e * 5.0F, apex, 0.1F + 0.1F * e * e * 5.0F) << e;
            // The next case puts its floor and ball in the same places, so these have to leave the
            // scene first.
            floor.SetEnabled(false);
            ball.SetEnabled(false);
        }
    }

    // A box sliding at v on friction mu stops after v² / (2 mu g).
    TEST_F(PhysicsTest, SlidingBoxesStopWhereFrictionSays)
    {
        // At 4 m/s the box should slide 16 / (2 * 0.3 * 9.81) = 2.72 m, and half of that for 0.6.
        // Stopping takes at most 1.36 s, or 68 of the 200 steps.
        const float cases[] = { 0.3F, 0.6F };
        float x = 0.0F;
        for (float mu : cases)
        {
            PhysicMaterial& surface = Material(mu, 0.0F, 0);
            BoxCollider& floor = Floor();
            floor.SetMaterial(&surface);
            BoxCollider& box = Body<BoxCollider>("box", Vector3f(x, 0.5F, 0), true);
            box.SetMaterial(&surface);
            // Lets the box settle on the floor first, so that the slide starts with full contact
            // and friction acts from the first step.
            Step(5);
            BodyOf(box).SetVelocity(Vector3f(4, 0, 0));
            Vector3f start = box.GetTransform().GetPosition();
            Step(200);
            float distance = box.GetTransform().GetPosition().x - start.x;
            EXPECT_NEAR(16.0F / (2.0F * mu * kG), distance, 0.1F * 16.0F / (2.0F * mu * kG)) << mu;
            // The next floor goes in the same place. If this one stayed, its material would take
            // part in the next box's friction.
            floor.SetEnabled(false);
            box.SetEnabled(false);
            x += 10.0F;
        }
    }

    TEST_F(PhysicsTest, ConstraintsKeepOnlyTheFreezeBits)
    {
        Rigidbody& body = BodyOf(Body<BoxCollider>("box", Vector3f(), true));
        // The bits that are kept add up to 126, so 255 loses 1 and 128. Freezing rotation adds 112
        // (16 + 32 + 64): 2 becomes 114. Unfreezing takes the same three away and leaves the
        // others: 126 becomes 14.
        const struct
        {
            int constraints;
            bool freezeRotation;
            int expected;
        } cases[] = { { 255, true, 126 }, { 2, true, 114 }, { 2, false, 2 }, { 126, false, 14 } };
        for (const auto& c : cases)
        {
            body.SetConstraints(c.constraints);
            body.SetFreezeRotation(c.freezeRotation);
            EXPECT_EQ(c.expected, body.GetConstraints()) << c.constraints;
        }
    }

    // A zero or negative mass in a file would divide by zero in the solver.
    TEST_F(PhysicsTest, MassesBelowTheMinimumAreRaised)
    {
        Rigidbody& body = BodyOf(Body<BoxCollider>("box", Vector3f(), true));
        for (float mass : { 0.0F, -3.0F, std::nanf("") })
        {
            body.SetMass(mass);
            body.CheckConsistency();
            // Sets the raised mass once more, so that the step below runs with it.
            body.SetMass(body.GetMass());
            // A comparison with NaN is false, so this fails for a NaN mass as well. For the same
            // reason a check written as mass < minimum would let NaN through.
            EXPECT_TRUE(body.GetMass() >= 1e-7F) << mass;
            Step(1);
            // A bad mass would show up here as an infinite or NaN position after one step.
            EXPECT_TRUE(
                std::isfinite(Height(static_cast<Collider&>(*body.GetGameObject().QueryComponent<BoxCollider>()))));
        }
    }

    TEST_F(PhysicsTest, AKinematicBodyFollowsItsTransformAndPushesOthers)
    {
        Floor();
        BoxCollider& pusher = Body<BoxCollider>("pusher", Vector3f(-2, 0.5F, 0), true);
        BodyOf(pusher).SetIsKinematic(true);
        BoxCollider& pushed = Body<BoxCollider>("pushed", Vector3f(0, 0.5F, 0), true);
        for (int i = 0; i < 50; ++i)
        {
            // The pusher moves 0.05 m a step from -2 to 0.5. It meets the other box, 1 m between
            // centres, after about 20 steps and pushes it for the rest.
            pusher.GetTransform().SetPosition(Vector3f(-2.0F + 0.05F * float(i + 1), 0.5F, 0));
            Step(1);
        }
        // The pusher has gravity on like any new body, but being kinematic it keeps the height its
        // transform gives it.
        EXPECT_NEAR(0.5F, Height(pusher), 1e-4F);
        EXPECT_GT(pushed.GetTransform().GetPosition().x, 0.3F);
    }

    // Gravity switched on wakes a sleeping body; switched off it leaves it asleep.
    TEST_F(PhysicsTest, TurningGravityOnWakesTheBody)
    {
        Rigidbody& body = BodyOf(Body<SphereCollider>("ball", Vector3f(), true));
        // Put to sleep while gravity is still on, so both calls below are real switches.
        body.Sleep();
        body.SetUseGravity(false);
        EXPECT_TRUE(body.IsSleeping());
        body.SetUseGravity(true);
        EXPECT_FALSE(body.IsSleeping());
    }

    TEST_F(PhysicsTest, AnExplosionFallsOffToNothingAtItsRadius)
    {
        // The speed is 10 * (1 - 5.5 / radius): 0 at a radius of 5.5 and 5 at 11. A radius of 0
        // stands for no falloff and gives the full 10. As a velocity change the result does not
        // depend on the mass.
        const struct
        {
            float radius;
            float expectedSpeed;
        } cases[] = { { 0.0F, 10.0F }, { 5.5F, 0.0F }, { 11.0F, 5.0F } };
        float z = 0.0F;
        for (const auto& c : cases)
        {
            Rigidbody& body = BodyOf(Body<SphereCollider>("ball", Vector3f(0, 0, z), true));
            body.SetUseGravity(false);
            // The ball's nearest surface point is 5.5 away.
            body.AddExplosionForce(10.0F, Vector3f(-6.0F, 0, z), c.radius, 0.0F, physicskit::kVelocityChange);
            EXPECT_NEAR(c.expectedSpeed, body.GetVelocity().x, 0.05F) << c.radius;
            z += 10.0F;
        }
    }

    TEST_F(PhysicsTest, AnInterpolatedBodyIsDrawnBetweenItsLastTwoSteps)
    {
        SphereCollider& ball = Body<SphereCollider>("ball", Vector3f(0, 10, 0), true);
        Rigidbody& body = BodyOf(ball);
        body.SetInterpolation(Rigidbody::kInterpolate);
        body.SetUseGravity(false);
        body.SetVelocity(Vector3f(1, 0, 0));
        Step(1);
        // The body's own position is the simulated one; the transform checked at the end is what
        // gets drawn.
        float before = body.GetPosition().x;
        Step(1);
        float after = body.GetPosition().x;
        // Half a step past the last fixed time is halfway between the two steps: with x at 0.02
        // and 0.04 the transform should show 0.03.
        time->AdvanceTo(time->GetFixedTime() + 0.5 * kStep);
        physics->Interpolate();
        EXPECT_NEAR(0.5F * (before + after), ball.GetTransform().GetPosition().x, 1e-3F);
    }
}

namespace
{
    // One second of a constant upward force of twice the weight: the body rises as if gravity were
    // reversed; without a rigid body the component does nothing.
    TEST_F(PhysicsTest, AConstantForcePushesItsBodyEveryFixedStep)
    {
        GameObject& gameObject = Make("pushed", Vector3f());
        AddNewComponent<Rigidbody>(gameObject);
        AddNewComponent<SphereCollider>(gameObject);
        ConstantForce& force = *AddNewComponent<ConstantForce>(gameObject);
        force.SetForce(Vector3f(0, 2.0F * 9.81F, 0));
        gameObject.Activate();
        GameObject& bare = Make("bare", Vector3f(10, 0, 0));
        AddNewComponent<ConstantForce>(bare)->SetForce(Vector3f(0, 100, 0));
        bare.Activate();
        for (int i = 0; i < 50; ++i)
        {
            // The force has to be added before the step that uses it. The other way round, the
            // last force would go unused and the speed would end about 0.39 m/s short.
            GetFixedBehaviourManager().Update();
            physics->FixedUpdate();
        }
        // The mass is 1, so twice the weight up less the weight itself leaves 9.81 m/s² upwards
        // for one second.
        EXPECT_NEAR(9.81F, gameObject.QueryComponent<Rigidbody>()->GetVelocity().y, 0.01F);
        EXPECT_EQ(Vector3f(10, 0, 0), bare.QueryComponent<Transform>()->GetPosition());
    }

    // Drag keeps max(0, 1 - drag * dt) of the velocity a step, and the body keeps the coefficient.
    TEST_F(PhysicsTest, DragSlowsABodyByItsShareOfEachStep)
    {
        float x = 0.0F;
        for (float drag : { 0.0F, 1.0F, 5.0F, 40.0F, 60.0F })
        {
            // Each case stays where it was, apart from the others.
            x += 10.0F;
            Rigidbody& body = BodyOf(Body<SphereCollider>("dragged", Vector3f(x, 50, 0), true));
            body.SetUseGravity(false);
            body.SetDrag(drag);
            body.SetAngularDrag(drag);
            body.SetVelocity(Vector3f(0, 0, 5));
            body.SetAngularVelocity(Vector3f(1, 0, 0));
            Step(5);
            // For a drag of 5 this is 0.9 to the fifth, about 0.59. For 60 the share would be 1 -
            // 1.2 = -0.2, and the limit at 0 stops the body instead of turning it round.
            const float kept = std::pow(std::max(0.0F, 1.0F - drag * kStep), 5.0F);
            // The coefficient reads back as set even at 60, although at this step length anything
            // from 50 up stops the body at once.
            EXPECT_FLOAT_EQ(drag, body.GetDrag());
            EXPECT_FLOAT_EQ(drag, body.GetAngularDrag());
            EXPECT_NEAR(5.0F * kept, body.GetVelocity().z, 1e-4F) << drag;
            EXPECT_NEAR(kept, body.GetAngularVelocity().x, 1e-4F) << drag;
        }
    }

    // A small body at 300 m/s crosses 6 m a step: discrete, it passes a 0.1 m wall; continuous, its
    // skeleton (half its size) stops it there; against a moving wall only continuous dynamic does.
    TEST_F(PhysicsTest, ContinuousBodiesDoNotPassAThinWall)
    {
        struct Case
        {
            int mode;
            bool dynamicWall;
            bool passes;
        };
        // Kinematics aside, the one pairing that differs is kContinuous: it stops at a static wall
        // but passes one that has a rigid body.
        const Case cases[] = {
            { Rigidbody::kDiscrete, false, true },           { Rigidbody::kContinuous, false, false },
            { Rigidbody::kContinuousDynamic, false, false }, { Rigidbody::kContinuous, true, true },
            { Rigidbody::kContinuousDynamic, true, false },
        };
        // The vertex count is what the shape's skeleton must have, and it also chooses below which
        // collider is built.
        const struct
        {
            const char* kind;
            uint32_t skeletonVertices;
        } kinds[] = { { "sphere", 6 }, { "box", 8 }, { "capsule", 10 } };
        float x = 0.0F;
        for (const Case& c : cases)
            for (const auto& kind : kinds)
            {
                // Each case stays where it was, apart from the others.
                x += 20.0F;
                // The walls are 10 wide and the lanes 20 apart, which leaves 10 free between
                // neighbours.
                BoxCollider& wall = Body<BoxCollider>("wall", Vector3f(x, 0, 10), c.dynamicWall);
                wall.SetSize(Vector3f(10, 10, 0.1F));
                if (c.dynamicWall)
                {
                    // The wall must still be at z = 10 when the body arrives. Without gravity it
                    // does not fall, and at a mass of 1000 the hit hardly moves it.
                    BodyOf(wall).SetUseGravity(false);
                    BodyOf(wall).SetMass(1000.0F);
                }
                GameObject& fast = Make(kind.kind, Vector3f(x, 0, 0));
                Rigidbody& body = *AddNewComponent<Rigidbody>(fast);
                if (kind.skeletonVertices == 6)
                    AddNewComponent<SphereCollider>(fast)->SetRadius(0.1F);
                else if (kind.skeletonVertices == 8)
                    AddNewComponent<BoxCollider>(fast)->SetSize(Vector3f(0.2F, 0.2F, 0.2F));
                else
                {
                    CapsuleCollider& capsule = *AddNewComponent<CapsuleCollider>(fast);
                    capsule.SetRadius(0.1F);
                    capsule.SetHeight(0.4F);
                }
                fast.Activate();
                body.SetCollisionDetectionMode(c.mode);
                body.SetUseGravity(false);
                body.SetVelocity(Vector3f(0, 0, 300));
                // Asking for the base class finds whichever of the three colliders was added.
                physicskit::Shape* shape = fast.QueryComponent<Collider>()->GetShape();
                ASSERT_NE(nullptr, shape);
                // The skeleton exists only for the continuous modes, so a discrete body must have
                // none.
                if (c.mode == Rigidbody::kDiscrete)
                    EXPECT_EQ(nullptr, shape->getCCDSkeleton());
                else
                {
                    ASSERT_NE(nullptr, shape->getCCDSkeleton());
                    EXPECT_EQ(kind.skeletonVertices, shape->getCCDSkeleton()->getNbVertices());
                }
                EXPECT_EQ(c.mode == Rigidbody::kContinuousDynamic, shape->getFlag(physicskit::kDynamicDynamicCCD));
                // Unhindered, the body is at z = 6, 12 and 18 after the three steps. The wall
                // spans 9.95 to 10.05, so no step ends inside it, and without continuous detection
                // there is no overlap to find.
                Step(3);
                const float z = fast.QueryComponent<Transform>()->GetPosition().z;
                std::string what = std::string(kind.kind) + " mode " + std::to_string(c.mode) +
                                   (c.dynamicWall ? " at a moving wall" : "");
                // Passing means being beyond the far face at 10.05. A stopped body must not even
                // have its centre at the middle of the wall.
                if (c.passes)
                    EXPECT_GT(z, 10.05F) << what;
                else
                    EXPECT_LT(z, 10.0F) << what;
            }
    }
}
