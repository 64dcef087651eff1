/*
 * Runs downloads through the web stream into a cache on disk and checks what is left there: the
 * installed files with their digests and sizes, or nothing at all after a refusal, a drop or an
 * abort. The fixture gives each test its own user folder and caching manager. Download feeds a
 * whole file and returns the stream's error, while StartDownload stops partway with data already
 * being written, so that a test can release or abort the stream in that state. The last test
 * drives DiskCacheWriter directly, which lets it choose exactly where the pieces are cut.
 */
#include "PlatformDependent/CommonWebPlugin/FileStreamDiskCache.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/Utilities/HashFunctions.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

namespace
{
    const char* const kUrl = "http://127.0.0.1/bundles/level.ziruz3d?session=1";

    // The i / 509 term breaks the 256-byte period of i * 13, so that data stored at a wrong offset
    // shows up. With seed 1, bytes 0 and 256 are both 1, but byte 512 is 2.
    std::vector<uint8_t> Contents(size_t size, uint8_t seed)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t(seed + i * 13 + i / 509);
        return bytes;
    }

    // A path that cannot be opened gives an empty vector.
    std::vector<uint8_t> ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
    }

    // A user folder of its own and a fresh caching manager over it.
    class DiskCacheTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The variable is set before the test first asks for the caching manager, so the
            // manager is created over this test's folder. Waiting until the cache is ready keeps
            // its start-up from overlapping with the test.
            setenv("XDG_DATA_HOME", m_Home.Path().c_str(), 1);
            GetCachingManager().GetCurrentCache().WaitUntilReady();
        }
        // Releasing the manager here makes the next test create a new one, and does so while
        // m_Home still exists, since members are destroyed after TearDown.
        void TearDown() override { ReleaseCachingManager(); }

        // Feeds a whole web stream file with caching on, in pieces; the error text.
        std::string Download(const std::vector<WebStreamFile>& files, bool compressed, size_t piece, int version = 1)
        {
            std::vector<uint8_t> bytes;
            EXPECT_TRUE(WriteWebStreamFile(files, compressed, bytes));
            return Download(bytes, piece, version);
        }

        // The bytes must not be empty, because the last piece is marked only inside the loop and
        // the wait afterwards depends on that mark. A null URL keeps the data in memory.
        std::string Download(const std::vector<uint8_t>& bytes, size_t piece, int version = 1, const char* url = kUrl)
        {
            ZiruzWebStream* stream = new ZiruzWebStream(url, version);
            // A new stream's count is 0, so it is retained before use; the Release at the end is
            // then the last one and destroys it.
            stream->Retain();
            for (size_t at = 0; at < bytes.size(); at += piece)
            {
                const size_t length = std::min(piece, bytes.size() - at);
                stream->FeedDownloadData(bytes.data() + at, length, at + length == bytes.size());
            }
            stream->WaitForThreadAndUpdate();
            const std::string error = stream->GetError();
            // Together the two checks require that the stream is ready exactly when it has no
            // error.
            EXPECT_TRUE(error.empty() || !stream->IsReady());
            EXPECT_TRUE(!error.empty() || stream->IsReady()) << "a download without an error is ready";
            stream->Release();
            return error;
        }

        // A cached download, held once, whose first `fed` bytes of the web stream file are fed
        // and already being written.
        ZiruzWebStream* StartDownload(const std::vector<uint8_t>& bytes, size_t fed)
        {
            // The caller takes over the one reference. The fed part must reach past the header
            // into the data, or the loop below would not end: the file stream is null until it has
            // been created, and its processed size is 0 until data has gone through it.
            ZiruzWebStream* stream = new ZiruzWebStream(kUrl, 1);
            stream->Retain();
            stream->FeedDownloadData(bytes.data(), fed, false);
            while (stream->GetFileStream() == nullptr || stream->GetFileStream()->GetProcessedSize() == 0)
                Thread::Sleep(0.01);
            return stream;
        }

        // A download's folder lies here while it is being written and leaves when it is installed
        // or dropped, so an empty set means that nothing was left behind.
        std::set<std::string> TemporaryFolders() const
        {
            std::set<std::string> folders;
            GetDirectoryEntries(GetCacheFolder("Temp", false), folders);
            return folders;
        }

        TemporaryFolder m_Home;
    };
}

