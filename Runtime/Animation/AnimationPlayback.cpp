/*
 * Starts, fades, queues and stops the states of one Animation component. Calls by name look the
 * state up and end in FadeInState, which raises the target and fades or stops the other states in
 * its scope. Queued calls build a clone that sits in both m_States and m_Queued until
 * UpdateQueuedCrossFades finds that little enough playing time is left. Dropping a queue entry
 * therefore only marks the clone for destruction, as m_States still points to it. RebuildStates
 * has to run before m_States is searched for a state or changed by a fade.
 */
#include "Runtime/Animation/Animation.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>

namespace
{
    bool InScope(const AnimationState& state, int layer, int playMode)
    {
        // The kStopAll bit widens the scope to all layers; a playMode of 0 reaches only the
        // target's own layer.
        return (playMode & Animation::kStopAll) != 0 || state.GetLayer() == layer;
    }
} // namespace

void Animation::ReportNotFound(const std::string& name) const
{
    ErrorStringAt(
        FormatString("The animation state %s could not be played because it couldn't be found!\nPlease attach "
                     "an animation clip with the name '%s' or call this function only for existing "
                     "animations.",
                     name.c_str(), name.c_str()),
        __FILE__, __LINE__, GetInstanceID());
}

void Animation::ReportNotAttached(const AnimationState& state) const
{
    ErrorStringAt(FormatString("The animation state %s could not be played because it is not attached to the animation "
                               "component!\nYou have to provide an animation state that is attached to the same "
                               "animation component.",
                               state.GetName().c_str()),
                  __FILE__, __LINE__, GetInstanceID());
}

bool Animation::Play(const std::string& name, int playMode)
{
    // A queued play waits its turn with playMode 0, so when it starts it replaces states of its
    // own layer only. The zero fade length makes the weight jump instead of ramp.
    if (playMode == kPlayQueued)
        CrossFadeQueued(name, 0.0F, 0, 0);
    else
        CrossFade(name, 0.0F, playMode);
    return true;
}

void Animation::PlayState(AnimationState& state, int playMode)
{
    if (playMode == kPlayQueued)
        QueueCrossFade(state, 0.0F, 0, 0);
    else
        FadeInState(state, 0.0F, playMode, true);
}

bool Animation::PlayDefaultAnimation(int playMode)
{
    AnimationClip* clip = m_Animation;
    // Having no default clip is a normal setup and returns quietly, while a clip without a
    // matching state is logged.
    if (clip == nullptr)
        return false;
    AnimationState* state = FindStateByClip(clip);
    if (state == nullptr)
    {
        LogStringAt("Default clip could not be found in attached animations list.", __FILE__, __LINE__,
                    GetInstanceID());
        return false;
    }
    PlayState(*state, playMode);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, int playMode)
{
    if (AnimationState* state = GetState(name))
        FadeInState(*state, fadeLength, playMode, true);
    else
        ReportNotFound(name);
}

// Callers that drop several entries walk from the back, because the erase shifts all later indices
// down by one.
void Animation::DropQueueEntry(size_t index)
{
    AnimationState* clone = m_Queued[index].state;
    clone->Stop();
    clone->SetAutoDestroy();
    // Stop marks an auto-destroy state only if it was enabled, and a waiting clone is not, so the
    // mark is set here explicitly.
    clone->SetPendingDestruction();
    m_Queued.erase(m_Queued.begin() + std::ptrdiff_t(index));
}

// Passing stopQueued as false keeps the rest of the queue alive, which UpdateQueuedCrossFades
// needs when it starts one entry after another.
void Animation::FadeInState(AnimationState& target, float fadeLength, int playMode, bool stopQueued)
{
    RebuildStates();
    const int layer = target.GetLayer();
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!InScope(*state, layer, playMode))
            continue;
        if (state == &target)
        {
            found = true;
            // Enabling restarts the state's clock only if it was disabled, so fading in a state
            // that already plays does not make its time jump.
            state->SetEnabled(true);
            if (fadeLength > 0.001F)
                state->SetupFade(1.0F, fadeLength, false);
            else
                state->SetWeightImmediate(1.0F, false);
            // The same length is used at the far end: UpdateEndFade starts fading the state out
            // this long before its stop time.
            state->SetEndFadeLength(fadeLength);
        }
        else if (fadeLength > 0.001F)
            state->SetupFade(0.0F, fadeLength, true);
        else
        {
            // Stop rewinds and cancels the fade but leaves the weight, hence the separate reset. A
            // queued clone in scope survives this, since Stop marks only enabled clones for
            // destruction.
            state->Stop();
            state->SetWeight(0.0F);
        }
    }
    if (stopQueued)
        for (size_t i = m_Queued.size(); i-- > 0;)
            if (InScope(*m_Queued[i].state, layer, playMode))
                DropQueueEntry(i);
    if (!found)
        ReportNotAttached(target);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength)
{
    if (AnimationState* state = GetState(name))
        BlendState(*state, targetWeight, fadeLength);
    else
        ReportNotFound(name);
}

