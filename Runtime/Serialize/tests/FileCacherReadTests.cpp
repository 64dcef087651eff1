/*
 * Changes or shrinks a real file behind the cache's back to see which bytes came from memory. An
 * old value means a cached block and a new one a fresh read, so eviction shows without looking
 * inside the cache. Reads go through locked blocks, a CacheCursorReader or DirectRead, and bytes
 * the file has lost are expected as zeros.
 */
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/SerializationCaching.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <fstream>
#include <gtest/gtest.h>

namespace
{
    // The letter changes every 100 bytes and repeats after 2000: with 'A' as first, offset 7000
    // holds 'K' (70 % 20 = 10).
    std::string Pattern(size_t length, char first)
    {
        std::string text(length, ' ');
        for (size_t i = 0; i < length; ++i)
            text[i] = char(first + i / 100 % 20);
        return text;
    }

    // The byte is copied before the unlock, because afterwards the block may be evicted and start
    // must not be used.
    char FirstByteOfBlock(FileCacherRead& cacher, size_t block)
    {
        uint8_t* start;
        uint8_t* end;
        cacher.LockCacheBlock(block, &start, &end);
        char c = char(*start);
        cacher.UnlockCacheBlock(block);
        return c;
    }

    // Blocks far larger than the C library's stream buffer, so every block the cache reads comes
    // from the file as it is now.
    const size_t kBlock = 65536;

    void Overwrite(const std::string& path, const std::string& text)
    {
        // Opening with in as well as out keeps the file from being truncated. The temporary stream
        // closes at the end of the statement, so the new bytes are in the file before the next
        // read.
        std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << text;
    }
}

TEST(FileCacherRead, EvictsTheLeastRecentlyUsedUnlockedBlock)
{
    TemporaryFolder folder;
    std::string path = folder.WriteFile("blocks", std::string(4 * kBlock, 'a'));
    FileCacherRead cacher(path, kBlock, 2);
    EXPECT_EQ('a', FirstByteOfBlock(cacher, 0));
    EXPECT_EQ('a', FirstByteOfBlock(cacher, 1));
    // Using block 0 again leaves block 1 as the least recently used.
    EXPECT_EQ('a', FirstByteOfBlock(cacher, 0));
    // Blocks still cached keep the old bytes; an evicted block is read again.
    Overwrite(path, std::string(4 * kBlock, 'b'));
    EXPECT_EQ('b', FirstByteOfBlock(cacher, 2)); // evicts block 1
    EXPECT_EQ('a', FirstByteOfBlock(cacher, 0));
    EXPECT_EQ('b', FirstByteOfBlock(cacher, 1)); // evicts block 2
    EXPECT_EQ('a', FirstByteOfBlock(cacher, 0));
}

TEST(FileCacherRead, LockedBlocksAreNeverEvicted)
{
    TemporaryFolder folder;
    std::string path = folder.WriteFile("blocks", std::string(4 * kBlock, 'a'));
    FileCacherRead cacher(path, kBlock, 2);
    uint8_t* start[3];
    uint8_t* end[3];
    // Three locks against a limit of two: the cache has to hold more than its limit.
    for (size_t b = 0; b < 3; ++b)
        cacher.LockCacheBlock(b, &start[b], &end[b]);
    Overwrite(path, std::string(4 * kBlock, 'b'));
    for (size_t b = 0; b < 3; ++b)
        EXPECT_EQ('a', char(*start[b]));
    for (size_t b = 0; b < 3; ++b)
        cacher.UnlockCacheBlock(b);
    // Unlocking block 0 brought the cache back to two blocks by freeing it.
    EXPECT_EQ('b', FirstByteOfBlock(cacher, 0));
}

TEST(FileCacherRead, CursorReadsSpanningBlocksMatchTheFile)
{
    TemporaryFolder folder;
    std::string text = Pattern(30000, 'A');
    std::string path = folder.WriteFile("data", text);
    FileCacherRead cacher(path, 7168, 2);
    EXPECT_EQ(30000u, cacher.GetFileLength());
    EXPECT_EQ(path, cacher.GetPathName());
    CacheCursorReader reader;
    // The range is 7000 to 30000. The first read ends at 27000 and passes through blocks 0 to 3,
    // twice what the cache keeps.
    reader.InitRead(cacher, 7000, 23000);
    std::string head(20000, ' ');
    reader.Read(head.data(), head.size());
    EXPECT_EQ(text.substr(7000, 20000), head);
    std::string tail(3000, ' ');
    reader.Read(tail.data(), tail.size());
    EXPECT_EQ(text.substr(27000), tail);
    EXPECT_EQ(30000u, reader.End());
}

TEST(FileCacherRead, MissingOrShrunkenFilesReadAsZeros)
{
    TemporaryFolder folder;
    {
        LogCapture log;
        FileCacherRead cacher(folder / "missing", 100, 2);
        EXPECT_TRUE(log.Contains("Could not open file " + (folder / "missing") + " for read"));
        uint8_t* start;
        uint8_t* end;
        cacher.LockCacheBlock(0, &start, &end);
        EXPECT_EQ(start, end);
        cacher.UnlockCacheBlock(0);
    }
    std::string path = folder.WriteFile("shrinks", std::string(250, 'x'));
    FileCacherRead cacher(path, 100, 2);
    // By the length found at opening, block 1 still spans 100 to 200, but just 20 of its bytes
    // remain in the file.
    std::filesystem::resize_file(path, 120);
    uint8_t* start;
    uint8_t* end;
    cacher.LockCacheBlock(1, &start, &end);
    ASSERT_EQ(100, end - start);
    EXPECT_EQ(std::string(20, 'x') + std::string(80, '\0'), std::string(reinterpret_cast<char*>(start), 100));
    cacher.UnlockCacheBlock(1);

    LogCapture log;
    std::string direct(200, '?');
    // The range 100 to 300 also passes the opening length of 250, which is what gets logged. The
    // '?' filling shows that the whole destination is overwritten.
    cacher.DirectRead(direct.data(), 100, 200);
    EXPECT_TRUE(log.Contains("m_FileSize - position < size"));
    EXPECT_EQ(std::string(20, 'x') + std::string(180, '\0'), direct);
}
