/*
 * Keeps a terrain's detail objects: a square grid of patches with counts per cell, and the
 * prototypes those counts refer to, whose textures share one atlas. Callers read and write
 * rectangular blocks of counts, which SplitBlock cuts into parts that lie within one patch. New
 * prototypes are just marked dirty; RefreshPrototypes later rebuilds their geometry and moves
 * their uvs into the atlas. If GenerateTextureAtlasThreaded has already packed an atlas,
 * RegisterLoadedAtlas takes it over instead. The block methods need a grid with at least one patch
 * and otherwise log an error.
 */
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/TextureAtlas.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include "External/zudizider/Library/FastPropertyName.h"
#include <algorithm>

namespace
{
    const char* const kDetailDatabaseFile = "Runtime/Terrain/DetailDatabase";
    const char* const kZeroResolution = "Terrain has zero detail resolution";

    void Empty(DetailPrototype& prototype)
    {
        prototype.vertices.clear();
        prototype.uvs.clear();
        prototype.colors.clear();
        prototype.triangles.clear();
    }

    // The mesh and texture of a prototype drawn as its object's mesh; false when it cannot be.
    bool PrepareMeshPrototype(DetailPrototype& prototype, Texture2D*& texture)
    {
        // A false return can leave the prototype half filled, so the caller empties it. The
        // texture is not assigned until the last step.
        GameObject* object = prototype.prototype;
        if (object == nullptr)
            return false;
        // A prototype has one place in the atlas, so an object with no material or with several is
        // refused.
        Renderer* renderer = object->QueryComponent<Renderer>();
        if (renderer == nullptr || renderer->GetMaterialCount() != 1)
            return false;
        Material* material = renderer->GetMaterial(0);
        MeshFilter* filter = object->QueryComponent<MeshFilter>();
        Mesh* mesh = filter != nullptr ? filter->GetSharedMesh() : nullptr;
        if (material == nullptr || mesh == nullptr)
            return false;
        mesh->GetVertices(prototype.vertices);
        const size_t count = prototype.vertices.size();
        // Colours and normals may be missing: a list that does not match the vertex count is
        // replaced by white or by straight up. Uvs may not, and a mismatch further down refuses
        // the mesh.
        mesh->GetColors32(prototype.colors);
        if (prototype.colors.size() != count)
            prototype.colors.assign(count, ColorRGBA32(255, 255, 255, 255));
        mesh->GetNormals(prototype.normals);
        if (prototype.normals.size() != count)
            prototype.normals.assign(count, Vector3f(0, 1, 0));
        std::vector<float> uvs;
        mesh->GetUv(0, uvs);
        prototype.uvs.resize(uvs.size() / 2);
        for (size_t i = 0; i < prototype.uvs.size(); ++i)
            prototype.uvs[i] = Vector2f(uvs[2 * i], uvs[2 * i + 1]);
        Mesh::TemporaryIndexContainer triangles;
        mesh->GetTriangles(triangles);
        prototype.triangles.assign(triangles.begin(), triangles.end());
        if (count == 0 || prototype.uvs.size() != count || prototype.triangles.empty())
            return false;
        ZudiziDer::FastPropertyName mainTex;
        mainTex.Init("_MainTex");
        // A main texture that is missing or of another class gives null, yet the mesh still counts
        // as prepared.
        Texture* main = material->GetTexture(mainTex);
        texture = main != nullptr && Object::IsDerivedFrom(*main, kTexture2DClassID) ? static_cast<Texture2D*>(main)
                                                                                     : nullptr;
        return true;
    }

    // A unit quad standing on its base; its foot is darker and clear, so the shaders can bend the
    // top alone.
    void PrepareQuadPrototype(DetailPrototype& prototype)
    {
        const ColorRGBA32 foot(160, 160, 160, 0), top(255, 255, 255, 255);
        prototype.vertices = { Vector3f(-0.5F, 0, 0), Vector3f(-0.5F, 1, 0), Vector3f(0.5F, 1, 0),
                               Vector3f(0.5F, 0, 0) };
        prototype.uvs = { Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0) };
        prototype.colors = { foot, top, top, foot };
        // Two triangles that share the diagonal from vertex 0 to vertex 2.
        prototype.triangles = { 0, 1, 2, 2, 3, 0 };
    }
}

