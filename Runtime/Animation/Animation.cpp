/*
 * Manages the playback states of an animation component and drives them each update. States are
 * built lazily from m_Animations by RebuildStates, which the lookups call first, and are owned
 * through raw pointers in m_States. UpdateAnimation advances the enabled states, gathers their
 * dirty bits into m_DirtyMask, deletes those pending destruction and then samples once if a state
 * contributes or has just stopped. Event handlers may change or destroy the component during that
 * walk, so stored state pointers have to be checked again after them. Deleting or sorting states
 * resets m_ActiveStateCount, because m_ActiveStates would otherwise hold stale entries.
 */
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include <algorithm>
#include <alloca.h>

IMPLEMENT_CLASS(Animation)
IMPLEMENT_OBJECT_SERIALIZE(Animation)

namespace
{
    // The per-update list of states that stopped, on the stack while it is small.
    constexpr size_t kStackListBytes = 2000;
} // namespace

// m_Visible starts false, so with a culling type other than kCullAlways AddToManager turns the
// component away in a playing world until it has been marked visible.
Animation::Animation(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_WrapMode(0), m_PlayAutomatically(true), m_AnimatePhysics(false), m_Visible(false),
      m_CullingType(kCullAlways), m_TransformChangeMask(0), m_ActiveStates {}, m_ActiveStateCount(0), m_DirtyMask(0),
      m_ManagerNode(this), m_ClipBounds(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F)),
      m_UserAABB(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F)), m_SceneCullingNode(this),
      m_SeenThisFrame(false)
{
}

Animation::~Animation()
{
    DeleteAllStates();
    ClearBindings();
    ClearCullingRenderers();
    UnregisterFromScene();
    m_ManagerNode.RemoveFromList();
}

void Animation::InitializeClass()
{
    AnimationClip::SetAnimationClipModifiedHook(&AnimationState::OnClipModified);
    RegisterFieldNameConversion("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldNameConversion("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

template<class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", kMetaSimpleEditor);
    transfer.Transfer(m_Animations, "m_Animations", kMetaSimpleEditor);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kMetaSimpleEditor);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // The two bools before this take a byte each, so the stream is padded before the int that
    // follows.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    transfer.Transfer(m_UserAABB, "m_UserAABB");
    // The value comes from stored data, so one outside the enum, for example 7, falls back to
    // kCullAlways and does not end up matching no culling case.
    if constexpr (TransferFunction::IsReading())
        if (m_CullingType < kCullAlways || m_CullingType > kCullBasedOnUserBounds)
            m_CullingType = kCullAlways;
}

// Takes the instance ID, since a pointer to the component could already dangle, and compares the
// state by address without dereferencing it.
bool Animation::StillOwnsState(int animationInstanceID, const AnimationState* state)
{
    Animation* animation = DereferenceInstanceID<Animation>(animationInstanceID);
    return animation != nullptr &&
           std::find(animation->m_States.begin(), animation->m_States.end(), state) != animation->m_States.end();
}

int Animation::ResolveWrapMode(const AnimationClip& clip) const
{
    return clip.GetWrapMode() != 0 ? clip.GetWrapMode() : m_WrapMode;
}

AnimationState* Animation::NewState(const std::string& name, AnimationClip& clip)
{
    AnimationState* state = new AnimationState();
    m_States.push_back(state);
    state->Init(name, &clip, GetTimeManager().GetCurTime(), ResolveWrapMode(clip), false);
    return state;
}

// Frees the state and closes the gap, so the next state moves to this index. A loop over the
// states must walk backwards or look at the same index again.
void Animation::DeleteStateAt(size_t index)
{
    delete m_States[index];
    m_States.erase(m_States.begin() + std::ptrdiff_t(index));
    m_DirtyMask |= AnimationState::kResortStates;
    m_ActiveStateCount = 0;
}

void Animation::DeleteAllStates()
{
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    m_Queued.clear();
    m_ActiveStateCount = 0;
}

void Animation::RebuildStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    // m_States is already empty here; the call matters for its other effects, dropping queued
    // plays and resetting the active count.
    DeleteAllStates();
    m_States.reserve(m_Animations.size());
    for (const PPtr<AnimationClip>& reference : m_Animations)
        if (AnimationClip* clip = reference)
            NewState(clip->GetName(), *clip);
    m_DirtyMask |= AnimationState::kRebindCurves;
    if (m_CullingType == kCullBasedOnRenderers)
        RefreshCullingRenderers();
    // In a playing world AddToManager turns away a component without states, so it has to be tried
    // again now that there are some.
    AddToManager();
}

