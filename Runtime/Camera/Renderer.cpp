/*
 * Moves renderers in and out of the scene and keeps their scene nodes, bounds and material slots
 * current. Activation changes go through a shared queue that UpdateAllRenderers drains, and
 * m_SceneHandle, -1 while outside, tells which side a renderer is on. Transform, layer and bounds
 * changes reach the scene directly through that handle, while the matrices and boxes are worked
 * out in UpdateTransformInfo. Visibility callbacks may run code that destroys the renderer, so
 * those methods look it up again by instance ID before going on.
 */
#include "Runtime/Camera/Renderer.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>

namespace
{
    const char* const kBaseRendererSourceFile = "Runtime/Camera/BaseRenderer";

    // Renderers whose scene membership is re-evaluated at the next UpdateAllRenderers.
    List<Renderer>& GetUpdateQueue()
    {
        // Allocated on first use and never deleted, so the list outlives static destruction and a
        // renderer destroyed late can still unlink its node.
        static List<Renderer>* queue = new List<Renderer>();
        return *queue;
    }

    // Shared by batched renderers that have no root. GetRenderingTransform creates it on demand
    // and CleanupClass clears it, after which the next request creates a new one.
    Transform* s_IdentityTransform = nullptr;

    void OnRendererTransformChanged(Object* receiver, int, MessageData&)
    {
        // The cast relies on InitializeClass registering this handler under Renderer's own class
        // ID.
        static_cast<Renderer*>(receiver)->TransformChanged();
    }
    void OnRendererLayersChanged(Object* receiver, int, MessageData&)
    {
        static_cast<Renderer*>(receiver)->LayersChanged();
    }

    // The box carried through the matrix: the centre moved, each extent the sum of |m| times the extents.
    AABB CarryAABB(const AABB& box, const Matrix4x4f& m)
    {
        // Taking absolute values keeps the extents non-negative and the result enclosing the
        // turned box. A quarter turn about z carries extents (1, 2, 3) to (2, 1, 3): row 0 gives 0
        // * 1 + 1 * 2 + 0 * 3 = 2.
        AABB out;
        out.m_Center = m.MultiplyPoint3(box.m_Center);
        for (int row = 0; row < 3; ++row)
            out.m_Extent[row] = std::fabs(m.Get(row, 0)) * box.m_Extent.x + std::fabs(m.Get(row, 1)) * box.m_Extent.y +
                                std::fabs(m.Get(row, 2)) * box.m_Extent.z;
        return out;
    }
}

void BaseRenderer::SetLightmapIndexInt(int index)
{
    // The index is stored in one byte, so -1 is accepted and wraps to 255. A value such as 300
    // logs the error and also ends as 255.
    if (index < -1 || index > 255)
    {
        ErrorStringAt("Lightmap index must be less than 256", kBaseRendererSourceFile, 75);
        m_LightmapIndex = 255;
        return;
    }
    m_LightmapIndex = uint8_t(index);
}

IMPLEMENT_ABSTRACT_CLASS(Renderer)
IMPLEMENT_OBJECT_SERIALIZE(Renderer)

Renderer::Renderer(RendererType type, MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode), BaseRenderer(type), m_QueueNode(this)
{
}

namespace
{
    const CullingAnimationHooks* s_CullingAnimationHooks = nullptr;
}

void Renderer::SetCullingAnimationHooks(const CullingAnimationHooks* hooks) { s_CullingAnimationHooks = hooks; }

Renderer::~Renderer()
{
    // The animation is told first and the pointer then cleared, so the BecameInvisible that
    // RemoveFromScene may trigger below finds no animation and does not call its hook from a
    // half-destroyed renderer.
    if (m_CullingAnimation != nullptr && s_CullingAnimationHooks != nullptr)
        s_CullingAnimationHooks->rendererDestroyed(*m_CullingAnimation, *this);
    m_CullingAnimation = nullptr;
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveRenderer(*this);
    // Leaves the scene and the queue before the members go away, since both refer to this object
    // and would otherwise keep a dangling entry.
    RemoveFromScene();
    m_QueueNode.RemoveFromList();
    ClearPropertyBlock();
}

void Renderer::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnRendererTransformChanged, kMessageInt);
    GameObject::RegisterMessageHandler(kClassID, kLayersChanged, &OnRendererLayersChanged);
}

