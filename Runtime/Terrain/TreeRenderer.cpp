/*
 * Draws a terrain's trees for a camera, as meshes near and as billboards farther off. Build copies
 * the database's instances into a tree of cells split by vertical planes; Render culls it into
 * whole distant cells, far trees and close trees, and queues intermediate renderers for them. A
 * distant leaf keeps its billboard mesh while it stays visible, far trees share meshes refilled on
 * every call, and close trees are queued one by one, squashed as they near the billboard range.
 * Cells hold copies, so a change in the database shows only after ReloadTrees or InjectTree.
 */
#include "Runtime/Terrain/TreeRenderer.h"
#include "External/zudizider/Library/FastPropertyName.h"
#include "External/zudizider/Library/PropertySheet.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/MathConstants.h"
#include "math/PerlinNoise.h"
#include "math/Quaternion.h"
#include <algorithm>
#include <cmath>
#include <numeric>

using ZudiziDer::FastPropertyName;

namespace
{
    const char* const kTreeRendererFile = "Runtime/Terrain/TreeRenderer";
    const int kMaximumLights = 4;

    struct TreePropertyNames
    {
        FastPropertyName mainTex, cameraRight, cameraUp, cameraFront, cameraPos, distances, bend, color, cutoff, scale,
            squashNormal, squashAmount, wind;
        FastPropertyName lightDirections[kMaximumLights], lightColors[kMaximumLights];
        TreePropertyNames()
        {
            mainTex.Init("_MainTex");
            cameraRight.Init("_TreeBillboardCameraRight");
            cameraUp.Init("_TreeBillboardCameraUp");
            cameraFront.Init("_TreeBillboardCameraFront");
            cameraPos.Init("_TreeBillboardCameraPos");
            distances.Init("_TreeBillboardDistances");
            bend.Init("_TerrainEngineBendTree");
            color.Init("_Color");
            cutoff.Init("_Cutoff");
            scale.Init("_Scale");
            squashNormal.Init("_SquashPlaneNormal");
            squashAmount.Init("_SquashAmount");
            wind.Init("_Wind");
            for (int i = 0; i < kMaximumLights; ++i)
            {
                lightDirections[i].Init(("_TerrainTreeLightDirections" + std::to_string(i)).c_str());
                lightColors[i].Init(("_TerrainTreeLightColors" + std::to_string(i)).c_str());
            }
        }
    };

    // Built on the first call, not at program start, and shared by all tree renderers from then
    // on.
    const TreePropertyNames& TreeNames()
    {
        static const TreePropertyNames names;
        return names;
    }

    void AddVector(MaterialPropertyBlock& block, FastPropertyName name, float x, float y, float z, float w)
    {
        const float values[4] = { x, y, z, w };
        block.AddVector(name, values);
    }

    float SmoothStep01(float t)
    {
        // The clamp lets callers pass ratios outside 0 … 1. Inside, 0.25 gives 0.0625 × 2.5 =
        // 0.15625, with a zero slope at both ends.
        t = std::clamp(t, 0.0F, 1.0F);
        return t * t * (3.0F - 2.0F * t);
    }

    AABB Union(const AABB& a, const AABB& b)
    {
        MinMaxAABB box(a);
        box.Encapsulate(b.GetMin());
        box.Encapsulate(b.GetMax());
        return box.ToAABB();
    }

    // Height is ignored, so a camera high above the trees counts as near. An axis adds 0 while the
    // point lies between the box's sides: for x 10 to 20, z 0 to 5 and a point at (4, 8) the
    // result is 6² + 3² = 45.
    float SqrDistanceXZ(const Vector3f& p, const AABB& box)
    {
        const Vector3f lo = box.GetMin(), hi = box.GetMax();
        const float dx = std::max({ lo.x - p.x, 0.0F, p.x - hi.x });
        const float dz = std::max({ lo.z - p.z, 0.0F, p.z - hi.z });
        return dx * dx + dz * dz;
    }

