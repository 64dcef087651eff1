#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/LightManager.h"
#include "math/Color.h"

class Material;
class Texture2D;

// The level's look: fog, ambient light, the default skybox, halo and flare strengths, and the
// level's light manager. Publishes fog to the device and the shader passes; a fog mode outside 1 to
// 3 (from a file or a script) publishes as no fog. Main thread only.
class RenderSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(RenderSettings, LevelGameManager, kRenderSettingsClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum FogMode
    {
        kFogLinear = 1,
        kFogExp = 2,
        kFogExp2 = 3,
    };

    RenderSettings(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    void ApplyFog() const;
    // The ambient colour, halved, into the device.
    void SetupAmbient() const;
    // The mode passes take when they set none: 0 with fog off or an unknown mode.
    int GetPublishedFogMode() const;
    float CalcFogFactor(float distance) const;

    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog);
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode);
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color);
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density);
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFogStart(float start);
    void SetLinearFogEnd(float end);
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& color);
    Material* GetSkyboxMaterial() const;
    void SetSkyboxMaterial(Material* material);
    // The global "_HaloFalloff": the level's halo texture, else the built-in radial falloff.
    void SetupHaloTexture() const;
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    // Moves the brightness and size of every light's halo.
    void SetHaloStrength(float strength);
    // Moves the brightness of every light's flare.
    void SetFlareStrength(float strength);
    // What every loaded light, active or not, hands to the halo and flare managers.
    static void UpdateAllLightsHaloAndFlare();

    LightManager& GetLightManager() { return m_LightManager; }

protected:
    ~RenderSettings() override {}

private:
    bool m_Fog = false;
    ColorRGBAf m_FogColor { 0.5F, 0.5F, 0.5F, 1 };
    int m_FogMode = kFogExp2;
    float m_FogDensity = 0.01F;
    float m_LinearFogStart = 0;
    float m_LinearFogEnd = 300;
    ColorRGBAf m_AmbientLight { 0.2F, 0.2F, 0.2F, 1 };
    PPtr<Material> m_SkyboxMaterial;
    float m_HaloStrength = 0.5F;
    float m_FlareStrength = 1;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
    LightManager m_LightManager;
};

// The level's render settings, null when none is loaded.
RenderSettings* GetRenderSettingsPtr();
