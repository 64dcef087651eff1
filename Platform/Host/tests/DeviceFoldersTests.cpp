/*
 * Checks how the user directories are derived from the environment and how the bundle path starts
 * out and can be replaced. Both depend on state of the whole process, so the first test changes
 * variables through ScopedEnvironment, and the second puts the bundle path back itself.
 */
#include "Platform/Host/DeviceFolders.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace
{
    // Sets or clears environment variables for one test and puts the old values back.
    class ScopedEnvironment
    {
    public:
        ~ScopedEnvironment()
        {
            // Newest first, so a variable set twice ends with its oldest value: if A was 1 and was
            // set to 2 and then 3, the undo applies 2, then 1.
            for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it)
                Apply(it->first.c_str(), it->second);
        }
        void Set(const char* name, std::optional<std::string> value)
        {
            const char* old = getenv(name);
            // The old value is copied before Apply, because setenv may invalidate the pointer
            // getenv gave. An unset variable is saved as nullopt, which differs from an empty one.
            m_Saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            Apply(name, value);
        }

    private:
        static void Apply(const char* name, const std::optional<std::string>& value)
        {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
    };
}

TEST(DeviceFolders, UserDirectoriesFollowXdgVariablesAndHome)
{
    struct Case
    {
        int kind;
        std::optional<std::string> xdgData, xdgCache, home;
        const char* expected;
    };
    const Case cases[] = {
        { host::kDocumentDirectory, "/x/data", "/x/cache", "/home/u", "/x/data/Morvask" },
        { host::kCachesDirectory, "/x/data", "/x/cache", "/home/u", "/x/cache/Morvask" },
        { host::kDocumentDirectory, std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/Morvask" },
        { host::kCachesDirectory, std::nullopt, std::nullopt, "/home/u", "/home/u/.cache/Morvask" },
        // Relative and empty values do not count.
        { host::kDocumentDirectory, "rel/data", "", "/home/u", "/home/u/.local/share/Morvask" },
        { host::kCachesDirectory, "rel/data", "", "/home/u", "/home/u/.cache/Morvask" },
        { host::kDocumentDirectory, std::nullopt, std::nullopt, std::nullopt, "" },
        { host::kCachesDirectory, std::nullopt, std::nullopt, "", "" },
        { host::kLibraryDirectory, "/x/data", "/x/cache", "/home/u", "/x/data/Morvask/Library" },
        { host::kLibraryDirectory, std::nullopt, std::nullopt, std::nullopt, "" },
        // Any other kind has no counterpart here.
        { 7, "/x/data", "/x/cache", "/home/u", "" },
    };
    for (const Case& c : cases)
    {
        // Made anew for each case, so the real environment is back before the next one begins.
        ScopedEnvironment environment;
        // All three are set in every case, nullopt clearing one, so the variables of the machine
        // running the tests cannot leak in.
        environment.Set("XDG_DATA_HOME", c.xdgData);
        environment.Set("XDG_CACHE_HOME", c.xdgCache);
        environment.Set("HOME", c.home);
        EXPECT_EQ(c.expected, host::GetUserDirectory(c.kind)) << "kind " << c.kind;
    }
}

TEST(DeviceFolders, BundlePathIsTheExecutablesFolderUntilSet)
{
    std::string bundle = host::GetBundlePath();
    struct stat info;
    // The folder is right if it holds the test program itself, HostTests. A failure stops here,
    // before the path is changed.
    ASSERT_EQ(0, stat((bundle + "/HostTests").c_str(), &info)) << bundle;
    EXPECT_TRUE(S_ISREG(info.st_mode));

    host::SetBundlePath("/opt/morvask");
    EXPECT_EQ("/opt/morvask", host::GetBundlePath());
    // Restored for later tests in the same process.
    host::SetBundlePath(bundle);
}
