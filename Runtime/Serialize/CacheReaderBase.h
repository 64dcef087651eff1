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

    // A source whose data lies whole in one range that stays valid for its life (a mapped file) is
    // one block of WholeBlockSize bytes, which needs no locking: a cursor reads it with no calls to
    // the source. Null for sources read block by block.
    const uint8_t* GetWholeData() const { return m_WholeData; }
    size_t GetWholeLength() const { return m_WholeLength; }
    // Block sizes are multiples of 4, which alignment counts from, and never 0.
    static size_t WholeBlockSize(size_t length) { return length == 0 ? 4 : (length + 3) / 4 * 4; }

protected:
    void SetWholeData(const uint8_t* data, size_t length)
    {
        m_WholeData = data;
        m_WholeLength = length;
    }

private:
    const uint8_t* m_WholeData = nullptr;
    size_t m_WholeLength = 0;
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
