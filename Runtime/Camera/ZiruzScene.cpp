#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>

namespace
{
    const char* const kSourceFile = "Runtime/Camera/ZiruzScene";
}

IMPLEMENT_CLASS(Scene)
IMPLEMENT_OBJECT_SERIALIZE(Scene)

Scene* GetScenePtr() { return static_cast<Scene*>(GetManagerPtrFromContext(ManagerContext::kScene)); }

namespace Ziruz
{
    Scene::Scene(MemoryLabel memoryLabel, ObjectCreationMode mode) : LevelGameManager(memoryLabel, mode) {}

    Scene::~Scene()
    {
        ClearIntermediateRenderers();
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
                          kSourceFile, 66);
    }

    template<class TransferFunction>
    void Scene::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_PVSData, "m_PVSData");
        transfer.Align();
        transfer.Transfer(m_QueryMode, "m_QueryMode");
        transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
        transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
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
            ErrorStringAt("Invalid SceneHandle", kSourceFile, 303);
            return nullptr;
        }
        BaseRenderer* removed = m_Nodes[handle].renderer;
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
        const int last = GetNodeCount() - 1;
        if (handle != last)
        {
            m_Nodes[handle] = m_Nodes[last];
            m_Bounds[handle] = m_Bounds[last];
            m_Visibility[handle] = m_Visibility[last] != 0 ? kVisibleNow : 0;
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
        for (int handle : m_DirtyList)
            if (handle < GetNodeCount() && m_Nodes[handle].dirtyBounds)
            {
                if (BaseRenderer* renderer = m_Nodes[handle].renderer)
                    m_Bounds[handle] = renderer->GetWorldAABB();
                m_Nodes[handle].dirtyBounds = false;
            }
        m_DirtyList.clear();
    }

    void Scene::ProcessPendingRemovals()
    {
        if (m_PendingRemovals.empty())
            return;
        std::vector<int> handles;
        handles.swap(m_PendingRemovals);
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
            if (m_Visibility[handle] == kVisibleBefore && m_Nodes[handle].renderer != nullptr)
                invisible.push_back(static_cast<Renderer*>(m_Nodes[handle].renderer)->GetInstanceID());
            m_Visibility[handle] = (m_Visibility[handle] & kVisibleNow) != 0 ? kVisibleBefore : 0;
        }
        for (int instanceID : invisible)
        {
            // An earlier callback may have destroyed this renderer or taken it out of the scene.
            Renderer* renderer = PPtr<Renderer>(instanceID);
            if (renderer != nullptr && renderer->IsInScene())
                renderer->RendererBecameInvisible();
        }
    }

    void Scene::ClearVisibility() { std::fill(m_Visibility.begin(), m_Visibility.end(), 0); }

    bool Scene::CullScene(CullingParameters& parameters, CullCallback* callback, void* userData,
                          const std::vector<IntermediateRenderer*>* extra)
    {
        UpdateDirtyBounds();
        const int count = GetNodeCount();
        for (int handle = 0; handle < count; ++handle)
        {
            const SceneNode& node = m_Nodes[handle];
            const AABB& bounds = m_Bounds[handle];
            if (!IntersectAABBPlaneBounds(bounds, parameters.planes, parameters.planeCount))
                continue;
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

bool IsCulledByLayerDistance(const CullingParameters& parameters, int layer, const AABB& bounds)
{
    if (layer < 0 || layer >= 32)
        return false;
    const float distance = parameters.layerCullDistances[layer];
    if (parameters.layerCullMode == kLayerCullPlanar)
    {
        const Plane plane(parameters.planes[5].normal, distance);
        return !IntersectAABBPlaneBounds(bounds, &plane, 1);
    }
    if (parameters.layerCullMode == kLayerCullSpherical && distance != 0.0F)
        return SqrMagnitude(bounds.m_Center - parameters.position) > distance * distance;
    return false;
}
