/*
 * Checks how the capsule, box and sphere colliders turn their settings and their transform's scale
 * into kit shapes, and how those shapes bear on a rigid body. Tests set up a collider, activate
 * its game object and look at the resulting shape, its bounds or the body's mass properties. Some
 * change a setting after activation, where the existing shape and body have to follow.
 */
#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace
{
    TEST_F(PhysicsTest, CapsuleDimensionsTakeTheYScaleForHeightAndTheWiderOfXZForRadius)
    {
        // The kit's height is the straight part without the two caps: height times |y|, less twice
        // the scaled radius. In the first case the radius is 0.5 * 2 = 1 and the height 3 - 2 = 1.
        // In the second 0.5 - 1 is negative, so a tiny positive height stands in. In the third the
        // signs of the scale drop out: 1 * 2 - 0.5 = 1.5.
        const struct
        {
            Vector3f scale;
            float radius, height;
            float kitRadius, kitHeight;
        } cases[] = { { Vector3f(2, 1, 1), 0.5F, 3.0F, 1.0F, 1.0F },
                      { Vector3f(1, 1, 1), 0.5F, 0.5F, 0.5F, 0.00001F },
                      { Vector3f(-1, -2, 1), 0.25F, 1.0F, 0.25F, 1.5F } };
        for (const auto& c : cases)
        {
            GameObject& gameObject = Make("capsule", Vector3f());
            gameObject.QueryComponent<Transform>()->SetLocalScale(c.scale);
            CapsuleCollider& capsule = *AddNewComponent<CapsuleCollider>(gameObject);
            capsule.SetRadius(c.radius);
            capsule.SetHeight(c.height);
            gameObject.Activate();
            ASSERT_NE(nullptr, capsule.GetShape());
            EXPECT_FLOAT_EQ(c.kitRadius, capsule.GetShape()->getRadius());
            EXPECT_FLOAT_EQ(c.kitHeight, capsule.GetShape()->getHeight());
        }
    }

    // Direction 0 lays the capsule along X; any value but 0 and 2 stands it along Y.
    TEST_F(PhysicsTest, CapsuleBoundsFollowItsDirection)
    {
        // Height 3 gives a half-length of 1.5 along the axis, and the default radius gives 0.5
        // across it.
        const struct
        {
            int direction;
            Vector3f extents;
        } cases[] = { { 0, Vector3f(1.5F, 0.5F, 0.5F) },
                      { 2, Vector3f(0.5F, 0.5F, 1.5F) },
                      { 5, Vector3f(0.5F, 1.5F, 0.5F) } };
        for (const auto& c : cases)
        {
            CapsuleCollider& capsule = Body<CapsuleCollider>("capsule", Vector3f(), false);
            capsule.SetHeight(3.0F);
            // The capsule is already active here, so its bounds must follow the change. An unknown
            // direction such as 5 is stored as given and only treated as Y when the shape is laid
            // out.
            capsule.SetDirection(c.direction);
            EXPECT_EQ(c.direction, capsule.GetDirection());
            AABB bounds = capsule.GetBounds();
            EXPECT_NEAR(c.extents.x, bounds.GetExtent().x, 1e-4F) << c.direction;
            EXPECT_NEAR(c.extents.y, bounds.GetExtent().y, 1e-4F) << c.direction;
            EXPECT_NEAR(c.extents.z, bounds.GetExtent().z, 1e-4F) << c.direction;
        }
    }

    TEST_F(PhysicsTest, AZeroSizedBoxIsRefusedWithTheColliderMessage)
    {
        LogCapture log;
        GameObject& gameObject = Make("flat", Vector3f());
        BoxCollider& box = *AddNewComponent<BoxCollider>(gameObject);
        box.SetSize(Vector3f(0, 1, 1));
        gameObject.Activate();
        // A refused collider stays on its game object without a shape, so code that uses
        // GetShape() has to expect null. Its bounds are then empty instead of an error.
        EXPECT_EQ(nullptr, box.GetShape());
        EXPECT_TRUE(log.Contains("This collider has some illegal parameters."));
        AABB bounds = box.GetBounds();
        EXPECT_EQ(Vector3f(), bounds.GetExtent());
    }

    TEST_F(PhysicsTest, AColliderOnAChildSitsOnItsParentsBodyAndGoesStaticWithoutIt)
    {
        GameObject& parent = Make("parent", Vector3f(0, 5, 0));
        Rigidbody& body = *AddNewComponent<Rigidbody>(parent);
        parent.Activate();
        GameObject& child = Make("child", Vector3f(1, 5, 0), parent.QueryComponent<Transform>());
        SphereCollider& sphere = *AddNewComponent<SphereCollider>(child);
        child.Activate();
        EXPECT_EQ(&body, sphere.GetAttachedRigidbody());
        // The shape's pose is relative to the body's actor: (1, 5, 0) less the parent's (0, 5, 0).
        EXPECT_EQ(Vector3f(1, 0, 0), sphere.GetShape()->getLocalPose().p);
        // Moving the centre moves the shape and the body's centre of mass with it.
        sphere.SetCenter(Vector3f(0, 1, 0));
        // The sphere is the only shape on the body, so the centre of mass is the sphere's own
        // centre, now 1 above the body.
        EXPECT_NEAR(1.0F, body.GetCenterOfMass().y, 1e-4F);
        body.GetGameObject().Deactivate(kPlainDeactivate);
        // The body's game object is inactive by now, so making the shape again finds no body to
        // attach to and still has to yield a shape.
        sphere.CreateShape(nullptr);
        EXPECT_EQ(nullptr, sphere.GetAttachedRigidbody());
        ASSERT_NE(nullptr, sphere.GetShape());
    }

    TEST_F(PhysicsTest, TriggersCarryNoMass)
    {
        GameObject& gameObject = Make("body", Vector3f());
        Rigidbody& body = *AddNewComponent<Rigidbody>(gameObject);
        SphereCollider& sphere = *AddNewComponent<SphereCollider>(gameObject);
        sphere.SetCenter(Vector3f(0, 2, 0));
        gameObject.Activate();
        body.SetMass(3.0F);
        // While the sphere is solid, the centre of mass sits at its centre, y = 2.
        EXPECT_NEAR(2.0F, body.GetCenterOfMass().y, 1e-4F);
        sphere.SetIsTrigger(true);
        // With its only shape a trigger, the body has nothing to work its mass properties out
        // from: the centre goes back to the origin and the inertia tensor to ones, while the mass
        // that was set stays 3.
        EXPECT_EQ(Vector3f(), body.GetCenterOfMass());
        EXPECT_EQ(Vector3f(1, 1, 1), body.GetInertiaTensor());
        EXPECT_FLOAT_EQ(3.0F, body.GetMass());
    }
}
