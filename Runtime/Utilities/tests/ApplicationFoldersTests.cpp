/*
 * Checks where the data, streaming, persistent and cache folders lie for a given bundle path and
 * set of XDG variables. Bundle path and environment belong to the whole process, so the fixture
 * records them before a test and puts them back after it. Folders that the code creates land in a
 * temporary folder the test can inspect.
 */
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Platform/Host/DeviceFolders.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <gtest/gtest.h>

namespace
{
    class ApplicationFoldersTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_SavedBundle = host::GetBundlePath();
            for (const char* name : { "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME" })
            {
                const char* value = getenv(name);
                // The flag keeps an unset variable apart from one set to an empty string, so that
                // TearDown can unset it again instead of leaving it empty.
                m_SavedEnvironment.emplace_back(name, value ? value : "", value != nullptr);
            }
        }
        void TearDown() override
        {
            host::SetBundlePath(m_SavedBundle);
            for (const auto& [name, value, present] : m_SavedEnvironment)
                present ? setenv(name.c_str(), value.c_str(), 1) : unsetenv(name.c_str());
        }

        TemporaryFolder m_Folder;
        std::string m_SavedBundle;
        std::vector<std::tuple<std::string, std::string, bool>> m_SavedEnvironment;
    };
}

TEST_F(ApplicationFoldersTest, DataFoldersLieInTheBundle)
{
    // The trailing slash must not be doubled in the results.
    host::SetBundlePath("/opt/morvask/");
    EXPECT_EQ("/opt/morvask/Data", GetDataPath());
    EXPECT_EQ("/opt/morvask/Data/Raw", GetStreamingAssetsPath());
}

TEST_F(ApplicationFoldersTest, UserFoldersAreCreatedWithTheirParents)
{
    setenv("XDG_DATA_HOME", (m_Folder / "data/home").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_Folder / "cache").c_str(), 1);

    EXPECT_EQ(m_Folder / "data/home/Morvask", GetPersistentDataPath());
    EXPECT_TRUE(IsDirectoryCreated(m_Folder / "data/home/Morvask"));
    EXPECT_EQ(m_Folder / "cache/Morvask", GetTemporaryCachePath());
    EXPECT_TRUE(IsDirectoryCreated(m_Folder / "cache/Morvask"));
    EXPECT_EQ(m_Folder / "cache/Morvask", GetTemporaryCachePath()); // existing: same answer
}

TEST_F(ApplicationFoldersTest, UserFoldersAreEmptyWhenUnavailable)
{
    m_Folder.WriteFile("blocked", "a file where a folder should be");
    // A regular file cannot hold a Morvask folder, so creating it fails.
    setenv("XDG_DATA_HOME", (m_Folder / "blocked").c_str(), 1);
    EXPECT_EQ("", GetPersistentDataPath());

    // HOME has to go as well, since the XDG convention falls back to a folder below it.
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    EXPECT_EQ("", GetTemporaryCachePath());
}
