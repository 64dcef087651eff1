/*
 * Holds the list of quality levels and the index of the one in use, and passes the current level's
 * values on to the texture code and to a resolution callback. After loading, the data is clamped,
 * the user's saved choice replaces the project's index and the texture limits are applied.
 * Switching levels saves the choice and may request a new resolution. The single-value setters
 * change just the current level in memory; those that go through Store then apply texture limits
 * or request a resolution when the passed value differs from the stored one.
 */
#include "Runtime/Misc/QualitySettings.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <algorithm>

namespace
{
    // Builds one default level from positional values; shadow projection 1 and maximum LOD level 0
    // are common to all of them. For "Good", 2, 2, 1, 2, 40 mean two pixel lights, shadows 2,
    // shadow resolution 1, two cascades and a shadow distance of 40.
    QualitySetting MakeLevel(const char* name, int pixelLights, int shadows, int shadowResolution, int cascades,
                             float shadowDistance, int blendWeights, int textureQuality, int aniso, int antiAliasing,
                             int vSync, bool softParticles, bool softVegetation, float lodBias)
    {
        QualitySetting level;
        level.name = name;
        level.pixelLightCount = pixelLights;
        level.shadows = shadows;
        level.shadowResolution = shadowResolution;
        level.shadowProjection = 1;
        level.shadowCascades = cascades;
        level.shadowDistance = shadowDistance;
        level.blendWeights = blendWeights;
        level.textureQuality = textureQuality;
        level.anisotropicTextures = aniso;
        level.antiAliasing = antiAliasing;
        level.vSyncCount = vSync;
        level.softParticles = softParticles;
        level.softVegetation = softVegetation;
        level.lodBias = lodBias;
        level.maximumLODLevel = 0;
        return level;
    }

    // Index of "Good" in DefaultLevels, counted from 0. The constructor, Reset and the fallback
    // for an empty list rely on it, so it must follow any change in the order of the levels.
    const int kGoodLevel = 3;

    const std::vector<QualitySetting>& DefaultLevels()
    {
        // Built on the first call and kept; callers copy from it, so changing a setting never
        // alters the defaults.
        static const std::vector<QualitySetting> levels = {
            MakeLevel("Fastest", 0, 0, 0, 1, 15, 1, 1, 0, 0, 0, false, false, 0.3F),
            MakeLevel("Fast", 0, 0, 0, 1, 20, 2, 0, 0, 0, 0, false, false, 0.4F),
            MakeLevel("Simple", 1, 1, 0, 1, 20, 2, 0, 1, 0, 0, false, false, 0.7F),
            MakeLevel("Good", 2, 2, 1, 2, 40, 2, 0, 1, 0, 1, false, true, 1.0F),
            MakeLevel("Beautiful", 3, 2, 2, 2, 70, 4, 0, 2, 2, 1, true, true, 1.5F),
            MakeLevel("Fantastic", 4, 2, 2, 4, 150, 4, 0, 2, 2, 1, true, true, 2.0F),
        };
        return levels;
    }

    // 1, 2 or 4: at most 1 is 1, 3 is 2, 4 and above are 4.
    int ClampToOneTwoFour(int value) { return value <= 1 ? 1 : (value == 3 ? 2 : std::min(value, 4)); }

    // Rounds down to 0, 2, 4 or 8 samples: 1 becomes 0, 3 becomes 2, 7 becomes 4 and 16 becomes 8.
    int ClampAntiAliasing(int value) { return value <= 1 ? 0 : (value < 4 ? 2 : (value < 8 ? 4 : 8)); }

