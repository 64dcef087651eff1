/*
 * Advances one clip inside an Animation component and keeps its time, weight, fade and event
 * cursor consistent. UpdateAnimation turns the global time passed since the last update into an
 * advance, wraps it, fires the events on the way and then runs the fades, which may stop the
 * state. m_Time runs on unwrapped while m_WrappedTime is the position inside the clip. Setters
 * that change range, speed sign or wrap mode must refresh what derives from them, namely the
 * wrapped time, the stop time and the cursor.
 */
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "math/MathConstants.h"
#include <cmath>

namespace
{
    // Only these modes have a finite stop time and can begin an end fade.
    bool StopsAtEnd(int wrapMode) { return wrapMode == kWrapDefault || wrapMode == kWrapOnce; }
    AnimationStateWrapperRelease s_WrapperRelease = nullptr;
} // namespace

void SetAnimationStateWrapperRelease(AnimationStateWrapperRelease release) { s_WrapperRelease = release; }

AnimationState::AnimationState()
    : m_ScriptWrapper(0), m_DeliveredEvent(nullptr), m_Curves(nullptr), m_Weight(0.0F), m_WrappedTime(0.0F),
      m_Time(0.0), m_LastGlobalTime(0.0), m_Layer(0), m_Speed(1.0F), m_SyncedSpeed(1.0F), m_StopTime(0.0F),
      m_EndFadeLength(0.0F), m_FadeTarget(0.0F), m_FlagsA(0), m_FlagsB(0), m_EventIndex(-1), m_DirtyMask(0),
      m_WrapMode(0), m_BlendMode(0), m_FadeSpeed(0.0F), m_SavedWrappedTime(0.0F), m_SavedWeight(0.0F),
      m_RangeStart(0.0F), m_RangeEnd(0.0F), m_Clip(nullptr), m_ClipNode(this)
{
}

AnimationState::~AnimationState()
{
    // A handler that removed this state's clip must not read the state back from its event.
    if (m_DeliveredEvent != nullptr)
        m_DeliveredEvent->stateSender = nullptr;
    if (m_ScriptWrapper != 0 && s_WrapperRelease != nullptr)
        s_WrapperRelease(m_ScriptWrapper);
    m_Clip = nullptr;
    FreeCurves();
    // OnClipModified writes to every state in the clip's user list, so a destroyed state must not
    // stay linked there.
    m_ClipNode.RemoveFromList();
}

// The order matters: range and speed are set before SetWrapMode and SetTime, which derive the stop
// time and the wrapped time from them. With a null clip the name and range keep their previous
// values.
void AnimationState::Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone)
{
    m_FlagsB = isClone ? 1 : 0;
    m_Clip = clip;
    m_FlagsA &= uint8_t(~kClipHasEvents);
    if (clip != nullptr)
    {
        clip->GetRange(m_RangeStart, m_RangeEnd);
        clip->GetUsers().push_back(m_ClipNode);
        m_Name = name;
        if (!clip->GetEvents().empty())
            m_FlagsA |= kClipHasEvents;
    }
    m_EventIndex = -1;
    SetCursor(kCursorRecompute);
    m_BlendMode = 0;
    m_Layer = 0;
    m_Time = 0.0;
    m_Weight = 0.0F;
    m_LastGlobalTime = globalTime;
    m_EndFadeLength = 0.0F;
    m_WrappedTime = 0.0F;
    m_Speed = 1.0F;
    m_SyncedSpeed = 1.0F;
    // Resets every other flag. Ownership of the curves has to survive, or FreeCurves would no
    // longer release the block.
    m_FlagsA &= uint8_t(kOwnsCurves | kClipHasEvents);
    SetWrapMode(wrapMode);
    SetTime(0.0F);
    m_DirtyMask = kRebindCurves | kResortStates;
}

