/*
 * Delivers the animation events that a state's playback passes during one time step.
 * FireEventsOfAdvance splits the step into legs at a loop or ping-pong turn, FireEvents walks the
 * clip's event list along one leg, and FireEvent hands one event to the scripts on the receiver's
 * game object. The legs share m_EventIndex and its cursor state, so a second leg runs only after
 * the first ended with kWalkDone. Handlers may change or destroy the state in mid-walk, and the
 * walk results carry that back up.
 */
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include <cmath>
#include <vector>

namespace
{
    // One handler serves every state; while it is null, events are passed over without delivery.
    AnimationEventHandler s_EventHandler = nullptr;

    // Floors as a 32-bit float; negative values by subtracting just under one before truncating.
    int FloorLap(double value)
    {
        // Plain truncation would put -0.25 in lap 0; here it becomes about -1.25 and truncates to
        // -1.
        const float f = float(value);
        return f >= 0.0F ? int(f) : int(f - 0.99999994F);
    }
} // namespace

void SetAnimationEventHandler(AnimationEventHandler handler) { s_EventHandler = handler; }
AnimationEventHandler GetAnimationEventHandler() { return s_EventHandler; }

// Needs a clip on entry and, for ping-pong, a range of non-zero length, since it divides by len.
// False means the walk was aborted and the state may no longer exist, so the caller must not touch
// it unchecked.
bool AnimationState::FireEventsOfAdvance(double previousTime, float w, float candidate, Animation& receiver)
{
    const float start = m_RangeStart;
    const float end = m_RangeEnd;
    const float len = end - start;
    const bool fwd = m_SyncedSpeed >= 0.0F;
    const float newTime = float(m_Time);
    const int eventCount = int(m_Clip->GetEvents().size());
    WalkResult walk = kWalkDone;
    switch (m_WrapMode)
    {
    case kWrapRepeat:
        if (candidate >= end)
        {
            // State time at which the finished lap began. With range 0 to 2, m_Time 4.5 and w 0.5
            // it is 2, so an event at 1.75 maps to 3.75; the next lap uses 4.
            const float tb = float(m_Time - (w - start) - len);
            walk = FireEvents(end, fwd, receiver, start, tb, false);
            if (walk == kWalkDone)
            {
                // The first leg leaves the index behind the last event. Marking the cursor valid
                // stops FireEvents from searching again from m_WrappedTime.
                m_EventIndex = 0;
                SetCursor(kCursorValid);
                walk = FireEvents(w, fwd, receiver, start, tb + len, false);
            }
        }
        else if (candidate < start)
        {
            // Playing backward, with range 0 to 2, m_Time 3.5 and w 1.5, this gives 4, the start
            // of the lap being left.
            const float tb = float((end - w) + m_Time);
            walk = FireEvents(start, fwd, receiver, start, tb, false);
            if (walk == kWalkDone)
            {
                m_EventIndex = eventCount - 1;
                SetCursor(kCursorValid);
                walk = FireEvents(w, fwd, receiver, start, tb - len, false);
            }
        }
        else
            walk = FireEvents(candidate, fwd, receiver, start, float(m_Time - (candidate - start)), false);
        break;
    case kWrapOnce:
    // Base and loop start are equal, so an event's clip time is also its state time.
    case kWrapClampForever: walk = FireEvents(newTime, fwd, receiver, start, start, false); break;
    case kWrapDefault: walk = FireEvents(candidate, fwd, receiver, start, start, false); break;
    case kWrapPingPong: {
        const int lap0 = FloorLap((previousTime - start) / len);
        const int lap1 = FloorLap((m_Time - start) / len);
        // Odd laps run through the clip against the play direction. Comparing with != 0 also
        // covers negative laps, where the remainder is -1.
        const bool dir = fwd != (lap1 % 2 != 0);
        if (lap0 == lap1)
            walk = FireEvents(w, dir, receiver, start, float(m_Time - (w - start)), false);
        else if (dir)
        {
            // State time of the turn at the range start: forward with range 0 to 2, m_Time 4.5 and
            // w 0.5 gives 4.
            const float tb = fwd ? float(m_Time - (w - start)) : float(m_Time + (w - start));
            walk = FireEvents(start, false, receiver, start, tb, fwd);
            if (walk == kWalkDone)
            {
                const auto& events = m_Clip->GetEvents();
                // An event exactly on the turn was already reached by the first leg, so the way
                // back starts one past it.
                m_EventIndex = !events.empty() && events.front().time == start ? 1 : 0;
                SetCursor(kCursorValid);
                walk = FireEvents(w, true, receiver, end, tb, !fwd);
            }
        }
        else
        {
            const float tb = fwd ? float(m_Time - (end - w)) : float(m_Time + (end - w));
            walk = FireEvents(end, true, receiver, end, tb, !fwd);
            if (walk == kWalkDone)
            {
                const auto& events = m_Clip->GetEvents();
                m_EventIndex =
                    !events.empty() && events.back().time == end ? int(events.size()) - 2 : int(events.size()) - 1;
                SetCursor(kCursorValid);
                walk = FireEvents(w, false, receiver, start, tb, fwd);
            }
        }
        break;
    }
    default: break;
    }
    return walk != kWalkAborted;
}

