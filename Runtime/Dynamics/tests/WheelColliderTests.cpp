#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace
{
    const float kWheelGravity = 9.81F;
    const float kRadius = 0.4F, kTravel = 0.3F, kMass = 100.0F;

    class WheelColliderTest : public PhysicsTest
    {
    protected:
        // A 100 kg box 2 x 0.5 x 3 on four wheels at its bottom corners, each on a child of its own.
        Rigidbody& Car(const Vector3f& position, const JointSpring& spring, std::vector<WheelCollider*>& wheels)
        {
            GameObject& car = Make("car", position);
            Rigidbody& body = *AddNewComponent<Rigidbody>(car);
            body.SetMass(kMass);
            AddNewComponent<BoxCollider>(car)->SetSize(Vector3f(2, 0.5F, 3));
            car.Activate();
            for (int i = 0; i < 4; ++i)
            {
                Vector3f corner(i & 1 ? 0.8F : -0.8F, -0.25F, i & 2 ? 1.4F : -1.4F);
                GameObject& child = Make("wheel", position + corner, car.QueryComponent<Transform>());
                WheelCollider& wheel = *AddNewComponent<WheelCollider>(child);
                wheel.Reset();
                wheel.SetRadius(kRadius);
                wheel.SetSuspensionDistance(kTravel);
                wheel.SetSuspensionSpring(spring);
                child.Activate();
                wheels.push_back(&wheel);
            }
            return body;
        }
    };

    // Each spring carries a quarter of the weight: it is pressed in by m g / 4k from full travel.
    TEST_F(WheelColliderTest, ASuspensionUnderLoadSettlesWhereItsSpringCarriesTheWeight)
    {
        BoxCollider& floor = Floor();
        const struct
        {
            float spring, damper;
        } cases[] = { { 10000.0F, 300.0F }, { 5000.0F, 200.0F } };
        float x = 0.0F;
        for (const auto& c : cases)
        {
            JointSpring spring;
            spring.spring = c.spring;
            spring.damper = c.damper;
            std::vector<WheelCollider*> wheels;
            Rigidbody& car = Car(Vector3f(x, 1.2F, 0), spring, wheels);
            Step(300);
            float compression = kMass * kWheelGravity / (4.0F * c.spring);
            float restingY = 0.25F + kRadius + kTravel - compression;
            EXPECT_NEAR(restingY, car.GetTransform().GetPosition().y, 0.01F) << c.spring;
            for (WheelCollider* wheel : wheels)
            {
                WheelHit hit;
                ASSERT_TRUE(wheel->GetGroundHit(hit)) << c.spring;
                EXPECT_TRUE(wheel->IsGrounded());
                EXPECT_EQ(&floor, hit.collider);
                EXPECT_NEAR(kMass * kWheelGravity / 4.0F, hit.force, 10.0F) << c.spring;
                EXPECT_NEAR(1.0F, hit.normal.y, 1e-4F);
            }
            x += 10.0F;
        }
    }

    TEST_F(WheelColliderTest, AWheelKeepsItsShapeValuesOnlyWhileItHasAShape)
    {
        LogCapture log;
        WheelCollider& loose = Body<WheelCollider>("loose", Vector3f(0, 5, 0), false);
        EXPECT_EQ(nullptr, loose.GetShape());
        EXPECT_TRUE(log.Contains("WheelCollider requires an attached Rigidbody to function."));
        loose.SetMotorTorque(50.0F);
        EXPECT_EQ(0.0F, loose.GetMotorTorque());
        EXPECT_FALSE(loose.IsGrounded());
        EXPECT_EQ(0.0F, loose.GetRpm());

        WheelCollider& wheel = Body<WheelCollider>("wheel", Vector3f(5, 5, 0), true);
        ASSERT_NE(nullptr, wheel.GetShape());
        wheel.SetSteerAngle(90.0F);
        EXPECT_NEAR(1.5707964F, wheel.GetShape()->getWheel().steerAngle, 1e-6F);
        EXPECT_NEAR(90.0F, wheel.GetSteerAngle(), 1e-4F);
        wheel.SetMotorTorque(50.0F);
        wheel.SetMass(0.0F);
        EXPECT_EQ(0.00001F, wheel.GetMass());
        EXPECT_NEAR(100000.0F, wheel.GetShape()->getWheel().inverseWheelMass, 1.0F);
        // Shape values survive other changes.
        EXPECT_EQ(50.0F, wheel.GetMotorTorque());
        // In the air the motor spins the wheel up.
        Step(1);
        EXPECT_GT(wheel.GetRpm(), 0.0F);
    }

    TEST_F(WheelColliderTest, OnlyTheYScaleSizesAWheel)
    {
        const struct
        {
            Vector3f scale;
            float radius, travel;
        } cases[] = { { Vector3f(1, 2, 1), 2.0F, 0.2F }, { Vector3f(3, 1, 3), 1.0F, 0.1F } };
        for (const auto& c : cases)
        {
            GameObject& gameObject = Make("wheel", Vector3f(0, 5, 0));
            gameObject.QueryComponent<Transform>()->SetLocalScale(c.scale);
            AddNewComponent<Rigidbody>(gameObject);
            WheelCollider& wheel = *AddNewComponent<WheelCollider>(gameObject);
            wheel.Reset();
            gameObject.Activate();
            ASSERT_NE(nullptr, wheel.GetShape());
            EXPECT_NEAR(c.radius, wheel.GetShape()->getRadius(), 1e-5F);
            EXPECT_NEAR(c.travel, wheel.GetShape()->getWheel().suspensionTravel, 1e-5F);
        }
    }
}
