/*
 * Checks the streams that collect the bytes of a web file in fixed-size memory blocks, either as
 * they come or decoded from LZMA, and that read the file directory from the first block. The
 * helpers make repeatable sample bytes, compress them, feed them in pieces and copy the blocks
 * back into one flat vector to compare. Feeding returns no result, so a failure has to be read
 * from the error text afterwards. Input that merely stops early leaves no error text and shows
 * only as a processed size below the total size.
 */
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <thread>

namespace
{
    // A file that cannot be opened yields an empty vector, not an error, so the caller has to
    // check the size before it indexes the bytes.
    std::vector<uint8_t> ReadFile(const char* path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // Text-like data that compresses, but not to nothing.
    std::vector<uint8_t> SampleData(size_t size, unsigned seed = 1)
    {
        // A fixed seed gives the same bytes on every run, so a failure can be repeated. Eight
        // equally likely letters carry three bits per byte, so the compressed data stays near
        // three eighths of the size.
        std::mt19937 random(seed);
        std::vector<uint8_t> data(size);
        for (uint8_t& byte : data)
            byte = uint8_t('a' + random() % 8);
        return data;
    }

    // A failed encode marks the test as failed but does not stop it; the caller then goes on with
    // whatever is in the vector.
    std::vector<uint8_t> Compress(const std::vector<uint8_t>& data)
    {
        std::vector<uint8_t> out;
        EXPECT_TRUE(EncodeLzmaAlone(data.data(), data.size(), out));
        return out;
    }

    // Feeds in pieces of the given size, as the web stream's blocks arrive.
    void Feed(FileStream& stream, const std::vector<uint8_t>& bytes, size_t piece)
    {
        // The last piece is the remainder: 5000 bytes in pieces of 4096 arrive as 4096 and 904.
        // The piece size must not be zero, or the loop would not advance.
        for (size_t at = 0; at < bytes.size(); at += piece)
            stream.FeedData(bytes.data() + at, std::min(piece, bytes.size() - at));
    }

    std::vector<uint8_t> Processed(FileStream& stream)
    {
        // The uncompressed stream counts dropped bytes as processed too, so this copy suits only
        // streams that were fed no more than they expected.
        std::vector<uint8_t> out(stream.GetProcessedSize());
        uint8_t** blocks = stream.GetBlocks();
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = blocks[i / FileStreamBlocks::kBlockSize][i % FileStreamBlocks::kBlockSize];
        return out;
    }
}

TEST(CompressedFileStream, DecodesXzOutputOnceItsSizeIsKnown)
{
    std::vector<uint8_t> stream = ReadFile(XZ_FIXTURE);
    const std::vector<uint8_t> expected = ReadFile(XZ_FIXTURE_SOURCE);
    // The LZMA header takes 13 bytes: one for the packed properties, four for the dictionary size
    // and eight for the uncompressed size. The loop below overwrites the last eight, so a shorter
    // fixture must stop the test here.
    ASSERT_GE(stream.size(), 13u);
    // xz writes "size unknown" and an end marker; a size that large is refused.
    CompressedFileStreamMemory unknownSize;
    unknownSize.FeedData(stream.data(), stream.size());
    EXPECT_NE(std::string::npos, unknownSize.GetError().find("Couldn't Decode LZMA Header")) << unknownSize.GetError();

    // The size is stored with its lowest byte first: 1000, which is 0x3E8, would put E8 at 5, 03
    // at 6 and zeros up to 12. The end marker stays in the coded data, so the decoder must also
    // cope with a known size followed by a marker.
    for (int i = 0; i < 8; ++i)
        stream[5 + i] = uint8_t(uint64_t(expected.size()) >> (8 * i));
    for (size_t piece : { size_t(13), size_t(100), stream.size() })
    {
        CompressedFileStreamMemory memory;
        // The header has to arrive whole in the first call, because a first piece of 12 bytes is
        // refused as too short. Only the coded data after it may be cut anywhere.
        memory.FeedData(stream.data(), std::min(stream.size(), size_t(13)));
        if (stream.size() > 13)
            Feed(memory, std::vector<uint8_t>(stream.begin() + 13, stream.end()), piece);
        EXPECT_EQ("", memory.GetError());
        EXPECT_EQ(expected.size(), memory.GetProcessedSize());
        EXPECT_EQ(expected, Processed(memory)) << "pieces of " << piece;
    }
}

TEST(CompressedFileStream, DecodesAcrossBlockAndOutputBoundaries)
{
    // Past two output steps and several memory blocks.
    const std::vector<uint8_t> data = SampleData(2 * CompressedFileStream::kOutputSize + 12345);
    const std::vector<uint8_t> stream = Compress(data);
    CompressedFileStreamMemory memory;
    memory.FeedData(stream.data(), 13);
    Feed(memory, std::vector<uint8_t>(stream.begin() + 13, stream.end()), 4096);
    EXPECT_EQ("", memory.GetError());
    EXPECT_EQ(data.size(), memory.GetTotalSize());
    EXPECT_EQ(data, Processed(memory));
}

TEST(CompressedFileStream, RefusesShortHeadersHostilePropertiesAndCorruptData)
{
    const std::vector<uint8_t> good = Compress(SampleData(5000));
    // One byte of a good stream, at the given position, is replaced by the value; the error is a
    // part of the message that must appear.
    struct Case
    {
        const char* what;
        size_t at;
        uint8_t value;
        const char* error;
    };
    // The packed byte is (pb * 5 + lp) * 9 + lc, at most (4 * 5 + 4) * 9 + 8 = 224, so 225 is the
    // first value out of range. The value 17 unpacks to lc 8 and lp 1, a sum of 9. Positions 4 and
    // 8 hold the top byte of the dictionary size and the fourth byte of the uncompressed size, so
    // 0xFF lifts either to at least 0xFF000000. Position 13 is the first coded byte, which has to
    // be zero in LZMA.
    const Case cases[] = {
        { "packed lc/lp/pb byte past its range", 0, 225, "Couldn't Decode LZMA Header, Error" },
        { "lc + lp above four", 0, 8 + 9 * 1, "Couldn't Decode LZMA Header, Error" },
        { "dictionary of 4 GiB", 4, 0xFF, "Couldn't Decode LZMA Header, Error" },
        { "uncompressed size of 4 GiB", 8, 0xFF, "Couldn't Decode LZMA Header, Error" },
        { "corrupt coded data", 13, 0xFF, "Invalid Ziruz Web File (Decompression Failure)." },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        bytes[c.at] = c.value;
        CompressedFileStreamMemory memory;
        memory.FeedData(bytes.data(), bytes.size());
        EXPECT_NE(std::string::npos, memory.GetError().find(c.error)) << c.what << ": " << memory.GetError();
    }

    CompressedFileStreamMemory tooShort;
    tooShort.FeedData(good.data(), 12);
    EXPECT_EQ("Invalid Ziruz Web File (LZMA header to short, got 12, needed 13).", tooShort.GetError());
    std::vector<uint8_t> badProps = good;
    badProps[0] = 225;
    CompressedFileStreamMemory reported;
    reported.FeedData(badProps.data(), badProps.size());
    // The message shows the header bytes in stored order: e1 is the 225 written above, and 00 00
    // 80 are the three low bytes of the dictionary size.
    EXPECT_NE(std::string::npos, reported.GetError().find("props: e1000080"));

    // Cut short: no error, but less processed than announced.
    CompressedFileStreamMemory truncated;
    truncated.FeedData(good.data(), good.size() / 2);
    EXPECT_EQ("", truncated.GetError());
    EXPECT_LT(truncated.GetProcessedSize(), truncated.GetTotalSize());
}

TEST(CompressedFileStream, IgnoresInputAfterTheUncompressedSize)
{
    const std::vector<uint8_t> data = SampleData(1000);
    std::vector<uint8_t> stream = Compress(data);
    stream.insert(stream.end(), 500, 0xAB);
    CompressedFileStreamMemory memory;
    memory.FeedData(stream.data(), stream.size());
    // The second call starts with header bytes again. They must be ignored like the 500 extra
    // bytes, since all 1000 bytes have already been produced.
    memory.FeedData(stream.data(), stream.size());
    EXPECT_EQ("", memory.GetError());
    EXPECT_EQ(data, Processed(memory));
}

TEST(CompressedFileStream, TwoStreamsAtOnceShareOneDictionaryBlockAtMost)
{
    const std::vector<uint8_t> stream = Compress(SampleData(100000));
    {
        CompressedFileStreamMemory first;
        CompressedFileStreamMemory second;
        // The order matters: the first stream takes the shared dictionary block and still holds it
        // when the second one starts, which forces the second into a private block.
        first.FeedData(stream.data(), stream.size() / 2);
        EXPECT_TRUE(IsSharedLzmaDictionaryInUse());
        second.FeedData(stream.data(), stream.size() / 2);
        first.FeedData(stream.data() + stream.size() / 2, stream.size() - stream.size() / 2);
        // The first finished and gave the block back; the second still decodes in a private one.
        EXPECT_FALSE(IsSharedLzmaDictionaryInUse());
        second.FeedData(stream.data() + stream.size() / 2, stream.size() - stream.size() / 2);
        EXPECT_EQ(first.GetTotalSize(), first.GetProcessedSize());
        EXPECT_EQ(second.GetTotalSize(), second.GetProcessedSize());
        EXPECT_EQ(Processed(first), Processed(second));
    }
    // Checked after both streams are destroyed, so neither destructor may leave the block marked
    // as in use.
    EXPECT_FALSE(IsSharedLzmaDictionaryInUse());
}

TEST(UncompressedFileStream, DropsWhatExceedsTheExpectedSize)
{
    LogCapture log;
    UncompressedFileStream stream(10);
    const std::vector<uint8_t> bytes = SampleData(8);
    // The first 8 bytes fit into the expected 10; the second call brings the count to 16, of which
    // 6 are too many. The processed size includes those, so it no longer matches the total size,
    // and that mismatch reveals the bad length.
    stream.FeedData(bytes.data(), 8);
    stream.FeedData(bytes.data(), 8);
    EXPECT_TRUE(log.Contains("Processing more than expected, 16 < 10"));
    EXPECT_EQ(16u, stream.GetProcessedSize());
    EXPECT_NE(stream.GetTotalSize(), stream.GetProcessedSize());

    // A version-1 stream has no complete size: every byte is more than expected.
    UncompressedFileStream negative(-40);
    negative.FeedData(bytes.data(), 1);
    EXPECT_TRUE(log.Contains("Processing more than expected, 1 < -40"));
}

TEST(FileStream, DirectoryListsCompleteFilesAndRefusesHostileEntries)
{
    std::vector<uint8_t> file;
    ASSERT_TRUE(WriteWebStreamFile({ { "a", SampleData(10) }, { "b", SampleData(20) } }, false, file));
    // The data starts after the header: the directory (count, two names with offsets and sizes) of
    // 4 + 2 * (2 + 8) bytes, then "a" at 32 and "b" at 48, each at a multiple of 16.
    const size_t headerSize = file.size() - 68;
    // The last file ends at 48 + 20 = 68, so everything before the final 68 bytes is header.
    // Directory offsets count from the start of this data, not from the start of the file.
    const std::vector<uint8_t> data(file.begin() + headerSize, file.end());

    UncompressedFileStream partial(int32_t(data.size()));
    // Of the 68 bytes 63 are processed: "a" ends at 42 and is listed, while "b" would end at 68
    // and has to wait. This is still a success, not an error.
    partial.FeedData(data.data(), data.size() - 5);
    EXPECT_TRUE(partial.ReadDirectoryFromFirstBlock(false));
    ASSERT_EQ(1u, partial.GetEntries().size()) << "the second file is not complete";
    EXPECT_EQ("a", partial.GetEntries()[0].name);
    EXPECT_EQ(32u, partial.GetEntries()[0].offset);
    EXPECT_EQ(42u, partial.GetEntries()[0].end);

    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Offsets of the fields: count 0, "a\0" 4, offset 6, size 10, "b\0" 14, offset 16, size 20.
    const Case cases[] = {
        { "an end that wraps", 20, 0xFFFFFFF0 },
        { "an end past the data", 20, 1000 },
        { "more files than the directory holds", 0, 5 },
    };
    // The size 0xFFFFFFF0 added to the offset 48 gives 32 in 32 bits, an end that lies before its
    // own start and within the data, so a check of the end alone would accept it. The size 1000
    // ends at 1048, far past 68. A count of 5 makes the reader run on past the two real entries.
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = data;
        for (int i = 0; i < 4; ++i)
            bytes[c.at + i] = uint8_t(c.value >> (24 - 8 * i));
        UncompressedFileStream stream(int32_t(bytes.size()));
        stream.FeedData(bytes.data(), bytes.size());
        // With true the call fails without setting an error text, with false it sets one. The
        // silent call has to come first, as a text set earlier would break the check for an empty
        // one.
        EXPECT_FALSE(stream.ReadDirectoryFromFirstBlock(true)) << c.what;
        EXPECT_EQ("", stream.GetError()) << c.what;
        EXPECT_FALSE(stream.ReadDirectoryFromFirstBlock(false)) << c.what;
        EXPECT_EQ("Invalid Ziruz Web File (Can't read Directory).", stream.GetError()) << c.what;
    }

    UncompressedFileStream empty(100);
    EXPECT_TRUE(empty.ReadDirectoryFromFirstBlock(false)) << "nothing processed yet";
}
