/*
 * Keeps a level's lightmap list beside a parallel table of device texture identifiers used for
 * drawing. Loading, replacing and appending each change the list and then rebuild the table, so a
 * lookup by index reads the table alone and resolves no texture references. The table is derived
 * data and is not serialized.
 */
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>

IMPLEMENT_CLASS(LightmapSettings)
IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

LightmapSettings* GetLightmapSettingsPtr()
{
    return static_cast<LightmapSettings*>(GetManagerPtrFromContext(ManagerContext::kLightmapSettings));
}

template<class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

void LightmapSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    RebuildTextureIDs();
}

LightProbes* LightmapSettings::GetLightProbes() const { return m_LightProbes; }

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    RebuildTextureIDs();
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    const int current = int(m_Lightmaps.size()), offered = int(lightmaps.size());
    int copied = offered;
    if (current + offered > kMaxLightmaps)
    {
        copied = kMaxLightmaps - current;
        ErrorStringAt(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. "
                                   "Appending only %i lightmaps. Objects that use lightmaps past that limit won't get "
                                   "proper lightmaps.",
                                   offered, kMaxLightmaps, copied),
                      "Runtime/Graphics/LightmapSettings", 113);
    }
    // With 250 lightmaps present and 10 offered, 260 exceeds 254, so copied is 4; the list still
    // grows to 260, and entries 254 to 259 stay empty with zero identifiers.
    m_Lightmaps.resize(size_t(current + offered));
    for (int i = 0; i < copied; ++i)
        m_Lightmaps[size_t(current + i)] = lightmaps[size_t(i)];
    RebuildTextureIDs();
}

LightmapSettings::TextureIDs LightmapSettings::GetLightmapTextureIDs(int index) const
{
    // The sign is tested before the cast to size_t, which would turn a negative index into a huge
    // one. Index 255 with 3 lightmaps gives three zeros. The result is a copy, so a later rebuild
    // does not alter it.
    return index >= 0 && index < GetLightmapTextureIDCount() ? m_LightmapTextureIDs[size_t(index)] : TextureIDs();
}

void LightmapSettings::RebuildTextureIDs()
{
    // Zeroes the whole table first, so a slot whose texture is missing cannot keep an identifier
    // from the previous list.
    m_LightmapTextureIDs.assign(m_Lightmaps.size(), TextureIDs());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        const PPtr<Texture2D>* references[3] = { &m_Lightmaps[i].m_Lightmap, &m_Lightmaps[i].m_IndirectLightmap,
                                                 &m_Lightmaps[i].m_ThirdLightmap };
        for (int slot = 0; slot < 3; ++slot)
            if (Texture2D* texture = *references[slot])
                m_LightmapTextureIDs[i].ids[slot] = texture->GetTextureID();
    }
}
