/*
 * Checks the vector helpers for stepping, turning, blending, building orthonormal axes and
 * normalising. Most tests pair an ordinary case worked out by hand with degenerate input, such as
 * zero, parallel or opposite vectors, where no direction or turning axis is defined. Exact
 * equality is asked for where a result should be a given value itself, and a tolerance where roots
 * or trigonometry round.
 */
#include "math/MathConstants.h"
#include "math/Vector3.h"
#include "math/tests/VectorExpectations.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

TEST(Vector3, MoveTowardsNeverOvershoots)
{
    EXPECT_EQ(3.0F, MoveTowards(0.0F, 10.0F, 3.0F));
    EXPECT_EQ(-3.0F, MoveTowards(0.0F, -10.0F, 3.0F));
    // Only 1 is left to go, so the step of 3 is cut short at the target.
    EXPECT_EQ(10.0F, MoveTowards(9.0F, 10.0F, 3.0F));
    EXPECT_EQ(-10.0F, MoveTowards(-9.0F, -10.0F, 3.0F));

    const Vector3f target(3, 4, 0);
    // The distance is 5, so a step of 1 covers a fifth of (3, 4, 0). A step of exactly 5 must
    // return the target itself, without rounding.
    ExpectVectorNear(Vector3f(0.6F, 0.8F, 0), MoveTowards(Vector3f::zero, target, 1.0F));
    EXPECT_EQ(target, MoveTowards(Vector3f::zero, target, 5.0F));
    EXPECT_EQ(target, MoveTowards(Vector3f(2.9F, 4, 0), target, 1.0F));
    // A negative step moves away only while the points are apart.
    EXPECT_EQ(target, MoveTowards(target, target, -1.0F));
}

TEST(Vector3, RotateTowardsTurnsByAtMostTheStep)
{
    // The vectors are 90 degrees apart, so the step stops halfway at 45. The length moves from 2
    // towards 4 by at most 1 and ends at 3.
    const Vector3f turned = RotateTowards(Vector3f(2, 0, 0), Vector3f(0, 4, 0), kPI / 4, 1.0F);
    ExpectVectorNear(Vector3f(3 * std::sqrt(0.5F), 3 * std::sqrt(0.5F), 0), turned);
    // A step past the angle lands on the target direction.
    ExpectVectorNear(Vector3f(0, 4, 0), RotateTowards(Vector3f(4, 0, 0), Vector3f(0, 4, 0), 2.0F, 0.0F));
    // Opposite vectors turn about some perpendicular axis.
    const Vector3f opposite = RotateTowards(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), kPI / 2, 0.0F);
    // The axis is left open, so only the quarter turn and the kept length are checked.
    EXPECT_NEAR(0.0F, opposite.x, 1e-5F);
    EXPECT_NEAR(1.0F, Magnitude(opposite), 1e-5F);
    // Parallel or tiny vectors just move.
    ExpectVectorNear(Vector3f(2, 0, 0), RotateTowards(Vector3f(1, 0, 0), Vector3f(5, 0, 0), 1.0F, 1.0F));
    // A zero vector has no direction to turn from, so it goes straight towards the target by 1.
    ExpectVectorNear(Vector3f(0, 1, 0), RotateTowards(Vector3f::zero, Vector3f(0, 3, 0), 1.0F, 1.0F));
}

TEST(Vector3, SlerpBlendsDirectionAndLength)
{
    const Vector3f half = Slerp(Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.5F);
    // The length is blended apart from the direction: halfway between 1 and 2 is 1.5, at 45
    // degrees.
    EXPECT_NEAR(1.5F, Magnitude(half), 1e-5F);
    EXPECT_NEAR(half.x, half.y, 1e-5F);
    const Vector3f opposite = Slerp(Vector3f(1, 0, 0), Vector3f(-3, 0, 0), 0.5F);
    EXPECT_NEAR(0.0F, opposite.x, 1e-5F);
    EXPECT_NEAR(2.0F, Magnitude(opposite), 1e-5F);
    // With a zero end there is no angle to blend, and the result is the plain midpoint.
    ExpectVectorNear(Vector3f(1, 0, 0), Slerp(Vector3f::zero, Vector3f(2, 0, 0), 0.5F));
}