    // Brings each numeric field into its range; name and the two flags need no check. Values
    // already in range stay as they are, so running it repeatedly over all levels changes nothing
    // further.
    void ClampLevel(QualitySetting& level)
    {
        level.pixelLightCount = std::max(level.pixelLightCount, 0);
        level.shadows = std::clamp(level.shadows, 0, 2);
        level.shadowResolution = std::clamp(level.shadowResolution, 0, 3);
        level.shadowProjection = std::clamp(level.shadowProjection, 0, 1);
        level.shadowCascades = ClampToOneTwoFour(level.shadowCascades);
        level.antiAliasing = ClampAntiAliasing(level.antiAliasing);
        level.shadowDistance = std::max(level.shadowDistance, 0.0F);
        level.blendWeights = ClampToOneTwoFour(level.blendWeights);
        level.textureQuality = std::clamp(level.textureQuality, 0, 3);
        level.anisotropicTextures = std::clamp(level.anisotropicTextures, 0, 3);
        level.vSyncCount = std::clamp(level.vSyncCount, 0, 2);
        level.lodBias = std::max(level.lodBias, 0.0F);
        level.maximumLODLevel = std::clamp(level.maximumLODLevel, 0, 7);
    }

    // One callback for the whole program, null until SetRequestResolutionCallback is called.
    QualitySettings::RequestResolutionCallback* s_RequestResolution = nullptr;

    // The level the user chose, kept across runs.
    const char* const kQualityPreference = "ZiruzGraphicsQuality";
}

// The order of these calls is the order of the fields in serialized data, so it must not be
// changed casually; vSyncCount comes after the flags here, unlike in MakeLevel.
template<class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(name, "name");
    transfer.Transfer(pixelLightCount, "pixelLightCount");
    transfer.Transfer(shadows, "shadows");
    transfer.Transfer(shadowResolution, "shadowResolution");
    transfer.Transfer(shadowProjection, "shadowProjection");
    transfer.Transfer(shadowCascades, "shadowCascades");
    transfer.Transfer(shadowDistance, "shadowDistance");
    transfer.Transfer(blendWeights, "blendWeights");
    transfer.Transfer(textureQuality, "textureQuality");
    transfer.Transfer(anisotropicTextures, "anisotropicTextures");
    transfer.Transfer(antiAliasing, "antiAliasing");
    transfer.Transfer(softParticles, "softParticles");
    transfer.Transfer(softVegetation, "softVegetation");
    // The two bools before this take less room than an int, so the stream is aligned before
    // vSyncCount.
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount");
    transfer.Transfer(lodBias, "lodBias");
    transfer.Transfer(maximumLODLevel, "maximumLODLevel");
    transfer.Align();
}

IMPLEMENT_CLASS(QualitySettings)
IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

QualitySettings::QualitySettings(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode), m_CurrentQuality(kGoodLevel), m_QualitySettings(DefaultLevels()),
      m_StrippedMaximumLODLevel(0)
{
}

template<class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    // The index comes before the list it points into, so it cannot be checked at this point;
    // AwakeAfterLoad does that once both are read.
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality");
    transfer.Transfer(m_QualitySettings, "m_QualitySettings");
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

// Restores the levels and the index in memory only: the saved user preference stays, and nothing
// is applied to the texture code.
void QualitySettings::Reset()
{
    GlobalGameManager::Reset();
    m_QualitySettings = DefaultLevels();
    m_CurrentQuality = kGoodLevel;
}

void QualitySettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // Must come before the index is clamped: with no levels the upper bound would be -1, below the
    // lower bound 0, which std::clamp does not allow.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(DefaultLevels()[kGoodLevel]);
    for (QualitySetting& level : m_QualitySettings)
        ClampLevel(level);
    // With three levels, an index of 5 becomes 2.
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, GetLevelCount() - 1);
}

void QualitySettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeAfterLoad(mode);
    // Loading does not check the data, and a file without levels would leave no current level.
    CheckConsistency();
    // The saved choice wins over the project's index, which serves as the default when nothing is
    // saved. It is clamped again because it may come from a longer list: a saved 5 with four
    // levels gives 3.
    m_CurrentQuality = std::clamp(PlayerPrefs::GetInt(kQualityPreference, m_CurrentQuality), 0, GetLevelCount() - 1);
    // With -1 there is no previous level to compare, so loading applies texture limits without
    // requesting a resolution.
    ApplySettings(-1, false);
}

