/*
 * Drives the cursor reader and writer over in-memory sources and checks the bytes, the position
 * and the way the source was used. A reader is bound to a window of a source by InitRead, moves
 * through it with Read, Skip and Align, and gives its final position from End. The recording
 * source fills itself with a computable pattern, so expected bytes are derived from the position
 * alone. Several cases run both on a source split into blocks and on one held whole, since the
 * results must agree.
 */
#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/SerializationCaching.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace
{
    // Bytes 0, 1, 2 … (mod 251) in blocks of a chosen size, or held whole as one block; records
    // which blocks were locked and which ranges were read directly, so a test sees the path each
    // byte took.
    class RecordingCacher final : public CacheReaderBase
    {
    public:
        RecordingCacher(size_t length, size_t cacheSize) : m_Data(length), m_CacheSize(cacheSize)
        {
            // 251 does not divide the block sizes used here, so the same offset in neighbouring
            // blocks holds different values. With 256-byte blocks, block 0 starts with 0 and block
            // 1 with 5, and a read from the wrong block shows up.
            for (size_t i = 0; i < length; ++i)
                m_Data[i] = uint8_t(i % 251);
        }
        // Held whole.
        explicit RecordingCacher(size_t length) : RecordingCacher(length, WholeBlockSize(length))
        {
            // The delegated constructor has already sized and filled m_Data, and nothing resizes
            // it later, so the pointer stays valid as long as this object stays in place.
            SetWholeData(m_Data.data(), length);
        }
        void DirectRead(void* destination, size_t position, size_t size) override
        {
            directReads.push_back({ position, size });
            std::memcpy(destination, m_Data.data() + position, size);
        }
        void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override
        {
            locks.push_back(block);
            ++lockedNow;
            // Clamping makes the last block short and a block past the end empty. With 1000 bytes
            // in blocks of 256, block 3 spans 768 to 1000, and block 4 has start equal to end.
            size_t offset = std::min(block * m_CacheSize, m_Data.size());
            *start = m_Data.data() + offset;
            *end = *start + std::min(m_CacheSize, m_Data.size() - offset);
        }
        void UnlockCacheBlock(size_t) override { --lockedNow; }
        size_t GetCacheSize() const override { return m_CacheSize; }
        std::string GetPathName() const override { return "recorded"; }
        size_t GetFileLength() const override { return m_Data.size(); }

        std::vector<size_t> locks;
        std::vector<std::pair<size_t, size_t>> directReads;
        // Locks minus unlocks. Zero after End means that the reader released every block it
        // locked.
        int lockedNow = 0;

    private:
        std::vector<uint8_t> m_Data;
        size_t m_CacheSize;
    };

    // Recomputes the source's pattern for a range, independently of the source.
    std::vector<uint8_t> Expected(size_t position, size_t size)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t((position + i) % 251);
        return bytes;
    }

    // The quoted name is what RecordingCacher::GetPathName returns.
    const std::string kCorrupted =
        "The file 'recorded' is corrupted! Remove it and launch ziruz again!\n[Position out of bounds!]";
}

TEST(CacheCursorReader, ValueStraddlingTwoBlocksIsReadWholeThroughBothBlocks)
{
    RecordingCacher cacher(3 * 7168, 7168);
    CacheCursorReader reader;
    // The value takes bytes 7166 and 7167 from block 0 and the next two from block 1.
    reader.InitRead(cacher, 7166, 100);
    uint32_t value = 0;
    reader.Read(value);
    std::vector<uint8_t> expected = Expected(7166, 4);
    uint32_t expectedValue;
    // Copying the bytes gives the expected value in the machine's own byte order, as the reader's
    // result is.
    std::memcpy(&expectedValue, expected.data(), 4);
    EXPECT_EQ(expectedValue, value);
    EXPECT_EQ((std::vector<size_t> { 0, 1 }), cacher.locks);
    EXPECT_TRUE(cacher.directReads.empty());
    EXPECT_EQ(7170u, reader.End());
    EXPECT_EQ(0, cacher.lockedNow);
}

TEST(CacheCursorReader, LargeReadCopiesWholeBlocksDirectly)
{
    RecordingCacher cacher(5 * 7168, 7168);
    CacheCursorReader reader;
    const size_t start = 7168 - 100;
    reader.InitRead(cacher, start, 20000);
    std::vector<uint8_t> bytes(20000);
    reader.Read(bytes.data(), bytes.size());
    EXPECT_EQ(Expected(start, 20000), bytes);
    // 100 bytes from block 0, blocks 1 and 2 directly, the last 5564 bytes from block 3.
    ASSERT_EQ(1u, cacher.directReads.size());
    EXPECT_EQ(7168u, cacher.directReads[0].first);
    EXPECT_EQ(14336u, cacher.directReads[0].second);
    // Blocks 1 and 2 are missing here because the single direct read of 2 * 7168 bytes served them
    // without a lock.
    EXPECT_EQ((std::vector<size_t> { 0, 3 }), cacher.locks);
    EXPECT_EQ(start + 20000, reader.End());
}

