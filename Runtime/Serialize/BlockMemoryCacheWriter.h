#pragma once
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Utilities/dynamic_array.h"

// A write stream kept in a chain of 256-byte blocks, read back through MemoryCacherReadBlocks over
// GetBlocks(). One writer serves many objects in turn: each CompleteWriting cuts the chain to the
// stream just written, so blocks are reused rather than freed. Block contents are not initialised.
class BlockMemoryCacheWriter final : public CacheWriterBase
{
public:
    static constexpr size_t kCacheSize = 256;

    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    bool CompleteWriting(size_t size) override;
    // A block the memory manager cannot supply locks as an empty range.
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kCacheSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_FileLength; }

    uint8_t** GetBlocks() { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }

private:
    bool ResizeBlocks(size_t count);

    size_t m_FileLength;
    int m_LockCount;
    MemoryLabel m_Label;
    dynamic_array<uint8_t*> m_Blocks;
};
