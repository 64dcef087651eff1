/*
 * Draws a terrain as a quadtree of patches, coarser where they are farther away or have less
 * error. Level 0 is the finest, and the root is the last element of m_Patches. A frame takes three
 * steps in order: RenderStep1 picks patches by screen error, RenderStep2 splits some so that
 * neighbours differ by at most one level, and RenderStep3 builds meshes, queues draws and frees
 * what is no longer shown. Step 2 can change modes in linked terrains, so all of them must finish
 * one step before any starts the next. A patch's previousMode keeps the last rendered state, which
 * decides when its mesh dies.
 */
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/PatchIndices.h"
#include "Runtime/Terrain/TerrainData.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    const int kDontSave = 4;

    // Coordinate steps of the neighbour directions.
    const int kStepX[4] = { -1, 1, 0, 0 };
    const int kStepY[4] = { 0, 0, 1, -1 };
}

TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_Position(position), m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex)
{
    const Heightmap* heightmap = GetHeightmap();
    // Must be known before SetupPatches, because PatchIndex derives the array's layout from it.
    m_Levels = heightmap != nullptr ? heightmap->GetLevels() : 0;
    m_SplatMaterials = std::make_unique<SplatMaterials>(terrainData);
    SetupPatches();
}

TerrainRenderer::~TerrainRenderer()
{
    for (Patch& patch : m_Patches)
        DestroyMesh(patch);
}

Heightmap* TerrainRenderer::GetHeightmap() const
{
    TerrainData* data = m_TerrainData;
    return data != nullptr ? &data->GetHeightmap() : nullptr;
}

// Levels lie one after another, finest first, each row by row. With m_Levels = 2, level 0 fills 0
// to 15, level 1 fills 16 to 19 and the root is 20; patch (1, 1) of level 1 is 16 + 1 + 2 = 19.
int TerrainRenderer::PatchIndex(int x, int y, int level) const
{
    int index = 0;
    for (int i = 0; i < level; ++i)
        index += (1 << (m_Levels - i)) * (1 << (m_Levels - i));
    return index + x + y * (1 << (m_Levels - level));
}

TerrainRenderer::Patch* TerrainRenderer::PatchAt(int x, int y, int level)
{
    if (level < 0 || level > m_Levels)
        return nullptr;
    const int side = 1 << (m_Levels - level);
    if (x < 0 || y < 0 || x >= side || y >= side)
        return nullptr;
    const size_t index = size_t(PatchIndex(x, y, level));
    return index < m_Patches.size() ? &m_Patches[index] : nullptr;
}

const TerrainRenderer::Patch* TerrainRenderer::GetPatch(int x, int y, int level) const
{
    return const_cast<TerrainRenderer*>(this)->PatchAt(x, y, level);
}

void TerrainRenderer::DestroyMesh(Patch& patch)
{
    if (Mesh* mesh = patch.mesh)
        Object::DestroyAndUnregister(mesh);
    patch.mesh = PPtr<Mesh>();
}

void TerrainRenderer::SetupPatches()
{
    const Heightmap* heightmap = GetHeightmap();
    // A map without patches (empty, or emptied on load) has nothing to draw.
    const size_t count = heightmap != nullptr && !heightmap->IsEmpty() ? size_t(PatchIndex(0, 0, m_Levels) + 1) : 0;
    // Resizing drops only the handles, so meshes past the new end are destroyed first.
    for (size_t i = count; i < m_Patches.size(); ++i)
        DestroyMesh(m_Patches[i]);
    m_Patches.resize(count);
    if (count == 0)
        return;
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int side = 1 << (m_Levels - level);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                Patch& patch = *PatchAt(x, y, level);
                patch.x = x;
                patch.y = y;
                patch.level = level;
                patch.error = heightmap->GetPatchError(x, y, level);
                const AABB local = heightmap->GetPatchBounds(x, y, level);
                patch.bounds = AABB(local.GetCenter() + m_Position, local.GetExtent());
            }
    }
}

void TerrainRenderer::Cleanup()
{
    for (Patch& patch : m_Patches)
    {
        DestroyMesh(patch);
        // With both modes hidden, the next render treats the patch as new and builds its mesh
        // afresh.
        patch.mode = kHidden;
        patch.previousMode = kHidden;
    }
    if (m_SplatMaterials)
        m_SplatMaterials->Cleanup();
    m_BaseMapMaterial = nullptr;
    m_SplatMaterialList.fill(nullptr);
    m_SplatMaterialCount = 0;
}

