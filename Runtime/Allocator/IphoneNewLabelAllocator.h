#pragma once
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/ShardedAllocationRegistry.h"

// The allocator behind the global new and delete: the system heap itself, without statistics.
// Ownership is an address registry; alignments above the system heap's 16 bytes are honoured.
class IphoneNewLabelAllocator final : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override { TryDeallocate(p); }
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) override { return m_Registry.Contains(p); }
    // The system heap's usable size of the block.
    size_t GetPtrSize(const void* p) override;

private:
    ShardedAllocationRegistry m_Registry;
};
