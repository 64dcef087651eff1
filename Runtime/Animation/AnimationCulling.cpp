/*
 * Stops animations from playing while nothing they affect can be seen. In renderer mode a
 * component claims the renderers at and below its transform and takes its visibility from them
 * through s_RendererHooks. In the two bounds modes it links itself into one shared list, which is
 * tested against each camera. Both routes end in SetVisible. The bounds route depends on order:
 * BeginAnimationCullingPass uses and then clears the seen marks, and the CullAnimationsForCamera
 * calls that follow set them again.
 */
#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <string>

namespace
{
    const AABB kZeroBox(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F));
    // Null until SetCullingRendererHooks is called. RefreshCullingRenderers checks it before it
    // claims anything; the other methods use it only while walking m_CullingRenderers, which that
    // claim fills, and so need no check.
    const Animation::CullingRendererHooks* s_RendererHooks = nullptr;

    // Takes the first component that derives from the renderer class and passes over null slots. A
    // further renderer on the same object is not looked at.
    Object* FirstRenderer(GameObject& gameObject)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Object* component = gameObject.GetComponentPtrAtIndex(i);
            if (component != nullptr && Object::IsDerivedFrom(*component, kRendererClassID))
                return component;
        }
        return nullptr;
    }
    const char* const kAnimationCullingFile = "Runtime/Animation/Animation";
} // namespace

void Animation::SetCullingRendererHooks(const CullingRendererHooks* hooks) { s_RendererHooks = hooks; }

// The list is a local static, so it is built on first use and does not depend on the order in
// which source files initialize their globals.
List<Animation>& GetCulledAnimations()
{
    static List<Animation> culled;
    return culled;
}

void Animation::RegisterWithScene()
{
    // A component already linked keeps its place and its seen mark.
    if (m_SceneCullingNode.IsInList())
        return;
    m_SeenThisFrame = false;
    GetCulledAnimations().push_back(m_SceneCullingNode);
}

void Animation::UnregisterFromScene() { m_SceneCullingNode.RemoveFromList(); }

// Undoes the old mode, stores the new one, then sets it up. The teardown needs the old value of
// m_CullingType and the setup needs the new one, so the assignment has to stay between them.
void Animation::SetCullingType(int type)
{
    // A code no pass knows would leave the animation unseen, and so never playing.
    if (type < kCullAlways || type > kCullBasedOnUserBounds)
    {
        LogStringToConsole("Animation culling type " + std::to_string(type) + " is not one of 0 to 3", 0,
                           kAnimationCullingFile, __LINE__, kLogError, GetInstanceID());
        return;
    }
    if (type == m_CullingType)
        return;
    if (m_CullingType == kCullBasedOnRenderers)
        ClearCullingRenderers();
    // A switch between the two bounds modes also unlinks and links again, which clears the seen
    // mark, so the next camera tests the component with its new box.
    if (m_CullingType == kCullBasedOnClipBounds || m_CullingType == kCullBasedOnUserBounds)
        UnregisterFromScene();
    // Must come before RefreshCullingRenderers, which takes any other mode at its end as a sign of
    // conflict and would log the warning.
    m_CullingType = type;
    if (type == kCullBasedOnClipBounds)
        RecomputeClipBounds();
    if (type == kCullBasedOnClipBounds || type == kCullBasedOnUserBounds)
        RegisterWithScene();
    // With no states the renderers are left unclaimed here.
    if (type == kCullBasedOnRenderers && !m_States.empty())
        RefreshCullingRenderers();
}

// Claims the first renderer of each object in the hierarchy. If another animation already holds
// one of them, all claims are given back and the component ends in kCullAlways.
void Animation::RefreshCullingRenderers()
{
    // Releases this component's own claims first. Otherwise the walk would meet them again, take
    // them for another animation's and turn culling off.
    ClearCullingRenderers();
    Transform* root = QueryComponent<Transform>();
    if (root != nullptr && s_RendererHooks != nullptr)
    {
        // Depth first, children in order; a branch whose renderer another animation culls on ends there.
        std::vector<Transform*> pending { root };
        while (!pending.empty())
        {
            Transform* transform = pending.back();
            pending.pop_back();
            if (Object* renderer = FirstRenderer(transform->GetGameObject()))
            {
                if (s_RendererHooks->getCullingAnimation(*renderer) != nullptr)
                {
                    // Doubles as the conflict flag that is read after the walk. The remaining
                    // branches are still visited, but the children of this object are not.
                    m_CullingType = kCullAlways;
                    continue;
                }
                m_CullingRenderers.push_back(renderer);
                s_RendererHooks->setCullingAnimation(*renderer, this);
            }
            // Pushed last to first because the stack pops from the back: children 0, 1, 2 go in as
            // 2, 1, 0 and come out in order.
            for (int i = transform->GetChildrenCount(); i-- > 0;)
                pending.push_back(&transform->GetChild(i));
        }
    }
    // The mode is still intact, so no conflict was met. If no renderer was claimed, the check
    // finds none visible and the component becomes invisible.
    if (m_CullingType == kCullBasedOnRenderers)
    {
        CheckRendererVisibility();
        return;
    }
    ClearCullingRenderers();
    LogStringAt(FormatString("Multiple visibility culling animations in the same hierarchy, animation culling for "
                             "animation component in %s will be turned off.",
                             GetGameObject().GetName().c_str()),
                kAnimationCullingFile, __LINE__, GetInstanceID());
    // This path skips SetVisible, which otherwise makes this call.
    AddToManager();
}

