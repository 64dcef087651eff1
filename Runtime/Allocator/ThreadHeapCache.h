#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

// One thread's share of every arena heap: released blocks kept for reuse without a lock, and
// the statistics changes not yet published to the heap. Only the owning thread writes a cache;
// other threads read its counts and statistics (relaxed) under the heaps' thread-list lock.
struct ThreadBin
{
    void* head; // blocks linked through their first word
    std::atomic<uint32_t> count;
    uint32_t limit; // 0 until the thread is registered and again once it has left
};

// Requested bytes since the last publication, as a wrapping difference.
struct ThreadStatistics
{
    std::atomic<size_t> bytes;
    std::atomic<size_t> high; // the largest value bytes took since the last publication
};

inline constexpr int kArenaSmallClassCount = 31;
// Arena heaps alive at once; one more cache slot serves heaps that found none free.
inline constexpr int kMaxArenaHeaps = 16;

struct HeapThreadCache
{
    ThreadBin bins[kArenaSmallClassCount];
    // Per class, blocks moved from the pool into the bin less those moved back (wrapping): less the
    // bin's count, the blocks this thread's allocations and releases left live. The fast paths
    // so count blocks without a counter of their own.
    std::atomic<size_t> taken[kArenaSmallClassCount];
    ThreadStatistics statistics;
};

struct ThreadHeapCaches
{
    enum State : uint8_t
    {
        kUnregistered,
        kRegistered,
        kRetired
    };

    HeapThreadCache heaps[kMaxArenaHeaps + 1];
    ThreadHeapCaches* previous;
    ThreadHeapCaches* next;
    State state;
};

// Zero-filled at thread start, so the first use of each heap takes its slow path and registers.
// The engine is linked statically into its programs, so the fast TLS model is safe.
constinit inline thread_local ThreadHeapCaches t_ThreadHeapCaches __attribute__((tls_model("initial-exec"))) {};
