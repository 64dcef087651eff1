#pragma once
#include "math/Vector3.h"
#include <cstddef>

class Matrix3x3f;
struct Quaternionf;

// Column-major: element (row, column) at index row + 4 * column; translation in elements 12, 13, 14.
// Points are column vectors multiplied on the right (p' = M * p), so A * B applies B first.
class Matrix4x4f
{
public:
    float m_Data[16];

    constexpr Matrix4x4f() : m_Data {} {}
    explicit constexpr Matrix4x4f(const float data[16]) : m_Data {}
    {
        for (int i = 0; i < 16; ++i)
            m_Data[i] = data[i];
    }
    explicit Matrix4x4f(const Matrix3x3f& m);

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    float Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return Vector3f(m_Data + 0); }
    Vector3f GetAxisY() const { return Vector3f(m_Data + 4); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data + 8); }
    Vector3f GetPosition() const { return Vector3f(m_Data + 12); }

    // Through the 3x4 part (rotation, scale, translation) and through the 3x3 part only.
    Vector3f MultiplyPoint3(const Vector3f& v) const;
    Vector3f MultiplyVector3(const Vector3f& v) const;

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    Matrix4x4f& SetScale(const Vector3f& scale);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // World to local of a frame at position with rotation.
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    Matrix4x4f& SetPerspective(float fovyDegrees, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);

    Matrix4x4f& operator*=(const Matrix4x4f& m);
    // this * translation(v) and this * scale(v).
    Matrix4x4f& Translate(const Vector3f& v);
    Matrix4x4f& Scale(const Vector3f& v);
    Matrix4x4f& Transpose();

    // General inverse; false when singular, and out is then all zeros.
    bool Invert_Full(Matrix4x4f* out) const;
    // Inverse of an affine matrix; false (out all zeros) when its 3x3 part is singular.
    bool InvertAffine3D(Matrix4x4f* out) const;

    static const Matrix4x4f identity;
};

// Product of two affine matrices; the last row is set to 0, 0, 0, 1.
void MultiplyMatrices3x4(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& res);

bool CompareApproximately(const Matrix4x4f& lhs, const Matrix4x4f& rhs, float epsilon);
bool IsIdentity(const Matrix4x4f& m, float epsilon);

// 1 when the axes have no scale, 3 for a uniform scale (written to uniformScale), 5 otherwise.
// uniformScale is 1 unless the scale is uniform.
int ClassifyScale(const Matrix4x4f& m, float epsilon, float& uniformScale);

// The point forms use the 3x4 part, the 3x3 forms only the rotation and scale. Strides in bytes.
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                        int count);
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                        int count);
