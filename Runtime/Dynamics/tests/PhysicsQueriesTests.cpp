/*
 * Puts three boxes in a row and checks what rays, spheres, capsules and body sweeps find among
 * them. The fixture class extends PhysicsTest with the boxes and a ray from the origin that passes
 * through all of them, so expected distances follow from the box positions. Queries that return a
 * yes or no are set against those that list hits, with layer masks, distances, triggers and
 * disabled colliders as the things that hide a box.
 */
#include "Runtime/Dynamics/PhysicsQueries.h"
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"
#include <cmath>

namespace
{
    // As a 32-bit mask, -1 has all bits set.
    const int kAllLayers = -1;

    // Three unit boxes along +x at x = 5, 10 and 15; the middle one on layer 2.
    class PhysicsQueriesTest : public PhysicsTest
    {
    protected:
        void SetUp() override
        {
            // The managers must exist before the boxes do, since activating a collider puts its
            // shape into the physics scene.
            PhysicsTest::SetUp();
            for (int i = 0; i < 3; ++i)
            {
                // The boxes are 1 wide, so the faces turned to the origin are at x = 4.5, 9.5 and
                // 14.5.
                GameObject& box = Make("box" + std::to_string(i), Vector3f(5.0F * float(i + 1), 0, 0));
                box.SetLayer(i == 1 ? 2 : 0);
                boxes.push_back(AddNewComponent<BoxCollider>(box));
                box.Activate();
            }
        }
        std::vector<BoxCollider*> boxes;
        Ray alongX = Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
    };

    TEST_F(PhysicsQueriesTest, RaysFindTheClosestHitWithinTheMaskAndDistance)
    {
        // A distance of 4 stops short of the first face at 4.5. Mask 1 << 2 sees only layer 2, so
        // the ray goes through box 0 and finds box 1. A mask of 0 matches no layer, and the last
        // mask leaves out layers 0 and 2, which hold all three boxes.
        const struct
        {
            float distance;
            int mask;
            int expectedBox; // -1: no hit
        } cases[] = { { INFINITY, kAllLayers, 0 },
                      { 4.0F, kAllLayers, -1 },
                      { INFINITY, 1 << 2, 1 },
                      { INFINITY, 0, -1 },
                      { 100.0F, ~((1 << 0) | (1 << 2)), -1 } };
        for (const auto& c : cases)
        {
            RaycastHit hit;
            bool found = PhysicsQueries::Raycast(alongX, c.distance, c.mask, hit);
            EXPECT_EQ(c.expectedBox >= 0, found) << c.distance << " " << c.mask;
            EXPECT_EQ(c.expectedBox >= 0, physics->RaycastTest(alongX, c.distance, c.mask));
            if (found && c.expectedBox >= 0)
            {
                EXPECT_EQ(boxes[size_t(c.expectedBox)], hit.collider);
                // For box 1 this is 5 * 2 - 0.5 = 9.5. The normal points back along the ray, hence
                // x = -1.
                EXPECT_NEAR(5.0F * float(c.expectedBox + 1) - 0.5F, hit.distance, 1e-3F);
                EXPECT_NEAR(-1.0F, hit.normal.x, 1e-4F);
            }
        }
    }

    TEST_F(PhysicsQueriesTest, RaycastAllListsEveryHitAndIsRefilledByTheNextCall)
    {
        EXPECT_EQ(3U, PhysicsQueries::RaycastAll(alongX, INFINITY, kAllLayers).size());
        // The call returns a reference to a list that the next call fills again, so the first
        // result's size is read at once and this one is used before another RaycastAll. A distance
        // of 12 reaches the faces at 4.5 and 9.5 but not 14.5.
        const std::vector<RaycastHit>& hits = PhysicsQueries::RaycastAll(alongX, 12.0F, kAllLayers);
        ASSERT_EQ(2U, hits.size());
        // The hits may come in any order, so the nearest is looked for and not taken from the
        // front.
        float nearest = std::min(hits[0].distance, hits[1].distance);
        EXPECT_NEAR(4.5F, nearest, 1e-3F);
    }

    TEST_F(PhysicsQueriesTest, TriggersAreHiddenFromRaysOnlyWhenTheSettingSaysSo)
    {
        physics->SetRaycastsHitTriggers(false);
        boxes[0]->SetIsTrigger(true);
        RaycastHit hit;
        ASSERT_TRUE(PhysicsQueries::Raycast(alongX, INFINITY, kAllLayers, hit));
        EXPECT_EQ(boxes[1], hit.collider);
        // The setting covers rays only: the sphere check still finds the trigger that the ray has
        // just passed.
        EXPECT_TRUE(PhysicsQueries::CheckSphere(Vector3f(5, 0, 0), 0.1F, kAllLayers));
        physics->SetRaycastsHitTriggers(true);
        // Box 0 is made solid and then a trigger again after the setting changed, so the check
        // below covers a collider that became a trigger under the new setting, not one that stayed
        // a trigger throughout.
        boxes[0]->SetIsTrigger(false);
        boxes[0]->SetIsTrigger(true);
        ASSERT_TRUE(PhysicsQueries::Raycast(alongX, INFINITY, kAllLayers, hit));
        EXPECT_EQ(boxes[0], hit.collider);
    }