DetailDatabase::~DetailDatabase()
{
    if (Texture2D* atlas = m_AtlasTexture)
        Object::DestroyAndUnregister(atlas);
    // Holds an atlas that was packed but not yet taken over. RegisterLoadedAtlas clears the
    // pointer, so an atlas that has moved to m_AtlasTexture is not destroyed twice.
    Object::DestroyAndUnregister(m_LoadedAtlas);
}

bool DetailDatabase::IsConsistent() const
{
    // The bounds are SetDetailResolution's. Layers naming prototypes past the list stay: they are
    // passed over when drawn.
    if (m_PatchCount < 0 || m_PatchCount > 10000 ||
        (m_PatchCount > 0 && (m_PatchSamples < 8 || m_PatchSamples > 1000)) ||
        m_Patches.size() != size_t(m_PatchCount) * size_t(m_PatchCount))
        return false;
    // With 16 samples, a patch with 2 layers must hold 2 x 256 = 512 counts; GetLayers and
    // SetLayers index by this rule. In an empty grid the samples are not checked, and the value
    // computed here goes unused.
    const size_t cells = size_t(m_PatchSamples) * size_t(m_PatchSamples);
    return std::all_of(m_Patches.begin(), m_Patches.end(), [&](const DetailPatch& patch) {
        return patch.numberOfObjects.size() == patch.layerIndices.size() * cells;
    });
}

void DetailDatabase::Clear()
{
    // The samples per patch stay as they were; the count of 0 is what makes the block methods
    // report zero resolution.
    m_Patches.clear();
    m_PatchCount = 0;
}

void DetailDatabase::SetDetailResolution(int resolution, int resolutionPerPatch)
{
    // Comes before the division below and leaves the existing grid as it was.
    if (resolutionPerPatch == 0)
    {
        ErrorStringAt(kZeroResolution, kDetailDatabaseFile, __LINE__, m_Owner.GetInstanceID());
        return;
    }
    // Counts whole patches: 100 / 16 gives 6, and the 4 samples left over are dropped. A negative
    // quotient becomes 0, an empty grid.
    m_PatchCount = std::clamp(resolution / resolutionPerPatch, 0, 10000);
    m_PatchSamples = std::clamp(resolutionPerPatch, 8, 1000);
    // Replaces the patches, so the counts they held are lost.
    m_Patches.assign(size_t(m_PatchCount) * size_t(m_PatchCount), DetailPatch());
}

std::vector<DetailDatabase::BlockPart> DetailDatabase::SplitBlock(int xBase, int yBase, int totalWidth,
                                                                  int totalHeight) const
{
    // The block is cut to the grid first: a cell outside it has no patch, and clamping its place
    // into the last patch would name a buffer element before the block.
    std::vector<BlockPart> parts;
    const int s = m_PatchSamples, n = m_PatchCount;
    // The ends of the block are computed in 64 bits because xBase + totalWidth can pass the range
    // of int. Without patches side is 0, so the method returns before it divides by s.
    const int64_t side = int64_t(s) * n;
    const int x0 = int(std::clamp<int64_t>(xBase, 0, side)),
              x1 = int(std::clamp<int64_t>(int64_t(xBase) + totalWidth, 0, side));
    const int y0 = int(std::clamp<int64_t>(yBase, 0, side)),
              y1 = int(std::clamp<int64_t>(int64_t(yBase) + totalHeight, 0, side));
    if (x0 >= x1 || y0 >= y1)
        return parts;
    // Cell ranges are half open. With 16 samples, cells 10 to 19 become 10..16 in patch 0 and 0..4
    // in patch 1. The - 1 keeps a block that ends at 16 out of patch 1.
    for (int py = y0 / s; py <= (y1 - 1) / s; ++py)
        for (int px = x0 / s; px <= (x1 - 1) / s; ++px)
            parts.push_back(BlockPart { px, py, std::max(x0 - px * s, 0), std::min(x1 - px * s, s),
                                        std::max(y0 - py * s, 0), std::min(y1 - py * s, s) });
    return parts;
}

