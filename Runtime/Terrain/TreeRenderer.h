#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "math/AABB.h"
#include "math/Vector3.h"
#include <memory>
#include <vector>

class Camera;
class ImposterRenderTexture;
class Light;
class Material;
class Mesh;
class TerrainData;

// Draws one terrain's trees for one camera: near trees as their prototypes' meshes, bent by the
// wind and squashed into billboards over the fade band; farther trees, up to the tree distance, as
// camera-facing quads from the imposter texture. The trees sit in a two-way partition whose leaves
// hold at most 500; whole leaves beyond the fade band draw one prebuilt billboard mesh each, sorted
// back to front for the camera's side of the leaf. A plain object owned by the managed terrain; main
// thread only.
class TreeRenderer
{
public:
    static const int kTreesPerCell = 500;
    // Quads a billboard mesh holds before its 16-bit indices would run out.
    static const int kTreesPerBillboardMesh = 16383;

    struct Cell
    {
        Cell() = default;
        Cell(const Cell&) = delete;
        Cell& operator=(const Cell&) = delete;
        ~Cell();

        std::vector<TreeInstance> trees;
        AABB bounds;
        PPtr<Mesh> billboardMesh;
        int lastSortDirection = -1;
        int sortDirection = 0;
        int billboardState = 0; // 0 no mesh, 1 drawn this frame, -1 drawn last frame only
        Vector3f planeNormal;
        float planeDistance = 0.0F;
        std::unique_ptr<Cell> positive;
        std::unique_ptr<Cell> negative;
    };

    TreeRenderer(TerrainData& terrainData, const Vector3f& position, int lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // B, T and F as the terrain gives them; N the most trees drawn as meshes. At most 16 lights.
    void Render(Camera& camera, const std::vector<Light*>& lights, float billboardDistance, float treeDistance,
                float fadeLength, int fullDetailLimit, int layer);
    void ReloadTrees();
    // The tree is already in the terrain data.
    void InjectTree(const TreeInstance& tree);
    void InvalidateImposters();

    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    const Cell* GetRoot() const { return m_Root.get(); }
    const std::vector<TreeInstance>& GetCloseTrees() const { return m_CloseTrees; }
    const std::vector<TreeInstance>& GetFarTrees() const { return m_FarTrees; }
    const std::vector<Cell*>& GetVisibleCells() const { return m_VisibleCells; }
    const std::vector<PPtr<Mesh>>& GetNearBillboardMeshes() const { return m_NearBillboardMeshes; }
    const ImposterRenderTexture* GetImposter() const { return m_Imposter.get(); }
    Material* GetBillboardMaterial() const;
    Vector3f WorldPosition(const TreeInstance& tree) const;

    // The order (farthest first) a cell's trees are drawn in when the camera is on its side.
    static std::vector<int> SortedOrder(const std::vector<TreeInstance>& trees, int direction);
    // The mesh's quads for the trees in the order given; 4 vertices each.
    void FillBillboardMesh(Mesh& mesh, const std::vector<TreeInstance>& trees) const;

private:
    AABB TreeBounds(const TreeInstance& tree) const;
    void Build();
    void Split(Cell& cell);
    bool Insert(Cell& cell, const TreeInstance& tree);
    void Cull(Cell& cell, const Vector3f& camera, const class Plane* planes);
    void SetBillboardIndices(Cell& cell) const;
    void QueueBillboards(Mesh& mesh, Camera& camera, int layer) const;
    void DrawMeshTree(const TreeInstance& tree, Camera& camera, const Vector3f& forward, float blendTerm, int layer);
    void MakeImposter();

    MaterialPropertyBlock m_Properties;
    TreeDatabase* m_Database = nullptr;
    PPtr<Material> m_BillboardMaterial;
    Vector3f m_TerrainSize;
    Vector3f m_Position;
    std::unique_ptr<Cell> m_Root;
    float m_TreeDistanceSquared = 0.0F;
    float m_BillboardDistanceSquared = 0.0F;
    float m_FadeLength = 0.0F;
    float m_FadeEndSquared = 0.0F;
    int m_LightmapIndex = -1;
    std::vector<PPtr<Mesh>> m_NearBillboardMeshes;
    std::vector<TreeInstance> m_CloseTrees;
    std::vector<TreeInstance> m_FarTrees;
    std::vector<Cell*> m_VisibleCells;
    std::unique_ptr<ImposterRenderTexture> m_Imposter;
};
