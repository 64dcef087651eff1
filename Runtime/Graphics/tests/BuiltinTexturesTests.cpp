/*
 * Checks the built-in textures by reading single bytes of their raw data, and the IDs that stand
 * in as defaults for texture dimensions. The fixture initializes the textures before each test and
 * cleans them up after it, so no test relies on another's.
 */
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <gtest/gtest.h>

namespace
{
    class BuiltinTextures : public testing::Test
    {
    protected:
        void SetUp() override { InitializeBuiltinTextures(); }
        void TearDown() override { CleanupBuiltinTextures(); }
    };
}

TEST_F(BuiltinTextures, LookupsHoldTheirFormulas)
{
    Texture2D* falloff = GetLightFalloffTexture();
    ASSERT_NE(falloff, nullptr);
    ASSERT_EQ(falloff->GetDataWidth(), 1024);
    struct Case
    {
        int x;
        uint8_t value;
    };
    const Case falloffCases[] = { { 0, 255 }, { 512, 19 }, { 1023, 0 } };
    for (const Case& c : falloffCases)
        EXPECT_EQ(falloff->GetRawImageData()[c.x], c.value) << c.x;
    EXPECT_EQ(falloff->GetSettings().m_WrapMode, 1);

    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    // The map is 64 wide, so this is the centre, (32, 32). The distance is squared and scaled by
    // 32: at (48, 32) it is (16 / 32)² = 0.25, and at the corner it is 2, which clamps to 0.
    EXPECT_EQ(attenuation->GetRawImageData()[32 * 64 + 32], 255);
    EXPECT_EQ(attenuation->GetRawImageData()[0], 0);
    // d = 0.25 at (48, 32): (1 - 0.25) x 255 rounds to 191.
    EXPECT_EQ(attenuation->GetRawImageData()[32 * 64 + 48], 191);
}

TEST_F(BuiltinTextures, NeutralTexturesAndDefaults)
{
    Texture2D* white = GetWhiteTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetDataWidth(), 4);
    // The last byte of the 4 × 4 image: pixel 15, fourth channel.
    EXPECT_EQ(white->GetRawImageData()[15 * 4 + 3], 255);
    EXPECT_EQ(white->GetSettings().m_Aniso, 0);
    EXPECT_EQ(white->GetHideFlags(), 13);
    EXPECT_NE(GetBlackTextureID(), 0);
    EXPECT_NE(GetBlackTextureID(), white->GetTextureID());
    EXPECT_EQ(GetDefaultTextureID(5), GetDefaultTextureID(2));
    EXPECT_NE(GetDefaultTextureID(2), 0);
    EXPECT_EQ(GetDefaultTextureID(1), 0);
    EXPECT_EQ(GetDefaultTextureID(3), 0); // no 3-D textures
    const int before = white->GetInstanceID();
    // Initializing again must keep the existing textures, which the unchanged instance ID shows.
    InitializeBuiltinTextures();
    EXPECT_EQ(GetWhiteTexture()->GetInstanceID(), before);
}
