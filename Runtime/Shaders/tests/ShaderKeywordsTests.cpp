/*
 * Checks how keyword names turn into numbers and how a ShaderKeywordSet keeps those numbers as
 * bits. The name table outlives a single test, so the fixture clears it before and after;
 * otherwise names added by one test would shift the numbers in the next. The two parts meet at 64,
 * which the table returns for a name it has no room for and which the set ignores.
 */
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

namespace
{
    class ShaderKeywords : public ::testing::Test
    {
    protected:
        void SetUp() override { CleanupShaderKeywords(); }
        void TearDown() override { CleanupShaderKeywords(); }
    };

    TEST_F(ShaderKeywords, BuiltinNamesComeFirstAndNewNamesFollow)
    {
        EXPECT_EQ(0, GetShaderKeywordIndex("SPOT"));
        EXPECT_EQ(13, GetShaderKeywordIndex("LIGHTMAP_ON"));
        EXPECT_EQ(18, GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON"));
        EXPECT_EQ(19, GetShaderKeywordIndex("MY_KEYWORD"));
        EXPECT_EQ(20, GetShaderKeywordIndex("spot")); // case-sensitive: a new name
        EXPECT_EQ(19, GetShaderKeywordIndex("MY_KEYWORD"));
    }

    TEST_F(ShaderKeywords, FullTableRefusesNewNamesWithAMessageOncePerName)
    {
        // The built-in names hold 0 to 18, so K19 to K63 fill the 45 places left.
        for (int i = 19; i < kShaderKeywordCount; ++i)
            ASSERT_EQ(i, GetShaderKeywordIndex("K" + std::to_string(i)));
        LogCapture log;
        EXPECT_EQ(64, GetShaderKeywordIndex("ONE_TOO_MANY"));
        EXPECT_EQ(64, GetShaderKeywordIndex("ONE_TOO_MANY"));
        EXPECT_EQ(63, GetShaderKeywordIndex("K63"));
        EXPECT_EQ(64, GetShaderKeywordIndex("TWO_TOO_MANY"));
        // Still silent after another name was refused, so more than the last refused name is
        // remembered.
        EXPECT_EQ(64, GetShaderKeywordIndex("ONE_TOO_MANY"));
        ASSERT_EQ(2u, log.Count());
        EXPECT_EQ("Maximum number (64) of shader keywords exceeded, keyword ONE_TOO_MANY will be ignored.",
                  log.Entries()[0].message);
        EXPECT_EQ("Runtime/Shaders/ShaderKeywords", log.Entries()[0].file);
        EXPECT_EQ("Maximum number (64) of shader keywords exceeded, keyword TWO_TOO_MANY will be ignored.",
                  log.Entries()[1].message);

        // A fresh table forgets what it turned away.
        CleanupShaderKeywords();
        for (int i = 19; i < kShaderKeywordCount; ++i)
            GetShaderKeywordIndex("K" + std::to_string(i));
        EXPECT_EQ(64, GetShaderKeywordIndex("ONE_TOO_MANY"));
        // Two messages from before the cleanup and one after it.
        EXPECT_EQ(3u, log.Count());
    }

    TEST_F(ShaderKeywords, SetIgnoresNumbersOutsideItsBits)
    {
        ShaderKeywordSet set;
        set.Enable(0);
        set.Enable(31);
        set.Enable(32);
        set.Enable(63);
        // Number n is bit n % 32 of word n / 32, so 0 and 31 fill the first word just as 32 and 63
        // fill the second.
        EXPECT_EQ(0x80000001u, set.bits[0]);
        EXPECT_EQ(0x80000001u, set.bits[1]);
        set.Enable(64);
        set.Enable(-1);
        set.Disable(64);
        EXPECT_FALSE(set.IsEnabled(64));
        EXPECT_FALSE(set.IsEnabled(-1));
        EXPECT_EQ(0x80000001u, set.bits[0]);
        EXPECT_EQ(0x80000001u, set.bits[1]);
        set.Disable(63);
        EXPECT_FALSE(set.IsEnabled(63));
        EXPECT_TRUE(set.IsEnabled(32));
    }
}
