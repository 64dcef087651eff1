#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "math/Vector2.h"
#include <vector>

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
// whose channel i mod 4 of map i div 4 weighs prototype i. Main thread only.
class SplatDatabase
{
public:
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

private:
    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    int m_AlphamapResolution = 512;
    int m_BaseMapResolution = 512;
};
