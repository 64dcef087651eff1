/*
 * Checks the table of texture identifiers that LightmapSettings gives for its lightmaps, and how
 * appending behaves at the limit of 254. Both tests work on a new settings object and one shared
 * texture, so an identifier equal to the texture's marks a filled element and 0 an empty one.
 */
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>

namespace
{
    class LightmapSettingsTests : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Settings = ProduceTyped<LightmapSettings>();
            m_Settings->Reset();
            m_Settings->AwakeAfterLoad(kAwakeDefault);
            m_Texture = ProduceTyped<Texture2D>();
            m_Texture->Reset();
        }

        void TearDown() override
        {
            Object::DestroyAndUnregister(m_Settings);
            Object::DestroyAndUnregister(m_Texture);
        }

        // count lightmaps, each with the test's texture as its main lightmap.
        std::vector<LightmapData> Lightmaps(int count)
        {
            // The elements start with no textures, and only the main lightmap is set below, so the
            // other slots should read 0.
            std::vector<LightmapData> lightmaps(static_cast<size_t>(count));
            for (LightmapData& data : lightmaps)
                data.m_Lightmap = m_Texture;
            return lightmaps;
        }

        LightmapSettings* m_Settings = nullptr;
        Texture2D* m_Texture = nullptr;
    };
}

// Each lightmap gives its textures' device identifiers; a reference that resolves to nothing, the
// third slot and an index past the list give 0.
TEST_F(LightmapSettingsTests, TextureIdentifierTable)
{
    EXPECT_EQ(m_Settings->GetLightmapTextureIDCount(), 0);
    std::vector<LightmapData> lightmaps = Lightmaps(2);
    lightmaps[1].m_IndirectLightmap.SetInstanceID(987654321); // no such object
    m_Settings->SetLightmaps(lightmaps);
    ASSERT_EQ(m_Settings->GetLightmapTextureIDCount(), 2);
    // If the texture's own identifier were 0, the checks below could not tell a filled slot from
    // an empty one.
    ASSERT_NE(m_Texture->GetTextureID(), 0);
    for (int index = 0; index < 2; ++index)
    {
        const LightmapSettings::TextureIDs ids = m_Settings->GetLightmapTextureIDs(index);
        EXPECT_EQ(ids.ids[0], m_Texture->GetTextureID()) << index;
        EXPECT_EQ(ids.ids[1], 0) << index;
        EXPECT_EQ(ids.ids[2], 0) << index;
    }
    // The first index past the two lightmaps, one far past them, and a negative one.
    for (const int index : { 2, 254, -1 })
    {
        const LightmapSettings::TextureIDs ids = m_Settings->GetLightmapTextureIDs(index);
        // The bitwise or is 0 only when all three identifiers are.
        EXPECT_EQ(ids.ids[0] | ids.ids[1] | ids.ids[2], 0) << index;
    }
}

// Appending keeps at most 254 lightmaps filled: the list grows by all that was offered, the ones past
// the limit empty, and the error names the numbers.
TEST_F(LightmapSettingsTests, AppendStopsAtTheLimit)
{
    struct Case
    {
        int current, offered, kept;
    };
    // 250 + 4 fills the list exactly and logs nothing; 250 + 10 has room for 254 - 250 = 4; a full
    // list keeps none.
    const Case cases[] = { { 250, 4, 4 }, { 250, 10, 4 }, { 254, 3, 0 }, { 0, 5, 5 } };
    for (const Case& c : cases)
    {
        std::vector<LightmapData> existing(static_cast<size_t>(c.current));
        // Replaces the list left by the case before, so the cases do not depend on their order.
        m_Settings->SetLightmaps(existing);
        // Capturing starts after the list is set, so only messages from the append are counted.
        LogCapture log;
        m_Settings->AppendLightmaps(Lightmaps(c.offered));
        ASSERT_EQ(m_Settings->GetLightmaps().size(), size_t(c.current + c.offered)) << c.current << " + " << c.offered;
        EXPECT_EQ(m_Settings->GetLightmapTextureIDCount(), c.current + c.offered);
        // For 250 + 10 the list has 260 elements: 250 to 253 give the texture, 254 to 259 give 0.
        for (int i = c.current; i < c.current + c.offered; ++i)
            EXPECT_EQ(m_Settings->GetLightmapTextureIDs(i).ids[0],
                      i < c.current + c.kept ? m_Texture->GetTextureID() : 0)
                << "element " << i << " of " << c.current << " + " << c.offered;
        if (c.kept == c.offered)
            EXPECT_EQ(log.Count(), 0U);
        else
        {
            ASSERT_EQ(log.Count(), 1U);
            EXPECT_EQ(log.Entries()[0].message,
                      "Can't append " + std::to_string(c.offered) +
                          " lightmaps, since that would exceed the 254 lightmaps limit. Appending only " +
                          std::to_string(c.kept) +
                          " lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.");
        }
    }
}
