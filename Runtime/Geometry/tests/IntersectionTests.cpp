/*
 * Checks the culling, overlap, ray, frustum corner and area functions against values worked out by
 * hand. Many cases come in pairs just either side of a boundary, which pins down whether touching
 * counts: it does for planes, but not for box and sphere overlap. The tests share a unit box and,
 * for culling, a cube-shaped frustum.
 */
#include "Runtime/Geometry/Intersection.h"
#include "math/Matrix4x4.h"
#include <gtest/gtest.h>

namespace
{
    // The second vector holds half sizes, so the box runs from -0.5 to 0.5 on each axis.
    const AABB kUnitBox(Vector3f(0, 0, 0), Vector3f(0.5F, 0.5F, 0.5F));

    // The six planes of the box [-1, 1]^3 facing inwards.
    void CubeFrustum(Plane* planes)
    {
        // Axis a fills slot 2a with its lower bound and 2a + 1 with its upper one, so x >= -1 is
        // plane 0 and z <= 1 is plane 5. The mask tests depend on this order.
        for (int axis = 0; axis < 3; ++axis)
        {
            Vector3f n;
            n[axis] = 1;
            planes[2 * axis] = Plane(n, 1);
            planes[2 * axis + 1] = Plane(-n, 1);
        }
    }
}

TEST(IntersectionTests, BoxesAgainstPlanesByTheirNearestCorner)
{
    struct Case
    {
        Vector3f center, extent;
        bool expected;
    };
    // Plane x >= 2, so the box's largest x decides.
    const Plane plane(Vector3f(1, 0, 0), -2);
    // The third box is a single point well inside. The last is large but reaches only x = -5 + 6.9
    // = 1.9, still short of 2.
    const Case cases[] = {
        { Vector3f(1.5F, 0, 0), Vector3f(0.5F, 1, 1), true }, // touches from inside: s = 0
        { Vector3f(1.499F, 0, 0), Vector3f(0.5F, 1, 1), false }, // 0.001 outside
        { Vector3f(5, 9, -9), Vector3f(0, 0, 0), true },
        { Vector3f(-5, 0, 0), Vector3f(6.9F, 0, 0), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntersectAABBPlaneBounds(AABB(c.center, c.extent), &plane, 1), c.expected) << c.center.x;
    // A plane with a tilted normal uses |normal| · extent: the corner (1, 1) reaches x + y = 2.
    const Plane tilted(Vector3f(-1, -1, 0), 2);
    // The plane value at the centre is -3 + 2 = -1 and the reach is 1, so the sum is 0 and
    // touching passes. Moving x to 1.6 gives -0.1.
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(Vector3f(1.5F, 1.5F, 0), Vector3f(0.5F, 0.5F, 0)), &tilted, 1));
    EXPECT_FALSE(IntersectAABBPlaneBounds(AABB(Vector3f(1.6F, 1.5F, 0), Vector3f(0.5F, 0.5F, 0)), &tilted, 1));
}

TEST(IntersectionTests, FrustumsAndMasks)
{
    Plane planes[6];
    CubeFrustum(planes);
    EXPECT_TRUE(IntersectAABBFrustum(kUnitBox, planes));
    EXPECT_FALSE(IntersectAABBFrustum(AABB(Vector3f(0, 0, 3), Vector3f(1, 1, 1)), planes));
    // Plane 5 (z <= 1) alone separates this box: five planes do not see it, six do.
    const AABB beyondZ(Vector3f(0, 0, 2), Vector3f(0.5F, 0.5F, 0.5F));
    EXPECT_TRUE(TestPlanesAABB(planes, 5, beyondZ));
    EXPECT_FALSE(TestPlanesAABB(planes, 6, beyondZ));
    // Mask 31 holds bits 0 to 4 and misses the separating plane; 32 holds bit 5 alone.
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(beyondZ, planes, 31));
    EXPECT_FALSE(IntersectAABBPlaneBoundsMasked(beyondZ, planes, 32));
    // Against z <= 1 the sums are -1.9 + 1 + 1 = 0.1 and -2.1 + 1 + 1 = -0.1.
    EXPECT_TRUE(IntersectSphereFrustum(Vector3f(0, 0, 1.9F), 1.0F, planes));
    EXPECT_FALSE(IntersectSphereFrustum(Vector3f(0, 0, 2.1F), 1.0F, planes));
}

