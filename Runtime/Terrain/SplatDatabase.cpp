/*
 * Keeps a terrain's texture layers with their painted weights, and bakes them into one base map
 * that shows the blended result in a single texture. Weights live in alpha textures, four layers
 * to a texture, one per colour channel. Changing the layers or a resolution rebakes at once, while
 * painting only sets a dirty flag that RecalculateBasemapIfDirty acts on later. A loading thread
 * may bake ahead through RecalculateBasemapThreaded; its texture waits in m_LoadedBasemap until
 * UploadBasemap takes it over on the main thread. Both routes share NewBasemap and FillBasemap.
 */
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
    const char* const kSplatDatabaseFile = "Runtime/Terrain/SplatDatabase";

    // One prototype's walk over its texture in 16.16 fixed point.
    struct Sampler
    {
        std::vector<ColorRGBA32> texels;
        int width = 1;
        int xMask = 0, yMask = 0, xStep = 0, yStep = 0, xStart = 0, yPosition = 0;
        int xPosition = 0, rowBase = 0;
    };

    // a / b, or 0 where b is 0 or the quotient is not finite (a damaged tile size or offset).
    float FiniteRatio(float a, float b)
    {
        const float ratio = b != 0.0F ? a / b : 0.0F;
        return std::isfinite(ratio) ? ratio : 0.0F;
    }

    // A 16.16 step or position, held within ±2^30 so that the walks' sums stay in range.
    int FixedPoint(float value)
    {
        const float limit = float(1 << 30);
        // NaN is caught first because clamp would pass it through, and converting it to int is
        // undefined.
        return std::isnan(value) ? 0 : int(std::clamp(value, -limit, limit));
    }

    // Texels per tile along one axis of the base map, for the choice of mip level.
    int PixelsPerTile(int resolution, float repetitions)
    {
        // A base map of 1024 with 16 repetitions gives 64 texels per tile. The lower bound of 1
        // avoids a division by zero in FillBasemap, and the cap of 2^15 keeps the product of both
        // axes at or below 2^30, within an int.
        const float pixels = repetitions > 0.0F ? float(resolution) / repetitions : float(resolution);
        return std::max(1, int(std::min(pixels, float(1 << 15))));
    }

    int ClampResolution(int resolution)
    {
        return std::clamp(resolution, SplatDatabase::kMinResolution, SplatDatabase::kMaxResolution);
    }
}

SplatDatabase::~SplatDatabase()
{
    if (Texture2D* baseMap = m_BaseMap)
        Object::DestroyAndUnregister(baseMap);
    // A base map baked by the loading thread but not yet taken over is held only by this pointer.
    // UploadBasemap clears it on taking over, so the same texture is not destroyed twice.
    Object::DestroyAndUnregister(m_LoadedBasemap);
}

bool SplatDatabase::IsConsistent() const
{
    // Five layers need (5 + 3) / 4 = 2 alpha textures; no layers need none.
    return m_AlphaTextures.size() == (m_Splats.size() + 3) / 4 && m_AlphamapResolution >= 0 && m_BaseMapResolution >= 0;
}

void SplatDatabase::Clear()
{
    // Only the references are dropped; the textures themselves are not destroyed here.
    m_Splats.clear();
    m_AlphaTextures.clear();
}

Texture2D* SplatDatabase::GetAlphamapTexture(int index) const
{
    return index >= 0 && index < GetAlphamapCount() ? static_cast<Texture2D*>(m_AlphaTextures[size_t(index)]) : nullptr;
}

Texture2D* SplatDatabase::GetBasemap() const { return m_BaseMap; }

// Overwrites the whole map with one colour at the current alphamap resolution, so callers that
// change the resolution must store it first.
void SplatDatabase::FillAlphamap(Texture2D& map, const ColorRGBAf& color)
{
    const int resolution = ClampResolution(m_AlphamapResolution);
    if (!map.Resize(resolution, resolution, kTexFormatARGB32, true))
    {
        ErrorStringAt("Unable to retrieve image reference", kSplatDatabaseFile, __LINE__);
        return;
    }
    const std::vector<ColorRGBA32> texels(size_t(resolution) * size_t(resolution), ColorRGBA32(color));
    map.SetPixels32(0, texels.data(), int(texels.size()));
    map.UpdateImageData();
}

