/*
 * Delivers an animation event to a script by calling the method the event names.
 * DeliverAnimationEvent finds the method, reads its signature and lets PrepareArgument pick the
 * event value that fits the single parameter. The value stays in a local EventArgument until the
 * call is over, and a signature that does not fit is logged instead of called.
 */
#include "Runtime/Mono/AnimationEventDelivery.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
    // The values a one-parameter method may take, kept alive for the call.
    struct EventArgument
    {
        int32_t intValue;
        float floatValue;
        int64_t enumValue; // wide enough for any underlying type; little-endian, so narrower ones read its low bytes
        // Mono takes value types by address and references as the object itself. For numbers and
        // enums this points into the same struct, so a copy of the struct would still point at the
        // original. Null is a valid argument for a class parameter.
        void* pointer = nullptr;
    };

    // Points argument.pointer at what the parameter takes; false for a type events cannot carry.
    bool PrepareArgument(MonoType* type, const AnimationEvent& event, EventArgument& argument)
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        switch (mono_type_get_type(type))
        {
        case MONO_TYPE_I4:
            argument.intValue = event.intParameter;
            argument.pointer = &argument.intValue;
            return true;
        case MONO_TYPE_R4:
            argument.floatValue = event.floatParameter;
            argument.pointer = &argument.floatValue;
            return true;
        case MONO_TYPE_STRING: argument.pointer = MonoStringNew(event.data); return true;
        case MONO_TYPE_VALUETYPE:
            // Value types other than enums, such as a script's own struct, have no counterpart in
            // the event.
            if (!mono_class_is_enum(klass))
                return false;
            // Widening keeps the sign, so -1 reads as -1 for a long enum, and as -1 from the
            // lowest byte for an sbyte one.
            argument.enumValue = event.intParameter;
            argument.pointer = &argument.enumValue;
            return true;
        case MONO_TYPE_CLASS: {
            MonoClass* engineObject = GetCommonClass(kCommonObject);
            if (engineObject == nullptr || !mono_class_is_subclass_of(klass, engineObject, false))
                return false;
            MonoObject* managed =
                NativeObjectToManaged(PPtr<Object>(event.objectReferenceParameter.instanceID).Dereference());
            // A reference of another class than the parameter's arrives as null, never as a wrong type.
            if (managed != nullptr && mono_class_is_subclass_of(mono_object_get_class(managed), klass, false))
                argument.pointer = managed;
            // True even when the pointer stayed null: the method is still called, with null.
            return true;
        }
        default: return false;
        }
    }
} // namespace

void DeliverAnimationEvent(Component& scriptComponent, const AnimationEvent& event)
{
    // The cast checks nothing, so the caller must pass a MonoBehaviour.
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(scriptComponent);
    // A script without an instance or without the method is passed over silently.
    MonoMethod* method = behaviour.GetInstance() != nullptr ? behaviour.FindMethodInMap(event.functionName) : nullptr;
    if (method == nullptr)
        return;
    MonoMethodSignature* signature = mono_method_signature(method);
    const uint32_t count = mono_signature_get_param_count(signature);
    EventArgument argument;
    void* iterator = nullptr;
    // The count is tested first, so PrepareArgument runs for exactly one parameter. The iterator
    // has to start as null for Mono to return the first one.
    if (count > 1 || (count == 1 && !PrepareArgument(mono_signature_get_params(signature, &iterator), event, argument)))
    {
        LogStringToConsole(
            FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 "
                         "or 1 parameters and the parameter can only be: string, float, int, enum, "
                         "Object and AnimationEvent.",
                         event.functionName.c_str(), behaviour.GetScriptClassName().c_str()),
            0, "", -1, kLogError, behaviour.GetInstanceID());
        return;
    }
    void* arguments[] = { argument.pointer };
    behaviour.CallMethodWithArguments(method, count == 1 ? arguments : nullptr);
}
