/*
 * Checks the 4x4 matrix by comparing two routes to the same result, such as a product against two
 * point transforms in turn, or by hand-worked values. Rows and ExpectInverse serve the inversion
 * tests, and kSomeRotation supplies a rotation about all three axes so that mistakes are not
 * hidden by zeros in the matrix. Several tests reuse one output matrix across calls, so a later
 * call also has to overwrite what an earlier one left.
 */
#include "math/Matrix3x3.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include <gtest/gtest.h>

namespace
{
    // Writes through Get(row, column), so the literals read row by row whatever the storage order:
    // the sixth value, i = 5, goes to row 1, column 1. Expects sixteen values; a seventeenth would
    // address row 4.
    Matrix4x4f Rows(std::initializer_list<float> rowMajor)
    {
        Matrix4x4f m;
        int i = 0;
        for (float v : rowMajor)
        {
            m.Get(i / 4, i % 4) = v;
            ++i;
        }
        return m;
    }

    // Checks m * inverse against the identity in double precision.
    void ExpectInverse(const Matrix4x4f& m, const Matrix4x4f& inverse, double tolerance)
    {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
            {
                // Widening before each multiplication keeps the check's own rounding negligible,
                // so the tolerance measures the inverse.
                double sum = 0.0;
                for (int k = 0; k < 4; ++k)
                    sum += static_cast<double>(m.Get(row, k)) * inverse.Get(k, column);
                EXPECT_NEAR(row == column ? 1.0 : 0.0, sum, tolerance) << row << "," << column;
            }
    }

    const Quaternionf kSomeRotation = EulerToQuaternion(Vector3f(0.4F, 1.1F, -0.7F));
}

TEST(Matrix4x4, InvertFull)
{
    // The last row is not (0, 0, 0, 1), so an inverse that assumes an affine matrix would fail
    // here.
    const Matrix4x4f general = Rows({ 2, 0, 1, 3, 1, 4, 0, -1, 0, 1, 3, 2, 1, -2, 0, 5 });
    Matrix4x4f inverse;
    ASSERT_TRUE(general.Invert_Full(&inverse));
    ExpectInverse(general, inverse, 1e-5);

    // A zero first column needs a row swap, which the pivoting handles.
    const Matrix4x4f needsPivot = Rows({ 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 });
    ASSERT_TRUE(needsPivot.Invert_Full(&inverse));
    ExpectInverse(needsPivot, inverse, 1e-6);

    // The second row is twice the first. The output still holds the previous inverse, so the zeros
    // below show that a failed inversion clears it.
    const Matrix4x4f singular = Rows({ 1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1 });
    EXPECT_FALSE(singular.Invert_Full(&inverse));
    for (float v : inverse.m_Data)
        EXPECT_EQ(0.0F, v);
}

TEST(Matrix4x4, InvertAffine3D)
{
    Matrix4x4f trs, inverse;
    // The negative z scale mirrors the matrix, giving a determinant of 2 * 0.5 * -3 = -3, which
    // must still count as invertible.
    trs.SetTRS(Vector3f(3, -2, 7), kSomeRotation, Vector3f(2, 0.5F, -3));
    ASSERT_TRUE(trs.InvertAffine3D(&inverse));
    ExpectInverse(trs, inverse, 1e-5);

    // A zero scale on y flattens space, so no inverse exists and the output is cleared as in the
    // full inversion.
    trs.SetTRS(Vector3f(1, 2, 3), kSomeRotation, Vector3f(1, 0, 1));
    EXPECT_FALSE(trs.InvertAffine3D(&inverse));
    for (float v : inverse.m_Data)
        EXPECT_EQ(0.0F, v);
}

TEST(Matrix4x4, TRInverseUndoesTR)
{
    Matrix4x4f tr, inverse, product;
    const Vector3f position(4, -1, 2);
    tr.SetTR(position, kSomeRotation);
    inverse.SetTRInverse(position, kSomeRotation);
    product = inverse;
    product *= tr;
    EXPECT_TRUE(IsIdentity(product, 1e-5F));
    const Vector3f local(0.5F, 2, -3);
    const Vector3f world = tr.MultiplyPoint3(local);
    const Vector3f back = inverse.MultiplyPoint3(world);
    EXPECT_NEAR(local.x, back.x, 1e-5F);
    EXPECT_NEAR(local.z, back.z, 1e-5F);
}

TEST(Matrix4x4, ProjectionsMapNearAndFarPlanes)
{
    Matrix4x4f m;
    m.SetPerspective(90.0F, 2.0F, 1.0F, 100.0F);
    struct Case
    {
        float x, y, z, ndcX, ndcY, ndcZ;
    };
    // A 90 degree field of view: a point at y = -z is on the top edge; aspect 2 halves x.
    const Case perspective[] = { { 0, 1, -1, 0, 1, -1 }, { 2, 0, -1, 1, 0, -1 }, { 0, 0, -100, 0, 0, 1 } };
    for (const Case& c : perspective)
    {
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = m.Get(row, 0) * c.x + m.Get(row, 1) * c.y + m.Get(row, 2) * c.z + m.Get(row, 3);
        // The projected point needs the division by w. For (2, 0, -1) clip x is 2 / 2 = 1 and w is
        // -z = 1, giving 1 at the right edge.
        EXPECT_NEAR(c.ndcX, clip[0] / clip[3], 1e-5F);
        EXPECT_NEAR(c.ndcY, clip[1] / clip[3], 1e-5F);
        EXPECT_NEAR(c.ndcZ, clip[2] / clip[3], 1e-4F);
    }
    // The point (4, 0, -11) is the right, bottom, far corner of this volume, so it maps to (1, -1,
    // 1). An orthographic matrix leaves w at 1, so no division is needed.
    m.SetOrtho(-4, 4, 0, 2, 1, 11);
    const Vector3f corner = m.MultiplyPoint3(Vector3f(4, 0, -11));
    EXPECT_NEAR(1.0F, corner.x, 1e-6F);
    EXPECT_NEAR(-1.0F, corner.y, 1e-6F);
    EXPECT_NEAR(1.0F, corner.z, 1e-6F);
    EXPECT_EQ(1.0F, m.Get(3, 3));
}