    // The caller has to release the mesh through DestroyMesh; dropping a PPtr to it frees nothing.
    Mesh* MakeMesh(const char* name)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(kMeshClassID));
        mesh->Reset();
        mesh->AwakeAfterLoad(kAwakeAfterCopy);
        mesh->SetHideFlags(kHideFlagsDontSave);
        mesh->SetName(name);
        return mesh;
    }

    void DestroyMesh(PPtr<Mesh>& slot)
    {
        // The mesh may be gone already; the slot then resolves to null and is only reset.
        // Resetting also lets a second call find nothing to do.
        if (Mesh* mesh = slot)
            Object::DestroyAndUnregister(mesh);
        slot = PPtr<Mesh>();
    }

    ColorRGBAf Tint(const TreeInstance& tree)
    {
        // Channels are multiplied as integers: 200 and 128 give 25600 / 255 = 100, passed on as
        // 100 / 255, about 0.39. A white lightmap colour leaves the tree's colour as it is.
        const ColorRGBA32 a = tree.color, b = tree.lightmapColor;
        return ColorRGBAf(float(a.r * b.r / 255) / 255.0F, float(a.g * b.g / 255) / 255.0F,
                          float(a.b * b.b / 255) / 255.0F, float(a.a * b.a / 255) / 255.0F);
    }
}

// A cell takes its billboard mesh with it, so Build can drop the whole tree by resetting m_Root.
TreeRenderer::Cell::~Cell() { DestroyMesh(billboardMesh); }

TreeRenderer::TreeRenderer(TerrainData& terrainData, const Vector3f& position, int lightmapIndex)
    : m_LightmapIndex(lightmapIndex)
{
    TreeDatabase& database = terrainData.GetTreeDatabase();
    const auto& prototypes = database.GetPrototypes();
    // With nothing drawable m_Database is left unassigned; ReloadTrees, InjectTree and Render test
    // it first and then do nothing.
    if (std::none_of(prototypes.begin(), prototypes.end(),
                     [](const auto& prototype) { return !prototype->materials.empty(); }))
        return;
    m_Database = &database;
    m_TerrainSize = terrainData.GetHeightmap().GetSize();
    m_Position = position;
    m_Imposter = std::make_unique<ImposterRenderTexture>(database);
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/TerrainEngine/BillboardTree") : nullptr;
    // Without the shader m_BillboardMaterial stays unset and QueueBillboards queues nothing, while
    // close trees still get their meshes.
    if (shader == nullptr)
        LogStringAt("Unable to find Hidden/TerrainEngine/BillboardTree shader", kTreeRendererFile, __LINE__);
    else
    {
        Material* material = Material::CreateMaterial(*shader, kHideFlagsHideAndDontSave);
        if (material->HasProperty(TreeNames().mainTex))
            material->SetTexture(TreeNames().mainTex, m_Imposter->GetTexture());
        m_BillboardMaterial = material;
    }
    Build();
}

TreeRenderer::~TreeRenderer()
{
    for (PPtr<Mesh>& mesh : m_NearBillboardMeshes)
        DestroyMesh(mesh);
    if (Material* material = m_BillboardMaterial)
        Object::DestroyAndUnregister(material);
}

Material* TreeRenderer::GetBillboardMaterial() const { return m_BillboardMaterial; }

void TreeRenderer::MakeImposter()
{
    // Reset first, so the old imposter is gone before the new one is built; a plain assignment
    // would have both alive for a while. The material must then be pointed at the new texture.
    m_Imposter.reset();
    m_Imposter = std::make_unique<ImposterRenderTexture>(*m_Database);
    if (Material* material = m_BillboardMaterial)
        if (material->HasProperty(TreeNames().mainTex))
            material->SetTexture(TreeNames().mainTex, m_Imposter->GetTexture());
}

Vector3f TreeRenderer::WorldPosition(const TreeInstance& tree) const
{
    // Positions are fractions of the terrain's size: x = 0.5 on a terrain 200 wide that starts at
    // 1000 is 1100.
    return Scale(tree.position, m_TerrainSize) + m_Position;
}

AABB TreeRenderer::TreeBounds(const TreeInstance& tree) const
{
    // The index must lie inside the prototype list; Build and InjectTree keep other trees out of
    // the cells.
    const TreeDatabase::Prototype& prototype = *m_Database->GetPrototypes()[size_t(tree.index)];
    const Vector3f c = prototype.bounds.GetCenter(), e = prototype.bounds.GetExtent();
    const float ws = tree.widthScale, hs = tree.heightScale;
    return AABB(WorldPosition(tree) + Vector3f(ws * c.x, hs * c.y, ws * c.z),
                Vector3f(std::fabs(ws * e.x), std::fabs(hs * e.y), std::fabs(ws * e.z)));
}

void TreeRenderer::ReloadTrees()
{
    if (m_Database != nullptr)
        Build();
}

