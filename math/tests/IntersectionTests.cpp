/*
 * Runs a table of rays against one box and checks both the hit result and the entry distance,
 * including rays that graze, start inside or contain NaN.
 */
#include "math/AABB.h"
#include "math/Intersection.h"
#include "math/Ray.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(Intersection, RayAgainstBox)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Makes the diagonal directions unit length, so enter is a true distance: going from x = -3 to
    // the face at -1 takes 2 / s, about 2.83.
    const float s = std::sqrt(0.5F);
    struct Case
    {
        Vector3f origin;
        Vector3f direction;
        bool hits;
        float enter;
    };
    const Case cases[] = {
        { Vector3f(-5, 0, 0), Vector3f(1, 0, 0), true, 4 },
        { Vector3f(5, 0, 0), Vector3f(1, 0, 0), false, 0 }, // box behind the ray
        { Vector3f(0, 0, 0), Vector3f(0, 0, 1), true, -3 }, // starting inside: the entry is behind
        { Vector3f(-5, 2, 0), Vector3f(1, 0, 0), true, 4 }, // grazing a face counts
        { Vector3f(-5, 2.01F, 0), Vector3f(1, 0, 0), false, 0 }, // parallel outside the y slab
        { Vector3f(-3, -4, 0), Vector3f(s, s, 0), true, 2 / s },
        { Vector3f(-3, 0, 0), Vector3f(s, s, 0), true, 2 / s }, // touches the corner (-1, 2)
        { Vector3f(-3.5F, 0, 0), Vector3f(s, s, 0), false, 0 }, // passes above it
        { Vector3f(nan, 0, 0), Vector3f(1, 0, 0), false, 0 },
        { Vector3f(-5, 0, 0), Vector3f(nan, 0, 0), false, 0 },
    };
    for (const Case& c : cases)
    {
        // A marker that no row expects as its distance: a miss has to leave it untouched, and a
        // hit has to replace it.
        float enter = 123.0F;
        EXPECT_EQ(c.hits, IntersectRayAABB(Ray(c.origin, c.direction), box, &enter))
            << c.origin.x << "," << c.origin.y << " towards " << c.direction.x << "," << c.direction.y;
        EXPECT_NEAR(c.hits ? c.enter : 123.0F, enter, 1e-5F) << "written only on a hit";
    }
}
