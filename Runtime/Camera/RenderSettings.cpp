/*
 * Holds a scene's fog, ambient light, skybox, halo and flare settings and hands them to the
 * renderer. Fog is pushed to the device's built-in shader values when the settings are loaded and
 * again by the fog setters, whereas ambient light is sent only when a caller asks through
 * SetupAmbient. Halo and flare strengths take effect by having the lights set up their halos and
 * flares again.
 */
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "External/zudizider/Library/Runtime/ShaderState.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(RenderSettings)
IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

RenderSettings* GetRenderSettingsPtr()
{
    return static_cast<RenderSettings*>(GetManagerPtrFromContext(ManagerContext::kRenderSettings));
}

RenderSettings::RenderSettings(MemoryLabel memoryLabel, ObjectCreationMode mode) : LevelGameManager(memoryLabel, mode)
{
}

// Maps the field name m_Ambient to m_AmbientLight, the name that Transfer uses.
void RenderSettings::InitializeClass() { RegisterFieldNameConversion("RenderSettings", "m_Ambient", "m_AmbientLight"); }

template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Fog, "m_Fog", kMetaSimpleEditor);
    // Pads after the single bool so that the colour that follows starts on an aligned offset.
    // Names, order and this padding make up the stored format and have to stay in step with
    // existing data.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kMetaSimpleEditor);
    transfer.Transfer(m_FogMode, "m_FogMode", kMetaSimpleEditor);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kMetaSimpleEditor);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kMetaSimpleEditor);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kMetaSimpleEditor);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", kMetaSimpleEditor);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kMetaSimpleEditor);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
}

// Sets defaults in memory only; nothing reaches the device until ApplyFog runs. The skybox
// material, halo texture and spot cookie keep their values.
void RenderSettings::Reset()
{
    Super::Reset();
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5F, 0.5F, 0.5F, 1);
    m_FogMode = kFogExp2;
    m_FogDensity = 0.01F;
    m_LinearFogStart = 0;
    m_LinearFogEnd = 300;
    m_AmbientLight = ColorRGBAf(0.2F, 0.2F, 0.2F, 1);
    m_HaloStrength = 0.5F;
    m_FlareStrength = 1;
}

// Brings density and halo strength into 0 to 1, so a density of 1.5 becomes 1. The fog mode is not
// touched here; GetPublishedFogMode deals with values out of range.
void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0F, 1.0F);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0F, 1.0F);
}

void RenderSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    ApplyFog();
    SetupHaloTexture();
    if (GfxDevice* device = GetGfxDevicePtr())
        device->DisableLights(0);
    // Lights are refreshed here only when the settings did not come from disk.
    if ((mode & kAwakeDidLoadFromDisk) == 0)
        UpdateAllLightsHaloAndFlare();
}

void RenderSettings::SetHaloStrength(float strength)
{
    m_HaloStrength = strength;
    UpdateAllLightsHaloAndFlare();
}

void RenderSettings::SetFlareStrength(float strength)
{
    m_FlareStrength = strength;
    UpdateAllLightsHaloAndFlare();
}

// Searches the loaded objects for lights on each call, so its cost grows with the scene; a
// strength setter that is called every frame pays it every frame.
void RenderSettings::UpdateAllLightsHaloAndFlare()
{
    std::vector<Object*> lights;
    Object::FindAllDerivedObjectPointers(Light::kClassID, &lights, false);
    for (Object* light : lights)
    {
        static_cast<Light*>(light)->SetupHalo();
        static_cast<Light*>(light)->SetupFlare();
    }
}

void RenderSettings::SetupHaloTexture() const
{
    Texture2D* texture = m_HaloTexture;
    // Falls back to the built-in attenuation texture; if that is missing too, the global property
    // keeps what it had.
    if (texture == nullptr)
        texture = GetAttenuationTexture();
    if (texture != nullptr)
        SetGlobalTextureProperty("_HaloFalloff", *texture);
}

int RenderSettings::GetPublishedFogMode() const
{
    // The programs keep one variant per mode: an index past them would read beyond their table.
    if (!m_Fog || m_FogMode < kFogLinear || m_FogMode > kFogExp2)
        return 0;
    return m_FogMode;
}

void RenderSettings::ApplyFog() const
{
    if (GfxDevice* device = GetGfxDevicePtr())
    {
        BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
        // Fog start, end and density are each repeated in all four components, so a shader reads
        // the same number from whichever one it uses.
        const auto set = [&values](const char* name, float x, float y, float z, float w) {
            values.SetVector(FindBuiltinShaderParam(kBuiltinVectorParam, name), x, y, z, w);
        };
        set("ziruz_FogStart", m_LinearFogStart, m_LinearFogStart, m_LinearFogStart, m_LinearFogStart);
        set("ziruz_FogEnd", m_LinearFogEnd, m_LinearFogEnd, m_LinearFogEnd, m_LinearFogEnd);
        set("ziruz_FogDensity", m_FogDensity, m_FogDensity, m_FogDensity, m_FogDensity);
        // Converted at this point, so m_FogColor itself stays as it was set.
        const ColorRGBAf color = ColorToActiveSpace(m_FogColor);
        set("ziruz_FogColor", color.r, color.g, color.b, color.a);
    }
    // Outside the device check, so the mode is published even when no device exists. 0 stands for
    // no fog.
    ZudiziDer::SetSceneFogMode(GetPublishedFogMode());
}

// Sends half of each component, alpha included: when the colour space conversion changes nothing,
// the default (0.2, 0.2, 0.2, 1) goes out as (0.1, 0.1, 0.1, 0.5). The vertex-lit loop calls this
// for each pass record, so a new colour shows from the next draw on.
void RenderSettings::SetupAmbient() const
{
    const ColorRGBAf c = ColorToActiveSpace(m_AmbientLight);
    const float ambient[4] = { c.r * 0.5F, c.g * 0.5F, c.b * 0.5F, c.a * 0.5F };
    GetGfxDevice().SetAmbient(ambient);
}

// Gives the share of fog at a distance, from 0 for none towards 1 for full. With density 0.01, a
// distance of 100 gives 1 - exp(-1), about 0.63, and 200 gives 1 - exp(-4), about 0.98.
float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0;
    return 1.0F - std::exp(-(distance * distance * m_FogDensity * m_FogDensity));
}

Material* RenderSettings::GetSkyboxMaterial() const { return m_SkyboxMaterial; }

void RenderSettings::SetSkyboxMaterial(Material* material) { m_SkyboxMaterial = material; }

void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    ApplyFog();
}

// Stores the mode unchecked: a value outside the known range is kept in the field but published as
// 0, which turns fog off until a valid mode is set.
void RenderSettings::SetFogMode(int mode)
{
    m_FogMode = mode;
    ApplyFog();
}

void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
    m_FogColor = color;
    ApplyFog();
}

void RenderSettings::SetFogDensity(float density)
{
    m_FogDensity = density;
    ApplyFog();
}

void RenderSettings::SetLinearFogStart(float start)
{
    m_LinearFogStart = start;
    ApplyFog();
}

void RenderSettings::SetLinearFogEnd(float end)
{
    m_LinearFogEnd = end;
    ApplyFog();
}

void RenderSettings::SetAmbientLight(const ColorRGBAf& color)
{
    m_AmbientLight = color;
    ApplyFog();
}