Texture2D* SplatDatabase::AllocateAlphamap(const ColorRGBAf& color)
{
    Texture2D* map = static_cast<Texture2D*>(Object::Produce(kTexture2DClassID));
    map->Reset();
    map->SetWrapMode(1);
    char name[32];
    // SetSplatPrototypes calls this before it appends, so there the count equals the new map's
    // index: the first is "SplatAlpha 0".
    std::snprintf(name, sizeof(name), "SplatAlpha %u", unsigned(m_AlphaTextures.size()));
    map->SetName(name);
    FillAlphamap(*map, color);
    return map;
}

void SplatDatabase::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Modes with this bit leave the dirty flag as it is, so a base map baked on the loading thread
    // still counts as current.
    if (mode & 2)
        return;
    // Replaces lost maps. The first gets full red, which is full weight for layer 0; the others
    // start at zero, so the weights of a texel do not add up to more than one.
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
        if (static_cast<Texture2D*>(m_AlphaTextures[i]) == nullptr)
            m_AlphaTextures[i] = AllocateAlphamap(i == 0 ? ColorRGBAf(1, 0, 0, 0) : ColorRGBAf(0, 0, 0, 0));
    m_BasemapDirty = true;
}

void SplatDatabase::SetSplatPrototypes(const std::vector<SplatPrototype>& splats)
{
    const size_t maps = (splats.size() + 3) / 4;
    // Existing maps keep their painted weights. Going from four layers to five adds one map of
    // zeros, so the new layer is invisible until painted.
    while (m_AlphaTextures.size() < maps)
        m_AlphaTextures.push_back(
            AllocateAlphamap(m_AlphaTextures.empty() ? ColorRGBAf(1, 0, 0, 0) : ColorRGBAf(0, 0, 0, 0)));
    while (m_AlphaTextures.size() > maps)
    {
        if (Texture2D* surplus = m_AlphaTextures.back())
            Object::DestroyAndUnregister(surplus);
        m_AlphaTextures.pop_back();
    }
    // Stored before the bake, which reads the layers from m_Splats.
    m_Splats = splats;
    RecalculateBasemap(true);
}

// Discards all painted weights: every map is refilled, with layer 0 at full weight, rather than
// rescaled.
void SplatDatabase::SetAlphamapResolution(int resolution)
{
    m_AlphamapResolution = ClampResolution(resolution);
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
        if (Texture2D* map = m_AlphaTextures[i])
            FillAlphamap(*map, i == 0 ? ColorRGBAf(1, 0, 0, 0) : ColorRGBAf(0, 0, 0, 0));
    RecalculateBasemap(true);
}

void SplatDatabase::SetBaseMapResolution(int resolution)
{
    // The base map itself is resized by FillBasemap, which notices the mismatch.
    m_BaseMapResolution = ClampResolution(resolution);
    RecalculateBasemap(true);
}

// The weights are interleaved by texel, then layer, and the array must hold width * height *
// layers values. With five layers, layer 4 of texel 2 is at 2 * 5 + 4 = 14 and goes to the red
// channel of map 1. Channels beyond the last layer are written as 0.
void SplatDatabase::SetAlphamaps(int x, int y, int width, int height, const float* weights)
{
    const size_t layers = m_Splats.size(), texels = size_t(width) * size_t(height);
    std::vector<ColorRGBAf> block(texels);
    for (size_t k = 0; k < m_AlphaTextures.size(); ++k)
    {
        Texture2D* map = m_AlphaTextures[k];
        if (map == nullptr)
        {
            ErrorStringAt("splatdatabase alphamap " + std::to_string(k) + " is null", kSplatDatabaseFile, __LINE__,
                          m_Owner.GetInstanceID());
            continue;
        }
        for (size_t t = 0; t < texels; ++t)
        {
            float channels[4] = { 0, 0, 0, 0 };
            for (size_t c = 0; c < 4 && 4 * k + c < layers; ++c)
                channels[c] = weights[t * layers + 4 * k + c];
            block[t] = ColorRGBAf(channels[0], channels[1], channels[2], channels[3]);
        }
        map->SetPixels(x, y, width, height, block.data(), int(block.size()), 0, 0);
        map->UpdateImageData();
    }
    // Only marked, so that a run of paint strokes costs one bake instead of one each.
    m_BasemapDirty = true;
}

