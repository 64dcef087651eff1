/*
 * Hangs single boxes or pairs of bodies from joints and compares what the simulation does with
 * figures worked out by hand. A test makes a game object, adds body, collider and joint, sets the
 * joint up, activates the object and then steps the scene. Some tests look at where the body ends
 * up, others read the joint's description back from the kit with saveToDesc. Table-driven tests
 * move each case along x or z, because the objects of earlier cases are still in the scene. By the
 * free-fall figures 25 steps make half a second, so one step is 0.02 s.
 */
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
    // A 1 kg box whose centre is 1 right of a hinge at (0, 5, 0) about z: gravity swings it down.
    GameObject& Pendulum(PhysicsTest& test, GameObject& gameObject, HingeJoint*& hinge)
    {
        // The object is handed back not yet activated, so a test can still set limits or a spring
        // on the hinge before the simulation sees it.
        AddNewComponent<Rigidbody>(gameObject);
        AddNewComponent<BoxCollider>(gameObject)->SetSize(Vector3f(0.2F, 0.2F, 0.2F));
        hinge = AddNewComponent<HingeJoint>(gameObject);
        // The anchor is in the box's own space: a centre at (1, 5, z) with the anchor 1 to the
        // left puts the hinge at (0, 5, z).
        hinge->SetAnchor(Vector3f(-1, 0, 0));
        hinge->SetAxis(Vector3f(0, 0, 1));
        return gameObject;
    }

    // It comes to rest on the limit nearer the bottom; limits given high before low act the same.
    TEST_F(PhysicsTest, AHingeSwingsNoFurtherThanItsLimits)
    {
        // Level is angle 0 and swinging down is negative, so the box meets the lower limit first:
        // -30 in the first case. In the second, 60 and -45 act as -45 to 60 and it rests at -45.
        const struct
        {
            float min, max, restingDegrees;
        } cases[] = { { -30, 30, 30 }, { 60, -45, 45 } };
        float z = 0.0F;
        for (const auto& c : cases)
        {
            HingeJoint* hinge = nullptr;
            GameObject& gameObject = Make("pendulum", Vector3f(1, 5, z));
            Pendulum(*this, gameObject, hinge);
            JointLimits limits;
            limits.min = c.min;
            limits.max = c.max;
            hinge->SetLimits(limits);
            hinge->SetUseLimits(true);
            gameObject.Activate();
            // 250 steps are 5 s, time for the box to stop bouncing on its limit.
            Step(250);
            Vector3f position = gameObject.QueryComponent<Transform>()->GetPosition();
            // On a circle of radius 1 about (0, 5), resting 30 degrees below level means x = cos
            // 30 = 0.866 and y = 5 - sin 30 = 4.5. At 45 degrees it is 0.707 and 4.293.
            EXPECT_NEAR(std::cos(c.restingDegrees * kDeg2Rad), position.x, 0.05F) << c.min;
            EXPECT_NEAR(5.0F - std::sin(c.restingDegrees * kDeg2Rad), position.y, 0.05F) << c.min;
            // The resting angle is below level and so negative, while the table holds its size:
            // hence fabs.
            EXPECT_NEAR(c.restingDegrees, std::fabs(hinge->GetAngle()), 3.0F) << c.min;
            // Moves the next pendulum along the hinge axis, so that the planes they swing in lie 5
            // apart.
            z += 5.0F;
        }
    }

    TEST_F(PhysicsTest, AHingeWithoutLimitsKeepsItsBoxOnTheCircle)
    {
        HingeJoint* hinge = nullptr;
        GameObject& gameObject = Make("pendulum", Vector3f(1, 5, 0));
        Pendulum(*this, gameObject, hinge);
        // Before activation there is nothing to measure, and the angle must read 0 rather than
        // something undefined.
        EXPECT_EQ(0.0F, hinge->GetAngle());
        gameObject.Activate();
        float widest = 0.0F;
        // One step at a time, so the distance to the hinge is checked all along the swing and not
        // just at its end. The 100 steps are 2 s; half a swing of this pendulum from level takes
        // about 1.2 s.
        for (int i = 0; i < 100; ++i)
        {
            Step(1);
            // The offset keeps its z part, so a box sliding along the hinge axis would fail the
            // distance check as well.
            Vector3f offset = gameObject.QueryComponent<Transform>()->GetPosition() - Vector3f(0, 5, 0);
            ASSERT_NEAR(1.0F, Magnitude(offset), 0.02F) << i;
            // The angle shrinks again on the way back, so the largest is kept. fabs makes the
            // check independent of the sign the far side is reported with.
            widest = std::max(widest, std::fabs(hinge->GetAngle()));
        }
        // From level it swings through the bottom and up the other side.
        EXPECT_GT(widest, 150.0F);
    }

    // The box weighs 9.81 N: a joint rated below that breaks, tells its game object and goes.
    TEST_F(PhysicsTest, JointsBreakAtTheirForceSendTheImpulseAndAreDestroyed)
    {
        // The weight of 9.81 lies between the first two ratings: 5 must give way and 30 must hold.
        // The infinite rating stands for a joint that can't break.
        const struct
        {
            float breakForce;
            bool breaks;
        } cases[] = { { 5.0F, true }, { 30.0F, false }, { INFINITY, false } };
        float x = 0.0F;
        for (const auto& c : cases)
        {
            // The log is shared by all recorders, so entries of the case before would be counted
            // in this one.
            MessageRecorder::Log().clear();
            GameObject& gameObject = Make("held", Vector3f(x, 5, 0));
            AddNewComponent<Rigidbody>(gameObject);
            AddNewComponent<BoxCollider>(gameObject);
            AddNewComponent<MessageRecorder>(gameObject);
            // No connected body is set, so the joint ties the box to the world and is the one
            // thing keeping it at y = 5.
            AddNewComponent<FixedJoint>(gameObject)->SetBreakForce(c.breakForce);
            gameObject.Activate();
            // In these 0.5 s a freed box falls about 1.2, to roughly y = 3.8. The 4.5 tested below
            // therefore separates it clearly from one still held at 5.
            Step(25);
            EXPECT_EQ(c.breaks ? 1U : 0U, MessageRecorder::Log().size()) << c.breakForce;
            if (c.breaks)
            {
                EXPECT_EQ("held:OnJointBreak", MessageRecorder::Log()[0]);
            }
            // Breaking removes the component itself, not just the kit's joint, so a lookup on the
            // game object finds nothing.
            EXPECT_EQ(c.breaks, gameObject.QueryComponent<FixedJoint>() == nullptr) << c.breakForce;
            EXPECT_EQ(c.breaks, gameObject.QueryComponent<Transform>()->GetPosition().y < 4.5F) << c.breakForce;
            x += 5.0F;
        }
    }

    TEST_F(PhysicsTest, AFixedJointCarriesItsConnectedBodyAlong)
    {
        GameObject& lower = Make("lower", Vector3f(0, 5, 0));
        Rigidbody& lowerBody = *AddNewComponent<Rigidbody>(lower);
        AddNewComponent<BoxCollider>(lower);
        // The lower body is active before the upper object's joint is, so the body to connect to
        // is already in the simulation.
        lower.Activate();
        GameObject& upper = Make("upper", Vector3f(0, 7, 0));
        AddNewComponent<Rigidbody>(upper);
        AddNewComponent<BoxCollider>(upper);
        FixedJoint& joint = *AddNewComponent<FixedJoint>(upper);
        joint.SetConnectedBody(&lowerBody);
        upper.Activate();
        ASSERT_NE(nullptr, joint.GetKitJoint());
        // Only the lower box is pushed, through its own centre and so 1 below the centre of the
        // pair. That sets the pair moving and turning at once, which the joint has to pass on to
        // the upper box.
        lowerBody.SetVelocity(Vector3f(3, 0, 0));
        Step(50);
        // The pushed pair tumbles as one body: same turn, same distance between the centres.
        const Transform& a = *lower.QueryComponent<Transform>();
        const Transform& b = *upper.QueryComponent<Transform>();
        EXPECT_NEAR(2.0F, Magnitude(b.GetPosition() - a.GetPosition()), 0.05F);
        // q and -q are the same rotation, so two bodies are turned alike when the dot product is 1
        // or -1.
        EXPECT_NEAR(1.0F, std::fabs(Dot(a.GetRotation(), b.GetRotation())), 1e-3F);
        // Guards the check above: two boxes that had not turned at all would pass it too.
        EXPECT_LT(std::fabs(Dot(a.GetRotation(), Quaternionf())), 0.999F);
        // Two equal masses share the push of 3, so their common centre moves at 1.5 and covers
        // about 1.5 in the second that 50 steps take.
        EXPECT_GT(lower.QueryComponent<Transform>()->GetPosition().x, 1.0F);
    }
}

