#include "Platform/Host/UserFolderLock.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // What a second process meets on the folder, as its exit status: the result, or 9 when the
    // holder it read is not the process that asked.
    int TakeInAChild(const std::string& folder, int expectedHolder)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            int holder = 0;
            std::string error;
            // Named another way: a forked child starts with its parent's memory of what it holds.
            const host::UserFolderLockResult result = host::TakeUserFolderLock(folder + "/.", holder, error);
            _exit(result == host::kUserFolderHeld && holder != expectedHolder ? 9 : int(result));
        }
        int status = -1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
}

// The first process takes a new folder, made owner-only, and names itself in the lock file; a
// second meets it held by the first, and takes it once the first is gone.
TEST(UserFolderLock, OneProcessAtATimeTakesAFolder)
{
    TemporaryFolder root;
    const std::string folder = root.Path() + "/share/Morvask";
    ASSERT_EQ(TakeInAChild(folder, 0), int(host::kUserFolderTaken)) << "a process that ended let it go";
    int holder = -1;
    std::string error;
    ASSERT_EQ(host::TakeUserFolderLock(folder, holder, error), host::kUserFolderTaken) << error;
    EXPECT_EQ(host::TakeUserFolderLock(folder, holder, error), host::kUserFolderTaken) << "again for its holder";
    struct stat info = {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::ifstream named(folder + "/" + host::kUserFolderLockName);
    int written = 0;
    named >> written;
    EXPECT_EQ(written, int(getpid()));
    EXPECT_EQ(TakeInAChild(folder, int(getpid())), int(host::kUserFolderHeld));
}

TEST(UserFolderLock, AFolderThatTakesNoFileIsUnlockable)
{
    TemporaryFolder root;
    const std::string file = root.Path() + "/plain";
    std::ofstream(file) << "not a folder";
    int holder = -1;
    std::string error;
    EXPECT_EQ(host::TakeUserFolderLock(file + "/Morvask", holder, error), host::kUserFolderUnlockable);
    EXPECT_NE(error.find("Morvask.lock"), std::string::npos) << error;
    EXPECT_EQ(holder, 0);
    EXPECT_FALSE(host::AskToComeForward(0)) << "no process to ask";
}

// A folder copied in with the usual modes: every folder and file in it loses the group's and the
// others' rights, the owner's stay, and a link is left alone.
TEST(UserFolderLock, TighteningTakesTheGroupsAndTheOthersRightsAway)
{
    TemporaryFolder root;
    const std::string folder = root.Path() + "/Morvask";
    std::filesystem::create_directories(folder + "/Library/Preferences");
    std::ofstream(folder + "/PlayerSave.dat") << "save";
    std::ofstream(folder + "/Library/Keychain") << "keys";
    std::ofstream(root.Path() + "/outside") << "not the game's";
    std::filesystem::create_symlink(root.Path() + "/outside", folder + "/link");
    for (const char* path : { "", "/Library", "/Library/Preferences" })
        chmod((folder + path).c_str(), 0755);
    chmod((folder + "/PlayerSave.dat").c_str(), 0644);
    chmod((folder + "/Library/Keychain").c_str(), 0664);
    chmod((root.Path() + "/outside").c_str(), 0644);
    std::string error;
    ASSERT_TRUE(host::TightenUserFolder(folder, error)) << error;
    const auto mode = [](const std::string& path) {
        struct stat info = {};
        stat(path.c_str(), &info);
        return info.st_mode & 0777;
    };
    for (const char* path : { "", "/Library", "/Library/Preferences" })
        EXPECT_EQ(mode(folder + path), 0700u) << path;
    EXPECT_EQ(mode(folder + "/PlayerSave.dat"), 0600u);
    EXPECT_EQ(mode(folder + "/Library/Keychain"), 0600u);
    EXPECT_EQ(mode(root.Path() + "/outside"), 0644u) << "a link's target is not the game's";
}