void TerrainRenderer::ReloadAll()
{
    // The meshes must go first, since clearing m_Patches below drops the handles to them.
    Cleanup();
    const Heightmap* heightmap = GetHeightmap();
    m_Levels = heightmap != nullptr ? heightmap->GetLevels() : 0;
    m_SplatMaterials = std::make_unique<SplatMaterials>(m_TerrainData);
    // Every index moves when the level count does: the patches, meshless now, start again.
    m_Patches.clear();
    SetupPatches();
}

void TerrainRenderer::ReloadBounds()
{
    const Heightmap* heightmap = GetHeightmap();
    // With another level count the patch coordinates no longer fit the map, and it takes ReloadAll
    // to lay them out again.
    if (heightmap == nullptr || heightmap->GetLevels() != m_Levels)
        return;
    for (Patch& patch : m_Patches)
    {
        const AABB local = heightmap->GetPatchBounds(patch.x, patch.y, patch.level);
        patch.bounds = AABB(local.GetCenter() + m_Position, local.GetExtent());
    }
}

void TerrainRenderer::ReloadPrecomputedError()
{
    const Heightmap* heightmap = GetHeightmap();
    if (heightmap == nullptr || heightmap->GetLevels() != m_Levels)
        return;
    for (Patch& patch : m_Patches)
        patch.error = heightmap->GetPatchError(patch.x, patch.y, patch.level);
}

void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right,
                                   TerrainRenderer* bottom)
{
    m_Neighbours[kMinusX] = left;
    m_Neighbours[kPlusZ] = top;
    m_Neighbours[kPlusX] = right;
    m_Neighbours[kMinusZ] = bottom;
}

// Finds the patch of the same level one step away, crossing into linked terrains, and sets holder
// to the terrain that has it. Null means there is nothing to match: an outer edge, or a terrain
// without patches or with too few levels. Leaving a side of 4 at x = 4 enters the next terrain at
// x = 0 with y unchanged; if that one has a side of 2 and y is 3, the step goes on through its +z
// neighbour at y = 0.
TerrainRenderer::Patch* TerrainRenderer::FindNeighbour(int x, int y, int level, int direction, TerrainRenderer*& holder)
{
    TerrainRenderer* renderer = this;
    x += kStepX[direction];
    y += kStepY[direction];
    // Terrains of other sizes may send the step on through a second neighbour, never further.
    for (int hops = 0; hops < 3; ++hops)
    {
        if (renderer->m_Patches.empty() || renderer->m_Levels < level)
            return nullptr;
        const int side = 1 << (renderer->m_Levels - level);
        int next = -1;
        if (x < 0)
            next = kMinusX;
        else if (x >= side)
            next = kPlusX;
        else if (y >= side)
            next = kPlusZ;
        else if (y < 0)
            next = kMinusZ;
        if (next < 0)
        {
            holder = renderer;
            return renderer->PatchAt(x, y, level);
        }
        renderer = renderer->m_Neighbours[next];
        if (renderer == nullptr || renderer->m_Patches.empty() || renderer->m_Levels < level)
            return nullptr;
        const int nextSide = 1 << (renderer->m_Levels - level);
        if (next == kMinusX)
            x = nextSide - 1;
        else if (next == kPlusX)
            x = 0;
        else if (next == kPlusZ)
            y = 0;
        else
            y = nextSide - 1;
    }
    return nullptr;
}

void TerrainRenderer::RenderStep1(Camera& camera, int maxLodLevel, float pixelError, float basemapDistance)
{
    // Select descends one level at a time until it meets this one, so the clamp to 0 … m_Levels is
    // what ends the recursion.
    m_MaxLodLevel = maxLodLevel < 0 ? 0 : std::min(maxLodLevel, m_Levels);
    const float nearPlane = camera.GetNear();
    const float halfAngle = std::tan(camera.GetFieldOfView() * kDeg2Rad * 0.5F);
    const float viewportHeight = camera.GetPixelViewportRect().height;
    // The distance at which one unit of error covers pixelError pixels. A 90° view 1000 pixels
    // high with pixelError 5 gives 1 ÷ (10 ÷ 1000) = 100, so a patch with error 2 is fine enough
    // beyond 200 units.
    m_SplitFactor = (nearPlane / std::fabs(nearPlane * halfAngle)) / (2.0F * pixelError / viewportHeight);
    const Transform* transform = camera.GetGameObject().QueryComponent<Transform>();
    m_CameraPosition = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    m_BasemapDistanceSquared = basemapDistance * basemapDistance;
    if (!m_Patches.empty())
        Select(m_Patches.back());
}

