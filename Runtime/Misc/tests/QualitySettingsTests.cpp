/*
 * Tests the quality levels: their defaults, stored layout, range checks and effects outside the
 * object. The fixture gives each test a freshly reset object and counts the requests to recreate
 * the display surface through a callback. Reloaded sends that object through writing, reading and
 * the load steps, to show what survives storage. The preference key, the callback and the texture
 * limits are shared by the whole process. The fixture clears the first two before and after each
 * test, while the texture limits keep whatever was applied last.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/TransferUtility.h"
#include <gtest/gtest.h>

namespace
{
    // Lives outside the fixture because the callback is a lambda that captures nothing.
    int s_ResolutionRequests = 0;
    // The key under which SetCurrentIndex keeps the chosen level and from which a load takes it
    // back.
    const char* const kPreference = "ZiruzGraphicsQuality";

    class QualitySettingsTest : public testing::Test
    {
    protected:
        QualitySettingsTest()
        {
            s_ResolutionRequests = 0;
            // The preferences are never written to disk here: each test starts without the key.
            PlayerPrefs::DeleteKey(kPreference);
            QualitySettings::SetRequestResolutionCallback([] { ++s_ResolutionRequests; });
            m_Settings = ProduceTyped<QualitySettings>();
            // Gives the six default levels with index 3 current, the state the tests start from.
            m_Settings->Reset();
        }
        ~QualitySettingsTest() override
        {
            // Taken away first, so that nothing after this test reaches the counter.
            QualitySettings::SetRequestResolutionCallback(nullptr);
            Object::DestroyAndUnregister(m_Settings);
            PlayerPrefs::DeleteKey(kPreference);
        }
        // Written and read back into a new object, then checked and awoken as the loader does.
        QualitySettings* Reloaded()
        {
            // The caller owns the returned object and has to destroy it. The level it ends up on
            // can come from the preference instead of the buffer.
            dynamic_array<uint8_t> buffer;
            WriteObjectToVector(*m_Settings, buffer);
            QualitySettings* loaded = ProduceTyped<QualitySettings>();
            ReadObjectFromVector(*loaded, buffer);
            loaded->CheckConsistency();
            loaded->AwakeAfterLoad(kAwakeDidLoadFromDisk);
            return loaded;
        }

        QualitySettings* m_Settings;
    };
}

TEST_F(QualitySettingsTest, DefaultsAreSixLevelsWithGoodCurrent)
{
    EXPECT_EQ(m_Settings->GetLevelNames(),
              (std::vector<std::string> { "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic" }));
    // Indices count from 0, so 3 is the fourth name, "Good".
    EXPECT_EQ(m_Settings->GetCurrentIndex(), 3);
    const QualitySetting& good = m_Settings->GetCurrent();
    EXPECT_EQ(good.pixelLightCount, 2);
    EXPECT_EQ(good.shadowCascades, 2);
    EXPECT_EQ(good.vSyncCount, 1);
    EXPECT_TRUE(good.softVegetation);
    EXPECT_FALSE(good.softParticles);
    EXPECT_FLOAT_EQ(m_Settings->GetShadowDistance(), 40.0F);
    // With false as second argument the switch takes effect but does not ask for a new display
    // surface.
    m_Settings->SetCurrentIndex(5, false);
    EXPECT_EQ(m_Settings->GetCurrent().shadowCascades, 4);
    EXPECT_FLOAT_EQ(m_Settings->GetCurrent().lodBias, 2.0F);
    m_Settings->SetCurrentIndex(0, false);
    EXPECT_EQ(m_Settings->GetCurrent().textureQuality, 1);
}

TEST_F(QualitySettingsTest, StoredInTheOrderOfTheDataFiles)
{
    TypeTree tree;
    GenerateTypeTree(*m_Settings, tree);
    // The versions and the order of names below describe the stored format, so adding, moving or
    // renaming a field has to be matched here.
    EXPECT_EQ(tree.m_Version, 5);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    EXPECT_EQ(names,
              (std::vector<std::string> { "m_CurrentQuality", "m_QualitySettings", "m_StrippedMaximumLODLevel" }));
    // The list's "Array", whose "data" is one level.
    const TypeTree& level = std::next(tree.m_Children.begin())->m_Children.front().m_Children.back();
    EXPECT_EQ(level.m_Type, "QualitySetting");
    EXPECT_EQ(level.m_Version, 2);
    names.clear();
    for (const TypeTree& child : level.m_Children)
        names.push_back(child.m_Name);
    EXPECT_EQ(names, (std::vector<std::string> {
                         "name", "pixelLightCount", "shadows", "shadowResolution", "shadowProjection", "shadowCascades",
                         "shadowDistance", "blendWeights", "textureQuality", "anisotropicTextures", "antiAliasing",
                         "softParticles", "softVegetation", "vSyncCount", "lodBias", "maximumLODLevel" }));

    m_Settings->SetCurrentIndex(4, false);
    // A value set by hand shows that the levels themselves are stored and not filled in again from
    // the defaults.
    m_Settings->SetLODBias(0.9F);
    QualitySettings* loaded = Reloaded();
    // SetCurrentIndex(4) also wrote the preference, so the stored index and the preference agree
    // here.
    EXPECT_EQ(loaded->GetCurrentIndex(), 4);
    EXPECT_EQ(loaded->GetCurrent().name, "Beautiful");
    EXPECT_FLOAT_EQ(loaded->GetCurrent().lodBias, 0.9F);
    EXPECT_EQ(loaded->GetCurrent().antiAliasing, 2);
    Object::DestroyAndUnregister(loaded);
}

// Does without the fixture. A preference left behind could not change the result: with a single
// level, each index is clamped to 0.
TEST(QualitySettingsData, AnEmptyListBecomesOneGoodLevelAndTheIndexIsClamped)
{
    QualitySettings* settings = ProduceTyped<QualitySettings>();
    // An empty stored list with an index far outside it: current 9, no levels, stripped 0.
    dynamic_array<uint8_t> buffer;
    // Writes each word as four bytes, lowest first: 9 becomes 9, 0, 0, 0. The twelve bytes are the
    // current index, the number of levels and the stripped LOD level.
    for (int32_t word : { 9, 0, 0 })
        for (int i = 0; i < 4; ++i)
            buffer.push_back(uint8_t(uint32_t(word) >> (8 * i)));
    ReadObjectFromVector(*settings, buffer);
    // Reading alone repairs nothing; the list is still empty until the load steps below have run.
    EXPECT_EQ(settings->GetLevelCount(), 0);
    settings->CheckConsistency();
    settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    EXPECT_EQ(settings->GetLevelNames(), std::vector<std::string> { "Good" });
    EXPECT_EQ(settings->GetCurrentIndex(), 0);
    // The level that was put in has the values of the default "Good" level, not zeros.
    EXPECT_EQ(settings->GetCurrent().pixelLightCount, 2);
    EXPECT_FLOAT_EQ(settings->GetShadowDistance(), 40.0F);
    Object::DestroyAndUnregister(settings);
}

TEST_F(QualitySettingsTest, OutOfRangeValuesAreClamped)
{
    struct Case
    {
        int given;
        int antiAliasing;
        // Also the value expected for the blend weights, which follow the same steps.
        int cascades;
    };
    // Anti-aliasing snaps down to 0, 2, 4 or 8; cascades and blend weights to 1, 2 or 4.
    const Case cases[] = { { -3, 0, 1 }, { 0, 0, 1 }, { 1, 0, 1 }, { 2, 2, 2 }, { 3, 2, 2 },
                           { 4, 4, 4 },  { 6, 4, 4 }, { 7, 4, 4 }, { 8, 8, 4 }, { 100, 8, 4 } };
    // For example, 7 gives anti-aliasing 4 and cascades 4, while 100 gives 8 and 4. A negative
    // value such as -3 ends at the lowest step, 0 and 1.
    for (const Case& c : cases)
    {
        m_Settings->SetAntiAliasing(c.given);
        m_Settings->SetBlendWeights(c.given);
        m_Settings->SetShadowCascades(c.given);
        EXPECT_EQ(m_Settings->GetCurrent().antiAliasing, c.antiAliasing) << c.given;
        EXPECT_EQ(m_Settings->GetCurrent().blendWeights, c.cascades) << c.given;
        EXPECT_EQ(m_Settings->GetCurrent().shadowCascades, c.cascades) << c.given;
    }
    // Each value lies outside its range and must land on the nearest end: projection 7 becomes 1,
    // LOD level 12 becomes 7, and the negative ones become 0.
    m_Settings->SetShadowDistance(-5.0F);
    m_Settings->SetShadowProjection(7);
    m_Settings->SetMaximumLODLevel(12);
    m_Settings->SetVSyncCount(-1);
    m_Settings->SetLODBias(-2.0F);
    EXPECT_EQ(m_Settings->GetShadowDistance(), 0.0F);
    EXPECT_EQ(m_Settings->GetCurrent().shadowProjection, 1);
    EXPECT_EQ(m_Settings->GetCurrent().maximumLODLevel, 7);
    EXPECT_EQ(m_Settings->GetCurrent().vSyncCount, 0);
    EXPECT_EQ(m_Settings->GetCurrent().lodBias, 0.0F);
    // Six levels allow the indices 0 to 5, so 9 becomes 5 and -2 becomes 0.
    m_Settings->SetCurrentIndex(9, false);
    EXPECT_EQ(m_Settings->GetCurrentIndex(), 5);
    m_Settings->SetCurrentIndex(-2, false);
    EXPECT_EQ(m_Settings->GetCurrentIndex(), 0);
}

TEST_F(QualitySettingsTest, OnlyAntiAliasingAndVSyncRecreateTheDisplaySurface)
{
    m_Settings->SetLODBias(1.7F);
    m_Settings->SetBlendWeights(4);
    m_Settings->SetMaximumLODLevel(2);
    EXPECT_EQ(s_ResolutionRequests, 0);
    m_Settings->SetAntiAliasing(4);
    // The same value again makes no request. The count goes to 1 with the first call, stays there,
    // and reaches 2 when the vSync count changes from 1 to 2.
    m_Settings->SetAntiAliasing(4);
    m_Settings->SetVSyncCount(2);
    EXPECT_EQ(s_ResolutionRequests, 2);

    // Level switches: Good → Beautiful changes anti-aliasing; Beautiful → Fantastic changes neither.
    m_Settings->Reset();
    // Cleared after Reset, so only the level switches below are counted.
    s_ResolutionRequests = 0;
    m_Settings->SetCurrentIndex(4, false);
    EXPECT_EQ(s_ResolutionRequests, 0);
    // Goes back to "Good" so that the next line repeats the same change, this time with requests
    // allowed.
    m_Settings->SetCurrentIndex(3, false);
    m_Settings->SetCurrentIndex(4, true);
    EXPECT_EQ(s_ResolutionRequests, 1);
    m_Settings->SetCurrentIndex(5, true);
    EXPECT_EQ(s_ResolutionRequests, 1);
    // Without a screen there is nothing to recreate.
    QualitySettings::SetRequestResolutionCallback(nullptr);
    m_Settings->SetCurrentIndex(0, true);
}

// The level a switch chose is kept in the preferences, clamped, and a load takes it back: the
// stored current level counts only while there is no preference.
TEST_F(QualitySettingsTest, TheChosenLevelIsKeptInThePreferences)
{
    // The index is clamped before it is kept: 9 is stored as 5.
    m_Settings->SetCurrentIndex(9, false);
    EXPECT_EQ(PlayerPrefs::GetInt(kPreference, -1), 5);
    m_Settings->SetCurrentIndex(1, false);
    EXPECT_EQ(PlayerPrefs::GetInt(kPreference, -1), 1);

    // The object written in each case has 1 as its current level, so a result of 4, 0 or 5 can
    // only come from the preference.
    const struct
    {
        bool hasPreference;
        int preference;
        int loaded;
    } cases[] = { { false, 0, 1 }, { true, 4, 4 }, { true, -2, 0 }, { true, 17, 5 } };
    for (const auto& c : cases)
    {
        // Also removes the 1 written by the last switch, without which the first case would have a
        // preference.
        PlayerPrefs::DeleteKey(kPreference);
        if (c.hasPreference)
            PlayerPrefs::SetInt(kPreference, c.preference);
        QualitySettings* loaded = Reloaded();
        EXPECT_EQ(loaded->GetCurrentIndex(), c.loaded) << c.hasPreference << " " << c.preference;
        Object::DestroyAndUnregister(loaded);
    }
}

// Every level hands its anisotropy mode and master texture limit to the textures.
TEST_F(QualitySettingsTest, TheCurrentLevelSetsTheTexturesAnisotropyAndMasterLimit)
{
    const struct
    {
        // The master limit matches the level's texture quality: 1 for level 0, which has texture
        // quality 1.
        int level, aniso, masterLimit;
    } cases[] = { { 0, 0, 1 }, { 4, 2, 0 }, { 2, 1, 0 }, { 0, 0, 1 }, { 3, 1, 0 } };
    // Level 0 comes up twice, the second time after higher levels, so the limits have to move in
    // both directions.
    for (const auto& c : cases)
    {
        m_Settings->SetCurrentIndex(c.level, false);
        EXPECT_EQ(Texture::GetAnisoLimit(), c.aniso) << c.level;
        EXPECT_EQ(Texture::GetMasterTextureLimit(), c.masterLimit) << c.level;
    }
    QualitySettings* loaded = Reloaded();
    // This other object sets the shared limit to 1, while m_Settings still stands at level 3,
    // whose limit is 0. Applying m_Settings must bring the 0 back.
    loaded->SetCurrentIndex(0, false);
    m_Settings->ApplySettings(-1, false);
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 0) << "applying a level hands over its values again";
    Object::DestroyAndUnregister(loaded);
}
