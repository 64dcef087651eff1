/*
 * Checks reading and replacing whole files on a real file system, including the failures a caller
 * has to survive. Replacement must be all or nothing: the target gets the full new bytes or keeps
 * its old ones, and no temporary file stays beside it. Small helpers look at the folder's entries,
 * a file's contents and its permission bits, while FileSizeLimit provokes a write error in the
 * middle of a file. The messages are compared in full, with the path and the system's reason.
 */
#include "tools/packer/FileContents.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <climits>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
    // Lists the folder's own level only, hidden names included, so a temporary file left behind
    // shows up as an extra entry.
    std::set<std::string> Entries(const TemporaryFolder& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string Contents(const std::string& path)
    {
        std::string contents, error;
        EXPECT_TRUE(ReadFileContents(path, size_t(1) << 20, contents, error)) << error;
        return contents;
    }

    // The mask 07777 drops the file type from st_mode and keeps the permission, set-id and sticky
    // bits.
    mode_t Mode(const std::string& path)
    {
        struct stat status;
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 07777;
    }

    // Files of this process may not grow past a few bytes while it lives, as on a full disk.
    class FileSizeLimit
    {
    public:
        explicit FileSizeLimit(rlim_t bytes)
        {
            // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets
            // the write fail with EFBIG, which the code under test can report.
            m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &m_Old);
            struct rlimit limit = m_Old;
            // Only the soft limit is lowered. The hard one stays, so the destructor may raise the
            // soft limit again without privileges.
            limit.rlim_cur = bytes;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The limit is lifted before the signal handler returns, so at no moment can a write hit
        // the limit with the default handler in place.
        ~FileSizeLimit()
        {
            ::setrlimit(RLIMIT_FSIZE, &m_Old);
            std::signal(SIGXFSZ, m_OldHandler);
        }

    private:
        struct rlimit m_Old;
        void (*m_OldHandler)(int);
    };

    // 64 bytes, more than the limit of 16 in the failure test, so that the write breaks off there.
    const std::vector<uint8_t> kPacked(64, 0xAB);
}

TEST(FileContents, ReplacingWritesTheWholeFileAndKeepsNothingElse)
{
    TemporaryFolder folder;
    const std::string path = folder / "level0";
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(path, kPacked, error)) << error;
    EXPECT_EQ(Contents(path), std::string(kPacked.begin(), kPacked.end()));
    // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 a new file gets 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(Mode(path), 0666 & ~mask);

    // A file that is replaced keeps its permissions.
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(ReplaceFileContents(path, { 'n', 'e', 'w' }, error)) << error;
    EXPECT_EQ(Contents(path), "new");
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_EQ(Entries(folder), std::set<std::string> { "level0" });

    // The longest name a folder takes is written too, though its temporary file needs a few more bytes.
    const std::string longest = folder / std::string(NAME_MAX, 'n');
    ASSERT_TRUE(ReplaceFileContents(longest, kPacked, error)) << error;
    EXPECT_EQ(Contents(longest), std::string(kPacked.begin(), kPacked.end()));
}

TEST(FileContents, AFailedReplacementLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    TemporaryFolder folder;
    const std::string good = folder.WriteFile("mainData", "good data");
    std::filesystem::create_directory(folder / "folder");
    folder.WriteFile("folder/inside", "kept");
    // The directory used as a target is not empty, so its contents can be checked afterwards.
    // /dev/full can be opened, but writes to it fail with ENOSPC.
    struct Case
    {
        std::string target;
        rlim_t sizeLimit; // 0: none
        std::string expected;
    } cases[] = {
        { good, 16, "cannot write " + good + ": File too large" },
        { folder / "folder", 0, "cannot put the written file in place of " + (folder / "folder") + ": Is a directory" },
        { folder / "missing/level0", 0,
          "cannot create a temporary file beside " + (folder / "missing/level0") + ": No such file or directory" },
        { "/dev/full", 0, "cannot write /dev/full: No space left on device" },
        { "", 0, "cannot write '': not a file name" },
        { folder.Path() + "/", 0, "cannot write '" + folder.Path() + "/': not a file name" },
    };
    for (const Case& c : cases)
    {
        std::optional<FileSizeLimit> limit;
        if (c.sizeLimit != 0)
            limit.emplace(c.sizeLimit);
        std::string error;
        const bool replaced = ReplaceFileContents(c.target, kPacked, error);
        // Lifted before the checks, as the limit holds for the whole process and would also cut
        // off a log file that failures are written to.
        limit.reset();
        EXPECT_FALSE(replaced) << c.target;
        EXPECT_EQ(error, c.expected);
    }
    EXPECT_EQ(Contents(good), "good data");
    EXPECT_EQ(Contents(folder / "folder/inside"), "kept");
    EXPECT_EQ(Entries(folder), (std::set<std::string> { "mainData", "folder" }));
}

TEST(FileContents, ReadingNamesThePathAndTheReason)
{
    TemporaryFolder folder;
    const std::string path = folder.WriteFile("scene.json", "{}");
    EXPECT_EQ(Contents(path), "{}");
    struct Case
    {
        std::string path;
        size_t maxBytes;
        std::string expected;
    } cases[] = {
        { folder.Path(), 100, "cannot read " + folder.Path() + ": Is a directory" },
        { folder / "none.json", 100, "cannot open " + (folder / "none.json") + ": No such file or directory" },
        { path, 1, "cannot read " + path + ": longer than 1 bytes" },
        { "/dev/zero", 100000, "cannot read /dev/zero: longer than 100000 bytes" },
    };
    for (const Case& c : cases)
    {
        // Starts with stale text to show that a failed read empties the string. /dev/zero never
        // ends, so the maximum has to be applied while reading.
        std::string contents = "stale", error;
        EXPECT_FALSE(ReadFileContents(c.path, c.maxBytes, contents, error));
        EXPECT_EQ(error, c.expected);
        EXPECT_TRUE(contents.empty());
    }
}