void TerrainRenderer::MarkDrawn(Patch& patch)
{
    patch.mode = kDrawn;
    patch.near = CalculateSqrDistance(m_CameraPosition, patch.bounds) < m_BasemapDistanceSquared;
    // Nothing below a drawn patch may stay shown, or both would cover the same ground.
    Hide(patch);
}

void TerrainRenderer::Select(Patch& patch)
{
    const float distanceSquared = CalculateSqrDistance(m_CameraPosition, patch.bounds);
    const float budget = m_SplitFactor * patch.error;
    // An infinite error never passes the distance test, so such a patch splits down to the finest
    // level allowed.
    if (distanceSquared > budget * budget || patch.level == m_MaxLodLevel)
    {
        MarkDrawn(patch);
        return;
    }
    patch.mode = kSplit;
    // Bit 0 of c picks the child's column and bit 1 its row: c = 2 under patch (1, 0) is (2, 1).
    for (int c = 0; c < 4; ++c)
        Select(*PatchAt(2 * patch.x + (c & 1), 2 * patch.y + (c >> 1), patch.level - 1));
}

void TerrainRenderer::Hide(Patch& patch)
{
    if (patch.level == 0)
        return;
    for (int c = 0; c < 4; ++c)
    {
        Patch& child = *PatchAt(2 * patch.x + (c & 1), 2 * patch.y + (c >> 1), patch.level - 1);
        // A hidden child has nothing shown below it, so the walk can stop there.
        if (child.mode != kHidden)
        {
            child.mode = kHidden;
            Hide(child);
        }
    }
}

void TerrainRenderer::RenderStep2()
{
    if (!m_Patches.empty())
        Enforce(m_Patches.back());
}

void TerrainRenderer::Enforce(Patch& patch)
{
    if (patch.mode == kSplit)
    {
        for (int c = 0; c < 4; ++c)
            Enforce(*PatchAt(2 * patch.x + (c & 1), 2 * patch.y + (c >> 1), patch.level - 1));
        return;
    }
    if (patch.mode != kDrawn)
        return;
    for (int direction = 0; direction < 4; ++direction)
    {
        TerrainRenderer* holder = nullptr;
        Patch* neighbour = FindNeighbour(patch.x, patch.y, patch.level, direction, holder);
        if (neighbour == nullptr || neighbour->mode != kHidden)
            continue;
        // A hidden neighbour lies under a coarser patch. One level of difference is allowed, as
        // the edge mask handles it, so only a hidden parent forces a split. For a level 0 patch
        // beside a drawn level 2 patch, the level 1 parent is hidden and the level 2 patch is
        // split into four.
        Patch* parent = holder->PatchAt(neighbour->x / 2, neighbour->y / 2, neighbour->level + 1);
        if (parent != nullptr && parent->mode == kHidden)
            holder->ForceSplit(*parent);
    }
}

// Makes the given hidden patch drawn by splitting its parent. When the parent is hidden too, it is
// first made drawn in the same way, so a drawn level 3 patch gives way to level 2 and then to
// level 1.
void TerrainRenderer::ForceSplit(Patch& patch)
{
    // Past the root (a terrain that was never selected) there is nothing to split.
    Patch* grand = PatchAt(patch.x / 2, patch.y / 2, patch.level + 1);
    if (grand == nullptr)
        return;
    if (grand->mode == kHidden)
        ForceSplit(*grand);
    if (grand->mode != kDrawn)
        return;
    Patch* children[4];
    for (int c = 0; c < 4; ++c)
    {
        children[c] = PatchAt(2 * grand->x + (c & 1), 2 * grand->y + (c >> 1), grand->level - 1);
        MarkDrawn(*children[c]);
    }
    // The new, finer patches may now break the one-level rule against their own neighbours.
    for (Patch* child : children)
        Enforce(*child);
    grand->mode = kSplit;
}

// A bit is set where the neighbour at this level is drawn or split, or where there is none; a
// clear bit means a coarser patch borders that side. If only direction 1 is coarser, the mask is
// 15 − 2 = 13.
int TerrainRenderer::ComputeEdgeMask(Patch& patch)
{
    int mask = 0;
    for (int direction = 0; direction < 4; ++direction)
    {
        TerrainRenderer* holder = nullptr;
        const Patch* neighbour = FindNeighbour(patch.x, patch.y, patch.level, direction, holder);
        if (neighbour == nullptr || neighbour->mode != kHidden)
            mask |= 1 << direction;
    }
    return mask;
}

