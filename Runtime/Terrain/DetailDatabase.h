#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "math/AABB.h"
#include "math/Color.h"
#include "math/Random.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include <cstdint>
#include <vector>

class Mesh;
class TerrainData;

enum DetailRenderMode
{
    kDetailBillboard = 0,
    kDetailVertexLit = 1,
    kDetailGrass = 2,
};

// The objects of one patch: for each local layer its prototype, and the counts of its cells.
struct DetailPatch
{
    AABB bounds;
    bool dirty = false; // not serialized
    std::vector<uint8_t> layerIndices;
    std::vector<uint8_t> numberOfObjects; // samples² per layer, cell x + y · samples

    static const char* GetTypeString() { return "DetailPatch"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(bounds, "bounds");
        transfer.Transfer(layerIndices, "layerIndices");
        transfer.Align();
        transfer.Transfer(numberOfObjects, "numberOfObjects");
        transfer.Align();
    }
};

struct DetailPrototype
{
    PPtr<GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0F;
    float maxWidth = 2.0F;
    float minHeight = 1.0F;
    float maxHeight = 2.0F;
    float noiseSpread = 10.0F;
    float bendFactor = 1.0F;
    ColorRGBAf healthyColor = ColorRGBAf(67.0F / 255.0F, 249.0F / 255.0F, 42.0F / 255.0F, 1.0F);
    ColorRGBAf dryColor = ColorRGBAf(205.0F / 255.0F, 188.0F / 255.0F, 26.0F / 255.0F, 1.0F);
    float lightmapFactor = 1.0F;
    int renderMode = kDetailGrass;
    int usePrototypeMesh = 0;

    // Prepared by DetailDatabase::RefreshPrototypes, not serialized; no vertices draws nothing.
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs; // in the atlas
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> triangles;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(prototype, "prototype");
        transfer.Transfer(prototypeTexture, "prototypeTexture");
        transfer.Transfer(minWidth, "minWidth");
        transfer.Transfer(maxWidth, "maxWidth");
        transfer.Transfer(minHeight, "minHeight");
        transfer.Transfer(maxHeight, "maxHeight");
        transfer.Transfer(noiseSpread, "noiseSpread");
        transfer.Transfer(bendFactor, "bendFactor");
        transfer.Transfer(healthyColor, "healthyColor");
        transfer.Transfer(dryColor, "dryColor");
        transfer.Transfer(lightmapFactor, "lightmapFactor");
        transfer.Transfer(renderMode, "renderMode");
        transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
    }
};

// Grass and small meshes of a terrain: the prototypes, and m_PatchCount² patches of m_PatchSamples²
// cells with a count per prototype present. The record also carries the tree store's lists.
// Main thread only, but for GenerateTextureAtlasThreaded.
class DetailDatabase
{
public:
    // A patch mesh stays addressable by 16-bit indices.
    static constexpr int kMaxPatchVertices = 50000;

