/*
 * Checks conversions between quaternions, matrices, Euler angles and axis-angle pairs, together
 * with the interpolation and normalising helpers. RefRotation builds the expected rotations in
 * double from sines and cosines, so the float code is not measured against itself. Where a
 * rotation has two valid quaternions, q and -q, the tests compare matrices, rotated vectors or the
 * absolute dot product. A plain dot product is used where the sign matters too.
 */
#include "math/MathConstants.h"
#include "math/Matrix3x3.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/tests/VectorExpectations.h"
#include <gtest/gtest.h>

namespace
{
    // An absolute tolerance, fit for matrix elements, unit vectors and angles of a few radians.
    constexpr float kTolerance = 1e-5F;

    // Rotation matrices about one axis, written out in double.
    struct RefRotation
    {
        double m[3][3];

        // The other two axes follow cyclically, which keeps the sign of the sine right for each
        // axis. For axis 1, i = 2 and j = 0, so -s lands in row 2, column 0 and s in row 0, column
        // 2.
        static RefRotation About(int axis, double angle)
        {
            const double c = std::cos(angle), s = std::sin(angle);
            RefRotation r {};
            const int i = (axis + 1) % 3, j = (axis + 2) % 3;
            r.m[axis][axis] = 1.0;
            r.m[i][i] = c;
            r.m[i][j] = -s;
            r.m[j][i] = s;
            r.m[j][j] = c;
            return r;
        }
        RefRotation operator*(const RefRotation& b) const
        {
            // The sums below accumulate into r, so it has to start at zero.
            RefRotation r {};
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                    for (int k = 0; k < 3; ++k)
                        r.m[row][column] += m[row][k] * b.m[k][column];
            return r;
        }
        // z first, then x, then y.
        static RefRotation Euler(double x, double y, double z) { return About(1, y) * About(0, x) * About(2, z); }

        // The reference is rounded to float only here, after all products are done in double.
        Matrix3x3f ToFloat() const
        {
            Matrix3x3f f;
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                    f.Get(row, column) = static_cast<float>(m[row][column]);
            return f;
        }
    };

    void ExpectMatrixNear(const RefRotation& expected, const Matrix3x3f& actual)
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_NEAR(expected.m[row][column], actual.Get(row, column), kTolerance) << row << "," << column;
    }
}

TEST(Quaternion, QuarterTurnsAboutEachAxis)
{
    struct Case
    {
        Vector3f axis, euler, in, out;
    };
    // Right-handed: a quarter turn takes y to z about x, z to x about y, x to y about z.
    const Case cases[] = {
        { Vector3f::xAxis, Vector3f(90 * kDeg2Rad, 0, 0), Vector3f::yAxis, Vector3f::zAxis },
        { Vector3f::yAxis, Vector3f(0, 90 * kDeg2Rad, 0), Vector3f::zAxis, Vector3f::xAxis },
        { Vector3f::zAxis, Vector3f(0, 0, 90 * kDeg2Rad), Vector3f::xAxis, Vector3f::yAxis },
    };
    for (const Case& c : cases)
    {
        Matrix3x3f axisAngle;
        // The same turn is made through a matrix and through a quaternion, and both must take in
        // to out.
        axisAngle.SetAxisAngle(c.axis, 90 * kDeg2Rad);
        ExpectVectorNear(c.out, axisAngle.MultiplyPoint3(c.in));
        const Quaternionf q = EulerToQuaternion(c.euler);
        ExpectVectorNear(c.out, RotateVectorByQuat(q, c.in));
        // A quaternion stores the cosine of half the angle in w, here cos(45 degrees) = sqrt(0.5).
        EXPECT_NEAR(std::sqrt(0.5F), q.w, kTolerance);
        ExpectVectorNear(c.euler, QuaternionToEuler(q));
    }
}

TEST(Quaternion, EulerAnglesApplyZThenXThenY)
{
    struct Case
    {
        Vector3f euler, in, out;
    };
    // Each case turns about two axes so that a swapped order gives another answer. In the first,
    // turning about y before x would leave yAxis alone and then take it to z instead of x.
    const Case cases[] = {
        { Vector3f(90 * kDeg2Rad, 90 * kDeg2Rad, 0), Vector3f::yAxis, Vector3f::xAxis }, // x: y to z, then y: z to x
        { Vector3f(90 * kDeg2Rad, 0, 90 * kDeg2Rad), Vector3f::xAxis, Vector3f::zAxis }, // z: x to y, then x: y to z
        { Vector3f(0, 90 * kDeg2Rad, 90 * kDeg2Rad), Vector3f::xAxis, Vector3f::yAxis }, // z: x to y, y leaves it
    };
    for (const Case& c : cases)
        ExpectVectorNear(c.out, RotateVectorByQuat(EulerToQuaternion(c.euler), c.in));
}

