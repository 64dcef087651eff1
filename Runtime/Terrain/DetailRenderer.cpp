/*
 * Draws a terrain's details for a camera from cached patch meshes, with one cache per render mode.
 * Render takes the patches around the camera, gets their meshes through GetPatch, which builds
 * them on first use, tests them against view distance and frustum, and queues a renderer for those
 * marked visible. It ends by dropping the patches it did not ask for, so the cache follows the
 * camera. The reload methods discard meshes after a change, and the next Render that needs them
 * builds them again.
 */
#include "Runtime/Terrain/DetailRenderer.h"
#include "External/zudizider/Library/FastPropertyName.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include <algorithm>
#include <cmath>

using ZudiziDer::FastPropertyName;

namespace
{
    // Indexed by DetailRenderMode, so the order has to follow that enum: billboard, vertex lit,
    // grass.
    const char* const kShaderNames[DetailRenderer::kModeCount] = {
        "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
        "Hidden/TerrainEngine/Details/Vertexlit",
        "Hidden/TerrainEngine/Details/WavingDoublePass",
    };

    struct DetailPropertyNames
    {
        FastPropertyName mainTex, cutoff, maxDistanceSqr, cameraPosition, waveAndDistance, wavingTint, cameraRight,
            cameraUp;
        DetailPropertyNames()
        {
            mainTex.Init("_MainTex");
            cutoff.Init("_Cutoff");
            maxDistanceSqr.Init("_maxDistanceSqr");
            cameraPosition.Init("_CameraPosition");
            waveAndDistance.Init("_WaveAndDistance");
            wavingTint.Init("_WavingTint");
            cameraRight.Init("_CameraRight");
            cameraUp.Init("_CameraUp");
        }
    };

    const DetailPropertyNames& DetailNames()
    {
        // Built on the first call, which keeps the name lookups out of static start-up.
        static const DetailPropertyNames names;
        return names;
    }

    // Floor by truncation, a negative value stepped down first.
    int Floor(float value) { return int(value < 0.0F ? value - 0.99999994F : value); }

    Vector3f NormalizeOr(const Vector3f& v, const Vector3f& fallback)
    {
        const float length = Magnitude(v);
        return length > 1e-5F ? v / length : fallback;
    }
}

DetailRenderer::DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex), m_Position(position)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    for (int mode = 0; mode < kModeCount; ++mode)
    {
        Shader* shader = mapper != nullptr ? mapper->FindShader(kShaderNames[mode]) : nullptr;
        // A mode without its shader keeps an empty material slot; Render leaves billboards out
        // altogether in that case.
        if (shader == nullptr)
            continue;
        Material* material = Material::CreateMaterial(*shader, kHideFlagsHideAndDontSave);
        material->SetFloat(DetailNames().cutoff, 0.375F);
        m_Materials[mode] = material;
    }
}

// Releases the cached meshes; the materials are released by Cleanup.
DetailRenderer::~DetailRenderer() { ReloadAllDetails(); }

Material* DetailRenderer::GetMaterial(int renderMode) const { return m_Materials[renderMode]; }

void DetailRenderer::Cleanup()
{
    for (PPtr<Material>& slot : m_Materials)
    {
        if (Material* material = slot)
            Object::DestroyAndUnregister(material);
        slot = PPtr<Material>();
    }
}

// Destroys the mesh but leaves the entry marked initialised, so GetPatch would not build it again.
// Callers therefore erase the entry right after.
void DetailRenderer::Drop(CachedPatch& patch)
{
    if (Mesh* mesh = patch.mesh)
        Object::DestroyAndUnregister(mesh);
    patch.mesh = PPtr<Mesh>();
}

void DetailRenderer::ReloadAllDetails()
{
    for (Cache& cache : m_Caches)
    {
        for (auto& entry : cache)
            Drop(entry.second);
        cache.clear();
    }
}