TEST(CacheCursorReader, ReadPastTheWindowLogsOnceAndGivesZerosFromThenOn)
{
    RecordingCacher inBlocks(1000, 256);
    RecordingCacher whole(1000);
    for (RecordingCacher* cacher : { &inBlocks, &whole })
    {
        SCOPED_TRACE(cacher == &whole ? "whole" : "in blocks");
        // Created inside the loop so that the count of one message applies to each source
        // separately.
        LogCapture log;
        CacheCursorReader reader;
        reader.InitRead(*cacher, 300, 20);
        // The window is 300 to 320, so the cursor now stands at 318 with two bytes left, too few
        // for the four-byte read. None of the value is filled from those two bytes.
        reader.Skip(18);
        uint32_t value = 0xFFFFFFFF;
        reader.Read(value);
        EXPECT_EQ(0u, value);
        EXPECT_TRUE(reader.IsOutOfBounds());
        // Byte 318 lies inside the window, yet the read gives 0: the failure sticks once it has
        // happened. The 0xFF start value tells a written zero from an untouched variable.
        uint8_t byte = 0xFF;
        reader.Read(byte);
        EXPECT_EQ(0, byte);
        // More than two 256-byte blocks, so the path for large reads must also give zeros and stay
        // silent.
        std::vector<uint8_t> bytes(600, 0xFF);
        reader.Read(bytes.data(), bytes.size());
        EXPECT_EQ(std::vector<uint8_t>(600, 0), bytes);
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ(kCorrupted, log.Entries()[0].message);
        // The failed reads did not advance the cursor from 318.
        EXPECT_EQ(318u, reader.End());
    }
}

TEST(CacheCursorReader, WholeDataIsReadWithoutCallingTheSource)
{
    RecordingCacher cacher(1001);
    CacheCursorReader reader;
    reader.InitRead(cacher, 601, 400);
    uint32_t value = 0;
    reader.Read(value);
    std::vector<uint8_t> expected = Expected(601, 4);
    uint32_t expectedValue;
    std::memcpy(&expectedValue, expected.data(), 4);
    // The cursor is at 605. Counted from the window's start at 601 that would already be a
    // multiple of four and stay put; counted from the data's start it moves to 608.
    EXPECT_EQ(expectedValue, value);
    // Alignment counts from the data's start.
    reader.Align();
    EXPECT_EQ(608u, reader.GetPosition());
    // 608 + 393 is 1001, the last byte of both window and data, so ending exactly there is not an
    // error.
    std::vector<uint8_t> bytes(393);
    reader.Read(bytes.data(), bytes.size());
    EXPECT_EQ(Expected(608, 393), bytes);
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(1001u, reader.End());
    EXPECT_TRUE(cacher.locks.empty());
    EXPECT_TRUE(cacher.directReads.empty());
    EXPECT_EQ(0, cacher.lockedNow);
}

TEST(CacheCursorReader, WindowEndsEveryBlockNotOnlyTheFirst)
{
    // The neighbour object's bytes follow in the same block; a read reaching them is caught.
    RecordingCacher cacher(1000, 256);
    LogCapture log;
    CacheCursorReader reader;
    // The window runs from 250 to 270 and block 0 ends at 256, so its end falls inside block 1.
    // The skip leads to 266, the four reads take 266 to 269, and the fifth hits 270, where the
    // source does have data.
    reader.InitRead(cacher, 250, 20);
    reader.Skip(16);
    uint8_t byte;
    for (int i = 0; i < 4; ++i)
        reader.Read(byte);
    EXPECT_FALSE(reader.IsOutOfBounds());
    reader.Read(byte);
    EXPECT_EQ(0, byte);
    EXPECT_TRUE(log.Contains(kCorrupted));
}

TEST(CacheCursorReader, WindowOrLengthOutsideTheDataIsRefused)
{
    struct Case
    {
        size_t position, size, read;
    };
    for (bool whole : { false, true })
        for (const Case& c : { Case { 990, 20, 16 }, Case { 2000, 4, 4 }, Case { SIZE_MAX - 2, 8, 4 } })
        {
            SCOPED_TRACE(testing::Message() << c.position << (whole ? " whole" : " in blocks"));
            RecordingCacher inBlocks(1000, 256);
            RecordingCacher held(1000);
            RecordingCacher& cacher = whole ? held : inBlocks;
            LogCapture log;
            CacheCursorReader reader;
            reader.InitRead(cacher, c.position, c.size);
            std::vector<uint8_t> bytes(c.read, 0xFF);
            reader.Read(bytes.data(), bytes.size());
            EXPECT_EQ(std::vector<uint8_t>(c.read, 0), bytes);
            EXPECT_TRUE(reader.IsOutOfBounds());
            EXPECT_EQ(1u, log.Count());
            // End must balance the locks even after a refused window.
            reader.End();
            EXPECT_EQ(0, cacher.lockedNow);
        }
}

