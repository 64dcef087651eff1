/*
 * Exercises preferences that live in a process-wide store in memory and reach the disk when they
 * are synced. Each test starts under an empty temporary data folder, works through PlayerPrefs,
 * and resets the host's store where it needs a restart, so that what is read next must come from
 * the file. The last two tests first put something unusable on disk, a damaged file or a file in
 * place of a folder, and check that this is logged once while preferences stay usable.
 */
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/UserDefaults.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
    // Preferences under a fresh user data folder, as a new run finds them.
    class PlayerPrefsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            setenv("XDG_DATA_HOME", m_Home.Path().c_str(), 1);
            // The reset follows the variable, so the store that the next use loads is looked up
            // under this test's folder.
            host::ResetStandardUserDefaults();
        }
        void TearDown() override { host::ResetStandardUserDefaults(); }

        std::string PreferencesFile() const
        {
            return host::GetUserDirectory(host::kLibraryDirectory) + "/Preferences/UserDefaults";
        }

        TemporaryFolder m_Home;
    };
}

TEST_F(PlayerPrefsTest, AValueIsOnlyReturnedAsTheTypeItWasStoredWith)
{
    PlayerPrefs::SetInt("int", 7);
    PlayerPrefs::SetFloat("float", 2.5f);
    PlayerPrefs::SetString("string", "seven");
    PlayerPrefs::SetString("empty", "");
    struct Case
    {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // A getter of another type gives back the caller's default, even between the two number types:
    // "int" holds 7, yet GetFloat returns -1.0 and GetString "default".
    const Case cases[] = {
        { "int", 7, -1.0f, "default" }, { "float", -1, 2.5f, "default" },    { "string", -1, -1.0f, "seven" },
        { "empty", -1, -1.0f, "" },     { "missing", -1, -1.0f, "default" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), c.asString) << c.key;
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("empty")) << "an empty string is a value";
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    PlayerPrefs::DeleteKey("int");
    EXPECT_FALSE(PlayerPrefs::HasKey("int"));
    EXPECT_TRUE(PlayerPrefs::HasKey("float"));
}

TEST_F(PlayerPrefsTest, PreferencesSurviveARestartOnlyOnceSynced)
{
    PlayerPrefs::SetInt("Screenmanager Resolution Width", 960);
    // Entries in the file are lines with tabs between their fields, so a tab and a newline inside
    // a value must not split its entry.
    PlayerPrefs::SetString("player name", "Ilsa \"the\"\tbrave\n");
    host::ResetStandardUserDefaults(); // a run that ended without saving
    EXPECT_FALSE(PlayerPrefs::HasKey("Screenmanager Resolution Width"));

    PlayerPrefs::SetInt("Screenmanager Resolution Width", 960);
    PlayerPrefs::SetString("player name", "Ilsa \"the\"\tbrave\n");
    PlayerPrefs::Sync();
    host::ResetStandardUserDefaults();
    EXPECT_EQ(PlayerPrefs::GetInt("Screenmanager Resolution Width"), 960);
    EXPECT_EQ(PlayerPrefs::GetString("player name"), "Ilsa \"the\"\tbrave\n");

    // DeleteAll takes every key, also those other parts of the application keep.
    host::GetStandardUserDefaults().Set("written by another part", 1);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Sync();
    host::ResetStandardUserDefaults();
    EXPECT_EQ(host::GetStandardUserDefaults().GetCount(), 0u);
}

TEST_F(PlayerPrefsTest, ADamagedFileIsReportedOnceAndReplacedOnTheNextSync)
{
    // Nothing has been saved yet, and fopen makes no folders.
    std::filesystem::create_directories(std::filesystem::path(PreferencesFile()).parent_path());
    FILE* file = fopen(PreferencesFile().c_str(), "wb");
    fputs("MorvaskUserDefaults 1\ni\tlevel\tthree\n", file);
    fclose(file);
    // The capture must precede the first read, because that read loads the file and reports it.
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u) << "reported once, not on every use";
    EXPECT_EQ(entries[0].message, "The preferences file " + PreferencesFile() +
                                      " is damaged (line 2 is not a typed key and value); it is replaced by empty "
                                      "preferences");
    EXPECT_EQ(entries[0].mode & kLogError, kLogError);

    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::Sync();
    host::ResetStandardUserDefaults();
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), 3);
}

TEST_F(PlayerPrefsTest, ASyncThatCannotWriteIsLoggedAndKeepsTheValues)
{
    // The library folder is a file, so nothing can be made below it.
    std::filesystem::create_directories(m_Home.Path() + "/Morvask");
    m_Home.WriteFile("Morvask/Library", "in the way");
    PlayerPrefs::SetInt("level", 5);
    LogCapture log;
    PlayerPrefs::Sync();
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message.rfind("Could not save the preferences: ", 0), 0u) << entries[0].message;
    // The store is not reset here: after the failed sync, memory holds the one copy of the value.
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
}
