#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A byte source seen as numbered blocks of GetCacheSize() bytes. A locked block gives the range
// [start, end) of its bytes, shorter than a block (or empty) at and past the end of the data; the
// range stays valid until the block is unlocked. Positions are absolute byte offsets.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() {}
    // Copies size bytes at position; bytes the source does not hold come back as zeros.
    virtual void DirectRead(void* destination, size_t position, size_t size) = 0;
    virtual void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // The whole data when it lies contiguous in memory; the base reports that it cannot.
    virtual void* GetAddressOfMemory();
};

// A byte sink seen as numbered blocks; locking a block makes it writable, a whole block long.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() {}
    // The data is size bytes long; false when it could not be kept.
    virtual bool CompleteWriting(size_t size) = 0;
    virtual void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual void* GetAddressOfMemory();
};

// Copies any byte range block by block through the cacher's locks; past the data, zeros.
void ReadFileCache(CacheReaderBase& cacher, void* destination, size_t position, size_t size);