TEST(IntersectionTests, BoxesAndSpheresMustOverlapStrictly)
{
    struct Case
    {
        AABB other;
        bool expected;
    };
    // The half sizes add up to 1, so centres exactly 1 apart only touch. The third box overlaps on
    // x and y but is 2 away on z, and one separated axis is enough. A box without size still
    // intersects when inside.
    const Case boxes[] = {
        { AABB(Vector3f(1.0F, 0, 0), Vector3f(0.5F, 0.5F, 0.5F)), false },
        { AABB(Vector3f(0.999F, 0, 0), Vector3f(0.5F, 0.5F, 0.5F)), true },
        { AABB(Vector3f(0.5F, 0.5F, 2), Vector3f(0.5F, 0.5F, 0.5F)), false },
        { AABB(Vector3f(0.2F, -0.2F, 0.1F), Vector3f(0, 0, 0)), true },
    };
    for (const Case& c : boxes)
        EXPECT_EQ(IntersectAABBAABB(kUnitBox, c.other), c.expected) << c.other.m_Center.x;
    // The nearest face is at x = 0.5, so the distance equals the radius of 1.
    EXPECT_FALSE(IntersectAABBSphere(kUnitBox, Sphere { Vector3f(1.5F, 0, 0), 1.0F }));
    EXPECT_TRUE(IntersectAABBSphere(kUnitBox, Sphere { Vector3f(1.499F, 0, 0), 1.0F }));
    // Past a corner the distance is diagonal: (0.5, 0.5, 0.5) away is sqrt(0.75).
    EXPECT_FALSE(IntersectAABBSphere(kUnitBox, Sphere { Vector3f(1, 1, 1), 0.86F }));
    // sqrt(0.75) is about 0.866, between the two radii.
    EXPECT_TRUE(IntersectAABBSphere(kUnitBox, Sphere { Vector3f(1, 1, 1), 0.87F }));
}

TEST(IntersectionTests, RaysEnterAndLeaveBoxes)
{
    struct Case
    {
        Ray ray;
        bool hit;
        float entry, exit;
    };
    // Entry and exit are multiples of the direction, not lengths: doubling it halves 2.5 to 1.25.
    // A start inside the box gives a negative entry, while a box wholly behind the origin is a
    // miss.
    const Case cases[] = {
        { Ray(Vector3f(-3, 0, 0), Vector3f(1, 0, 0)), true, 2.5F, 3.5F },
        { Ray(Vector3f(-3, 0, 0), Vector3f(2, 0, 0)), true, 1.25F, 1.75F },
        { Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), true, -0.5F, 0.5F },
        { Ray(Vector3f(-3, 0, 0), Vector3f(-1, 0, 0)), false, 0, 0 },
        { Ray(Vector3f(-3, 2, 0), Vector3f(1, 0, 0)), false, 0, 0 },
        { Ray(Vector3f(-3, -3, 0), Vector3f(1, 1, 0)), true, 2.5F, 3.5F },
    };
    for (const Case& c : cases)
    {
        // On a miss only the return value is checked, not what became of these two.
        float entry = 99, exit = 99;
        EXPECT_EQ(IntersectRayAABB(c.ray, kUnitBox, &entry, &exit), c.hit)
            << c.ray.GetOrigin().x << c.ray.GetDirection().x;
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(entry, c.entry);
            EXPECT_FLOAT_EQ(exit, c.exit);
        }
    }
}

TEST(IntersectionTests, FrustumCornersOfAnInversePerspective)
{
    // The inverse projection carries the clip cube back to view space, with depths 1 and 10 from
    // the near and far arguments.
    Matrix4x4f projection, inverse;
    projection.SetPerspective(90.0F, 1.0F, 1.0F, 10.0F);
    ASSERT_TRUE(projection.Invert_Full(&inverse));
    Vector3f corners[8];
    ASSERT_TRUE(CalculateFrustumCorners(inverse, corners));
    // A 90-degree square frustum looking down -z: half-widths equal the depth.
    const Vector3f expected[8] = { Vector3f(-1, -1, -1),  Vector3f(1, -1, -1),     Vector3f(1, 1, -1),
                                   Vector3f(-1, 1, -1),   Vector3f(-10, -10, -10), Vector3f(10, -10, -10),
                                   Vector3f(10, 10, -10), Vector3f(-10, 10, -10) };
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(Magnitude(corners[i] - expected[i]), 0.0F, 1e-4F) << i;
    // The array still holds the frustum's corners, so a zero in the last slot shows that it was
    // overwritten although the call returned false.
    Matrix4x4f flat;
    EXPECT_FALSE(CalculateFrustumCorners(flat, corners));
    EXPECT_EQ(corners[7], Vector3f::zero);
}

TEST(IntersectionTests, TriangleAreaIsHalfTheCrossProduct)
{
    // The cross product of the edges is (0, 0, 12), and half its length is 6. Points on one line
    // give 0.
    EXPECT_FLOAT_EQ(TriangleArea(Vector3f(0, 0, 0), Vector3f(4, 0, 0), Vector3f(0, 3, 0)), 6.0F);
    EXPECT_FLOAT_EQ(TriangleArea(Vector3f(1, 1, 1), Vector3f(2, 2, 2), Vector3f(3, 3, 3)), 0.0F);
}
