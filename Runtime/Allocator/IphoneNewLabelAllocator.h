#pragma once
#include "Runtime/Allocator/AllocationRegistry.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

// The allocator behind the global new and delete: the system heap itself, without statistics.
// Ownership is an address registry split into shards by address, so that threads rarely meet on
// one lock; alignments above the system heap's 16 bytes are honoured.
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    // The system heap's usable size of the block.
    size_t GetPtrSize(const void* p) override;

private:
    struct alignas(64) Shard
    {
        Mutex mutex;
        AllocationRegistry registry;
    };
    static const int kShardCount = 16;

    Shard& ShardOf(const void* p);
    bool Register(void* p);
    void Unregister(void* p);

    Shard m_Shards[kShardCount];
};