namespace
{
    // A stiff spring holds the pendulum near its target against gravity; without it the box drops.
    TEST_F(PhysicsTest, AHingeSpringPullsTowardsItsTargetAngle)
    {
        // The height follows from 5 - sin(angle): 5 at level, 4.5 at 30 degrees below. Without the
        // spring the box settles at the bottom, one arm length down at y = 4.
        const struct
        {
            bool useSpring;
            float target;
            float lowestY, highestY;
        } cases[] = { { true, 0.0F, 4.9F, 5.1F }, { true, 30.0F, 4.35F, 4.65F }, { false, 0.0F, 3.9F, 4.1F } };
        float z = 0.0F;
        for (const auto& c : cases)
        {
            HingeJoint* hinge = nullptr;
            GameObject& gameObject = Make("pendulum", Vector3f(1, 5, z));
            Pendulum(*this, gameObject, hinge);
            // The swing is mostly the box's travel about the hinge: drag settles it, not angular drag alone.
            gameObject.QueryComponent<Rigidbody>()->SetDrag(2.0F);
            gameObject.QueryComponent<Rigidbody>()->SetAngularDrag(5.0F);
            JointSpring spring;
            // Gravity turns the box with at most 9.81 N m, 1 kg on an arm of 1, and the spring has
            // to outweigh that with little sag.
            spring.spring = 500.0F;
            spring.damper = 20.0F;
            // The hinge's angle grows as the box turns up about +z: -30 holds it 30 degrees below level.
            spring.targetPosition = -c.target;
            hinge->SetSpring(spring);
            // The same spring is set in each case and only this flag differs, so the last case
            // shows that a spring which is set but not in use does nothing.
            hinge->SetUseSpring(c.useSpring);
            gameObject.Activate();
            Step(400);
            float y = gameObject.QueryComponent<Transform>()->GetPosition().y;
            EXPECT_GT(y, c.lowestY) << c.useSpring << " " << c.target;
            EXPECT_LT(y, c.highestY) << c.useSpring << " " << c.target;
            z += 5.0F;
        }
    }
}