TEST_F(DiskCacheTest, BothKindsInstallTheirFilesWithDigestsWhateverThePieceSize)
{
    // The sizes cover a file smaller than one 131072-byte block, one that spans several blocks,
    // and an empty one, which must still be listed and have a digest.
    const std::vector<WebStreamFile> files = { { "CustomAssetBundle-x", Contents(50000, 1) },
                                               { "CustomAssetBundle-y", Contents(600000, 2) },
                                               { "CustomAssetBundle-z", {} } };
    for (bool compressed : { false, true })
        for (size_t piece : { size_t(1000), size_t(ZiruzWebStream::kDataBlockSize), size_t(1) << 21 })
        {
            ASSERT_EQ("", Download(files, compressed, piece)) << compressed << " " << piece;
            const std::string folder = GetCachingManager().GetEntryFolder(kUrl, 1);
            CacheEntryInfo info;
            ASSERT_TRUE(ReadEntryInfo(folder, info)) << compressed << " " << piece;
            ASSERT_EQ(3u, info.files.size());
            // The used size counts the entry's own __info file as well, so the expected sum starts
            // with it.
            int64_t size = GetFileLength(folder + "/__info");
            for (size_t i = 0; i < files.size(); ++i)
            {
                EXPECT_EQ(files[i].name, info.files[i]);
                const std::vector<uint8_t> stored = ReadAll(AppendPathName(folder, files[i].name));
                EXPECT_EQ(files[i].contents, stored) << files[i].name << " " << compressed << " " << piece;
                EXPECT_EQ(SHA256ToHexString(stored.data(), stored.size()), info.digests[i]);
                size += int64_t(stored.size());
            }
            EXPECT_TRUE(TemporaryFolders().empty()) << "the folder moved into place";
            const std::vector<Cache::Entry> entries = GetCachingManager().GetCurrentCache().GetEntries();
            ASSERT_EQ(1u, entries.size()) << "a second download of the pair replaces the first";
            EXPECT_EQ(folder, entries[0].path);
            EXPECT_EQ(size, entries[0].size) << "the header file counts";
            EXPECT_EQ(size, GetCachingManager().GetCurrentCache().GetUsedBytes());
        }
    // The version is part of the key: the same URL with another version is not found.
    EXPECT_FALSE(GetCachingManager().IsVersionCached(kUrl, 2));
}

TEST_F(DiskCacheTest, RefusedDownloadsLeaveNoEntryAndNoTemporaryFolder)
{
    struct Case
    {
        const char* what;
        std::vector<WebStreamFile> files;
        int64_t maximumBytes;
        const char* error;
    };
    // The first case fails on space, 5000 bytes against a limit of 1000. The others fail on the
    // directory: a name that leaves the folder, the name of the entry's own __info file, and a
    // name listed twice.
    const Case cases[] = {
        { "too large",
          { { "CustomAssetBundle-a", Contents(5000, 1) } },
          1000,
          "Not enough space in cache to write file." },
        { "climbing name",
          { { "../../escaped", Contents(10, 1) } },
          INT64_MAX,
          "Invalid Ziruz Web File (Can't read Directory)." },
        { "info name", { { "__info", Contents(10, 1) } }, INT64_MAX, "Invalid Ziruz Web File (Can't read Directory)." },
        { "twice",
          { { "CustomAssetBundle-a", Contents(10, 1) }, { "CustomAssetBundle-a", Contents(10, 2) } },
          INT64_MAX,
          "Invalid Ziruz Web File (Can't read Directory)." },
    };
    for (const Case& c : cases)
        for (bool compressed : { false, true })
        {
            // Set for every case, so that the small limit of the first does not carry over into
            // the next ones.
            GetCachingManager().GetCurrentCache().SetMaximumDiskSpace(c.maximumBytes);
            EXPECT_EQ(c.error, Download(c.files, compressed, 4096)) << c.what << " " << compressed;
            EXPECT_FALSE(GetCachingManager().IsVersionCached(kUrl, 1)) << c.what;
            EXPECT_TRUE(TemporaryFolders().empty()) << c.what;
            EXPECT_FALSE(IsFileCreated(m_Home / "Morvask/escaped")) << c.what;
        }
}

TEST_F(DiskCacheTest, AHeaderClaimingNoMoreThanItselfFailsWithTheLengthCachedOrNot)
{
    std::vector<uint8_t> good;
    ASSERT_TRUE(WriteWebStreamFile({ { "CustomAssetBundle-a", Contents(3000, 1) } }, false, good));
    ZiruzWebStreamHeader header;
    ASSERT_EQ(kWebStreamHeaderComplete, ParseZiruzWebStreamHeader(header, good.data(), good.data() + good.size()));
    // The complete size is the header's only field that holds the file's length.
    const uint8_t length[4] = { uint8_t(good.size() >> 24), uint8_t(good.size() >> 16), uint8_t(good.size() >> 8),
                                uint8_t(good.size()) };
    // The length is searched for as big-endian bytes within the header, so the test needs no fixed
    // offset for the field.
    const auto field = std::search(good.begin(), good.begin() + header.headerSize, length, length + 4);
    ASSERT_NE(good.begin() + header.headerSize, field);
    // The claims are a file with no data, two that are shorter than the header, and 0.
    for (uint32_t claimed : { header.headerSize, header.headerSize - 1, 1u, 0u })
        for (bool cached : { true, false })
        {
            std::vector<uint8_t> bytes = good;
            const uint8_t size[4] = { uint8_t(claimed >> 24), uint8_t(claimed >> 16), uint8_t(claimed >> 8),
                                      uint8_t(claimed) };
            // The iterator belongs to the unchanged file, so it is turned into an offset before it
            // is used on the copy.
            std::copy(size, size + 4, bytes.begin() + (field - good.begin()));
            // The second length feeds the header alone. With claimed equal to headerSize the claim
            // then matches what arrives, and it must be refused all the same.
            for (size_t end : { bytes.size(), size_t(header.headerSize) })
            {
                const std::vector<uint8_t> fed(bytes.begin(), bytes.begin() + end);
                EXPECT_EQ("Bad file length.", Download(fed, 4096, 1, cached ? kUrl : nullptr))
                    << claimed << (cached ? " cached, " : " in memory, ") << end << " bytes";
                EXPECT_FALSE(GetCachingManager().IsVersionCached(kUrl, 1)) << claimed << " " << end;
                EXPECT_TRUE(TemporaryFolders().empty()) << claimed << " " << end;
            }
        }
}

