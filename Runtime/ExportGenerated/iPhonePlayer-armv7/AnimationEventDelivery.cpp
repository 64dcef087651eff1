#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AnimationEventDelivery.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
    // The managed event's two fields, by name.
    MonoClassField* EventField(MonoObject* managed, const char* name)
    {
        return mono_class_get_field_from_name(mono_object_get_class(managed), name);
    }

    void SetEventFields(MonoObject* managed, AnimationEvent* record, int32_t owns)
    {
        mono_field_set_value(managed, EventField(managed, "nativeEvent"), &record);
        mono_field_set_value(managed, EventField(managed, "ownsEvent"), &owns);
    }

    bool OwnsEvent(MonoObject* managed)
    {
        int32_t owns = 0;
        mono_field_get_value(managed, EventField(managed, "ownsEvent"), &owns);
        return owns != 0;
    }

    // The values a one-parameter method may take, kept alive for the call.
    struct EventArgument
    {
        int32_t intValue;
        float floatValue;
        int64_t enumValue; // wide enough for any underlying type; little-endian, so narrower ones read its low bytes
        void* pointer = nullptr;
        MonoObject* eventObject = nullptr; // detached after the call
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
            if (!mono_class_is_enum(klass))
                return false;
            argument.enumValue = event.intParameter;
            argument.pointer = &argument.enumValue;
            return true;
        case MONO_TYPE_CLASS: {
            if (klass == GetCommonClass(kCommonAnimationEvent))
            {
                // Read-only over the record the walk hands out for this call.
                argument.eventObject = mono_object_new(mono_domain_get(), klass);
                SetEventFields(argument.eventObject, const_cast<AnimationEvent*>(&event), 0);
                argument.pointer = argument.eventObject;
                return true;
            }
            MonoClass* engineObject = GetCommonClass(kCommonObject);
            if (engineObject == nullptr || !mono_class_is_subclass_of(klass, engineObject, false))
                return false;
            MonoObject* managed =
                NativeObjectToManaged(PPtr<Object>(event.objectReferenceParameter.instanceID).Dereference());
            // A reference of another class than the parameter's arrives as null, never as a wrong type.
            if (managed != nullptr && mono_class_is_subclass_of(mono_object_get_class(managed), klass, false))
                argument.pointer = managed;
            return true;
        }
        default: return false;
        }
    }
} // namespace

void DeliverAnimationEvent(Component& scriptComponent, const AnimationEvent& event)
{
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(scriptComponent);
    MonoMethod* method = behaviour.GetInstance() != nullptr ? behaviour.FindMethodInMap(event.functionName) : nullptr;
    if (method == nullptr)
        return;
    MonoMethodSignature* signature = mono_method_signature(method);
    const uint32_t count = mono_signature_get_param_count(signature);
    EventArgument argument;
    void* iterator = nullptr;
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
    if (argument.eventObject != nullptr)
        SetEventFields(argument.eventObject, nullptr, 0);
}

void CreateScriptAnimationEvent(MonoObject* managed) { SetEventFields(managed, new AnimationEvent(), 1); }

void DestroyScriptAnimationEvent(MonoObject* managed)
{
    AnimationEvent* record = static_cast<AnimationEvent*>(GetManagedRecordPointer(managed));
    if (record == nullptr || !OwnsEvent(managed))
        return;
    SetEventFields(managed, nullptr, 0);
    delete record;
}

AnimationEvent* ReadableScriptAnimationEvent(MonoObject* managed)
{
    AnimationEvent* record = static_cast<AnimationEvent*>(GetManagedRecordPointer(managed));
    if (record == nullptr)
        RaiseNullReferenceExceptionFormat("Animation Event is out of scope");
    return record;
}

AnimationEvent* WritableScriptAnimationEvent(MonoObject* managed)
{
    AnimationEvent* record = ReadableScriptAnimationEvent(managed);
    if (record == nullptr || OwnsEvent(managed))
        return record;
    RaiseZiruzException("AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data");
    return nullptr;
}

Object* GetScriptAnimationEventObject(MonoObject* managed)
{
    const AnimationEvent* record = ReadableScriptAnimationEvent(managed);
    return record != nullptr ? PPtr<Object>(record->objectReferenceParameter.instanceID).Dereference() : nullptr;
}

void SetScriptAnimationEventObject(MonoObject* managed, Object* object)
{
    if (AnimationEvent* record = WritableScriptAnimationEvent(managed))
        record->objectReferenceParameter.instanceID = object != nullptr ? object->GetInstanceID() : 0;
}