TEST(CacheCursorReader, SkipAndAlignFollowBlockStart)
{
    RecordingCacher cacher(2000, 256);
    CacheCursorReader reader;
    reader.InitRead(cacher, 0, 2000);
    reader.Skip(1);
    reader.Align();
    EXPECT_EQ(4u, reader.GetPosition());
    // An aligned position stays where it is.
    reader.Align();
    EXPECT_EQ(4u, reader.GetPosition());
    // Passes over the whole of block 1 and lands in block 2, which starts at 512.
    reader.Skip(600);
    EXPECT_EQ(604u, reader.GetPosition());
    uint8_t byte;
    reader.Read(byte);
    EXPECT_EQ(604 % 251, byte);
    // From 605 this reaches exactly 2000. Standing at the end is allowed; one more step is out of
    // bounds and leaves the position at 2000.
    reader.Skip(1395);
    EXPECT_EQ(2000u, reader.GetPosition());
    EXPECT_FALSE(reader.IsOutOfBounds());
    reader.Skip(1);
    EXPECT_TRUE(reader.IsOutOfBounds());
    EXPECT_EQ(2000u, reader.End());
}

TEST(CacheCursorReader, ResourceImageRangesMustLieInsideTheImage)
{
    TemporaryFolder folder;
    ResourceImage image(folder.WriteFile("a.resS", std::string(100, 'x')), false);
    ResourceImage streamed(folder / "a.resS", true);
    RecordingCacher cacher(16, 256);
    LogCapture log;
    CacheCursorReader reader;
    reader.InitRead(cacher, 0, 16);
    // No image has been set yet, which is the first of the four failures logged.
    EXPECT_EQ(nullptr, reader.ResourceImageOffset(0, 1));
    reader.SetActiveResourceImage(&image);
    // 40 + 60 ends exactly at the image's 100 bytes, and one byte more is refused.
    EXPECT_EQ(image.GetData() + 40, reader.ResourceImageOffset(40, 60));
    EXPECT_EQ(nullptr, reader.ResourceImageOffset(40, 61));
    // The sum of offset and size wraps round to 1, so the check can't rely on it.
    EXPECT_EQ(nullptr, reader.ResourceImageOffset(SIZE_MAX, 2));
    reader.SetActiveResourceImage(&streamed);
    // The streamed image knows its size but offers no bytes to point at, so even a range inside it
    // is refused.
    EXPECT_EQ(nullptr, reader.ResourceImageOffset(0, 1));
    EXPECT_EQ(100u, streamed.GetSize());
    ASSERT_EQ(4u, log.Count());
    EXPECT_EQ("Resource image for 'recorded' couldn't be loaded!", log.Entries()[0].message);
    reader.End();
}

TEST(CacheCursorWriter, WritesAcrossBlocksAndReadsBack)
{
    dynamic_array<uint8_t> buffer;
    MemoryCacheWriter writer(buffer);
    CacheCursorWriter cursor;
    cursor.InitWrite(writer);
    std::vector<uint8_t> big(1000);
    // The uint8_t counter wraps after 255, so the pattern repeats every 256 bytes.
    std::iota(big.begin(), big.end(), 0);
    cursor.Write(uint8_t(7));
    cursor.Align();
    for (int i = 0; i < 70; ++i)
        cursor.Write(int32_t(i * 1000003));
    // Values are packed without padding unless Align is called: this one sits at 284, the big
    // array at 286 and the double at 1286.
    cursor.Write(uint16_t(0xBEEF));
    cursor.Write(big.data(), big.size());
    cursor.Write(double(2.5));
    size_t written = cursor.GetPosition();
    ASSERT_TRUE(cursor.CompleteWriting());
    ASSERT_EQ(written, buffer.size());
    EXPECT_EQ(4u + 280u + 2u + 1000u + 8u, written);
    // The OR is zero only if all three bytes that Align skipped were written as zeros.
    EXPECT_EQ(0, buffer[1] | buffer[2] | buffer[3]);

    MemoryCacheReader source(buffer);
    CacheCursorReader reader;
    reader.InitRead(source, 0, buffer.size());
    // The reads must repeat the writes in type and order, including the Align, because the data
    // holds no description of itself.
    uint8_t small;
    reader.Read(small);
    reader.Align();
    EXPECT_EQ(7, small);
    for (int i = 0; i < 70; ++i)
    {
        int32_t value;
        reader.Read(value);
        ASSERT_EQ(i * 1000003, value);
    }
    uint16_t half;
    reader.Read(half);
    EXPECT_EQ(0xBEEF, half);
    std::vector<uint8_t> back(1000);
    reader.Read(back.data(), back.size());
    EXPECT_EQ(big, back);
    double real;
    reader.Read(real);
    EXPECT_EQ(2.5, real);
    EXPECT_EQ(written, reader.End());
    EXPECT_FALSE(reader.IsOutOfBounds());
}
