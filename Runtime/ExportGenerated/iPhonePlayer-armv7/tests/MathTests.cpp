/*
 * Calls the native functions behind the managed Mathf, Quaternion, Vector3, Matrix4x4 and Bounds
 * types and compares them with values worked out by hand. The structs go in by pointer, as the
 * managed side passes them, and results come back by value or through out pointers. Comparisons
 * are exact where a function must return a fixed value or leave its output alone, and use a
 * tolerance where rounding enters. The tests share only the helpers below and can run in any
 * order. LookRotation also captures the log, because a bad direction is reported there.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/Math.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "math/Color.h"
#include "math/MathConstants.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
    // Compares component by component, so q and -q, which turn a vector alike, do not match. The
    // tests therefore also fix the sign a function returns.
    void ExpectNear(const Quaternionf& expected, const Quaternionf& actual, float tolerance = 1e-6F)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
        EXPECT_NEAR(expected.w, actual.w, tolerance);
    }

    void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-6F)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
    }

    // Sine and cosine of 45 degrees. A quaternion holds those of half its turn, so (0, k, 0, k) is
    // a quarter turn about y.
    const float kHalfSqrt2 = static_cast<float>(std::sqrt(0.5));
}

TEST(MathBindings, PowersOfTwo)
{
    struct Case
    {
        int32_t value;
        int32_t next;
        int32_t closest;
        bool isPower;
    };
    // The functions work on the 32-bit pattern. For 5, the power 4 is 1 away and 8 is 3 away, so 4
    // is closest. The power after (1 << 30) + 1 is 1 << 31, which reads as the smallest int. The
    // pattern of -5 lies just under 2^32, so both roundings wrap to 0. Zero counts as a power.
    const Case cases[] = {
        { 0, 0, 0, true },
        { 1, 1, 1, true },
        { 5, 8, 4, false },
        { 6, 8, 8, false }, // a tie goes up
        { 8, 8, 8, true },
        { 1000, 1024, 1024, false },
        { (1 << 30) + 1, std::numeric_limits<int32_t>::min(), 1 << 30, false },
        { -5, 0, 0, false },
        // The pattern minus 1 is the largest int, so the smallest int is its own next power.
        { std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
          true },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.next, VarurIzorov_Mathf_NextPowerOfTwo(c.value)) << c.value;
        EXPECT_EQ(c.closest, VarurIzorov_Mathf_ClosestPowerOfTwo(c.value)) << c.value;
        EXPECT_EQ(c.isPower, VarurIzorov_Mathf_IsPowerOfTwo(c.value)) << c.value;
    }
}

TEST(MathBindings, AxisAngleBuild)
{
    // The length 2 axis shows that the axis is normalised; the one of length 1e-6 counts as no
    // axis at all.
    const Vector3f up(0, 1, 0), longUp(0, 2, 0), none(0, 0, 0), tiny(0, 0.000001F, 0);
    const Quaternionf quarter(0, kHalfSqrt2, 0, kHalfSqrt2);
    ExpectNear(quarter, VarurIzorov_Quaternion_INTERNAL_CALL_AngleAxis(90, &up));
    ExpectNear(quarter, VarurIzorov_Quaternion_INTERNAL_CALL_AngleAxis(90, &longUp));
    // AxisAngle takes radians after the axis, while AngleAxis takes degrees before it.
    ExpectNear(quarter, VarurIzorov_Quaternion_INTERNAL_CALL_AxisAngle(&longUp, kPI / 2));
    // An axis without a direction gives exactly the identity, not the NaNs a division by its
    // length would bring.
    EXPECT_EQ(Quaternionf::identity, VarurIzorov_Quaternion_INTERNAL_CALL_AngleAxis(90, &none));
    EXPECT_EQ(Quaternionf::identity, VarurIzorov_Quaternion_INTERNAL_CALL_AxisAngle(&tiny, 1.0F));
}

TEST(MathBindings, AxisAngleSplit)
{
    struct Case
    {
        Quaternionf q;
        Vector3f axis;
        float angle;
    };
    // The angle is twice the arc cosine of w: in the last row w is 0, so the half angle is 90
    // degrees and the turn is pi, with the minus sign kept in the axis.
    const Case cases[] = {
        { Quaternionf(0, kHalfSqrt2, 0, kHalfSqrt2), Vector3f(0, 1, 0), kPI / 2 },
        { Quaternionf(0, 2, 0, 2), Vector3f(0, 1, 0), kPI / 2 }, // normalised first
        { Quaternionf::identity, Vector3f(1, 0, 0), 0 }, // no turn: the x axis
        { Quaternionf(0, 0, 0, 0), Vector3f(1, 0, 0), 0 }, // too short: the identity
        { Quaternionf(0, 0, -1, 0), Vector3f(0, 0, -1), kPI },
    };
    for (const Case& c : cases)
    {
        Vector3f axis;
        // No row expects -1, so a call that leaves the angle unwritten fails.
        float angle = -1;
        VarurIzorov_Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad(&c.q, &axis, &angle);
        ExpectNear(c.axis, axis, 1e-5F);
        EXPECT_NEAR(c.angle, angle, 1e-5F);
    }
}

TEST(MathBindings, InterpolationClampsItsParameter)
{
    const Quaternionf from = Quaternionf::identity;
    const Quaternionf to(0, kHalfSqrt2, 0, kHalfSqrt2);
    // Past the end, 1.5 must give the same as 1; further down, -2 must give the start.
    for (float t : { 1.5F, 1.0F })
    {
        ExpectNear(to, VarurIzorov_Quaternion_INTERNAL_CALL_Slerp(&from, &to, t));
        ExpectNear(to, VarurIzorov_Quaternion_INTERNAL_CALL_Lerp(&from, &to, t));
    }
    ExpectNear(from, VarurIzorov_Quaternion_INTERNAL_CALL_Slerp(&from, &to, -2.0F));
    ExpectNear(from, VarurIzorov_Quaternion_INTERNAL_CALL_Lerp(&from, &to, -2.0F));
    // Unclamped, 1.5 of a quarter turn about y is 135 degrees.
    const float a = 135.0F * kDeg2Rad / 2;
    ExpectNear(Quaternionf(0, std::sin(a), 0, std::cos(a)),
               VarurIzorov_Quaternion_INTERNAL_CALL_UnclampedSlerp(&from, &to, 1.5F), 1e-5F);

    const Vector3f x(2, 0, 0), z(0, 0, 4);
    // The parameter 3 is clamped to 1, so the result is the target with its own length of 4.
    ExpectNear(z, VarurIzorov_Vector3_INTERNAL_CALL_Slerp(&x, &z, 3.0F), 1e-5F);
    // Halfway between lengths 2 and 4 the length is 3, and equal x and z put the direction at 45
    // degrees. A plain linear blend would give (1, 0, 2) and fail both checks.
    const Vector3f half = VarurIzorov_Vector3_INTERNAL_CALL_Slerp(&x, &z, 0.5F);
    EXPECT_NEAR(3.0F, Magnitude(half), 1e-5F) << "the length is interpolated linearly";
    EXPECT_NEAR(half.x, half.z, 1e-5F);
}

TEST(MathBindings, InverseIsTheConjugate)
{
    // The squared length is 1 + 4 + 9 + 16 = 30, and a full inverse would divide by it. Only x, y
    // and z are negated here, so the result undoes the turn only for unit quaternions.
    const Quaternionf q(1, -2, 3, 4);
    const Quaternionf inverse = VarurIzorov_Quaternion_INTERNAL_CALL_Inverse(&q);
    EXPECT_EQ(Quaternionf(-1, 2, -3, 4), inverse);
    const Quaternionf zero(0, 0, 0, 1);
    // -0 compares equal to 0, so only the sign bit can show that x was negated.
    EXPECT_TRUE(std::signbit(VarurIzorov_Quaternion_INTERNAL_CALL_Inverse(&zero).x)) << "sign bits are flipped";
}

TEST(MathBindings, LookRotation)
{
    // The last two lie on either side of the length limit: 1e-6 is refused, 1e-5 is accepted.
    const Vector3f up(0, 1, 0), right(1, 0, 0), zero(0, 0, 0), tiny(0, 0, 0.000001F), shortest(0, 0, 0.00001F);
    LogCapture log;
    ExpectNear(Quaternionf(0, kHalfSqrt2, 0, kHalfSqrt2),
               VarurIzorov_Quaternion_INTERNAL_CALL_LookRotation(&right, &up));
    EXPECT_EQ(0U, log.Count());

    // Forward along the up hint: the shortest arc from z onto forward, here a quarter turn about -x.
    const Quaternionf alongUp = VarurIzorov_Quaternion_INTERNAL_CALL_LookRotation(&up, &up);
    ExpectNear(Quaternionf(-kHalfSqrt2, 0, 0, kHalfSqrt2), alongUp, 1e-5F);
    // Checked by its effect too: the rotation must carry z onto the forward vector.
    ExpectNear(up, RotateVectorByQuat(alongUp, Vector3f(0, 0, 1)), 1e-5F);
    EXPECT_EQ(0U, log.Count());

    // Each of the two directions gives the identity and adds one log entry, hence the count of 2
    // below.
    for (const Vector3f* forward : { &zero, &tiny })
    {
        EXPECT_EQ(Quaternionf::identity, VarurIzorov_Quaternion_INTERNAL_CALL_LookRotation(forward, &up));
    }
    // An assertion that ends the test, because the first entry is read below and must exist.
    ASSERT_EQ(2U, log.Count());
    // 1e-05 itself is long enough for the up hint: no fallback, no report.
    EXPECT_EQ(Quaternionf::identity, VarurIzorov_Quaternion_INTERNAL_CALL_LookRotation(&shortest, &up));
    EXPECT_EQ(2U, log.Count());
    const LogCapture::Entry entry = log.Entries()[0];
    // Text, mode, file and line are all fixed, so a change to any of them in the report shows up
    // here.
    EXPECT_EQ("Look rotation viewing vector is zero", entry.message);
    EXPECT_EQ(kLogInfo, entry.mode);
    EXPECT_EQ("Runtime/ExportGenerated/iPhonePlayer-armv7/Math", entry.file);
    EXPECT_EQ(53, entry.line);
}

TEST(MathBindings, EulerAndFromTo)
{
    const Vector3f euler(0, kPI / 2, 0);
    const Quaternionf q = VarurIzorov_Quaternion_INTERNAL_CALL_Internal_FromEulerRad(&euler);
    ExpectNear(Vector3f(1, 0, 0), RotateVectorByQuat(q, Vector3f(0, 0, 1)), 1e-6F);
    // Same rotation with length 2: the conversion back to angles has to normalise first.
    const Quaternionf doubled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
    ExpectNear(euler, VarurIzorov_Quaternion_INTERNAL_CALL_Internal_ToEulerRad(&doubled), 1e-5F);

    // Lengths 3 and 5 show that only directions count. Turning z onto x is the same quarter turn
    // as q.
    const Vector3f from(0, 0, 3), to(5, 0, 0), none(0, 0, 0.000001F);
    ExpectNear(q, VarurIzorov_Quaternion_INTERNAL_CALL_FromToRotation(&from, &to), 1e-6F);
    EXPECT_EQ(Quaternionf::identity, VarurIzorov_Quaternion_INTERNAL_CALL_FromToRotation(&from, &none));
}

TEST(MathBindings, Matrices)
{
    Matrix4x4f singular;
    // Zero scale along y makes the determinant 0, so there is no inverse.
    singular.SetScale(Vector3f(1, 0, 1));
    Matrix4x4f result;
    // Starts as the identity, so the zeros checked below prove that a failed inversion still
    // writes its result.
    result.SetIdentity();
    EXPECT_FALSE(VarurIzorov_Matrix4x4_INTERNAL_CALL_Invert(&singular, &result));
    const Matrix4x4f inverse = VarurIzorov_Matrix4x4_INTERNAL_CALL_Inverse(&singular);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(0.0F, result[i]) << i;
        EXPECT_EQ(0.0F, inverse[i]) << i;
    }

    const Vector3f position(1, 2, 3), scale(2, 2, 2);
    const Quaternionf rotation(0, kHalfSqrt2, 0, kHalfSqrt2);
    const Matrix4x4f trs = VarurIzorov_Matrix4x4_INTERNAL_CALL_TRS(&position, &rotation, &scale);
    // Scale comes first, then rotation, then position: (0, 0, 1) becomes (0, 0, 2), turns to (2,
    // 0, 0) and moves to (3, 2, 3).
    ExpectNear(Vector3f(3, 2, 3), trs.MultiplyPoint3(Vector3f(0, 0, 1)), 1e-6F);
    Matrix4x4f inPlace = trs;
    EXPECT_TRUE(VarurIzorov_Matrix4x4_INTERNAL_CALL_Invert(&inPlace, &inPlace)) << "source and result may be one";
    ExpectNear(Vector3f(0, 0, 1), inPlace.MultiplyPoint3(Vector3f(3, 2, 3)), 1e-6F);

    const Matrix4x4f transposed = VarurIzorov_Matrix4x4_INTERNAL_CALL_Transpose(&trs);
    EXPECT_EQ(trs.Get(0, 3), transposed.Get(3, 0));
    EXPECT_EQ(trs.Get(2, 1), transposed.Get(1, 2));

    Matrix4x4f nearIdentity;
    nearIdentity.SetIdentity();
    // The two values bracket the tolerance of the identity test: 9e-6 passes, 2e-5 does not.
    nearIdentity.Get(1, 2) = 0.000009F;
    EXPECT_TRUE(VarurIzorov_Matrix4x4_get_isIdentity(&nearIdentity));
    nearIdentity.Get(1, 2) = 0.00002F;
    EXPECT_FALSE(VarurIzorov_Matrix4x4_get_isIdentity(&nearIdentity));

    // Width 4 gives 2 / 4 = 0.5. Depth 10 gives -2 / 10 = -0.2 and the offset -(10.5 + 0.5) / 10 =
    // -1.1.
    const Matrix4x4f ortho = VarurIzorov_Matrix4x4_Ortho(-2, 2, -1, 1, 0.5F, 10.5F);
    EXPECT_FLOAT_EQ(0.5F, ortho.Get(0, 0));
    EXPECT_FLOAT_EQ(-0.2F, ortho.Get(2, 2));
    EXPECT_FLOAT_EQ(-1.1F, ortho.Get(2, 3));
    // The cotangent of 45 degrees is 1, divided by the aspect 2 for x. Near 1 and far 3 give -(3 +
    // 1) / 2 = -2 and -2 * 3 * 1 / 2 = -3.
    const Matrix4x4f perspective = VarurIzorov_Matrix4x4_Perspective(90, 2, 1, 3);
    EXPECT_NEAR(0.5F, perspective.Get(0, 0), 1e-6F);
    EXPECT_NEAR(1.0F, perspective.Get(1, 1), 1e-6F);
    EXPECT_FLOAT_EQ(-2.0F, perspective.Get(2, 2));
    EXPECT_FLOAT_EQ(-3.0F, perspective.Get(2, 3));
    EXPECT_EQ(-1.0F, perspective.Get(3, 2));
    EXPECT_EQ(0.0F, perspective.Get(3, 3));
}

TEST(MathBindings, Bounds)
{
    // Centre and half size, so the box runs from -1 to 1 on each axis.
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // Lies exactly on the x and z limits: the surface counts as inside.
    const Vector3f onFace(1, 0.5F, -1), outside(3, 0, 0);
    EXPECT_TRUE(VarurIzorov_Bounds_INTERNAL_CALL_Internal_Contains(&box, &onFace));
    EXPECT_FALSE(VarurIzorov_Bounds_INTERNAL_CALL_Internal_Contains(&box, &outside));
    // A NaN coordinate fails none of the comparisons; the other axes still decide.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3f nanInside(nan, 0.5F, 0), nanOutside(nan, 3, 0), allNaN(nan, nan, nan);
    EXPECT_TRUE(VarurIzorov_Bounds_INTERNAL_CALL_Internal_Contains(&box, &nanInside));
    EXPECT_FALSE(VarurIzorov_Bounds_INTERNAL_CALL_Internal_Contains(&box, &nanOutside));
    EXPECT_TRUE(VarurIzorov_Bounds_INTERNAL_CALL_Internal_Contains(&box, &allNaN));
    EXPECT_EQ(0.0F, VarurIzorov_Bounds_INTERNAL_CALL_Internal_SqrDistance(&box, &onFace));
    // From the face at x = 1 to x = 3 is 2, squared 4.
    EXPECT_EQ(4.0F, VarurIzorov_Bounds_INTERNAL_CALL_Internal_SqrDistance(&box, &outside));

    float distance = 7;
    const Ray hit(Vector3f(-4, 0, 0), Vector3f(1, 0, 0)), miss(Vector3f(-4, 5, 0), Vector3f(1, 0, 0));
    // The miss has to run first: it must leave the 7 alone, and the hit then overwrites it.
    EXPECT_FALSE(VarurIzorov_Bounds_INTERNAL_CALL_Internal_IntersectRay(&miss, &box, &distance));
    EXPECT_EQ(7.0F, distance);
    EXPECT_TRUE(VarurIzorov_Bounds_INTERNAL_CALL_Internal_IntersectRay(&hit, &box, &distance));
    // The ray starts at x = -4 and enters at the face x = -1.
    EXPECT_EQ(3.0F, distance);
}

TEST(MathBindings, VectorTurnsAndOrthoNormalisation)
{
    const Vector3f current(2, 0, 0), target(0, 0, 4);
    // The vectors are pi / 2 apart, so a limit of pi / 4 stops halfway. The length may change by 1
    // at most, from 2 towards 4, which gives 3.
    const Vector3f turned = VarurIzorov_Vector3_INTERNAL_CALL_RotateTowards(&current, &target, kPI / 4, 1.0F);
    EXPECT_NEAR(3.0F, Magnitude(turned), 1e-5F);
    EXPECT_NEAR(turned.x, turned.z, 1e-5F);

    // Works in place and in order: the normal keeps its direction, the tangent loses its y part,
    // and the binormal loses its y and x parts, leaving z.
    Vector3f normal(0, 3, 0), tangent(1, 1, 0), binormal(1, 1, 1);
    VarurIzorov_Vector3_INTERNAL_CALL_Internal_OrthoNormalize3(&normal, &tangent, &binormal);
    ExpectNear(Vector3f(0, 1, 0), normal);
    ExpectNear(Vector3f(1, 0, 0), tangent);
    ExpectNear(Vector3f(0, 0, 1), binormal);
    // A zero normal still yields a unit pair at right angles. Which directions are picked is left
    // open.
    Vector3f zeroNormal(0, 0, 0), parallel(0, 0, 2);
    VarurIzorov_Vector3_INTERNAL_CALL_Internal_OrthoNormalize2(&zeroNormal, &parallel);
    EXPECT_NEAR(1.0F, Magnitude(zeroNormal), 1e-6F);
    EXPECT_NEAR(1.0F, Magnitude(parallel), 1e-6F);
    EXPECT_NEAR(0.0F, Dot(zeroNormal, parallel), 1e-6F);
}

TEST(MathBindings, ColourCurvesAndNoise)
{
    // Exact equality, because the binding must hand on the engine function's result unchanged.
    EXPECT_EQ(GammaToLinearSpace(0.5F), VarurIzorov_Mathf_GammaToLinearSpace(0.5F));
    EXPECT_EQ(LinearToGammaSpace(0.25F), VarurIzorov_Mathf_LinearToGammaSpace(0.25F));
    // Whole coordinates are lattice points, where the result is about 0.465 and not 0.
    EXPECT_FLOAT_EQ(0.69F / 1.483F, VarurIzorov_Mathf_PerlinNoise(3, 4)) << "0 noise on the lattice";
}