AnimationState* Animation::GetState(const std::string& name)
{
    RebuildStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

AnimationState* Animation::FindStateByClip(AnimationClip* clip)
{
    RebuildStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

int Animation::GetStateCount()
{
    RebuildStates();
    return int(m_States.size());
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    RebuildStates();
    return index >= 0 && index < int(m_States.size()) ? m_States[size_t(index)] : nullptr;
}

// Higher layers come first and names run in descending order within a layer: layer 1 "a", then
// layer 0 "b", then layer 0 "a".
void Animation::SortStates()
{
    std::sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return a->GetName() > b->GetName();
    });
    m_DirtyMask &= ~AnimationState::kResortStates;
    m_ActiveStateCount = 0;
}

// Adds the clip itself only when it is taken whole, without a loop frame and under its own name.
// Otherwise a copy is added, so that renaming or cropping leaves the source as it was. An entry
// already under that name is replaced in place.
void Animation::AddClip(AnimationClip& source, const std::string& newName, int firstFrame, int lastFrame,
                        bool addLoopFrame)
{
    AnimationClip* clip = &source;
    const bool wholeClip = firstFrame == kWholeClipFirstFrame && lastFrame == kWholeClipLastFrame;
    if (addLoopFrame || !wholeClip || newName != source.GetName())
    {
        clip = static_cast<AnimationClip*>(Object::Produce(kAnimationClipClassID));
        CopySerialized(source, *clip);
        clip->SetName(newName);
        if (addLoopFrame || !wholeClip)
            clip->CropToFrames(firstFrame, lastFrame, addLoopFrame);
    }
    const auto named = std::find_if(m_Animations.begin(), m_Animations.end(), [&](const PPtr<AnimationClip>& r) {
        const AnimationClip* c = r;
        return c != nullptr && c->GetName() == newName;
    });
    if (named != m_Animations.end())
        *named = clip;
    else
        m_Animations.push_back(clip);
    // With no states yet nothing needs doing, because RebuildStates will read m_Animations.
    // Otherwise the old state must go, or GetState would find it before the new one at the end.
    if (!m_States.empty())
    {
        m_DirtyMask |= AnimationState::kRebindCurves;
        const auto old = std::find_if(m_States.begin(), m_States.end(),
                                      [&](const AnimationState* s) { return s->GetName() == newName; });
        if (old != m_States.end())
            DeleteStateAt(size_t(old - m_States.begin()));
        NewState(newName, *clip);
    }
    if (m_CullingType == kCullBasedOnClipBounds)
        RecomputeClipBounds();
}

namespace
{
    template<class Matches>
    bool EraseClipReferences(Animation::Clips& clips, Matches matches)
    {
        bool erased = false;
        // Backwards, so that erasing shifts only entries already checked. Duplicate references all
        // go, while references that resolve to null stay.
        for (size_t i = clips.size(); i-- > 0;)
        {
            AnimationClip* clip = clips[i];
            if (clip != nullptr && matches(*clip))
            {
                clips.erase(clips.begin() + std::ptrdiff_t(i));
                erased = true;
            }
        }
        return erased;
    }
} // namespace

// Matches the object itself, so a renamed or cropped copy that AddClip made from this clip stays.
void Animation::RemoveClip(AnimationClip& clip)
{
    if (!EraseClipReferences(m_Animations, [&](const AnimationClip& c) { return &c == &clip; }))
        return;
    for (size_t i = m_States.size(); i-- > 0;)
        if (m_States[i]->GetClip() == &clip)
            DeleteStateAt(i);
    if (m_CullingType == kCullBasedOnClipBounds)
        RecomputeClipBounds();
    m_DirtyMask |= AnimationState::kRebindCurves;
}

void Animation::RemoveClip(const std::string& name)
{
    if (!EraseClipReferences(m_Animations, [&](const AnimationClip& c) { return c.GetName() == name; }))
        return;
    for (size_t i = m_States.size(); i-- > 0;)
        if (m_States[i]->GetName() == name)
            DeleteStateAt(i);
    if (m_CullingType == kCullBasedOnClipBounds)
        RecomputeClipBounds();
    m_DirtyMask |= AnimationState::kRebindCurves;
}

void Animation::CollectDirtyMasks()
{
    for (AnimationState* state : m_States)
    {
        m_DirtyMask |= state->GetDirtyMask();
        state->SetDirtyMask(0);
    }
}

void Animation::Sample()
{
    CollectDirtyMasks();
    if (std::any_of(m_States.begin(), m_States.end(), [](const AnimationState* s) { return s->Contributes(); }))
        SampleInternal();
}

