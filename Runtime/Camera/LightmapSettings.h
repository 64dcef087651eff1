#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Camera/LightProbes.h"
#include <vector>

class Texture2D;

// One lightmap of a level: the main and the indirect lightmap, and a third one that no file or
// script sets (it stays empty).
struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    PPtr<Texture2D> m_ThirdLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Lightmap, "m_Lightmap");
        transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
    }
};

// A level's baked lighting: the lightmaps renderers name by index, how they are used, and the level's
// light probes. For drawing it keeps three device texture identifiers per lightmap (0 for a missing
// one), rebuilt whenever the list changes; a texture replaced later is seen at the next rebuild. At
// most 254 lightmaps are appended: renderer indices 254 and 255 mean "not lightmapped". Main thread.
class LightmapSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(LightmapSettings, LevelGameManager, kLightmapSettingsClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    static constexpr int kMaxLightmaps = 254;
    struct TextureIDs
    {
        int ids[3] = { 0, 0, 0 };
    };

    LightmapSettings(MemoryLabel memoryLabel, ObjectCreationMode mode) : LevelGameManager(memoryLabel, mode) {}

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    LightProbes* GetLightProbes() const;
    void SetLightProbes(LightProbes* probes) { m_LightProbes = probes; }
    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    // Adds the additive level's lightmaps after the current ones; past the limit the extra entries
    // stay empty and an error says how many were kept.
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);

    // The identifiers of a renderer's lightmap index; zeros at or past the count.
    TextureIDs GetLightmapTextureIDs(int index) const;
    int GetLightmapTextureIDCount() const { return int(m_LightmapTextureIDs.size()); }

    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    bool GetUseDualLightmapsInForward() const { return m_UseDualLightmapsInForward; }

protected:
    ~LightmapSettings() override {}

private:
    void RebuildTextureIDs();

    std::vector<TextureIDs> m_LightmapTextureIDs;
    PPtr<LightProbes> m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    int m_LightmapsMode = 1;
    int m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};

// The level's lightmap settings, null when no level is loaded.
LightmapSettings* GetLightmapSettingsPtr();
