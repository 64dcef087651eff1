/*
 * Builds and caches the materials a terrain renderer draws with: one per group of four prototypes,
 * and one for the distant base map. Both getters look the shaders up on first use and then reuse
 * their materials; the splat getter sets textures and tiling again on each call, so prototype
 * edits show without a rebuild. The returned list holds bare pointers that Cleanup ends, so
 * callers must fetch it again afterwards.
 */
#include "Runtime/Terrain/SplatMaterials.h"
#include "External/zudizider/Library/FastPropertyName.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include <algorithm>

using ZudiziDer::FastPropertyName;

namespace
{
    FastPropertyName Name(const char* text)
    {
        FastPropertyName name;
        name.Init(text);
        return name;
    }

    Shader* FindShader(const char* name)
    {
        ScriptMapper* mapper = GetScriptMapperPtr();
        return mapper != nullptr ? mapper->FindShader(name) : nullptr;
    }

    void DestroyMaterial(PPtr<Material>& slot)
    {
        if (Material* material = slot)
            Object::DestroyAndUnregister(material);
        slot = PPtr<Material>();
    }
}

void SplatMaterials::LoadShaders()
{
    if (m_ShadersLoaded)
        return;
    // Set before the lookups, so a shader that is not found stays null for this object's life and
    // is not searched for on each call.
    m_ShadersLoaded = true;
    m_BaseMapShader = FindShader("Diffuse");
    m_FirstPassShader = FindShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    m_AddPassShader = FindShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
}

const SplatMaterials::MaterialList& SplatMaterials::GetSplatMaterials(int& count)
{
    LoadShaders();
    m_List.fill(nullptr);
    count = 0;
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return m_List;
    SplatDatabase& splats = data->GetSplatDatabase();
    const std::vector<SplatPrototype>& prototypes = splats.GetSplatPrototypes();
    const int n = int(prototypes.size());
    const Vector3f size = data->GetHeightmap().GetSize();
    // More prototypes than the slots hold are left out rather than written past them.
    const int last = std::min(std::max(n, 1), 4 * kMaxPasses) - 1;
    static const FastPropertyName kMainTex = Name("_MainTex"), kControl = Name("_Control");
    static const FastPropertyName kSplats[4] = { Name("_Splat0"), Name("_Splat1"), Name("_Splat2"), Name("_Splat3") };
    Material* material = nullptr;
    // With 6 prototypes i runs from 0 to 5: pass 0 takes 0 to 3, pass 1 takes 4 and 5, and count
    // ends at 2. With none, i = 0 still runs so that the first pass is set up.
    for (int i = 0; i <= last; ++i)
    {
        const int pass = i / 4;
        if (i % 4 == 0)
        {
            material = m_Materials[size_t(pass)];
            Shader* shader =
                pass == 0 ? static_cast<Shader*>(m_FirstPassShader) : static_cast<Shader*>(m_AddPassShader);
            if (material == nullptr && shader != nullptr)
            {
                material = Material::CreateMaterial(*shader, kHideFlagsHideAndDontSave);
                // Passes from the second on share one shader, so adding the pass number puts pass
                // 2 one queue above pass 1 and keeps them in order.
                material->SetCustomRenderQueue(shader->GetRuntimeShader().GetQueue() + pass);
                m_Materials[size_t(pass)] = material;
            }
            m_List[size_t(pass)] = material;
            count = pass + 1;
            if (material == nullptr)
                continue;
            if (material->HasProperty(kMainTex))
                material->SetTexture(kMainTex, splats.GetBasemap());
            // A shader that does not blend four gets no control map or splat slots; the loop ends
            // with this pass already counted.
            if (material->GetTag("SplatCount", true, "") != "4")
                break;
            material->SetTexture(kControl, pass < n ? splats.GetAlphamapTexture(pass) : nullptr);
        }
        if (material == nullptr)
            continue;
        const FastPropertyName property = kSplats[i - 4 * (i / 4)];
        if (i >= n)
        {
            material->SetTexture(property, nullptr);
            continue;
        }
        const SplatPrototype& prototype = prototypes[size_t(i)];
        material->SetTexture(property, prototype.texture);
        // Repeats across the terrain: 600 units with 15-unit tiles give 40. The texture's y runs
        // along the terrain's z, and a zero tile size gives 0 instead of a division by zero.
        const Vector2f scale(prototype.tileSize.x != 0.0F ? size.x / prototype.tileSize.x : 0.0F,
                             prototype.tileSize.y != 0.0F ? size.z / prototype.tileSize.y : 0.0F);
        material->SetTextureScale(property, scale);
        // The offset is in terrain units and ends as a share of a tile: 40 × 3 ÷ 600 = 0.2, the
        // same as 3 ÷ 15.
        material->SetTextureOffset(property,
                                   Vector2f(size.x != 0.0F ? scale.x * prototype.tileOffset.x / size.x : 0.0F,
                                            size.z != 0.0F ? scale.y * prototype.tileOffset.y / size.z : 0.0F));
    }
    return m_List;
}

Material* SplatMaterials::GetBaseMapMaterial()
{
    LoadShaders();
    static const FastPropertyName kMainTex = Name("_MainTex");
    Material* material = m_BaseMapMaterial;
    // A material made before the base map existed has no texture, so it fails this test and the
    // next call builds one with the current map. Pointers handed out earlier die with the old
    // material.
    if (material != nullptr && material->GetTexture(kMainTex) != nullptr)
        return material;
    DestroyMaterial(m_BaseMapMaterial);
    Shader* shader = m_BaseMapShader;
    if (shader == nullptr)
        return nullptr;
    material = Material::CreateMaterial(*shader, kHideFlagsHideAndDontSave);
    TerrainData* data = m_TerrainData;
    material->SetTexture(kMainTex, data != nullptr ? data->GetSplatDatabase().GetBasemap() : nullptr);
    m_BaseMapMaterial = material;
    return material;
}

void SplatMaterials::Cleanup()
{
    for (PPtr<Material>& slot : m_Materials)
        DestroyMaterial(slot);
    DestroyMaterial(m_BaseMapMaterial);
    m_List.fill(nullptr);
}
