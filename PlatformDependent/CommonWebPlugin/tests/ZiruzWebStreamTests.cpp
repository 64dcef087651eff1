/*
 * Runs whole web streams from download to finished files: the pieces are fed in, a thread works on
 * them, and waiting for the thread with an update makes the outcome visible to the getters. The
 * tests compare the files found with those written, and check the error texts, the progress and
 * the release of a stream that is still busy. Streams are counted by references, so each test
 * retains its stream before feeding it and releases it at the end. The getters that judge the
 * result are called only after the wait.
 */
#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

namespace
{
    // Holds one reference for the test.
    struct StreamHolder
    {
        // The destructor gives back the one reference taken in the constructor, so a holder must
        // not be copied; helpers get the bare pointer instead.
        ZiruzWebStream* stream;
        StreamHolder() : stream(new ZiruzWebStream(nullptr, 0)) { stream->Retain(); }
        ~StreamHolder() { stream->Release(); }
        ZiruzWebStream* operator->() { return stream; }
    };

    // Steps of 7 alone would repeat every 256 bytes, and swapped blocks could look alike. The term
    // i / 251 shifts the pattern: with seed 1 the bytes start 1, 8, 15, and byte 251 is 1 + 1757 +
    // 1, cut to 223.
    std::vector<uint8_t> StreamContents(size_t size, uint8_t seed)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t(seed + i * 7 + i / 251);
        return bytes;
    }

    std::vector<WebStreamFile> ThreeFiles()
    {
        return { { "CustomAssetBundle-x", StreamContents(50000, 1) },
                 { "CustomAssetBundle-y", StreamContents(300000, 2) },
                 { "CustomAssetBundle-z", StreamContents(10, 3) } };
    }

    void FeedInPieces(ZiruzWebStream* stream, const std::vector<uint8_t>& bytes, size_t piece)
    {
        for (size_t at = 0; at < bytes.size(); at += piece)
        {
            // The last argument is true only for the piece that reaches the end. Of 10000 bytes in
            // pieces of 4096, the third starts at 8192, is 1808 long and sets it. Empty input
            // makes no call at all, so the end is not announced.
            const size_t length = std::min(piece, bytes.size() - at);
            stream->FeedDownloadData(bytes.data() + at, length, at + length == bytes.size());
        }
    }

    std::vector<uint8_t> EntryBytes(const FileStreamEntry& entry)
    {
        std::vector<uint8_t> out;
        // Offset and end are positions counted across all the blocks, with the end exclusive, so a
        // file may start in one block and finish in another.
        for (uint32_t i = entry.offset; i < entry.end; ++i)
            out.push_back(entry.blocks[i / FileStreamBlocks::kBlockSize][i % FileStreamBlocks::kBlockSize]);
        return out;
    }
}

TEST(ZiruzWebStream, DeliversEveryFileOfBothKindsWhateverThePieceSize)
{
    const std::vector<WebStreamFile> files = ThreeFiles();
    // A piece of 1000 bytes leaves blocks partly filled between calls, the second size is one
    // whole data block, and 1 MiB exceeds the plain file of some 350000 bytes, which then arrives
    // in a single last call.
    for (bool compressed : { false, true })
        for (size_t piece : { size_t(1000), size_t(ZiruzWebStream::kDataBlockSize), size_t(1) << 20 })
        {
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(WriteWebStreamFile(files, compressed, bytes));
            StreamHolder stream;
            FeedInPieces(stream.stream, bytes, piece);
            stream->WaitForThreadAndUpdate();
            SCOPED_TRACE(testing::Message() << (compressed ? "compressed" : "plain") << ", pieces of " << piece);
            EXPECT_EQ("", stream->GetError());
            EXPECT_TRUE(stream->IsReady());
            EXPECT_TRUE(stream->IsFinished());
            EXPECT_EQ(3, stream->GetLevelsComplete());
            EXPECT_FLOAT_EQ(1.0f, stream->GetProgress());
            FileStream* fileStream = stream->GetFileStream();
            ASSERT_NE(nullptr, fileStream);
            EXPECT_EQ(compressed ? FileStream::kCompressedMemory : FileStream::kUncompressedMemory,
                      fileStream->GetKind());
            ASSERT_EQ(files.size(), fileStream->GetEntries().size());
            for (size_t i = 0; i < files.size(); ++i)
            {
                EXPECT_EQ(files[i].name, fileStream->GetEntries()[i].name);
                EXPECT_EQ(files[i].contents, EntryBytes(fileStream->GetEntries()[i]));
            }
        }
}

