/*
 * Backs the managed AnimationCurve with an engine float curve whose address sits in the managed
 * object's m_Ptr field. Init allocates the curve and Cleanup deletes it; the natives in between
 * fetch it with GetScriptAnimationCurve and forward to it. Keys that arrive as a managed array are
 * sorted by time, and calls that name an existing key by index first pass CurveWithKey.
 */
#include "Runtime/Mono/ScriptAnimationCurve.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptFieldTransfer.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include <algorithm>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
    void SetCurvePointer(MonoObject* managed, AnimationCurveFloat* curve)
    {
        // Mono copies the field's value from the address it is given, so passing &curve stores the
        // curve's address itself.
        mono_field_set_value(managed, mono_class_get_field_from_name(mono_object_get_class(managed), "m_Ptr"), &curve);
    }

    void CopyKeysIn(AnimationCurveFloat& curve, MonoArray* keys)
    {
        const size_t count = keys != nullptr ? mono_array_length(keys) : 0;
        // A null or empty array gives the range null to null, so element 0 is never addressed
        // where there is none.
        const ScriptKeyframe* first = count > 0 ? mono_array_addr(keys, ScriptKeyframe, 0) : nullptr;
        curve.Assign(first, first + count);
        // Scripts may pass keys in any order. The sort is stable, so keys of equal time keep the
        // script's order: times 2, 0, 2 become 0, 2, 2 with the same 2 still first.
        std::stable_sort(curve.GetKeysInternal().begin(), curve.GetKeysInternal().end(),
                         [](const ScriptKeyframe& a, const ScriptKeyframe& b) { return a.time < b.time; });
    }

    // The curve, or null with the exception raised when the index names no key.
    AnimationCurveFloat* CurveWithKey(MonoObject* self, int32_t index)
    {
        AnimationCurveFloat* curve = GetScriptAnimationCurve(self);
        // With 3 keys the indices 0 to 2 pass, while 3 and -1 raise.
        if (index >= 0 && index < curve->GetKeyCount())
            return curve;
        RaiseIndexOutOfRangeException("%s", "");
        return nullptr;
    }
}

AnimationCurveFloat* GetScriptAnimationCurve(MonoObject* managed)
{
    return managed != nullptr ? static_cast<AnimationCurveFloat*>(GetManagedRecordPointer(managed)) : nullptr;
}

AnimationCurveFloat* GetOrCreateAnimationCurve(MonoClassField* field, MonoObject* instance)
{
    if (instance == nullptr)
        return nullptr;
    MonoObject* managed = nullptr;
    mono_field_get_value(instance, field, &managed);
    if (managed == nullptr)
    {
        managed = CreateDefaultScriptObject(mono_class_from_mono_type(mono_field_get_type(field)));
        // The returned curve belongs to this new object, so the object is stored in the field,
        // where it stays reachable.
        mono_field_set_value(instance, field, managed);
    }
    return GetScriptAnimationCurve(managed);
}

void VarurIzorov_AnimationCurve_Init(MonoObject* self, MonoArray* keys)
{
    AnimationCurveFloat* curve = new AnimationCurveFloat();
    // From here on the managed object owns the curve, before any key is copied.
    SetCurvePointer(self, curve);
    CopyKeysIn(*curve, keys);
}

void VarurIzorov_AnimationCurve_Cleanup(MonoObject* self) { delete GetScriptAnimationCurve(self); }

float VarurIzorov_AnimationCurve_Evaluate(MonoObject* self, float time)
{
    return GetScriptAnimationCurve(self)->Evaluate(time);
}

MonoArray* VarurIzorov_AnimationCurve_GetKeys(MonoObject* self)
{
    const AnimationCurveFloat::Keys& keys = GetScriptAnimationCurve(self)->GetKeys();
    // The script gets a copy: changing this array leaves the curve as it is until the array is
    // passed to SetKeys.
    MonoArray* array = mono_array_new(mono_domain_get(), GetCommonClass(kCommonKeyframe), keys.size());
    if (!keys.empty())
        std::copy(keys.begin(), keys.end(), mono_array_addr(array, ScriptKeyframe, 0));
    return array;
}

void VarurIzorov_AnimationCurve_SetKeys(MonoObject* self, MonoArray* keys)
{
    CopyKeysIn(*GetScriptAnimationCurve(self), keys);
}

ScriptKeyframe VarurIzorov_AnimationCurve_GetKey_Internal(MonoObject* self, int32_t index)
{
    const AnimationCurveFloat* curve = CurveWithKey(self, index);
    // A bad index gives a default key, since a struct cannot be returned as null.
    return curve != nullptr ? curve->GetKey(index) : ScriptKeyframe();
}

int32_t VarurIzorov_AnimationCurve_get_length(MonoObject* self) { return GetScriptAnimationCurve(self)->GetKeyCount(); }

int32_t VarurIzorov_AnimationCurve_AddKey(MonoObject* self, float time, float value)
{
    return GetScriptAnimationCurve(self)->AddKeySmoothed(time, value);
}

int32_t VarurIzorov_AnimationCurve_INTERNAL_CALL_AddKey_Internal(MonoObject* self, const ScriptKeyframe* key)
{
    return GetScriptAnimationCurve(self)->AddKey(*key);
}

int32_t VarurIzorov_AnimationCurve_INTERNAL_CALL_MoveKey(MonoObject* self, int32_t index, const ScriptKeyframe* key)
{
    AnimationCurveFloat* curve = CurveWithKey(self, index);
    // -1 means that no key was moved.
    return curve != nullptr ? curve->MoveKey(index, *key) : -1;
}

void VarurIzorov_AnimationCurve_RemoveKey(MonoObject* self, int32_t index)
{
    if (AnimationCurveFloat* curve = CurveWithKey(self, index))
        curve->RemoveKey(index);
}

void VarurIzorov_AnimationCurve_SmoothTangents(MonoObject* self, int32_t index, float weight)
{
    if (AnimationCurveFloat* curve = CurveWithKey(self, index))
        curve->SmoothTangents(index, weight);
}

int32_t VarurIzorov_AnimationCurve_get_preWrapMode(MonoObject* self)
{
    // Wrap modes travel as plain numbers to and from the curve's infinity settings, without
    // conversion here.
    return GetScriptAnimationCurve(self)->GetPreInfinity();
}

void VarurIzorov_AnimationCurve_set_preWrapMode(MonoObject* self, int32_t mode)
{
    GetScriptAnimationCurve(self)->SetPreInfinity(mode);
}

int32_t VarurIzorov_AnimationCurve_get_postWrapMode(MonoObject* self)
{
    return GetScriptAnimationCurve(self)->GetPostInfinity();
}

void VarurIzorov_AnimationCurve_set_postWrapMode(MonoObject* self, int32_t mode)
{
    GetScriptAnimationCurve(self)->SetPostInfinity(mode);
}
