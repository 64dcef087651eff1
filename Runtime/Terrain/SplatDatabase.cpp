#include "Runtime/Terrain/SplatDatabase.h"

bool SplatDatabase::IsConsistent() const
{
    return m_AlphaTextures.size() == (m_Splats.size() + 3) / 4 && m_AlphamapResolution >= 0 && m_BaseMapResolution >= 0;
}

void SplatDatabase::Clear()
{
    m_Splats.clear();
    m_AlphaTextures.clear();
}

Texture2D* SplatDatabase::GetAlphamapTexture(int index) const
{
    return index >= 0 && index < GetAlphamapCount() ? static_cast<Texture2D*>(m_AlphaTextures[size_t(index)]) : nullptr;
}
