/*
 * Exercises the cachers that work on memory instead of files. The writer tests follow a
 * dynamic_array as it grows under a CacheCursorWriter and is trimmed by CompleteWriting, which has
 * to come last. The reader tests check block bounds, zero filling past the end and cursor reads
 * that cross blocks, over one buffer and over a list of block pointers.
 */
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/SerializationCaching.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

TEST(MemoryCacheWriter, BufferGrowsByBlocksAndIsCutToTheWrittenSize)
{
    dynamic_array<uint8_t> buffer;
    MemoryCacheWriter writer(buffer);
    CacheCursorWriter cursor;
    cursor.InitWrite(writer);
    std::vector<uint8_t> bytes(300, 0xAB);
    cursor.Write(bytes.data(), bytes.size());
    // Until CompleteWriting the size is that of the whole blocks, 512, and not the 300 bytes
    // written.
    EXPECT_EQ(512u, buffer.size());
    EXPECT_TRUE(cursor.CompleteWriting());
    EXPECT_EQ(300u, buffer.size());
    EXPECT_EQ(300u, buffer.capacity());
    EXPECT_EQ(0xAB, buffer[299]);
}

TEST(MemoryCacheWriter, WriterOverMemoryItDoesNotOwnMovesIntoItsOwn)
{
    uint8_t outside[4] = { 1, 2, 3, 4 };
    dynamic_array<uint8_t> buffer;
    // The array now refers to outside without owning it, so growing or writing in place would
    // touch memory that belongs to someone else.
    buffer.assign_external(outside, outside + 4);
    EXPECT_FALSE(buffer.owns_data());
    MemoryCacheWriter writer(buffer);
    CacheCursorWriter cursor;
    cursor.InitWrite(writer);
    cursor.Write(uint32_t(0x01020304));
    EXPECT_TRUE(buffer.owns_data());
    EXPECT_TRUE(cursor.CompleteWriting());
    EXPECT_EQ(4u, buffer.size());
    // On a little-endian machine a write through to outside would have put 4 here, the low byte of
    // 0x01020304.
    EXPECT_EQ(1, outside[0]);
}

TEST(MemoryCacheReader, BlocksPastTheDataAreEmpty)
{
    dynamic_array<uint8_t> buffer;
    buffer.resize_initialized(10, 5);
    MemoryCacheReader reader(buffer);
    uint8_t* start;
    uint8_t* end;
    reader.LockCacheBlock(0, &start, &end);
    // The block is the buffer's own memory and no copy, so the pointers hold no longer than the
    // buffer stays in place.
    EXPECT_EQ(buffer.data(), start);
    EXPECT_EQ(10, end - start);
    // SIZE_MAX is included because multiplying it by a block size overflows, and the product could
    // land back inside the data.
    for (size_t block : { size_t(1), size_t(2), SIZE_MAX })
    {
        reader.LockCacheBlock(block, &start, &end);
        EXPECT_EQ(start, end);
    }
    uint8_t bytes[8];
    // Offsets 6 to 9 exist; 10 to 13 must come back as zeros.
    reader.DirectRead(bytes, 6, 8);
    EXPECT_EQ((std::vector<uint8_t> { 5, 5, 5, 5, 0, 0, 0, 0 }), std::vector<uint8_t>(bytes, bytes + 8));
}

TEST(MemoryCacherReadBlocks, ReadsAcrossBlocksAndRefusesBlocksPastTheEnd)
{
    std::vector<uint8_t> data(250);
    // Each byte equals its own offset, as 249 still fits in a uint8_t, so a wrong position shows
    // as a wrong value.
    std::iota(data.begin(), data.end(), 0);
    uint8_t* blocks[3] = { data.data(), data.data() + 100, data.data() + 200 };
    MemoryCacherReadBlocks cacher(blocks, data.size(), 100);
    EXPECT_EQ(data.data(), cacher.GetAddressOfMemory());
    EXPECT_EQ("none", cacher.GetPathName());
    uint8_t* start;
    uint8_t* end;
    cacher.LockCacheBlock(2, &start, &end);
    EXPECT_EQ(50, end - start);
    // There are three block pointers, so index 3 must be refused before the list is read.
    cacher.LockCacheBlock(3, &start, &end);
    EXPECT_EQ(start, end);

    std::vector<uint8_t> bytes(60, 0xFF);
    cacher.DirectRead(bytes.data(), 220, 60);
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 220, data.end()),
              std::vector<uint8_t>(bytes.begin(), bytes.begin() + 30));
    EXPECT_EQ(std::vector<uint8_t>(30, 0), std::vector<uint8_t>(bytes.begin() + 30, bytes.end()));

    CacheCursorReader reader;
    // The read from 10 to 250 crosses the block boundaries at 100 and 200.
    reader.InitRead(cacher, 10, 240);
    std::vector<uint8_t> all(240);
    reader.Read(all.data(), all.size());
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 10, data.end()), all);
    EXPECT_EQ(250u, reader.End());
}

TEST(CacheReaderBase, AddressOfMemoryIsRefusedByCachersOverFiles)
{
    // GetAddressOfMemory is deliberately not overridden, so the call reaches the base class, which
    // logs and returns null.
    struct NoMemory final : CacheReaderBase
    {
        void DirectRead(void*, size_t, size_t) override {}
        void LockCacheBlock(size_t, uint8_t**, uint8_t**) override {}
        void UnlockCacheBlock(size_t) override {}
        size_t GetCacheSize() const override { return 4; }
        std::string GetPathName() const override { return ""; }
        size_t GetFileLength() const override { return 0; }
    } cacher;
    LogCapture log;
    EXPECT_EQ(nullptr, cacher.GetAddressOfMemory());
    EXPECT_TRUE(log.Contains("GetAddressOfMemory called on CacheReaderBase which does not support it"));
}