namespace
{
    // Expected heights are worked out from this, so it must agree with the gravity the test scene
    // runs with.
    const float kGravity = 9.81F;

    // A 1 kg box at (x, 5, 0) with a joint of type T to the world at its centre.
    template<class T>
    T& Hung(PhysicsTest& test, GameObject& gameObject)
    {
        AddNewComponent<Rigidbody>(gameObject);
        AddNewComponent<BoxCollider>(gameObject)->SetSize(Vector3f(0.2F, 0.2F, 0.2F));
        return *AddNewComponent<T>(gameObject);
    }

    // The box falls until the anchors are the maximum apart; a spring lets it sink further, until the
    // spring's pull k x carries the weight m g. A spring of 0 holds it at the limit.
    TEST_F(PhysicsTest, ASpringJointHangsItsLoadPastTheMaximumByTheWeightOverTheSpring)
    {
        // At rest the centre is at 5 - maxDistance - 9.81 / spring: 4.5 for the first case, 5 -
        // 0.5 - 0.196 = 4.304 for the second and 5 - 1 - 0.098 = 3.902 for the third.
        const struct
        {
            float spring, damper, maxDistance;
        } cases[] = { { 0.0F, 0.0F, 0.5F }, { 50.0F, 10.0F, 0.5F }, { 100.0F, 15.0F, 1.0F } };
        float x = 0.0F;
        for (const auto& c : cases)
        {
            GameObject& gameObject = Make("hung", Vector3f(x, 5, 0));
            SpringJoint& joint = Hung<SpringJoint>(*this, gameObject);
            // Reset comes before the setters, so that the values of the case are the ones that
            // stand.
            joint.Reset();
            joint.SetSpring(c.spring);
            joint.SetDamper(c.damper);
            joint.SetMaxDistance(c.maxDistance);
            gameObject.Activate();
            ASSERT_NE(nullptr, joint.GetKitJoint());
            Step(400);
            // A spring of 0 means a hard limit, not an endless stretch, and must not reach the
            // division.
            float stretch = c.spring > 0.0F ? kGravity / c.spring : 0.0F;
            EXPECT_NEAR(5.0F - c.maxDistance - stretch, gameObject.QueryComponent<Transform>()->GetPosition().y, 0.02F)
                << c.spring;
            x += 3.0F;
        }
    }

