/*
 * Checks axis-aligned boxes against results worked out by hand, starting from one shared constant,
 * kUnitBox. The point queries read it directly, while the tests that grow or transform a box use
 * copies or separate results, so it stays the same for each test. Transformed boxes are compared
 * with a tolerance because rotation brings in rounding.
 */
#include "math/AABB.h"
#include "math/MathConstants.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/tests/VectorExpectations.h"
#include <gtest/gtest.h>

namespace
{
    // Centre and half-size: the box spans (0, 1, 2) to (2, 3, 4).
    const AABB kUnitBox(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
}

TEST(AABB, InsideDistanceAndClosestPoint)
{
    struct Case
    {
        Vector3f point;
        bool inside;
        float sqrDistance;
        Vector3f closest;
    };
    // Squared distances add up per axis: (-1, 5, 3) lies 1 outside on x and 2 on y, so 1 + 4 = 5.
    const Case cases[] = {
        { Vector3f(1, 2, 3), true, 0, Vector3f(1, 2, 3) },
        { Vector3f(2, 2, 3), true, 0, Vector3f(2, 2, 3) }, // on a face
        { Vector3f(0, 1, 2), true, 0, Vector3f(0, 1, 2) }, // on a corner
        { Vector3f(4, 2, 3), false, 4, Vector3f(2, 2, 3) },
        { Vector3f(-1, 5, 3), false, 5, Vector3f(0, 3, 3) },
        { Vector3f(3, 4, 6), false, 6, Vector3f(2, 3, 4) },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inside, kUnitBox.IsInside(c.point));
        EXPECT_FLOAT_EQ(c.sqrDistance, CalculateSqrDistance(c.point, kUnitBox));
        Vector3f closest;
        // No squared distance is negative, so an output left unwritten fails even where 0 is
        // expected.
        float sqrDistance = -1.0F;
        CalculateClosestPoint(c.point, kUnitBox, closest, sqrDistance);
        EXPECT_EQ(c.closest, closest);
        EXPECT_FLOAT_EQ(c.sqrDistance, sqrDistance);
    }
}

TEST(AABB, EncapsulateGrowsOnlyWhenNeeded)
{
    AABB box = kUnitBox;
    box.Encapsulate(Vector3f(1.5F, 2, 3));
    EXPECT_EQ(kUnitBox.m_Center, box.m_Center);
    EXPECT_EQ(kUnitBox.m_Extent, box.m_Extent);
    // Only the exceeded sides move: minimum y drops from 1 to 0 and maximum x rises from 2 to 4.
    box.Encapsulate(Vector3f(4, 0, 3));
    ExpectVectorNear(Vector3f(0, 0, 2), box.GetMin());
    ExpectVectorNear(Vector3f(4, 3, 4), box.GetMax());
    EXPECT_EQ(Vector3f::zero, AABB::zero.m_Center);
    EXPECT_EQ(Vector3f::zero, AABB::zero.m_Extent);
}

TEST(AABB, CarriedByRotationGrowsToEncloseIt)
{
    const Quaternionf quarterEighth = EulerToQuaternion(Vector3f(0, kPI / 4, 0));
    AABB result;
    TransformAABB(AABB(Vector3f::zero, Vector3f::one), Vector3f(5, 0, 0), quarterEighth, result);
    ExpectVectorNear(Vector3f(5, 0, 0), result.m_Center);
    // Turned 45 degrees about y, the half-size on x and z becomes cos 45 + sin 45 = sqrt(2), while
    // y keeps 1.
    ExpectVectorNear(Vector3f(std::sqrt(2.0F), 1, std::sqrt(2.0F)), result.m_Extent);

    // Carrying into the frame and back out encloses the original.
    AABB local;
    InverseTransformAABB(kUnitBox, Vector3f(5, 0, 0), quarterEighth, local);
    AABB back;
    TransformAABB(local, Vector3f(5, 0, 0), quarterEighth, back);
    ExpectVectorNear(kUnitBox.m_Center, back.m_Center);
    EXPECT_GE(back.m_Extent.x, kUnitBox.m_Extent.x - 1e-5F);

    const Quaternionf quarter = EulerToQuaternion(Vector3f(0, 0, kPI / 2));
    // Relative to the position the centre is (0, 2, 0); undoing the quarter turn about z takes it
    // to (2, 0, 0) and swaps the x and y extents.
    InverseTransformAABB(AABB(Vector3f(0, 3, 0), Vector3f(1, 2, 3)), Vector3f(0, 1, 0), quarter, local);
    ExpectVectorNear(Vector3f(2, 0, 0), local.m_Center);
    ExpectVectorNear(Vector3f(2, 1, 3), local.m_Extent);
}

TEST(AABB, NegativeScaleNeverMakesNegativeExtents)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(2, -3, 1));
    m.Get(0, 3) = 10.0F;
    AABB box = kUnitBox;
    // Input and output are the same box, so the inputs must be read before they are overwritten.
    // On y the centre becomes 2 * -3 = -6, but the extent takes the magnitude, 3.
    TransformAABB(box, m, box);
    ExpectVectorNear(Vector3f(12, -6, 3), box.m_Center);
    ExpectVectorNear(Vector3f(2, 3, 1), box.m_Extent);
}
