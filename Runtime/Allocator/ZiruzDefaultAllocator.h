#pragma once
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/ShardedAllocationRegistry.h"

// A general allocator over low-level blocks, with exact statistics and an ownership registry.
// One block: low-level prefix, padding (0 to alignment - 1 bytes), header, data.
// Thread-safe: the statistics are atomic and the registry locks one address shard at a time;
// blocks come from the system heap outside any lock.
template<class LLAllocator>
class ZiruzDefaultAllocator final : public BaseAllocator
{
public:
    explicit ZiruzDefaultAllocator(const char* name);

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override { TryDeallocate(p); }
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) override { return m_Registry.Contains(p); }
    // Headers and padding, and the registry's tables.
    size_t GetUsedBytesWithOverhead() const override { return GetUsedBytes() + m_Registry.GetOverheadBytes(); }
    size_t GetNumberOfAllocations() const override { return m_Registry.GetCount(); }
    size_t GetPtrSize(const void* p) override;
    const void* QueryBlock(const void* p) override { return p; }

private:
    // 16 bytes just before the data (the 64-bit form: the size is whole, the padding has its own
    // field, and the data stays 16-aligned behind the 16-byte low-level prefix).
    struct Header
    {
        uint64_t size;          // requested size
        uint16_t padding;       // bytes between the low-level block and this header
        uint16_t allocatorID;   // low 16 bits of the owner's identifier
        uint16_t alignmentInfo; // bits 0-3: log2 of the alignment; bits 4-15: kHeaderMarker
        uint16_t unused;
    };
    static const uint16_t kHeaderMarker = 0x0DF;

    static Header* HeaderOf(const void* p);
    static size_t OverheadOf(int alignment) { return alignment + sizeof(Header) - 1; }
    static size_t OverheadOfBlock(const void* p);
    // Places the header and data in a low-level block; returns the data pointer.
    char* WriteHeader(char* block, size_t size, int alignment);
    bool BlockSize(size_t size, int alignment, size_t& blockSize) const;

    ShardedAllocationRegistry m_Registry;
};

class LowLevelAllocator;
extern template class ZiruzDefaultAllocator<LowLevelAllocator>;
