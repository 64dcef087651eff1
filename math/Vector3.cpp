/*
 * Moves, turns and orthogonalises three-component vectors, with fallbacks for inputs that have no
 * usable direction. Lengths or components are compared with kEpsilon before dividing, and a
 * missing direction is replaced by a fixed or a perpendicular axis. RotateTowards and Slerp split
 * their inputs into length and direction, turn the direction with a rotation matrix and scale it
 * back. Nearly parallel or very short inputs take a straight-line path instead.
 */
#include "math/Vector3.h"
#include "math/Matrix3x3.h"
#include <limits>

// Constant-initialised, so other files' static initialisers may use them.

constinit const Vector3f Vector3f::zero(0.0F, 0.0F, 0.0F);
constinit const Vector3f Vector3f::one(1.0F, 1.0F, 1.0F);
constinit const Vector3f Vector3f::xAxis(1.0F, 0.0F, 0.0F);
constinit const Vector3f Vector3f::yAxis(0.0F, 1.0F, 0.0F);
constinit const Vector3f Vector3f::zAxis(0.0F, 0.0F, 1.0F);
constinit const Vector3f Vector3f::infinityVec(std::numeric_limits<float>::infinity(),
                                               std::numeric_limits<float>::infinity(),
                                               std::numeric_limits<float>::infinity());

Vector3f OrthoNormalVectorFast(const Vector3f& n)
{
    constexpr float kSqrtHalf = 0.70710677F;
    // Picks the plane in which unit n has at least about half of its squared length, so the
    // inverse root never divides by zero: (0, 0, 1) takes this branch and gives (0, -1, 0).
    if (std::fabs(n.z) > kSqrtHalf)
    {
        const float k = InvSqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0F, -n.z * k, n.y * k);
    }
    const float k = InvSqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0F);
}

namespace
{
    // Normalises v in place; false (v unchanged) when it is too short to have a direction.
    bool NormalizeIfLong(Vector3f& v)
    {
        const float length = Magnitude(v);
        // Written as a negated test so that a NaN length is rejected too.
        if (!(length > kEpsilon))
            return false;
        v /= length;
        return true;
    }

    Vector3f RotateAboutAxis(const Vector3f& v, const Vector3f& unitAxis, float angle)
    {
        Matrix3x3f m;
        m.SetAxisAngle(unitAxis, angle);
        return m.MultiplyPoint3(v);
    }
}

void OrthoNormalize(Vector3f* inU, Vector3f* inV)
{
    Vector3f& u = *inU;
    Vector3f& v = *inV;
    if (!NormalizeIfLong(u))
        u = Vector3f::xAxis;
    // Removes the part of v along u; this is a true projection only because u has unit length by
    // now.
    v -= u * Dot(u, v);
    if (!NormalizeIfLong(v))
        v = OrthoNormalVectorFast(u);
}

void OrthoNormalize(Vector3f* inU, Vector3f* inV, Vector3f* inW)
{
    OrthoNormalize(inU, inV);
    Vector3f& w = *inW;
    // Both dot products use w as it was before the subtraction; u and v are already unit and
    // perpendicular, so one step clears both.
    w -= *inU * Dot(*inU, w) + *inV * Dot(*inV, w);
    if (!NormalizeIfLong(w))
        w = Cross(*inU, *inV);
}

Vector3f NormalizeRobust(const Vector3f& a, float& invOriginalLength)
{
    Vector3f c = a;
    // Components below kEpsilon are flushed to zero, so a vector made up of such components ends
    // in the (0, 1, 0) case below.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(c[i]) < kEpsilon)
            c[i] = 0.0F;
    int largest = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(c[i]) > std::fabs(c[largest]))
            largest = i;
    if (c[largest] == 0.0F)
    {
        invOriginalLength = 0.0F;
        return Vector3f::yAxis;
    }
    // Dividing by the largest magnitude first keeps the squares in range.
    const float largestMagnitude = std::fabs(c[largest]);
    c /= largestMagnitude;
    const float scaledLength = Magnitude(c);
    // The original length is the product of both factors: (0, 3, 4) scales to (0, 0.75, 1) of
    // length 1.25, and 1 / (1.25 * 4) is 0.2.
    invOriginalLength = 1.0F / (scaledLength * largestMagnitude);
    return c / scaledLength;
}

float MoveTowards(float current, float target, float maxDelta)
{
    // The step is capped at the remaining gap, so it cannot overshoot; a negative maxDelta moves
    // away from the target.
    if (target > current)
        return current + std::fmin(maxDelta, target - current);
    return current - std::fmin(maxDelta, current - target);
}

Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance)
{
    const Vector3f delta = target - current;
    const float distance = Magnitude(delta);
    if (distance <= maxDistance)
        return target;
    if (distance > kEpsilon)
        return current + delta * (maxDistance / distance);
    // Reached when the gap exceeds maxDistance yet is too short to divide by, as with a
    // maxDistance of 0.
    return current;
}

Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadians, float maxMagnitude)
{
    const float currentLength = Magnitude(current);
    const float targetLength = Magnitude(target);
    if (currentLength > kEpsilon && targetLength > kEpsilon)
    {
        const Vector3f currentDir = current / currentLength;
        const Vector3f targetDir = target / targetLength;
        const float cosine = Dot(currentDir, targetDir);
        if (cosine <= 0.99999F)
        {
            Vector3f rotated;
            // Opposite directions have a cross product near zero and so no axis of their own; a
            // perpendicular one serves.
            if (cosine < -0.99999F)
            {
                rotated = RotateAboutAxis(currentDir, OrthoNormalVectorFast(currentDir), maxRadians);
            }
            else
            {
                const float angle = std::acos(cosine);
                const Vector3f axis = Normalize(Cross(currentDir, targetDir));
                rotated = RotateAboutAxis(currentDir, axis, std::fmin(maxRadians, angle));
            }
            // The length moves towards the target's separately from the turn, limited by
            // maxMagnitude.
            return rotated * MoveTowards(currentLength, targetLength, maxMagnitude);
        }
    }
    return MoveTowards(current, target, maxMagnitude);
}

Vector3f Slerp(const Vector3f& lhs, const Vector3f& rhs, float t)
{
    const float lhsLength = Magnitude(lhs);
    const float rhsLength = Magnitude(rhs);
    if (lhsLength < kEpsilon || rhsLength < kEpsilon)
        return Lerp(lhs, rhs, t);
    const float resultLength = t * rhsLength + (1.0F - t) * lhsLength;
    const Vector3f lhsDir = lhs / lhsLength;
    const float cosine = Dot(lhsDir, rhs / rhsLength);
    if (cosine > 0.99999F)
        return Lerp(lhs, rhs, t);
    // A half turn about a perpendicular axis, of which t takes its share: t = 0.5 turns by 90
    // degrees.
    if (cosine < -0.99999F)
        return RotateAboutAxis(lhsDir, OrthoNormalVectorFast(lhsDir), t * kPI) * resultLength;
    const Vector3f axis = Normalize(Cross(lhs, rhs));
    // The cosine is within -0.99999..0.99999 here, which keeps acos in its domain and the axis
    // well defined.
    return RotateAboutAxis(lhsDir, axis, t * std::acos(cosine)) * resultLength;
}
