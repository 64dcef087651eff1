/*
 * Keeps the renderers to cull in index-matched arrays and decides which of them each camera sees.
 * A camera render starts with BeginCameraRender, which may reorder the nodes to fit the occlusion
 * data; CullScene then refreshes dirty bounds, runs its tests from frustum to level of detail, and
 * hands survivors to the callback. The visibility bytes gathered this way drive the script
 * notifications, and EndFrameVisibility rolls them over to the next frame. Handles are plain
 * indices, so code that moves a node must tell its renderer the new one.
 */
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>

namespace
{
    const char* const kZiruzSceneFile = "Runtime/Camera/ZiruzScene";
}

IMPLEMENT_CLASS(Scene)
IMPLEMENT_OBJECT_SERIALIZE(Scene)

Scene* GetScenePtr() { return static_cast<Scene*>(GetManagerPtrFromContext(ManagerContext::kScene)); }

namespace Ziruz
{
    Scene::Scene(MemoryLabel memoryLabel, ObjectCreationMode mode) : LevelGameManager(memoryLabel, mode) {}

    // Renderers still registered get handle -1, so none keeps an index into the arrays that are
    // about to go.
    Scene::~Scene()
    {
        ClearIntermediateRenderers();
        ReleaseOcclusionData();
        bool hadRenderers = false;
        for (SceneNode& node : m_Nodes)
            if (node.renderer != nullptr)
            {
                static_cast<Renderer*>(node.renderer)->SetSceneHandle(-1);
                hadRenderers = true;
            }
        if (hadRenderers)
            ErrorStringAt("Scene is being destroyed while there are hidden renderers that are using it. This is likely "
                          "an editor script creating objects with hideFlags and leaving them enabled.",
                          kZiruzSceneFile, 66);
    }

