/*
 * Checks how shader messages are collected and how tag names become numbers. The message tests
 * each fill a collection of their own, so they do not affect one another. The tag tests share one
 * global table, which their fixture empties before and after each test, because the ids they
 * expect count up from an empty table.
 */
#include "External/zudizider/Library/ShaderErrors.h"
#include "External/zudizider/Library/ShaderTags.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

using namespace ZudiziDer;

namespace
{
    TEST(ShaderErrors, OrderedByLineThenTextWithoutDuplicates)
    {
        ShaderErrors errors;
        AddShaderError(errors, "syntax error", 12, false);
        // The differing warning flag does not make this a new entry: line and text match the
        // previous one, so it is dropped and the five calls leave four entries.
        AddShaderError(errors, "syntax error", 12, true);
        AddShaderError(errors, "b", 13, false);
        AddShaderError(errors, "a", 13, false);
        AddShaderError(errors, "syntax error", -1, true);
        ASSERT_EQ(4u, errors.size());
        auto it = errors.begin();
        EXPECT_EQ(-1, it->line);
        ++it;
        EXPECT_EQ(12, it->line);
        EXPECT_FALSE(it->warning); // the first entry's flags stay
        EXPECT_TRUE(it->file.empty());
        ++it;
        EXPECT_EQ("a", it->message);
        ++it;
        EXPECT_EQ("b", it->message);
    }

    TEST(ShaderErrors, WarningsAloneAreNoErrorsAndPersistentEntriesSurviveClear)
    {
        ShaderErrors errors;
        EXPECT_FALSE(HasShaderErrors(errors));
        AddShaderError(errors, "just a warning", 1, true);
        EXPECT_FALSE(HasShaderErrors(errors));
        AddShaderError(errors, "kept", 2, false, true);
        AddShaderError(errors, "dropped", 3, false);
        EXPECT_TRUE(HasShaderErrors(errors));
        ClearShaderErrors(errors);
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("kept", errors.begin()->message);
    }

    class ShaderTags : public ::testing::Test
    {
    protected:
        void SetUp() override { CleanupShaderTags(); }
        void TearDown() override { CleanupShaderTags(); }
    };

    TEST_F(ShaderTags, IdsInOrderOfFirstUseCaseInsensitive)
    {
        EXPECT_EQ(0, GetShaderTagID("LightMode"));
        EXPECT_EQ(1, GetShaderTagID("Queue"));
        EXPECT_EQ(2, GetShaderTagID("RenderType"));
        EXPECT_EQ(0, GetShaderTagID("lightmode"));
        EXPECT_EQ(0, GetShaderTagID("LIGHTMODE"));
        EXPECT_EQ("LightMode", GetShaderTagName(0));
        EXPECT_EQ("<unknown tag>", GetShaderTagName(3));
        EXPECT_EQ("<unknown tag>", GetShaderTagName(-1));
        // Only ASCII letters fold.
        EXPECT_EQ(3, GetShaderTagID("\xC3\x84"));
        EXPECT_EQ(4, GetShaderTagID("\xC3\xA4"));
    }

    TEST_F(ShaderTags, FullTableRefusesNewNames)
    {
        for (int i = 0; i < kMaxShaderTags; ++i)
            ASSERT_EQ(i, GetShaderTagID("tag" + std::to_string(i)));
        // Capturing starts after the fill, so the single entry expected below belongs to the
        // refused name. Finding "TAG7" in the full table logs nothing, since it adds no name.
        LogCapture log;
        EXPECT_EQ(-1, GetShaderTagID("one more"));
        EXPECT_EQ(7, GetShaderTagID("TAG7"));
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Too many shader tags (4096), tag 'one more' is ignored", log.Entries()[0].message);
        EXPECT_EQ("<unknown tag>", GetShaderTagName(kMaxShaderTags));
    }
}