TEST(ZiruzWebStream, ByteByByteHeaderStillStartsAtByteZero)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteWebStreamFile({ { "CustomAssetBundle", StreamContents(700, 5) } }, false, bytes));
    StreamHolder stream;
    // Here the header is spread over many calls, so the stream has to keep the early bytes until
    // the header is complete and then still count positions from the first one.
    FeedInPieces(stream.stream, bytes, 1);
    stream->WaitForThreadAndUpdate();
    EXPECT_EQ("", stream->GetError());
    ASSERT_EQ(1u, stream->GetFileStream()->GetEntries().size());
    EXPECT_EQ(StreamContents(700, 5), EntryBytes(stream->GetFileStream()->GetEntries()[0]));
}

TEST(ZiruzWebStream, FailuresEndTheStreamWithTheirMessages)
{
    std::vector<uint8_t> good;
    ASSERT_TRUE(WriteWebStreamFile(ThreeFiles(), true, good));
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<uint8_t> corrupt = good;
    // XOR with a non-zero value changes each of the 64 bytes. They lie in the middle, so the
    // header at the front has to parse first and the failure comes from the decoder.
    for (size_t i = good.size() / 2; i < good.size() / 2 + 64; ++i)
        corrupt[i] ^= 0x5A;
    std::vector<uint8_t> notAStream(good.size(), 'x');
    // The first case is announced as finished at its halfway point, which makes it a bad length
    // rather than a wait for more data. The second holds no NUL, so its signature never ends, yet
    // it must be refused.
    const Case cases[] = {
        { "ended early", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), "Bad file length." },
        { "no web stream", notAStream, "Invalid Ziruz Web File (Can't parse header)." },
        { "corrupt data", corrupt, "Invalid Ziruz Web File (Decompression Failure)." },
    };
    for (const Case& c : cases)
    {
        StreamHolder stream;
        FeedInPieces(stream.stream, c.bytes, 4096);
        stream->WaitForThreadAndUpdate();
        EXPECT_TRUE(stream->HasError()) << c.what;
        EXPECT_EQ(c.error, stream->GetError()) << c.what;
        EXPECT_FALSE(stream->IsReady()) << c.what;
    }
}

TEST(ZiruzWebStream, ProgressCountsLevelsAndRefusesBadIndices)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteWebStreamFile(ThreeFiles(), false, bytes));
    LogCapture log;
    StreamHolder stream;
    EXPECT_FLOAT_EQ(0.0f, stream->GetProgress()) << "no header yet";
    FeedInPieces(stream.stream, bytes, 8192);
    stream->WaitForThreadAndUpdate();
    for (int level : { -1, 3 })
    {
        // Without clearing, the message logged for -1 would satisfy the check for 3 as well. Both
        // lie just outside the valid indices 0 to 2.
        log.Clear();
        EXPECT_FLOAT_EQ(0.0f, stream->GetProgressForLevel(level));
        EXPECT_TRUE(log.Contains("GetProgressForLevel level index is out of range")) << level;
    }
    EXPECT_FLOAT_EQ(1.0f, stream->GetProgressForLevel(2));
}

TEST(ZiruzWebStream, ReleasingWhileTheThreadWaitsForDataIsSafe)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteWebStreamFile(ThreeFiles(), true, bytes));
    // A bare pointer is used instead of the holder because the release must fall between the two
    // updates.
    ZiruzWebStream* stream = new ZiruzWebStream(nullptr, 0);
    stream->Retain();
    // With only a third of the bytes and no end announced, the thread is left waiting for data
    // that will not come, and the release has to end that wait.
    stream->FeedDownloadData(bytes.data(), bytes.size() / 3, false);
    UpdateAllZiruzWebStreams();
    stream->Release();
    // The test's reference is gone, so the pointer must not be used any more; this update runs
    // with the stream already released.
    UpdateAllZiruzWebStreams();
}