bool Animation::AnyCullingRendererVisible() const
{
    for (Object* renderer : m_CullingRenderers)
        if (s_RendererHooks->isVisibleInScene(*renderer))
            return true;
    return false;
}

void Animation::CheckRendererVisibility() { SetVisible(AnyCullingRendererVisible()); }

// Each renderer has to be told before the list is dropped, or it would go on naming this animation
// as the one culled on it.
void Animation::ClearCullingRenderers()
{
    for (Object* renderer : m_CullingRenderers)
        s_RendererHooks->setCullingAnimation(*renderer, nullptr);
    m_CullingRenderers.clear();
}

// Fills the gap with the last entry, since the order of the list carries no meaning. An unknown
// renderer is ignored, and the renderer's own link back is left untouched.
void Animation::RemoveCullingRenderer(Object& renderer)
{
    auto found = std::find(m_CullingRenderers.begin(), m_CullingRenderers.end(), &renderer);
    if (found == m_CullingRenderers.end())
        return;
    *found = m_CullingRenderers.back();
    m_CullingRenderers.pop_back();
}

// Outside play mode only the flag is stored. In play mode a component that this very call puts on
// the manager's list is posed at once, so it does not appear in an outdated pose; one that was
// already listed is not updated a second time.
void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsWorldPlaying())
        return;
    const bool wasListed = m_ManagerNode.IsInList();
    AddToManager();
    if (m_ManagerNode.IsInList() && !wasListed)
        UpdateAnimation(GetTimeManager().GetCurTime());
}

// Merges the boxes of all clips that resolve, skipping null references. Spans of -1 to 1 and 0 to
// 3 on an axis give low -1 and high 3, hence centre 1 and extent 2.
AABB Animation::CalculateClipBounds() const
{
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f low(inf, inf, inf), high(-inf, -inf, -inf);
    // Without a clip, low and high keep their opposite infinities, whose sum is not a number; the
    // flag selects the zero box instead.
    bool grew = false;
    for (const PPtr<AnimationClip>& reference : m_Animations)
        if (const AnimationClip* clip = reference)
        {
            const AABB& b = clip->GetBounds();
            for (int i = 0; i < 3; ++i)
            {
                low[i] = std::min(low[i], b.GetMin()[i]);
                high[i] = std::max(high[i], b.GetMax()[i]);
            }
            grew = true;
        }
    return grew ? AABB((low + high) * 0.5F, (high - low) * 0.5F) : kZeroBox;
}

// The merged box is stored, and GetLocalBounds returns the stored copy, so this has to run again
// after the clips or their bounds change.
void Animation::RecomputeClipBounds() { m_ClipBounds = CalculateClipBounds(); }

AABB Animation::GetLocalBounds() const
{
    if (m_CullingType == kCullBasedOnClipBounds)
        return m_ClipBounds;
    if (m_CullingType == kCullBasedOnUserBounds)
        return m_UserAABB;
    return kZeroBox;
}

// Also switches the mode. If the mode is already set, SetCullingType returns early and the new box
// simply counts from the next camera test.
void Animation::SetLocalBounds(const AABB& bounds)
{
    m_UserAABB = bounds;
    SetCullingType(kCullBasedOnUserBounds);
}

AABB Animation::GetWorldCullingBounds() const
{
    const Transform* transform = QueryComponent<Transform>();
    AABB world = kZeroBox;
    if (transform != nullptr)
        TransformAABB(GetLocalBounds(), transform->GetLocalToWorldMatrix(), world);
    return world;
}

// Hides what no camera has marked since the previous call, so a component that leaves view is
// hidden one pass later.
void BeginAnimationCullingPass()
{
    List<Animation>& culled = GetCulledAnimations();
    // SetVisible may move components between lists, so the walk reads its next node first.
    for (auto it = culled.begin(); it != culled.end();)
    {
        Animation* animation = it->GetData();
        ++it;
        if (!animation->GetSeenThisFrame())
            animation->SetVisible(false);
    }
    // A separate walk, because the first one still reads the marks. Clearing them makes every
    // listed component a candidate for the cameras that follow.
    for (auto it = culled.begin(); it != culled.end(); ++it)
        it->GetData()->SetSeenThisFrame(false);
}

// The test gets the world box, the layer and the context, which is passed on untouched.
void CullAnimationsForCamera(CullingBoundsTest* test, void* context)
{
    // A component that becomes visible is posed at once, and the events it fires may destroy any
    // component, this one included: the walk goes by instance ID over the list as it was.
    std::vector<int> candidates;
    for (auto it = GetCulledAnimations().begin(); it != GetCulledAnimations().end(); ++it)
        candidates.push_back(it->GetData()->GetInstanceID());
    for (int instanceID : candidates)
    {
        // The ID no longer resolves if an earlier event destroyed the component. The mode is
        // checked again because events may also have changed it since the list was copied, and a
        // component seen by an earlier camera needs no second test.
        Animation* animation = DereferenceInstanceID<Animation>(instanceID);
        if (animation == nullptr || animation->GetSeenThisFrame() || animation->GetGameObjectPtr() == nullptr ||
            (animation->GetCullingType() != Animation::kCullBasedOnClipBounds &&
             animation->GetCullingType() != Animation::kCullBasedOnUserBounds))
            continue;
        if (test(animation->GetWorldCullingBounds(), animation->GetGameObject().GetLayer(), context))
        {
            // Marked before SetVisible, since the events fired there may destroy the component and
            // nothing may touch it afterwards.
            animation->SetSeenThisFrame(true);
            animation->SetVisible(true);
        }
    }
}