void TreeRenderer::Build()
{
    // The visible list holds raw cell pointers, so it is emptied before the cells go.
    m_VisibleCells.clear();
    m_Root.reset();
    const size_t prototypes = m_Database->GetPrototypes().size();
    auto root = std::make_unique<Cell>();
    // A tree naming no prototype cannot be drawn: a loaded file may carry one.
    for (const TreeInstance& tree : m_Database->GetInstances())
        if (tree.index >= 0 && size_t(tree.index) < prototypes)
            root->trees.push_back(tree);
    // m_Root stays null without a usable tree, which makes Render return early and InjectTree
    // build afresh.
    if (root->trees.empty())
        return;
    m_Root = std::move(root);
    Split(*m_Root);
}

// Leaves carry the trees, inner cells a plane and the bounds of all that lies below. Bounds are
// set ahead of the returns because Cull tests them on leaves and inner cells alike.
void TreeRenderer::Split(Cell& cell)
{
    cell.bounds = AABB(WorldPosition(cell.trees.front()), Vector3f(0, 0, 0));
    for (const TreeInstance& tree : cell.trees)
        cell.bounds = Union(cell.bounds, TreeBounds(tree));
    if (cell.trees.size() <= size_t(kTreesPerCell))
        return;
    // The plane is chosen from the trees' positions, not their boxes, so a few huge trees can't
    // pull it off the middle.
    MinMaxAABB positions(AABB(WorldPosition(cell.trees.front()), Vector3f(0, 0, 0)));
    for (const TreeInstance& tree : cell.trees)
        positions.Encapsulate(WorldPosition(tree));
    const AABB box = positions.ToAABB();
    const Vector3f extent = box.GetExtent();
    // Trees stacked on one spot can't be parted by a vertical plane, so such a leaf may hold more
    // than kTreesPerCell.
    if (extent.x < 0.000001F && extent.z < 0.000001F)
        return;
    // Positions over x 0 to 100 and z 0 to 40 give the plane x = 50 with a distance of -50. A tree
    // at x = 70 yields 20 and goes positive; one exactly at 50 yields 0 and goes negative.
    const Vector3f normal = extent.x > extent.z ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
    const float distance = -Dot(normal, box.GetCenter());
    auto positive = std::make_unique<Cell>(), negative = std::make_unique<Cell>();
    for (const TreeInstance& tree : cell.trees)
        (Dot(normal, WorldPosition(tree)) + distance > 0.0F ? positive : negative)->trees.push_back(tree);
    // An empty half would leave all the trees in the other one, and splitting could repeat without
    // end; the cell stays a leaf.
    if (positive->trees.empty() || negative->trees.empty())
        return;
    cell.trees.clear();
    cell.planeNormal = normal;
    cell.planeDistance = distance;
    Split(*positive);
    Split(*negative);
    cell.positive = std::move(positive);
    cell.negative = std::move(negative);
}

// Grows the bounds on the way down and adds the tree to the leaf on its side of every plane, so
// the > 0 test has to match Split's. False means that the leaf is full and the caller must
// rebuild.
bool TreeRenderer::Insert(Cell& cell, const TreeInstance& tree)
{
    const AABB bounds = TreeBounds(tree);
    cell.bounds = Union(cell.bounds, bounds);
    if (cell.positive)
    {
        const bool positive = Dot(cell.planeNormal, WorldPosition(tree)) + cell.planeDistance > 0.0F;
        return Insert(positive ? *cell.positive : *cell.negative, tree);
    }
    // The leaf's mesh was filled from the old list. State 0 makes Cull fill a new one, and -1
    // matches no sort direction, so the indices are written again too.
    cell.lastSortDirection = -1;
    DestroyMesh(cell.billboardMesh);
    cell.billboardState = 0;
    m_VisibleCells.erase(std::remove(m_VisibleCells.begin(), m_VisibleCells.end(), &cell), m_VisibleCells.end());
    if (cell.trees.empty())
    {
        cell.trees.push_back(tree);
        cell.bounds = bounds;
        return true;
    }
    // A leaf may grow to twice the split size, so trees added one at a time don't each cause a
    // rebuild.
    if (cell.trees.size() >= size_t(2 * kTreesPerCell))
        return false;
    cell.trees.push_back(tree);
    return true;
}

void TreeRenderer::InjectTree(const TreeInstance& tree)
{
    if (m_Database == nullptr)
        return;
    const bool drawable = tree.index >= 0 && size_t(tree.index) < m_Database->GetPrototypes().size();
    // Insert runs only with a root and a valid index, since TreeBounds looks the prototype up
    // unchecked. Build reads the database, so the tree must be in it before this call or a rebuild
    // loses it.
    if (!drawable || !m_Root || !Insert(*m_Root, tree))
        Build();
}