TEST(Matrix4x4, ComposingHelpers)
{
    Matrix4x4f a, b, product, translated;
    a.SetTRS(Vector3f(1, 2, 3), kSomeRotation, Vector3f(2, 2, 2));
    b.SetTRS(Vector3f(-3, 0, 1), EulerToQuaternion(Vector3f(1, 0, 0)), Vector3f(1, 3, 1));
    b.Get(3, 0) = 9.0F; // ignored: the 3x4 product assumes affine inputs
    MultiplyMatrices3x4(a, b, product);
    const Vector3f p(0.3F, -2, 5);
    // The product applies b first and then a.
    const Vector3f expected = a.MultiplyPoint3(b.MultiplyPoint3(p));
    const Vector3f actual = product.MultiplyPoint3(p);
    EXPECT_NEAR(expected.x, actual.x, 1e-4F);
    EXPECT_NEAR(expected.y, actual.y, 1e-4F);
    // The 9 placed in b's last row must not reach the product, whose last row is set to (0, 0, 0,
    // 1).
    EXPECT_EQ(0.0F, product.Get(3, 0));
    EXPECT_EQ(1.0F, product.Get(3, 3));

    translated = a;
    // Translate acts in the matrix's local space: the offset is itself rotated and scaled by a, so
    // the origin lands where a sends (1, 0, 0).
    translated.Translate(Vector3f(1, 0, 0));
    const Vector3f moved = translated.MultiplyPoint3(Vector3f::zero);
    const Vector3f direct = a.MultiplyPoint3(Vector3f::xAxis);
    EXPECT_NEAR(direct.x, moved.x, 1e-5F);
    EXPECT_NEAR(direct.y, moved.y, 1e-5F);

    Matrix4x4f scaled = a;
    // Scale also acts before a, so the point (1, 1, 1) first becomes (1, 2, 3).
    scaled.Scale(Vector3f(1, 2, 3));
    const Vector3f viaScale = scaled.MultiplyPoint3(Vector3f(1, 1, 1));
    const Vector3f viaPoint = a.MultiplyPoint3(Vector3f(1, 2, 3));
    EXPECT_NEAR(viaPoint.z, viaScale.z, 1e-5F);
}

TEST(Matrix4x4, ClassifyScale)
{
    struct Case
    {
        Vector3f scale;
        int expected;
        float uniform;
    };
    // The second row differs from 1 by less than the 1e-5 tolerance and counts as unscaled. The
    // sign is not seen, so (-2, 2, 2) is classed with (2, 2, 2) and reports 2. Uneven scales
    // report a uniform factor of 1, and so does the all-zero scale even though its axes agree.
    const Case cases[] = { { Vector3f(1, 1, 1), 1, 1 }, { Vector3f(1, 1.000001F, 1), 1, 1 },
                           { Vector3f(2, 2, 2), 3, 2 }, { Vector3f(-2, 2, 2), 3, 2 },
                           { Vector3f(1, 2, 1), 5, 1 }, { Vector3f(0, 0, 0), 5, 1 } };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(5, 5, 5), kSomeRotation, c.scale);
        // No row expects -7, so a path that forgets to write the factor fails.
        float uniform = -7.0F;
        EXPECT_EQ(c.expected, ClassifyScale(m, 1e-5F, uniform)) << c.scale.x << " " << c.scale.y;
        EXPECT_NEAR(c.uniform, uniform, 1e-5F);
    }
}

TEST(Matrix4x4, TransformPointsWithAndWithoutTranslation)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(10, 20, 30), Quaternionf::identity, Vector3f(2, 3, 4));
    // Points interleaved with one unrelated float, which the strided forms skip and keep.
    float interleaved[8] = { 1, 1, 1, 99, 0, 0, 2, 99 };
    float points[8];
    // Strides are in bytes, 16 for three coordinates and the extra float. The second point's z is
    // 2 * 4 + 30 = 38, found at index 6.
    TransformPoints3x4(m, reinterpret_cast<const Vector3f*>(interleaved), 16, reinterpret_cast<Vector3f*>(points), 16,
                       2);
    EXPECT_EQ(12.0F, points[0]);
    EXPECT_EQ(38.0F, points[6]);
    // Runs in place and leaves out the translation, so z is only scaled: 1 * 4 = 4 and 2 * 4 = 8.
    TransformPoints3x3(m, reinterpret_cast<const Vector3f*>(interleaved), 16, reinterpret_cast<Vector3f*>(interleaved),
                       16, 2);
    EXPECT_EQ(4.0F, interleaved[2]);
    EXPECT_EQ(99.0F, interleaved[3]);
    EXPECT_EQ(8.0F, interleaved[6]);
    Vector3f packed[2] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0) };
    // The form without strides takes tightly packed points and must also allow the same array as
    // input and output.
    TransformPoints3x4(m, packed, packed, 2);
    EXPECT_EQ(Vector3f(12, 20, 30), packed[0]);
    EXPECT_EQ(Vector3f(10, 23, 30), packed[1]);
}
