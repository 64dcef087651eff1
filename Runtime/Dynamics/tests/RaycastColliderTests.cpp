/*
 * Checks the shape a RaycastCollider makes and that a body can stand on it. The first test
 * compares the kit capsule's radius and height with the collider's length, scale and trigger flag;
 * the second lets a body drop onto the floor and measures where it comes to rest.
 */
#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"

namespace
{
    TEST_F(PhysicsTest, ARaycastColliderIsAThinCapsuleOfItsScaledLength)
    {
        // The height is the length times |y| of the scale, so 1 * |-3| = 3, with 0.00001 as the
        // least value when the length is 0. The radius depends only on the trigger flag: the scale
        // of 2 in X and Z does not widen it.
        const struct
        {
            bool trigger;
            float length, scaleY, radius, height;
        } cases[] = {
            { false, 1.0F, 1.0F, 0.00001F, 1.0F },
            { true, 2.0F, 1.0F, 0.05F, 2.0F },
            { false, 0.0F, 1.0F, 0.00001F, 0.00001F },
            { false, 1.0F, -3.0F, 0.00001F, 3.0F },
        };
        for (const auto& c : cases)
        {
            GameObject& gameObject = Make("ray", Vector3f(0, 5, 0));
            gameObject.QueryComponent<Transform>()->SetLocalScale(Vector3f(2, c.scaleY, 2));
            RaycastCollider& ray = *AddNewComponent<RaycastCollider>(gameObject);
            ray.Reset();
            ray.SetIsTrigger(c.trigger);
            ray.SetLength(c.length);
            gameObject.Activate();
            ASSERT_NE(nullptr, ray.GetShape());
            EXPECT_NEAR(c.radius, ray.GetShape()->getRadius(), 1e-7F) << c.length;
            EXPECT_NEAR(c.height, ray.GetShape()->getHeight(), 1e-6F) << c.length;
        }
    }

    // The ray reaches its length down from its centre: a body standing on it rests that far above
    // the floor, less the centre's height.
    TEST_F(PhysicsTest, ABodyStandsOnItsRaycastCollider)
    {
        Floor();
        GameObject& gameObject = Make("stilt", Vector3f(0, 3, 0));
        // A body on so thin a support would tip over, and the height measured below would no
        // longer be the ray's length.
        AddNewComponent<Rigidbody>(gameObject)->SetFreezeRotation(true);
        RaycastCollider& ray = *AddNewComponent<RaycastCollider>(gameObject);
        ray.Reset();
        ray.SetCenter(Vector3f(0, 0.5F, 0));
        ray.SetLength(2.0F);
        gameObject.Activate();
        Step(100);
        // The centre is 0.5 above the body's origin and the ray reaches 2 down from there, so its
        // tip is 1.5 below the origin. Starting at 3, the body drops 1.5 m in about 0.55 s, well
        // within the 100 steps.
        EXPECT_NEAR(2.0F - 0.5F, gameObject.QueryComponent<Transform>()->GetPosition().y, 0.03F);
    }
}
