#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include <string>
#include <vector>

// One quality level: what renderers, shadows, lights and textures may cost.
struct QualitySetting
{
    std::string name;
    int pixelLightCount = 0;
    int shadows = 0; // 0..2
    int shadowResolution = 0; // 0..3
    int shadowProjection = 0; // 0..1
    int shadowCascades = 1; // 1, 2 or 4
    float shadowDistance = 0; // ≥ 0
    int blendWeights = 1; // 1, 2 or 4
    int textureQuality = 0; // 0..3, the master texture limit
    int anisotropicTextures = 0; // 0..3
    int antiAliasing = 0; // 0, 2, 4 or 8
    int vSyncCount = 0; // 0..2
    bool softParticles = false;
    bool softVegetation = false;
    float lodBias = 1; // > 0
    int maximumLODLevel = 0; // 0..7

    static const char* GetTypeString() { return "QualitySetting"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The named quality levels and the current one (manager slot 13). Values out of range, from data
// or scripts, are clamped without a message. Main thread only.
class QualitySettings : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(QualitySettings, GlobalGameManager, kQualitySettingsClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    QualitySettings(MemoryLabel memoryLabel, ObjectCreationMode mode);

    // The six default levels, "Good" current.
    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    const QualitySetting& GetCurrent() const { return m_QualitySettings[size_t(m_CurrentQuality)]; }
    int GetCurrentIndex() const { return m_CurrentQuality; }
    int GetLevelCount() const { return int(m_QualitySettings.size()); }
    std::vector<std::string> GetLevelNames() const;
    float GetShadowDistance() const { return GetCurrent().shadowDistance; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }

    void SetCurrentIndex(int index, bool applyExpensiveChanges);
    // Hands the current level to the systems that keep a copy (the textures' anisotropy and master
    // limit, which reloads them when it changes); with applyExpensiveChanges, a change of
    // anti-aliasing or vertical sync from the previous level recreates the display surface.
    void ApplySettings(int previousIndex, bool applyExpensiveChanges);

    // Setters of the current level; an unchanged value does nothing.
    void SetBlendWeights(int value);
    void SetMaximumLODLevel(int value);
    void SetLODBias(float value);
    void SetAntiAliasing(int value);
    void SetVSyncCount(int value);
    void SetSoftVegetation(bool value);
    void SetPixelLightCount(int value);
    void SetShadowCascades(int value);
    void SetShadowProjection(int value);
    void SetShadowDistance(float value);

    // The screen manager installs the call that re-applies its current width, height, full-screen
    // flag and refresh rate, recreating the display surface; null while there is no screen.
    typedef void RequestResolutionCallback();
    static void SetRequestResolutionCallback(RequestResolutionCallback* callback);

protected:
    ~QualitySettings() override {}

private:
    QualitySetting& Current() { return m_QualitySettings[size_t(m_CurrentQuality)]; }
    // Stores a value of the current level, then clamps; false when it was unchanged.
    template<class T>
    bool Store(T QualitySetting::*field, T value);
    void RequestResolution();

    int m_CurrentQuality;
    std::vector<QualitySetting> m_QualitySettings;
    int m_StrippedMaximumLODLevel;
};

QualitySettings& GetQualitySettings();
// Null before the managers are loaded.
QualitySettings* GetQualitySettingsPtr();
