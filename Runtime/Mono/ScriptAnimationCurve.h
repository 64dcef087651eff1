#pragma once
#include "Runtime/Animation/AnimationCurve.h"
#include <cstdint>

typedef struct _MonoObject MonoObject;
typedef struct _MonoArray MonoArray;
typedef struct _MonoClassField MonoClassField;

// A managed AnimationCurve owns one engine float curve, whose address is its only field; the managed
// Keyframe shares the engine key's layout, so key arrays are copied bit for bit.
typedef AnimationCurveFloat::Key ScriptKeyframe;
static_assert(sizeof(ScriptKeyframe) == 16, "the managed Keyframe is four floats");

// The curve of a managed AnimationCurve; null for null.
AnimationCurveFloat* GetScriptAnimationCurve(MonoObject* managed);
// The curve a script field of type AnimationCurve holds; an empty field first gets a new curve. Null
// for a null instance.
AnimationCurveFloat* GetOrCreateAnimationCurve(MonoClassField* field, MonoObject* instance);

// The natives of the managed AnimationCurve, named after their keys; index checks raise
// IndexOutOfRangeException and leave the curve unchanged.
extern "C"
{
    void VarurIzorov_AnimationCurve_Init(MonoObject* self, MonoArray* keys);
    void VarurIzorov_AnimationCurve_Cleanup(MonoObject* self);
    float VarurIzorov_AnimationCurve_Evaluate(MonoObject* self, float time);
    MonoArray* VarurIzorov_AnimationCurve_GetKeys(MonoObject* self);
    void VarurIzorov_AnimationCurve_SetKeys(MonoObject* self, MonoArray* keys);
    ScriptKeyframe VarurIzorov_AnimationCurve_GetKey_Internal(MonoObject* self, int32_t index);
    int32_t VarurIzorov_AnimationCurve_get_length(MonoObject* self);
    int32_t VarurIzorov_AnimationCurve_AddKey(MonoObject* self, float time, float value);
    int32_t VarurIzorov_AnimationCurve_INTERNAL_CALL_AddKey_Internal(MonoObject* self, const ScriptKeyframe* key);
    int32_t VarurIzorov_AnimationCurve_INTERNAL_CALL_MoveKey(MonoObject* self, int32_t index,
                                                             const ScriptKeyframe* key);
    void VarurIzorov_AnimationCurve_RemoveKey(MonoObject* self, int32_t index);
    void VarurIzorov_AnimationCurve_SmoothTangents(MonoObject* self, int32_t index, float weight);
    int32_t VarurIzorov_AnimationCurve_get_preWrapMode(MonoObject* self);
    void VarurIzorov_AnimationCurve_set_preWrapMode(MonoObject* self, int32_t mode);
    int32_t VarurIzorov_AnimationCurve_get_postWrapMode(MonoObject* self);
    void VarurIzorov_AnimationCurve_set_postWrapMode(MonoObject* self, int32_t mode);
}
