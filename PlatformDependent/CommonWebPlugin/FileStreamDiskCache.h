#pragma once
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "Runtime/Utilities/File.h"
#include <atomic>
#include <cstdint>
#include <string>

// Writes the processed data of a download straight into a fresh temporary folder of the bundle
// cache, one file open at a time, while "__lock" in the folder is held so that the cache's clean-up
// leaves it alone; Install then records the files with their digests in "__info" and moves the
// folder into place as the entry of the URL and version. A folder never installed is removed with
// the writer. The web stream's thread; the caching manager exists before (the download made it).
class DiskCacheWriter
{
public:
    DiskCacheWriter(const std::string& url, int cacheVersion);
    ~DiskCacheWriter();
    DiskCacheWriter(const DiskCacheWriter&) = delete;
    DiskCacheWriter& operator=(const DiskCacheWriter&) = delete;

    // Evicts old entries when the cache has no room for the bytes; false sets the error text.
    bool ReserveSpace(uint32_t totalSize, std::string& error);
    // Names must be single safe names, each once, and ranges may not overlap, so that every byte
    // has one file to go to and the writing passes end; false sets the error text.
    bool AcceptDirectory(const std::vector<FileStreamEntry>& entries, std::string& error);
    // Writes the piece of processed data that starts at position base into the entries' files.
    void Write(const std::vector<FileStreamEntry>& entries, uint32_t base, const uint8_t* data, size_t length,
               std::string& error);
    // Once, when the error text is empty.
    void Install(const std::vector<FileStreamEntry>& entries, std::string& error);

private:
    File m_DataFile;
    File m_LockFile;
    std::string m_CurrentFileName;
    std::string m_TemporaryFolder;
    std::string m_Url;
    int32_t m_CacheVersion;
    uint64_t m_BytesWritten;
};

// LZMA data decoded into the cache.
class CompressedFileStreamDiskCache final : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& url, int cacheVersion) : m_Writer(url, cacheVersion) {}
    void AddFile(const std::string& name, uint32_t offset, uint32_t end) override;
    Kind GetKind() const override { return kCompressedDiskCache; }
    void Finish() override;

private:
    void ProcessDecompressedData(size_t count) override;
    DiskCacheWriter m_Writer;
};

// Plain data written into the cache as it arrives, in pieces of at most kPieceSize bytes; what
// passes the expected size is ignored.
class UncompressedFileStreamDiskCache final : public FileStream
{
public:
    static constexpr size_t kPieceSize = 262144;

    UncompressedFileStreamDiskCache(const std::string& url, int cacheVersion, int32_t expectedSize);
    void AddFile(const std::string& name, uint32_t offset, uint32_t end) override;
    void Finish() override { m_Writer.Install(m_Entries, m_Error); }
    void FeedData(const uint8_t* data, size_t length) override;
    Kind GetKind() const override { return kUncompressedDiskCache; }
    uint32_t GetTotalSize() const override { return m_ExpectedSize; }
    uint32_t GetProcessedSize() const override { return m_BytesReceived.load(); }

private:
    DiskCacheWriter m_Writer;
    uint32_t m_ExpectedSize;
    std::atomic<uint32_t> m_BytesReceived;
    bool m_DirectoryRead;
};
