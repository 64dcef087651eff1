#include "math/Matrix4x4.h"
#include "math/MathConstants.h"
#include "math/Matrix3x3.h"
#include "math/MatrixKernels.h"
#include "math/Quaternion.h"
#include <cstring>

namespace
{
    constexpr float kIdentityData[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
}

constinit const Matrix4x4f Matrix4x4f::identity(kIdentityData);

Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
}

Vector3f Matrix4x4f::MultiplyPoint3(const Vector3f& v) const
{
    return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
                    m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
                    m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
}

Vector3f Matrix4x4f::MultiplyVector3(const Vector3f& v) const
{
    return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                    m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                    m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    std::memcpy(m_Data, kIdentityData, sizeof(m_Data));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    SetIdentity();
    Get(0, 3) = translation.x;
    Get(1, 3) = translation.y;
    Get(2, 3) = translation.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    SetIdentity();
    Get(0, 0) = scale.x;
    Get(1, 1) = scale.y;
    Get(2, 2) = scale.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix(rotation, *this);
    Get(0, 3) = position.x;
    Get(1, 3) = position.y;
    Get(2, 3) = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    SetTR(position, rotation);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) *= scale[column];
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix(Conjugate(rotation), *this);
    const Vector3f t = MultiplyVector3(position);
    Get(0, 3) = -t.x;
    Get(1, 3) = -t.y;
    Get(2, 3) = -t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = x[column];
        Get(1, column) = y[column];
        Get(2, column) = z[column];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    std::memset(m_Data, 0, sizeof(m_Data));
    Get(0, 0) = 2.0F / (right - left);
    Get(0, 3) = -(left + right) / (right - left);
    Get(1, 1) = 2.0F / (top - bottom);
    Get(1, 3) = -(bottom + top) / (top - bottom);
    Get(2, 2) = -2.0F / (zFar - zNear);
    Get(2, 3) = -(zNear + zFar) / (zFar - zNear);
    Get(3, 3) = 1.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovyDegrees, float aspect, float zNear, float zFar)
{
    const float cotangent = 1.0F / std::tan(fovyDegrees * (0.5F * kDeg2Rad));
    SetPerspectiveCotan(cotangent, zNear, zFar);
    Get(0, 0) = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    std::memset(m_Data, 0, sizeof(m_Data));
    const float depth = zNear - zFar;
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (zFar + zNear) / depth;
    Get(2, 3) = 2.0F * zFar * zNear / depth;
    Get(3, 2) = -1.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& m)
{
    MulMatrix4x4(this, &m, this);
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& v)
{
    Matrix4x4f translation;
    translation.SetTranslate(v);
    return *this *= translation;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& v)
{
    for (int row = 0; row < 4; ++row)
    {
        Get(row, 0) *= v.x;
        Get(row, 1) *= v.y;
        Get(row, 2) *= v.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    CopyMatrix4x4Transposed(this, this);
    return *this;
}

bool Matrix4x4f::Invert_Full(Matrix4x4f* out) const
{
    // Gauss-Jordan on [M | I] with partial pivoting.
    float work[4][8];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            work[row][column] = Get(row, column);
            work[row][column + 4] = row == column ? 1.0F : 0.0F;
        }
    for (int column = 0; column < 4; ++column)
    {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column]))
                pivot = row;
        if (work[pivot][column] == 0.0F)
        {
            std::memset(out->m_Data, 0, sizeof(out->m_Data));
            return false;
        }
        if (pivot != column)
            for (int k = 0; k < 8; ++k)
                std::swap(work[pivot][k], work[column][k]);
        const float invPivot = 1.0F / work[column][column];
        for (int k = 0; k < 8; ++k)
            work[column][k] *= invPivot;
        for (int row = 0; row < 4; ++row)
        {
            if (row == column)
                continue;
            const float factor = work[row][column];
            for (int k = 0; k < 8; ++k)
                work[row][k] -= factor * work[column][k];
        }
    }
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out->Get(row, column) = work[row][column + 4];
    return true;
}

