#pragma once
#include "Runtime/Allocator/AllocationRegistry.h"
#include <atomic>
#include <mutex>

// An address registry split into shards by address, each behind its own lock, so threads that
// allocate at once rarely meet on one. Each entry may carry bookkeeping bytes of its owner, kept
// per shard so that no counter is shared by all threads. Thread-safe.
class ShardedAllocationRegistry
{
public:
    // False when the table had to grow and could not.
    bool Insert(const void* p, size_t overhead = 0);
    // False when the address was not registered. overheadOf, when given, is asked under the
    // shard's lock for the bookkeeping bytes the entry carried (it may read the owner's block).
    bool Erase(const void* p, size_t (*overheadOf)(const void* p) = nullptr);
    bool Contains(const void* p);

    // May be read at any time from any thread.
    size_t GetCount() const;
    // The entries' bookkeeping bytes and the tables.
    size_t GetOverheadBytes() const;

private:
    struct alignas(64) Shard
    {
        // Never re-entered, so a plain mutex rather than the engine's recursive one.
        std::mutex lock;
        AllocationRegistry registry;
        size_t entryOverhead = 0;
        std::atomic<size_t> count { 0 };
        std::atomic<size_t> overheadBytes { 0 }; // entries' own, tables included
    };
    static const int kShardCount = 64;

    Shard& ShardOf(const void* p);
    static void Publish(Shard& shard, size_t entryOverhead);

    Shard m_Shards[kShardCount];
};
