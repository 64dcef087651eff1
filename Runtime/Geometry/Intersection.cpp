/*
 * Tests boxes and spheres against planes and each other, and computes frustum corners and triangle
 * areas. The box-plane tests share one helper, and the frustum variants pass a fixed count of six
 * to the general ones. No state is kept between calls.
 */
#include "Runtime/Geometry/Intersection.h"
#include "math/Matrix4x4.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // The second term is the box's reach along the normal, so the sum is the plane value of its
    // innermost corner. For x >= 2, centre 1.499 and extent 0.5 it is -0.501 + 0.5 = -0.001:
    // outside.
    bool OutsidePlane(const AABB& box, const Plane& plane)
    {
        return plane.GetDistanceToPoint(box.m_Center) + Dot(Abs(plane.normal), box.m_Extent) < 0.0F;
    }
}

bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
        if (OutsidePlane(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane* frustum) { return IntersectAABBPlaneBounds(box, frustum, 6); }

bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    // Planes above the highest set bit are not read: mask 5 tests planes 0 and 2. Mask 0 tests
    // none and gives true.
    for (int k = 0; k < 32 && (uint64_t(1) << k) <= mask; ++k)
        if ((mask & (1u << k)) && OutsidePlane(box, planes[k]))
            return false;
    return true;
}

bool TestPlanesAABB(const Plane* planes, int count, const AABB& box)
{
    // Shifting a 32-bit value by 32 is undefined, hence the separate case. Count 5 gives 31.
    const uint32_t mask = count == 6 ? 63u : count >= 32 ? ~0u : count <= 0 ? 0u : (1u << count) - 1;
    return IntersectAABBPlaneBoundsMasked(box, planes, mask);
}

bool IntersectSpherePlaneBounds(const Vector3f& center, float radius, const Plane* planes, int count)
{
    // The radius is not scaled by the normal's length, so these planes need unit normals.
    for (int i = 0; i < count; ++i)
        if (planes[i].GetDistanceToPoint(center) + radius < 0.0F)
            return false;
    return true;
}

bool IntersectSphereFrustum(const Vector3f& center, float radius, const Plane* frustum)
{
    return IntersectSpherePlaneBounds(center, radius, frustum, 6);
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    return CalculateSqrDistance(sphere.center, box) < sphere.radius * sphere.radius;
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    // The negated comparison makes a NaN count as separated.
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(b.m_Center[axis] - a.m_Center[axis]) < a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    return true;
}

bool CalculateFrustumCorners(const Matrix4x4f& m, Vector3f* outCorners)
{
    static const float kCube[8][3] = { { -1, -1, -1 }, { 1, -1, -1 }, { 1, 1, -1 }, { -1, 1, -1 },
                                       { -1, -1, 1 },  { 1, -1, 1 },  { 1, 1, 1 },  { -1, 1, 1 } };
    bool divided = false;
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f p(kCube[i]);
        const Vector3f r = m.MultiplyPoint3(p);
        // The divisor comes from the matrix's fourth row, worked out here for the division below.
        const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
        divided = std::fabs(w) > 1.0e-7F;
        outCorners[i] = divided ? r / w : Vector3f::zero;
    }
    return divided;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5F * Magnitude(Cross(b - a, c - a));
}