void SplatDatabase::GetAlphamaps(int x, int y, int width, int height, float* weights) const
{
    const size_t layers = m_Splats.size(), texels = size_t(width) * size_t(height);
    std::vector<ColorRGBAf> block(texels);
    for (size_t k = 0; k < m_AlphaTextures.size(); ++k)
    {
        const Texture2D* map = m_AlphaTextures[k];
        if (map == nullptr)
            ErrorStringAt("splatdatabase alphamap " + std::to_string(k) + " is null", kSplatDatabaseFile, __LINE__,
                          m_Owner.GetInstanceID());
        // The block is reused from map to map; without the reset a missing or unreadable map would
        // hand out the weights of the map before it.
        if (map == nullptr || !map->GetPixels(x, y, width, height, 0, block.data(), 0))
            std::fill(block.begin(), block.end(), ColorRGBAf(0, 0, 0, 0));
        for (size_t t = 0; t < texels; ++t)
        {
            const float channels[4] = { block[t].r, block[t].g, block[t].b, block[t].a };
            for (size_t c = 0; c < 4 && 4 * k + c < layers; ++c)
                weights[t * layers + 4 * k + c] = channels[c];
        }
    }
}

bool SplatDatabase::RecalculateBasemapIfDirty()
{
    if (!m_BasemapDirty)
        return false;
    RecalculateBasemap(true);
    return true;
}

// Merges the alpha maps into one byte array, row by row, with the n layer weights of a texel side
// by side, so that the inner loop of FillBasemap reads them in sequence. It starts at zero, so
// layers whose map is missing or unreadable add nothing.
std::vector<uint8_t> SplatDatabase::ReadWeights(const std::vector<const Texture2D*>& alphaMaps) const
{
    const size_t n = m_Splats.size(), side = size_t(std::max(m_AlphamapResolution, 0));
    std::vector<uint8_t> weights(side * side * n, 0);
    std::vector<ColorRGBA32> texels;
    for (size_t k = 0; k < alphaMaps.size(); ++k)
    {
        const Texture2D* map = alphaMaps[k];
        int width = 0, height = 0;
        if (map != nullptr)
            map->GetPixels32Extent(0, width, height);
        if (map == nullptr)
        {
            ErrorStringAt("splatdatabase alphamap " + std::to_string(k) + " is null", kSplatDatabaseFile, __LINE__,
                          m_Owner.GetInstanceID());
            continue;
        }
        // A map of another size than the record says is read only where both overlap.
        texels.assign(size_t(width) * size_t(height), ColorRGBA32());
        if (!map->GetPixels32(0, texels.data()))
            continue;
        for (size_t row = 0; row < side && row < size_t(height); ++row)
            for (size_t column = 0; column < side && column < size_t(width); ++column)
            {
                const ColorRGBA32& c = texels[row * size_t(width) + column];
                const uint8_t channels[4] = { c.r, c.g, c.b, c.a };
                for (size_t i = 0; i < 4 && 4 * k + i < n; ++i)
                    weights[(row * side + column) * n + 4 * k + i] = channels[i];
            }
    }
    return weights;
}

// Main-thread bake: references are resolved to plain pointers first, because FillBasemap also runs
// on the loading thread and must not resolve any itself. Without upload the pixels are changed but
// not yet handed on by UploadBasemap.
void SplatDatabase::RecalculateBasemap(bool upload)
{
    std::vector<const Texture2D*> splats(m_Splats.size()), alphaMaps(m_AlphaTextures.size());
    for (size_t i = 0; i < splats.size(); ++i)
        splats[i] = m_Splats[i].texture;
    for (size_t k = 0; k < alphaMaps.size(); ++k)
        alphaMaps[k] = m_AlphaTextures[k];
    Texture2D* baseMap = m_BaseMap;
    if (baseMap == nullptr)
    {
        baseMap = NewBasemap(false);
        m_BaseMap = baseMap;
    }
    FillBasemap(*baseMap, splats, alphaMaps);
    if (upload)
        UploadBasemap();
    m_BasemapDirty = false;
}

// Each early return comes before anything is allocated and leaves the dirty flag untouched, so a
// bake still pending stays pending. FillBasemap also reads the owner's heightmap size, which must
// therefore be loaded by now.
void SplatDatabase::RecalculateBasemapThreaded()
{
    if (!IsConsistent())
        return;
    // The loading thread reads no further objects: one not read yet leaves the work to the main thread.
    auto readSoFar = [](const PPtr<Texture2D>& texture, const Texture2D*& found) {
        found = dynamic_object_cast<Texture2D>(FindObjectReadSoFar(texture.GetInstanceID()));
        return found != nullptr;
    };
    std::vector<const Texture2D*> splats(m_Splats.size()), alphaMaps(m_AlphaTextures.size());
    for (size_t i = 0; i < splats.size(); ++i)
        if (!readSoFar(m_Splats[i].texture, splats[i]))
            return;
    for (size_t k = 0; k < alphaMaps.size(); ++k)
        if (!readSoFar(m_AlphaTextures[k], alphaMaps[k]))
            return;
    // Kept as a plain pointer, since a PPtr refers to an object by instance ID and this one gets
    // its ID only in UploadBasemap.
    m_LoadedBasemap = NewBasemap(true);
    FillBasemap(*m_LoadedBasemap, splats, alphaMaps);
    m_BasemapDirty = false;
}

