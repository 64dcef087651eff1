/*
 * Builds the managed record of one character controller contact from the engine's hit record.
 * MakeScriptControllerColliderHit takes the class from the common class table, has InstanceFields
 * collect its instance fields and writes seven values into them by position, so the managed class
 * must keep declaring its fields in this order. Without the class it returns null silently; with
 * another number of fields it logs an error and returns null.
 */
#include "Runtime/Mono/ControllerColliderHitBridge.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/attrdefs.h>

namespace
{
    const int kFieldCount = 7;

    // The class's instance fields in declaration order; false when there are not exactly seven.
    bool InstanceFields(MonoClass* klass, MonoClassField* (&fields)[kFieldCount])
    {
        int count = 0;
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
        {
            if (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC)
                continue;
            // An eighth instance field ends the search here, before it could be written past the
            // array.
            if (count == kFieldCount)
                return false;
            fields[count++] = field;
        }
        return count == kFieldCount;
    }
}

void* MakeScriptControllerColliderHit(CharacterController& controller, const ControllerShapeHitRecord& hit)
{
    MonoClass* klass = GetCommonClass(kCommonControllerColliderHit);
    if (klass == nullptr)
        return nullptr;
    MonoClassField* fields[kFieldCount];
    if (!InstanceFields(klass, fields))
    {
        ErrorStringAt("ControllerColliderHit does not have the fields the engine fills",
                      "Runtime/Mono/ControllerColliderHitBridge", __LINE__, controller.GetInstanceID());
        return nullptr;
    }
    MonoObject* record = mono_object_new(mono_domain_get(), klass);
    // A reference field takes the object pointer itself, while the value fields below take the
    // address of a local.
    mono_field_set_value(record, fields[0], NativeObjectToManaged(&controller));
    mono_field_set_value(record, fields[1], NativeObjectToManaged(hit.collider));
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