    // Hanging, the spring carries the 9.81 N weight; catching the fall its damper pulls up to ~31 N.
    TEST_F(PhysicsTest, ASpringJointStretchedBeyondItsBreakForceBreaks)
    {
        // 5 is below even the resting load. 60 is well above the peak during the catch, so that
        // joint must outlast the fall and not only the hanging.
        const struct
        {
            float breakForce;
            bool breaks;
        } cases[] = { { 5.0F, true }, { 60.0F, false } };
        float x = 0.0F;
        for (const auto& c : cases)
        {
            MessageRecorder::Log().clear();
            GameObject& gameObject = Make("hung", Vector3f(x, 5, 0));
            SpringJoint& joint = Hung<SpringJoint>(*this, gameObject);
            AddNewComponent<MessageRecorder>(gameObject);
            joint.Reset();
            joint.SetSpring(50.0F);
            joint.SetDamper(10.0F);
            joint.SetBreakForce(c.breakForce);
            gameObject.Activate();
            Step(150);
            // Comparing the whole log checks the name, the message and that it came exactly once;
            // for the joint that holds, the log must be empty.
            EXPECT_EQ(c.breaks ? std::vector<std::string> { "hung:OnJointBreak" } : std::vector<std::string>(),
                      MessageRecorder::Log());
            EXPECT_EQ(c.breaks, gameObject.QueryComponent<SpringJoint>() == nullptr) << c.breakForce;
            // 150 steps are 3 s, in which a freed box falls some 44, far below the 3 that a
            // hanging one stays above.
            EXPECT_EQ(c.breaks, gameObject.QueryComponent<Transform>()->GetPosition().y < 3.0F) << c.breakForce;
            x += 3.0F;
        }
    }

