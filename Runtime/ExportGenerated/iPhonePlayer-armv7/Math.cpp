/*
 * Implements the managed maths' internal calls as thin adapters: each one dereferences its
 * arguments, calls the engine's maths library and returns the value or writes it through an output
 * pointer. The functions share no state and can be called in any order. What is added here is
 * mostly handling of special input: clamped interpolation factors, normalized quaternions, and
 * fallbacks for axes or directions too short to define a rotation.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/Math.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/Color.h"
#include "Runtime/Utilities/BitUtility.h"
#include "math/Intersection.h"
#include "math/PerlinNoise.h"
#include <algorithm>

namespace
{
    // Keeps the clamped interpolations between their end points: a t of 1.5 acts as 1 and -0.2 as
    // 0.
    float Clamp01(float t) { return std::clamp(t, 0.0F, 1.0F); }

    // The axis need not be normalized; one not longer than 1e-06 gives the identity.
    Quaternionf AxisAngleBuild(const Vector3f& axis, float radians)
    {
        const float length = Magnitude(axis);
        // Written as a negated comparison so that a NaN length also gives the identity; length <=
        // 0.000001F would let it through.
        if (!(length > 0.000001F))
            return Quaternionf::identity;
        // Dividing by the length here normalizes the axis and applies the half-angle sine in one
        // step. For axis (0, 0, 2) and pi radians, s is 1 / 2, which gives the quaternion (0, 0,
        // 1, 0).
        const float s = std::sin(radians * 0.5F) / length;
        return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5F));
    }
}

// Computed on the 32-bit pattern: 0 and negative values give 0, values above 2^30 give the smallest int.
int32_t VarurIzorov_Mathf_NextPowerOfTwo(int32_t value)
{
    return static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(value)));
}

// A tie goes to the larger power.
int32_t VarurIzorov_Mathf_ClosestPowerOfTwo(int32_t value)
{
    const uint32_t next = static_cast<uint32_t>(VarurIzorov_Mathf_NextPowerOfTwo(value));
    const uint32_t previous = next >> 1;
    const uint32_t v = static_cast<uint32_t>(value);
    // Compares the distances to the powers on either side. For 5 they are 4 and 8, and 1 < 3 picks
    // 4; for 6 both distances are 2, so the strict comparison picks 8. For 0 both powers are 0 and
    // the result is 0.
    return static_cast<int32_t>(v - previous < next - v ? previous : next);
}

// 0 counts as a power of two.
bool VarurIzorov_Mathf_IsPowerOfTwo(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    // Subtracting 1 flips the lowest set bit and the zeros below it, so the AND is zero when at
    // most one bit was set: 8 & 7 is 0, while 12 & 11 is 8. The smallest int has one bit set in
    // its unsigned pattern and so also passes.
    return (v & (v - 1U)) == 0;
}

float VarurIzorov_Mathf_PerlinNoise(float x, float y) { return PerlinNoiseNormalized(x, y); }
float VarurIzorov_Mathf_LinearToGammaSpace(float value) { return LinearToGammaSpace(value); }
float VarurIzorov_Mathf_GammaToLinearSpace(float value) { return GammaToLinearSpace(value); }

bool VarurIzorov_Bounds_INTERNAL_CALL_Internal_Contains(const AABB* bounds, const Vector3f* point)
{
    return bounds->IsInside(*point);
}

float VarurIzorov_Bounds_INTERNAL_CALL_Internal_SqrDistance(const AABB* bounds, const Vector3f* point)
{
    // Note the swapped order: the point goes first in the library call.
    return CalculateSqrDistance(*point, *bounds);
}

bool VarurIzorov_Bounds_INTERNAL_CALL_Internal_IntersectRay(const Ray* ray, const AABB* bounds, float* distance)
{
    return IntersectRayAABB(*ray, *bounds, distance);
}

Matrix4x4f VarurIzorov_Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f m;
    m.SetOrtho(left, right, bottom, top, zNear, zFar);
    return m;
}

Matrix4x4f VarurIzorov_Matrix4x4_Perspective(float fov, float aspect, float zNear, float zFar)
{
    Matrix4x4f m;
    m.SetPerspective(fov, aspect, zNear, zFar);
    return m;
}

// Compares within kEpsilon, so a matrix with slight rounding errors still counts as the identity.
bool VarurIzorov_Matrix4x4_get_isIdentity(const Matrix4x4f* self) { return IsIdentity(*self, kEpsilon); }

bool VarurIzorov_Matrix4x4_INTERNAL_CALL_Invert(const Matrix4x4f* source, Matrix4x4f* result)
{
    // The source is copied first: the runtime may hand the same matrix as both.
    const Matrix4x4f copy = *source;
    return copy.Invert_Full(result);
}

Matrix4x4f VarurIzorov_Matrix4x4_INTERNAL_CALL_Inverse(const Matrix4x4f* m)
{
    Matrix4x4f result;
    // The success flag is dropped, so a caller that must tell a singular matrix apart has to use
    // Invert.
    m->Invert_Full(&result);
    return result;
}

Matrix4x4f VarurIzorov_Matrix4x4_INTERNAL_CALL_Transpose(const Matrix4x4f* m)
{
    Matrix4x4f result = *m;
    // Transpose works in place, hence the copy, which leaves the caller's matrix unchanged.
    result.Transpose();
    return result;
}

Matrix4x4f VarurIzorov_Matrix4x4_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation,
                                                   const Vector3f* scale)
{
    Matrix4x4f m;
    m.SetTRS(*position, *rotation, *scale);
    return m;
}

// The conjugate, not divided by the squared length.
Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* rotation) { return Conjugate(*rotation); }

Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler)
{
    return EulerToQuaternion(*euler);
}

Vector3f VarurIzorov_Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation)
{
    // Scripts can pass a quaternion of any length, so it is normalized before the angles are
    // taken.
    return QuaternionToEuler(NormalizeSafe(*rotation));
}

void VarurIzorov_Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad(const Quaternionf* q, Vector3f* axis, float* angle)
{
    // The acos and the square root below need w to be the cosine of the half angle, which holds
    // only for unit length. For a quarter turn about z, w is 0.7071, the angle 1.5708, and z is
    // scaled by 1.4142 back to 1.
    const Quaternionf n = NormalizeSafe(*q);
    *angle = 2.0F * std::acos(n.w);
    // Near a zero angle w is close to 1 and the divisor below goes to zero, so a fixed axis is
    // returned; with no rotation one axis is as good as another.
    if (std::fabs(*angle) < 0.000001F)
        *axis = Vector3f::xAxis;
    else
        *axis = Vector3f(n.x, n.y, n.z) * (1.0F / std::sqrt(1.0F - n.w * n.w));
}

Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_Slerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    return Slerp(*from, *to, Clamp01(t));
}

Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_UnclampedSlerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    // t is passed on as it is, which is the only difference from Slerp above.
    return Slerp(*from, *to, t);
}

Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_Lerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    return Lerp(*from, *to, Clamp01(t));
}

Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to)
{
    return FromToQuaternion(*from, *to);
}

Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* upwards)
{
    Quaternionf q = Quaternionf::identity;
    if (LookRotationOrTurnToQuaternion(*forward, *upwards, &q))
        return q;
    // Reached when the directions give no rotation. The identity is returned explicitly, whatever
    // the failed call may have left in q.
    LogStringAt("Look rotation viewing vector is zero", "Runtime/ExportGenerated/iPhonePlayer-armv7/Math", 53);
    return Quaternionf::identity;
}

Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_AngleAxis(float degrees, const Vector3f* axis)
{
    // Turns degrees into radians by way of a fraction of a full turn: 90 becomes 0.25, then
    // 1.5708.
    return AxisAngleBuild(*axis, degrees / 360.0F * 2.0F * kPI);
}

Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_AxisAngle(const Vector3f* axis, float radians)
{
    return AxisAngleBuild(*axis, radians);
}

Vector3f VarurIzorov_Vector3_INTERNAL_CALL_Slerp(const Vector3f* from, const Vector3f* to, float t)
{
    // Clamped like the quaternion version, so t cannot carry the result past either end.
    return Slerp(*from, *to, Clamp01(t));
}

Vector3f VarurIzorov_Vector3_INTERNAL_CALL_RotateTowards(const Vector3f* current, const Vector3f* target,
                                                         float maxRadiansDelta, float maxMagnitudeDelta)
{
    return RotateTowards(*current, *target, maxRadiansDelta, maxMagnitudeDelta);
}

void VarurIzorov_Vector3_INTERNAL_CALL_Internal_OrthoNormalize2(Vector3f* normal, Vector3f* tangent)
{
    // Both vectors are input and output: the results replace the caller's values.
    OrthoNormalize(normal, tangent);
}

void VarurIzorov_Vector3_INTERNAL_CALL_Internal_OrthoNormalize3(Vector3f* normal, Vector3f* tangent, Vector3f* binormal)
{
    OrthoNormalize(normal, tangent, binormal);
}
