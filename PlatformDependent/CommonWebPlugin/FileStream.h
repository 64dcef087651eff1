#pragma once
#include "PlatformDependent/CommonWebPlugin/LzmaDecoder.h"
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One serialized file inside the processed data of a web stream. Offsets count from the start of
// the processed data; blocks is null for streams that write into the download cache.
struct FileStreamEntry
{
    std::string name;
    uint32_t end;
    uint8_t** blocks;
    uint32_t offset;
};

// The processed data kept in memory, in blocks of kBlockSize bytes. A block is allocated when it is
// first written, so a stream that announces far more than it delivers holds only what arrived.
class FileStreamBlocks
{
public:
    static constexpr size_t kBlockSize = 102400;

    FileStreamBlocks() = default;
    ~FileStreamBlocks();
    FileStreamBlocks(const FileStreamBlocks&) = delete;
    FileStreamBlocks& operator=(const FileStreamBlocks&) = delete;

    // ⌊totalSize / kBlockSize⌋ + 1 block slots; false (printed) when they cannot be had.
    bool Reserve(uint32_t totalSize);
    bool IsReserved() const { return !m_Blocks.empty(); }
    // Copies bytes at a position inside the reserved size; false (printed) when a block cannot be
    // allocated, leaving nothing written past it.
    bool Write(uint32_t position, const uint8_t* data, size_t length);
    uint8_t** GetBlocks() { return m_Blocks.data(); }
    const uint8_t* GetFirstBlock() const { return m_Blocks.empty() ? nullptr : m_Blocks[0]; }

private:
    std::vector<uint8_t*> m_Blocks;
};

// Receives the data part of a web stream file, turns it into the processed data and lists the
// serialized files its directory names. FeedData runs on the web stream's thread, the directory
// reads on the main thread; bytes are written before the processed count is advanced.
class FileStream
{
public:
    enum Kind
    {
        kCompressedMemory = 0,
        kCompressedDiskCache = 1,
        kUncompressedMemory = 2,
        kUncompressedDiskCache = 3,
    };

    virtual void AddFile(const std::string& name, uint32_t offset, uint32_t end) = 0;
    virtual ~FileStream() = default;
    virtual void Finish() = 0;
    virtual void FeedData(const uint8_t* data, size_t length) = 0;
    virtual Kind GetKind() const = 0;
    virtual uint32_t GetTotalSize() const = 0;
    virtual uint32_t GetProcessedSize() const = 0;

    // Rebuilds the entries from the directory at the start of the processed data. Entries whose
    // range wraps or passes the total size are refused like a truncated directory.
    bool ReadDirectory(const uint8_t* data, size_t length);

    // Memory kinds: true when nothing is processed yet or the directory was read; clearError
    // forgets the failure of a directory that is not complete yet. The directory must lie within
    // the first block. Disk-cache kinds read theirs while writing and answer true.
    virtual bool ReadDirectoryFromFirstBlock(bool clearError) { return true; }
    // Memory kinds: the block array the entries point into.
    virtual uint8_t** GetBlocks() { return nullptr; }

    const std::vector<FileStreamEntry>& GetEntries() const { return m_Entries; }
    const std::string& GetError() const { return m_Error; }
    bool HasError() const { return !m_Error.empty(); }

protected:
    // For the memory kinds: an entry is listed once its bytes are all processed.
    void AddProcessedFile(const std::string& name, uint32_t offset, uint32_t end, FileStreamBlocks& blocks);
    bool ReadDirectoryFromBlocks(const FileStreamBlocks& blocks, bool clearError);
    // ReadDirectory without the error text.
    bool ParseDirectory(const uint8_t* data, size_t length);

    std::vector<FileStreamEntry> m_Entries;
    std::string m_Error;
};

// LZMA data: decodes in steps of kOutputSize bytes and hands each step to ProcessDecompressedData.
class CompressedFileStream : public FileStream
{
public:
    static constexpr size_t kOutputSize = 262144;

    CompressedFileStream();
    ~CompressedFileStream() override;
    void Finish() override;
    void FeedData(const uint8_t* data, size_t length) override;
    uint32_t GetTotalSize() const override { return m_UncompressedSize; }
    uint32_t GetProcessedSize() const override { return m_BytesDecompressed; }

protected:
    // The newest count bytes are in m_Output; m_BytesDecompressed is their position.
    virtual void ProcessDecompressedData(size_t count) = 0;

    bool m_HeaderRead;
    std::unique_ptr<LzmaDecoder> m_Decoder;
    uint32_t m_UncompressedSize;
    std::atomic<uint32_t> m_BytesDecompressed;
    std::unique_ptr<uint8_t[]> m_Output;
};

class CompressedFileStreamMemory final : public CompressedFileStream
{
public:
    void AddFile(const std::string& name, uint32_t offset, uint32_t end) override;
    Kind GetKind() const override { return kCompressedMemory; }
    bool ReadDirectoryFromFirstBlock(bool clearError) override { return ReadDirectoryFromBlocks(m_Blocks, clearError); }
    uint8_t** GetBlocks() override { return m_Blocks.GetBlocks(); }

private:
    void ProcessDecompressedData(size_t count) override;
    FileStreamBlocks m_Blocks;
};

class UncompressedFileStream final : public FileStream
{
public:
    explicit UncompressedFileStream(int32_t expectedSize);
    void AddFile(const std::string& name, uint32_t offset, uint32_t end) override;
    void Finish() override {}
    void FeedData(const uint8_t* data, size_t length) override;
    Kind GetKind() const override { return kUncompressedMemory; }
    uint32_t GetTotalSize() const override { return static_cast<uint32_t>(m_ExpectedSize); }
    uint32_t GetProcessedSize() const override { return static_cast<uint32_t>(m_BytesReceived.load()); }
    bool ReadDirectoryFromFirstBlock(bool clearError) override { return ReadDirectoryFromBlocks(m_Blocks, clearError); }
    uint8_t** GetBlocks() override { return m_Blocks.GetBlocks(); }

private:
    int32_t m_ExpectedSize;
    std::atomic<int32_t> m_BytesReceived;
    FileStreamBlocks m_Blocks;
};
