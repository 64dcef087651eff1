/*
 * Checks rotation building, inversion and the basis setters of the 3x3 matrix, mostly through
 * identities: a rotation times its transpose and a matrix times its inverse must both give the
 * identity.
 */
#include "math/Matrix3x3.h"
#include "math/Matrix4x4.h"
#include <gtest/gtest.h>

TEST(Matrix3x3, FromToRotationIncludingOppositeVectors)
{
    struct Case
    {
        Vector3f from, to;
    };
    // Exactly opposite vectors have a zero cross product and so give no rotation axis; any
    // perpendicular one will do, which is why only the mapped vector and orthogonality are
    // checked. The fourth pair is nearly opposite, where that cross product is tiny.
    const Case cases[] = { { Vector3f::xAxis, Vector3f::yAxis },
                           { Vector3f::xAxis, -Vector3f::xAxis },
                           { Vector3f::yAxis, -Vector3f::yAxis },
                           { Normalize(Vector3f(1, 1, 0)), Normalize(Vector3f(-1, -1, 0.01F)) },
                           { Vector3f::zAxis, Vector3f::zAxis } };
    for (const Case& c : cases)
    {
        Matrix3x3f m;
        m.SetFromToRotation(c.from, c.to);
        const Vector3f mapped = m.MultiplyPoint3(c.from);
        EXPECT_NEAR(c.to.x, mapped.x, 1e-4F);
        EXPECT_NEAR(c.to.y, mapped.y, 1e-4F);
        EXPECT_NEAR(c.to.z, mapped.z, 1e-4F);
        // A rotation keeps lengths and is not a reflection.
        Matrix3x3f product = m;
        Matrix3x3f transposed = m;
        product *= transposed.Transpose();
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(Matrix3x3f::identity.m_Data[i], product.m_Data[i], 1e-4F);
    }
}

TEST(Matrix3x3, InvertAndInvertTranspose)
{
    Matrix3x3f m(2, 0, 1, 1, 3, 0, 0, 1, 4);
    Matrix3x3f inverse = m;
    // Invert works in place, so m is kept for the product.
    ASSERT_TRUE(inverse.Invert());
    Matrix3x3f product = m;
    product *= inverse;
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(Matrix3x3f::identity.m_Data[i], product.m_Data[i], 1e-6F);
    Matrix3x3f invTranspose = m;
    ASSERT_TRUE(invTranspose.InvertTranspose());
    EXPECT_FLOAT_EQ(inverse.Get(0, 1), invTranspose.Get(1, 0));

    // The second triple is twice the first, so the determinant is zero whether the triples are
    // rows or columns.
    Matrix3x3f singular(1, 2, 3, 2, 4, 6, 1, 1, 1);
    EXPECT_FALSE(singular.Invert());
}

TEST(Matrix3x3, BasisConstructors)
{
    Matrix3x3f axes, rows;
    // SetAxes stores the vectors as columns and SetBasisTransposed as rows, so the first vector's
    // y, 2, lands at (1, 0) and (0, 1) respectively.
    axes.SetAxes(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    rows.SetBasisTransposed(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    EXPECT_EQ(2.0F, axes.Get(1, 0));
    EXPECT_EQ(2.0F, rows.Get(0, 1));
    Matrix4x4f basis;
    basis.SetBasisTransposed(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    EXPECT_EQ(6.0F, basis.Get(1, 2));
    EXPECT_EQ(1.0F, basis.Get(3, 3));
    EXPECT_EQ(0.0F, basis.Get(0, 3));
    const Matrix3x3f upper(basis);
    EXPECT_EQ(rows.Get(2, 1), upper.Get(2, 1));
}