    template<class TransferFunction>
    void Scene::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        std::vector<uint8_t> bytes;
        if constexpr (!TransferFunction::IsReading())
            if (m_OcclusionData != nullptr)
                bytes = m_OcclusionData->GetBytes();
        transfer.Transfer(bytes, "m_PVSData");
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
        {
            // Reading replaces data that a live query may be built on, so query, portal words and
            // old data go first. The new query is not built here: AwakeAfterLoad only raises the
            // flag, and the next camera render does the work.
            ReleaseOcclusionData();
            m_OcclusionData = occlusion::Data::Load(bytes.data(), bytes.size());
        }
        transfer.Transfer(m_QueryMode, "m_QueryMode");
        transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
        transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
    }

    void Scene::AwakeAfterLoad(AwakeFromLoadMode mode)
    {
        Super::AwakeAfterLoad(mode);
        m_NeedsOcclusionSetup = true;
    }

    void Scene::SetOcclusionData(const std::vector<uint8_t>& bytes, const std::vector<PPtr<Renderer>>& objects,
                                 const std::vector<PPtr<OcclusionPortal>>& portals)
    {
        // Must run while the old portal list is still in place, since it walks that list to take
        // the portal indices back; after the assignment below, the old portals could no longer be
        // reached.
        CleanupOcclusion();
        ReleaseOcclusionData();
        m_OcclusionData = occlusion::Data::Load(bytes.data(), bytes.size());
        m_PVSObjectsArray = objects;
        m_PVSPortalsArray = portals;
        m_NeedsOcclusionSetup = true;
    }

    void Scene::ReleaseOcclusionData()
    {
        // The query was built from the data and given the portal words, so it is destroyed before
        // either of them.
        m_OcclusionQuery.reset();
        m_PortalState.clear();
        m_OcclusionData.reset();
    }

    void Scene::BeginCameraRender()
    {
        if (!m_NeedsOcclusionSetup)
            return;
        m_NeedsOcclusionSetup = false;
        SetupOcclusion();
    }

    // Undoes SetupOcclusion: portals and nodes lose their indices and empty placeholder nodes are
    // removed. The occlusion data itself survives, so setup can run again from it.
    void Scene::CleanupOcclusion()
    {
        m_OcclusionQuery.reset();
        m_PortalState.clear();
        for (const PPtr<OcclusionPortal>& listed : m_PVSPortalsArray)
            if (OcclusionPortal* portal = listed)
                portal->SetPortalIndex(-1);
        for (SceneNode& node : m_Nodes)
            node.occlusionIndex = -1;
        // With the data hidden, removal drops the placeholders instead of keeping their slots.
        std::unique_ptr<occlusion::Data> data = std::move(m_OcclusionData);
        // The handle does not advance after a removal, because the last node has just moved into
        // this slot and needs checking too. On a locked scene the removal only marks the node as
        // pending, and the next turn steps past it.
        for (int handle = 0; handle < GetNodeCount();)
            if (m_Nodes[handle].renderer == nullptr && !m_Nodes[handle].pendingRemoval)
                RemoveRenderer(handle);
            else
                ++handle;
        m_OcclusionData = std::move(data);
    }

    void Scene::SetupOcclusion()
    {
        // The dirty list names nodes by handle, and the steps below renumber them, so it is
        // emptied while its handles still hold.
        UpdateDirtyBounds();
        CleanupOcclusion();
        if (m_OcclusionData == nullptr)
            return;
        const occlusion::Data& data = *m_OcclusionData;
        for (uint32_t i = 0; i < data.GetObjectCount(); ++i)
        {
            const uint32_t user = data.GetObjectUserIndex(i);
            if (user >= m_PVSObjectsArray.size())
                continue;
            Renderer* renderer = m_PVSObjectsArray[user];
            const int handle = renderer != nullptr ? renderer->GetSceneHandle() : -1;
            // The handle counts only if this scene's node really points back at the renderer.
            // Otherwise the object gets an empty placeholder node, so that it still has a node to
            // take its slot.
            if (handle >= 0 && handle < GetNodeCount() && m_Nodes[handle].renderer == renderer)
                m_Nodes[handle].occlusionIndex = int(i);
            else
                m_Nodes[AddNode(nullptr, 0, AABB::zero)].occlusionIndex = int(i);
        }
        // Node i holds occlusion object i: swap each node into the slot of its object.
        for (int i = 0; i < GetNodeCount(); ++i)
            while (m_Nodes[i].occlusionIndex != -1 && m_Nodes[i].occlusionIndex != i)
            {
                // Each swap puts one node into its final slot, so the loop ends. With objects 2,
                // 0, 1 in slots 0 to 2, swapping slots 0 and 2 gives 1, 0, 2, and swapping 0 and 1
                // gives 0, 1, 2. Bounds and visibility move along, and both renderers learn their
                // new handles.
                const int p = m_Nodes[i].occlusionIndex;
                std::swap(m_Nodes[i], m_Nodes[p]);
                std::swap(m_Bounds[i], m_Bounds[p]);
                std::swap(m_Visibility[i], m_Visibility[p]);
                for (const int handle : { i, p })
                    if (m_Nodes[handle].renderer != nullptr)
                        static_cast<Renderer*>(m_Nodes[handle].renderer)->SetSceneHandle(handle);
            }
        m_OcclusionQuery = std::make_unique<occlusion::Query>(data);
        if (data.GetPortalCount() == 0 || m_PVSPortalsArray.empty())
            return;
        m_PortalState.assign(data.GetPortalStateSize() / 4, 0);
        m_OcclusionQuery->SetPortalState(m_PortalState.data());
        for (uint32_t i = 0; i < data.GetPortalCount(); ++i)
        {
            // Portal user indices count on from the objects. With 10 objects, index 12 gives 2,
            // while index 7 wraps round to a huge number and fails the range test below.
            const uint64_t listed = uint64_t(data.GetPortalUserIndex(i)) - m_PVSObjectsArray.size();
            if (listed >= m_PVSPortalsArray.size() || i >= m_PVSPortalsArray.size())
                continue;
            if (OcclusionPortal* portal = m_PVSPortalsArray[i])
            {
                portal->SetPortalIndex(int(i));
                SetPortalOpen(int(i), portal->GetEffectiveOpen());
            }
        }
    }

    void Scene::SetPortalOpen(int portal, bool open)
    {
        if (m_OcclusionQuery == nullptr)
            return;
        if (portal < 0 || uint32_t(portal) >= m_OcclusionData->GetPortalCount())
        {
            ErrorStringAt("Invalid portal index", kZiruzSceneFile, 425);
            return;
        }
        if (m_PortalState.empty())
            return;
        // One bit per portal, 32 to a word: portal 37 is bit 5 of word 1. Only that bit changes,
        // so the other portals in the word keep their state.
        const uint32_t bit = 1U << (portal % 32);
        m_PortalState[size_t(portal) / 32] =
            open ? m_PortalState[size_t(portal) / 32] | bit : m_PortalState[size_t(portal) / 32] & ~bit;
    }

    int Scene::AddRenderer(Renderer& renderer)
    {
        if (IsLocked())
            return -1;
        return AddNode(&renderer, renderer.GetLayer(), renderer.GetWorldAABB());
    }

    int Scene::AddNode(BaseRenderer* renderer, int layer, const AABB& bounds)
    {
        SceneNode node;
        node.renderer = renderer;
        node.layer = layer;
        m_Nodes.push_back(node);
        m_Bounds.push_back(bounds);
        m_Visibility.push_back(0);
        return int(m_Nodes.size()) - 1;
    }

    BaseRenderer* Scene::RemoveRenderer(int handle)
    {
        if (handle < 0 || handle >= GetNodeCount())
        {
            ErrorStringAt("Invalid SceneHandle", kZiruzSceneFile, 303);
            return nullptr;
        }
        BaseRenderer* removed = m_Nodes[handle].renderer;
        // Nodes must not move while a loop is calling scripts, so a locked removal only empties
        // the node and queues its handle. The flag keeps a second call from queuing the same
        // handle twice.
        if (IsLocked())
        {
            // The renderer may be about to be freed: nothing of this frame reaches it through the node.
            m_Nodes[handle].renderer = nullptr;
            if (!m_Nodes[handle].pendingRemoval)
            {
                m_Nodes[handle].pendingRemoval = true;
                m_PendingRemovals.push_back(handle);
            }
            return removed;
        }
        if (m_OcclusionData != nullptr && uint32_t(handle) < m_OcclusionData->GetObjectCount())
        {
            // The slot belongs to its occlusion object: it stays, empty.
            m_Nodes[handle].renderer = nullptr;
            m_Nodes[handle].dirtyBounds = false;
            m_Visibility[handle] = 0;
            return removed;
        }
        // The last node fills the gap, which keeps the arrays dense without shifting the rest.
        // With 5 nodes, removing handle 1 moves node 4 to slot 1, and its renderer is told so.
        const int last = GetNodeCount() - 1;
        if (handle != last)
        {
            m_Nodes[handle] = m_Nodes[last];
            m_Bounds[handle] = m_Bounds[last];
            m_Visibility[handle] = m_Visibility[last] != 0 ? kVisibleNow : 0;
            // The list still holds the node's old handle, which is now past the end or may come to
            // name another node, so the new handle is queued as well.
            if (m_Nodes[handle].dirtyBounds)
                m_DirtyList.push_back(handle);
            if (m_Nodes[handle].renderer != nullptr)
                static_cast<Renderer*>(m_Nodes[handle].renderer)->SetSceneHandle(handle);
        }
        m_Nodes.pop_back();
        m_Bounds.pop_back();
        m_Visibility.pop_back();
        return removed;
    }

    void Scene::SetRendererAABB(int handle, const AABB& bounds)
    {
        m_Bounds[handle] = bounds;
        // The handle may still be in the dirty list; with the flag down, UpdateDirtyBounds passes
        // over it and keeps the bounds set here.
        m_Nodes[handle].dirtyBounds = false;
    }

    void Scene::SetDirty(int handle)
    {
        if (m_Nodes[handle].dirtyBounds)
            return;
        m_Nodes[handle].dirtyBounds = true;
        m_DirtyList.push_back(handle);
    }

    void Scene::UpdateDirtyBounds()
    {
        // Entries can be stale after removals or a direct bounds update, hence the tests of range
        // and flag. Clearing the flag also makes a handle listed twice cost only one refresh.
        for (int handle : m_DirtyList)
            if (handle < GetNodeCount() && m_Nodes[handle].dirtyBounds)
            {
                if (BaseRenderer* renderer = m_Nodes[handle].renderer)
                    m_Bounds[handle] = renderer->GetWorldAABB();
                m_Nodes[handle].dirtyBounds = false;
            }
        m_DirtyList.clear();
    }

    // Call this once the scene is unlocked: the queue is emptied first, and RemoveRenderer would
    // not queue nodes already marked as pending again.
    void Scene::ProcessPendingRemovals()
    {
        if (m_PendingRemovals.empty())
            return;
        std::vector<int> handles;
        handles.swap(m_PendingRemovals);
        // Highest handle first, because each removal may move the last node down. With 2 and 5
        // pending, removing 2 first could move node 5 into slot 2 and leave the queued 5 pointing
        // at the wrong node or past the end.
        std::sort(handles.begin(), handles.end());
        for (auto it = handles.rbegin(); it != handles.rend(); ++it)
            if (*it < GetNodeCount())
                RemoveRenderer(*it);
    }

    int Scene::NotifyBecameVisible()
    {
        int notified = 0;
        Lock(true);
        // A script may remove renderers (deferred while locked) but cannot add or move nodes.
        for (int handle = 0; handle < GetNodeCount(); ++handle)
            if (m_Visibility[handle] == kVisibleNow && m_Nodes[handle].renderer != nullptr &&
                !m_Nodes[handle].pendingRemoval)
            {
                m_Visibility[handle] |= kBecameVisibleSent;
                m_Nodes[handle].renderer->RendererBecameVisible();
                ++notified;
            }
        Lock(false);
        return notified;
    }

    void Scene::EndFrameVisibility()
    {
        // Scripts hearing "OnBecameInvisible" may remove any renderer, this one included, and so move
        // nodes: walk by handle against the live count, and settle each byte before calling out.
        std::vector<int> invisible;
        for (int handle = 0; handle < GetNodeCount(); ++handle)
        {
            // A byte of exactly 2 means seen last frame but by no camera in this one. A node that
            // stays in view goes from 2 to 3 and back to 2; one that leaves is notified here and
            // drops to 0.
            if (m_Visibility[handle] == kVisibleBefore && m_Nodes[handle].renderer != nullptr)
                invisible.push_back(static_cast<Renderer*>(m_Nodes[handle].renderer)->GetInstanceID());
            m_Visibility[handle] = (m_Visibility[handle] & kVisibleNow) != 0 ? kVisibleBefore : 0;
        }
        // Instance IDs are kept instead of pointers, so a renderer destroyed by an earlier
        // callback can be looked up again and found gone.
        for (int instanceID : invisible)
        {
            // An earlier callback may have destroyed this renderer or taken it out of the scene.
            Renderer* renderer = PPtr<Renderer>(instanceID);
            if (renderer != nullptr && renderer->IsInScene())
                renderer->RendererBecameInvisible();
        }
    }

    bool Scene::IsBoxVisibleToOcclusion(const AABB& box) const
    {
        const Vector3f minimum = box.GetMin(), maximum = box.GetMax();
        return m_OcclusionQuery == nullptr || m_OcclusionQuery->IsBoxVisible(&minimum.x, &maximum.x);
    }

    void Scene::ClearVisibility() { std::fill(m_Visibility.begin(), m_Visibility.end(), 0); }

    bool Scene::CullScene(CullingParameters& parameters, CullCallback* callback, void* userData,
                          const std::vector<IntermediateRenderer*>* extra)
    {
        UpdateDirtyBounds();
        // The count is read once and the loop holds references into the arrays, so the callback
        // must not add or remove nodes. Scripts get their turn only in NotifyBecameVisible, after
        // the loops.
        const int count = GetNodeCount();
        int occlusionObjects = 0;
        const bool occlusion = m_OcclusionQuery != nullptr && parameters.useOcclusionCulling;
        if (occlusion)
        {
            occlusionObjects = int(m_OcclusionData->GetObjectCount());
            m_OcclusionQuery->SetViewPoint(&parameters.position.x);
            m_OcclusionQuery->QueryVisible(m_QueryMode, m_OcclusionResult);
            m_OcclusionVisible.assign(size_t(occlusionObjects), 0);
            for (const int object : m_OcclusionResult)
                m_OcclusionVisible[size_t(object)] = 1;
        }
        for (int handle = 0; handle < count; ++handle)
        {
            const SceneNode& node = m_Nodes[handle];
            const AABB& bounds = m_Bounds[handle];
            if (!IntersectAABBPlaneBounds(bounds, parameters.planes, parameters.planeCount))
                continue;
            if (occlusion)
            {
                const Vector3f minimum = bounds.GetMin(), maximum = bounds.GetMax();
                // Handles below the object count match occlusion objects by index, so the query's
                // result list answers for them. Later nodes, such as renderers added since setup,
                // have no object and are tested by their box.
                if (handle < occlusionObjects ? m_OcclusionVisible[size_t(handle)] == 0
                                              : !m_OcclusionQuery->IsBoxVisible(&minimum.x, &maximum.x))
                    continue;
            }
            // A layer of 32 or more gets no bit, so no culling mask can select it.
            const uint32_t layerBit = node.layer < 32 ? 1U << node.layer : 0U;
            if ((parameters.cullingMask & layerBit) == 0 || node.renderer == nullptr || node.pendingRemoval)
                continue;
            if (IsCulledByLayerDistance(parameters, node.layer, bounds))
                continue;
            // A renderer of a level-of-detail group is drawn only while one of its levels is active.
            if (node.lodMask != 0 && (node.lodGroup < 0 || node.lodGroup >= parameters.lodGroupCount ||
                                      (parameters.lodMasks[node.lodGroup] & node.lodMask) == 0))
                continue;
            if (callback(userData, node, bounds))
                MarkVisible(handle);
        }
        const std::vector<IntermediateRenderer*>* lists[] = { &m_IntermediateRenderers, extra };
        for (const std::vector<IntermediateRenderer*>* list : lists)
        {
            if (list == nullptr)
                continue;
            for (IntermediateRenderer* renderer : *list)
            {
                // One-frame renderers have no handle here: they skip the occlusion and
                // level-of-detail tests, the callback's answer is ignored, and they get no
                // visibility notifications.
                const AABB& bounds = renderer->GetWorldAABB();
                if (IntersectAABBPlaneBounds(bounds, parameters.planes, parameters.planeCount) &&
                    (parameters.cullingMask & renderer->GetLayerMask()) != 0 &&
                    !IsCulledByLayerDistance(parameters, renderer->GetLayer(), bounds))
                    callback(userData, renderer->GetNode(), bounds);
            }
        }
        return NotifyBecameVisible() != 0;
    }

    void Scene::ClearIntermediateRenderers() { DeleteIntermediateRenderers(m_IntermediateRenderers); }
}

// True means the box is to be dropped. The planar mode reads planes[5], so the caller must supply
// at least six planes.
bool IsCulledByLayerDistance(const CullingParameters& parameters, int layer, const AABB& bounds)
{
    if (layer < 0 || layer >= 32)
        return false;
    const float distance = parameters.layerCullDistances[layer];
    if (parameters.layerCullMode == kLayerCullPlanar)
    {
        // The layer's value is used directly as the plane's distance term, paired with the normal
        // of plane 5, so in this mode it must already be in plane form rather than a length from
        // the camera.
        const Plane plane(parameters.planes[5].normal, distance);
        return !IntersectAABBPlaneBounds(bounds, &plane, 1);
    }
    // Zero means no limit for the layer. The distance is measured to the box's centre, not its
    // nearest point: with a limit of 50, a centre offset by (30, 40, 0) gives 2500 against 2500
    // and is kept, whatever the box's size.
    if (parameters.layerCullMode == kLayerCullSpherical && distance != 0.0F)
        return SqrMagnitude(bounds.m_Center - parameters.position) > distance * distance;
    return false;
}