// Leaves all other states alone, unlike FadeInState. A state blended to weight 0 also stays
// enabled and keeps advancing, because its fade is set up without the stop flag.
void Animation::BlendState(AnimationState& state, float targetWeight, float fadeLength)
{
    RebuildStates();
    if (std::find(m_States.begin(), m_States.end(), &state) == m_States.end())
    {
        ReportNotAttached(state);
        return;
    }
    state.SetEnabled(true);
    state.SetupFade(targetWeight, fadeLength, false);
    state.SetEndFadeLength(fadeLength);
}

AnimationState* Animation::CrossFadeQueued(const std::string& name, float fadeLength, int queueMode, int playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ReportNotFound(name);
        return nullptr;
    }
    return QueueCrossFade(*state, fadeLength, queueMode, playMode);
}

// Returns the clone that will play, or null if the state is not in m_States. The clone lets the
// same clip follow itself while the original state is still playing.
AnimationState* Animation::QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    RebuildStates();
    if (std::find(m_States.begin(), m_States.end(), &state) == m_States.end())
    {
        ReportNotAttached(state);
        return nullptr;
    }
    AnimationState* clone = new AnimationState();
    clone->Init(state.GetName() + " - Queued Clone", state.GetClip(), GetTimeManager().GetCurTime(),
                state.GetWrapMode(), true);
    // Stop and IsPlaying by name compare a clone's parent name, so this is what ties the clone to
    // the name the caller knows.
    clone->SetParentName(state.GetName());
    clone->SetLayer(state.GetLayer());
    clone->ShareCurves(state);
    // Init asked for a curve rebind and SetLayer for a resort. Both bits are cleared only after
    // those calls, so the clone keeps the curves it borrowed; the resort is requested on the
    // component below.
    clone->SetDirtyMask(0);
    clone->SetAutoDestroy();
    m_States.push_back(clone);
    m_DirtyMask |= AnimationState::kResortStates;
    // A non-zero queueMode starts the clone now and drops queue entries in its scope. Zero lets it
    // wait.
    if (queueMode != 0)
        FadeInState(*clone, fadeLength, playMode, true);
    else
        m_Queued.push_back(QueuedAnimation { playMode, 0, fadeLength, clone });
    return clone;
}

// Gives the longest time left among enabled states in scope. With 0.4 and 1.2 left the result is
// 1.2; a looping state makes it infinite, and no enabled state gives 0, which lets a queued entry
// start at once.
float Animation::RemainingTime(int layer, bool allLayers) const
{
    float remaining = 0.0F;
    for (const AnimationState* state : m_States)
    {
        if (!state->GetEnabled() || (!allLayers && state->GetLayer() != layer))
            continue;
        const int wrap = state->GetWrapMode();
        const float left =
            wrap == kWrapDefault || wrap == kWrapOnce ? state->GetRangeEnd() - float(state->GetTime()) : kInfinity;
        remaining = std::max(remaining, left);
    }
    return remaining;
}