TEST(Quaternion, EulerToQuaternionMatchesReferenceAndRoundTrips)
{
    // Each x lies within a quarter turn of zero, counting 6.0 as about -0.28 and 5.5 as about
    // -0.78. Beyond that, the same rotation can be written with x as pi - x and with y and z moved
    // by pi, so the round trip could not expect the input back.
    const Vector3f angles[] = { Vector3f(0.3F, 1.2F, 5.9F), Vector3f(6.0F, 0.1F, 3.0F), Vector3f(1.0F, 4.0F, 2.5F),
                                Vector3f(5.5F, 6.2F, 0.01F) };
    for (const Vector3f& e : angles)
    {
        const Quaternionf q = EulerToQuaternion(e);
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        ExpectMatrixNear(RefRotation::Euler(e.x, e.y, e.z), m);
        // Angles in [0, 2 pi) away from the poles come back as they went in.
        ExpectVectorNear(e, QuaternionToEuler(q), 1e-4F);
        Quaternionf back;
        MatrixToQuaternion(m, back);
        // The matrix cannot tell q from -q, so either sign is accepted.
        EXPECT_NEAR(1.0F, std::fabs(Dot(q, back)), kTolerance);
    }
}

TEST(Quaternion, EulerAnglesWrapIntoPositiveRange)
{
    // The identity must give exact zeros, with no angle wrapped to 2 pi by rounding.
    EXPECT_EQ(Vector3f::zero, QuaternionToEuler(Quaternionf::identity));
    ExpectVectorNear(Vector3f(0, 350 * kDeg2Rad, 0),
                     QuaternionToEuler(EulerToQuaternion(Vector3f(0, -10 * kDeg2Rad, 0))));

    struct Case
    {
        double z, expected;
    };
    // Just below zero stays put, further below gains 2 pi.
    const Case cases[] = { { -0.00005, -0.00005 }, { -0.0002, 6.2831855 - 0.0002 }, { 0.0, 0.0 }, { 3.0, 3.0 } };
    for (const Case& c : cases)
    {
        Vector3f euler;
        // A true result means the three angles are unique, as they are away from the poles.
        EXPECT_TRUE(MatrixToEuler(RefRotation::About(2, c.z).ToFloat(), euler));
        // The tolerance has to stay well below 0.00005, or the first case could not tell staying
        // put from being set to zero.
        EXPECT_NEAR(c.expected, euler.z, 2e-6) << c.z;
    }
}

TEST(Quaternion, GimbalPolesReportNonUniqueAndPutEverythingInY)
{
    struct Case
    {
        double x, y;
        float expectedX, expectedY;
    };
    // Row 1, column 2 of the Euler product is -sin(x), so a quarter turn about x brings it to -1
    // or +1. There y and z turn about the same line and only their combined amount can be
    // recovered.
    const Case cases[] = {
        { kPI / 2, 0.5, kPI / 2, 0.5F }, // m12 = -1
        { -kPI / 2, 0.5, 1.5F * kPI, 0.5F }, // m12 = +1, -pi/2 wrapped
        { kPI / 2, -1.0, kPI / 2, 2 * kPI - 1 }, // negative y wraps too
    };
    for (const Case& c : cases)
    {
        // With z = 0 the whole combined turn is already in y, so the y that went in is the y
        // expected back, wrapped if negative.
        const Matrix3x3f m = RefRotation::Euler(c.x, c.y, 0.0).ToFloat();
        Vector3f euler;
        EXPECT_FALSE(MatrixToEuler(m, euler));
        EXPECT_NEAR(c.expectedX, euler.x, 1e-5);
        // The y angle gets a much looser tolerance than x.
        EXPECT_NEAR(c.expectedY, euler.y, 1e-3);
        EXPECT_EQ(0.0F, euler.z);
    }
    Matrix3x3f exact;
    exact.SetIdentity();
    // This is no longer a rotation, but the element that marks the pole is now exactly -1, free of
    // the rounding in the cases above.
    exact.Get(1, 2) = -1.0F;
    Vector3f euler;
    EXPECT_FALSE(MatrixToEuler(exact, euler));
    EXPECT_NEAR(kPI / 2, euler.x, 1e-6);
    EXPECT_EQ(0.0F, euler.z);
}

