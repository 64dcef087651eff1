/*
 * Clips the ray's line against the box's x, y and z slabs in turn, keeping the latest entry and
 * the earliest exit; the shorter overload runs the same test and drops the exit distance.
 */
#include "math/Intersection.h"
#include "math/AABB.h"
#include "math/Ray.h"
#include <cmath>
#include <limits>
#include <utility>

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEnter, float* outExit)
{
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    const Vector3f low = box.GetMin();
    const Vector3f high = box.GetMax();
    for (int axis = 0; axis < 3; ++axis)
    {
        const float origin = ray.GetOrigin()[axis];
        const float direction = ray.GetDirection()[axis];
        if (direction == 0.0F)
        {
            // Parallel to this slab: inside it everywhere or nowhere.
            if (!(origin >= low[axis] && origin <= high[axis]))
                return false;
            continue;
        }
        float t0 = (low[axis] - origin) / direction;
        float t1 = (high[axis] - origin) / direction;
        // A NaN would fail both comparisons that narrow the interval and leave this slab
        // unapplied, so it ends the test.
        if (std::isnan(t0) || std::isnan(t1))
            return false;
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > enter)
            enter = t0;
        if (t1 < exit)
            exit = t1;
        // An exit below 0 means the box lies behind the origin. From origin 0, the slab 2 to 4
        // gives 1 and 2 for direction 2, but -2 and -1 for direction -2, a miss.
        if (!(enter <= exit) || exit < 0.0F)
            return false;
    }
    *outEnter = enter;
    *outExit = exit;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEnter)
{
    float exit;
    return IntersectRayAABB(ray, box, outEnter, &exit);
}