template<class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaHidden);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kMetaHidden);
    transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", kMetaHidden);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kMetaHidden);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kMetaHidden);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
}

bool Renderer::ShouldBeInScene() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return m_Enabled && m_HasContent && gameObject != nullptr && gameObject->IsActive();
}

void Renderer::UpdateSceneMembership()
{
    // Conditions are judged here, not when the renderer was queued, so one that was disabled or
    // deactivated while waiting is simply kept out.
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    if (m_SceneHandle == -1)
    {
        Scene* scene = GetScenePtr();
        if (scene == nullptr)
            return;
        m_SceneHandle = scene->AddRenderer(*this);
    }
    // Runs for new and existing members alike, which is why queuing a renderer already in the
    // scene refreshes its node.
    UpdateSceneNode();
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == -1)
        return;
    // Must be read before the handle is reset, because IsVisibleInScene answers false once the
    // handle is -1.
    const bool wasVisible = IsVisibleInScene();
    if (Scene* scene = GetScenePtr())
        scene->RemoveRenderer(m_SceneHandle);
    // Cleared before BecameInvisible runs, so a callback that comes back into RemoveFromScene
    // returns at the top instead of removing the node twice.
    m_SceneHandle = -1;
    if (wasVisible)
        BecameInvisible();
}

void Renderer::QueueSceneUpdate(bool add)
{
    // The node can sit in one list at a time. Queuing again while it waits changes nothing and
    // keeps its place.
    if (!add)
        m_QueueNode.RemoveFromList();
    else if (!m_QueueNode.IsInList())
        GetUpdateQueue().push_back(m_QueueNode);
}

void Renderer::UpdateSceneNode()
{
    Scene* scene = GetScenePtr();
    if (m_SceneHandle == -1 || scene == nullptr)
        return;
    scene->SetRendererAABB(m_SceneHandle, GetWorldAABB());
    scene->SetWantsRenderCallback(m_SceneHandle,
                                  (GetGameObject().GetSupportedMessages() & kSupportsWillRenderObject) != 0);
    scene->SetRendererLayer(m_SceneHandle, GetLayer());
    UpdateLODData();
}

void Renderer::UpdateLODData()
{
    Scene* scene = GetScenePtr();
    if (m_SceneHandle == -1 || scene == nullptr)
        return;
    int group = 0;
    uint32_t mask = 0;
    if (m_LODGroup != nullptr)
        m_LODGroup->GetRendererLODData(*this, group, mask);
    scene->SetRendererLOD(m_SceneHandle, group, mask);
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // Passing the current content flag back in re-evaluates membership with the new enabled state.
    SetHasContent(m_HasContent);
}

void Renderer::SetHasContent(bool hasContent)
{
    m_HasContent = hasContent;
    const bool should = ShouldBeInScene();
    // Nothing to do when membership already matches. A renderer disabled while still queued takes
    // this exit and stays queued; UpdateSceneMembership later finds that it should not join.
    if (should == (m_SceneHandle != -1))
        return;
    if (should)
        QueueSceneUpdate(true);
    else
    {
        RemoveFromScene();
        QueueSceneUpdate(false);
    }
}

void Renderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // After a load from disk this step is skipped and the renderer is only queued below. In the
    // other modes a disabled renderer leaves the scene here, without waiting for the queue.
    if ((mode & kAwakeDidLoadFromDisk) == 0)
        SetHasContent(m_HasContent);
    GameObject* gameObject = GetGameObjectPtr();
    QueueSceneUpdate(gameObject != nullptr && gameObject->IsActive());
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Loaded data may hold a subset list whose length differs from the material list;
    // GetSubsetIndex indexes it by material slot and needs them equal.
    ResizeSubsetIndices();
}

void Renderer::SmartReset()
{
    Super::SmartReset();
    SetMaterialCount(1);
}

void Renderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    RemoveFromScene();
    QueueSceneUpdate(false);
}

void Renderer::SupportedMessagesDidChange(int mask)
{
    if (Scene* scene = GetScenePtr(); scene != nullptr && m_SceneHandle != -1)
        scene->SetWantsRenderCallback(m_SceneHandle, (mask & kSupportsWillRenderObject) != 0);
}