void TreeRenderer::InvalidateImposters()
{
    if (m_Imposter)
        m_Imposter->Invalidate();
}

// Orders a leaf's trees back to front for one of nine camera positions around it. A table entry
// points from the cell towards the camera, so the smallest projection is the farthest tree: for
// direction 5, { 1, 0 }, a tree at x = 0.1 comes before one at 0.3. Direction 4 is a camera over
// the cell, where no single direction fits, and keeps the list order.
std::vector<int> TreeRenderer::SortedOrder(const std::vector<TreeInstance>& trees, int direction)
{
    static const float kDirections[9][2] = { { -1, 1 }, { 0, 1 },   { 1, 1 },  { -1, 0 }, { 0, 0 },
                                             { 1, 0 },  { -1, -1 }, { 0, -1 }, { 1, -1 } };
    std::vector<int> order(trees.size());
    std::iota(order.begin(), order.end(), 0);
    if (direction == 4)
        return order;
    const float dx = kDirections[direction][0], dz = kDirections[direction][1];
    std::vector<float> keys(trees.size());
    for (size_t i = 0; i < trees.size(); ++i)
        keys[i] = trees[i].position.x * dx + trees[i].position.z * dz;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    return order;
}

// All four vertices of a quad lie on the tree's position and the corner offsets travel in the
// texture coordinates, so a cell's vertices can be kept while the camera moves. Needs at least one
// tree.
void TreeRenderer::FillBillboardMesh(Mesh& mesh, const std::vector<TreeInstance>& trees) const
{
    const size_t count = trees.size() * 4;
    std::vector<Vector3f> positions(count);
    std::vector<ColorRGBA32> colors(count);
    std::vector<Vector2f> uvs(count), uv2s(count);
    MinMaxAABB bounds;
    for (size_t t = 0; t < trees.size(); ++t)
    {
        const TreeInstance& tree = trees[t];
        const TreeDatabase::Prototype& prototype = *m_Database->GetPrototypes()[size_t(tree.index)];
        const Vector3f p = WorldPosition(tree);
        const ColorRGBAf a = tree.color.ToColorRGBAf(), b = tree.lightmapColor.ToColorRGBAf();
        const ColorRGBA32 color(ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a));
        const bool hasArea = m_Imposter && m_Imposter->IsSupported() && tree.index < m_Imposter->GetAreaCount();
        const Rectf r = hasArea ? m_Imposter->GetArea(tree.index) : Rectf();
        const float ws = tree.widthScale, hs = tree.heightScale;
        // A prototype 4 wide and 10 high with its top at 9.5 gives, at scale 1, q = 5, w = 2, pad
        // = 0, bottom = 0.5 and top = 9.5. One 12 wide and 10 high gets a pad of 1 below and
        // above, which makes its quad 12 high.
        const float q = ws * std::max(prototype.width, prototype.height) * 0.5F;
        const float w = ws * prototype.width * 0.5F;
        const float pad = std::max(prototype.width - prototype.height, 0.0F) * 0.5F;
        const float bottom = hs * (prototype.height - prototype.top + pad), top = hs * (prototype.top + pad);
        const Vector2f uv[4] = { { r.x, -q }, { r.x + r.width, -q }, { r.x, q }, { r.x + r.width, q } };
        const Vector2f uv2[4] = { { -w, -bottom }, { w, -bottom }, { -w, top }, { w, top } };
        for (size_t v = 0; v < 4; ++v)
        {
            positions[t * 4 + v] = p;
            colors[t * 4 + v] = color;
            uvs[t * 4 + v] = uv[v];
            uv2s[t * 4 + v] = uv2[v];
        }
        // The vertices of a quad have no extent of their own, so the box is worked out from the
        // tree's size: the 4 × 10 tree above reaches from 0.5 below its position to 9.5 above it.
        const AABB box(Vector3f(p.x, p.y + hs * (prototype.top - prototype.height * 0.5F), p.z),
                       Vector3f(std::fabs(w), std::fabs(hs * prototype.height * 0.5F), std::fabs(w)));
        if (t == 0)
            bounds = MinMaxAABB(box);
        else
        {
            bounds.Encapsulate(box.GetMin());
            bounds.Encapsulate(box.GetMax());
        }
    }
    const uint32_t channels =
        kShaderChannelMaskVertex | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0 | kShaderChannelMaskTexCoord1;
    mesh.Clear(true);
    mesh.ResizeVertices(uint32_t(count), channels);
    mesh.SetVertices(positions.data(), uint32_t(count));
    mesh.SetColors32(colors.data(), uint32_t(count));
    mesh.SetUv(0, &uvs.data()->x, uint32_t(count));
    mesh.SetUv(1, &uv2s.data()->x, uint32_t(count));
    // Indices are left to SetQuadIndices, which has to follow before the mesh can be drawn.
    mesh.SetChannelsDirty(channels, false);
    mesh.SetBounds(bounds.ToAABB());
}