std::vector<std::string> QualitySettings::GetLevelNames() const
{
    std::vector<std::string> names;
    for (const QualitySetting& level : m_QualitySettings)
        names.push_back(level.name);
    return names;
}

void QualitySettings::SetCurrentIndex(int index, bool applyExpensiveChanges)
{
    int previous = m_CurrentQuality;
    m_CurrentQuality = std::clamp(index, 0, GetLevelCount() - 1);
    // Saves the index after clamping, so an out-of-range request is not written to the
    // preferences.
    PlayerPrefs::SetInt(kQualityPreference, m_CurrentQuality);
    ApplySettings(previous, applyExpensiveChanges);
}

// Applies the texture limits on every call. A resolution is requested only if the caller allows
// expensive changes, previousIndex names an existing level, and anti-aliasing or vertical sync
// differs between the two levels.
void QualitySettings::ApplySettings(int previousIndex, bool applyExpensiveChanges)
{
    Texture::SetAnisoLimit(GetCurrent().anisotropicTextures);
    Texture::SetMasterTextureLimit(GetCurrent().textureQuality, true);
    if (!applyExpensiveChanges || previousIndex < 0 || previousIndex >= GetLevelCount())
        return;
    const QualitySetting& previous = m_QualitySettings[previousIndex];
    if (previous.antiAliasing != GetCurrent().antiAliasing || previous.vSyncCount != GetCurrent().vSyncCount)
        RequestResolution();
}

// Shared by setters of different fields through a pointer to member. It compares the value as
// passed, before clamping: if antiAliasing is 2, a request for 3 is stored, clamped back to 2 and
// still returns true.
template<class T>
bool QualitySettings::Store(T QualitySetting::*field, T value)
{
    if (Current().*field == value)
        return false;
    Current().*field = value;
    // Clamps the new value by the same rules as loaded data, so a blendWeights of 3 ends up as 2.
    CheckConsistency();
    return true;
}

void QualitySettings::SetBlendWeights(int value)
{
    if (Store(&QualitySetting::blendWeights, value))
        ApplySettings(-1, false);
}

void QualitySettings::SetMaximumLODLevel(int value)
{
    if (Store(&QualitySetting::maximumLODLevel, value))
        ApplySettings(-1, false);
}

void QualitySettings::SetLODBias(float value)
{
    if (Store(&QualitySetting::lodBias, value))
        ApplySettings(-1, false);
}

// Requests a resolution directly instead of going through ApplySettings, which would need a
// different previous level to notice the change.
void QualitySettings::SetAntiAliasing(int value)
{
    if (Store(&QualitySetting::antiAliasing, value))
        RequestResolution();
}

void QualitySettings::SetVSyncCount(int value)
{
    if (Store(&QualitySetting::vSyncCount, value))
        RequestResolution();
}

void QualitySettings::SetSoftVegetation(bool value) { Current().softVegetation = value; }

void QualitySettings::SetPixelLightCount(int value) { Current().pixelLightCount = value; }

// Clamps its own field without a consistency pass; 3 cascades become 2, and 4 is the most.
void QualitySettings::SetShadowCascades(int value) { Current().shadowCascades = ClampToOneTwoFour(value); }

void QualitySettings::SetShadowProjection(int value) { Current().shadowProjection = std::clamp(value, 0, 1); }

// A negative distance is stored as 0.
void QualitySettings::SetShadowDistance(float value) { Current().shadowDistance = std::max(value, 0.0F); }

void QualitySettings::SetRequestResolutionCallback(RequestResolutionCallback* callback)
{
    s_RequestResolution = callback;
}

void QualitySettings::RequestResolution()
{
    // Without a callback the request is dropped, not kept for later; the new values stay in the
    // level.
    if (s_RequestResolution != nullptr)
        s_RequestResolution();
}

QualitySettings& GetQualitySettings()
{
    // The cast is unchecked and relies on this context slot holding a QualitySettings.
    return static_cast<QualitySettings&>(GetManagerFromContext(ManagerContext::kQualitySettings));
}

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetManagerPtrFromContext(ManagerContext::kQualitySettings));
}
