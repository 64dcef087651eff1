/*
 * Saves typed values to a file and loads them into another object, as after a restart, and checks
 * how the result of Load limits a later Save. Load comes first in each use, since it gives the
 * object its path and Save takes none. After a missing or damaged file Save may write, but after
 * an unreadable one it must refuse. The tests work on real files in a TemporaryFolder.
 */
#include "Platform/Host/UserDefaults.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using host::UserDefaults;

namespace
{
    // For the tests that check just the result: the reason for a failure is dropped here.
    UserDefaults::LoadResult LoadFrom(const std::string& path, UserDefaults& defaults)
    {
        std::string error;
        return defaults.Load(path, error);
    }
}

TEST(UserDefaults, ValuesKeepTheirTypesAndTextAcrossARestart)
{
    TemporaryFolder folder;
    const std::string path = folder / "Preferences/UserDefaults";
    {
        UserDefaults defaults;
        EXPECT_EQ(LoadFrom(path, defaults), UserDefaults::kMissing);
        defaults.Set("level", 12);
        defaults.Set("volume", 0.1f);
        // The smallest int is written as a subtraction because 2147483648 does not fit in an int,
        // so putting a minus before it would not give an int.
        defaults.Set("negative", -2147483647 - 1);
        // Tabs part the fields of an entry, a newline ends it and a backslash begins an escape, so
        // these characters must be escaped in the key as well as in the value.
        defaults.Set("tab\tkey\\with\nlines", std::string("a\tvalue\r\nwith \\ escapes"));
        defaults.Set("empty", std::string());
        std::string error;
        ASSERT_TRUE(defaults.Save(error)) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "the temporary file is renamed";
    // The mask keeps just the group's bits: the group may not read, write or run the file.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::group_all,
              std::filesystem::perms::none);

    UserDefaults again;
    ASSERT_EQ(LoadFrom(path, again), UserDefaults::kLoaded);
    EXPECT_EQ(again.GetCount(), 5u);
    // std::get throws if the stored value has another type, so these lines check the type along
    // with the value.
    EXPECT_EQ(std::get<int>(*again.Find("level")), 12);
    EXPECT_EQ(std::get<float>(*again.Find("volume")), 0.1f) << "a float survives the text exactly";
    EXPECT_EQ(std::get<int>(*again.Find("negative")), -2147483647 - 1);
    EXPECT_EQ(std::get<std::string>(*again.Find("tab\tkey\\with\nlines")), "a\tvalue\r\nwith \\ escapes");
    EXPECT_EQ(std::get<std::string>(*again.Find("empty")), "");
    EXPECT_EQ(again.Find("missing"), nullptr);
}

TEST(UserDefaults, ADamagedFileIsReportedLoadsEmptyAndTheNextSaveReplacesIt)
{
    struct Case
    {
        const char* what;
        std::string contents;
    };
    const std::string header = "MorvaskUserDefaults 1\n";
    // The rows that start with the header get past the first line, so the fault lies in an entry.
    // 4294967296 is 2 to the 32nd, which would become 0 if it were cut to 32 bits instead of
    // refused. The last row gives its length because a string made from the literal alone would
    // end at the leading zero byte.
    const Case cases[] = {
        { "another file", "<plist version=\"1.0\"/>\n" },
        { "an empty file", "" },
        { "a line without its end", header + "i\tlevel\t3" },
        { "an unknown type", header + "x\tlevel\t3\n" },
        { "no value", header + "i\tlevel\n" },
        { "an integer with letters", header + "i\tlevel\t3a\n" },
        { "an integer out of range", header + "i\tlevel\t4294967296\n" },
        { "a float that is no number", header + "f\tvolume\tloud\n" },
        { "an unknown escape", header + "s\tname\tbad \\q escape\n" },
        { "an escape at the end", header + "s\tname\\\tvalue\n" },
        { "good lines before a bad one", header + "i\tlevel\t3\ns\tname\n" },
        { "binary junk", std::string("\0\xff\x01", 3) },
    };
    for (const Case& c : cases)
    {
        TemporaryFolder folder;
        const std::string path = folder.WriteFile("UserDefaults", c.contents);
        UserDefaults defaults;
        std::string error;
        EXPECT_EQ(defaults.Load(path, error), UserDefaults::kDamaged) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(defaults.GetLoadResult(), UserDefaults::kDamaged) << c.what;
        // Taking the error hands it over and clears it, so the second call gets an empty text.
        EXPECT_EQ(defaults.TakeLoadError(), error) << c.what;
        EXPECT_EQ(defaults.TakeLoadError(), "") << c.what << ": told once";
        EXPECT_EQ(defaults.GetCount(), 0u) << c.what << ": nothing of a damaged file is kept";

        defaults.Set("level", 4);
        // A damaged file does not block Save, and what it writes must load again without an error.
        ASSERT_TRUE(defaults.Save(error)) << c.what << ": " << error;
        UserDefaults again;
        EXPECT_EQ(LoadFrom(path, again), UserDefaults::kLoaded) << c.what;
        EXPECT_EQ(std::get<int>(*again.Find("level")), 4) << c.what;
    }
}

