/*
 * Exercises the File class, the whole-file helpers and the folder functions against real files in
 * a temporary folder. The fixture also captures the log, because which failures are reported, and
 * with what message and line, is part of the expected behaviour. Tests that provoke several
 * failures clear the log in between, as the log helper accepts exactly one entry. The base
 * directory is shared by the whole process, so it is saved and restored around each test.
 */
#include "Runtime/Utilities/File.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

namespace
{
    class FileTest : public testing::Test
    {
    protected:
        void SetUp() override { m_SavedBase = GetBaseDirectory(); }
        void TearDown() override { SetBaseDirectory(m_SavedBase); }

        // Reports a failed read together with the path but does not stop the test; the caller then
        // compares whatever text came back.
        std::string ReadAll(const std::string& path)
        {
            std::string text;
            EXPECT_TRUE(ReadStringFromFile(text, path)) << path;
            return text;
        }

        TemporaryFolder m_Folder;
        LogCapture m_Log;
        std::string m_SavedBase;
    };

    // Requires the log to hold this one error and nothing else. In these tests 288 goes with a
    // failed open, 385 with Read, 416 with Write and 458 with WriteAt, so a changed line in a log
    // entry fails here even when the message is right. The size check must be an ASSERT because
    // entries[0] is read next; it leaves only this helper, and the calling test goes on.
    void ExpectOnlyLog(const LogCapture& log, const std::string& message, int line)
    {
        std::vector<LogCapture::Entry> entries = log.Entries();
        ASSERT_EQ(1u, entries.size()) << message;
        EXPECT_EQ(message, entries[0].message);
        EXPECT_EQ("Runtime/Utilities/File", entries[0].file);
        EXPECT_EQ(line, entries[0].line);
        EXPECT_EQ(kLogError, entries[0].mode);
    }
}

TEST_F(FileTest, FailedOpenIsLoggedUnlessSilent)
{
    std::string missing = m_Folder / "missing.bin";
    File file;
    EXPECT_FALSE(file.Open(missing, kFileRead));
    ExpectOnlyLog(m_Log, "Failed to open file at path: " + missing, 288);

    // Without this the entry of the first open would still be counted below.
    m_Log.Clear();
    EXPECT_FALSE(file.Open(missing, kFileRead, kFileSilent));
    EXPECT_FALSE(file.Open(m_Folder.Path(), kFileRead, kFileSilent)); // a directory is not a file
    EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(FileTest, AModeOutOfTheListOpensNothing)
{
    const std::string path = m_Folder / "made.bin";
    File file;
    for (int mode : { -1, 4, 7, 255 })
    {
        EXPECT_FALSE(file.Open(path, static_cast<FilePermission>(mode), kFileSilent)) << mode;
        // Catches a mode that is refused only after the file has already been created.
        EXPECT_FALSE(IsFileCreated(path)) << mode;
    }
    EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(FileTest, RetryWaitsForAFileThatAppearsLater)
{
    std::string later = m_Folder / "later.bin";
    // The first attempt finds nothing, as the file comes about 200 ms late. The pauses between the
    // attempts add up to 0.8 s, which leaves room for a slow machine.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Renamed into place so that the file never appears half written.
        std::filesystem::rename(m_Folder.WriteFile("later.part", "here"), later);
    });
    File file;
    bool opened = file.Open(later, kFileRead, kFileRetry | kFileSilent);
    // Join before the ASSERT: a failed ASSERT returns from the test, and destroying a thread that
    // is still joinable ends the process.
    writer.join();
    ASSERT_TRUE(opened);
    // Eight zeroed bytes leave a terminator behind the four that are read, which the string
    // comparison needs.
    char buffer[8] = {};
    EXPECT_EQ(4u, file.Read(0, buffer, sizeof(buffer)));
    EXPECT_STREQ("here", buffer);
}

