#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/CullingParameters.h"
#include <cstdint>
#include <memory>
#include <vector>

class IntermediateRenderer;
class OcclusionPortal;
class Renderer;
namespace occlusion
{
    class Data;
    class Query;
}

// One renderer the scene culls, by handle (an index that moves when another node is removed).
struct SceneNode
{
    BaseRenderer* renderer = nullptr;
    int layer = 0;
    // The occlusion object the node stands for; -1 for none.
    int occlusionIndex = -1;
    int lodGroup = 0;
    uint32_t lodMask = 0;
    bool wantsRenderCallback = false;
    bool dirtyBounds = false;
    bool pendingRemoval = false;
    bool isIntermediate = false;
};

namespace Ziruz
{
    // The level's renderers as culling sees them: nodes and their world bounds in parallel arrays,
    // and each node's visibility over the last two frames, from which the became-visible and
    // became-invisible notifications come. With the level's occlusion data, node i stands for
    // occlusion object i (a placeholder when its renderer is missing) and culling also asks the
    // occlusion kit, whose portals the level's OcclusionPortal components open and close. While
    // locked (script callbacks inside culling) additions are refused and removals wait for
    // ProcessPendingRemovals. Main thread only.
    class Scene : public LevelGameManager
    {
        REGISTER_DERIVED_CLASS(Scene, LevelGameManager, kSceneClassID)
        DECLARE_OBJECT_SERIALIZE()
    public:
        // Reports a node that passed every test; answers whether it counts as visible.
        typedef bool CullCallback(void* userData, const SceneNode& node, const AABB& bounds);

        Scene(MemoryLabel memoryLabel, ObjectCreationMode mode);

        // -1 while locked.
        int AddRenderer(Renderer& renderer);
        int AddNode(BaseRenderer* renderer, int layer, const AABB& bounds);
        // The removed node's renderer; logs "Invalid SceneHandle" for a handle out of range.
        BaseRenderer* RemoveRenderer(int handle);
        void SetRendererAABB(int handle, const AABB& bounds);
        void SetDirty(int handle);
        void UpdateDirtyBounds();
        void SetRendererLayer(int handle, int layer) { m_Nodes[size_t(handle)].layer = layer; }
        void SetRendererLOD(int handle, int group, uint32_t mask)
        {
            m_Nodes[size_t(handle)].lodGroup = group;
            m_Nodes[size_t(handle)].lodMask = mask;
        }
        void SetWantsRenderCallback(int handle, bool wants) { m_Nodes[size_t(handle)].wantsRenderCallback = wants; }
        void Lock(bool lock) { m_LockCount += lock ? 1 : -1; }
        bool IsLocked() const { return m_LockCount > 0; }
        void ProcessPendingRemovals();

        void MarkVisible(int handle) { m_Visibility[size_t(handle)] |= kVisibleNow; }
        // Scripts may run in both: they walk by handle and stop at the live node count. The number
        // of renderers notified.
        int NotifyBecameVisible();
        void EndFrameVisibility();
        void ClearVisibility();

        // Sets the occlusion data up first when it is new.
        void BeginCameraRender();
        void AwakeAfterLoad(AwakeFromLoadMode mode) override;
        // Calls back for every node in the frustum, of a layer in the mask and not removed; marks
        // those the callback keeps, then for the scene's one-frame renderers and the extra ones
        // (a camera's) that pass the same tests, then sends the became-visible notifications; whether
        // it sent any (scripts may then have destroyed renderers the callback kept).
        bool CullScene(CullingParameters& parameters, CullCallback* callback, void* userData,
                       const std::vector<IntermediateRenderer*>* extra = nullptr);

        // One-frame renderers every camera draws; owned, deleted after the frame's cameras.
        std::vector<IntermediateRenderer*>& GetIntermediateRenderers() { return m_IntermediateRenderers; }
        void ClearIntermediateRenderers();

        // The level's occlusion data (null or unusable bytes cull by frustum alone), the renderers
        // its objects stand for and the portals; set up at the next camera render.
        void SetOcclusionData(const std::vector<uint8_t>& bytes, const std::vector<PPtr<Renderer>>& objects,
                              const std::vector<PPtr<OcclusionPortal>>& portals);
        void SetupOcclusion();
        void CleanupOcclusion();
        void ReleaseOcclusionData();
        bool HasOcclusionQuery() const { return m_OcclusionQuery != nullptr; }
        // Whether the occlusion query, at the view point of the last cull, may see the box; true
        // without a query.
        bool IsBoxVisibleToOcclusion(const AABB& box) const;
        // Logs "Invalid portal index" for an index the data does not have; nothing without a query.
        void SetPortalOpen(int portal, bool open);

        int GetNodeCount() const { return int(m_Nodes.size()); }
        const SceneNode& GetNode(int handle) const { return m_Nodes[size_t(handle)]; }
        const AABB& GetBounds(int handle) const { return m_Bounds[size_t(handle)]; }
        uint8_t GetVisibility(int handle) const { return m_Visibility[size_t(handle)]; }

        enum VisibilityBits
        {
            kVisibleNow = 1,
            kVisibleBefore = 2,
            kBecameVisibleSent = 4,
        };

    protected:
        ~Scene() override;

    private:
        std::vector<SceneNode> m_Nodes;
        std::vector<AABB> m_Bounds;
        std::vector<uint8_t> m_Visibility;
        std::vector<int> m_DirtyList;
        std::vector<int> m_PendingRemovals;
        uint32_t m_QueryMode = 1;
        std::vector<PPtr<Renderer>> m_PVSObjectsArray;
        std::vector<PPtr<OcclusionPortal>> m_PVSPortalsArray;
        std::unique_ptr<occlusion::Data> m_OcclusionData;
        std::unique_ptr<occlusion::Query> m_OcclusionQuery;
        std::vector<uint32_t> m_PortalState;
        // Per occlusion object, whether the last query found it visible.
        std::vector<uint8_t> m_OcclusionVisible;
        std::vector<int> m_OcclusionResult;
        bool m_NeedsOcclusionSetup = false;
        int m_LockCount = 0;
        std::vector<IntermediateRenderer*> m_IntermediateRenderers;
    };
}
using Ziruz::Scene;

// The level's scene, null when none is loaded.
Scene* GetScenePtr();

// Whether the box passes the planes and the per-layer cull distance of its layer.
bool IsCulledByLayerDistance(const CullingParameters& parameters, int layer, const AABB& bounds);
