/*
 * Turns one patch's per-cell object counts into a single mesh for one render mode, or into none
 * when nothing of that mode remains. CreatePatchMesh first totals vertices and indices, then
 * BuildPatchMesh walks the same layers and cells and sets each object at a pseudo-random spot on
 * the heightmap. Both passes depend on the same skip test, dither and vertex budget, so a change
 * to one belongs in the other too. Positions are in the terrain's own space, without its world
 * position.
 */
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "math/Matrix4x4.h"
#include "math/PerlinNoise.h"
#include "math/Quaternion.h"
#include <algorithm>

namespace
{
    // 8 × 8 ordered dither, kDither[x % 8][y % 8].
    const uint8_t kDither[8][8] = {
        { 1, 49, 13, 61, 4, 52, 16, 64 },   { 33, 17, 45, 29, 36, 20, 48, 32 }, { 9, 57, 5, 53, 12, 60, 8, 56 },
        { 41, 25, 37, 21, 44, 28, 40, 24 }, { 3, 51, 15, 63, 2, 50, 14, 62 },   { 35, 19, 47, 31, 34, 18, 46, 30 },
        { 11, 59, 7, 55, 10, 58, 6, 54 },   { 43, 27, 39, 23, 42, 26, 38, 22 },
    };

    // 23 random bits over [0, 1], the largest draw giving exactly 1.
    float Draw(RandomGenerator& random) { return float(random.Get() & 0x7FFFFFU) * 1.1920930376163597e-07F; }

    // Treats both bytes as 0 to 1: 255 leaves the other value unchanged, and 128 with 128 gives
    // 16384 / 255 = 64.
    uint8_t Modulate(uint8_t a, uint8_t b) { return uint8_t((int(a) * int(b)) / 255); }
}

int DetailDatabase::DitheredCount(int c, int x, int y, float density)
{
    // The dither adds between 0.5 / 64 and 63.5 / 64 before truncation, so density 1 returns c
    // unchanged and density 0 returns 0. With c = 1 and density 0.5, only thresholds of 33 and
    // above reach 1: half the cells of an 8 × 8 block.
    return int(float(c) * density + (float(kDither[x & 7][y & 7]) - 0.5F) * 0.015625F);
}

int DetailDatabase::LayerTotal(const DetailPatch& patch, size_t layer, float density) const
{
    const int s = m_PatchSamples;
    // Layers lie one after another, s² bytes each: with 8 samples, layer 2 starts at 128 and its
    // cell (3, 1) is at 128 + 11 = 139.
    const uint8_t* counts = patch.numberOfObjects.data() + layer * size_t(s * s);
    int total = 0;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            if (const int c = counts[y * s + x])
                total += DitheredCount(c, x, y, density);
    return total;
}

const DetailPrototype* DetailDatabase::LayerPrototype(const DetailPatch& patch, size_t layer) const
{
    const size_t index = patch.layerIndices[layer];
    return index < m_DetailPrototypes.size() ? &m_DetailPrototypes[index] : nullptr;
}

void DetailDatabase::ComputeVertexAndIndexCount(const DetailPatch& patch, int renderMode, float density,
                                                int& vertexCount, int& indexCount) const
{
    vertexCount = 0;
    indexCount = 0;
    for (size_t k = 0; k < patch.layerIndices.size(); ++k)
    {
        const DetailPrototype* prototype = LayerPrototype(patch, k);
        if (prototype == nullptr || prototype->renderMode != renderMode || prototype->vertices.empty())
            continue;
        const int n = LayerTotal(patch, k, density);
        const int pv = int(prototype->vertices.size());
        // Layers spend the vertex budget in patch order, in whole objects. With quads of 4
        // vertices, 10000 objects in the first layer take 40000 and leave the second at most 10000
        // / 4 = 2500. The empty-vertices test above keeps pv from being 0.
        const int placed = std::min(n, int(unsigned(kMaxPatchVertices - vertexCount) / unsigned(pv)));
        indexCount += placed * int(prototype->triangles.size());
        vertexCount += placed * pv;
    }
}

