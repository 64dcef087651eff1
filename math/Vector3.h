#pragma once
#include "math/MathConstants.h"
#include <cmath>

struct Vector3f
{
    float x, y, z;

    constexpr Vector3f() : x(0.0F), y(0.0F), z(0.0F) {}
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    explicit Vector3f(const float* v) : x(v[0]), y(v[1]), z(v[2]) {}

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector3f& operator+=(const Vector3f& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3f& operator-=(const Vector3f& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3f& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3f& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    Vector3f operator-() const { return Vector3f(-x, -y, -z); }
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
    static const Vector3f infinityVec;
};

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator*(const Vector3f& v, float s) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator*(float s, const Vector3f& v) { return v * s; }
inline Vector3f operator/(const Vector3f& v, float s) { return Vector3f(v.x / s, v.y / s, v.z / s); }

inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(Dot(v, v)); }
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
inline Vector3f Lerp(const Vector3f& from, const Vector3f& to, float t) { return to * t + from * (1.0F - t); }
inline Vector3f Abs(const Vector3f& v) { return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
// As std::fmin and std::fmax (a NaN operand loses to a number), but inlined: the library calls
// they compile to dominate bounds over a mesh's vertices. Written as a select of minss/maxss, so
// that a bounds loop has no branch to mispredict.
inline float MinIgnoringNaN(float a, float b)
{
    const float least = a < b ? a : b;
    return b != b ? a : least;
}
inline float MaxIgnoringNaN(float a, float b)
{
    const float most = a > b ? a : b;
    return b != b ? a : most;
}
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(MinIgnoringNaN(a.x, b.x), MinIgnoringNaN(a.y, b.y), MinIgnoringNaN(a.z, b.z));
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(MaxIgnoringNaN(a.x, b.x), MaxIgnoringNaN(a.y, b.y), MaxIgnoringNaN(a.z, b.z));
}

inline float InvSqrt(float x) { return 1.0F / std::sqrt(x); }

// A unit vector perpendicular to the unit vector n.
Vector3f OrthoNormalVectorFast(const Vector3f& n);
// Gram-Schmidt; degenerate inputs fall back to a perpendicular axis instead of NaN.
void OrthoNormalize(Vector3f* inU, Vector3f* inV);
void OrthoNormalize(Vector3f* inU, Vector3f* inV, Vector3f* inW);
// Normalises without overflow or underflow for any finite input; tiny vectors give (0, 1, 0)
// with an inverse length of 0.
Vector3f NormalizeRobust(const Vector3f& a, float& invOriginalLength);

float MoveTowards(float current, float target, float maxDelta);
Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance);
Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadians, float maxMagnitude);
Vector3f Slerp(const Vector3f& lhs, const Vector3f& rhs, float t);
