#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

// Root of every allocator. Statistics are 64-bit and may be read from any thread; they are exact
// (an arena allocator's peak aside, see ArenaHeap) once the threads that change them are quiet.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() {}
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    // alignment: a power of two, at most 32,768 (the memory manager refuses others).
    virtual void* Allocate(size_t size, int alignment) = 0;
    virtual void* Reallocate(void* p, size_t size, int alignment) { return nullptr; }
    virtual void Deallocate(void* p) = 0;
    // Releases the pointer when this allocator owns it; false (and nothing done) otherwise.
    virtual bool TryDeallocate(void* p)
    {
        if (!Contains(p))
            return false;
        Deallocate(p);
        return true;
    }
    // True when the pointer was handed out by this allocator. Never reads memory the allocator does not own.
    virtual bool Contains(const void* p) = 0;
    virtual bool IsUsable() { return true; }

    virtual size_t GetUsedBytes() const { return Load(m_TotalRequestedBytes); }
    virtual size_t GetUsedBytesWithOverhead() const { return Load(m_TotalRequestedBytes) + Load(m_BookKeepingBytes); }
    virtual size_t GetReservedBytes() const { return Load(m_TotalReservedBytes); }
    virtual size_t GetPeakUsedBytes() const { return Load(m_PeakRequestedBytes); }
    // Per-size-bin block counts (bin b holds sizes 2^b to 2^(b+1)-1); no allocator here keeps them.
    virtual void GetFreeCountPerSizeBin(uint32_t* counts, int binCount) {}
    virtual void GetUsedCountPerSizeBin(uint32_t* counts, int binCount) {}
    // Requested size of a block this allocator owns; 0 otherwise.
    virtual size_t GetPtrSize(const void* p) { return 0; }
    virtual const void* QueryBlock(const void* p) { return nullptr; }
    virtual bool IsConsistent() { return true; }
    virtual const char* GetName() const { return m_Name; }

    int GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }
    virtual size_t GetNumberOfAllocations() const { return Load(m_NumAllocations); }

protected:
    // Relaxed atomics keep readers on other threads race-free.
    typedef std::atomic<size_t> Counter;
    static size_t Load(const Counter& c) { return c.load(std::memory_order_relaxed); }
    static void Store(Counter& c, size_t value) { c.store(value, std::memory_order_relaxed); }

    // For an allocator used by one thread at a time. Inline: the temporary stack pays them on
    // every block.
    void RegisterAllocationData(size_t requestedSize, size_t overhead)
    {
        const size_t total = Load(m_TotalRequestedBytes) + requestedSize;
        Store(m_TotalRequestedBytes, total);
        Store(m_BookKeepingBytes, Load(m_BookKeepingBytes) + overhead);
        if (total > Load(m_PeakRequestedBytes))
            Store(m_PeakRequestedBytes, total);
        Store(m_NumAllocations, Load(m_NumAllocations) + 1);
    }
    void RegisterDeallocationData(size_t requestedSize, size_t overhead)
    {
        Store(m_TotalRequestedBytes, Load(m_TotalRequestedBytes) - requestedSize);
        Store(m_BookKeepingBytes, Load(m_BookKeepingBytes) - overhead);
        Store(m_NumAllocations, Load(m_NumAllocations) - 1);
    }

    const char* m_Name;
    int m_AllocatorIdentifier;
    Counter m_TotalRequestedBytes { 0 };
    Counter m_TotalReservedBytes { 0 };
    Counter m_BookKeepingBytes { 0 };
    Counter m_PeakRequestedBytes { 0 };
    Counter m_NumAllocations { 0 };
};

// Sizes and alignments that every allocator accepts.
inline constexpr int kMaxAllocationAlignment = 32768;
inline constexpr bool IsValidAllocationAlignment(int alignment)
{
    return alignment > 0 && alignment <= kMaxAllocationAlignment && (alignment & (alignment - 1)) == 0;
}
// size + extra without wrapping, or false.
inline bool AddAllocationSizes(size_t size, size_t extra, size_t& sum)
{
    return !__builtin_add_overflow(size, extra, &sum);
}
