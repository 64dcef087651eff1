#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/AABB.h"
#include "math/Vector3.h"
#include <cstdint>
#include <vector>

namespace physicskit
{
    class HeightField;
    struct HeightFieldSample;
}
class Collider;
class Heightmap;
class Mesh;

// The terrains beside one, whose borders a patch's normals read across; any may be missing.
struct HeightmapNeighbours
{
    const Heightmap* left = nullptr;
    const Heightmap* right = nullptr;
    const Heightmap* bottom = nullptr;
    const Heightmap* top = nullptr;
};

// What a height map tells the asset that embeds it: the users of the terrain get "OnTerrainChanged".
class HeightmapOwner
{
public:
    virtual void UpdateUsers(int flags) = 0;

protected:
    ~HeightmapOwner() = default;
};

// Flags of "OnTerrainChanged" that a height map sends.
enum HeightmapChangedFlags
{
    kHeightmapChanged = 1,
    kHeightmapChangedLodDelayed = 4,
};

// The height grid of a terrain: (16 · 2^levels + 1)² samples of 0 … 32766, sample (x, y) at
// x · m_Height + y, x along world x and y along world z; a quadtree of 17 × 17-sample patches with
// their errors and height ranges (patch index: level 0 first, row by row, then level 1 …); and the
// physics height field its terrain colliders stand on. An empty map (never given a resolution, or
// loaded from a record that did not hold together) answers 0 and has no patches. Main thread only.
class Heightmap
{
public:
    static constexpr int kMaxHeight = 32766;
    // 4097 samples a side: more would not fit the physics kit's grids.
    static constexpr int kMaxLevels = 8;

    explicit Heightmap(HeightmapOwner* owner);
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    static const char* GetTypeString() { return "Heightmap"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // False when the loaded arrays do not match the sizes beside them; the caller then empties it.
    bool IsConsistent() const;
    void Clear();
    bool IsEmpty() const { return m_Heights.empty(); }

    float GetHeight(int x, int y) const;
    int16_t GetRawHeight(int x, int y) const;
    float GetInterpolatedHeight(float u, float v) const;
    Vector3f GetInterpolatedNormal(float u, float v) const;
    float GetSteepness(float u, float v) const;
    // The Sobel normal of the grid at a sample, borders clamped.
    Vector3f ComputeNormal(int x, int y) const;
    // The same where samples past the borders come from the neighbours that exist.
    Vector3f ComputeNormal(int x, int y, const HeightmapNeighbours& neighbours) const;
    // Normalised heights of a block inside the grid, out[j · width + i] for sample (xBase + i, yBase + j).
    void GetHeights(int xBase, int yBase, int width, int height, float* out) const;
    // Writes a block inside the grid from normalised heights, clamped to 0 … 1.
    void SetHeights(int xBase, int yBase, int width, int height, const float* in, bool delayLOD);
    void SetResolution(int resolution);
    static int GetAdjustedSize(int resolution);
    static int LevelsForResolution(int resolution);
    void SetSize(const Vector3f& size);
    Vector3f GetSize() const;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    int GetPatchCount() const;
    int GetPatchIndex(int px, int py, int level) const;
    float GetPatchError(int px, int py, int level) const;
    AABB GetPatchBounds(int px, int py, int level) const;
    // Fills the mesh with the patch's 17 × 17 vertices (vertex t × 17 + i at grid point
    // (2^level (16 px + t), 2^level (16 py + i))): positions, grid texture coordinates, and normals
    // that read across into the neighbours at the borders; its bounds are the patch's.
    void UpdatePatchMesh(Mesh& mesh, int px, int py, int level, const HeightmapNeighbours& neighbours) const;
    // Computes the errors still pending (+∞) and lists their patches, level 0 first.
    void ComputeDelayedLod(std::vector<int>& out);
    const std::vector<float>& GetPrecomputedError() const { return m_PrecomputedError; }
    const std::vector<float>& GetMinMaxPatchHeights() const { return m_MinMaxPatchHeights; }

    PhysicMaterial* GetDefaultPhysicMaterial() const;
    void SetDefaultPhysicMaterial(PhysicMaterial* material) { m_DefaultPhysicMaterial = material; }
    int GetMaterialIndex() const;
    // Created on first use; null without a physics SDK or grid.
    physicskit::HeightField* GetNxHeightField();
    void AwakeAfterLoad();
    // Terrain colliders whose shapes stand on the height field; they link themselves in and out.
    void AddCollider(ListNode<Collider>& node) { m_Colliders.push_back(node); }

private:
    template<class Height>
    Vector3f SobelNormal(int x, int y, Height h) const;
    float GetNeighbourAwareHeight(int x, int y, const HeightmapNeighbours& neighbours) const;
    void RecomputeErrors(int xs, int ys, int w, int h, bool delay);
    float ComputeMaxError(int px, int py, int level) const;
    void ComputeMinMax(int px, int py, int level);
    // Patch heights P[a][b] of the 17 × 17 points of a patch, world units.
    void GatherPatch(int px, int py, int level, float (&patch)[17][17]) const;
    physicskit::HeightFieldSample MakeSample(int16_t height) const;
    std::vector<physicskit::HeightFieldSample> MakeSamples() const;
    void ReloadHeightField();
    void RecreateColliders();
    void ReleaseHeightField();
    // The height field, forgotten when the SDK that made it has been released since.
    physicskit::HeightField* LiveHeightField();

    HeightmapOwner* m_Owner;
    std::vector<int16_t> m_Heights;
    std::vector<float> m_PrecomputedError;
    std::vector<float> m_MinMaxPatchHeights;
    List<Collider> m_Colliders;
    int m_Width;
    int m_Height;
    int m_Levels;
    Vector3f m_Scale;
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    physicskit::HeightField* m_HeightField;
    unsigned m_HeightFieldSDKGeneration;
};

template<class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Heights, "m_Heights");
    transfer.Align();
    transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
    transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale");
}
