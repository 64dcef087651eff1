#pragma once
#include "Runtime/Geometry/Plane.h"
#include "math/Intersection.h"
#include "math/Ray.h"
#include "math/AABB.h"
#include <cstdint>

class Matrix4x4f;

struct Sphere
{
    Vector3f center;
    float radius = 0.0F;
};

// Culling tests: a shape wholly outside none of the planes counts as intersecting. They stop at
// the first separating plane, allocate nothing and run on any thread.
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count);
bool IntersectAABBFrustum(const AABB& box, const Plane* frustum);
// Only the planes whose bit k is set in mask, k from 0 up to the mask's highest bit.
bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, uint32_t mask);
// The first count planes (at most 32) through the masked test.
bool TestPlanesAABB(const Plane* planes, int count, const AABB& box);
bool IntersectSpherePlaneBounds(const Vector3f& center, float radius, const Plane* planes, int count);
bool IntersectSphereFrustum(const Vector3f& center, float radius, const Plane* frustum);
// Strict: a sphere that only touches the box does not intersect it.
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);
// Strict: boxes that only touch do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// The eight corners of the clip cube (-1..1) through m with the perspective divide: the near
// corners (-1,-1), (1,-1), (1,1), (-1,1), then the far ones. A corner whose w is within 1e-7 of 0
// becomes the origin; the result tells only whether the last corner divided.
bool CalculateFrustumCorners(const Matrix4x4f& m, Vector3f* outCorners);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);