Mesh* DetailDatabase::CreatePatchMesh(int patchX, int patchY, const Vector3f& terrainSize, int renderMode,
                                      float density)
{
    int vertexCount = 0, indexCount = 0;
    ComputeVertexAndIndexCount(Patch(patchX, patchY), renderMode, density, vertexCount, indexCount);
    if (vertexCount == 0 || indexCount == 0)
        return nullptr;
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(kMeshClassID));
    mesh->Reset();
    mesh->AwakeAfterLoad(kAwakeAfterCopy);
    // The mesh is derived from the counts, so it stays out of saved scenes and lives until it is
    // destroyed explicitly.
    mesh->SetHideFlags(kHideFlagsHideAndDontSave);
    BuildPatchMesh(*mesh, patchX, patchY, terrainSize, renderMode, density, vertexCount, indexCount);
    return mesh;
}

void DetailDatabase::BuildPatchMesh(Mesh& mesh, int patchX, int patchY, const Vector3f& size, int renderMode,
                                    float density, int vertexCount, int indexCount)
{
    const Heightmap& heightmap = m_Owner.GetHeightmap();
    const DetailPatch& patch = Patch(patchX, patchY);
    const bool billboard = renderMode == kDetailBillboard;
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs, uv2s;
    std::vector<ColorRGBA32> colors;
    std::vector<float> tangents;
    std::vector<uint16_t> indices;
    positions.reserve(size_t(vertexCount));
    indices.reserve(size_t(indexCount));
    const int s = m_PatchSamples;
    const float resolution = float(m_PatchCount * m_PatchSamples);
    float maxHalfWidth = 0.0F, maxHeight = 0.0F;
    int counted = 0;
    for (size_t k = 0; k < patch.layerIndices.size(); ++k)
    {
        const DetailPrototype* prototype = LayerPrototype(patch, k);
        if (prototype == nullptr || prototype->renderMode != renderMode || prototype->vertices.empty())
            continue;
        const int pv = int(prototype->vertices.size());
        // Below full density the cells' own caps can fit more than the count reserved: the count rules.
        int left = std::min(LayerTotal(patch, k, density), (kMaxPatchVertices - counted) / pv);
        // Advances by the layer's planned share, not by what gets placed, so the next layer's
        // limit matches the one in ComputeVertexAndIndexCount.
        counted += left * pv;
        const uint8_t* counts = patch.numberOfObjects.data() + k * size_t(s * s);
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
            {
                int c = counts[y * s + x];
                if (c == 0)
                    continue;
                // Seeding by layer, cell and patch makes placement repeatable: a rebuild puts
                // objects back where they stood, and a lower density keeps the first ones of a
                // cell. Since k is the layer's place in the patch, dropping an earlier layer moves
                // the objects of later ones.
                m_Random.SetSeed(uint32_t(int(k) * s * s + y * s + x) +
                                 uint32_t(patchX * m_PatchCount + patchY) * 1013U);
                // The stored count is cut to the room left before it is dithered: with 49992
                // vertices placed and quads of 4, a count of 10 becomes 2.
                c = std::min(c, (kMaxPatchVertices - int(positions.size())) / pv);
                const int objects = DitheredCount(c, x, y, density);
                // The cell's low corner, normalised over the whole terrain. With 4 patches of 8
                // samples, cell 2 of patch 1 starts at 0.25 + 2 / 32 = 0.3125, and a draw adds at
                // most one cell.
                const float cellU = float(patchX) / float(m_PatchCount) + float(x) / resolution;
                const float cellV = float(patchY) / float(m_PatchCount) + float(y) / resolution;
                for (int o = 0; o < objects && left > 0; ++o, --left)
                {
                    const float nx = cellU + Draw(m_Random) / resolution;
                    const float ny = cellV + Draw(m_Random) / resolution;
                    const Vector3f point(size.x * nx, heightmap.GetInterpolatedHeight(nx, ny), size.z * ny);
                    // One noise value drives colour and size together: at 1 an object is healthy
                    // and of maximum size, at 0 dry and of minimum size.
                    const float noise =
                        PerlinNoiseNormalized(point.x * prototype->noiseSpread, point.z * prototype->noiseSpread);
                    const ColorRGBA32 tint(prototype->dryColor * (1.0F - noise) + prototype->healthyColor * noise);
                    // Taken before this object's positions are appended, because its triangles
                    // count from here. The vertex limit keeps the sum within 16 bits.
                    const uint16_t base = uint16_t(positions.size());
                    for (int v = 0; v < pv; ++v)
                    {
                        const ColorRGBA32& own = prototype->colors[size_t(v)];
                        colors.push_back(ColorRGBA32(Modulate(own.r, tint.r), Modulate(own.g, tint.g),
                                                     Modulate(own.b, tint.b), Modulate(own.a, tint.a)));
                        uvs.push_back(prototype->uvs[size_t(v)]);
                        uv2s.push_back(Vector2f(nx, ny));
                    }
                    if (billboard)
                    {
                        // Half, because the corners run to both sides: widths 1 to 2 at noise 0.5
                        // give 0.25 + 0.5 = 0.75, a quad 1.5 wide.
                        const float halfWidth =
                            ((prototype->maxWidth - prototype->minWidth) * 0.5F) * noise + prototype->minWidth * 0.5F;
                        const float height =
                            (prototype->maxHeight - prototype->minHeight) * noise + prototype->minHeight;
                        maxHalfWidth = std::max(maxHalfWidth, halfWidth);
                        maxHeight = std::max(maxHeight, height);
                        const Vector3f normal = heightmap.GetInterpolatedNormal(nx, ny);
                        // The quad's corners in order; further vertices of a mesh set to billboards
                        // spread from its middle.
                        const float corners[4][2] = {
                            { -halfWidth, 0 }, { -halfWidth, height }, { halfWidth, height }, { halfWidth, 0 }
                        };
                        // Each vertex sits on the same ground point and its offset travels in the
                        // tangent, which leaves the facing to drawing, where the renderer supplies
                        // the camera's right and up.
                        for (int v = 0; v < pv; ++v)
                        {
                            positions.push_back(point);
                            normals.push_back(normal);
                            const bool corner = v < 4;
                            tangents.insert(tangents.end(),
                                            { corner ? corners[v][0] : 0.0F, corner ? corners[v][1] : 0.0F, 0, 0 });
                        }
                    }
                    else
                    {
                        // A third draw that billboards do not make. The number and order of draws
                        // per object decide where the cell's later objects land.
                        const Quaternionf rotation =
                            AxisAngleToQuaternion(Vector3f(0, 1, 0), Draw(m_Random) * 6.283185005187988F);
                        const float width = noise * prototype->maxWidth + (1.0F - noise) * prototype->minWidth;
                        const float height = noise * prototype->maxHeight + (1.0F - noise) * prototype->minHeight;
                        Matrix4x4f matrix;
                        matrix.SetTRS(point, rotation, Vector3f(width, height, width));
                        const Vector3f ground = heightmap.GetInterpolatedNormal(nx, ny);
                        for (int v = 0; v < pv; ++v)
                        {
                            positions.push_back(matrix.MultiplyPoint3(prototype->vertices[size_t(v)]));
                            // A quad has no normals of its own: it takes the ground's.
                            const bool own = renderMode == kDetailVertexLit && prototype->normals.size() == size_t(pv);
                            normals.push_back(own ? RotateVectorByQuat(rotation, prototype->normals[size_t(v)])
                                                  : ground);
                        }
                    }
                    for (uint16_t index : prototype->triangles)
                        indices.push_back(uint16_t(base + index));
                }
            }
    }
    const uint32_t count = uint32_t(positions.size());
    const uint32_t channels = kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskColor |
                              kShaderChannelMaskTexCoord0 | kShaderChannelMaskTexCoord1 |
                              (billboard ? kShaderChannelMaskTangent : 0U);
    mesh.Clear(true);
    mesh.ResizeVertices(count, channels);
    mesh.SetVertices(positions.data(), count);
    mesh.SetColors32(colors.data(), count);
    mesh.SetNormals(normals.data(), count);
    mesh.SetUv(0, &uvs.data()->x, count);
    mesh.SetUv(1, &uv2s.data()->x, count);
    if (billboard)
        mesh.SetTangents(tangents.data(), count);
    mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
    mesh.SetChannelsDirty(channels, true);
    mesh.RecalculateBounds(true);
    if (billboard)
    {
        // The recalculated box covers only the ground points. With a tallest quad of 2, a vertical
        // centre of 10 and extent of 2 become 11 and 3: the bottom stays at 8, the top rises from
        // 12 to 14. Height also counts sideways, as the up vector tilts when the camera looks
        // down.
        const AABB& bounds = mesh.GetBounds();
        const float m = std::max(maxHalfWidth, maxHeight);
        mesh.SetBounds(AABB(bounds.GetCenter() + Vector3f(0, maxHeight * 0.5F, 0),
                            bounds.GetExtent() + Vector3f(m, maxHeight * 0.5F, m)));
    }
}
