/*
 * Compares a memory-mapped file with the text written to it, through locked blocks, a cursor and
 * DirectRead. Blocks end where the file ends, and blocks wholly past it are empty, while
 * DirectRead fills what is missing with zeros. Open reports failure by returning null, so the
 * tests assert the pointer before using it.
 */
#include "Runtime/Serialize/FileMappedRead.h"
#include "Runtime/Serialize/SerializationCaching.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <gtest/gtest.h>

namespace
{
    std::string Pattern(size_t length)
    {
        std::string text(length, ' ');
        for (size_t i = 0; i < length; ++i)
            text[i] = char('A' + i / 100 % 20);
        return text;
    }

    // Copies the bytes out while the block is locked, so the result stays valid after the unlock.
    std::string Block(FileMappedRead& reader, size_t block)
    {
        uint8_t* start;
        uint8_t* end;
        reader.LockCacheBlock(block, &start, &end);
        std::string bytes(reinterpret_cast<char*>(start), size_t(end - start));
        reader.UnlockCacheBlock(block);
        return bytes;
    }
}

TEST(FileMappedRead, BlocksAndReadsAreTheFilesBytes)
{
    TemporaryFolder folder;
    const std::string text = Pattern(30000);
    const std::string path = folder.WriteFile("data", text);
    std::unique_ptr<FileMappedRead> reader = FileMappedRead::Open(path, 7168);
    ASSERT_NE(nullptr, reader);
    EXPECT_EQ(30000u, reader->GetFileLength());
    EXPECT_EQ(path, reader->GetPathName());
    EXPECT_EQ(text.substr(7168, 7168), Block(*reader, 1));
    EXPECT_EQ(text.substr(4 * 7168), Block(*reader, 4)); // the short last block
    // Block 5 would start at 35840, past the 30000 bytes.
    EXPECT_EQ("", Block(*reader, 5));
    // The largest index whose start still fits in size_t: adding the block size to that start
    // wraps around, so an end computed without care would look small.
    EXPECT_EQ("", Block(*reader, size_t(-1) / 7168));

    CacheCursorReader cursor;
    cursor.InitRead(*reader, 7000, 23000);
    std::string head(20000, ' ');
    cursor.Read(head.data(), head.size());
    EXPECT_EQ(text.substr(7000, 20000), head);
    std::string tail(3000, ' ');
    cursor.Read(tail.data(), tail.size());
    EXPECT_EQ(text.substr(27000), tail);
    EXPECT_EQ(30000u, cursor.End());

    std::string direct(300, '?');
    // 100 bytes are left from 29900 on, and the other 200 become zeros.
    reader->DirectRead(direct.data(), 29900, 300);
    EXPECT_EQ(text.substr(29900) + std::string(200, '\0'), direct);
}

TEST(FileMappedRead, ACacheSizeOfZeroMakesTheWholeFileOneBlock)
{
    TemporaryFolder folder;
    const std::string text = Pattern(30001);
    std::unique_ptr<FileMappedRead> reader = FileMappedRead::Open(folder.WriteFile("data", text), 0);
    ASSERT_NE(nullptr, reader);
    EXPECT_EQ(30004u, reader->GetCacheSize()) << "a multiple of 4, which alignment counts from";
    // The cache size is rounded up from 30001 to 30004, but the block itself stops at the last
    // real byte.
    EXPECT_EQ(text, Block(*reader, 0));
    EXPECT_EQ("", Block(*reader, 1));

    CacheCursorReader cursor;
    cursor.InitRead(*reader, 29998, 3);
    std::string tail(3, ' ');
    cursor.Read(tail.data(), tail.size());
    EXPECT_EQ(text.substr(29998), tail);
    EXPECT_EQ(30001u, cursor.End());
}

TEST(FileMappedRead, OpenGivesNullForWhatCannotBeMapped)
{
    TemporaryFolder folder;
    EXPECT_EQ(nullptr, FileMappedRead::Open(folder / "missing", 4096));
    // An empty file exists and can be opened, yet it has no bytes to map, so it gives null as
    // well.
    EXPECT_EQ(nullptr, FileMappedRead::Open(folder.WriteFile("empty", ""), 4096));
}
