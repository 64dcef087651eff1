#pragma once
#include "Runtime/Camera/Renderer.h"
#include <memory>

class Mesh;
struct BatchInstance;

// Draws its game object's mesh, sub-mesh GetSubsetIndex(i) with material i; an index past the last
// sub-mesh draws the last one, and a mesh without sub-meshes draws nothing. Under a non-uniform scale
// it draws a hidden copy of the mesh with the scale applied, so its normals stay right. Main thread.
class MeshRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(MeshRenderer, Renderer, kMeshRendererClassID)
public:
    MeshRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    int GetStaticBatchIndex() const override;
    // Draws a run of the loop's batcher: consecutive sub-sets of one combined mesh as one draw,
    // consecutive small meshes (at most 900 channel-vertices each) transformed into one dynamic batch
    // unless the build settings turn dynamic batching off, the rest one by one.
    static void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels);

    Mesh* GetSharedMesh() const;
    void SetSharedMesh(Mesh* mesh);
    void UpdateCachedMesh();
    Mesh* GetMeshUsedForRendering();

    void MeshChanged();
    void MeshBoundsChanged();
    void MeshDeleted() { m_CachedMesh = nullptr; }
    void ScaleChanged() { m_ScaledMeshDirty = true; }

protected:
    ~MeshRenderer() override;

private:
    struct ScaledMesh;
    void DestroyScaledMesh();

    ListNode<Object> m_MeshNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    std::unique_ptr<ScaledMesh> m_Scaled;
    bool m_ScaledMeshDirty = true;
    bool m_MeshModified = false;
};