    // The limits reach the kit in radians, a twist pair given high before low exchanged whole.
    TEST_F(PhysicsTest, ACharacterJointHandsItsLimitsAndDriveToTheKit)
    {
        // The second pair is the wrong way round: low 50 and high -10 must reach the kit as -10
        // and 50. Clamping one to the other would lose a value.
        const struct
        {
            float low, high, kitLow, kitHigh;
        } cases[] = { { -20.0F, 70.0F, -20.0F, 70.0F }, { 50.0F, -10.0F, -10.0F, 50.0F } };
        float x = 0.0F;
        for (const auto& c : cases)
        {
            GameObject& gameObject = Make("limb", Vector3f(x, 5, 0));
            // A starting turn of 0.5 radians about y makes the target rotation checked at the end
            // differ from no rotation, which an unset target might pass for.
            gameObject.QueryComponent<Transform>()->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5F));
            CharacterJoint& joint = Hung<CharacterJoint>(*this, gameObject);
            SoftJointLimit low, high;
            low.limit = c.low;
            high.limit = c.high;
            joint.SetLowTwistLimit(low);
            joint.SetHighTwistLimit(high);
            gameObject.Activate();
            ASSERT_NE(nullptr, joint.GetKitJoint());
            // The description is made for the same joint type as the live joint, and saveToDesc
            // then fills in what the kit really holds.
            physicskit::JointDesc desc(physicskit::kD6Joint);
            joint.GetKitJoint()->saveToDesc(desc);
            EXPECT_NEAR(JointRadians(c.kitLow), desc.twistLimitLow.value, 1e-6F);
            EXPECT_NEAR(JointRadians(c.kitHigh), desc.twistLimitHigh.value, 1e-6F);
            // The test sets neither the swing limits nor the drive, so from here on the values are
            // those the component starts out with.
            EXPECT_NEAR(JointRadians(40.0F), desc.swing1Limit.value, 1e-6F);
            EXPECT_EQ(0.0F, desc.swing2Limit.value);
            EXPECT_EQ(physicskit::kMotionLocked, desc.yMotion);
            EXPECT_EQ(physicskit::kMotionLimited, desc.twistMotion);
            EXPECT_EQ(50.0F, desc.slerpDrive.spring);
            EXPECT_EQ(20.0F, desc.slerpDrive.forceLimit);
            EXPECT_EQ(0U, desc.slerpDrive.driveType);
            // The pose at creation is the drive's target.
            EXPECT_NEAR(1.0F,
                        std::fabs(
                            Dot(gameObject.QueryComponent<Transform>()->GetRotation(), joint.GetTargetRotation())),
                        1e-6F);
            x += 3.0F;
        }
    }

    TEST_F(PhysicsTest, ACharacterJointHoldsItsAnchorInPlaceWhileTheLimbSwings)
    {
        GameObject& gameObject = Make("limb", Vector3f(1, 5, 0));
        CharacterJoint& joint = Hung<CharacterJoint>(*this, gameObject);
        joint.SetAnchor(Vector3f(-1, 0, 0));
        SoftJointLimit swing;
        // Wide swing limits let the limb drop under its weight. The anchor is then put under load
        // while the body really moves, which a limb held stiff would not show.
        swing.limit = 90.0F;
        joint.SetSwing1Limit(swing);
        joint.SetSwing2Limit(swing);
        gameObject.Activate();
        Step(100);
        const Transform& transform = *gameObject.QueryComponent<Transform>();
        // The anchor is carried from the limb's space to the world and must still be at (0, 5, 0),
        // wherever the limb has turned to.
        EXPECT_NEAR(0.0F, Magnitude(transform.TransformPoint(Vector3f(-1, 0, 0)) - Vector3f(0, 5, 0)), 0.05F);
        EXPECT_LT(transform.GetPosition().y, 4.8F);
    }

    // A box whose vertical motion is locked stays, limited drops to the linear limit, free falls (the
    // fixed step's integration adds up to g dt t / 2 to the fall).
    TEST_F(PhysicsTest, AConfigurableJointsVerticalMotionDecidesHowFarItsBodyFalls)
    {
        // Free fall over 0.5 s is 0.5 * 9.81 * 0.25 = 1.226. Stepping adds up to 9.81 * 0.02 * 0.5
        // / 2 = 0.049, which is why the tolerance below is 0.06.
        const struct
        {
            int motion;
            float drop;
        } cases[] = { { physicskit::kMotionLocked, 0.0F },
                      { physicskit::kMotionLimited, 0.3F },
                      { physicskit::kMotionFree, 0.5F * kGravity * 0.5F * 0.5F } };
        float x = 0.0F;
        for (const auto& c : cases)
        {
            GameObject& gameObject = Make("held", Vector3f(x, 5, 0));
            ConfigurableJoint& joint = Hung<ConfigurableJoint>(*this, gameObject);
            SoftJointLimit limit;
            limit.limit = 0.3F;
            joint.SetLinearLimit(limit);
            // Axis 1 is y. The limited box needs about 0.25 s to fall its 0.3, so it has been on
            // the limit for half the run when it is measured.
            joint.SetMotion(1, c.motion);
            gameObject.Activate();
            Step(25);
            EXPECT_NEAR(5.0F - c.drop, gameObject.QueryComponent<Transform>()->GetPosition().y, 0.06F) << c.motion;
            x += 3.0F;
        }
    }

    TEST_F(PhysicsTest, AConfigurableJointStartsFreeAndSwapsItsBodiesOnRequest)
    {
        GameObject& other = Make("other", Vector3f(0, 5, 3));
        Rigidbody& otherBody = *AddNewComponent<Rigidbody>(other);
        other.Activate();
        GameObject& gameObject = Make("held", Vector3f(0, 5, 0));
        ConfigurableJoint& joint = Hung<ConfigurableJoint>(*this, gameObject);
        joint.SetConnectedBody(&otherBody);
        gameObject.Activate();
        ASSERT_NE(nullptr, joint.GetKitJoint());
        physicskit::JointDesc desc(physicskit::kD6Joint);
        joint.GetKitJoint()->saveToDesc(desc);
        EXPECT_EQ(physicskit::kMotionFree, desc.xMotion);
        EXPECT_EQ(physicskit::kMotionFree, desc.swing2Motion);
        EXPECT_EQ(FLT_MAX, desc.slerpDrive.forceLimit);
        // 0.0872665 radians are 5 degrees.
        EXPECT_NEAR(0.0872665F, desc.projectionAngle, 1e-6F);
        EXPECT_EQ(0U, desc.flags);
        physicskit::Actor* own = gameObject.QueryComponent<Rigidbody>()->GetActor();
        EXPECT_EQ(own, desc.actors[0]);
        // Kept aside, because the next saveToDesc writes over the same description.
        Vector3f ownAnchor = desc.localAnchor[0], otherAnchor = desc.localAnchor[1];
        joint.SetSwapBodies(true);
        // The kit joint is fetched anew after each change instead of being held in a variable,
        // since a change to a live joint may replace it.
        ASSERT_NE(nullptr, joint.GetKitJoint());
        joint.GetKitJoint()->saveToDesc(desc);
        EXPECT_EQ(otherBody.GetActor(), desc.actors[0]);
        EXPECT_EQ(own, desc.actors[1]);
        // The anchors change places along with the actors: each belongs to a body, not to a slot.
        EXPECT_EQ(ownAnchor, desc.localAnchor[1]);
        EXPECT_EQ(otherAnchor, desc.localAnchor[0]);
        joint.SetRotationDriveMode(1);
        joint.GetKitJoint()->saveToDesc(desc);
        // Equality, not a bit test: turning the slerp drive on must leave the other flags clear.
        EXPECT_EQ(uint32_t(physicskit::kD6SlerpDrive), desc.flags);
    }

    // Changing the anchor or the axes of a live swapped joint gives it the frames of a joint built
    // swapped with them: each side's frame stays in its own body's space.
    TEST_F(PhysicsTest, ASwappedConfigurableJointKeepsItsSidesWhenItsFramesChange)
    {
        // Lambdas without captures convert to plain function pointers, so the table can carry the
        // change itself. Each case alters one part of the frame.
        const struct
        {
            const char* what;
            void (*change)(ConfigurableJoint&);
        } cases[] = {
            { "anchor", [](ConfigurableJoint& joint) { joint.SetAnchor(Vector3f(0.5F, 0.25F, 0)); } },
            { "axis", [](ConfigurableJoint& joint) { joint.SetAxis(Vector3f(0, 0, 1)); } },
            { "secondary axis", [](ConfigurableJoint& joint) { joint.SetSecondaryAxis(Vector3f(1, 0, 1)); } },
        };
        float x = 0.0F;
        for (const auto& c : cases)
        {
            // Index 0 is the joint changed before activation, index 1 the one changed while live.
            // The first serves as the reference for the second.
            physicskit::JointDesc descs[2] = { physicskit::JointDesc(physicskit::kD6Joint),
                                               physicskit::JointDesc(physicskit::kD6Joint) };
            for (int late = 0; late < 2; ++late)
            {
                GameObject& other = Make("other", Vector3f(x, 5, 3));
                // A quarter turn makes the two bodies' spaces differ. With both unrotated, an axis
                // written to the wrong side would look the same and go unnoticed.
                other.QueryComponent<Transform>()->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 90 * kDeg2Rad));
                Rigidbody& otherBody = *AddNewComponent<Rigidbody>(other);
                other.Activate();
                GameObject& held = Make("held", Vector3f(x, 5, 0));
                ConfigurableJoint& joint = Hung<ConfigurableJoint>(*this, held);
                joint.SetConnectedBody(&otherBody);
                joint.SetSwapBodies(true);
                if (late == 0)
                    c.change(joint);
                held.Activate();
                if (late == 1)
                    c.change(joint);
                ASSERT_NE(nullptr, joint.GetKitJoint()) << c.what;
                joint.GetKitJoint()->saveToDesc(descs[late]);
                EXPECT_EQ(otherBody.GetActor(), descs[late].actors[0]) << c.what;
                // The two joints stand at different places, which doesn't disturb the comparison:
                // their frames are relative to the bodies.
                x += 10.0F;
            }
            for (int side = 0; side < 2; ++side)
            {
                EXPECT_LT(Magnitude(descs[0].localAnchor[side] - descs[1].localAnchor[side]), 1e-5F) << c.what << side;
                EXPECT_LT(Magnitude(descs[0].localAxis[side] - descs[1].localAxis[side]), 1e-5F) << c.what << side;
                EXPECT_LT(Magnitude(descs[0].localNormal[side] - descs[1].localNormal[side]), 1e-5F) << c.what << side;
            }
        }
    }
}