TEST_F(FileTest, RetryGivesUpAfterFiveAttempts)
{
    auto start = std::chrono::steady_clock::now();
    File file;
    EXPECT_FALSE(file.Open(m_Folder / "never.bin", kFileRead, kFileRetry));
    // Four pauses of 0.2 s lie between the five attempts.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(800));
    // Five failed attempts leave a single entry, so the error is logged once for the whole call.
    ExpectOnlyLog(m_Log, "Failed to open file at path: " + m_Folder / "never.bin", 288);
}

TEST_F(FileTest, ReadsAndWritesTrackThePosition)
{
    std::string path = m_Folder / "data.bin";
    File file;
    ASSERT_TRUE(file.Open(path, kFileWrite));
    EXPECT_TRUE(file.Write("hello", 5));
    EXPECT_TRUE(file.WriteAt(10, "world", 5)); // leaves a hole of zeros
    // The position follows the explicit offset: 10 + 5 = 15, not 5 + 5.
    EXPECT_EQ(15, file.GetPosition());
    EXPECT_TRUE(file.Close());

    ASSERT_TRUE(file.Open(path, kFileRead));
    char buffer[16] = {};
    EXPECT_EQ(5u, file.Read(10, buffer, 5));
    EXPECT_EQ("world", std::string(buffer, 5));
    EXPECT_EQ(15, file.GetPosition());
    // The file has 15 bytes, so a read of 16 from offset 12 gets 15 - 12 = 3. A short read is told
    // by the count alone.
    EXPECT_EQ(3u, file.Read(12, buffer, 16)); // short at the end
    EXPECT_EQ("rld", std::string(buffer, 3));
    EXPECT_EQ(0u, file.Read(100, buffer, 4)); // past the end: nothing, and no report
    // Having read past the end must not spoil later reads from a valid offset.
    EXPECT_EQ(5u, file.Read(0, buffer, 5));
    EXPECT_EQ("hello", std::string(buffer, 5));
    file.Close();
    EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(FileTest, AppendStartsAtTheEnd)
{
    std::string path = m_Folder.WriteFile("log.txt", "one,");
    File file;
    ASSERT_TRUE(file.Open(path, kFileAppend));
    // The position counts the existing text from the moment of opening: 4 bytes of "one,", then 4
    // + 3 = 7 after the write.
    EXPECT_EQ(4, file.GetPosition());
    EXPECT_TRUE(file.Write("two", 3));
    EXPECT_EQ(7, file.GetPosition());
    file.Close();
    EXPECT_EQ("one,two", ReadAll(path));
}

TEST_F(FileTest, ReadWriteModeTurnsBetweenReadingAndWriting)
{
    std::string path = m_Folder.WriteFile("rw.bin", "abcdefgh");
    File file;
    // One open file goes back and forth between reading and writing. Starting from abcdefgh, "ab"
    // is read, XY replaces cd, "ef" is read, Z replaces g and "h" is read, which leaves abXYefZh.
    ASSERT_TRUE(file.Open(path, kFileReadWrite));
    char buffer[4] = {};
    EXPECT_EQ(2u, file.Read(0, buffer, 2));
    EXPECT_TRUE(file.Write("XY", 2)); // right behind what was read
    // Offset 4 is just where the write ended, so the turn to reading has to work even though the
    // position does not change. The same holds for offset 7 below.
    EXPECT_EQ(2u, file.Read(4, buffer, 2));
    EXPECT_EQ("ef", std::string(buffer, 2));
    EXPECT_TRUE(file.WriteAt(6, "Z", 1));
    EXPECT_EQ(1u, file.Read(7, buffer, 1));
    EXPECT_EQ('h', buffer[0]);
    file.Close();
    EXPECT_EQ("abXYefZh", ReadAll(path));
}

TEST_F(FileTest, ClosedFileReportsEachAccess)
{
    // Never opened, so each access must fail by itself without touching a stream.
    File file;
    char buffer[4];
    struct Case
    {
        // The expectation sits inside the lambda because Read returns a count and the writes a
        // bool; the loop then only has to check the log.
        std::function<void()> access;
        const char* message;
        int line;
    };
    const Case cases[] = {
        { [&] { EXPECT_EQ(0u, file.Read(0, buffer, 4)); }, "Reading failed because the file was not opened", 385 },
        { [&] { EXPECT_FALSE(file.Write("x", 1)); }, "Writing failed because the file was not opened", 416 },
        { [&] { EXPECT_FALSE(file.WriteAt(0, "x", 1)); }, "Writing failed because the file was not opened", 458 },
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        c.access();
        ExpectOnlyLog(m_Log, c.message, c.line);
    }
    EXPECT_FALSE(file.Lock(kFileLockShared, false));
    // Closing a file that is not open counts as success.
    EXPECT_TRUE(file.Close());
}

// A position of -1 means that it is unknown after a failure. The object stays open and usable: the
// next access with an offset seeks afresh, and a successful transfer makes the position known
// again.
TEST_F(FileTest, FailedTransfersAreLoggedAndForgetThePosition)
{
    std::string path = m_Folder.WriteFile("ro.bin", "abcd");
    File file;
    ASSERT_TRUE(file.Open(path, kFileRead));
    char buffer[4];

    // No file has a negative offset, so this fails while seeking, before anything is read, and the
    // message says so.
    EXPECT_EQ(0u, file.Read(-8, buffer, 4));
    ExpectOnlyLog(m_Log, "Seeking in file " + path, 385);
    EXPECT_EQ(-1, file.GetPosition());
    m_Log.Clear();
    EXPECT_EQ(4u, file.Read(0, buffer, 4)); // the next access seeks again

    EXPECT_FALSE(file.WriteAt(0, "x", 1)); // the stream is read-only
    ExpectOnlyLog(m_Log, "Writing to file " + path, 458);
    EXPECT_EQ(-1, file.GetPosition());
    m_Log.Clear();
    // Write takes no offset and starts here from an unknown position; it must still report the
    // failed write under its own line, 416 rather than 458.
    EXPECT_FALSE(file.Write("x", 1));
    ExpectOnlyLog(m_Log, "Writing to file " + path, 416);
    file.Close();

    m_Log.Clear();
    ASSERT_TRUE(file.Open(m_Folder / "wo.bin", kFileWrite));
    EXPECT_EQ(0u, file.Read(0, buffer, 4)); // the stream is write-only
    ExpectOnlyLog(m_Log, "Reading from file " + m_Folder / "wo.bin", 385);
    EXPECT_EQ(-1, file.GetPosition());
    m_Log.Clear();
    // The failed read consumed nothing, so these two bytes go to the start of the file and the
    // position is known again as 0 + 2.
    EXPECT_TRUE(file.Write("ok", 2));
    EXPECT_EQ(2, file.GetPosition());
}

TEST_F(FileTest, OffsetsBeyondTwoGibibytesDoNotWrap)
{
    // The operand is widened before the shift, as 3 << 30 does not fit a 32-bit int.
    const int64_t size = int64_t(3) << 30;
    // 2684354567 lies above 2147483647, the largest signed 32-bit value. Cut to 32 bits it would
    // turn into -1610612729, so an offset narrowed anywhere on the way would be caught.
    const int64_t offset = (int64_t(5) << 29) + 7; // 2.5 GiB + 7
    std::string path = m_Folder / "big.bin";
    {
        File file;
        ASSERT_TRUE(file.Open(path, kFileWrite));
        file.Close();
    }
    ASSERT_EQ(0, truncate(path.c_str(), size)); // sparse: no disk space is taken

    File file;
    ASSERT_TRUE(file.Open(path, kFileReadWrite));
    EXPECT_TRUE(file.WriteAt(offset, "far", 3));
    EXPECT_EQ(offset + 3, file.GetPosition());
    char buffer[3] = {};
    EXPECT_EQ(3u, file.Read(offset, buffer, 3));
    EXPECT_EQ("far", std::string(buffer, 3));
    // Reading from 0 makes the file seek back across the 2 GiB mark, and the zero shows that
    // nothing was written at the start.
    EXPECT_EQ(1u, file.Read(0, buffer, 1));
    EXPECT_EQ('\0', buffer[0]);
    file.Close();
    // The write ends at 2.5 GiB + 10, inside the 3 GiB, so the length must not change.
    EXPECT_EQ(size, GetFileLength(path));
}

TEST_F(FileTest, WholeFileOperations)
{
    std::string path = m_Folder / "whole.bin";
    ASSERT_TRUE(WriteBytesToFile("0123456789", 10, path));
    EXPECT_EQ(10, GetFileLength(path));
    EXPECT_EQ("0123456789", ReadAll(path));

    char buffer[11] = {};
    // Unlike File::Read, this succeeds only when the full count can be read: 4 and 10 of 10 bytes
    // pass, 11 fails.
    EXPECT_TRUE(ReadFromFile(path, buffer, 4));
    EXPECT_EQ("0123", std::string(buffer, 4));
    EXPECT_TRUE(ReadFromFile(path, buffer, 10));
    EXPECT_FALSE(ReadFromFile(path, buffer, 11));

    // The parent folder does not exist either, so even writing cannot create this file.
    std::string missing = m_Folder / "none/x.bin";
    // Zero is also the length of an empty file, so a caller cannot tell a missing file or a folder
    // from one by this result.
    EXPECT_EQ(0, GetFileLength(missing));
    EXPECT_EQ(0, GetFileLength(m_Folder.Path()));
    std::string text = "untouched";
    EXPECT_FALSE(ReadStringFromFile(text, missing));
    EXPECT_FALSE(ReadStringFromFile(text, m_Folder.Path()));
    EXPECT_FALSE(ReadFromFile(missing, buffer, 1));
    EXPECT_EQ(nullptr, OpenFileWithMode(missing, kFileRead));
    // Failed reads and queries stay silent; of the operations here only the failed write below is
    // logged.
    EXPECT_EQ(0u, m_Log.Count());

    EXPECT_FALSE(WriteBytesToFile("x", 1, missing));
    ExpectOnlyLog(m_Log, "Failed to open file at path: " + missing, 288);
}

TEST_F(FileTest, RelativePathsResolveAgainstTheBaseDirectory)
{
    SetBaseDirectory(m_Folder.Path());
    EXPECT_EQ(m_Folder / "Data/level0", PathToAbsolutePath("Data/level0"));
    // A path that is already absolute passes through unchanged.
    EXPECT_EQ("/abs/x", PathToAbsolutePath("/abs/x"));

    ASSERT_TRUE(CreateDirectory("Data"));
    ASSERT_TRUE(WriteBytesToFile("abc", 3, "Data/level0"));
    // The absolute path proves that the relative write really landed below the base directory.
    EXPECT_TRUE(IsFileCreated(m_Folder / "Data/level0"));
    EXPECT_TRUE(IsFileCreated("Data/level0"));
    EXPECT_TRUE(IsDirectoryCreated("Data"));
    EXPECT_EQ(3, GetFileLength("Data/level0"));

    std::set<std::string> entries;
    ASSERT_TRUE(GetDirectoryEntries("Data", entries));
    // Entries carry the folder as it was given, so a relative request yields relative paths that
    // can be passed straight back to these functions.
    EXPECT_EQ(std::set<std::string> { "Data/level0" }, entries);
    // The folder still holds level0; deleting takes the contents along.
    EXPECT_TRUE(DeletePath("Data"));
    EXPECT_FALSE(IsDirectoryCreated(m_Folder / "Data"));
}

TEST_F(FileTest, CreateDirectoryAndTests)
{
    std::string file = m_Folder.WriteFile("plain", "x");
    std::string dir = m_Folder / "dir";
    EXPECT_TRUE(CreateDirectory(dir));
    EXPECT_TRUE(CreateDirectory(dir)); // already there
    // An existing folder counts as success, but a file of that name does not.
    EXPECT_FALSE(CreateDirectory(file));
    // This variant makes one level only; missing parents are the recursive one's task.
    EXPECT_FALSE(CreateDirectory(m_Folder / "no/parent"));

    EXPECT_TRUE(IsDirectoryCreated(dir));
    EXPECT_FALSE(IsFileCreated(dir));
    EXPECT_TRUE(IsFileCreated(file));
    EXPECT_FALSE(IsDirectoryCreated(file));
    EXPECT_FALSE(IsFileCreated(m_Folder / "nothing"));
    EXPECT_FALSE(IsDirectoryCreated(m_Folder / "nothing"));
}

TEST_F(FileTest, CreateDirectoryRecursiveMakesMissingParents)
{
    std::string deep = m_Folder / "a/b/c/d";
    EXPECT_TRUE(CreateDirectoryRecursive(deep));
    EXPECT_TRUE(IsDirectoryCreated(deep));
    EXPECT_TRUE(CreateDirectoryRecursive(deep));
    // Only e is missing here, and the trailing slash must not count as one more, nameless level.
    EXPECT_TRUE(CreateDirectoryRecursive(m_Folder / "a/b/e/"));
    EXPECT_TRUE(IsDirectoryCreated(m_Folder / "a/b/e"));

    // A file blocks the way both as the last part of the path and in the middle of it.
    m_Folder.WriteFile("a/file", "x");
    EXPECT_FALSE(CreateDirectoryRecursive(m_Folder / "a/file"));
    EXPECT_FALSE(CreateDirectoryRecursive(m_Folder / "a/file/below/more"));
    SetBaseDirectory("");
    EXPECT_FALSE(CreateDirectoryRecursive("lonely")); // no base directory and no '/' to climb
}

TEST_F(FileTest, DeletePathRemovesLinksWithoutFollowingThem)
{
    // Holds the targets of the links, in a folder of its own, so that deleting the tree can reach
    // them only by following a link.
    TemporaryFolder outside;
    std::string keep = outside.WriteFile("keep/precious.txt", "mine");
    m_Folder.WriteFile("tree/a.txt", "a");
    m_Folder.WriteFile("tree/sub/b.txt", "b");
    m_Folder.WriteFile("tree/sub/deeper/.hidden", "c");
    // One link leads to a folder from deep inside the tree, one to a file, and one lies outside
    // the tree to be deleted by its own name.
    ASSERT_EQ(0, symlink((outside / "keep").c_str(), (m_Folder / "tree/sub/link-to-dir").c_str()));
    ASSERT_EQ(0, symlink(keep.c_str(), (m_Folder / "tree/link-to-file").c_str()));
    ASSERT_EQ(0, symlink((outside / "keep").c_str(), (m_Folder / "top-link").c_str()));

    EXPECT_TRUE(DeletePath(m_Folder / "tree"));
    // symlink_status looks at the name itself. A plain exists would follow a link and call one
    // that dangles absent, although it is still there.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_Folder / "tree")));
    // A link given itself, even with a trailing slash, goes as a link.
    EXPECT_TRUE(DeletePath(m_Folder / "top-link/"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_Folder / "top-link")));

    EXPECT_EQ("mine", ReadAll(keep));
    EXPECT_TRUE(IsDirectoryCreated(outside / "keep"));

    EXPECT_TRUE(DeletePath(m_Folder.WriteFile("single", "x")));
    EXPECT_FALSE(IsFileCreated(m_Folder / "single"));
    EXPECT_FALSE(DeletePath(m_Folder / "missing"));
}