// The animation poses at once, and its events may destroy this renderer.
void Renderer::BecameVisible()
{
    m_IsVisibleInScene = true;
    // Taken before the hook runs, because afterwards this object may no longer exist to be asked.
    const int id = GetInstanceID();
    if (m_CullingAnimation != nullptr && s_CullingAnimationHooks != nullptr)
        s_CullingAnimationHooks->becameVisible(*m_CullingAnimation);
    Renderer* self = PPtr<Renderer>(id);
    if (self == nullptr)
        return;
    MessageData none;
    self->SendMessageAny(kBecameVisible, none);
}

void Renderer::BecameInvisible()
{
    // The order is the reverse of BecameVisible: the message goes out first and the animation
    // hears last. The animation pointer is read through the looked-up object after the message, so
    // a change made by a handler is respected.
    m_IsVisibleInScene = false;
    const int id = GetInstanceID();
    MessageData none;
    SendMessageAny(kBecameInvisible, none);
    // "OnBecameInvisible" may have destroyed this renderer.
    Renderer* self = PPtr<Renderer>(id);
    if (self != nullptr && self->m_CullingAnimation != nullptr && s_CullingAnimationHooks != nullptr)
        s_CullingAnimationHooks->becameInvisible(*self->m_CullingAnimation);
}

int Renderer::GetLayer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
}

void Renderer::TransformChanged()
{
    m_TransformDirty = true;
    SetBoundsDirty();
}

void Renderer::SetBoundsDirty()
{
    // The flag makes UpdateTransformInfo rebuild the local box, and the scene is told separately
    // that this node's stored box is out of date. Outside the scene the flag alone is enough.
    m_BoundsDirty = true;
    if (Scene* scene = GetScenePtr(); scene != nullptr && m_SceneHandle != -1)
        scene->SetDirty(m_SceneHandle);
}

void Renderer::LayersChanged()
{
    if (Scene* scene = GetScenePtr(); scene != nullptr && m_SceneHandle != -1)
        scene->SetRendererLayer(m_SceneHandle, GetLayer());
}

void Renderer::SetMaterialCount(int count)
{
    if (count == int(m_Materials.size()))
        return;
    // A negative count is treated as 0. The subset list must follow at once, since both are
    // indexed by material slot.
    m_Materials.resize(std::max(count, 0));
    ResizeSubsetIndices();
    SetBoundsDirty();
}

void Renderer::ResizeSubsetIndices()
{
    // An empty list means that each slot draws the subset of its own number, so it needs no
    // resizing.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t old = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    // Added slots get their own number: growing from 2 to 4 keeps the first two entries and
    // appends 2 and 3. When shrinking, the loop does not run.
    for (size_t i = old; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = uint32_t(i);
    SetBoundsDirty();
}

void Renderer::SetSubsetIndex(int materialIndex, int subset)
{
    // The first explicit subset fills the whole list with the identity mapping, so the other slots
    // keep drawing what they drew. A non-empty list also makes GetRenderingTransform stop using
    // the renderer's own transform.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = uint32_t(i);
    }
    m_SubsetIndices[materialIndex] = uint32_t(subset);
    SetBoundsDirty();
}

Material* Renderer::GetAndAssignInstantiatedMaterial(int index)
{
    Material* source = index < int(m_Materials.size()) ? static_cast<Material*>(m_Materials[index]) : nullptr;
    if (source == nullptr)
        source = GetBuiltinResource<Material>("Default-Diffuse.mat");
    if (source == nullptr)
        return nullptr;
    // Ownership marks a material as already instantiated for this renderer, so repeated calls
    // return the same copy. One owned by another renderer, as after copying its slots, is cloned
    // again.
    if (source->GetOwner() == PPtr<Object>(this))
        return source;
    Material* copy = static_cast<Material*>(CloneObject(*source));
    source->PrepareInstance(*copy);
    copy->SetName(source->GetName() + " (Instance)");
    copy->SetOwner(PPtr<Object>(this));
    // Slots are added only once a copy exists, so a failed lookup above leaves the count
    // unchanged. Asking for index 2 with one slot grows the list to three and leaves slot 1 empty.
    if (index >= int(m_Materials.size()))
        SetMaterialCount(index + 1);
    m_Materials[index] = copy;
    return copy;
}

void Renderer::SetLightmapTilingOffset(const Vector4f& offset)
{
    if (!(offset == m_LightmapTilingOffset))
        m_LightmapTilingOffset = offset;
}

