#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include <vector>

class LightProbes;
class Texture2D;

// One baked lightmap: the far (full) map, the near (indirect) map and a third the baker may add.
struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    PPtr<Texture2D> m_ThirdLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The level's baked lighting (manager slot 21): its lightmaps, how they combine, the colour space
// they were baked in and its light probes. This player draws no lightmaps; the settings are kept for
// scripts and files. Main thread only.
class LightmapSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(LightmapSettings, LevelGameManager, kLightmapSettingsClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum LightmapsMode
    {
        kSingleLightmapsMode = 0,
        kDualLightmapsMode = 1,
        kDirectionalLightmapsMode = 2,
    };

    LightmapSettings(MemoryLabel memoryLabel, ObjectCreationMode mode) : LevelGameManager(memoryLabel, mode) {}

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const std::vector<LightmapData>& lightmaps) { m_Lightmaps = lightmaps; }
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    // What the baker wrote; scripts cannot change it.
    int GetBakedColorSpace() const { return m_BakedColorSpace; }

protected:
    ~LightmapSettings() override {}

private:
    PPtr<LightProbes> m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    int m_LightmapsMode = kSingleLightmapsMode;
    int m_BakedColorSpace = 0;
};

LightmapSettings* GetLightmapSettingsPtr();
