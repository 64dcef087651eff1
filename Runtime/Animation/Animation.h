#pragma once
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include <vector>

class Transform;

// One binding of a curve to the bytes it writes (type 1 a
// float field, 2 a local rotation, 3 a local position, 4 a local scale, 5 a bool byte).
struct BoundCurve
{
    enum Type
    {
        kNone = 0,
        kFloat = 1,
        kRotation = 2,
        kPosition = 3,
        kScale = 4,
        kBool = 5,
    };
    void* target = nullptr;
    int type = kNone;
    uint32_t mask = 0; // bit l: active state l has a curve for this binding
    Object* owner = nullptr;
    uint32_t gcHandle = 0; // a script field: the managed instance's handle and the field's offset
    int fieldOffset = 0;
};

// Plays animation clips on the transform hierarchy and the component fields below its game
// object: one state per clip, a queue of plays waiting for others to end, bindings of the clips'
// curves, blending by layer and weight. Updated by the animation manager. Main thread only.
class Animation : public Behaviour
{
    REGISTER_DERIVED_CLASS(Animation, Behaviour, kAnimationClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    typedef std::vector<AnimationState*, STLAllocator<AnimationState*, kMemAnimation>> States;
    typedef std::vector<BoundCurve, STLAllocator<BoundCurve, kMemAnimation>> BoundCurves;
    typedef std::vector<Transform*, STLAllocator<Transform*, kMemAnimation>> AffectedTransforms;
    typedef std::vector<PPtr<AnimationClip>, STLAllocator<PPtr<AnimationClip>, kMemAnimation>> Clips;
    enum
    {
        kMaxActiveStates = 32,
    };
    enum PlayMode
    {
        kStopSameLayer = 0,
        kPlayQueued = 1,
        kStopAll = 4,
    };
    enum CullingType
    {
        kCullAlways = 0,
        kCullBasedOnRenderers = 1,
        kCullBasedOnClipBounds = 2,
        kCullBasedOnUserBounds = 3,
    };
    struct QueuedAnimation
    {
        int playMode;
        int queueMode;
        float fadeLength;
        AnimationState* state;
    };
    static constexpr int kWholeClipFirstFrame = -2147483647 - 1;
    static constexpr int kWholeClipLastFrame = 2147483647;

    Animation(MemoryLabel memoryLabel, ObjectCreationMode mode);

    static void InitializeClass();
    // False when the component is gone or no longer holds the state (an event handler's doing).
    static bool StillOwnsState(int animationInstanceID, const AnimationState* state);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    bool IsInManagerList() const { return m_ManagerNode.IsInList(); }
    ListNode<Animation>& GetManagerNode() { return m_ManagerNode; }

    // States, clips and updates.
    void RebuildStates();
    AnimationState* GetState(const std::string& name);
    AnimationState* FindStateByClip(AnimationClip* clip);
    int GetStateCount();
    AnimationState* GetStateAtIndex(int index);
    const States& GetStates() const { return m_States; }
    void AddClip(AnimationClip& clip, const std::string& newName, int firstFrame = kWholeClipFirstFrame,
                 int lastFrame = kWholeClipLastFrame, bool addLoopFrame = false);
    void RemoveClip(AnimationClip& clip);
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return int(m_Animations.size()); }
    const Clips& GetClips() const { return m_Animations; }
    AnimationClip* GetClip() const { return m_Animation; }
    void SetClip(AnimationClip* clip) { m_Animation = clip; }
    void Sample();
    void UpdateAnimation(double time);
    void ClearBindings();

    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool animatePhysics);
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode);

    // Playback control.
    bool Play(const std::string& name, int playMode);
    bool PlayDefaultAnimation(int playMode);
    void PlayState(AnimationState& state, int playMode);
    void CrossFade(const std::string& name, float fadeLength, int playMode);
    void FadeInState(AnimationState& state, float fadeLength, int playMode, bool stopQueued);
    void Blend(const std::string& name, float targetWeight, float fadeLength);
    void BlendState(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* CrossFadeQueued(const std::string& name, float fadeLength, int queueMode, int playMode);
    AnimationState* QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode);
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);
    bool IsPlaying();
    bool IsPlaying(const std::string& name);
    bool IsPlayingLayer(int layer);
    void SyncLayer(int layer);
    const std::vector<QueuedAnimation>& GetQueue() const { return m_Queued; }

    // Binding and blending.
    void RebindCurves();
    void SampleInternal();
    const BoundCurves& GetBoundCurves() const { return m_BoundCurves; }
    const AffectedTransforms& GetAffectedTransforms() const { return m_AffectedTransforms; }
    int GetTransformChangeMask() const { return m_TransformChangeMask; }

    // The renderers' side of culling on renderers, which animation cannot reach: the layer above
    // installs it. Without it an animation culled on renderers finds none.
    struct CullingRendererHooks
    {
        Object* (*getCullingAnimation)(Object& renderer);
        void (*setCullingAnimation)(Object& renderer, Animation* animation);
        bool (*isVisibleInScene)(Object& renderer);
    };
    static void SetCullingRendererHooks(const CullingRendererHooks* hooks);

    // Culling.
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int type);
    bool GetVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    // The first renderer of each game object below, depth first, that no other animation culls on;
    // one that another does turns culling off for this animation.
    void RefreshCullingRenderers();
    // Visible while some culling renderer is visible in the scene.
    void CheckRendererVisibility();
    bool AnyCullingRendererVisible() const;
    void ClearCullingRenderers();
    void RemoveCullingRenderer(Object& renderer);
    const std::vector<Object*>& GetCullingRenderers() const { return m_CullingRenderers; }
    void RecomputeClipBounds();
    AABB CalculateClipBounds() const;
    AABB GetWorldCullingBounds() const;
    const AABB& GetClipBounds() const { return m_ClipBounds; }
    const AABB& GetUserBounds() const { return m_UserAABB; }
    void SetUserBounds(const AABB& bounds) { m_UserAABB = bounds; }
    // The box the script property reports: clip bounds, user bounds or the zero box by culling type.
    AABB GetLocalBounds() const;
    // Stores the box and culls by it.
    void SetLocalBounds(const AABB& bounds);
    // Whether a camera of the current pass saw the bounds.
    bool GetSeenThisFrame() const { return m_SeenThisFrame; }
    void SetSeenThisFrame(bool seen) { m_SeenThisFrame = seen; }