TEST(UserDefaults, AFileThatCannotBeReadIsReportedAndNeverReplaced)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        { "a folder", [](const std::string& path) { std::filesystem::create_directory(path); } },
        // Opens, then fails every read, whoever runs the test.
        { "a file whose reads fail",
          [](const std::string& path) { std::filesystem::create_symlink("/proc/self/mem", path); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const std::string path = folder / "UserDefaults";
        c.make(path);
        // symlink_status looks at the link itself. If a save renamed a file over it, the type
        // would change from link to regular file, which following the link would not show as
        // clearly.
        const auto before = std::filesystem::symlink_status(path).type();
        UserDefaults defaults;
        std::string error;
        EXPECT_EQ(defaults.Load(path, error), UserDefaults::kUnreadable);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(defaults.TakeLoadError(), error);
        EXPECT_EQ(defaults.GetCount(), 0u);

        defaults.Set("level", 4);
        EXPECT_FALSE(defaults.Save(error));
        EXPECT_EQ(error, path + " could not be read, so it is not replaced");
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << "left as it was";
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
}

TEST(UserDefaults, ASaveThatCannotWriteFailsWithTheReasonAndKeepsTheOldFile)
{
    TemporaryFolder folder;
    // A plain file stands where the folder should be, so the path cannot be created, whatever
    // rights the user has.
    const std::string blocker = folder.WriteFile("file", "not a folder");
    UserDefaults defaults;
    LoadFrom(blocker + "/UserDefaults", defaults);
    defaults.Set("level", 1);
    std::string error;
    EXPECT_FALSE(defaults.Save(error));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;

    UserDefaults noFolder;
    // An empty path leaves nowhere to save, and the message must mention HOME.
    LoadFrom("", noFolder);
    EXPECT_FALSE(noFolder.Save(error));
    EXPECT_NE(error.find("HOME"), std::string::npos) << error;
}

// A save rewrites the file (a new one renamed over it) only when the values differ from what it holds.
TEST(UserDefaults, ASaveOfUnchangedValuesLeavesTheFileAlone)
{
    TemporaryFolder folder;
    const std::string path = folder / "UserDefaults";
    // The inode number tells whether the file was replaced. A save that renames a new file over
    // the old one brings another number, while an untouched file keeps its own.
    auto fileIdentity = [&] {
        struct stat info
        {
        };
        EXPECT_EQ(stat(path.c_str(), &info), 0);
        return info.st_ino;
    };
    std::string error;
    UserDefaults defaults;
    LoadFrom(path, defaults);
    defaults.Set("level", 3);
    ASSERT_TRUE(defaults.Save(error)) << error;
    const ino_t written = fileIdentity();
    // Setting the value it already has must not count as a change.
    defaults.Set("level", 3);
    ASSERT_TRUE(defaults.Save(error)) << error;
    EXPECT_EQ(fileIdentity(), written) << "the same values again";

    UserDefaults restarted;
    ASSERT_EQ(LoadFrom(path, restarted), UserDefaults::kLoaded);
    // Values fresh from Load match the file, so this save succeeds without writing.
    ASSERT_TRUE(restarted.Save(error)) << error;
    EXPECT_EQ(fileIdentity(), written) << "the values just loaded";
    restarted.Set("level", 4);
    ASSERT_TRUE(restarted.Save(error)) << error;
    EXPECT_NE(fileIdentity(), written);
    UserDefaults again;
    ASSERT_EQ(LoadFrom(path, again), UserDefaults::kLoaded);
    EXPECT_EQ(std::get<int>(*again.Find("level")), 4);
}