void DetailDatabase::GetLayers(int xBase, int yBase, int totalWidth, int totalHeight, int detailIndex,
                               int* buffer) const
{
    if (m_PatchCount <= 0)
    {
        ErrorStringAt(kZeroResolution, kDetailDatabaseFile, __LINE__, m_Owner.GetInstanceID());
        return;
    }
    const int s = m_PatchSamples;
    // Cells outside the grid and patches without the layer are not written, so the buffer keeps
    // the caller's values there.
    for (const BlockPart& part : SplitBlock(xBase, yBase, totalWidth, totalHeight))
    {
        const DetailPatch& patch = Patch(part.px, part.py);
        // Layer k owns the k-th run of s * s counts: with 16 samples, layer 1 at lx 3, ly 2 is
        // element 256 + 2 * 16 + 3 = 291.
        for (size_t k = 0; k < patch.layerIndices.size(); ++k)
        {
            if (patch.layerIndices[k] != detailIndex)
                continue;
            // The buffer is laid out from the uncut base, so a block cut at the edge still lands
            // in the right place. With 16 samples and xBase 10, lx 2 of patch 1 goes to column 16
            // + 2 - 10 = 8.
            for (int ly = part.ly0; ly < part.ly1; ++ly)
                for (int lx = part.lx0; lx < part.lx1; ++lx)
                    buffer[(part.py * s + ly - yBase) * totalWidth + (part.px * s + lx - xBase)] =
                        patch.numberOfObjects[k * size_t(s * s) + size_t(ly * s + lx)];
        }
    }
}

// A negative detailIndex is refused as well, because as unsigned it is larger than the list.
void DetailDatabase::SetLayers(int xBase, int yBase, int totalWidth, int totalHeight, int detailIndex,
                               const int* buffer)
{
    // Patch layers name their prototype in a byte: a higher one would paint prototype index % 256.
    if (unsigned(detailIndex) >= m_DetailPrototypes.size() || detailIndex > 255)
    {
        ErrorStringAt("Detail index out of bounds in DetailDatabase.SetLayers", kDetailDatabaseFile, __LINE__,
                      m_Owner.GetInstanceID());
        return;
    }
    if (m_PatchCount <= 0)
    {
        ErrorStringAt(kZeroResolution, kDetailDatabaseFile, __LINE__, m_Owner.GetInstanceID());
        return;
    }
    const int s = m_PatchSamples;
    const size_t cells = size_t(s * s);
    for (const BlockPart& part : SplitBlock(xBase, yBase, totalWidth, totalHeight))
    {
        DetailPatch& patch = m_Patches[size_t(part.px) + size_t(part.py) * size_t(m_PatchCount)];
        auto found = std::find(patch.layerIndices.begin(), patch.layerIndices.end(), uint8_t(detailIndex));
        // Taken before push_back, which can invalidate found. For a new layer k is the old number
        // of layers, the very place it is about to get.
        const size_t k = size_t(found - patch.layerIndices.begin());
        if (found == patch.layerIndices.end())
        {
            patch.layerIndices.push_back(uint8_t(detailIndex));
            patch.numberOfObjects.resize(patch.numberOfObjects.size() + cells, 0);
        }
        // Fetched after the resize, which can move the counts in memory.
        uint8_t* counts = patch.numberOfObjects.data() + k * cells;
        for (int ly = part.ly0; ly < part.ly1; ++ly)
            for (int lx = part.lx0; lx < part.lx1; ++lx)
            {
                const int value = buffer[(part.py * s + ly - yBase) * totalWidth + (part.px * s + lx - xBase)];
                // Counts are bytes, so 300 is stored as 255 and -5 as 0.
                const uint8_t count = uint8_t(std::clamp(value, 0, 255));
                // Painting the values that are already there leaves the patch unmarked.
                if (counts[ly * s + lx] != count)
                {
                    counts[ly * s + lx] = count;
                    patch.dirty = true;
                }
            }
        // A layer with no objects left is removed from both lists, which keeps their sizes in
        // step; the layers behind it move down one place. The counts pointer must not be used
        // after the erase.
        if (std::all_of(counts, counts + cells, [](uint8_t count) { return count == 0; }))
        {
            patch.numberOfObjects.erase(patch.numberOfObjects.begin() + ptrdiff_t(k * cells),
                                        patch.numberOfObjects.begin() + ptrdiff_t((k + 1) * cells));
            patch.layerIndices.erase(patch.layerIndices.begin() + ptrdiff_t(k));
        }
    }
    // The users are told while the dirty marks are still set. Cleared first, the marks would tell
    // them nothing.
    m_Owner.UpdateUsers(kRemoveDirtyDetails);
    ResetDirtyDetails();
}

