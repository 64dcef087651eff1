#pragma once
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Utilities/dynamic_array.h"

// Reads data held in equal-sized memory blocks (a downloaded archive), without copying and without
// owning them. Blocks at and past the total length lock as empty ranges.
class MemoryCacherReadBlocks final : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t** blocks, size_t length, size_t cacheSize);

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override {}
    size_t GetCacheSize() const override { return m_CacheSize; }
    std::string GetPathName() const override { return "none"; }
    size_t GetFileLength() const override { return m_Length; }
    void* GetAddressOfMemory() override { return m_Length > 0 ? m_Blocks[0] : nullptr; }

private:
    uint8_t** m_Blocks;
    size_t m_Length;
    size_t m_CacheSize;
};

// Reads a growable memory buffer in 256-byte blocks; does not own the buffer, which must not
// change while it is read.
class MemoryCacheReader final : public CacheReaderBase
{
public:
    static constexpr size_t kCacheSize = 256;
    explicit MemoryCacheReader(dynamic_array<uint8_t>& buffer) : m_Buffer(buffer) {}

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override {}
    size_t GetCacheSize() const override { return kCacheSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Buffer.size(); }
    void* GetAddressOfMemory() override { return m_Buffer.data(); }

private:
    dynamic_array<uint8_t>& m_Buffer;
};

// Writes into a growable memory buffer in 256-byte blocks; locking a block grows the buffer to
// hold it (a block the memory manager cannot supply locks empty and fails CompleteWriting), and
// CompleteWriting cuts the buffer to the bytes written. Does not own the buffer.
class MemoryCacheWriter final : public CacheWriterBase
{
public:
    static constexpr size_t kCacheSize = 256;
    explicit MemoryCacheWriter(dynamic_array<uint8_t>& buffer) : m_Buffer(buffer), m_Failed(false) {}

    bool CompleteWriting(size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override {}
    size_t GetCacheSize() const override { return kCacheSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Buffer.size(); }
    void* GetAddressOfMemory() override { return m_Buffer.data(); }

private:
    dynamic_array<uint8_t>& m_Buffer;
    bool m_Failed;
};
