#pragma once
#include "math/Vector3.h"

class Matrix4x4f;

// Column-major: element (row, column) at index row + 3 * column.
class Matrix3x3f
{
public:
    float m_Data[9];

    constexpr Matrix3x3f() : m_Data {} {}
    // Arguments row by row.
    constexpr Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                         float m22)
        : m_Data { m00, m10, m20, m01, m11, m21, m02, m12, m22 }
    {
    }
    // The upper-left 3x3 part.
    explicit Matrix3x3f(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    float Get(int row, int column) const { return m_Data[row + column * 3]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f MultiplyPoint3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    Vector3f MultiplyVector3Transpose(const Vector3f& v) const;

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    Matrix3x3f& SetScale(const Vector3f& scale);
    // Columns x, y, z.
    Matrix3x3f& SetAxes(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // Rows x, y, z.
    Matrix3x3f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // axis must be unit length.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // from and to must be unit length.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    Matrix3x3f& operator*=(const Matrix3x3f& m);
    Matrix3x3f& Transpose();
    // False when singular.
    bool Invert();
    bool InvertTranspose();

    static const Matrix3x3f identity;
};

// Columns right, up, view; false when view is too short or parallel to up.
bool LookRotationToMatrix(const Vector3f& viewVec, const Vector3f& upVec, Matrix3x3f* m);
// Angles of the rotation applied about z, then x, then y, each wrapped into [0, 2 pi).
// False at the gimbal poles (|m12| >= 0.999), where z is set to 0.
bool MatrixToEuler(const Matrix3x3f& matrix, Vector3f& v);