void DetailRenderer::ReloadDirtyDetails()
{
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return;
    const DetailDatabase& details = data->GetDetailDatabase();
    for (Cache& cache : m_Caches)
        for (auto it = cache.begin(); it != cache.end();)
        {
            const CachedPatch& patch = it->second;
            // Tested before IsPatchDirty, which indexes the patch list unchecked: after the grid
            // has shrunk, a cached patch may lie outside it. The dirty marks must still be set
            // when this runs, or stale meshes stay cached.
            const bool inside = patch.x < details.GetPatchCount() && patch.y < details.GetPatchCount();
            if (!inside || details.IsPatchDirty(patch.x, patch.y))
            {
                Drop(it->second);
                it = cache.erase(it);
            }
            else
                ++it;
        }
}

DetailRenderer::CachedPatch& DetailRenderer::GetPatch(int x, int y, int renderMode, float density)
{
    TerrainData* data = m_TerrainData;
    DetailDatabase& details = data->GetDetailDatabase();
    // With 16 patches a side, patch (3, 2) has key 3 + 2 · 16 = 35. A key holds only for the patch
    // count it was made with.
    CachedPatch& patch = m_Caches[renderMode][x + y * details.GetPatchCount()];
    if (!patch.initialised)
    {
        // Terrain size and density are baked in here. A later call with other values gets the
        // cached mesh until the entry is dropped.
        Mesh* mesh = details.CreatePatchMesh(x, y, m_TerrainSize, renderMode, density);
        patch.mesh = mesh;
        patch.x = x;
        patch.y = y;
        patch.initialised = true;
        // A patch with nothing in this mode is remembered too, which saves counting its objects
        // again on each render.
        patch.empty = mesh == nullptr;
    }
    patch.lastUsed = m_RenderCount;
    return patch;
}

