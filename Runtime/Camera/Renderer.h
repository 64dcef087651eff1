#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Utilities/LinkedList.h"
#include <vector>

class LODGroup;
class Transform;

// What a renderer tells the animation that culls itself on the renderer's visibility. Rendering knows
// no animation, so the layer above installs these.
struct CullingAnimationHooks
{
    void (*becameVisible)(Object& animation);
    // Became invisible or left the scene: the animation asks all its renderers again.
    void (*becameInvisible)(Object& animation);
    // Drops the renderer; the animation turns invisible when no other is seen. Calls out to nothing.
    void (*rendererDestroyed)(Object& animation, class Renderer& renderer);
};

// The base of every renderer component: its serialized renderer fields, its node in the level's
// scene and the visibility messages of its game object. Enabling or loading a renderer only queues
// it; it joins the scene at the next UpdateAllRenderers. Disabling or deactivating leaves at once.
// Main thread only.
class Renderer : public Ziruz::Component, public BaseRenderer
{
    REGISTER_DERIVED_CLASS(Renderer, Ziruz::Component, kRendererClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Renderer(RendererType type, MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void SmartReset() override;
    void Deactivate(DeactivateOperation operation) override;
    void SupportedMessagesDidChange(int mask) override;

    virtual void BecameVisible();
    virtual void BecameInvisible();
    virtual void UpdateLocalAABB() {}
    // Joins, refreshes or leaves the scene as ShouldBeInScene says.
    virtual void UpdateSceneMembership();

    // BaseRenderer.
    void UpdateTransformInfo() override;
    void RendererBecameVisible() override { BecameVisible(); }
    void RendererBecameInvisible() override { BecameInvisible(); }
    int GetLayer() const override;
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    PPtr<Material> GetMaterial(int index) const override { return m_Materials[size_t(index)]; }
    int GetSubsetIndex(int index) const override
    {
        return m_SubsetIndices.empty() ? index : int(m_SubsetIndices[size_t(index)]);
    }

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    void SetHasContent(bool hasContent);
    bool IsVisibleInScene() const { return m_SceneHandle != -1 && m_IsVisibleInScene; }
    bool IsInScene() const { return m_SceneHandle != -1; }
    int GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int handle) { m_SceneHandle = handle; }
    void SetMaterial(PPtr<Material> material, int index) { m_Materials[size_t(index)] = material; }
    void SetMaterialCount(int count);
    // The index must be below the material count.
    void SetSubsetIndex(int materialIndex, int subset);
    // The renderer's own copy of slot index's material (the built-in default material when the slot
    // is missing, empty or gone), named with " (Instance)"; made once and stored in the slot, which
    // is added when the count is smaller.
    Material* GetAndAssignInstantiatedMaterial(int index);
    void SetLightmapIndex(int index) { SetLightmapIndexInt(index); }
    void SetLightmapTilingOffset(const Vector4f& offset);
    // The renderer keeps its own copy of the block.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void ClearPropertyBlock();
    MaterialPropertyBlock& GetOrCreatePropertyBlock();
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    PPtr<Transform> GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    void SetLightProbeAnchor(PPtr<Transform> anchor) { m_LightProbeAnchor = anchor; }
    // Where probe lighting is sampled: the anchor's position, else the matrix's translation when one
    // is given, else the centre of the world bounds when finite, else the origin.
    Vector3f GetLightProbeInterpolationPosition(const Matrix4x4f* matrix = nullptr);
    // The probe cell found last for the renderer, where the next search starts; -1 for none.
    int GetLightProbeCell() const { return m_LightProbeCell; }
    void SetLightProbeCell(int cell) { m_LightProbeCell = cell; }
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    // A batched renderer is placed by its root from the next refresh on.
    void SetStaticBatchRoot(PPtr<Transform> root)
    {
        m_StaticBatchRoot = root;
        m_TransformDirty = true;
        SetBoundsDirty();
    }
    Transform& GetRenderingTransform() const;
    // The animation culled on this renderer's visibility, if any; set and cleared by that animation.
    Object* GetCullingAnimation() const { return m_CullingAnimation; }
    void SetCullingAnimation(Object* animation) { m_CullingAnimation = animation; }
    static void SetCullingAnimationHooks(const CullingAnimationHooks* hooks);
    // The level-of-detail group that took the renderer, if any.
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }
    // Writes the group's index and the renderer's levels (0 and 0 without a group) into its scene node.
    void UpdateLODData();
    void SetBoundsDirty();
    void TransformChanged();
    void LayersChanged();

    // Every queued renderer joins, refreshes or leaves the scene; the player calls it before rendering.
    static void UpdateAllRenderers();
    // Destroys the hidden identity transform that statically batched renderers without a root draw with.
    static void CleanupClass();

protected:
    ~Renderer() override;
    bool ShouldBeInScene() const;
    void RemoveFromScene();
    void QueueSceneUpdate(bool add);
    void UpdateSceneNode();
    void ResizeSubsetIndices();
    // The rendering transform, its world matrix (unscaled) taken again when it moved.
    Transform& TakeWorldMatrix();

    int m_SceneHandle = -1;
    ListNode<Renderer> m_QueueNode;
    std::vector<PPtr<Material>> m_Materials;
    std::vector<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    bool m_Enabled = true;
    bool m_HasContent = true;
    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
    int m_LightProbeCell = -1;
    LODGroup* m_LODGroup = nullptr;
    Object* m_CullingAnimation = nullptr;
};