    DetailDatabase(TerrainData& owner, TreeDatabase& trees) : m_Owner(owner), m_Trees(trees) {}
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    static const char* GetTypeString() { return "DetailDatabase"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Patches, "m_Patches");
        transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
        transfer.Transfer(m_PatchCount, "m_PatchCount");
        transfer.Transfer(m_PatchSamples, "m_PatchSamples");
        transfer.Transfer(m_RandomRotations, "m_RandomRotations");
        transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
        transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
        transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
        transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
        transfer.Transfer(m_Trees.GetInstances(), "m_TreeInstances");
        transfer.Transfer(m_Trees.GetTreePrototypes(), "m_TreePrototypes");
        transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
    }
    // A loaded record has m_PatchCount² patches, each with samples² counts per layer.
    bool IsConsistent() const;
    void Clear();

    // Discards every patch: clamp(resolution / perPatch, 0, 10000)² empty ones of clamp(perPatch, 8,
    // 1000)² cells. A resolution per patch of 0 is refused with the zero-resolution error.
    void SetDetailResolution(int resolution, int resolutionPerPatch);
    // Counts of prototype detailIndex in a block of cells, row-major with rows totalWidth long; cells
    // of patches without the layer are left as they were. The block is the caller's to keep inside.
    void GetLayers(int xBase, int yBase, int totalWidth, int totalHeight, int detailIndex, int* buffer) const;
    // Writes the counts clamped to 0 … 255, drops layers left empty, then tells the users which
    // patches changed (kRemoveDirtyDetails) and clears the marks. Prototypes past 255 cannot be painted.
    void SetLayers(int xBase, int yBase, int totalWidth, int totalHeight, int detailIndex, const int* buffer);
    // The prototypes with a layer in the patches the block touches, ascending, into the buffer when
    // there is one; their count.
    int GetSupportedLayers(int xBase, int yBase, int totalWidth, int totalHeight, int* buffer) const;
    void ResetDirtyDetails();
    bool IsPatchDirty(int patchX, int patchY) const { return Patch(patchX, patchY).dirty; }
    bool IsPatchEmpty(int patchX, int patchY) const { return Patch(patchX, patchY).layerIndices.empty(); }

    int GetPatchCount() const { return m_PatchCount; }
    int GetPatchSamples() const { return m_PatchSamples; }
    int GetResolution() const { return m_PatchCount * m_PatchSamples; }
    const std::vector<DetailPatch>& GetPatches() const { return m_Patches; }
    const std::vector<DetailPrototype>& GetDetailPrototypes() const { return m_DetailPrototypes; }
    // Replaces the list; the prototypes are prepared again before they are next drawn.
    void SetDetailPrototypes(const std::vector<DetailPrototype>& prototypes);
    // The textures the loading thread packs, in prototype order; the record names them.
    void SetPreloadTextureAtlasData(const std::vector<PPtr<Texture2D>>& textures)
    {
        m_PreloadTextureAtlasData = textures;
    }
    bool ArePrototypesDirty() const { return m_PrototypesDirty; }
    void SetDetailPrototypesDirty() { m_PrototypesDirty = true; }
    void UpdateDetailPrototypesIfDirty();
    // Gives every prototype its mesh data (a prototype that cannot be drawn is emptied) and packs
    // their textures into the atlas, moving the uvs into it.
    void RefreshPrototypes();
    // Loading thread: packs the textures the record names into a new atlas kept unregistered until
    // the next refresh registers it; nothing when one of them is not read yet.
    void GenerateTextureAtlasThreaded();
    void RemoveDetailPrototype(int index);
    // Null until the first refresh, even when one was packed while loading.
    Texture2D* GetAtlasTexture() const { return m_AtlasTexture; }

    // The objects of one patch drawn in one render mode at a density of 0 … 1, as a new mesh the
    // caller destroys; null when nothing of that mode stands there.
    Mesh* CreatePatchMesh(int patchX, int patchY, const Vector3f& terrainSize, int renderMode, float density);
    void ComputeVertexAndIndexCount(const DetailPatch& patch, int renderMode, float density, int& vertexCount,
                                    int& indexCount) const;
    // How many of c objects stand in cell (x, y) at the density: an 8 × 8 ordered dither rounds.
    static int DitheredCount(int c, int x, int y, float density);

    const ColorRGBAf& GetWavingGrassTint() const { return m_WavingGrassTint; }
    void SetWavingGrassTint(const ColorRGBAf& tint) { m_WavingGrassTint = tint; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    void SetWavingGrassStrength(float value) { m_WavingGrassStrength = value; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    void SetWavingGrassAmount(float value) { m_WavingGrassAmount = value; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }
    void SetWavingGrassSpeed(float value) { m_WavingGrassSpeed = value; }

private:
    struct BlockPart
    {
        int px, py, lx0, lx1, ly0, ly1;
    };
    // The parts of a block in each patch it touches, patch rows outer, columns inner.
    std::vector<BlockPart> SplitBlock(int xBase, int yBase, int totalWidth, int totalHeight) const;
    // u := x + u · width, v := y + v · height in each prototype's rectangle.
    void MapUvsIntoAtlas(const std::vector<Rectf>& rects);
    // Finishes the atlas packed while loading, whose rectangles stand for this refresh's.
    void RegisterLoadedAtlas();
    // The dithered objects of a patch layer, before any cap.
    int LayerTotal(const DetailPatch& patch, size_t layer, float density) const;
    // The prototype of a patch layer, null past the list.
    const DetailPrototype* LayerPrototype(const DetailPatch& patch, size_t layer) const;
    void BuildPatchMesh(Mesh& mesh, int patchX, int patchY, const Vector3f& terrainSize, int renderMode, float density,
                        int vertexCount, int indexCount);
    const DetailPatch& Patch(int patchX, int patchY) const
    {
        return m_Patches[size_t(patchX) + size_t(patchY) * size_t(m_PatchCount)];
    }

    TerrainData& m_Owner;
    TreeDatabase& m_Trees;
    bool m_PrototypesDirty = true;
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    int m_PatchCount = 0;
    int m_PatchSamples = 8;
    std::vector<Vector3f> m_RandomRotations;
    ColorRGBAf m_WavingGrassTint = ColorRGBAf(0.7F, 0.6F, 0.5F, 0.0F);
    float m_WavingGrassStrength = 0.5F;
    float m_WavingGrassAmount = 0.5F;
    float m_WavingGrassSpeed = 0.5F;
    std::vector<PPtr<Texture2D>> m_PreloadTextureAtlasData;
    PPtr<Texture2D> m_AtlasTexture;
    // Packed while loading, owned here until the refresh registers it as m_AtlasTexture.
    Texture2D* m_LoadedAtlas = nullptr;
    std::vector<Rectf> m_LoadedAtlasRects;
    RandomGenerator m_Random;
};
