/*
 * Builds, multiplies and inverts 3x3 matrices and converts them from a view direction or to Euler
 * angles. The data is stored by columns, while the nine-value constructor takes its values row by
 * row. The setters overwrite the whole matrix and return it for chaining; the inversions and
 * LookRotationToMatrix report failure through their result and then leave the target unchanged.
 */
#include "math/Matrix3x3.h"
#include "math/MathConstants.h"
#include "math/Matrix4x4.h"

// Constant-initialised, so static initialisers in other files can already use it.
constinit const Matrix3x3f Matrix3x3f::identity(1, 0, 0, 0, 1, 0, 0, 0, 1);

Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
}

// Takes the dot product of v with each column, which for a pure rotation undoes the rotation.
Vector3f Matrix3x3f::MultiplyVector3Transpose(const Vector3f& v) const
{
    return Vector3f(m_Data[0] * v.x + m_Data[1] * v.y + m_Data[2] * v.z,
                    m_Data[3] * v.x + m_Data[4] * v.y + m_Data[5] * v.z,
                    m_Data[6] * v.x + m_Data[7] * v.y + m_Data[8] * v.z);
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    *this = identity;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    *this = Matrix3x3f();
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    *this = Matrix3x3f(scale.x, 0, 0, 0, scale.y, 0, 0, 0, scale.z);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxes(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    *this = Matrix3x3f(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    *this = Matrix3x3f(x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z);
    return *this;
}

// The axis must have unit length and the angle is in radians. A quarter turn about z has s = 1, c
// = 0 and t = 1, which gives the rows (0, -1, 0), (1, 0, 0), (0, 0, 1) and takes x to y.
Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float t = 1.0F - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    *this = Matrix3x3f(c + t * x * x, t * x * y - s * z, t * x * z + s * y, t * x * y + s * z, c + t * y * y,
                       t * y * z - s * x, t * x * z - s * y, t * y * z + s * x, c + t * z * z);
    return *this;
}

// Both vectors must have unit length, since their dot product is used directly as the cosine.
Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    const float e = Dot(from, to);
    // For nearly equal vectors the cross product vanishes, and the division by Dot(v, v) below
    // would approach 0 / 0.
    if (e > 0.999999F)
        return SetIdentity();
    if (e < -0.999999F)
    {
        // Any axis perpendicular to from gives the half turn: 2 a a^T - I.
        Vector3f axis = Cross(from, Vector3f::xAxis);
        // When from lies along x the first cross product is almost zero, so y supplies the axis
        // instead.
        if (SqrMagnitude(axis) < 1e-6F)
            axis = Cross(from, Vector3f::yAxis);
        axis = Normalize(axis);
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                Get(row, column) = 2.0F * axis[row] * axis[column] - (row == column ? 1.0F : 0.0F);
        return *this;
    }
    const Vector3f v = Cross(from, to);
    // Equals 1 / (1 + e), because Dot(v, v) is 1 - e * e for unit vectors. From x to y, e = 0, v =
    // (0, 0, 1) and h = 1, a quarter turn about z.
    const float h = (1.0F - e) / Dot(v, v);
    *this =
        Matrix3x3f(e + h * v.x * v.x, h * v.x * v.y - v.z, h * v.x * v.z + v.y, h * v.x * v.y + v.z, e + h * v.y * v.y,
                   h * v.y * v.z - v.x, h * v.x * v.z - v.y, h * v.y * v.z + v.x, e + h * v.z * v.z);
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& m)
{
    // Collected separately so that m may be this same matrix.
    Matrix3x3f product;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            product.Get(row, column) =
                Get(row, 0) * m.Get(0, column) + Get(row, 1) * m.Get(1, column) + Get(row, 2) * m.Get(2, column);
    *this = product;
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f full(*this);
    Matrix4x4f inverse;
    if (!full.Invert_Full(&inverse))
        return false;
    *this = Matrix3x3f(inverse);
    return true;
}

// The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a scale of (2,
// 1, 1) becomes (0.5, 1, 1).
bool Matrix3x3f::InvertTranspose()
{
    if (!Invert())
        return false;
    Transpose();
    return true;
}

bool LookRotationToMatrix(const Vector3f& viewVec, const Vector3f& upVec, Matrix3x3f* m)
{
    Vector3f z = viewVec;
    const float zLength = Magnitude(z);
    if (zLength < kEpsilon)
        return false;
    z /= zLength;

    // Fails below when up is near zero or parallel to the view. Up need not have unit length, but
    // its length scales the value compared with kEpsilon.
    Vector3f x = Cross(upVec, z);
    const float xLength = Magnitude(x);
    if (xLength < kEpsilon)
        return false;
    x /= xLength;

    const Vector3f y = Cross(z, x);
    if (std::fabs(SqrMagnitude(y) - 1.0F) > 1e-6F)
        return false;
    m->SetAxes(x, y, z);
    return true;
}

namespace
{
    // Keeps Euler angles in [0, 2 pi) without flipping values a hair below zero.
    float MakePositiveAngle(float angle)
    {
        // An angle of -1 becomes about 5.28, while -0.00005 stays as it is and does not jump to
        // nearly a full turn.
        if (angle < -0.0001F)
            return angle + kTwoPI;
        if (angle > 6.2830853F)
            return angle - kTwoPI;
        return angle;
    }
}

bool MatrixToEuler(const Matrix3x3f& matrix, Vector3f& v)
{
    const float m12 = matrix.Get(1, 2);
    bool unique = true;
    // Element (1, 2) is minus the sine of x. Away from its extremes the cosine of x is positive
    // and cancels out of both atan2 calls.
    if (m12 < 0.999F && m12 > -0.999F)
    {
        v.x = std::asin(-m12);
        v.y = std::atan2(matrix.Get(0, 2), matrix.Get(2, 2));
        v.z = std::atan2(matrix.Get(1, 0), matrix.Get(1, 1));
    }
    else if (m12 <= -0.999F)
    {
        // Near a quarter turn about x, the y and z angles turn about the same axis and only their
        // difference is determined. z is set to 0 and y takes it all. The limit of 0.999 snaps x
        // to 90 degrees from about 87.4.
        v.x = kHalfPI;
        v.y = std::atan2(matrix.Get(0, 1), matrix.Get(0, 0));
        v.z = 0.0F;
        unique = false;
    }
    else
    {
        v.x = -kHalfPI;
        // At the opposite extreme the sum of y and z is what remains, hence the changed sign.
        v.y = std::atan2(-matrix.Get(0, 1), matrix.Get(0, 0));
        v.z = 0.0F;
        unique = false;
    }
    v.x = MakePositiveAngle(v.x);
    v.y = MakePositiveAngle(v.y);
    v.z = MakePositiveAngle(v.z);
    return unique;
}