TEST(Quaternion, MatrixToQuaternionHandlesHalfTurns)
{
    // Zero or negative traces take the largest-diagonal branch.
    for (int axis = 0; axis < 3; ++axis)
        for (double angle : { double(kPI), 0.9 * kPI, 2.5 })
        {
            // The trace is 1 + 2 * cos(angle): -1 for pi and about -0.6 for 2.5. The diagonal
            // element of the turning axis is 1 and the other two are the cosine, so each axis
            // makes a different element the largest.
            const RefRotation expected = RefRotation::About(axis, angle);
            Quaternionf q;
            MatrixToQuaternion(expected.ToFloat(), q);
            EXPECT_NEAR(1.0F, Magnitude(q), kTolerance);
            Matrix3x3f back;
            // Going back to a matrix avoids the sign question, since q and -q give the same one.
            QuaternionToMatrix(q, back);
            ExpectMatrixNear(expected, back);
        }
}

TEST(Quaternion, FromToRotationTakesFromOntoTo)
{
    struct Case
    {
        Vector3f from, to;
    };
    // Lengths differ within most pairs, so only direction may count. The second and third pairs
    // are opposite and have no single turning axis, so the test checks where from lands and not
    // which quaternion was chosen.
    const Case cases[] = {
        { Vector3f(2, 0, 0), Vector3f(0, 0, 3) },  { Vector3f(1, 0, 0), Vector3f(-1, 0, 0) },
        { Vector3f(0, 1, 0), Vector3f(0, -5, 0) }, { Vector3f(1, 2, 3), Vector3f(-3, 1, 0.5F) },
        { Vector3f(0, 0, 1), Vector3f(0, 0, 1) },
    };
    for (const Case& c : cases)
    {
        const Quaternionf q = FromToQuaternion(c.from, c.to);
        EXPECT_NEAR(1.0F, Magnitude(q), kTolerance);
        ExpectVectorNear(Normalize(c.to), RotateVectorByQuat(q, Normalize(c.from)));
    }
    // A vector of length 0.000001 or zero has no usable direction, and the answer is the identity.
    EXPECT_EQ(Quaternionf::identity, FromToQuaternion(Vector3f(0, 0, 0.000001F), Vector3f::xAxis));
    EXPECT_EQ(Quaternionf::identity, FromToQuaternion(Vector3f::xAxis, Vector3f::zero));
}

TEST(Quaternion, LookRotation)
{
    Quaternionf q;
    // The forward vector need not have unit length: 5 along z already faces forward, so the result
    // is the identity with w = 1.
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(0, 0, 5), Vector3f::yAxis, &q));
    EXPECT_NEAR(1.0F, q.w, kTolerance);
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f::yAxis, &q));
    // The rotation takes zAxis to the forward direction, while yAxis stays up.
    ExpectVectorNear(Vector3f::xAxis, RotateVectorByQuat(q, Vector3f::zAxis));
    ExpectVectorNear(Vector3f::yAxis, RotateVectorByQuat(q, Vector3f::yAxis));

    // A forward vector parallel to up leaves no sideways axis, and a zero one has no direction at
    // all. Both are reported by a false result.
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 2, 0), Vector3f::yAxis, &q));
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f::zero, Vector3f::yAxis, &q));
}

TEST(Quaternion, Slerp)
{
    const Quaternionf a = Quaternionf::identity;
    const Quaternionf b = EulerToQuaternion(Vector3f(0, 0, 90 * kDeg2Rad));
    const Quaternionf expected = EulerToQuaternion(Vector3f(0, 0, 45 * kDeg2Rad));
    for (const Quaternionf& target : { b, -b }) // the same rotation either sign takes the short arc
    {
        const Quaternionf half = Slerp(a, target, 0.5F);
        // The dot product is taken without its absolute value, so the result must also have the
        // sign of the expected quaternion, even for -b.
        EXPECT_NEAR(1.0F, Dot(half, expected), kTolerance);
    }
    // Close rotations take the normalised linear blend.
    const Quaternionf close = EulerToQuaternion(Vector3f(0, 0, 10 * kDeg2Rad));
    const Quaternionf blended = Slerp(a, close, 0.5F);
    EXPECT_NEAR(1.0F, Magnitude(blended), kTolerance);
    // Halfway between two unit quaternions the normalised blend falls exactly on the bisector, so
    // it agrees with a true 5 degree turn.
    EXPECT_NEAR(1.0F, Dot(blended, EulerToQuaternion(Vector3f(0, 0, 5 * kDeg2Rad))), 1e-5F);
}

