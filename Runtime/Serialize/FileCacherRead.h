#pragma once
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Utilities/File.h"
#include <map>

// Reads a file on disk through at most a given number of cached blocks, evicting the least recently
// used unlocked block; locked blocks are never evicted, so the cache may hold more while they stay
// locked. Each block is one read of the file; an evicted block's memory is kept for the next one. The length is taken once, when
// constructed. A file that could not be opened, or that holds fewer bytes than that length, reads
// as zeros where its bytes are missing. Not locked: one thread at a time.
class FileCacherRead final : public CacheReaderBase
{
public:
    FileCacherRead(const std::string& path, size_t cacheSize, size_t maximumBlocks);
    ~FileCacherRead() override;

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(size_t block) override;
    size_t GetCacheSize() const override { return m_CacheSize; }
    std::string GetPathName() const override { return m_Path; }
    size_t GetFileLength() const override { return m_FileLength; }

private:
    struct CacheBlock
    {
        uint8_t* data;
        size_t block;
        int lockCount;
        uint64_t lastUsed;
    };

    // Bytes of the block inside the file's length.
    size_t BlockLength(size_t block) const;
    // Bytes allocated for every block.
    size_t BufferSize() const;
    // Reads what the file gives at position and zeroes the rest of the size bytes.
    void ReadFromFile(void* destination, size_t position, size_t size);
    void FreeLeastRecentlyUsedBlock();

    std::string m_Path;
    size_t m_CacheSize;
    size_t m_MaximumBlocks;
    size_t m_FileLength;
    File m_File;
    bool m_Opened;
    std::map<size_t, CacheBlock> m_Blocks;
    uint64_t m_UseCounter;
    // The memory of the block freed last, kept for the next block read.
    uint8_t* m_SpareBlock;
};
