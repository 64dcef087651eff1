#pragma once
#include "math/Vector3.h"
#include <gtest/gtest.h>

// Each component of the vector within the tolerance of the one expected.
inline void ExpectVectorNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5F)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