int DetailDatabase::GetSupportedLayers(int xBase, int yBase, int totalWidth, int totalHeight, int* buffer) const
{
    if (m_PatchCount < 1)
    {
        ErrorStringAt(kZeroResolution, kDetailDatabaseFile, __LINE__, m_Owner.GetInstanceID());
        return 0;
    }
    // Layer bytes reach 255 even where the list is shorter.
    std::vector<bool> present(std::max<size_t>(m_DetailPrototypes.size(), 256), false);
    // Works on whole patches: a layer is reported when a patch touched by the block has it, even
    // if its counts inside the block are zero.
    for (const BlockPart& part : SplitBlock(xBase, yBase, totalWidth, totalHeight))
        for (uint8_t layer : Patch(part.px, part.py).layerIndices)
            present[layer] = true;
    int count = 0;
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
        if (present[i])
        {
            // A null buffer gives the count alone, so a caller can ask for the size first. Indices
            // come out in ascending order.
            if (buffer != nullptr)
                buffer[count] = int(i);
            ++count;
        }
    return count;
}

void DetailDatabase::ResetDirtyDetails()
{
    for (DetailPatch& patch : m_Patches)
        patch.dirty = false;
}

void DetailDatabase::SetDetailPrototypes(const std::vector<DetailPrototype>& prototypes)
{
    m_DetailPrototypes = prototypes;
    // Set before the users are told, so a call to UpdateDetailPrototypesIfDirty during the update
    // already rebuilds.
    m_PrototypesDirty = true;
    m_Owner.UpdateUsers(kReloadEverything);
}

void DetailDatabase::UpdateDetailPrototypesIfDirty()
{
    if (m_PrototypesDirty)
        RefreshPrototypes();
}

void DetailDatabase::RefreshPrototypes()
{
    // Uses the same index as the prototypes. One without a usable texture keeps its null entry, so
    // textures and rectangles still match by index.
    std::vector<Texture2D*> textures(m_DetailPrototypes.size(), nullptr);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        // The uvs are filled from the source again on each refresh, because MapUvsIntoAtlas
        // changes them in place and would otherwise scale them twice.
        DetailPrototype& prototype = m_DetailPrototypes[i];
        Texture2D* quadTexture = prototype.usePrototypeMesh == 0 ? prototype.prototypeTexture : nullptr;
        if (prototype.usePrototypeMesh != 0)
        {
            if (!PrepareMeshPrototype(prototype, textures[i]))
                Empty(prototype);
        }
        else if (quadTexture != nullptr)
        {
            PrepareQuadPrototype(prototype);
            textures[i] = quadTexture;
        }
        else
            Empty(prototype);
    }
    if (m_LoadedAtlas != nullptr)
    {
        RegisterLoadedAtlas();
        return;
    }
    // An atlas from an earlier refresh is packed again in place, so a new object is made just the
    // first time.
    Texture2D* atlas = m_AtlasTexture;
    if (atlas == nullptr)
    {
        atlas = static_cast<Texture2D*>(Object::Produce(kTexture2DClassID));
        atlas->Reset();
        atlas->AwakeAfterLoad(kAwakeAfterCopy);
        atlas->SetHideFlags(kHideFlagsHideAndDontSave);
        atlas->InitTexture(2, 2, kTexFormatARGB32, Texture2D::kMipmapMask, 1);
        atlas->SetWrapMode(1);
        m_AtlasTexture = atlas;
    }
    // A failed packing leaves empty rectangles, which collapse the uvs to (0, 0). With no
    // prototypes there is nothing to pack and the call is skipped.
    std::vector<Rectf> rects(m_DetailPrototypes.size());
    if (!textures.empty() &&
        !PackTextures(*atlas, 2048, int(textures.size()), textures.data(), rects.data(), 0, true, false))
        rects.assign(rects.size(), Rectf());
    MapUvsIntoAtlas(rects);
    m_PrototypesDirty = false;
}

