/*
 * Builds the managed hit object for a character controller's collision from the native hit record.
 * The class and its seven fields are looked up on each call, before the object is made, so a
 * mismatch returns null and leaves nothing half filled. The values are then stored by position,
 * not by name.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ControllerColliderHitBridge.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
    const int kFieldCount = 7;
}

void* MakeScriptControllerColliderHit(CharacterController& controller, const ControllerShapeHitRecord& hit)
{
    MonoClass* klass = GetCommonClass(kCommonControllerColliderHit);
    if (klass == nullptr)
        return nullptr;
    MonoClassField* fields[kFieldCount];
    if (!GetInstanceFields(klass, fields, kFieldCount))
    {
        ErrorStringAt("ControllerColliderHit does not have the fields the engine fills",
                      "Runtime/Mono/ControllerColliderHitBridge", __LINE__, controller.GetInstanceID());
        return nullptr;
    }
    MonoObject* record = mono_object_new(mono_domain_get(), klass);
    mono_field_set_value(record, fields[0], NativeObjectToManaged(&controller));
    mono_field_set_value(record, fields[1], NativeObjectToManaged(hit.collider));
    // Copied to locals because mono_field_set_value takes a non-const pointer: value fields pass
    // an address, while the two references above pass the object itself.
    Vector3f point = hit.point, normal = hit.normal, direction = hit.moveDirection;
    float length = hit.moveLength;
    int32_t push = 0;
    mono_field_set_value(record, fields[2], &point);
    mono_field_set_value(record, fields[3], &normal);
    mono_field_set_value(record, fields[4], &direction);
    mono_field_set_value(record, fields[5], &length);
    mono_field_set_value(record, fields[6], &push);
    return record;
}
