#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AnimationBindings.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AnimationEventDelivery.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptAnimationCurve.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

MonoObject* AnimationStateToManaged(AnimationState* state)
{
    if (state == nullptr)
        return nullptr;
    if (state->GetScriptWrapper() != 0)
        return mono_gchandle_get_target(state->GetScriptWrapper());
    MonoClass* klass = GetCommonClass(kCommonAnimationState);
    if (klass == nullptr)
        return nullptr;
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    SetManagedRecordPointer(managed, state);
    // Only the handle is kept, and the wrapper is found through it each time: it need not be pinned.
    state->SetScriptWrapper(mono_gchandle_new(managed, false));
    return managed;
}

void ReleaseAnimationStateWrapper(uint32_t handle)
{
    // Past the runtime's end its handles are gone with it.
    if (GetEngineAssemblyImage() == nullptr)
        return;
    if (MonoObject* managed = mono_gchandle_get_target(handle))
        SetManagedRecordPointer(managed, nullptr);
    mono_gchandle_free(handle);
}

void AddClipForScript(Animation& animation, AnimationClip* clip, const std::string& newName, int firstFrame,
                      int lastFrame, bool addLoopFrame)
{
    if (clip == nullptr)
        RaiseNullReferenceException();
    else
        animation.AddClip(*clip, newName, firstFrame, lastFrame, addLoopFrame);
}

void RemoveClipForScript(Animation& animation, AnimationClip* clip)
{
    if (clip == nullptr)
        RaiseNullReferenceException();
    else
        animation.RemoveClip(*clip);
}

MonoObject* GetStateAtIndexForScript(Animation& animation, int index)
{
    AnimationState* state = animation.GetStateAtIndex(index);
    if (state == nullptr)
        RaiseZiruzException("Animation State out of bounds!");
    return AnimationStateToManaged(state);
}

void AddMixingTransformForScript(AnimationState& state, Transform* mix, bool recursive)
{
    if (mix == nullptr)
        RaiseNullReferenceException();
    else
        state.AddMixingTransform(*mix, recursive);
}

void RemoveMixingTransformForScript(AnimationState& state, Transform* mix)
{
    if (mix == nullptr)
        RaiseNullReferenceException();
    else
        state.RemoveMixingTransform(*mix);
}

void CreateAnimationClipForScript(MonoObject* managed)
{
    AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(kAnimationClipClassID));
    clip->Reset();
    BindManagedWrapper(managed, *clip);
    clip->AwakeAfterLoad(kAwakeAfterCopy);
}

void AddAnimationEventForScript(AnimationClip& clip, MonoObject* event)
{
    if (const AnimationEvent* record = ReadableScriptAnimationEvent(event))
        clip.AddEvent(*record);
}

void SetCurveForScript(AnimationClip& clip, const std::string& relativePath, MonoClass* type,
                       const std::string& propertyName, MonoObject* curve)
{
    const int classID = ClassIDForManagedClass(type);
    ScriptReference script;
    if (classID == kMonoBehaviourClassID)
    {
        MonoScript* found = GetMonoManager().FindScriptByClass(type);
        if (found == nullptr)
        {
            ErrorStringAt("The script class couldn't be found", __FILE__, __LINE__);
            return;
        }
        script.instanceID = found->GetInstanceID();
    }
    clip.SetCurve(relativePath, classID, script, propertyName, GetScriptAnimationCurve(curve));
}

void SampleAnimationForScript(GameObject& gameObject, AnimationClip* clip, float time)
{
    if (clip == nullptr)
        RaiseNullReferenceException();
    else
        SampleAnimation(gameObject, *clip, time, clip->GetWrapMode());
}

void ReportRetiredAnimationCall(const char* message) { ErrorStringAt(message, __FILE__, __LINE__); }
