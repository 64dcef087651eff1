/*
 * Checks how sampler settings are clamped and when a change is passed on to the device. The
 * anisotropy mode and its limits are global, so the tests that change them put back mode 1 and the
 * range 1 to 16 at their end for those that run later.
 */
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/tests/RecordingTextureDevice.h"
#include "Runtime/Graphics/tests/TextureTestObjects.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

TEST(TextureSettings, EffectiveAnisotropyFollowsTheLimitMode)
{
    struct Case
    {
        int limitMode, filterMode, aniso, expected;
    };
    // Mode 1 holds the texture's own value within 1 to 16, so 0 gives 1 and 20 gives 16. Mode 2
    // raises 4 to 9 but leaves 0 at 1. Mode 0, or filter mode 0, gives 1 whatever was asked.
    const Case cases[] = { { 1, 1, 0, 1 }, { 2, 1, 0, 1 }, { 2, 1, 4, 9 }, { 1, 1, 20, 16 },
                           { 2, 0, 4, 1 }, { 0, 2, 8, 1 }, { 1, 2, 3, 3 } };
    for (const Case& c : cases)
    {
        Texture::SetAnisoLimit(c.limitMode);
        TextureSettings settings;
        settings.m_FilterMode = c.filterMode;
        settings.m_Aniso = c.aniso;
        EXPECT_EQ(settings.EffectiveAniso(), c.expected) << c.limitMode << "/" << c.filterMode << "/" << c.aniso;
    }
    Texture::SetAnisoLimit(1);
}

TEST(TextureSettings, ConsistencyClampsModes)
{
    TextureSettings settings;
    settings.m_FilterMode = 7;
    settings.m_WrapMode = -2;
    settings.CheckConsistency();
    EXPECT_EQ(settings.m_FilterMode, 2);
    EXPECT_EQ(settings.m_WrapMode, 0);
}

TEST(Texture, SettersReachTheDeviceOnlyOnChange)
{
    RecordingTextureDevice device;
    TestTexture texture;
    texture->SetFilterMode(2);
    texture->SetFilterMode(2);
    texture->SetWrapMode(0); // already repeat
    texture->SetWrapMode(1);
    // Four calls but two records: repeating a value, or setting the one already held, sends
    // nothing.
    ASSERT_EQ(device.params.size(), 2u);
    EXPECT_EQ(device.params[0].filterMode, 2);
    EXPECT_EQ(device.params[1].wrapMode, 1);
    EXPECT_EQ(device.params[1].textureID, texture->GetTextureID());
}

TEST(Texture, AnisoLimitReappliesEveryTexture)
{
    RecordingTextureDevice device;
    TestTexture first, second;
    Texture::SetAnisoLimit(2);
    // One record for each of the two living textures; setting the same mode again adds none.
    EXPECT_EQ(device.params.size(), 2u);
    Texture::SetAnisoLimit(2);
    EXPECT_EQ(device.params.size(), 2u);
    Texture::SetAnisoLimit(1);
}

TEST(Texture, AnisoLimitsOutsideTheirRangeAreReported)
{
    LogCapture log;
    // Both values are out of range. They are logged but still stored as given, not clamped, as the
    // getter shows.
    SetGlobalAnisoLimits(0, 17);
    EXPECT_TRUE(log.Contains("gUserMinAniso < 1"));
    EXPECT_TRUE(log.Contains("gUserMaxAniso > 16"));
    int minimum, maximum;
    GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 17);
    SetGlobalAnisoLimits(1, 16);
}

TEST(Texture, TextureIdentifiersAreDistinct)
{
    TestTexture first, second;
    EXPECT_NE(first->GetTextureID(), second->GetTextureID());
    EXPECT_GT(first->GetTextureID(), 0);
}
