#pragma once
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include <cstddef>
#include <vector>

class Camera;
class Mesh;

// A draw queued for one frame: a mesh with one material at a fixed placement, culled like a scene
// renderer but never a node of the scene. The list it is queued in owns it. The mesh is held by
// instance ID, so a mesh destroyed before the draw draws nothing. Main thread only.
class IntermediateRenderer : public BaseRenderer
{
public:
    // The bounds are the mesh's, or empty at the origin without a mesh.
    IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material, int layer, bool castShadows,
                         bool receiveShadows, int subMeshIndex);
    IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material, int layer, bool castShadows,
                         bool receiveShadows, int subMeshIndex, const AABB& localBounds);

    // From the process-wide pool of these renderers.
    static void* operator new(size_t size);
    static void operator delete(void* element);

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    // The placement is fixed at creation.
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return m_Material; }
    uint32_t GetLayerMask() const { return 1U << m_Layer; }

    // Draws with a copy of the block.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    const SceneNode& GetNode() const { return m_Node; }

private:
    SceneNode m_Node;
    PPtr<Mesh> m_Mesh;
    PPtr<Material> m_Material;
    MaterialPropertyBlock m_Properties;
    int m_Layer = 0;
    int m_SubMeshIndex = 0;
};

typedef std::vector<IntermediateRenderer*> IntermediateRenderers;

// The list takes the renderer: the camera's when one is given, else the scene's (every camera draws
// it). Without a scene to queue it in, the renderer is deleted.
void AddIntermediateRenderer(IntermediateRenderer* renderer, Camera* camera);
// Deletes the renderers from the first index on and shortens the list to it.
void DeleteIntermediateRenderers(IntermediateRenderers& renderers, size_t first = 0);