namespace
{
    void SetQuadIndices(Mesh& mesh, const std::vector<int>& order)
    {
        std::vector<uint16_t> indices;
        indices.reserve(order.size() * 6);
        for (int t : order)
        {
            // Tree 3 owns vertices 12 to 15 and gives the triangles 12, 13, 14 and 14, 13, 15.
            // Sixteen bits end at vertex 65535, the last one of tree 16383, so a mesh has room for
            // 16384 trees.
            const uint16_t b = uint16_t(4 * t);
            indices.insert(indices.end(),
                           { b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3) });
        }
        mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
        mesh.SetChannelsDirty(0, true);
    }
}

void TreeRenderer::SetBillboardIndices(Cell& cell) const
{
    if (Mesh* mesh = cell.billboardMesh)
        SetQuadIndices(*mesh, SortedOrder(cell.trees, cell.sortDirection));
}

// Sorts what the camera sees into m_VisibleCells, m_CloseTrees and m_FarTrees. A cell's bounds
// enclose its children, so one failed test drops the whole branch.
void TreeRenderer::Cull(Cell& cell, const Vector3f& c, const Plane* planes)
{
    const float d2 = SqrDistanceXZ(c, cell.bounds);
    if (d2 > m_TreeDistanceSquared || !IntersectAABBFrustum(cell.bounds, planes))
        return;
    if (cell.positive)
    {
        // The child across the plane from the camera goes first, so m_VisibleCells comes out back
        // to front, as SortedOrder arranges the trees within a cell.
        const bool onPositive = Dot(cell.planeNormal, c) + cell.planeDistance > 0.0F;
        Cull(onPositive ? *cell.negative : *cell.positive, c, planes);
        Cull(onPositive ? *cell.positive : *cell.negative, c, planes);
        return;
    }
    // Even the cell's nearest edge is past the fade range, so no tree in it needs its real mesh
    // and the leaf goes out as one billboard mesh.
    if (d2 > m_FadeEndSquared)
    {
        const Vector3f lo = cell.bounds.GetMin(), hi = cell.bounds.GetMax();
        const int xi = c.x > hi.x ? 2 : c.x > lo.x ? 1 : 0;
        const int zi = c.z > hi.z ? 0 : c.z > lo.z ? 1 : 2;
        // A camera past the high x side and within the z span gives xi = 2, zi = 1 and so 5, the {
        // 1, 0 } entry of SortedOrder. zi counts from high z down, like the rows of that table.
        cell.sortDirection = xi + 3 * zi;
        // State 0 means that there is no mesh. A cell drawn by the previous call arrives as -1
        // with its mesh intact, and at most its index order has to be renewed.
        if (cell.billboardState == 0)
        {
            Mesh* mesh = MakeMesh("tree billboard");
            FillBillboardMesh(*mesh, cell.trees);
            cell.billboardMesh = mesh;
            cell.lastSortDirection = -1;
        }
        cell.billboardState = 1;
        m_VisibleCells.push_back(&cell);
        if (cell.sortDirection != cell.lastSortDirection)
        {
            SetBillboardIndices(cell);
            cell.lastSortDirection = cell.sortDirection;
        }
        return;
    }
    for (TreeInstance& tree : cell.trees)
    {
        if (!IntersectAABBFrustum(TreeBounds(tree), planes))
            continue;
        const Vector3f p = WorldPosition(tree);
        // Written before the copy is pushed, because the sorts in Render and the fade in
        // DrawMeshTree read it from the copy. A tree past the tree distance joins neither list,
        // though its cell passed.
        tree.scratchValue = (p.x - c.x) * (p.x - c.x) + (p.z - c.z) * (p.z - c.z);
        if (tree.scratchValue < m_FadeEndSquared)
            m_CloseTrees.push_back(tree);
        else if (tree.scratchValue < m_TreeDistanceSquared)
            m_FarTrees.push_back(tree);
    }
}

