#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include <array>

class Material;
class Shader;
class TerrainData;

// The materials that draw one terrain renderer's patches: a pass of the splat shaders per four
// prototypes (the first pass lays them down, later passes add theirs), and one material for the base
// map. Made on first request, owned and hidden (hide flags 13). Main thread only.
class SplatMaterials
{
public:
    static constexpr int kMaxPasses = 32;
    typedef std::array<Material*, kMaxPasses> MaterialList;

    explicit SplatMaterials(PPtr<TerrainData> terrainData) : m_TerrainData(terrainData) {}
    ~SplatMaterials() { Cleanup(); }
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    // The passes' materials with their alpha maps, textures and tiling set anew; count tells how many
    // passes draw: ceil(prototypes ÷ 4), at least one, or one when the first-pass shader does not
    // blend four ("SplatCount").
    const MaterialList& GetSplatMaterials(int& count);
    // "Diffuse" over the base map; made again when its texture is gone.
    Material* GetBaseMapMaterial();
    void Cleanup();

private:
    void LoadShaders();

    PPtr<TerrainData> m_TerrainData;
    PPtr<Shader> m_BaseMapShader, m_FirstPassShader, m_AddPassShader;
    bool m_ShadersLoaded = false;
    std::array<PPtr<Material>, kMaxPasses> m_Materials {};
    PPtr<Material> m_BaseMapMaterial;
    MaterialList m_List {};
};