Texture2D* SplatDatabase::NewBasemap(bool threaded) const
{
    const int resolution = ClampResolution(m_BaseMapResolution);
    auto* baseMap = static_cast<Texture2D*>(
        threaded ? ProduceObjectOfClass<Texture2D>(kMemBaseObject, kCreateObjectFromNonMainThread)
                 : Object::Produce(kTexture2DClassID));
    baseMap->Reset();
    // For a texture made on the loading thread, UploadBasemap sets the flags.
    if (!threaded)
        baseMap->SetHideFlags(13);
    baseMap->SetName("BaseMap");
    baseMap->InitTexture(resolution, resolution, kTexFormatRGBA32, Texture2D::kMipmapMask, 1);
    return baseMap;
}

void SplatDatabase::FillBasemap(Texture2D& baseMap, const std::vector<const Texture2D*>& splats,
                                const std::vector<const Texture2D*>& alphaMaps) const
{
    const int resolution = ClampResolution(m_BaseMapResolution);
    // The loop below writes raw 32-bit pixels, so size and format must match exactly; they differ
    // after a change of resolution, for example.
    if (baseMap.GetDataWidth() != resolution || baseMap.GetDataHeight() != resolution ||
        baseMap.GetTextureFormat() != kTexFormatRGBA32 || !baseMap.HasMipMap())
        baseMap.InitTexture(resolution, resolution, kTexFormatRGBA32, Texture2D::kMipmapMask, 1);
    ColorRGBA32* pixels = reinterpret_cast<ColorRGBA32*>(baseMap.GetRawImageData());
    const size_t pixelCount = size_t(resolution) * size_t(resolution);
    const size_t n = m_Splats.size();
    if (n == 0)
        std::fill(pixels, pixels + pixelCount, ColorRGBA32(255, 255, 255, 255));
    else
    {
        const Vector3f size = m_Owner.GetHeightmap().GetSize();
        std::vector<Sampler> samplers(n);
        int colorSpace = 0;
        for (size_t i = 0; i < n; ++i)
        {
            Sampler& s = samplers[i];
            const SplatPrototype& prototype = m_Splats[i];
            const Texture2D* texture = splats[i];
            // A zero or damaged tile gives no repetition instead of an infinite or undefined one.
            const float tX = FiniteRatio(size.x, prototype.tileSize.x);
            const float tZ = FiniteRatio(size.z, prototype.tileSize.y);
            if (texture == nullptr)
            {
                ErrorStringAt("Terrain splat " + std::to_string(i) + " is null.", kSplatDatabaseFile, __LINE__,
                              m_Owner.GetInstanceID());
                // One white texel with steps of 0: the position never leaves it, and the layer
                // shows as plain white by its weight.
                s.texels.assign(1, ColorRGBA32(255, 255, 255, 255));
                s.xMask = (1 << 16) - 1;
                s.yMask = (1 << 16) - 1;
                continue;
            }
            colorSpace |= texture->GetStoredColorSpace();
            const int pX = PixelsPerTile(resolution, tX);
            const int pZ = PixelsPerTile(resolution, tZ);
            const int w = texture->GetDataWidth(), h = texture->GetDataHeight();
            // Picks the level whose texels come closest to one per base map pixel. A 512 × 512
            // texture on tiles of 64 × 64 pixels gives 262144 / 4096 = 64; half of log2(64) is 3,
            // and level 3 is 64 × 64. This avoids shimmer from skipped texels.
            const int quotient = (w * h) / (pX * pZ);
            // log2 of 0 would be −∞: a texture smaller than its tile's pixels reads level 0.
            int mip = quotient >= 1 ? int(0.5F * std::log2(float(quotient))) : 0;
            mip = std::clamp(mip, 0, std::max(texture->CountMipmaps() - 1, 0));
            int mw = 0, mh = 0;
            texture->GetPixels32Extent(mip, mw, mh);
            mw = std::max(mw, 1);
            mh = std::max(mh, 1);
            s.texels.assign(size_t(mw) * size_t(mh), ColorRGBA32());
            if (!texture->GetPixels32(mip, s.texels.data()))
            {
                ErrorStringAt("Failed to get pixels of splat texture", kSplatDatabaseFile, __LINE__,
                              m_Owner.GetInstanceID());
                std::fill(s.texels.begin(), s.texels.end(), ColorRGBA32());
            }
            s.width = mw;
            s.xMask = (mw << 16) - 1;
            s.yMask = (mh << 16) - 1;
            // Texels advanced per pixel: 64 texels * 16 repetitions / 1024 pixels is 1, stored as
            // 65536.
            s.xStep = FixedPoint(float(mw) * tX / float(resolution) * 65536.0F);
            s.yStep = FixedPoint(float(mh) * tZ / float(resolution) * 65536.0F);
            const float offsetX = FiniteRatio(prototype.tileOffset.x, size.x);
            const float offsetZ = FiniteRatio(prototype.tileOffset.y, size.z);
            // The terrain size cancels out, leaving offset / tile size * texels: an offset of 5 on
            // a tile of 20 starts 16 texels into a level 64 wide.
            s.xStart = FixedPoint(offsetX * tX * float(mw) * 65536.0F);
            // The half step samples at the pixel's centre. Masking also brings a negative offset
            // into the tile.
            s.yPosition = (FixedPoint(offsetZ * tZ * float(mh) * 65536.0F) + s.yStep / 2) & s.yMask;
        }
        baseMap.SetStoredColorSpace(colorSpace != 0 ? 1 : 0);
        const std::vector<uint8_t> weights = ReadWeights(alphaMaps);
        const int alphaResolution = std::max(m_AlphamapResolution, 0);
        // For 512 weights across 1024 pixels the step is 32768, so column 5 reads weight column 2.
        // Rounding down keeps the last pixel below alphaResolution, the side for which ReadWeights
        // laid out its array.
        const int alphaStep = int((int64_t(alphaResolution) << 16) / resolution);
        for (int r = 0; r < resolution; ++r)
        {
            const int ar = int((int64_t(r) * alphaStep) >> 16);
            for (Sampler& s : samplers)
            {
                // Each row starts again at the left edge, while yPosition carries on from row to
                // row.
                s.xPosition = (s.xStart + s.xStep / 2) & s.xMask;
                s.rowBase = (s.yPosition >> 16) * s.width;
            }
            for (int c = 0; c < resolution; ++c)
            {
                const int ac = int((int64_t(c) * alphaStep) >> 16);
                const uint8_t* weight = weights.data() + (size_t(ar) * size_t(alphaResolution) + size_t(ac)) * n;
                uint32_t red = 0, green = 0, blue = 0;
                for (size_t i = 0; i < n; ++i)
                {
                    Sampler& s = samplers[i];
                    const ColorRGBA32& texel = s.texels[size_t(s.rowBase + (s.xPosition >> 16))];
                    // Shifting by 8 divides by 256, not 255, so a white texel at full weight gives
                    // 254. Weights that add up to more than one can push a sum past 255, hence the
                    // clamp when the pixel is stored.
                    red += (uint32_t(texel.r) * weight[i]) >> 8;
                    green += (uint32_t(texel.g) * weight[i]) >> 8;
                    blue += (uint32_t(texel.b) * weight[i]) >> 8;
                    // Advanced even where the weight is 0, or the layer would drift out of step
                    // with the columns.
                    s.xPosition = (s.xPosition + s.xStep) & s.xMask;
                }
                pixels[size_t(r) * size_t(resolution) + size_t(c)] =
                    ColorRGBA32(uint8_t(std::min(red, 255U)), uint8_t(std::min(green, 255U)),
                                uint8_t(std::min(blue, 255U)), 0);
            }
            for (Sampler& s : samplers)
                s.yPosition = (s.yPosition + s.yStep) & s.yMask;
        }
    }
    // Only the top level was written above; the smaller ones are derived from it here.
    baseMap.RebuildMipMap();
}

void SplatDatabase::UploadBasemap()
{
    if (m_LoadedBasemap != nullptr)
    {
        // The ID must exist before the assignment to m_BaseMap, which can refer only to an object
        // that has one.
        Object::AllocateAndAssignInstanceID(m_LoadedBasemap);
        m_LoadedBasemap->SetHideFlags(13);
        m_BaseMap = m_LoadedBasemap;
        m_LoadedBasemap = nullptr;
    }
    Texture2D* baseMap = m_BaseMap;
    // Nothing has been baked yet on either thread.
    if (baseMap == nullptr)
        return;
    baseMap->SetWrapMode(1);
    baseMap->AwakeAfterLoad(kAwakeDefault);
}