// Times in [start, end) pass unchanged. For a range of 0 to 2, time 2.5 becomes 2 when clamped,
// 0.5 when repeated and 1.5 in ping-pong. kWrapDefault has no case and returns the time as it is,
// even past the end.
float AnimationState::WrapTime(float time, float start, float end, int wrapMode)
{
    if (time >= start && time < end)
        return time;
    switch (wrapMode)
    {
    case kWrapOnce:
    case kWrapClampForever: return time >= end ? end : start;
    case kWrapRepeat: return start + Repeat(time - start, end - start);
    case kWrapPingPong: return start + PingPong(time - start, end - start);
    default: return time;
    }
}

void AnimationState::SetTime(float time)
{
    m_Time = time;
    m_WrappedTime = WrapTime(time, m_RangeStart, m_RangeEnd, m_WrapMode);
    // After a jump the old event index no longer matches the time, so it must be found again.
    SetCursor(kCursorRecompute);
}

void AnimationState::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(float(m_Time), m_RangeStart, m_RangeEnd, m_WrapMode);
    RecomputeStopTime();
}

// A looping state gets an infinite stop time in its direction of play. Speed 0 counts as forwards.
void AnimationState::RecomputeStopTime()
{
    if (StopsAtEnd(m_WrapMode))
        m_StopTime = m_Speed >= 0.0F ? m_RangeEnd : m_RangeStart;
    else
        m_StopTime = m_Speed >= 0.0F ? kInfinity : -kInfinity;
}

void AnimationState::SetSpeed(float speed)
{
    if (GetCursor() == kCursorHalted)
    {
        if (speed != 0.0F)
        {
            int direction = speed > 0.0F ? 1 : -1;
            if (m_WrapMode == kWrapPingPong)
            {
                // Odd laps of a ping-pong run the clip in reverse, so the event step flips. In a
                // range of 0 to 2, time 3 is lap 1, and a positive speed steps the index back by
                // one.
                const double lap = std::floor((m_Time - m_RangeStart) / (m_RangeEnd - m_RangeStart));
                if (int64_t(lap) % 2 != 0)
                    direction = -direction;
            }
            m_EventIndex += direction;
            SetCursor(kCursorValid);
        }
    }
    else if (PlayDirection(m_Speed) != PlayDirection(speed))
        SetCursor(kCursorRecompute);
    m_Speed = m_SyncedSpeed = speed;
    RecomputeStopTime();
}

void AnimationState::SetEnabled(bool enabled)
{
    // Without this the next update would count the whole disabled period as playing time: a state
    // disabled for 5 seconds would leap 5 seconds ahead.
    if (enabled && !GetEnabled())
        m_LastGlobalTime = GetTimeManager().GetCurTime();
    if (enabled)
        m_FlagsA |= kEnabled;
    else
        m_FlagsA &= uint8_t(~kEnabled);
}

// Rewinds and cancels the fade but leaves the weight to the caller. An auto-destroy state is
// marked for destruction only if it was enabled, so that test has to precede clearing the flag.
void AnimationState::Stop()
{
    if (GetEnabled() && IsAutoDestroy())
        m_FlagsA |= kPendingDestruction;
    m_FlagsA &= uint8_t(~kEnabled);
    SetTime(0.0F);
    m_FlagsA &= uint8_t(~(kFading | kStopWhenFaded));
}

void AnimationState::SetupFade(float target, float length, bool stopWhenFaded)
{
    const float speed = length > 0.001F ? (target - m_Weight) / length : (target - m_Weight) * 100000.0F;
    // A faster fade to the same target goes on. Fading 0 to 1 over one second has speed 1; the
    // same request at weight 0.5 would give only 0.5, and repeating it every frame would keep
    // slowing the fade.
    const bool keepRunning = (m_FlagsA & kFading) != 0 && std::fabs(m_FadeTarget - target) < 0.0001F &&
                             std::fabs(m_FadeSpeed) > std::fabs(speed);
    if (!keepRunning)
        m_FadeSpeed = speed;
    m_FadeTarget = target;
    m_FlagsA |= kFading;
    if (stopWhenFaded)
        m_FlagsA |= kStopWhenFaded;
    else
        m_FlagsA &= uint8_t(~kStopWhenFaded);
    m_FlagsA &= uint8_t(~kEndFadeStarted);
    // A fade that is already at its target would have speed 0 and never pass it. The huge speed
    // overshoots in the next update, where UpdateFade snaps to the target.
    if (std::fabs(m_FadeSpeed) < 0.0001F)
        m_FadeSpeed = 100000.0F;
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    m_FlagsA &= uint8_t(~(kFading | kEndFadeStarted | kStopWhenFaded));
    if (stopWhenFaded)
        m_FlagsA |= kStopWhenFaded;
}

