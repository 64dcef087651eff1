#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"
#include <algorithm>
#include <cmath>

namespace
{
    const float kDegrees = 3.1415927F / 180.0F;

    // A 1 kg box whose centre is 1 right of a hinge at (0, 5, 0) about z: gravity swings it down.
    GameObject& Pendulum(PhysicsTest& test, GameObject& gameObject, HingeJoint*& hinge)
    {
        AddNewComponent<Rigidbody>(gameObject);
        AddNewComponent<BoxCollider>(gameObject)->SetSize(Vector3f(0.2F, 0.2F, 0.2F));
        hinge = AddNewComponent<HingeJoint>(gameObject);
        hinge->SetAnchor(Vector3f(-1, 0, 0));
        hinge->SetAxis(Vector3f(0, 0, 1));
        return gameObject;
    }

    // It comes to rest on the limit nearer the bottom; limits given high before low act the same.
    TEST_F(PhysicsTest, AHingeSwingsNoFurtherThanItsLimits)
    {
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
            Step(250);
            Vector3f position = gameObject.QueryComponent<Transform>()->GetPosition();
            EXPECT_NEAR(std::cos(c.restingDegrees * kDegrees), position.x, 0.05F) << c.min;
            EXPECT_NEAR(5.0F - std::sin(c.restingDegrees * kDegrees), position.y, 0.05F) << c.min;
            EXPECT_NEAR(c.restingDegrees, std::fabs(hinge->GetAngle()), 3.0F) << c.min;
            z += 5.0F;
        }
    }

    TEST_F(PhysicsTest, AHingeWithoutLimitsKeepsItsBoxOnTheCircle)
    {
        HingeJoint* hinge = nullptr;
        GameObject& gameObject = Make("pendulum", Vector3f(1, 5, 0));
        Pendulum(*this, gameObject, hinge);
        EXPECT_EQ(0.0F, hinge->GetAngle());
        gameObject.Activate();
        float widest = 0.0F;
        for (int i = 0; i < 100; ++i)
        {
            Step(1);
            Vector3f offset = gameObject.QueryComponent<Transform>()->GetPosition() - Vector3f(0, 5, 0);
            ASSERT_NEAR(1.0F, Magnitude(offset), 0.02F) << i;
            widest = std::max(widest, std::fabs(hinge->GetAngle()));
        }
        // From level it swings through the bottom and up the other side.
        EXPECT_GT(widest, 150.0F);
    }

    // The box weighs 9.81 N: a joint rated below that breaks, tells its game object and goes.
    TEST_F(PhysicsTest, JointsBreakAtTheirForceSendTheImpulseAndAreDestroyed)
    {
        const struct
        {
            float breakForce;
            bool breaks;
        } cases[] = { { 5.0F, true }, { 30.0F, false }, { INFINITY, false } };
        float x = 0.0F;
        for (const auto& c : cases)
        {
            MessageRecorder::Log().clear();
            GameObject& gameObject = Make("held", Vector3f(x, 5, 0));
            AddNewComponent<Rigidbody>(gameObject);
            AddNewComponent<BoxCollider>(gameObject);
            AddNewComponent<MessageRecorder>(gameObject);
            AddNewComponent<FixedJoint>(gameObject)->SetBreakForce(c.breakForce);
            gameObject.Activate();
            Step(25);
            EXPECT_EQ(c.breaks ? 1U : 0U, MessageRecorder::Log().size()) << c.breakForce;
            if (c.breaks)
                EXPECT_EQ("held:OnJointBreak", MessageRecorder::Log()[0]);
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
        lower.Activate();
        GameObject& upper = Make("upper", Vector3f(0, 7, 0));
        AddNewComponent<Rigidbody>(upper);
        AddNewComponent<BoxCollider>(upper);
        FixedJoint& joint = *AddNewComponent<FixedJoint>(upper);
        joint.SetConnectedBody(&lowerBody);
        upper.Activate();
        ASSERT_NE(nullptr, joint.GetKitJoint());
        lowerBody.SetVelocity(Vector3f(3, 0, 0));
        Step(50);
        // The pushed pair tumbles as one body: same turn, same distance between the centres.
        const Transform& a = *lower.QueryComponent<Transform>();
        const Transform& b = *upper.QueryComponent<Transform>();
        EXPECT_NEAR(2.0F, Magnitude(b.GetPosition() - a.GetPosition()), 0.05F);
        EXPECT_NEAR(1.0F, std::fabs(Dot(a.GetRotation(), b.GetRotation())), 1e-3F);
        EXPECT_LT(std::fabs(Dot(a.GetRotation(), Quaternionf())), 0.999F);
        EXPECT_GT(lower.QueryComponent<Transform>()->GetPosition().x, 1.0F);
    }
}

namespace
{
    // A stiff spring holds the pendulum near its target against gravity; without it the box drops.
    TEST_F(PhysicsTest, AHingeSpringPullsTowardsItsTargetAngle)
    {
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
            gameObject.QueryComponent<Rigidbody>()->SetAngularDrag(5.0F);
            JointSpring spring;
            spring.spring = 500.0F;
            spring.damper = 20.0F;
            // The hinge's angle grows as the box turns up about +z: -30 holds it 30 degrees below level.
            spring.targetPosition = -c.target;
            hinge->SetSpring(spring);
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
