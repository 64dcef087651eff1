/*
 * Pins down the helpers that join and split paths, handle extensions, test whether one path lies
 * under another and convert backslashes. Tables pair inputs with expected results, mostly at the
 * edges: empty strings, leading and trailing separators, and dots or slashes in unusual places.
 */
#include "Runtime/Utilities/PathNameUtility.h"
#include <gtest/gtest.h>

TEST(PathNameUtility, AppendPathNameKeepsOneSeparatorAtTheJoint)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* expected;
    };
    // An empty side adds no separator, so "a" with "" stays "a". A separator on both sides of the
    // joint becomes one, so "/" with "/" gives "/".
    const Case
        cases
            [] = {
                { "a/", "/b", "a/b" }, { "a", "b", "a/b" },  { "", "b", "b" },
                { "a/", "b", "a/b" },  { "a", "/b", "a/b" }, { "a", "", "a" },
                { "", "", "" },        { "/", "/", "/" },    { "a//", "b", "a//b" }, // only the joint is looked at
            };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, AppendPathName(c.a, c.b)) << '"' << c.a << "\" + \"" << c.b << '"';
    EXPECT_EQ("a\\b", AppendPathNameWithSeparator("a\\", "\\b", '\\'));
}

TEST(PathNameUtility, ExtensionsBelongToTheLastComponent)
{
    struct Case
    {
        const char* path;
        const char* extension;
        const char* withoutExtension;
    };
    // The dot in docs.old/readme comes before the last slash and does not count. Only the last dot
    // splits, so x/y.tar.gz loses just gz. A leading dot splits as well: .hidden is all extension
    // and leaves an empty name.
    const Case cases[] = {
        { "docs.old/readme", "", "docs.old/readme" },
        { "x/y.tar.gz", "gz", "x/y.tar" },
        { "file.", "", "file" },
        { "noext", "", "noext" },
        { ".hidden", "hidden", "" },
        { "", "", "" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.extension, GetPathNameExtension(c.path)) << c.path;
        EXPECT_EQ(c.withoutExtension, DeletePathNameExtension(c.path)) << c.path;
    }
    // The function supplies the dot itself, and leaves it out when the extension is empty.
    EXPECT_EQ("level1.assets", AppendPathNameExtension("level1", "assets"));
    EXPECT_EQ("level1", AppendPathNameExtension("level1", ""));
}

TEST(PathNameUtility, LastComponentSplitsAtTheLastSlash)
{
    struct Case
    {
        const char* path;
        const char* last;
        const char* rest;
    };
    // The slash at the split goes to neither half: dir/ gives an empty last component and dir as
    // the rest. For /top the rest is therefore empty and not a slash.
    const Case cases[] = {
        { "a/b/c.txt", "c.txt", "a/b" }, { "file", "file", "" }, { "dir/", "", "dir" },
        { "/top", "top", "" },           { "", "", "" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.last, GetLastPathNameComponent(c.path)) << c.path;
        EXPECT_EQ(c.rest, DeleteLastPathNameComponent(c.path)) << c.path;
    }
}

TEST(PathNameUtility, IsSubPathNeedsAComponentBoundary)
{
    struct Case
    {
        const char* path;
        const char* base;
        bool expected;
    };
    // Case is ignored, and a path counts as lying under itself. AssetsFoo begins with the base,
    // but the next character is F and not a slash, so it lies outside. An empty base contains any
    // path.
    const Case cases[] = {
        { "Assets/Foo", "assets", true },
        { "AssetsFoo", "Assets", false },
        { "Assets", "ASSETS", true },
        { "Assets", "Assets/Foo", false },
        { "anything", "", true },
        { "Assets/Foo", "Assets/", false }, // the character after the base must be '/'
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, IsSubPath(c.path, c.base)) << c.path << " under " << c.base;
}

TEST(PathNameUtility, AbsolutePathsAndBackslashes)
{
    EXPECT_TRUE(IsAbsoluteFilePath("/a"));
    EXPECT_FALSE(IsAbsoluteFilePath("a/b"));
    // An empty path has no first character to look at and counts as relative.
    EXPECT_FALSE(IsAbsoluteFilePath(""));

    std::string path = "C:\\Data\\level0";
    ConvertBackslashesToSlashes(path);
    EXPECT_EQ("C:/Data/level0", path);
}