TEST_F(FileTest, DeletePathStopsAtTheFirstFailure)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    m_Folder.WriteFile("tree/locked/x.txt", "x");
    std::string locked = m_Folder / "tree/locked";
    // Removing a name needs write permission on the folder that holds it, not on the file, so 0555
    // here keeps x.txt from being deleted.
    ASSERT_EQ(0, chmod(locked.c_str(), 0555));
    EXPECT_FALSE(DeletePath(m_Folder / "tree"));
    EXPECT_TRUE(IsDirectoryCreated(m_Folder / "tree"));
    // Gives write permission back so that the contents can be deleted again. Only EXPECTs stand
    // before this line, so a failed check does not skip it.
    chmod(locked.c_str(), 0755);
}

TEST_F(FileTest, GetDirectoryEntriesSkipsHiddenAndTemporaryNames)
{
    // Skipped are names that start with a dot, cvs in either case, and names ending in ~ or in
    // .tmp in either case. The last three are near misses that must be listed: tmp has no dot,
    // cvs2 is longer than cvs, and .tmpx is another ending.
    for (const char* name :
         { "b.txt", "A.txt", ".svn", "CVS", "cvs", "backup~", "x.TMP", "y.tmp", ".tmp", "tmp", "cvs2", "a.tmpx" })
        m_Folder.WriteFile(name, "");
    std::filesystem::create_directory(m_Folder / "sub");

    // Entries are added to the set, so what the caller already had in it must survive.
    std::set<std::string> entries { "earlier" };
    // The slash is already there and must not be doubled in the entries.
    ASSERT_TRUE(GetDirectoryEntries(m_Folder.Path() + "/", entries));
    std::vector<std::string> listed(entries.begin(), entries.end());
    std::string base = m_Folder.Path() + "/";
    // This is the set's byte order: A before a, and the paths before "earlier" because '/' sorts
    // before letters.
    std::vector<std::string> expected = { base + "A.txt", base + "a.tmpx", base + "b.txt", base + "cvs2",
                                          base + "sub",   base + "tmp",    "earlier" };
    EXPECT_EQ(expected, listed);

    EXPECT_FALSE(GetDirectoryEntries(m_Folder / "missing", entries));
}

