#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "math/Vector3.h"
#include <map>

class Camera;
class Material;
class Mesh;
class TerrainData;

// Draws a terrain's grass and small meshes near one camera: the patches in reach get one mesh per
// render mode, generated when first needed and kept while they stay in reach and unedited, queued
// on the camera with the three detail materials. A plain object owned by the managed terrain; main
// thread only.
class DetailRenderer
{
public:
    static const int kModeCount = 3;

    struct CachedPatch
    {
        PPtr<Mesh> mesh;
        bool visible = false;
        bool empty = false;
        bool initialised = false;
        int lastUsed = 0;
        int x = 0, y = 0;
    };
    typedef std::map<int, CachedPatch> Cache;

    DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    // Density is clamped to 0 … 1 and baked into the meshes made in this render.
    void Render(Camera& camera, float viewDistance, int layer, float density);
    // Drops the meshes of the patches the last edit marked.
    void ReloadDirtyDetails();
    void ReloadAllDetails();
    void Cleanup();

    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    const Cache& GetCache(int renderMode) const { return m_Caches[renderMode]; }
    Material* GetMaterial(int renderMode) const;

private:
    CachedPatch& GetPatch(int x, int y, int renderMode, float density);
    static void Drop(CachedPatch& patch);

    PPtr<Material> m_Materials[kModeCount];
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize;
    int m_LightmapIndex = -1;
    Cache m_Caches[kModeCount];
    Vector3f m_Position;
    int m_RenderCount = 0;
    float m_WindTime = 0.0F;
};