protected:
    ~Animation() override;

private:
    friend class AnimationBinder;

    AnimationState* NewState(const std::string& name, AnimationClip& clip);
    void DeleteStateAt(size_t index);
    void DeleteAllStates();
    void SortStates();
    int ResolveWrapMode(const AnimationClip& clip) const;
    void CollectDirtyMasks();
    void AlignLayerTimes(int layer);
    bool UpdateQueuedCrossFades();
    float RemainingTime(int layer, bool allLayers) const;
    void DropQueueEntry(size_t index);
    void ReportNotFound(const std::string& name) const;
    void ReportNotAttached(const AnimationState& state) const;
    bool UpdateActiveStates();
    void BlendWithMasks();
    void BlendPerCurve();
    void BlendAdditive();
    void RegisterWithScene();
    void UnregisterFromScene();
    static void OnBoundOwnerDestroyed(Object* object, void* userData, NotificationManager::Entry& entry);

    int m_WrapMode;
    bool m_PlayAutomatically;
    bool m_AnimatePhysics;
    bool m_Visible;
    int m_CullingType;
    AffectedTransforms m_AffectedTransforms;
    int m_TransformChangeMask;
    BoundCurves m_BoundCurves;
    States m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates];
    int m_ActiveStateCount;
    int m_DirtyMask;
    ListNode<Animation> m_ManagerNode;
    std::vector<int> m_SyncedLayers;
    PPtr<AnimationClip> m_Animation;
    Clips m_Animations;
    std::vector<QueuedAnimation> m_Queued;
    AABB m_ClipBounds;
    AABB m_UserAABB;
    ListNode<Animation> m_SceneCullingNode;
    bool m_SeenThisFrame;
    // Each renderer here points back at this animation; it leaves the list when destroyed.
    std::vector<Object*> m_CullingRenderers;
};

// The components culled by their bounds, which the cameras test before they render.
List<Animation>& GetCulledAnimations();
// One camera's pass over them: components that the camera's test accepts become visible, the
// others stay as they are until the next BeginCullingPass.
typedef bool CullingBoundsTest(const AABB& worldBounds, uint32_t layer, void* context);
void BeginAnimationCullingPass();
void CullAnimationsForCamera(CullingBoundsTest* test, void* context);

// Samples one clip at a time onto a game object, without states or kept bindings.
void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);