void TreeRenderer::QueueBillboards(Mesh& mesh, Camera& camera, int layer) const
{
    if (m_BillboardMaterial.GetInstanceID() == 0)
        return;
    // The matrix is the identity because FillBillboardMesh already wrote world positions.
    // m_Properties must hold the billboard values by now.
    auto* renderer = new IntermediateRenderer(Matrix4x4f::identity, &mesh, m_BillboardMaterial, layer, true, true, 0);
    renderer->SetPropertyBlock(m_Properties);
    AddIntermediateRenderer(renderer, &camera);
}

void TreeRenderer::Render(Camera& camera, const std::vector<Light*>& lights, float billboardDistance,
                          float treeDistance, float fadeLength, int fullDetailLimit, int layer)
{
    if (m_Database == nullptr || !m_Root)
        return;
    const bool renderTextures = RenderTexture::IsEnabled();
    // Remakes the imposter when render textures have become available or unavailable since it was
    // built.
    if (!m_Imposter || renderTextures != m_Imposter->IsSupported())
        MakeImposter();
    // Without render textures no billboards are wanted. The fade end and the tree distance become
    // equal, so Cull rejects every cell that would otherwise turn into a billboard mesh.
    if (!renderTextures)
    {
        treeDistance = billboardDistance;
        fadeLength = 0.0F;
    }
    // Keeps the fade inside the tree distance. Distances of 50 and 200 with a fade of 5 end the
    // fade at 55, squared 3025; a billboard distance of 250 is cut to 200 and leaves a fade of 0.
    billboardDistance = std::min(billboardDistance, treeDistance);
    fadeLength = fadeLength < 0.0F ? 0.0F : std::min(fadeLength, treeDistance - billboardDistance);
    m_TreeDistanceSquared = treeDistance * treeDistance;
    m_BillboardDistanceSquared = billboardDistance * billboardDistance;
    m_FadeLength = fadeLength;
    m_FadeEndSquared = (fadeLength + billboardDistance) * (fadeLength + billboardDistance);

    Transform& transform = *camera.GetGameObject().QueryComponent<Transform>();
    const Vector3f c = transform.GetPosition();
    const Vector3f forward = transform.TransformDirection(Vector3f(0, 0, 1));
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);

    std::vector<Cell*> previous;
    previous.swap(m_VisibleCells);
    // Marks the cells drawn by the previous call. Cull sets those it meets again back to 1, and
    // the loop after it frees the meshes of cells still at -1, so a mesh lives only while its cell
    // stays in view as a billboard.
    for (Cell* cell : previous)
        if (cell->billboardState == 1)
            cell->billboardState = -1;
    m_CloseTrees.clear();
    m_FarTrees.clear();
    Cull(*m_Root, c, planes);
    for (Cell* cell : previous)
        if (cell->billboardState == -1)
        {
            DestroyMesh(cell->billboardMesh);
            cell->billboardState = 0;
        }

    auto farthestFirst = [](const TreeInstance& a, const TreeInstance& b) { return a.scratchValue > b.scratchValue; };
    std::stable_sort(m_CloseTrees.begin(), m_CloseTrees.end(), farthestFirst);
    const size_t limit = size_t(std::max(fullDetailLimit, 0));
    // The list runs farthest first, so the surplus is at its front: of 80 close trees under a
    // limit of 50, the farthest 30 move to the far list and the nearest 50 keep their meshes.
    if (m_CloseTrees.size() > limit)
    {
        const auto cut = m_CloseTrees.end() - std::ptrdiff_t(limit);
        m_FarTrees.insert(m_FarTrees.end(), m_CloseTrees.begin(), cut);
        m_CloseTrees.erase(m_CloseTrees.begin(), cut);
    }
    // Sorted only now, as the surplus was just appended behind trees that Cull had added cell by
    // cell.
    std::stable_sort(m_FarTrees.begin(), m_FarTrees.end(), farthestFirst);

    const TreePropertyNames& names = TreeNames();
    ZudiziDer::InitializeZudiziDer();
    ZudiziDer::PropertySheet& globals = *ZudiziDer::g_GlobalProperties;
    const size_t lightCount = std::min(lights.size(), size_t(kMaximumLights));
    for (size_t i = 0; i < size_t(kMaximumLights); ++i)
    {
        const Light* light = i < lightCount ? lights[i] : nullptr;
        // Slots without a light are written too, or the colour from an earlier call would stay in
        // the globals. The direction keeps its old value.
        if (light == nullptr)
        {
            globals.SetVector(names.lightColors[i], { 0, 0, 0, 0 });
            continue;
        }
        // Negated, so that the vector points against the light's forward axis, towards where the
        // light comes from.
        const Vector3f direction =
            -light->GetGameObject().QueryComponent<Transform>()->TransformDirection(Vector3f(0, 0, 1));
        globals.SetVector(names.lightDirections[i], { direction.x, direction.y, direction.z, 0 });
        const ColorRGBAf color = light->GetColor() * light->GetIntensity();
        globals.SetVector(names.lightColors[i], { color.r, color.g, color.b, color.a });
    }
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetupAmbient();

    // These values stand when render textures are off; blendTerm goes on to DrawMeshTree in either
    // case.
    float pitchTerm = 0.0F, blendTerm = 1.0F;
    if (renderTextures)
    {
        // Runs first, so that the parameters and the matrix read below belong to this camera.
        m_Imposter->UpdateImposters(camera);
        m_Imposter->GetBillboardParameters(pitchTerm, blendTerm);
        const Matrix4x4f& m = m_Imposter->GetCameraMatrix();
        m_Properties.Clear();
        AddVector(m_Properties, names.cameraRight, m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), 0.0F);
        AddVector(m_Properties, names.cameraUp, m.Get(0, 1), m.Get(1, 1), m.Get(2, 1), blendTerm);
        AddVector(m_Properties, names.cameraFront, m.Get(0, 2), m.Get(1, 2), m.Get(2, 2), 0.0F);
        AddVector(m_Properties, names.cameraPos, c.x, c.y, c.z, pitchTerm);
        AddVector(m_Properties, names.distances, m_TreeDistanceSquared, 0.0F, 0.0F, 0.0F);
    }

    // Billboards are queued before the close trees because DrawMeshTree clears m_Properties and
    // fills it with values of its own.
    for (Cell* cell : m_VisibleCells)
        if (Mesh* mesh = cell->billboardMesh)
            QueueBillboards(*mesh, camera, layer);
    if (renderTextures && !m_FarTrees.empty())
    {
        // Split so that no mesh needs an index past 16 bits.
        const size_t meshes = (m_FarTrees.size() + kTreesPerBillboardMesh - 1) / kTreesPerBillboardMesh;
        // The pool only grows: meshes not needed by this call stay for a later one, and the
        // destructor frees them.
        while (m_NearBillboardMeshes.size() < meshes)
            m_NearBillboardMeshes.push_back(MakeMesh("tree billboard"));
        for (size_t k = 0; k < meshes; ++k)
        {
            const auto first = m_FarTrees.begin() + std::ptrdiff_t(k * kTreesPerBillboardMesh);
            const auto last =
                m_FarTrees.begin() + std::ptrdiff_t(std::min(m_FarTrees.size(), (k + 1) * kTreesPerBillboardMesh));
            const std::vector<TreeInstance> part(first, last);
            Mesh* mesh = m_NearBillboardMeshes[k];
            if (mesh == nullptr)
                continue;
            FillBillboardMesh(*mesh, part);
            // m_FarTrees is already farthest first, so the parts and the trees within them are in
            // drawing order and the plain order 0, 1, 2 … will do.
            std::vector<int> order(part.size());
            std::iota(order.begin(), order.end(), 0);
            SetQuadIndices(*mesh, order);
            QueueBillboards(*mesh, camera, layer);
        }
    }
    for (const TreeInstance& tree : m_CloseTrees)
        DrawMeshTree(tree, camera, forward, blendTerm, layer);
}