TEST_F(DiskCacheTest, AStreamDroppedBeforeItsEndRemovesItsFolder)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteWebStreamFile({ { "CustomAssetBundle-a", Contents(400000, 1) } }, false, bytes));
    // Half the file is about 200000 bytes, more than one block, and the last piece is never
    // announced.
    ZiruzWebStream* stream = StartDownload(bytes, bytes.size() / 2);
    EXPECT_EQ(1u, TemporaryFolders().size()) << "the download is being written";
    // This drops the only reference, so the folder must be gone by the time Release returns.
    stream->Release();
    EXPECT_TRUE(TemporaryFolders().empty());
    EXPECT_FALSE(GetCachingManager().IsVersionCached(kUrl, 1));
}

TEST_F(DiskCacheTest, AnAbortedDownloadInstallsNothingWhateverIsFedAfter)
{
    std::vector<uint8_t> bytes;
    // After the first quarter about 1500000 bytes remain, more than the 9 * 131072 = 1179648 the
    // stream may hold, so the feeder would have to wait for free blocks if the abort did not stop
    // it.
    ASSERT_TRUE(WriteWebStreamFile({ { "CustomAssetBundle-a", Contents(2000000, 1) } }, false, bytes));
    ZiruzWebStream* stream = StartDownload(bytes, bytes.size() / 4);
    AbortAllZiruzWebStreams();
    // More than the blocks the stream takes in at once: a feeder must not wait for a thread
    // that has stopped.
    stream->FeedDownloadData(bytes.data() + bytes.size() / 4, bytes.size() - bytes.size() / 4, true);
    stream->WaitForThread();
    // The last piece was announced, yet an aborted stream must not count as finished.
    EXPECT_FALSE(stream->IsFinished());
    EXPECT_FALSE(GetCachingManager().IsVersionCached(kUrl, 1));
    stream->Release();
    EXPECT_TRUE(TemporaryFolders().empty());
}

TEST_F(DiskCacheTest, AFileListedBeforeTheOpenOneWaitsForItsEnd)
{
    // "late" is listed first but lies after "early"; the middle piece ends one and starts the other.
    const std::vector<FileStreamEntry> entries = { { "late", 200, nullptr, 100 }, { "early", 100, nullptr, 0 } };
    const std::vector<uint8_t> data = Contents(200, 9);
    std::string error;
    DiskCacheWriter writer(kUrl, 4);
    ASSERT_TRUE(writer.ReserveSpace(200, error));
    ASSERT_TRUE(writer.AcceptDirectory(entries, error));
    // The pieces cover 0 to 50, 50 to 150 and 150 to 200. The middle one holds the last 50 bytes
    // of "early" and the first 50 of "late", so the writer has to split it between the two files.
    for (const auto& [base, length] : { std::pair<uint32_t, size_t>(0, 50), { 50, 100 }, { 150, 50 } })
        writer.Write(entries, base, data.data() + base, length, error);
    writer.Install(entries, error);
    // The error text is shared by all the writes and the installation, so one check here covers
    // them.
    ASSERT_EQ("", error);
    const std::string folder = GetCachingManager().GetEntryFolder(kUrl, 4);
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 100), ReadAll(folder + "/early"));
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 100, data.end()), ReadAll(folder + "/late"));

    DiskCacheWriter overlapping(kUrl, 5);
    // The first file covers bytes 0 to 99 and the second starts at 99: an overlap of a single byte
    // is enough for a refusal.
    EXPECT_FALSE(overlapping.AcceptDirectory({ { "a", 100, nullptr, 0 }, { "b", 150, nullptr, 99 } }, error));
    EXPECT_EQ("Invalid Ziruz Web File (Can't read Directory).", error);
}