bool Animation::UpdateQueuedCrossFades()
{
    // RemainingTime never returns less than 0, so -1 can mark a result that is not computed yet.
    float inLayer = -1.0F;
    float overall = -1.0F;
    int cachedLayer = 0;
    bool changed = false;
    for (size_t i = 0; i < m_Queued.size();)
    {
        // Copied because the entry is erased before its state is faded in.
        const QueuedAnimation entry = m_Queued[i];
        const int layer = entry.state->GetLayer();
        float remaining;
        if (entry.playMode == kStopAll)
        {
            if (overall < 0.0F)
                overall = RemainingTime(layer, true);
            remaining = overall;
        }
        else
        {
            if (inLayer < 0.0F || layer != cachedLayer)
            {
                inLayer = RemainingTime(layer, false);
                cachedLayer = layer;
            }
            remaining = inLayer;
        }
        // The entry starts early enough to overlap the old state for its whole fade. With a range
        // end of 1.0, a time of 0.75 and a fade of 0.25, the remaining 0.25 is just enough.
        if (entry.fadeLength >= remaining)
        {
            m_Queued.erase(m_Queued.begin() + std::ptrdiff_t(i));
            FadeInState(*entry.state, entry.fadeLength, entry.playMode, false);
            changed = true;
            // The started state now counts as playing, so both cached times are stale. The index
            // stays put, as the erase moved the next entry into this slot.
            inLayer = overall = -1.0F;
            continue;
        }
        ++i;
    }
    return changed;
}

void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    while (!m_Queued.empty())
        DropQueueEntry(m_Queued.size() - 1);
}

void Animation::Stop(const std::string& name)
{
    for (AnimationState* state : m_States)
        if ((state->IsClone() ? state->GetParentName() : state->GetName()) == name)
            state->Stop();
    for (size_t i = m_Queued.size(); i-- > 0;)
        if (m_Queued[i].state->GetParentName() == name)
            DropQueueEntry(i);
}

void Animation::Rewind()
{
    for (AnimationState* state : m_States)
        state->SetTime(0.0F);
}

void Animation::Rewind(const std::string& name)
{
    if (m_States.empty())
        return;
    if (AnimationState* state = GetState(name))
        state->SetTime(0.0F);
}

// Only the enabled flag counts: a state at weight 0 is playing, a clone still waiting in the queue
// is not.
bool Animation::IsPlaying()
{
    return std::any_of(m_States.begin(), m_States.end(), [](const AnimationState* s) { return s->GetEnabled(); });
}

bool Animation::IsPlaying(const std::string& name)
{
    return std::any_of(m_States.begin(), m_States.end(), [&](const AnimationState* s) {
        return s->GetEnabled() && (s->IsClone() ? s->GetParentName() : s->GetName()) == name;
    });
}

bool Animation::IsPlayingLayer(int layer)
{
    return std::any_of(m_States.begin(), m_States.end(),
                       [&](const AnimationState* s) { return s->GetEnabled() && s->GetLayer() == layer; });
}

void Animation::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

void Animation::SyncLayer(int layer)
{
    // The list stays sorted and free of duplicates: adding 3 to {1, 4} gives {1, 3, 4}, and adding
    // it again changes nothing.
    const auto at = std::lower_bound(m_SyncedLayers.begin(), m_SyncedLayers.end(), layer);
    if (at == m_SyncedLayers.end() || *at != layer)
        m_SyncedLayers.insert(at, layer);
}

// Puts the enabled states of a layer at the same fraction of their clips, using weighted means.
// With lengths 1 and 2, speeds of 1 and equal weights, the normalized speeds 1 and 0.5 average
// 0.75, giving synced speeds 0.75 and 1.5.
void Animation::AlignLayerTimes(int layer)
{
    float totalWeight = 0.0F, speedSum = 0.0F, timeSum = 0.0F;
    for (const AnimationState* state : m_States)
    {
        if (!state->GetEnabled() || state->GetLayer() != layer)
            continue;
        const float w = std::max(state->GetWeight(), 0.0F);
        totalWeight += w;
        speedSum += w * (state->GetSpeed() / state->GetRangeEnd());
        timeSum += w * float(state->GetTime() / state->GetRangeEnd());
    }
    // Without any real weight there is no mean to divide out, so times and speeds stay as they
    // are.
    if (totalWeight <= 0.0001F)
        return;
    for (AnimationState* state : m_States)
    {
        if (!state->GetEnabled() || state->GetLayer() != layer)
            continue;
        // Only the synced speed changes; the state's own speed remains the input for the next
        // averaging.
        state->SetSyncedSpeed(speedSum / totalWeight * state->GetRangeEnd());
        state->SetTime(timeSum / totalWeight * state->GetRangeEnd());
    }
}