// Queues one renderer per submesh and puts all that is particular to the tree into the property
// block, so the prototype's shared materials stay unchanged. tree.scratchValue must hold the
// squared distance from Cull.
void TreeRenderer::DrawMeshTree(const TreeInstance& tree, Camera& camera, const Vector3f& forward, float blendTerm,
                                int layer)
{
    const TreeDatabase::Prototype& prototype = *m_Database->GetPrototypes()[size_t(tree.index)];
    Mesh* mesh = prototype.mesh;
    if (mesh == nullptr)
        return;
    const float F = m_FadeLength, B = std::sqrt(m_BillboardDistanceSquared);
    // Falls from 1 at the billboard distance to 0 at the fade end. With 50 and a length of 5, a
    // tree at 52 gives 3 / 5 = 0.6, smoothed to 0.648. Without a fade length it is 1, which also
    // avoids a division by zero.
    const float fade = std::fabs(F) < 0.000001F ? 1.0F : SmoothStep01((F + B - std::sqrt(tree.scratchValue)) / F);
    const bool full = fade >= 1.0F;
    // Stops at 0.04, so a fully faded tree is not squashed to nothing; a fade of 0.648 gives about
    // 0.662.
    const float squash = fade + (1.0F - fade) * 0.04F;
    const float ws = tree.widthScale, hs = tree.heightScale;
    const Vector3f p = WorldPosition(tree);
    const Vector3f e = prototype.bounds.GetExtent();
    const Vector4f w4 = ComputeWind(AABB(p, Vector3f(ws * e.x, hs * e.y, ws * e.z)));
    // Horizontal and at right angles to the wind, so turning about it tips the tree downwind: wind
    // along +x gives (0, 0, -1).
    Vector3f axis(w4.z, 0.0F, -w4.x);
    float length = Magnitude(axis);
    // Too little wind to normalise. Any unit axis will do, because a length of 0 makes the angle
    // 0.
    if (length <= 0.00001F)
    {
        axis = Vector3f(0, 0, 1);
        length = 0.0F;
    }
    else
        axis /= length;
    const float s = float(GetTimeManager().GetTimeSinceLevelLoad());
    // World position and time drive the noise, so trees in different places sway out of step.
    const float nx = PerlinNoiseNormalized(p.x * 0.22F + s * -4.7F, p.x * 9.005F);
    const float nz = PerlinNoiseNormalized(p.z * 0.22F + s * -4.3F, p.z * 9.005F);
    const float k = fade * prototype.bendFactor * kDeg2Rad * w4.w;
    const Quaternionf q1 = EulerToQuaternion(Vector3f(nx * 0.7F * k, 0.0F, nz * 0.5F * k));
    // Lean and sway both scale with fade, so the tree straightens as it nears its billboard. At
    // full fade, a bend factor of 1 and a wind length of 0.5 lean it by 3.5 degrees.
    const Quaternionf q2 = AxisAngleToQuaternion(axis, fade * prototype.bendFactor * 7.0F * kDeg2Rad * length);
    Matrix4x4f bend;
    QuaternionToMatrix(q2 * q1, bend);

    const TreePropertyNames& names = TreeNames();
    const ColorRGBAf tint = Tint(tree);
    Matrix4x4f placement;
    placement.SetTranslate(p);
    const AABB& local = mesh->GetBounds();
    // placement only moves the mesh and the scale travels as a property, so the scaled box is made
    // by hand. Raising the centre keeps the bottom in place: a box from 0 to 10 at a height scale
    // of 2 gets its centre at 10 and an extent of 10, so 0 to 20.
    const AABB bounds(local.GetCenter() + Vector3f(0, e.y * (hs - 1.0F), 0),
                      Vector3f(std::fabs(ws * e.x), std::fabs(hs * e.y), std::fabs(ws * e.z)));
    // Stops at the shorter list: a submesh without a material, or a material without a submesh, is
    // left out.
    const size_t count = std::min(size_t(mesh->GetSubMeshCount()), prototype.materials.size());
    for (size_t j = 0; j < count; ++j)
    {
        // Refilled for every submesh, since the colour and the cut-off differ by material.
        m_Properties.Clear();
        m_Properties.AddMatrix(names.bend, bend.GetPtr());
        const ColorRGBAf& m = prototype.materialColors[j];
        const ColorRGBAf color(m.r * tint.r, m.g * tint.g, m.b * tint.b, m.a * tint.a);
        AddVector(m_Properties, names.color, color.r, color.g, color.b, color.a);
        m_Properties.AddFloat(names.cutoff, 0.5F / prototype.halfOverCutoff[j]);
        AddVector(m_Properties, names.scale, ws, hs, ws, 1.0F);
        AddVector(m_Properties, names.squashNormal, forward.x, forward.y, forward.z,
                  prototype.width * ws * 0.5F * blendTerm);
        m_Properties.AddFloat(names.squashAmount, squash);
        AddVector(m_Properties, names.wind, w4.x, w4.y, w4.z, w4.w);
        auto* renderer =
            new IntermediateRenderer(placement, mesh, prototype.materials[j], layer, full, true, int(j), bounds);
        renderer->SetPropertyBlock(m_Properties);
        // Just the presence of a lightmap index counts: -1 is masked to 255, and other indices all
        // become 254.
        renderer->SetLightmapIndexInt((m_LightmapIndex == -1 ? -1 : 254) & 0xFF);
        AddIntermediateRenderer(renderer, &camera);
    }
}