    // The sphere at the box's corner touches its bounds but not the box.
    TEST_F(PhysicsQueriesTest, OverlapSphereListsOnlyShapesTheSphereReallyTouches)
    {
        // The second sphere is 0.4 from the corner (5.5, 0.5, 0.5) on each axis, which is 0.69 in
        // a straight line and more than its radius of 0.6. From x = 7.5 the faces at 5.5 and 9.5
        // are both 2 away, so radius 2.1 touches two boxes and 1.9 none.
        const struct
        {
            Vector3f center;
            float radius;
            size_t expected;
        } cases[] = { { Vector3f(5, 0, 0), 0.1F, 1 },
                      { Vector3f(5.9F, 0.9F, 0.9F), 0.6F, 0 },
                      { Vector3f(7.5F, 0, 0), 2.1F, 2 },
                      { Vector3f(7.5F, 0, 0), 1.9F, 0 } };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.expected, PhysicsQueries::OverlapSphere(c.center, c.radius, kAllLayers).size()) << c.radius;
            EXPECT_EQ(c.expected != 0, PhysicsQueries::CheckSphere(c.center, c.radius, kAllLayers)) << c.radius;
        }
    }

    TEST_F(PhysicsQueriesTest, CapsuleCastsSweepToTheFirstShape)
    {
        RaycastHit hit;
        ASSERT_TRUE(PhysicsQueries::CapsuleCast(Vector3f(0, -0.5F, 0), Vector3f(0, 0.5F, 0), 0.25F, Vector3f(1, 0, 0),
                                                INFINITY, kAllLayers, hit));
        EXPECT_EQ(boxes[0], hit.collider);
        // The distance is how far the capsule travels, not where it touches: its front starts at x
        // = 0.25 and the face is at 4.5, which leaves 4.25.
        EXPECT_NEAR(4.25F, hit.distance, 0.02F);
        EXPECT_EQ(3U, PhysicsQueries::CapsuleCastAll(Vector3f(0, -0.5F, 0), Vector3f(0, 0.5F, 0), 0.25F,
                                                     Vector3f(1, 0, 0), INFINITY, kAllLayers)
                          .size());
        // The capsule's lowest point is at 2 - 0.25 = 1.75 and the boxes end at y = 0.5, so it
        // passes above them.
        EXPECT_FALSE(PhysicsQueries::CapsuleCast(Vector3f(0, 2, 0), Vector3f(0, 3, 0), 0.25F, Vector3f(1, 0, 0),
                                                 INFINITY, kAllLayers, hit));
        EXPECT_TRUE(PhysicsQueries::CheckCapsule(Vector3f(4, 0, 0), Vector3f(6, 0, 0), 0.1F, kAllLayers));
        EXPECT_FALSE(PhysicsQueries::CheckCapsule(Vector3f(4, 2, 0), Vector3f(6, 2, 0), 0.1F, kAllLayers));
    }

    TEST_F(PhysicsQueriesTest, ABodySweepsItsShapesAndAColliderRaycastSeesOnlyItself)
    {
        SphereCollider& ball = Body<SphereCollider>("ball", Vector3f(0, 0, 0), true);
        Rigidbody& body = *ball.GetGameObject().QueryComponent<Rigidbody>();
        RaycastHit hit;
        ASSERT_TRUE(PhysicsQueries::SweepTest(body, Vector3f(1, 0, 0), INFINITY, hit));
        EXPECT_EQ(boxes[0], hit.collider);
        // The ball's radius of 0.5 comes off the 4.5 to the first face.
        EXPECT_NEAR(4.0F, hit.distance, 0.02F);
        EXPECT_EQ(3U, PhysicsQueries::SweepTestAll(body, Vector3f(1, 0, 0), INFINITY).size());
        // Boxes 0 and 1 stand in the ray's way and are passed over, because only the given
        // collider is tested.
        EXPECT_TRUE(PhysicsQueries::ColliderRaycast(*boxes[2], alongX, INFINITY, hit));
        EXPECT_EQ(boxes[2], hit.collider);
        EXPECT_NEAR(14.5F, hit.distance, 1e-3F);
        boxes[2]->SetEnabled(false);
        EXPECT_FALSE(PhysicsQueries::ColliderRaycast(*boxes[2], alongX, INFINITY, hit));
    }
}
