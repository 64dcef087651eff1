#include "math/Quaternion.h"
#include "math/Matrix3x3.h"
#include "math/Matrix4x4.h"

constinit const Quaternionf Quaternionf::identity(0.0F, 0.0F, 0.0F, 1.0F);

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m)
{
    Matrix3x3f rotation;
    QuaternionToMatrix(q, rotation);
    m = Matrix4x4f(rotation);
}

void QuaternionScaleToMatrix(const Quaternionf& q, const Vector3f& scale, Matrix3x3f& m)
{
    QuaternionToMatrix(q, m);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) *= scale[column];
}

Quaternionf AxisAngleToQuaternion(const Vector3f& unitAxis, float radians)
{
    const float s = std::sin(radians * 0.5F);
    return Quaternionf(unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5F));
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q)
{
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0F)
    {
        float root = std::sqrt(trace + 1.0F);
        q.w = 0.5F * root;
        root = 0.5F / root;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * root;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * root;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * root;
    }
    else
    {
        static const int kNext[3] = { 1, 2, 0 };
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = kNext[i];
        const int k = kNext[j];
        float root = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0F);
        float* xyz[3] = { &q.x, &q.y, &q.z };
        *xyz[i] = 0.5F * root;
        root = 0.5F / root;
        q.w = (m.Get(k, j) - m.Get(j, k)) * root;
        *xyz[j] = (m.Get(j, i) + m.Get(i, j)) * root;
        *xyz[k] = (m.Get(k, i) + m.Get(i, k)) * root;
    }
    q = Normalize(q);
}

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    const Vector3f half = euler * 0.5F;
    const Quaternionf qx(std::sin(half.x), 0.0F, 0.0F, std::cos(half.x));
    const Quaternionf qy(0.0F, std::sin(half.y), 0.0F, std::cos(half.y));
    const Quaternionf qz(0.0F, 0.0F, std::sin(half.z), std::cos(half.z));
    return (qy * qx) * qz;
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    Vector3f euler;
    MatrixToEuler(m, euler);
    return euler;
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    const float fromLength = Magnitude(from);
    const float toLength = Magnitude(to);
    if (fromLength < kEpsilon || toLength < kEpsilon)
        return Quaternionf::identity;
    Matrix3x3f m;
    m.SetFromToRotation(from / fromLength, to / toLength);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}

bool LookRotationToQuaternion(const Vector3f& viewVec, const Vector3f& upVec, Quaternionf* res)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(viewVec, upVec, &m))
        return false;
    MatrixToQuaternion(m, *res);
    return true;
}

bool LookRotationOrTurnToQuaternion(const Vector3f& viewVec, const Vector3f& upVec, Quaternionf* res)
{
    if (LookRotationToQuaternion(viewVec, upVec, res))
        return true;
    const float length = Magnitude(viewVec);
    if (!(length > kEpsilon))
        return false;
    Matrix3x3f m;
    m.SetFromToRotation(Vector3f::zAxis, viewVec / length);
    MatrixToQuaternion(m, *res);
    return true;
}

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& inB, float t)
{
    Quaternionf b = inB;
    float d = Dot(a, b);
    // The shorter of the two arcs between the same rotations.
    if (d < 0.0F)
    {
        b = -b;
        d = -d;
    }
    if (d >= 0.95F)
        return Normalize(a * (1.0F - t) + b * t);
    const float theta = std::acos(d);
    return (a * std::sin((1.0F - t) * theta) + b * std::sin(t * theta)) / std::sin(theta);
}

Quaternionf Lerp(const Quaternionf& a, const Quaternionf& inB, float t)
{
    const Quaternionf b = Dot(a, inB) < 0.0F ? -inB : inB;
    return Normalize(
        Quaternionf(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t));
}
