#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include <vector>

class TerrainData;

struct SplatPrototype
{
    PPtr<Texture2D> texture;
    Vector2f tileSize = Vector2f(15.0F, 15.0F);
    Vector2f tileOffset = Vector2f(0.0F, 0.0F);

    static const char* GetTypeString() { return "SplatPrototype"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(tileSize, "tileSize");
        transfer.Transfer(tileOffset, "tileOffset");
    }
};

// Which textures cover a terrain's ground: the prototypes, and one RGBA alpha map per four of them
// whose channel i mod 4 of map i div 4 weighs prototype i; and the base map, one texture that blends
// them all for the distance, owned and made at run time. Main thread only, but for
// RecalculateBasemapThreaded.
class SplatDatabase
{
public:
    static constexpr int kMinResolution = 16;
    static constexpr int kMaxResolution = 2048;

    explicit SplatDatabase(TerrainData& owner) : m_Owner(owner) {}
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    static const char* GetTypeString() { return "SplatDatabase"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Splats, "m_Splats");
        transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
        transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
        transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    }
    // A loaded record holds one alpha map per four prototypes, rounded up.
    bool IsConsistent() const;
    void Clear();

    const std::vector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    int GetAlphamapCount() const { return int(m_AlphaTextures.size()); }
    // Null for an index outside the maps.
    Texture2D* GetAlphamapTexture(int index) const;
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }

    // Gives every prototype its alpha-map channel (map 0 all weight on prototype 0, later maps none)
    // and marks the base map stale; does nothing after a threaded read, which awakes again.
    void AwakeFromLoad(AwakeFromLoadMode mode);
    // These recompute and upload the base map at once.
    void SetSplatPrototypes(const std::vector<SplatPrototype>& splats);
    // Clamped to 16 … 2048; painted weights are lost.
    void SetAlphamapResolution(int resolution);
    void SetBaseMapResolution(int resolution);
    // A block of width × height texels at (x, y), row by row, each the prototypes' weights in order;
    // the block must lie inside the maps. Writing marks the base map stale.
    void SetAlphamaps(int x, int y, int width, int height, const float* weights);
    void GetAlphamaps(int x, int y, int width, int height, float* weights) const;

    void SetBasemapDirty(bool dirty) { m_BasemapDirty = dirty; }
    bool IsBasemapDirty() const { return m_BasemapDirty; }
    // Recomputes a stale base map; whether it was stale.
    bool RecalculateBasemapIfDirty();
    // Nearest texels of each prototype at about one per base-map pixel, weighed in 16.16 fixed point.
    void RecalculateBasemap(bool upload);
    // Loading thread: computes the base map into a new texture kept unregistered until
    // UploadBasemap; nothing, leaving it stale, when the record does not hold together or names a
    // texture not read yet.
    void RecalculateBasemapThreaded();
    // Registers a base map computed while loading, then uploads the base map.
    void UploadBasemap();
    // Null before the first computation, and until the upload of one computed while loading.
    Texture2D* GetBasemap() const;

private:
    Texture2D* AllocateAlphamap(const ColorRGBAf& color);
    void FillAlphamap(Texture2D& map, const ColorRGBAf& color);
    // The prototypes' weights of every alpha texel, n bytes each in prototype order.
    std::vector<uint8_t> ReadWeights(const std::vector<const Texture2D*>& alphaMaps) const;
    // A base map of the record's resolution, made unregistered on the loading thread.
    Texture2D* NewBasemap(bool threaded) const;
    // Blends the prototypes' textures (null: white) by the alpha maps into the base map.
    void FillBasemap(Texture2D& baseMap, const std::vector<const Texture2D*>& splats,
                     const std::vector<const Texture2D*>& alphaMaps) const;

    TerrainData& m_Owner;
    PPtr<Texture2D> m_BaseMap;
    Texture2D* m_LoadedBasemap = nullptr; // computed while loading, owned here until registered
    bool m_BasemapDirty = true;
    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    int m_AlphamapResolution = 512;
    int m_BaseMapResolution = 512;
};