TEST_F(FileTest, LocksMakeFilesAndFoldersInUse)
{
    std::string path = m_Folder.WriteFile("cache/entry/__lock", "");
    m_Folder.WriteFile("cache/entry/data", "d");
    // The link points back at the folder above cache, so a search that followed links would go
    // round in circles.
    ASSERT_EQ(0, symlink(m_Folder.Path().c_str(), (m_Folder / "cache/loop").c_str()));

    EXPECT_FALSE(IsFileOrDirectoryInUse(path));
    EXPECT_FALSE(IsFileOrDirectoryInUse(m_Folder / "cache"));

    File holder;
    ASSERT_TRUE(holder.Open(path, kFileRead));
    ASSERT_TRUE(holder.Lock(kFileLockExclusive, false));
    // A second open of the same file in the same process has to conflict with the first. The lock
    // must therefore belong to the open file, as with flock, and not to the process.
    File other;
    ASSERT_TRUE(other.Open(path, kFileRead));
    EXPECT_FALSE(other.Lock(kFileLockShared, false));
    EXPECT_TRUE(IsFileOrDirectoryInUse(path));
    // A folder is in use as soon as a file somewhere below it is locked, here two levels down.
    EXPECT_TRUE(IsFileOrDirectoryInUse(m_Folder / "cache"));

    EXPECT_TRUE(holder.Lock(kFileLockRelease, false));
    EXPECT_TRUE(other.Lock(kFileLockShared, false));
    EXPECT_TRUE(IsFileOrDirectoryInUse(m_Folder / "cache")); // a shared lock held elsewhere counts too
    // Closing gives up the shared lock. The holder is still open but released its own lock, so an
    // open file alone does not count as in use.
    other.Close();
    EXPECT_FALSE(IsFileOrDirectoryInUse(m_Folder / "cache"));
    EXPECT_FALSE(IsFileOrDirectoryInUse(m_Folder / "nothing"));
    EXPECT_EQ(0u, m_Log.Count());
}