Vector3f Renderer::GetLightProbeInterpolationPosition(const Matrix4x4f* matrix)
{
    if (const Transform* anchor = m_LightProbeAnchor)
        return anchor->GetPosition();
    if (matrix != nullptr)
        return matrix->GetPosition();
    const AABB& bounds = GetWorldAABB();
    const Vector3f& c = bounds.m_Center;
    const Vector3f& e = bounds.m_Extent;
    // Centre and extents are both tested, so a box with a finite centre but an infinite extent
    // also falls through to the origin.
    if (std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(e.x) && std::isfinite(e.y) &&
        std::isfinite(e.z))
        return c;
    return Vector3f(0, 0, 0);
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { GetOrCreatePropertyBlock() = block; }

void Renderer::ClearPropertyBlock()
{
    if (m_CustomProperties != nullptr)
        m_CustomProperties->Release();
    // Drops only this renderer's reference; with the pointer null, the next
    // GetOrCreatePropertyBlock starts from a new block.
    m_CustomProperties = nullptr;
}

MaterialPropertyBlock& Renderer::GetOrCreatePropertyBlock()
{
    if (m_CustomProperties == nullptr)
        m_CustomProperties = new MaterialPropertyBlock();
    return *m_CustomProperties;
}

Transform& Renderer::GetRenderingTransform() const
{
    // A non-empty subset list is what marks a statically batched renderer. It is placed by the
    // batch root, or by the identity transform when the root is missing or gone.
    if (m_SubsetIndices.empty())
        return *QueryComponent<Transform>();
    if (Transform* root = m_StaticBatchRoot)
        return *root;
    if (s_IdentityTransform == nullptr)
    {
        s_IdentityTransform = static_cast<Transform*>(Object::Produce(kTransformClassID));
        s_IdentityTransform->SetHideFlags(13);
        s_IdentityTransform->Reset();
    }
    return *s_IdentityTransform;
}

Transform& Renderer::TakeWorldMatrix()
{
    Transform& transform = GetRenderingTransform();
    if (m_TransformDirty)
    {
        // Starts from no scale correction; UpdateTransformInfo replaces this when the transform
        // type reports a scale.
        m_TransformInfo.invScale = 1.0F;
        m_TransformInfo.transformType = transform.GetLocalToWorldMatrix(m_TransformInfo.worldMatrix);
    }
    return transform;
}

void Renderer::UpdateTransformInfo()
{
    Transform& transform = TakeWorldMatrix();
    TransformInfo& info = m_TransformInfo;
    if (m_BoundsDirty)
        UpdateLocalAABB();
    info.worldAABB = CarryAABB(info.localAABB, info.worldMatrix);
    if ((info.transformType & (kScaleUniform | kScaleNonUniform)) != 0)
    {
        Matrix4x4f scale;
        float uniformScale = 1.0F;
        info.transformType = transform.GetLocalToWorldAndScaleMatrix(info.worldMatrix, scale, uniformScale);
        // A uniform scale of 2 stores 0.5.
        info.invScale = 1.0F / uniformScale;
        if ((info.transformType & kScaleNonUniform) != 0)
        {
            // The local box is rebuilt before it is scaled because it may still carry the scale
            // from an earlier call. Without this, a scale of 2 would become 4 on the second pass.
            UpdateLocalAABB();
            info.localAABB = CarryAABB(info.localAABB, scale);
        }
    }
}

void Renderer::UpdateAllRenderers()
{
    // A membership update may queue or unqueue others: take the front each time. A renderer that
    // queues itself again (one that refreshes every frame) waits for the next call.
    List<Renderer> queue;
    // Swapping leaves the shared queue empty to collect renderers queued during the loop. Those
    // still waiting in the local list count as listed and are handled in this call.
    queue.swap(GetUpdateQueue());
    while (!queue.empty())
    {
        Renderer& renderer = *(*queue.begin()).GetData();
        // Unlinked before the update; otherwise a renderer queuing itself again would be seen as
        // already listed, and its request would be lost.
        renderer.m_QueueNode.RemoveFromList();
        renderer.UpdateSceneMembership();
    }
}

void Renderer::CleanupClass()
{
    if (s_IdentityTransform == nullptr)
        return;
    Object::DestroyAndUnregister(s_IdentityTransform);
    s_IdentityTransform = nullptr;
}
