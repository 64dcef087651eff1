#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "math/AABB.h"
#include "math/Vector3.h"
#include <memory>
#include <vector>

class Camera;
class Heightmap;
class Material;
class Mesh;
class TerrainData;

// Draws a terrain's height field for each camera as a quadtree of 17 × 17-vertex patches. Step 1
// picks per region the coarsest level whose error stays under the pixel budget, step 2 splits
// patches until drawn neighbours (across linked terrains too) differ by one level at most, step 3
// keeps one mesh per drawn patch, stitches edges to coarser neighbours and queues the patches on the
// camera: splat passes near, the base map far. Run step 1 on every linked terrain before step 2 on
// any. A plain object owned by the managed terrain; main thread only.
class TerrainRenderer
{
public:
    // Patch modes.
    enum
    {
        kHidden = 0,
        kSplit = 1,
        kDrawn = 2,
    };
    // Neighbour directions, in the order of edge-mask bits.
    enum
    {
        kMinusX = 0,
        kPlusX = 1,
        kPlusZ = 2,
        kMinusZ = 3,
    };

    struct Patch
    {
        PPtr<Mesh> mesh;
        int edgeMask = -1;
        float error = 1.0F;
        int mode = kHidden;
        int previousMode = kHidden;
        int x = 0, y = 0, level = 0;
        AABB bounds;
        bool near = false;
    };

    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    void ReloadAll();
    void ReloadBounds();
    void ReloadPrecomputedError();
    // Any may be null.
    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom);
    void RenderStep1(Camera& camera, int maxLodLevel, float pixelError, float basemapDistance);
    void RenderStep2();
    void RenderStep3(Camera& camera, int layer, bool castShadows);
    // Frees every patch mesh and the materials; every patch hidden.
    void Cleanup();

    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    void SetTerrainData(PPtr<TerrainData> terrainData) { m_TerrainData = terrainData; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

    int GetLevels() const { return m_Levels; }
    // Null outside the level or its rows.
    const Patch* GetPatch(int x, int y, int level) const;
    const std::vector<Patch>& GetPatches() const { return m_Patches; }
    float GetSplitFactor() const { return m_SplitFactor; }

private:
    int PatchIndex(int x, int y, int level) const;
    Patch* PatchAt(int x, int y, int level);
    // The same-level patch beside one, through the linked terrains; null past a missing or shallower one.
    Patch* FindNeighbour(int x, int y, int level, int direction, TerrainRenderer*& holder);
    Heightmap* GetHeightmap() const;
    void SetupPatches();
    void Select(Patch& patch);
    void Hide(Patch& patch);
    void Enforce(Patch& patch);
    void ForceSplit(Patch& patch);
    void MarkDrawn(Patch& patch);
    void Render(Patch& patch);
    void Release(Patch& patch);
    int ComputeEdgeMask(Patch& patch);
    void BuildMesh(Patch& patch, int edgeMask);
    void QueueDraw(const Patch& patch);
    static void DestroyMesh(Patch& patch);

    TerrainRenderer* m_Neighbours[4] = { nullptr, nullptr, nullptr, nullptr };
    std::vector<Patch> m_Patches;
    int m_Levels = 0;
    std::unique_ptr<SplatMaterials> m_SplatMaterials;
    Vector3f m_Position;
    bool m_CastShadows = false;
    Vector3f m_CameraPosition;
    int m_MaxLodLevel = 0;
    float m_SplitFactor = 0.0F;
    float m_BasemapDistanceSquared = 0.0F;
    int m_Layer = 0;
    Camera* m_Camera = nullptr;
    Material* m_BaseMapMaterial = nullptr;
    int m_SplatMaterialCount = 0;
    SplatMaterials::MaterialList m_SplatMaterialList {};
    PPtr<TerrainData> m_TerrainData;
    int m_LightmapIndex = -1;
};