void DetailDatabase::MapUvsIntoAtlas(const std::vector<Rectf>& rects)
{
    // A prototype past the rectangles (a record naming fewer atlas textures) gets an empty one.
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        const Rectf rect = i < rects.size() ? rects[i] : Rectf();
        for (Vector2f& uv : m_DetailPrototypes[i].uvs)
            uv = Vector2f(rect.x + uv.x * rect.width, rect.y + uv.y * rect.height);
    }
}

void DetailDatabase::RegisterLoadedAtlas()
{
    Texture2D* atlas = m_LoadedAtlas;
    // Ownership passes to m_AtlasTexture from here on, so the destructor must no longer find the
    // atlas in this pointer.
    m_LoadedAtlas = nullptr;
    // The atlas was made without being registered, so it gets its instance ID before
    // m_AtlasTexture takes it.
    Object::AllocateAndAssignInstanceID(atlas);
    atlas->SetHideFlags(kHideFlagsHideAndDontSave);
    atlas->SetWrapMode(1);
    m_AtlasTexture = atlas;
    MapUvsIntoAtlas(m_LoadedAtlasRects);
    m_LoadedAtlasRects.clear();
    atlas->AwakeAfterLoad(kAwakeDefault);
    m_PrototypesDirty = false;
}

void DetailDatabase::GenerateTextureAtlasThreaded()
{
    if (m_PreloadTextureAtlasData.empty())
        return;
    std::vector<Texture2D*> textures(m_PreloadTextureAtlasData.size());
    for (size_t i = 0; i < textures.size(); ++i)
    {
        // One texture that is not found means no atlas at all, and RefreshPrototypes packs one
        // later. The lookup comes before the atlas is produced, so returning here leaves nothing
        // to free.
        textures[i] = dynamic_object_cast<Texture2D>(FindObjectReadSoFar(m_PreloadTextureAtlasData[i].GetInstanceID()));
        if (textures[i] == nullptr)
            return;
    }
    auto* atlas =
        static_cast<Texture2D*>(ProduceObjectOfClass<Texture2D>(kMemBaseObject, kCreateObjectFromNonMainThread));
    atlas->Reset();
    atlas->AwakeAfterThreadedLoad();
    // The rectangles follow the order of m_PreloadTextureAtlasData, and MapUvsIntoAtlas matches
    // them to prototypes by index, so the two lists have to agree in order.
    std::vector<Rectf> rects(textures.size());
    if (!PackTextures(*atlas, 2048, int(textures.size()), textures.data(), rects.data(), 0, false, false))
        rects.assign(rects.size(), Rectf());
    // Parked here until RefreshPrototypes finds it; m_AtlasTexture and the prototypes are not
    // touched on this thread.
    m_LoadedAtlas = atlas;
    m_LoadedAtlasRects = std::move(rects);
}

// Logs the error and leaves the prototypes as they are.
void DetailDatabase::RemoveDetailPrototype(int)
{
    ErrorStringAt("only implemented in editor", kDetailDatabaseFile, __LINE__, m_Owner.GetInstanceID());
}