void TerrainRenderer::RenderStep3(Camera& camera, int layer, bool castShadows)
{
    m_Layer = layer;
    m_Camera = &camera;
    m_CastShadows = castShadows;
    m_SplatMaterialList = m_SplatMaterials->GetSplatMaterials(m_SplatMaterialCount);
    m_BaseMapMaterial = m_SplatMaterials->GetBaseMapMaterial();
    if (!m_Patches.empty())
        Render(m_Patches.back());
}

void TerrainRenderer::BuildMesh(Patch& patch, int edgeMask)
{
    Heightmap* heightmap = GetHeightmap();
    if (heightmap == nullptr)
        return;
    Mesh* mesh = patch.mesh;
    const bool made = mesh == nullptr;
    if (made)
    {
        mesh = static_cast<Mesh*>(Object::Produce(kMeshClassID));
        mesh->Reset();
        mesh->AwakeAfterLoad(kAwakeAfterCopy);
        mesh->SetHideFlags(kDontSave);
        patch.mesh = mesh;
    }
    // While the error is infinite the vertices are refilled on every draw; otherwise they are
    // filled only when the mesh is made.
    if (made || patch.error == std::numeric_limits<float>::infinity())
    {
        HeightmapNeighbours neighbours;
        // In the order of the direction numbers, −x, +x, +z, −z, which the step tables share.
        const Heightmap** slots[4] = { &neighbours.left, &neighbours.right, &neighbours.top, &neighbours.bottom };
        for (int direction = 0; direction < 4; ++direction)
            if (m_Neighbours[direction] != nullptr)
                *slots[direction] = m_Neighbours[direction]->GetHeightmap();
        heightmap->UpdatePatchMesh(*mesh, patch.x, patch.y, patch.level, neighbours);
    }
    // A new mesh has no indices even if the mask equals the one its predecessor left; an existing
    // mesh needs only another strip when a neighbour changes level.
    if (made || edgeMask != patch.edgeMask)
    {
        int count = 0;
        const uint16_t* strip = GetPatchIndices(edgeMask, count);
        mesh->SetIndices(strip, uint32_t(count), 0, kIndicesSource16Bit | kIndicesStrip);
    }
    patch.edgeMask = edgeMask;
}

void TerrainRenderer::QueueDraw(const Patch& patch)
{
    Mesh* mesh = patch.mesh;
    if (mesh == nullptr || m_Camera == nullptr)
        return;
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    auto queue = [&](Material* material) {
        auto* renderer =
            new IntermediateRenderer(matrix, mesh, PPtr<Material>(material), m_Layer, m_CastShadows, true, 0);
        renderer->SetLightmapIndexInt(m_LightmapIndex);
        AddIntermediateRenderer(renderer, m_Camera);
    };
    if (patch.near)
        for (int i = 0; i < m_SplatMaterialCount; ++i)
            queue(m_SplatMaterialList[size_t(i)]);
    else
        queue(m_BaseMapMaterial);
}

void TerrainRenderer::Render(Patch& patch)
{
    if (patch.mode == kDrawn)
    {
        if (patch.previousMode != kDrawn)
            DestroyMesh(patch);
        BuildMesh(patch, ComputeEdgeMask(patch));
        QueueDraw(patch);
        // Descendants of a patch that was split last time may still hold meshes, and the walk does
        // not go below a drawn patch, so they are freed here.
        if (patch.previousMode == kSplit)
            for (int c = 0; c < 4; ++c)
                Release(*PatchAt(2 * patch.x + (c & 1), 2 * patch.y + (c >> 1), patch.level - 1));
    }
    else if (patch.mode == kSplit)
    {
        if (patch.previousMode == kDrawn)
            DestroyMesh(patch);
        for (int c = 0; c < 4; ++c)
            Render(*PatchAt(2 * patch.x + (c & 1), 2 * patch.y + (c >> 1), patch.level - 1));
    }
    else if (patch.previousMode == kSplit)
        for (int c = 0; c < 4; ++c)
            Release(*PatchAt(2 * patch.x + (c & 1), 2 * patch.y + (c >> 1), patch.level - 1));
    else if (patch.previousMode == kDrawn)
        DestroyMesh(patch);
    patch.previousMode = patch.mode;
}

// Follows previousMode, not mode, because Hide has already cleared the modes while the old states
// still tell where meshes are. It leaves previousMode hidden, so a patch shown again starts with a
// new mesh.
void TerrainRenderer::Release(Patch& patch)
{
    if (patch.previousMode == kDrawn)
        DestroyMesh(patch);
    else if (patch.previousMode == kSplit)
        for (int c = 0; c < 4; ++c)
            Release(*PatchAt(2 * patch.x + (c & 1), 2 * patch.y + (c >> 1), patch.level - 1));
    patch.previousMode = kHidden;
}