void DetailRenderer::Render(Camera& camera, float viewDistance, int layer, float density)
{
    density = std::clamp(density, 0.0F, 1.0F);
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return;
    DetailDatabase& details = data->GetDetailDatabase();
    // The wind clock advances only while the world plays, so grass stands still otherwise.
    // Strength sets its pace, not the size of the sway.
    if (IsWorldPlaying())
        m_WindTime += details.GetWavingGrassStrength() * GetTimeManager().GetDeltaTime() * 0.05F;
    ++m_RenderCount;
    m_TerrainSize = data->GetHeightmap().GetSize();
    const int n = details.GetPatchCount();
    // Without patches the clamps below would get an upper bound of -1, under their lower one.
    if (n == 0)
        return;
    // Has to precede both the atlas lookup and the building of meshes, since a refresh creates the
    // atlas and moves the prototypes' uvs into it.
    details.UpdateDetailPrototypesIfDirty();
    const DetailPropertyNames& names = DetailNames();
    for (PPtr<Material>& slot : m_Materials)
        if (Material* material = slot)
            if (material->HasProperty(names.mainTex))
                material->SetTexture(names.mainTex, details.GetAtlasTexture());

    Transform& cameraTransform = *camera.GetGameObject().QueryComponent<Transform>();
    const Vector3f c = cameraTransform.GetPosition() - m_Position;
    const Vector3f& size = m_TerrainSize;
    // Rounds to the nearest patch border. On a 1000 wide terrain with 16 patches, a camera at 100
    // gives 1.6 + 0.5, so 2; a view distance of 80 gives a reach of 2 + 1 = 3, and patches 0 to 5
    // are looked at. A camera off the terrain is clamped to the edge patches, which the distance
    // test can still reject.
    const int cx = Floor(c.x * float(n) / size.x + 0.5F), cz = Floor(c.z * float(n) / size.z + 0.5F);
    const int rx = int(std::ceil(viewDistance * float(n) / size.x)) + 1;
    const int rz = int(std::ceil(viewDistance * float(n) / size.z)) + 1;
    const int x0 = std::clamp(cx - rx, 0, n - 1), x1 = std::clamp(cx + rx, 0, n - 1);
    const int z0 = std::clamp(cz - rz, 0, n - 1), z1 = std::clamp(cz + rz, 0, n - 1);

    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    Material* billboardMaterial = m_Materials[kDetailBillboard];
    const Shader* billboardShader = billboardMaterial != nullptr ? billboardMaterial->GetShader() : nullptr;
    const bool billboards = billboardShader != nullptr && billboardShader->IsSupported();
    const float distanceSquared = viewDistance * viewDistance;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
        {
            if (details.IsPatchEmpty(x, z))
                continue;
            for (int mode = billboards ? 0 : 1; mode < kModeCount; ++mode)
            {
                // Comes before the visibility test because that needs the mesh's bounds. Patches
                // behind the camera are thus built and kept as well, and turning around finds them
                // ready.
                CachedPatch& patch = GetPatch(x, z, mode, density);
                Mesh* mesh = patch.mesh;
                if (patch.empty || mesh == nullptr)
                {
                    patch.visible = false;
                    continue;
                }
                const AABB& bounds = mesh->GetBounds();
                // Bounds and c are both in terrain space, so the distance needs no shift; the
                // frustum planes are in world space, so the box is moved by the terrain's
                // position.
                patch.visible = CalculateSqrDistance(c, bounds) <= distanceSquared &&
                                IntersectAABBFrustum(AABB(bounds.GetCenter() + m_Position, bounds.GetExtent()), planes);
            }
        }

    // The world's up seen square on from the camera, and the right that goes with it: billboards
    // stand upright on screen.
    Vector3f localUp = cameraTransform.InverseTransformDirection(Vector3f(0, 1, 0));
    // Dropping the depth part leaves an up square to the view, shortened by the camera's pitch and
    // so normalised next. Looking straight up or down nothing is left, and both fallbacks below
    // apply.
    localUp.z = 0.0F;
    const Vector3f up = NormalizeOr(cameraTransform.TransformDirection(localUp), Vector3f(0, 1, 0));
    // This is the camera's local -z. For an unrotated camera, (0, 0, -1) × (0, 1, 0) gives (1, 0,
    // 0), so the order of the cross product matters: swapped, it would point left.
    const Vector3f forward = cameraTransform.TransformDirection(Vector3f(0, 0, -1));
    const Vector3f right = NormalizeOr(Cross(forward, up), Vector3f(1, 0, 0));

    Matrix4x4f matrix;
    // Patch meshes are in terrain space, so a plain shift places them; the terrain's rotation or
    // scale plays no part.
    matrix.SetTranslate(m_Position);
    const ColorRGBAf& tint = details.GetWavingGrassTint();
    for (int mode = 0; mode < kModeCount; ++mode)
    {
        MaterialPropertyBlock block;
        const float cameraPosition[4] = { c.x, c.y, c.z, 1.0F / distanceSquared };
        // Vertex-lit details get a wave amount of 0, whatever the database says.
        const float wave[4] = { m_WindTime, details.GetWavingGrassSpeed() * 0.4F,
                                mode == kDetailVertexLit ? 0.0F : details.GetWavingGrassAmount() * 6.0F,
                                distanceSquared };
        const float tintValues[4] = { tint.r, tint.g, tint.b, tint.a };
        const float rightValues[4] = { right.x, right.y, right.z, 0.0F };
        const float upValues[4] = { up.x, up.y, up.z, 0.0F };
        block.AddFloat(names.maxDistanceSqr, distanceSquared);
        block.AddVector(names.cameraPosition, cameraPosition);
        block.AddVector(names.waveAndDistance, wave);
        block.AddVector(names.wavingTint, tintValues);
        block.AddVector(names.cameraRight, rightValues);
        block.AddVector(names.cameraUp, upValues);
        for (auto& entry : m_Caches[mode])
        {
            Mesh* mesh = entry.second.mesh;
            if (!entry.second.visible || mesh == nullptr)
                continue;
            auto* renderer = new IntermediateRenderer(matrix, mesh, m_Materials[mode], layer, false, true, 0);
            renderer->SetPropertyBlock(block);
            // Keeps the low 8 bits, so an index of -1 becomes 255.
            renderer->SetLightmapIndexInt(m_LightmapIndex & 0xFF);
            AddIntermediateRenderer(renderer, &camera);
        }
    }
    // GetPatch stamped what this call asked for with the current count. Older entries are out of
    // range, of a skipped mode or of a patch now empty, and their meshes are destroyed with them.
    for (Cache& cache : m_Caches)
        for (auto it = cache.begin(); it != cache.end();)
            if (it->second.lastUsed < m_RenderCount)
            {
                Drop(it->second);
                it = cache.erase(it);
            }
            else
                ++it;
}
