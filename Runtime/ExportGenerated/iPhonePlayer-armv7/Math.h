#pragma once
#include "math/AABB.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/Ray.h"
#include <cstdint>

// The natives of the managed maths' internal calls. Each is named after its key (the class's full
// name and the member, dots and colons as underscores) and takes the managed values by pointer, as
// the runtime passes them; the managed structs share these engine types' layouts field for field.
// None touches an engine object, and none raises: degenerate input gives a defined value.
extern "C"
{
    int32_t VarurIzorov_Mathf_ClosestPowerOfTwo(int32_t value);
    bool VarurIzorov_Mathf_IsPowerOfTwo(int32_t value);
    int32_t VarurIzorov_Mathf_NextPowerOfTwo(int32_t value);
    float VarurIzorov_Mathf_PerlinNoise(float x, float y);
    float VarurIzorov_Mathf_LinearToGammaSpace(float value);
    float VarurIzorov_Mathf_GammaToLinearSpace(float value);

    bool VarurIzorov_Bounds_INTERNAL_CALL_Internal_Contains(const AABB* bounds, const Vector3f* point);
    float VarurIzorov_Bounds_INTERNAL_CALL_Internal_SqrDistance(const AABB* bounds, const Vector3f* point);
    // distance is written only on a hit.
    bool VarurIzorov_Bounds_INTERNAL_CALL_Internal_IntersectRay(const Ray* ray, const AABB* bounds, float* distance);

    Matrix4x4f VarurIzorov_Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    Matrix4x4f VarurIzorov_Matrix4x4_Perspective(float fov, float aspect, float zNear, float zFar);
    bool VarurIzorov_Matrix4x4_get_isIdentity(const Matrix4x4f* self);
    // False with an all-zero result for a singular source.
    bool VarurIzorov_Matrix4x4_INTERNAL_CALL_Invert(const Matrix4x4f* source, Matrix4x4f* result);
    Matrix4x4f VarurIzorov_Matrix4x4_INTERNAL_CALL_Inverse(const Matrix4x4f* m);
    Matrix4x4f VarurIzorov_Matrix4x4_INTERNAL_CALL_Transpose(const Matrix4x4f* m);
    Matrix4x4f VarurIzorov_Matrix4x4_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation,
                                                       const Vector3f* scale);

    Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* rotation);
    Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler);
    Vector3f VarurIzorov_Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation);
    void VarurIzorov_Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad(const Quaternionf* q, Vector3f* axis,
                                                                      float* angle);
    Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_Slerp(const Quaternionf* from, const Quaternionf* to, float t);
    Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_UnclampedSlerp(const Quaternionf* from, const Quaternionf* to,
                                                                    float t);
    Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_Lerp(const Quaternionf* from, const Quaternionf* to, float t);
    Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to);
    // The only native here that reports: "Look rotation viewing vector is zero" for a zero forward.
    Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* upwards);
    Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_AngleAxis(float degrees, const Vector3f* axis);
    Quaternionf VarurIzorov_Quaternion_INTERNAL_CALL_AxisAngle(const Vector3f* axis, float radians);

    Vector3f VarurIzorov_Vector3_INTERNAL_CALL_Slerp(const Vector3f* from, const Vector3f* to, float t);
    Vector3f VarurIzorov_Vector3_INTERNAL_CALL_RotateTowards(const Vector3f* current, const Vector3f* target,
                                                             float maxRadiansDelta, float maxMagnitudeDelta);
    void VarurIzorov_Vector3_INTERNAL_CALL_Internal_OrthoNormalize2(Vector3f* normal, Vector3f* tangent);
    void VarurIzorov_Vector3_INTERNAL_CALL_Internal_OrthoNormalize3(Vector3f* normal, Vector3f* tangent,
                                                                    Vector3f* binormal);
}
