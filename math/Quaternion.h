#pragma once
#include "math/Matrix3x3.h"
#include "math/Vector3.h"

class Matrix4x4f;

struct Quaternionf
{
    float x, y, z, w;

    constexpr Quaternionf() : x(0.0F), y(0.0F), z(0.0F), w(1.0F) {}
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }

    static const Quaternionf identity;
};

inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Quaternionf operator-(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, -q.w); }
inline Quaternionf operator*(const Quaternionf& q, float s) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
inline Quaternionf operator*(float s, const Quaternionf& q) { return q * s; }
inline Quaternionf operator/(const Quaternionf& q, float s) { return Quaternionf(q.x / s, q.y / s, q.z / s, q.w / s); }
// Hamilton product: rhs is applied first.
inline Quaternionf operator*(const Quaternionf& lhs, const Quaternionf& rhs)
{
    return Quaternionf(lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                       lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                       lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                       lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z);
}

inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(Dot(q, q)); }
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }
inline Quaternionf Inverse(const Quaternionf& q) { return Conjugate(q) / Dot(q, q); }
// Divides by the length with no guard against zero.
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }
// The identity when the length is below the vector epsilon.
inline Quaternionf NormalizeSafe(const Quaternionf& q)
{
    const float length = Magnitude(q);
    if (length < kEpsilon)
        return Quaternionf::identity;
    return q / length;
}

inline void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m)
{
    const float x2 = q.x * 2.0F, y2 = q.y * 2.0F, z2 = q.z * 2.0F;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    m = Matrix3x3f(1.0F - (yy + zz), xy - wz, xz + wy, xy + wz, 1.0F - (xx + zz), yz - wx, xz - wy, yz + wx,
                   1.0F - (xx + yy));
}

// Rotates v by a unit quaternion. Inline, so the matrix stays in registers: built in memory by one
// call and read back by another, every read of it waited on the stores it spans.
inline Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    return m.MultiplyPoint3(v);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m);
// R(q) * S(scale): the rotation matrix of a unit quaternion with its columns scaled.
void QuaternionScaleToMatrix(const Quaternionf& q, const Vector3f& scale, Matrix3x3f& m);
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q);

// The rotation by radians about a unit axis: (axis sin(radians / 2), cos(radians / 2)).
Quaternionf AxisAngleToQuaternion(const Vector3f& unitAxis, float radians);

// Radians; the rotation about z comes first, then x, then y.
Quaternionf EulerToQuaternion(const Vector3f& euler);
Vector3f QuaternionToEuler(const Quaternionf& q);

// The identity when either vector is shorter than the vector epsilon.
Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);
bool LookRotationToQuaternion(const Vector3f& viewVec, const Vector3f& upVec, Quaternionf* res);
// The look rotation, or where the up hint is of no use the shortest turn of the z axis onto the view
// vector; false, with the result untouched, for a view vector not longer than the vector epsilon.
bool LookRotationOrTurnToQuaternion(const Vector3f& viewVec, const Vector3f& upVec, Quaternionf* res);

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t);
// Component-wise along the shorter way (b negated when the dot product is negative), then normalised.
Quaternionf Lerp(const Quaternionf& a, const Quaternionf& b, float t);