// Returns true only if the fade arrived and also stopped the state. The weight is set exactly to
// the target, so an overshoot does not remain.
bool AnimationState::UpdateFade(float delta, bool force)
{
    m_Weight += delta * m_FadeSpeed;
    const bool arrived =
        force || (m_FadeSpeed > 0.0F && m_Weight > m_FadeTarget) || (m_FadeSpeed <= 0.0F && m_Weight < m_FadeTarget);
    if (!arrived)
        return false;
    m_Weight = m_FadeTarget;
    m_FlagsA &= uint8_t(~(kFading | kEndFadeStarted));
    if ((m_FlagsA & kStopWhenFaded) == 0)
        return false;
    // Stop rewinds to 0, so the last position is kept first for BeginStoppedResample.
    m_SavedWrappedTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateEndFade(float delta)
{
    bool stopped = false;
    if ((m_FlagsA & kEndFadeStarted) == 0 && StopsAtEnd(m_WrapMode))
    {
        // Tells how far the time is inside the end fade. With stop time 2 and length 0.5 the fade
        // starts past 1.5, and at 1.75 the overshoot is 0.25. Backwards play mirrors the sum.
        const double overshoot64 = m_Speed >= 0.0F ? m_Time - (double(m_StopTime) - m_EndFadeLength)
                                                   : (double(m_StopTime) + m_EndFadeLength) - m_Time;
        const float overshoot = float(overshoot64);
        if (overshoot > 0.0F)
        {
            SetupFade(0.0F, m_EndFadeLength, true);
            // Has to follow SetupFade, which clears this bit.
            m_FlagsA |= kEndFadeStarted;
            // A zero length forces arrival, so the state stops in the same update that passes its
            // end. Arrival clears kFading, which keeps the step below from overwriting the result.
            stopped = UpdateFade(overshoot, m_EndFadeLength == 0.0F);
        }
    }
    if ((m_FlagsA & kFading) != 0)
        stopped = UpdateFade(delta, false);
    return stopped;
}

AnimationState::UpdateResult AnimationState::UpdateAnimation(double globalTime, Animation& receiver)
{
    const float delta = float(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float advance = delta * m_SyncedSpeed;
    // At speed 0 the time stands still and no events fire, but the fades below still run, as they
    // use the unscaled delta.
    if (advance != 0.0F)
    {
        const float w0 = m_WrappedTime;
        const double previousTime = m_Time;
        m_Time += advance;
        const float candidate = w0 + advance;
        const float start = m_RangeStart;
        const float end = m_RangeEnd;
        float w = candidate;
        switch (m_WrapMode)
        {
        case kWrapRepeat:
            // The wrapped time is rebuilt from m_Time only when the advance leaves the range.
            if (candidate >= end || candidate < start)
                w = float(start + Repeat(m_Time - start, double(end) - start));
            break;
        case kWrapOnce:
        case kWrapClampForever: w = m_Time < start ? start : (m_Time > end ? end : float(m_Time)); break;
        case kWrapDefault: break;
        // Always derived from m_Time, because the wrapped time alone does not tell whether the lap
        // runs up or down.
        case kWrapPingPong: w = float(start + PingPong(m_Time - start, double(end) - start)); break;
        default: ErrorStringAt("Unknown wrapMode", __FILE__, __LINE__); break;
        }
        // On false a handler took the state away, so no member may be read after this point.
        if ((m_FlagsA & kClipHasEvents) != 0 && !FireEventsOfAdvance(previousTime, w, candidate, receiver))
            return kGone;
        // If an event handler moved the state to another time, that position wins over the
        // computed one.
        if (m_WrappedTime == w0)
            m_WrappedTime = w;
    }
    return UpdateEndFade(delta) ? kStopped : kPlaying;
}

void AnimationState::AddMixingTransform(Transform& transform, bool recursive)
{
    // Keyed by instance ID, so a destroyed transform leaves no dangling pointer. Adding a
    // transform again keeps its first recursive flag, since emplace does not overwrite.
    m_MixingTransforms.emplace(transform.GetInstanceID(), recursive);
    m_DirtyMask |= kRebindCurves;
}

void AnimationState::RemoveMixingTransform(Transform& transform)
{
    if (m_MixingTransforms.erase(transform.GetInstanceID()) == 0)
        ErrorStringAt(FormatString("RemoveMixingTransform couldn't find transform '%s' in a list of mixing transforms. "
                                   "You can only remove transforms that have been added through AddMixingTransform",
                                   transform.GetName().c_str()),
                      __FILE__, __LINE__);
    m_DirtyMask |= kRebindCurves;
}

// Without mixing transforms the state affects everything. A recursive entry also covers all
// descendants, found by walking up the parents from the given transform; entries whose transform
// no longer exists are skipped.
bool AnimationState::IsTransformMixed(Transform* transform) const
{
    if (m_MixingTransforms.empty())
        return true;
    const int id = transform != nullptr ? transform->GetInstanceID() : 0;
    for (const auto& [key, recursive] : m_MixingTransforms)
    {
        if (!recursive)
        {
            if (id == key)
                return true;
            continue;
        }
        const Transform* mixed = DereferenceInstanceID<Transform>(key);
        if (mixed == nullptr)
            continue;
        for (const Transform* t = transform; t != nullptr; t = t->GetParent())
            if (t == mixed)
                return true;
    }
    return false;
}

// Overwrites m_Curves, so a block already owned must be released first. A count of 0 still
// allocates one slot.
void AnimationState::AllocateCurves(int count)
{
    m_Curves = static_cast<CurvePointer*>(
        AllocateDefaultAligned(sizeof(CurvePointer) * size_t(std::max(count, 1)), kMemAnimation, __FILE__, __LINE__));
    std::fill(m_Curves, m_Curves + count, nullptr);
    m_FlagsA |= kOwnsCurves;
}

void AnimationState::FreeCurves()
{
    if ((m_FlagsA & kOwnsCurves) != 0)
        FreeWithLabel(m_Curves, kMemAnimation);
    m_Curves = nullptr;
}

// Borrows the other state's array, which stays valid only while that state keeps it. Clearing the
// ownership bit stops FreeCurves from releasing it twice.
void AnimationState::ShareCurves(AnimationState& other)
{
    FreeCurves();
    m_Curves = other.m_Curves;
    m_FlagsA &= uint8_t(~kOwnsCurves);
}

// Lets a stopped state be sampled once more where it stopped. The weight lies just above the
// 0.0001 limit of Contributes, so the state counts with almost no influence. EndStoppedResample
// must follow to swap the times back.
void AnimationState::BeginStoppedResample()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_SavedWeight = m_Weight;
    m_Weight = 0.0001001F;
    m_FlagsA |= kEnabled;
}

void AnimationState::EndStoppedResample()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_Weight = m_SavedWeight;
    m_FlagsA &= uint8_t(~kEnabled);
}

// A null clip means the clip is going away: its states lose the pointer and the event flag but
// keep their last range. The list is cleared only after the walk, which still needs the links.
void AnimationState::OnClipModified(AnimationClip* clip, AnimationClip::Users& users)
{
    for (auto it = users.begin(); it != users.end(); ++it)
    {
        AnimationState& state = *it->GetData();
        state.m_DirtyMask |= kRebindCurves;
        if (clip == nullptr)
        {
            state.m_Clip = nullptr;
            state.m_FlagsA &= uint8_t(~kClipHasEvents);
            continue;
        }
        clip->GetRange(state.m_RangeStart, state.m_RangeEnd);
        if (clip->GetEvents().empty())
            state.m_FlagsA &= uint8_t(~kClipHasEvents);
        else
            state.m_FlagsA |= kClipHasEvents;
    }
    if (clip == nullptr)
        users.clear();
}
