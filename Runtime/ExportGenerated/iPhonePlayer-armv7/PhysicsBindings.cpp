/*
 * Runs physics queries for scripts and turns the engine's hits into managed records and arrays.
 * Most queries first normalize their direction and stop there when it is too short; the engine
 * then fills a hit on the native side, which is copied over with the collider pointer replaced by
 * its managed object. Calls that fill a record clear its collider first, so every early return
 * leaves null there. Calls on the physics manager itself go through one accessor that raises an
 * exception when there is no manager.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/PhysicsBindings.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsQueries.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include <cmath>
#include <cstring>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

// Catches a field added to one record only. It compares sizes and not order, so fields swapped in
// one of them would still pass.
static_assert(sizeof(ScriptRaycastHit) == sizeof(RaycastHit), "the managed hit shares the engine hit's layout");
static_assert(sizeof(ScriptWheelHit) == sizeof(WheelHit), "the managed wheel hit shares the engine's layout");

namespace
{
    const float kShortestDirection = 0.00001F;

    // The unit direction, or false for one too short to have any.
    bool UnitDirection(const Vector3f& direction, Vector3f& unit)
    {
        const float length = Magnitude(direction);
        // Written as a negated comparison so that a NaN length is refused as well. The output is
        // left unset on false, so callers must return without using it.
        if (!(length > kShortestDirection))
            return false;
        // A direction of (0, 0, 5) becomes (0, 0, 1), so the length a script gives its direction
        // does not change how far the distance reaches.
        unit = direction / length;
        return true;
    }

    // The collider's managed object goes in last: making it may collect, and the record must never
    // hold an engine pointer in its reference slot.
    void FillScriptHit(ScriptRaycastHit& out, const RaycastHit& hit)
    {
        out.point = hit.point;
        out.normal = hit.normal;
        out.faceIndex = int32_t(hit.faceIndex);
        out.distance = hit.distance;
        out.u = hit.u;
        out.v = hit.v;
        // The record may lie inside a managed object, so the reference is stored through the
        // collector's write barrier instead of by plain assignment.
        mono_gc_wbarrier_generic_store(&out.collider, NativeObjectToManaged(hit.collider));
    }

    MonoArray* HitsToManaged(const std::vector<RaycastHit>& hits)
    {
        // Without the managed class no typed array can be made, so the answer is null; no hits at
        // all give an array of length zero.
        MonoClass* klass = GetCommonClass(kCommonRaycastHit);
        if (klass == nullptr)
            return nullptr;
        MonoArray* array = mono_array_new(mono_domain_get(), klass, hits.size());
        for (size_t i = 0; i < hits.size(); ++i)
        {
            // Each record is completed on the stack, starting with a null collider, and only then
            // copied into the array.
            ScriptRaycastHit element = {};
            FillScriptHit(element, hits[i]);
            // The value copy tells the collector about the reference inside the struct, which a
            // plain memory copy would hide from it. The native size serves as the array stride and
            // so has to equal the managed element size.
            mono_gc_wbarrier_value_copy(mono_array_addr_with_size(array, sizeof(ScriptRaycastHit), i), &element, 1,
                                        klass);
        }
        return array;
    }

    // Callers run the query in the same argument list that passes the engine hit. That works
    // because the hit comes by reference and is read only in here, after the query has filled it.
    MonoBoolean Answer(bool found, const RaycastHit& engineHit, ScriptRaycastHit* hit)
    {
        if (found)
            FillScriptHit(*hit, engineHit);
        return found ? 1 : 0;
    }
}

PhysicsManager* PhysicsManagerForScripts()
{
    // The exception is only pending after the raise, so a caller must still test for null before
    // using the manager.
    PhysicsManager* physics = GetPhysicsManagerPtr();
    if (physics == nullptr)
        RaiseNullReferenceException();
    return physics;
}

MonoBoolean VarurIzorov_Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction,
                                                               ScriptRaycastHit* hit, float distance, int32_t layerMask)
{
    // Cleared before the direction is tested, so a direction that is too short also leaves no
    // stale collider from an earlier query.
    mono_gc_wbarrier_generic_store(&hit->collider, nullptr);
    Vector3f unit;
    if (!UnitDirection(*direction, unit))
        return 0;
    RaycastHit engineHit;
    return Answer(PhysicsQueries::Raycast(Ray(*origin, unit), distance, layerMask, engineHit), engineHit, hit);
}

MonoBoolean VarurIzorov_Physics_INTERNAL_CALL_Internal_RaycastTest(const Vector3f* origin, const Vector3f* direction,
                                                                   float distance, int32_t layerMask)
{
    Vector3f unit;
    if (!UnitDirection(*direction, unit))
        return 0;
    // Asks the manager for a plain yes or no, so no hit is built. With no manager the result is 0
    // and the exception is pending.
    return ReadPhysicsManager<MonoBoolean>(
        [&](PhysicsManager& physics) { return physics.RaycastTest(Ray(*origin, unit), distance, layerMask) ? 1 : 0; });
}

MonoArray* VarurIzorov_Physics_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction,
                                                        float distance, int32_t layerMask)
{
    Vector3f unit;
    // An empty list still goes through the conversion, so the script gets an empty array it can
    // loop over and not null.
    if (!UnitDirection(*direction, unit))
        return HitsToManaged({});
    return HitsToManaged(PhysicsQueries::RaycastAll(Ray(*origin, unit), distance, layerMask));
}

MonoBoolean VarurIzorov_Physics_INTERNAL_CALL_Internal_CapsuleCast(const Vector3f* point1, const Vector3f* point2,
                                                                   float radius, const Vector3f* direction,
                                                                   ScriptRaycastHit* hit, float distance,
                                                                   int32_t layerMask)
{
    mono_gc_wbarrier_generic_store(&hit->collider, nullptr);
    Vector3f unit;
    if (!UnitDirection(*direction, unit))
        return 0;
    RaycastHit engineHit;
    return Answer(PhysicsQueries::CapsuleCast(*point1, *point2, radius, unit, distance, layerMask, engineHit),
                  engineHit, hit);
}

MonoArray* VarurIzorov_Physics_INTERNAL_CALL_CapsuleCastAll(const Vector3f* point1, const Vector3f* point2,
                                                            float radius, const Vector3f* direction, float distance,
                                                            int32_t layerMask)
{
    Vector3f unit;
    if (!UnitDirection(*direction, unit))
        return HitsToManaged({});
    return HitsToManaged(PhysicsQueries::CapsuleCastAll(*point1, *point2, radius, unit, distance, layerMask));
}

MonoArray* VarurIzorov_Physics_INTERNAL_CALL_OverlapSphere(const Vector3f* position, float radius, int32_t layerMask)
{
    // The array is typed as the base collider class, which lets it hold wrappers of any collider
    // kind.
    MonoClass* klass = GetClassForClassID(kColliderClassID);
    if (klass == nullptr)
        return nullptr;
    const std::vector<Collider*>& colliders = PhysicsQueries::OverlapSphere(*position, radius, layerMask);
    MonoArray* array = mono_array_new(mono_domain_get(), klass, colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i)
        mono_array_setref(array, i, NativeObjectToManaged(colliders[i]));
    return array;
}

MonoBoolean VarurIzorov_Rigidbody_INTERNAL_CALL_SweepTest(MonoObject* body, const Vector3f* direction,
                                                          ScriptRaycastHit* hit, float distance)
{
    mono_gc_wbarrier_generic_store(&hit->collider, nullptr);
    Vector3f unit;
    if (!UnitDirection(*direction, unit))
        return 0;
    // Resolved after the direction test: a destroyed body swept along a zero direction returns 0
    // and raises nothing.
    Rigidbody* native = ManagedObjectToNative<Rigidbody>(body);
    if (native == nullptr)
    {
        RaiseNullReferenceException();
        return 0;
    }
    RaycastHit engineHit;
    return Answer(PhysicsQueries::SweepTest(*native, unit, distance, engineHit), engineHit, hit);
}

MonoArray* VarurIzorov_Rigidbody_INTERNAL_CALL_SweepTestAll(MonoObject* body, const Vector3f* direction, float distance)
{
    Vector3f unit;
    if (!UnitDirection(*direction, unit))
        return HitsToManaged({});
    Rigidbody* native = ManagedObjectToNative<Rigidbody>(body);
    if (native == nullptr)
    {
        // Null is returned here, unlike the empty array for a short direction, because the
        // exception is what the script will see.
        RaiseNullReferenceException();
        return nullptr;
    }
    return HitsToManaged(PhysicsQueries::SweepTestAll(*native, unit, distance));
}

MonoBoolean VarurIzorov_Collider_INTERNAL_CALL_Internal_Raycast(MonoObject* collider, const Ray* ray,
                                                                ScriptRaycastHit* hit, float distance)
{
    mono_gc_wbarrier_generic_store(&hit->collider, nullptr);
    Collider* native = ManagedObjectToNative<Collider>(collider);
    if (native == nullptr)
    {
        RaiseNullReferenceException();
        return 0;
    }
    // The ray is passed on as the script gave it, without the normalizing the other casts do.
    RaycastHit engineHit;
    if (!PhysicsQueries::ColliderRaycast(*native, *ray, distance, engineHit))
        return 0;
    FillScriptHit(*hit, engineHit);
    // Replaces the collider just stored with the very object the script called on.
    mono_gc_wbarrier_generic_store(&hit->collider, collider);
    return 1;
}

void IgnoreCollisionForScript(Collider* collider1, Collider* collider2, bool ignore)
{
    // Both colliders are checked before the manager is asked for, so a missing one raises without
    // changing any collision pair.
    if (collider1 == nullptr || collider2 == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    ChangePhysicsManager([&](PhysicsManager& physics) { physics.IgnoreCollision(*collider1, *collider2, ignore); });
}

void CreatePhysicMaterialForScript(MonoObject* managed, const std::string& name)
{
    // The cast relies on the class ID producing exactly this type. The managed object is bound
    // last, once the material has been reset, awakened and named.
    auto* material = static_cast<PhysicMaterial*>(Object::Produce(kPhysicMaterialClassID));
    material->Reset();
    material->AwakeAfterLoad(kAwakeDefault);
    material->SetName(name);
    BindManagedWrapper(managed, *material);
}

PhysicMaterial* InstantiatedMaterialForScript(Collider& collider)
{
    PhysicMaterial* shared = collider.GetMaterial();
    PhysicMaterial* instance = GetInstantiatedMaterial(shared, collider);
    // If two colliders share a material, the first call on one gives it a copy and leaves the
    // other on the shared one. A later call gets that same copy back, so there is nothing to
    // assign.
    if (instance != shared)
        collider.SetMaterial(instance);
    return instance;
}

bool WheelGroundHitForScript(const WheelCollider& wheel, ScriptWheelHit& hit)
{
    WheelHit engineHit;
    // With no ground contact the whole record stays as it was, its collider included, so the
    // caller must go by the return value.
    if (!wheel.GetGroundHit(engineHit))
        return false;
    hit.point = engineHit.point;
    hit.normal = engineHit.normal;
    hit.forwardDirection = engineHit.forwardDir;
    hit.sidewaysDirection = engineHit.sidewaysDir;
    hit.force = engineHit.force;
    hit.forwardSlip = engineHit.forwardSlip;
    hit.sidewaysSlip = engineHit.sidewaysSlip;
    // Last: making the managed object may collect.
    mono_gc_wbarrier_generic_store(&hit.collider, NativeObjectToManaged(engineHit.collider));
    return true;
}

MonoObject* Vector3ArrayForScript(const std::vector<Vector3f>& vectors)
{
    MonoArray* array = mono_array_new(mono_domain_get(), GetCommonClass(kCommonVector3), vectors.size());
    // An empty vector may have a null data pointer, which must not reach memcpy even for zero
    // bytes. The raw copy needs no write barrier since the elements hold only floats; four vectors
    // take 48 bytes.
    if (!vectors.empty())
        std::memcpy(mono_array_addr_with_size(array, sizeof(Vector3f), 0), vectors.data(),
                    vectors.size() * sizeof(Vector3f));
    return reinterpret_cast<MonoObject*>(array);
}
