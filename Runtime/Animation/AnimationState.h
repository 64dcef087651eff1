#pragma once
#include "Runtime/Animation/AnimationClip.h"
#include <cstdint>
#include <map>
#include <string>

class Animation;
class Transform;
namespace Ziruz
{
    class Component;
}
using Ziruz::Component;

// Script components run their methods in the script bridge, a layer above this one, which installs
// this: it calls the event's method on one script component when the component's script has one.
// The event's state sender is the delivering state. Without a handler events reach no one.
typedef void (*AnimationEventHandler)(Component& scriptComponent, const AnimationEvent& event);
void SetAnimationEventHandler(AnimationEventHandler handler);
AnimationEventHandler GetAnimationEventHandler();

// The script bridge keeps a state's managed wrapper through a runtime handle held by the state, and
// installs this, which a state's destruction calls with that handle: the wrapper is left without an
// address, so its later calls raise, and the handle is freed. Without it no wrapper is ever made.
typedef void (*AnimationStateWrapperRelease)(uint32_t handle);
void SetAnimationStateWrapperRelease(AnimationStateWrapperRelease release);

// The way a speed plays a clip: 1 forwards, -1 backwards, 0 not at all.
inline int PlayDirection(float speed) { return speed > 0.0F ? 1 : (speed < 0.0F ? -1 : 0); }

// One clip playing inside an Animation component: time, speed, weight and fade, layer, wrap and
// blend mode, mixing transforms and the cursor into the clip's events. Owned by its component;
// listed in its clip's users. Main thread only.
class AnimationState
{
public:
    enum FlagsA
    {
        kFading = 1 << 0,
        kEnabled = 1 << 1,
        kStopWhenFaded = 1 << 2,
        kAutoDestroy = 1 << 3,
        kOwnsCurves = 1 << 4,
        kEndFadeStarted = 1 << 5,
        kPendingDestruction = 1 << 6,
        kClipHasEvents = 1 << 7,
    };
    enum CursorState
    {
        kCursorValid = 0,
        kCursorRecompute = 2,
        kCursorNoEventLeft = 4,
        kCursorHalted = 6,
    };
    enum DirtyBits
    {
        kRebindCurves = 1,
        kResortStates = 2,
    };
    // What an update did: the state played on, stopped, or was taken away by an event handler
    // (the state, its component or its clip went away) and must not be touched again.
    enum UpdateResult
    {
        kPlaying,
        kStopped,
        kGone,
    };
    typedef const void* CurvePointer; // an AnimationCurve of the binding's value type

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone);

    void SetTime(float time);
    void SetWrapMode(int mode);
    void SetSpeed(float speed);
    void SetEnabled(bool enabled);
    void Stop();
    void SetupFade(float target, float length, bool stopWhenFaded);
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetEndFadeLength(float length) { m_EndFadeLength = length; }
    UpdateResult UpdateAnimation(double globalTime, Animation& receiver);

    void AddMixingTransform(Transform& transform, bool recursive);
    void RemoveMixingTransform(Transform& transform);
    bool IsTransformMixed(Transform* transform) const;

    void AllocateCurves(int count);
    void FreeCurves();
    void ShareCurves(AnimationState& other);
    CurvePointer* GetCurves() const { return m_Curves; }

    void BeginStoppedResample();
    void EndStoppedResample();

    static void OnClipModified(AnimationClip* clip, AnimationClip::Users& users);
    // The wrap of a time into [start, end] by a wrap code, as the state's curves are sampled.
    static float WrapTime(float time, float start, float end, int wrapMode);

    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetWrappedTime() const { return m_WrappedTime; }
    double GetTime() const { return m_Time; }
    float GetNormalizedTime() const { return float(m_Time / m_RangeEnd); }
    void SetNormalizedTime(float t) { SetTime(t * m_RangeEnd); }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer)
    {
        m_Layer = layer;
        m_DirtyMask |= kResortStates;
    }
    float GetSpeed() const { return m_Speed; }
    float GetSyncedSpeed() const { return m_SyncedSpeed; }
    void SetSyncedSpeed(float speed) { m_SyncedSpeed = speed; }
    void SetNormalizedSpeed(float speed) { m_Speed = m_SyncedSpeed = speed * m_RangeEnd; }
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    int GetWrapMode() const { return m_WrapMode; }
    bool GetEnabled() const { return (m_FlagsA & kEnabled) != 0; }
    bool IsFading() const { return (m_FlagsA & kFading) != 0; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    AnimationClip* GetClip() const { return m_Clip; }
    float GetRangeStart() const { return m_RangeStart; }
    float GetRangeEnd() const { return m_RangeEnd; }
    float GetEndFadeLength() const { return m_EndFadeLength; }
    float GetSavedWrappedTime() const { return m_SavedWrappedTime; }
    int GetDirtyMask() const { return m_DirtyMask; }
    void SetDirtyMask(int mask) { m_DirtyMask = mask; }
    bool IsClone() const { return (m_FlagsB & 1) != 0; }
    bool IsPendingDestruction() const { return (m_FlagsA & kPendingDestruction) != 0; }
    void SetPendingDestruction() { m_FlagsA |= kPendingDestruction; }
    bool IsAutoDestroy() const { return (m_FlagsA & kAutoDestroy) != 0; }
    void SetAutoDestroy() { m_FlagsA |= kAutoDestroy; }
    bool Contributes() const { return m_Clip != nullptr && GetEnabled() && m_Weight > 0.0001F; }
    // The runtime handle of the managed wrapper, 0 before a script first saw the state.
    uint32_t GetScriptWrapper() const { return m_ScriptWrapper; }
    void SetScriptWrapper(uint32_t handle) { m_ScriptWrapper = handle; }

private:
    enum WalkResult
    {
        kWalkDone,
        kWalkChanged,
        kWalkAborted,
    };

    int GetCursor() const { return m_FlagsB & 6; }
    void SetCursor(int cursor) { m_FlagsB = uint8_t((m_FlagsB & ~6) | (cursor & 6)); }
    void RecomputeStopTime();
    bool UpdateFade(float delta, bool force);
    bool UpdateEndFade(float delta);
    // The walks of one advance; false when the state was taken away.
    bool FireEventsOfAdvance(double previousTime, float w, float candidate, Animation& receiver);
    WalkResult FireEvents(float toTime, bool forward, Animation& receiver, float loopStart, float timeBase,
                          bool mirrored);
    WalkResult FireEvent(const AnimationEvent& event, Animation& receiver);

    uint32_t m_ScriptWrapper;
    AnimationEvent* m_DeliveredEvent; // the copy its handlers see while one of its events is delivered
    CurvePointer* m_Curves;
    float m_Weight;
    float m_WrappedTime;
    double m_Time;
    double m_LastGlobalTime;
    int m_Layer;
    float m_Speed;
    float m_SyncedSpeed;
    float m_StopTime;
    float m_EndFadeLength;
    float m_FadeTarget;
    uint8_t m_FlagsA;
    uint8_t m_FlagsB;
    int m_EventIndex;
    int m_DirtyMask;
    int m_WrapMode;
    int m_BlendMode;
    float m_FadeSpeed;
    float m_SavedWrappedTime;
    float m_SavedWeight;
    float m_RangeStart;
    float m_RangeEnd;
    AnimationClip* m_Clip;
    ListNode<AnimationState> m_ClipNode;
    std::string m_Name;
    std::string m_ParentName;
    std::map<int, bool> m_MixingTransforms;
};
