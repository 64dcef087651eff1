#pragma once
#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/GameObject.h"
#include <cstdint>
#include <string>

typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;

// The natives of the managed Animation, AnimationState and AnimationClip beyond plain forwards. A
// null or gone clip or transform argument raises NullReferenceException and changes nothing.

// A state's one managed wrapper, made on first use and held by the state through a runtime handle;
// null for null.
MonoObject* AnimationStateToManaged(AnimationState* state);
// Installed into the animation code: a destroyed state's wrapper loses its address, and the handle
// is freed.
void ReleaseAnimationStateWrapper(uint32_t handle);

void AddClipForScript(Animation& animation, AnimationClip* clip, const std::string& newName, int firstFrame,
                      int lastFrame, bool addLoopFrame);
void RemoveClipForScript(Animation& animation, AnimationClip* clip);
// "Animation State out of bounds!" for an index outside the states.
MonoObject* GetStateAtIndexForScript(Animation& animation, int index);

void AddMixingTransformForScript(AnimationState& state, Transform* mix, bool recursive);
void RemoveMixingTransformForScript(AnimationState& state, Transform* mix);

// The constructor: a new empty clip bound to the managed one.
void CreateAnimationClipForScript(MonoObject* managed);
// A copy of the managed event's record into the clip's events, in time order.
void AddAnimationEventForScript(AnimationClip& clip, MonoObject* event);
// The curve of the property on the components of the type at the path; a null curve removes it.
void SetCurveForScript(AnimationClip& clip, const std::string& relativePath, MonoClass* type,
                       const std::string& propertyName, MonoObject* curve);

// The clip sampled onto the game object at the time, by the clip's own wrap mode.
void SampleAnimationForScript(GameObject& gameObject, AnimationClip* clip, float time);
// What the game object's retired animation calls do: log that they are.
void ReportRetiredAnimationCall(const char* message);
