#pragma once
#include "Runtime/Dynamics/PhysicsManager.h"
#include "math/Ray.h"
#include <cstdint>
#include <string>
#include <vector>
#include <mono/metadata/object.h>

class Collider;
class PhysicMaterial;
class WheelCollider;

// A new managed Vector3 array with a copy of the vectors.
MonoObject* Vector3ArrayForScript(const std::vector<Vector3f>& vectors);

// The physics manager for a script's call into Physics; null, with a NullReferenceException raised
// for the managed caller, when the player has none.
PhysicsManager* PhysicsManagerForScripts();

// A value of the physics manager, or a zero with the exception pending.
template<class Result, class Read>
Result ReadPhysicsManager(Read read)
{
    PhysicsManager* physics = PhysicsManagerForScripts();
    return physics != nullptr ? Result(read(*physics)) : Result();
}

template<class Change>
void ChangePhysicsManager(Change change)
{
    if (PhysicsManager* physics = PhysicsManagerForScripts())
        change(*physics);
}

// The managed RaycastHit: the engine's hit with the collider's managed object in place of the
// collider.
struct ScriptRaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceIndex;
    float distance;
    float u;
    float v;
    MonoObject* collider;
};

// The managed WheelHit: the engine's with the collider's managed object in place of the collider.
struct ScriptWheelHit
{
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDirection;
    Vector3f sidewaysDirection;
    float force;
    float forwardSlip;
    float sidewaysSlip;
    MonoObject* collider;
};

// Fills hit only while the wheel touches something.
bool WheelGroundHitForScript(const WheelCollider& wheel, ScriptWheelHit& hit);

// The natives of the physics queries that fill hit records or answer arrays. A direction no longer
// than 0.00001 finds nothing; the others are normalized. A hit record's collider is null after a
// miss, its other fields as they were.
extern "C"
{
    MonoBoolean VarurIzorov_Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction,
                                                                   ScriptRaycastHit* hit, float distance,
                                                                   int32_t layerMask);
    MonoBoolean VarurIzorov_Physics_INTERNAL_CALL_Internal_RaycastTest(const Vector3f* origin,
                                                                       const Vector3f* direction, float distance,
                                                                       int32_t layerMask);
    MonoArray* VarurIzorov_Physics_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction,
                                                            float distance, int32_t layerMask);
    MonoBoolean VarurIzorov_Physics_INTERNAL_CALL_Internal_CapsuleCast(const Vector3f* point1, const Vector3f* point2,
                                                                       float radius, const Vector3f* direction,
                                                                       ScriptRaycastHit* hit, float distance,
                                                                       int32_t layerMask);
    MonoArray* VarurIzorov_Physics_INTERNAL_CALL_CapsuleCastAll(const Vector3f* point1, const Vector3f* point2,
                                                                float radius, const Vector3f* direction, float distance,
                                                                int32_t layerMask);
    MonoArray* VarurIzorov_Physics_INTERNAL_CALL_OverlapSphere(const Vector3f* position, float radius,
                                                               int32_t layerMask);
    // Sweeps the body's colliders; a direction too short finds nothing before the body is resolved.
    MonoBoolean VarurIzorov_Rigidbody_INTERNAL_CALL_SweepTest(MonoObject* body, const Vector3f* direction,
                                                              ScriptRaycastHit* hit, float distance);
    MonoArray* VarurIzorov_Rigidbody_INTERNAL_CALL_SweepTestAll(MonoObject* body, const Vector3f* direction,
                                                                float distance);
    // Casts against the one collider, whatever its layer; the hit's collider is that managed object.
    MonoBoolean VarurIzorov_Collider_INTERNAL_CALL_Internal_Raycast(MonoObject* collider, const Ray* ray,
                                                                    ScriptRaycastHit* hit, float distance);
}

// A material made by a script's constructor, reset, awake, named (empty for a null name) and bound
// to the managed object.
void CreatePhysicMaterialForScript(MonoObject* managed, const std::string& name);
// The collider's own material, which it uses from then on: a copy of its shared one on first use.
PhysicMaterial* InstantiatedMaterialForScript(Collider& collider);

// Raises NullReferenceException for a collider that is gone, or without a physics manager.
void IgnoreCollisionForScript(Collider* collider1, Collider* collider2, bool ignore);