TEST(Quaternion, LerpTakesTheShortWayAndNormalises)
{
    const Quaternionf a = Quaternionf::identity;
    const Quaternionf b = EulerToQuaternion(Vector3f(0, 90 * kDeg2Rad, 0));
    const double s = std::sqrt(0.5);
    // Halfway between (0, 0, 0, 1) and (0, s, 0, s) in double, normalised.
    const double length = std::sqrt(0.25 * s * s + (0.5 + 0.5 * s) * (0.5 + 0.5 * s));
    // In numbers, s is about 0.7071 and length about 0.9239, which gives y = 0.3827 and w =
    // 0.9239, the sine and cosine of 22.5 degrees. For -b the sign has to be flipped before
    // blending to reach the same values.
    for (const Quaternionf& target : { b, -b })
    {
        const Quaternionf half = Lerp(a, target, 0.5F);
        EXPECT_NEAR(0.5 * s / length, half.y, kTolerance);
        EXPECT_NEAR((0.5 + 0.5 * s) / length, half.w, kTolerance);
        EXPECT_NEAR(1.0F, Magnitude(half), kTolerance);
    }
    // At 0 the start comes back exactly. At 1 the target comes back with its sign turned towards
    // a, so -b ends at b.
    EXPECT_EQ(a, Lerp(a, b, 0.0F));
    EXPECT_NEAR(1.0F, Dot(Lerp(a, -b, 1.0F), b), kTolerance);
}

TEST(Quaternion, NormalizeSafe)
{
    EXPECT_EQ(Quaternionf::identity, NormalizeSafe(Quaternionf(0, 0, 0, 0)));
    // A length of 5e-6 counts as zero: dividing by it would only magnify noise.
    EXPECT_EQ(Quaternionf::identity, NormalizeSafe(Quaternionf(0, 5e-6F, 0, 0)));
    // The length is sqrt(4 * 4) = 4, so each component becomes 0.5.
    const Quaternionf q = NormalizeSafe(Quaternionf(2, 2, 2, 2));
    EXPECT_FLOAT_EQ(0.5F, q.x);
    EXPECT_FLOAT_EQ(0.5F, q.w);
    EXPECT_FLOAT_EQ(-1.0F, NormalizeSafe(Quaternionf(0, 0, -3, 0)).z);
}

TEST(Quaternion, AxisAngleTurnsAboutTheAxis)
{
    struct Case
    {
        int axis;
        double radians;
    };
    const Vector3f axes[] = { Vector3f::xAxis, Vector3f::yAxis, Vector3f::zAxis };
    // The angles include zero, a negative one, one past pi and a full turn, where the half angle
    // leaves the first quadrant.
    const Case cases[] = { { 0, 0.0 }, { 0, 0.7 }, { 1, -2.5 }, { 2, kPI }, { 2, 4.0 }, { 1, 2 * kPI } };
    for (const Case& c : cases)
    {
        const Quaternionf q = AxisAngleToQuaternion(axes[c.axis], float(c.radians));
        EXPECT_NEAR(1.0F, Magnitude(q), kTolerance);
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        ExpectMatrixNear(RefRotation::About(c.axis, c.radians), m);
    }
    // A full turn is the identity rotation as the negated quaternion.
    EXPECT_NEAR(-1.0F, AxisAngleToQuaternion(Vector3f::yAxis, 2 * kPI).w, kTolerance);

    // About a slanted axis: the axis stays put and a perpendicular vector turns by the angle.
    const Vector3f axis = Normalize(Vector3f(1, 2, -2));
    const Quaternionf q = AxisAngleToQuaternion(axis, 1.1F);
    ExpectVectorNear(axis, RotateVectorByQuat(q, axis));
    // The cross product is perpendicular to axis but shorter than 1, because axis is not at a
    // right angle to xAxis. Without normalising, the cosine check below would fail.
    const Vector3f across = Normalize(Cross(axis, Vector3f::xAxis));
    const Vector3f turned = RotateVectorByQuat(q, across);
    EXPECT_NEAR(std::cos(1.1F), Dot(across, turned), kTolerance);
    // The cosine is the same for 1.1 and -1.1; the direction of the cross product is what fixes
    // the sense of the turn.
    ExpectVectorNear(axis * std::sin(1.1F), Cross(across, turned));
}

TEST(Quaternion, ScaledRotationMatrixScalesTheColumns)
{
    // The scales include negative factors, which mirror, and a zero, which flattens a column.
    const Vector3f scales[] = { Vector3f(1, 1, 1), Vector3f(2, -3, 0.5F), Vector3f(0, 4, -1) };
    const double radians = 0.9;
    const Quaternionf q = EulerToQuaternion(Vector3f(0, 0, float(radians)));
    const RefRotation rotation = RefRotation::About(2, radians);
    for (const Vector3f& scale : scales)
    {
        Matrix3x3f m;
        QuaternionScaleToMatrix(q, scale, m);
        RefRotation expected = rotation;
        // Scaling before rotating multiplies column 0 by scale.x, column 1 by scale.y and column 2
        // by scale.z. Rotating first would scale the rows instead.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                expected.m[row][column] *= scale[column];
        ExpectMatrixNear(expected, m);
        // The point is scaled first, then turned.
        const Vector3f point(0.5F, -1, 2);
        ExpectVectorNear(RotateVectorByQuat(q, Scale(point, scale)), m.MultiplyPoint3(point));
    }
}