// Fires events up to and including toTime. kWalkDone guarantees that m_Clip is still set, which
// callers rely on between legs.
AnimationState::WalkResult AnimationState::FireEvents(float toTime, bool forward, Animation& receiver, float loopStart,
                                                      float timeBase, bool mirrored)
{
    if (m_Clip == nullptr)
        return kWalkChanged;
    const float entryWrappedTime = m_WrappedTime;
    if (GetCursor() == kCursorRecompute)
    {
        const auto& events = m_Clip->GetEvents();
        const float t = m_WrappedTime;
        if (forward)
        {
            // Both searches include an event exactly at t. For events at 0.2, 0.5 and 0.9 with t
            // 0.6, forward starts at index 2 and backward at index 1.
            const auto it = std::lower_bound(events.begin(), events.end(), t,
                                             [](const AnimationEvent& e, float time) { return e.time < time; });
            m_EventIndex = int(it - events.begin());
        }
        else
        {
            const auto it = std::upper_bound(events.begin(), events.end(), t,
                                             [](float time, const AnimationEvent& e) { return time < e.time; });
            m_EventIndex = int(it - events.begin()) - 1;
        }
        const bool found = m_EventIndex >= 0 && m_EventIndex < int(events.size());
        SetCursor(found ? kCursorValid : kCursorNoEventLeft);
    }
    const float rememberedSpeed = m_SyncedSpeed;
    // A handler may add events, or the clip may go away: the list is looked up at every step.
    while (m_Clip != nullptr && m_EventIndex >= 0 && m_EventIndex < int(m_Clip->GetEvents().size()))
    {
        const AnimationEvent& event = m_Clip->GetEvents()[size_t(m_EventIndex)];
        if (forward ? event.time > toTime : event.time < toTime)
            return kWalkDone;
        // Copied before delivery, because a handler that edits the event list can invalidate the
        // reference.
        const float eventTime = event.time;
        const WalkResult delivered = FireEvent(event, receiver);
        if (delivered == kWalkAborted)
            return kWalkAborted;
        if (GetCursor() == kCursorRecompute)
        {
            // A handler asked for a new cursor. Unless it only altered the play direction, its
            // time stands and the next walk searches from there.
            if (PlayDirection(m_SyncedSpeed) == PlayDirection(rememberedSpeed) || m_WrappedTime != entryWrappedTime)
                return kWalkChanged;
            m_WrappedTime = eventTime;
            m_Time = mirrored ? timeBase - (eventTime - loopStart) : timeBase + (eventTime - loopStart);
            if (m_SyncedSpeed == 0.0F)
            {
                SetCursor(kCursorHalted);
                return kWalkChanged;
            }
            // Steps to the neighbour on the other side, so the event just delivered does not fire
            // again after the reversal.
            m_EventIndex += forward ? -1 : 1;
            SetCursor(kCursorValid);
            return kWalkChanged;
        }
        m_EventIndex += forward ? 1 : -1;
    }
    return m_Clip != nullptr ? kWalkDone : kWalkChanged;
}

AnimationState::WalkResult AnimationState::FireEvent(const AnimationEvent& event, Animation& receiver)
{
    GameObject* gameObject = receiver.GetGameObjectPtr();
    // Reports kWalkDone so that the walk moves past the undelivered event.
    if (gameObject == nullptr || !gameObject->IsActive() || s_EventHandler == nullptr)
        return kWalkDone;
    // Handlers may add or destroy components: each is found again by instance ID.
    std::vector<int> scripts;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        if (gameObject->GetComponentClassIDAtIndex(i) == kMonoBehaviourClassID)
            if (Component* component = gameObject->GetComponentPtrAtIndex(i))
                scripts.push_back(component->GetInstanceID());
    const int receiverID = receiver.GetInstanceID();
    AnimationClip* clip = m_Clip;
    // The handlers get a copy: one of them may change the clip's event list under the others.
    AnimationEvent copy = event;
    copy.stateSender = this;
    // Deliveries do not nest: only the animation manager's update fires events.
    m_DeliveredEvent = &copy;
    for (int instanceID : scripts)
    {
        if (Component* component = dynamic_object_cast<Component>(FindLoadedObjectByInstanceID(instanceID)))
            s_EventHandler(*component, copy);
        // Must come before any member access: if the state is gone, even clearing m_DeliveredEvent
        // would write to freed memory.
        if (!Animation::StillOwnsState(receiverID, this))
            return kWalkAborted;
        if (m_Clip != clip)
        {
            m_DeliveredEvent = nullptr;
            return kWalkAborted;
        }
    }
    // The pointer refers to a local copy and must not outlive this call.
    m_DeliveredEvent = nullptr;
    return kWalkDone;
}