bool Matrix4x4f::InvertAffine3D(Matrix4x4f* out) const
{
    const float m00 = Get(0, 0), m01 = Get(0, 1), m02 = Get(0, 2);
    const float m10 = Get(1, 0), m11 = Get(1, 1), m12 = Get(1, 2);
    const float m20 = Get(2, 0), m21 = Get(2, 1), m22 = Get(2, 2);

    // Positive and negative products summed apart lose less to cancellation.
    float positive = 0.0F, negative = 0.0F;
    const float products[6] = { m00 * m11 * m22,  m10 * m21 * m02,  m20 * m01 * m12,
                                -m20 * m11 * m02, -m10 * m01 * m22, -m00 * m21 * m12 };
    for (float p : products)
        (p >= 0.0F ? positive : negative) += p;
    const float det = positive + negative;
    if (det * det < 1e-25F)
    {
        std::memset(out->m_Data, 0, sizeof(out->m_Data));
        return false;
    }
    const float invDet = 1.0F / det;
    Matrix4x4f& r = *out;
    const Vector3f t = GetPosition();
    r.Get(0, 0) = (m11 * m22 - m21 * m12) * invDet;
    r.Get(0, 1) = -(m01 * m22 - m21 * m02) * invDet;
    r.Get(0, 2) = (m01 * m12 - m11 * m02) * invDet;
    r.Get(1, 0) = -(m10 * m22 - m20 * m12) * invDet;
    r.Get(1, 1) = (m00 * m22 - m20 * m02) * invDet;
    r.Get(1, 2) = -(m00 * m12 - m10 * m02) * invDet;
    r.Get(2, 0) = (m10 * m21 - m20 * m11) * invDet;
    r.Get(2, 1) = -(m00 * m21 - m20 * m01) * invDet;
    r.Get(2, 2) = (m00 * m11 - m10 * m01) * invDet;
    const Vector3f it = r.MultiplyVector3(t);
    r.Get(0, 3) = -it.x;
    r.Get(1, 3) = -it.y;
    r.Get(2, 3) = -it.z;
    r.Get(3, 0) = 0.0F;
    r.Get(3, 1) = 0.0F;
    r.Get(3, 2) = 0.0F;
    r.Get(3, 3) = 1.0F;
    return true;
}

void MultiplyMatrices3x4(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& res)
{
    Matrix4x4f product;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float sum = lhs.Get(row, 0) * rhs.Get(0, column) + lhs.Get(row, 1) * rhs.Get(1, column) +
                        lhs.Get(row, 2) * rhs.Get(2, column);
            if (column == 3)
                sum += lhs.Get(row, 3);
            product.Get(row, column) = sum;
        }
    product.Get(3, 3) = 1.0F;
    res = product;
}

bool CompareApproximately(const Matrix4x4f& lhs, const Matrix4x4f& rhs, float epsilon)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(lhs[i] - rhs[i]) < epsilon))
            return false;
    return true;
}

bool IsIdentity(const Matrix4x4f& m, float epsilon) { return CompareApproximately(m, Matrix4x4f::identity, epsilon); }

int ClassifyScale(const Matrix4x4f& m, float epsilon, float& uniformScale)
{
    const float lengths[3] = { Magnitude(m.GetAxisX()), Magnitude(m.GetAxisY()), Magnitude(m.GetAxisZ()) };
    const float minLength = std::fmin(lengths[0], std::fmin(lengths[1], lengths[2]));
    const float maxLength = std::fmax(lengths[0], std::fmax(lengths[1], lengths[2]));
    uniformScale = 1.0F;
    if (minLength >= 1.0F - epsilon && maxLength <= 1.0F + epsilon)
        return 1;
    if (minLength != 0.0F && maxLength / minLength < 1.0F + epsilon)
    {
        uniformScale = minLength;
        return 3;
    }
    return 5;
}

namespace
{
    template<bool kTranslate>
    void TransformStrided(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                          int count)
    {
        const unsigned char* src = reinterpret_cast<const unsigned char*>(in);
        unsigned char* dst = reinterpret_cast<unsigned char*>(out);
        for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
        {
            Vector3f v;
            std::memcpy(&v, src, sizeof(v));
            v = kTranslate ? m.MultiplyPoint3(v) : m.MultiplyVector3(v);
            std::memcpy(dst, &v, sizeof(v));
        }
    }
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    TransformStrided<true>(m, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                        int count)
{
    TransformStrided<true>(m, in, inStride, out, outStride, count);
}

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    TransformStrided<false>(m, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                        int count)
{
    TransformStrided<false>(m, in, inStride, out, outStride, count);
}
