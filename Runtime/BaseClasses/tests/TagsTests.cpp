/*
 * Tests the two-way tables between numbers and names for tags and layers: the built-in entries,
 * user entries read from lists, the lists written back, and the log output for duplicates and bad
 * indices. The tables are shared by the whole program and reached through static functions, so the
 * fixture rebuilds them around each test. Tests that expect a report open a LogCapture first and
 * then check the entries it collected.
 */
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

namespace
{
    class TagsTest : public testing::Test
    {
    protected:
        void SetUp() override { TagManager::RebuildNameMaps(); }
        // Rebuilding afterwards as well keeps user names from these tests out of whatever runs
        // next in the same program.
        void TearDown() override { TagManager::RebuildNameMaps(); }
        // Starts with all names empty, so a test fills in just the slots it is about.
        std::string layers[kLayerCount];
    };
}

TEST_F(TagsTest, BuiltInTagsAndLayersConvertBothWays)
{
    struct TagCase
    {
        int tag;
        const char* name;
    };
    const TagCase tags[] = { { 0, "Untagged" },   { 1, "Respawn" }, { 2, "Finish" },        { 3, "EditorOnly" },
                             { 5, "MainCamera" }, { 6, "Player" },  { 7, "GameController" } };
    for (const TagCase& c : tags)
    {
        EXPECT_EQ(c.name, TagManager::TagToString(c.tag));
        EXPECT_EQ(c.tag, TagManager::StringToTag(c.name));
    }
    EXPECT_EQ("", TagManager::TagToString(4)) << "tag 4 has no name";
    EXPECT_EQ(-1, TagManager::StringToTag("Enemy"));

    struct LayerCase
    {
        int layer;
        const char* name;
    };
    const LayerCase builtIn[] = { { 0, "Default" }, { 1, "TransparentFX" }, { 2, "Ignore Raycast" }, { 4, "Water" } };
    for (const LayerCase& c : builtIn)
    {
        EXPECT_EQ(c.name, TagManager::LayerToString(c.layer));
        EXPECT_EQ(c.layer, TagManager::StringToLayer(c.name));
    }
    for (int reserved : { 3, 5, 6, 7, 8, 31 })
        EXPECT_EQ("", TagManager::LayerToString(reserved));
    EXPECT_EQ(-1, TagManager::StringToLayer("Enemies"));
}

TEST_F(TagsTest, LayerIndexOutOfBoundsIsReported)
{
    // These are the nearest values on either side of the valid range 0 to 31.
    for (int layer : { 32, -1 })
    {
        // A new capture for each pass, so that the count of one entry applies to a single lookup.
        LogCapture log;
        EXPECT_EQ("", TagManager::LayerToString(layer));
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Layer index out of bounds", log.Entries()[0].message);
        EXPECT_EQ("Runtime/BaseClasses/Tags", log.Entries()[0].file);
        EXPECT_EQ(138, log.Entries()[0].line);
        EXPECT_EQ(kLogError, log.Entries()[0].mode);
    }
}

TEST_F(TagsTest, UserTagsAreNumberedFrom20000AndDuplicatesKeepTheBuiltIn)
{
    LogCapture log;
    // An entry's number is 20000 plus its position, so Enemy gets 20000 and Player 20001.
    TagManager::SetSerializedNames({ "Enemy", "Player", "", "" }, layers);
    EXPECT_EQ(20000, TagManager::StringToTag("Enemy"));
    EXPECT_EQ(6, TagManager::StringToTag("Player"));
    // The two directions disagree for a duplicate: number 20001 still gives Player, while the name
    // Player leads to the built-in 6.
    EXPECT_EQ("Player", TagManager::TagToString(20001));
    EXPECT_EQ(20002, TagManager::StringToTag("")) << "the first empty entry names a tag";
    EXPECT_EQ("", TagManager::TagToString(20003));
    ASSERT_EQ(1u, log.Count()) << "further empty entries are ignored silently";
    EXPECT_EQ("Default GameObject Tag: Player already registered", log.Entries()[0].message);
    EXPECT_EQ(55, log.Entries()[0].line);
    EXPECT_EQ(kLogInfo, log.Entries()[0].mode);
}

TEST_F(TagsTest, OnlyUserLayersAreReadAndDuplicatesAreReported)
{
    // Slot 3 lies below the first user layer, 8, so its name must be ignored when the list is
    // read.
    layers[3] = "Reserved";
    layers[8] = "Enemies";
    layers[9] = "Enemies";
    layers[10] = "Water";
    LogCapture log;
    TagManager::SetSerializedNames({}, layers);
    EXPECT_EQ("", TagManager::LayerToString(3));
    EXPECT_EQ(-1, TagManager::StringToLayer("Reserved"));
    EXPECT_EQ("Enemies", TagManager::LayerToString(8));
    EXPECT_EQ(8, TagManager::StringToLayer("Enemies"));
    EXPECT_EQ("Enemies", TagManager::LayerToString(9)) << "the name table keeps the first, the index keeps its name";
    // Layer 10 was given this name too, but the lookup stays with the built-in layer 4.
    EXPECT_EQ(4, TagManager::StringToLayer("Water"));
    EXPECT_TRUE(log.Contains("Default GameObject BitMask: Enemies already registered"));
    EXPECT_TRUE(log.Contains("Default GameObject BitMask: Water already registered"));
    for (const LogCapture::Entry& e : log.Entries())
        EXPECT_EQ(157, e.line);
}

TEST_F(TagsTest, RegisteringANamedLayerTwiceKeepsTheOldName)
{
    LogCapture log;
    TagManager::RegisterLayer(0, "Floor");
    EXPECT_EQ("Default", TagManager::LayerToString(0));
    // Only the number-to-name direction refuses the second registration; the new name is still
    // entered and leads to layer 0.
    EXPECT_EQ(0, TagManager::StringToLayer("Floor"));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Default GameObject BitMask for name: Floor already registered", log.Entries()[0].message);
    EXPECT_EQ(162, log.Entries()[0].line);
}

// An empty name is added only if the list does not already end with one, so reading and writing a
// list again does not make it grow: { "Enemy" } gains one, { "Enemy", "" } stays as it is.
TEST_F(TagsTest, WrittenTagListsAlwaysEndWithAnEmptyName)
{
    struct Case
    {
        std::vector<std::string> read;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        { {}, { "" } },
        { { "Enemy" }, { "Enemy", "" } },
        { { "Enemy", "" }, { "Enemy", "" } },
        { { "Enemy", "Boss", "" }, { "Enemy", "Boss", "" } },
    };
    for (const Case& c : cases)
    {
        // Each call replaces the user tags of the case before it; otherwise the earlier names
        // would show up in the written list.
        TagManager::SetSerializedNames(c.read, layers);
        std::vector<std::string> tags;
        std::string written[kLayerCount];
        TagManager::GetSerializedNames(tags, written);
        EXPECT_EQ(c.written, tags);
        // The built-in layers are written out even though the list read in left their slots empty.
        EXPECT_EQ("Default", written[0]);
        EXPECT_EQ("Water", written[4]);
    }
}

TEST_F(TagsTest, DuplicateTagNumberIsReported)
{
    LogCapture log;
    TagManager::RegisterTag(1, "Spawn");
    EXPECT_EQ("Respawn", TagManager::TagToString(1));
    // As with layers, the number keeps its first name while the second name is still accepted as
    // another way to find tag 1.
    EXPECT_EQ(1, TagManager::StringToTag("Spawn"));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Default GameObject Tag for name: Spawn already registered", log.Entries()[0].message);
    EXPECT_EQ(58, log.Entries()[0].line);
}
