/*
 * Hashes an address to a shard, changes or searches that shard's registry under its lock and
 * republishes its counters as atomics, which the totals then add up without locking.
 */
#include "Runtime/Allocator/ShardedAllocationRegistry.h"
#include <cstdint>

ShardedAllocationRegistry::Shard& ShardedAllocationRegistry::ShardOf(const void* p)
{
    uint64_t address = reinterpret_cast<uintptr_t>(p);
    // The shift drops the four low bits, zero in 16-aligned addresses; the product's top six bits
    // give a shard from 0 to 63.
    return m_Shards[((address >> 4) * 0x9E3779B97F4A7C15ull) >> 58];
}

// Called under the shard's lock: the counters have one writer at a time.
void ShardedAllocationRegistry::Publish(Shard& shard, size_t entryOverhead)
{
    shard.entryOverhead = entryOverhead;
    shard.count.store(shard.registry.GetCount(), std::memory_order_relaxed);
    shard.overheadBytes.store(entryOverhead + shard.registry.GetTableBytes(), std::memory_order_relaxed);
}

bool ShardedAllocationRegistry::Insert(const void* p, size_t overhead)
{
    Shard& shard = ShardOf(p);
    std::lock_guard<std::mutex> lock(shard.lock);
    if (!shard.registry.Insert(p))
        return false;
    Publish(shard, shard.entryOverhead + overhead);
    return true;
}

bool ShardedAllocationRegistry::Erase(const void* p, size_t (*overheadOf)(const void* p))
{
    Shard& shard = ShardOf(p);
    std::lock_guard<std::mutex> lock(shard.lock);
    if (!shard.registry.Erase(p))
        return false;
    // overheadOf may read the block at p, so the owner must free it only after Erase returns.
    Publish(shard, shard.entryOverhead - (overheadOf ? overheadOf(p) : 0));
    return true;
}

bool ShardedAllocationRegistry::Contains(const void* p)
{
    Shard& shard = ShardOf(p);
    std::lock_guard<std::mutex> lock(shard.lock);
    return shard.registry.Contains(p);
}

size_t ShardedAllocationRegistry::GetCount() const
{
    size_t count = 0;
    // Each shard is read at its own moment, so the sum can mix states while other threads insert
    // and erase.
    for (const Shard& shard : m_Shards)
        count += shard.count.load(std::memory_order_relaxed);
    return count;
}

size_t ShardedAllocationRegistry::GetOverheadBytes() const
{
    size_t bytes = 0;
    for (const Shard& shard : m_Shards)
        bytes += shard.overheadBytes.load(std::memory_order_relaxed);
    return bytes;
}