TEST(Vector3, OrthoNormalHelpers)
{
    // Axis-aligned inputs matter because a fixed helper vector would be parallel to one of them.
    for (const Vector3f& n : { Vector3f::xAxis, Vector3f::zAxis, Normalize(Vector3f(1, 2, 3)), -Vector3f::yAxis })
    {
        const Vector3f p = OrthoNormalVectorFast(n);
        EXPECT_NEAR(0.0F, Dot(n, p), 1e-6F);
        EXPECT_NEAR(1.0F, Magnitude(p), 1e-6F);
    }
    // b is parallel to a and c is zero, so neither offers a direction of its own. The result must
    // still be a full right-handed set.
    Vector3f a(0, 0, 3), b(0, 0, 5), c(0, 0, 0);
    OrthoNormalize(&a, &b, &c);
    ExpectVectorNear(Vector3f::zAxis, a);
    EXPECT_NEAR(0.0F, Dot(a, b), 1e-6F);
    EXPECT_NEAR(1.0F, Magnitude(b), 1e-6F);
    ExpectVectorNear(Cross(a, b), c);

    Vector3f tiny(0, 0, 0), other(0, 2, 2);
    OrthoNormalize(&tiny, &other);
    // A zero first vector is replaced by xAxis. The second is already perpendicular to that and
    // only gets normalised.
    EXPECT_EQ(Vector3f::xAxis, tiny);
    ExpectVectorNear(Normalize(Vector3f(0, 1, 1)), other);
}

TEST(Vector3, NormalizeRobust)
{
    struct Case
    {
        Vector3f in, out;
        float invLength;
    };
    // The square of 3e30 is 9e60, beyond the float limit of about 3.4e38. When all components are
    // tiny, the answer is (0, 1, 0) with a reciprocal length of 0.
    const Case cases[] = {
        { Vector3f(3e30F, -4e30F, 0), Vector3f(0.6F, -0.8F, 0), 1.0F / 5e30F }, // squares would overflow
        { Vector3f(0, 0, -2), Vector3f(0, 0, -1), 0.5F },
        { Vector3f(5e-6F, 0, 1), Vector3f(0, 0, 1), 1.0F }, // tiny components count as 0
        { Vector3f(5e-6F, -5e-6F, 0), Vector3f(0, 1, 0), 0.0F },
    };
    for (const Case& c : cases)
    {
        // No case expects a negative value, so -1 reveals an output that was never written.
        float invLength = -1.0F;
        ExpectVectorNear(c.out, NormalizeRobust(c.in, invLength));
        // The tolerance is relative, because an absolute one would accept anything near 2e-31. For
        // an expected 0 it becomes 0 and demands an exact match.
        EXPECT_NEAR(c.invLength, invLength, std::fabs(c.invLength) * 1e-5F);
    }
}

TEST(Vector3, InvSqrt) { EXPECT_FLOAT_EQ(0.5F, InvSqrt(4.0F)); }

// Component-wise, and a NaN component loses to a number on either side, as std::fmin and std::fmax.
TEST(Vector3, MinAndMaxAreComponentWiseAndIgnoreOneNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3f a(1, -2, nan), b(-1, 5, 3);
    // Both argument orders are tried because a comparison with NaN is false, so a plain a < b ? a
    // : b would depend on the order.
    for (const auto& [low, high] : { std::pair { Min(a, b), Max(a, b) }, std::pair { Min(b, a), Max(b, a) } })
    {
        EXPECT_EQ(Vector3f(-1, -2, 3), low);
        EXPECT_EQ(Vector3f(1, 5, 3), high);
    }
    // With NaN on both sides there is no number to prefer, and NaN remains.
    EXPECT_TRUE(std::isnan(Min(Vector3f(nan, 0, 0), Vector3f(nan, 0, 0)).x));
}
