#pragma once
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Utilities/MappedFile.h"
#include <memory>

// Reads a file on disk through a read-only mapping of the whole file, seen as blocks of a given
// size: locking a block copies nothing, so objects are read straight from the page cache. The
// length is the file's when it was mapped; past a later end of the file the bytes read as zeros.
class FileMappedRead final : public CacheReaderBase
{
public:
    // Null when the file cannot be mapped (missing, empty, not a regular file); the caller then
    // reads it through copied blocks. A cache size of 0 makes the whole file one block.
    static std::unique_ptr<FileMappedRead> Open(const std::string& path, size_t cacheSize);

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override {}
    size_t GetCacheSize() const override { return m_CacheSize; }
    std::string GetPathName() const override { return m_Path; }
    size_t GetFileLength() const override { return m_File.GetSize(); }

private:
    FileMappedRead(const std::string& path, size_t cacheSize) : m_Path(path), m_CacheSize(cacheSize) {}

    std::string m_Path;
    size_t m_CacheSize;
    MappedFile m_File;
};