void Animation::UpdateAnimation(double time)
{
    const int id = GetInstanceID();
    for (int layer : m_SyncedLayers)
        AlignLayerTimes(layer);

    const size_t listBytes = sizeof(AnimationState*) * m_States.size();
    std::vector<AnimationState*> heapList;
    AnimationState** stopped = nullptr;
    // With 8-byte pointers, 249 states take 1992 bytes on the stack and 250 use the heap. The
    // extra slot keeps the alloca size above zero when there are no states.
    if (listBytes < kStackListBytes)
        stopped = static_cast<AnimationState**>(alloca(listBytes + sizeof(AnimationState*)));
    else
    {
        heapList.resize(m_States.size());
        stopped = heapList.data();
    }
    size_t stoppedCount = 0;
    const size_t capacity = m_States.size();
    bool needsSample = false;
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->GetEnabled())
        {
            const AnimationState::UpdateResult result = state->UpdateAnimation(time, *this);
            if (result == AnimationState::kGone)
            {
                // An event handler destroyed this component or changed its states: the state is
                // not touched again, and the walk goes on with whatever now sits at this index.
                if (DereferenceInstanceID<Animation>(id) != this)
                    return;
                // The handler may have deleted states that stopped earlier in this walk; their
                // pointers must leave the list before the resample below uses them.
                stoppedCount =
                    size_t(std::remove_if(stopped, stopped + stoppedCount,
                                          [this](AnimationState* s) { return !StillOwnsState(GetInstanceID(), s); }) -
                           stopped);
                continue;
            }
            // A handler can add states during the walk, so the check against capacity keeps writes
            // inside a list sized beforehand. States pending destruction stay out, since they are
            // deleted below.
            if (result == AnimationState::kStopped && !state->IsPendingDestruction() && stoppedCount < capacity)
                stopped[stoppedCount++] = state;
        }
        if (state->Contributes())
            needsSample = true;
        m_DirtyMask |= state->GetDirtyMask();
        state->SetDirtyMask(0);
        if (state->IsPendingDestruction())
        {
            stoppedCount = size_t(std::remove(stopped, stopped + stoppedCount, state) - stopped);
            DeleteStateAt(i);
            continue;
        }
        ++i;
    }
    if (UpdateQueuedCrossFades())
        needsSample = true;
    // Stopped states get one more sample, bracketed by the Begin and End calls. That single
    // SampleInternal also serves the states still playing, so needsSample is not looked at.
    if (stoppedCount > 0)
    {
        for (size_t i = 0; i < stoppedCount; ++i)
            stopped[i]->BeginStoppedResample();
        SampleInternal();
        for (size_t i = 0; i < stoppedCount; ++i)
            stopped[i]->EndStoppedResample();
    }
    else if (needsSample)
        SampleInternal();
}

void Animation::AddToManager()
{
    // Leaving the list first means that the early returns below also take the component off the
    // manager.
    m_ManagerNode.RemoveFromList();
    AnimationManager* manager =
        static_cast<AnimationManager*>(GetManagerPtrFromContext(ManagerContext::kAnimationManager));
    if (manager == nullptr)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    // While playing, an update needs an enabled component, an active object, at least one state,
    // and visibility unless the type is kCullAlways. Outside play only the active object counts,
    // and the physics flag is ignored.
    if (IsWorldPlaying())
    {
        if (!GetEnabled() || (!m_Visible && m_CullingType != kCullAlways) || !active || m_States.empty())
            return;
        manager->AddAnimation(*this, m_AnimatePhysics);
        return;
    }
    if (active)
        manager->AddAnimation(*this, false);
}

void Animation::RemoveFromManager() { m_ManagerNode.RemoveFromList(); }

void Animation::SetAnimatePhysics(bool animatePhysics)
{
    m_AnimatePhysics = animatePhysics;
    if (!m_ManagerNode.IsInList())
        return;
    if (AnimationManager* manager =
            static_cast<AnimationManager*>(GetManagerPtrFromContext(ManagerContext::kAnimationManager)))
        manager->AddAnimation(*this, animatePhysics);
}

void Animation::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading may have changed the culling type, so old registrations go before those for the
    // current type are made.
    ClearCullingRenderers();
    UnregisterFromScene();
    // Without states this waits for RebuildStates, which does the same refresh.
    if (m_CullingType == kCullBasedOnRenderers && !m_States.empty())
        RefreshCullingRenderers();
    if (m_CullingType == kCullBasedOnClipBounds)
        RecomputeClipBounds();
    if (m_CullingType == kCullBasedOnClipBounds || m_CullingType == kCullBasedOnUserBounds)
        RegisterWithScene();
    // One of these bits is enough to start the default animation; an awake for another reason does
    // not start it.
    const int loadBits = kAwakeDidLoadFromDisk | kAwakeAfterCopy | kAwakeActivate;
    GameObject* gameObject = GetGameObjectPtr();
    if (m_PlayAutomatically && (mode & loadBits) != 0 && gameObject != nullptr && gameObject->IsActive() &&
        IsWorldPlaying())
        PlayDefaultAnimation(kStopAll);
}

void Animation::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // On a level-load deactivation this method leaves playback and bindings as they are.
    if (operation == kLevelLoadDeactivate)
        return;
    Stop();
    ClearBindings();
}
