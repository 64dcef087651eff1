#pragma once
#include "Runtime/Allocator/AddressSanitizer.h"
#include "Runtime/Allocator/SizeClasses.h"
#include "Runtime/Allocator/ThreadHeapCache.h"
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <mutex>

#if defined(ZIRUZ_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

// The system pages beneath an arena.
struct PageSource
{
    void* (*reserve)(size_t size); // address space only, inaccessible; null on failure
    bool (*commit)(void* p, size_t size); // makes reserved pages usable
    void (*decommit)(void* p, size_t size); // drops the contents of usable pages, which stay usable
    void (*release)(void* p, size_t size);
};

template<class LLAllocator>
inline constexpr PageSource kPagesOf = { &LLAllocator::ReservePages, &LLAllocator::CommitPages,
                                         &LLAllocator::DecommitPages, &LLAllocator::ReleasePages };

// A heap's totals: requested bytes, the rest of their slots, live blocks, and the peak of the bytes.
struct ArenaStatistics
{
    size_t bytes;
    size_t overhead;
    size_t count;
    size_t peak;
};

// The sanitizer build marks what the engine may not touch: free slots past their link word, slot
// tails past the requested bytes, carved but unused pages. Use after release is then still caught.
namespace ArenaPoisoning
{
#if defined(ZIRUZ_ADDRESS_SANITIZER)
    inline void Poison(const void* p, size_t size) { __asan_poison_memory_region(p, size); }
    inline void Unpoison(const void* p, size_t size) { __asan_unpoison_memory_region(p, size); }
    inline bool IsPoisoned(const void* p, size_t size)
    {
        return __asan_region_is_poisoned(const_cast<void*>(p), size) != nullptr;
    }
#else
    inline void Poison(const void*, size_t) {}
    inline void Unpoison(const void*, size_t) {}
    inline bool IsPoisoned(const void*, size_t) { return false; }
#endif
}

// A thread-safe heap in an address range reserved for it alone, so "is this pointer mine" is a
// range test and a look at the block's header, with no registry. Blocks up to 8 KB come from
// 64 KB pages of one size class each, through per-thread caches (no lock, no shared cache line);
// a cache that overflows or runs dry trades a batch with its class's locked pool. Larger blocks
// take whole pages. Any thread may release any block. Small pages stay with their class; freed
// large spans are reused by size and give their memory back to the system, but for up to
// kRetainedSpanBytes of them: a load frees tables and takes them back at the same sizes, and
// touching fresh pages again costs more than the copies into them.
// Statistics are kept per thread and summed when read; the peak is exact for one thread and
// may miss up to 64 KB per further thread. The common case, a block of at most 16-byte alignment
// from a thread's cache and back, is inline and touches one statistic, the requested bytes.
class ArenaHeap
{
public:
    static const size_t kPageSize = 65536;
    static const size_t kMaxSmallBlock = 8192;
    // A thread publishes its statistics once its requested bytes move this far.
    static const size_t kPublishStep = 65536;
    // Freed spans over 1 MB kept committed for reuse, at most.
    static const size_t kRetainedSpanBytes = size_t(64) << 20;

    ArenaHeap(const PageSource& pages, uint16_t ownerID);
    ~ArenaHeap();
    ArenaHeap(const ArenaHeap&) = delete;
    ArenaHeap& operator=(const ArenaHeap&) = delete;

    // alignment: a power of two up to 32,768. Null when the arena cannot hold the block.
    void* Allocate(size_t size, int alignment);
    // False, and nothing done, for a pointer outside the arena or without a live header; a
    // pointer inside the arena must be a block's or lie at most 16 bytes past a slot start.
    bool TryDeallocate(void* p);
    // The common cases of the two, inline: a block of at most 16-byte alignment from the thread's
    // cache, and one released to it. They do nothing and answer null or false when that is not
    // all it takes; the caller then goes the general way.
    void* AllocateCached(size_t size, int alignment);
    bool ReleaseCached(void* p);
    // p must be live. In place when its slot holds the new size, else moved; null keeps the block.
    void* Reallocate(void* p, size_t size, int alignment);
    // Exactly the live pointers handed out; reads nothing outside the arena.
    bool Contains(const void* p) const { return LiveHeader(p) != nullptr; }
    // Requested size of a block Contains answers true for; 0 otherwise.
    size_t GetPtrSize(const void* p) const;
    ArenaStatistics GetStatistics() const;
    size_t GetCommittedBytes() const { return m_Committed.load(std::memory_order_relaxed); }

private:
    // 16 bytes just before the data.
    struct BlockHeader
    {
        uint64_t size; // requested size
        uint16_t padding; // bytes from the slot start to this header
        uint16_t ownerID; // low 16 bits of the owner's identifier
        uint16_t alignmentInfo; // bits 0-3: log2 of the data's alignment (4 at least); bits 4-15: kHeaderMarker;
            // 0 once released
        uint16_t sizeClass; // small class, or kLargeClass
    };
    // The four fields after size, written as one word.
    static_assert(std::endian::native == std::endian::little, "the tag's first field is its low bits");
    static uint64_t HeaderTag(uint16_t padding, uint16_t ownerID, uint16_t alignmentInfo, uint16_t sizeClass)
    {
        return padding | uint64_t(ownerID) << 16 | uint64_t(alignmentInfo) << 32 | uint64_t(sizeClass) << 48;
    }
    // A small class's blocks outside the threads' caches, and the page being carved for it. A cache
    // that overflows gives a chain of as many blocks as a refill takes: chains are kept whole, so a
    // refill takes one without walking blocks another thread freed (a cache miss each).
    struct alignas(64) ClassPool
    {
        std::mutex lock;
        void* chains = nullptr; // each chain's first block links the next chain in ChainLink
        void* head = nullptr; // blocks given back otherwise
        char* cursor = nullptr;
        char* end = nullptr;
    };
    // Per 16-byte unit of a small slot, its class; per class, its slot size and cache limit.
    struct ClassTable
    {
        uint8_t classOfUnits[kMaxSmallBlock / 16 + 1];
        uint16_t slotSize[kArenaSmallClassCount];
        uint16_t cacheLimit[kArenaSmallClassCount];
    };
    static constexpr ClassTable MakeClassTable();
    static const ClassTable kClasses;

    static const uint16_t kHeaderMarker = 0x0DF;
    // How much of the next cached slot an allocation fetches.
    static const size_t kPrefetchedSlotBytes = 256;
    static const uint16_t kLargeClass = 0xFFFF;
    // A large span starts with its page count and, while free, the next free span of its size
    // (its low bit set when the span counts in the retained bytes).
    static const size_t kSpanPrefix = 16;
    static const int kLargeClassCount = 80;
    static const uint8_t kLargeSpanStart = 0xFF; // in the page map, beside small class + 1 and 0

    static BlockHeader* HeaderOf(const void* p)
    {
        return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(p)) - sizeof(BlockHeader));
    }
    static void*& Link(void* block) { return *static_cast<void**>(block); }
    // Past the link and the released header's tag, inside the smallest slot.
    static void*& ChainLink(void* block) { return static_cast<void**>(block)[2]; }
    // Blocks a registered thread's refill takes, and so a chain's length.
    static uint32_t RefillBlocks(uint32_t cacheLimit) { return cacheLimit / 2 + 1; }
    static size_t SpanPages(const char* span)
    {
        size_t pages;
        __builtin_memcpy(&pages, span, sizeof(pages));
        return pages;
    }
    HeapThreadCache& ThreadCache() const { return t_ThreadHeapCaches.heaps[m_CacheIndex]; }
    static char* PopCached(ThreadBin& bin, size_t slotSize)
    {
        char* slot = static_cast<char*>(bin.head);
        if (slot != nullptr)
        {
            bin.head = Link(slot);
            bin.count.store(bin.count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
            // A slot freed long ago has left the caches: start fetching the next one now, its link
            // and the first lines its next owner writes, as a constructor does.
            if (const char* next = static_cast<const char*>(bin.head))
                for (size_t line = 0; line < slotSize && line < kPrefetchedSlotBytes; line += 64)
                    __builtin_prefetch(next + line, 1);
        }
        return slot;
    }
    BlockHeader* LiveBlockOf(void* p) const; // the header of a live block of this heap, or null

    char* PlaceBlock(char* slot, size_t slotSize, size_t size, int alignment, uint16_t sizeClass);
    // The thread's requested bytes since its last publication become bytes.
    static void SetBytes(ThreadStatistics& statistics, size_t bytes);
    static bool PublishDue(size_t bytes);
    // Off the fast paths, which also serve threads that are not (or no longer) in the thread
    // list: their changes are published at once.
    void AddBytesAndPublish(size_t change);
    void Publish(ThreadStatistics& statistics);
    void PublishLocked(ThreadStatistics& statistics);
    void ReturnThreadCache(HeapThreadCache& cache);
    static void RegisterThread(ThreadHeapCaches& thread);
    static void RetireThread(void* thread);

    void* AllocateUncached(size_t size, int alignment);
    void Release(BlockHeader* header); // a live block
    char* Refill(ThreadBin& bin, uint32_t smallClass);
    // Pushes a released slot onto the bin and spills half the bin to the pool once it is full.
    void CacheReleased(ThreadBin& bin, uint32_t smallClass, char* slot, size_t size);
    // Records blocks moving between a thread's bin and the pool (negative: to the pool).
    void MoveBlocks(HeapThreadCache& cache, uint32_t smallClass, size_t blocks);
    void AddUncountedBlocks(size_t blocks, size_t slotBytes);
    // The blocks from first to last, count of them.
    void GiveToPool(uint32_t smallClass, void* first, void* last, uint32_t count);
    bool CarvePage(ClassPool& pool, uint32_t smallClass);
    void* AllocateLarge(size_t size, int alignment);
    void ReleaseLarge(char* slot, size_t size);
    char* PopFreeSpan(uint32_t sizeIndex);
    char* TakePages(size_t pages);
    const BlockHeader* LiveHeader(const void* p) const;
    size_t PageIndex(const void* p) const
    {
        return static_cast<size_t>(static_cast<const char*>(p) - m_Base) / kPageSize;
    }

    PageSource m_Pages;
    char* m_Reservation = nullptr;
    size_t m_ReservationSize = 0;
    std::atomic<uint8_t>* m_PageMap = nullptr; // per page: small class + 1, kLargeSpanStart, or 0
    char* m_Base = nullptr; // the first page
    size_t m_PageCount = 0;
    std::atomic<size_t> m_Committed { 0 }; // usable bytes from m_Base
    int m_CacheIndex;
    uint16_t m_OwnerID;
    uint64_t m_SmallTag; // the header tag of a block aligned to 16 bytes, without its class

    ClassPool m_Pools[kArenaSmallClassCount];

    std::mutex m_SpanLock; // the carving top, the free large spans and the page map's writes
    size_t m_Top = 0; // bytes from m_Base carved into spans
    char* m_FreeSpans[kLargeClassCount] = {};
    size_t m_RetainedBytes = 0; // of free spans over 1 MB that kept their pages

    // Published requested bytes and their peak, which only grows: under the thread-list lock.
    std::atomic<size_t> m_Bytes { 0 };
    std::atomic<size_t> m_Peak { 0 };
    // Live blocks no registered thread's cache counts (large ones, and those of threads that have
    // left), and the bytes of their slots or spans.
    std::atomic<size_t> m_UncountedBlocks { 0 };
    std::atomic<size_t> m_UncountedSlotBytes { 0 };
};

constexpr ArenaHeap::ClassTable ArenaHeap::MakeClassTable()
{
    ClassTable table {};
    for (size_t units = 0; units <= kMaxSmallBlock / 16; ++units)
        table.classOfUnits[units] = static_cast<uint8_t>(SizeClasses::IndexOfUnits(units < 2 ? 2 : units) - 1);
    for (uint32_t c = 0; c < kArenaSmallClassCount; ++c)
    {
        size_t slot = SizeClasses::UnitsOfIndex(c + 1) * 16;
        table.slotSize[c] = static_cast<uint16_t>(slot);
        // About 32 KB per class and thread, between 8 and 128 blocks.
        size_t limit = 32768 / slot;
        table.cacheLimit[c] = static_cast<uint16_t>(limit < 8 ? 8 : limit > 128 ? 128 : limit);
    }
    return table;
}

inline constexpr ArenaHeap::ClassTable ArenaHeap::kClasses = ArenaHeap::MakeClassTable();
static_assert(SizeClasses::IndexOfUnits(ArenaHeap::kMaxSmallBlock / 16) == kArenaSmallClassCount,
              "one cache bin per small class");

inline char* ArenaHeap::PlaceBlock(char* slot, size_t slotSize, size_t size, int alignment, uint16_t sizeClass)
{
    char* data = slot + sizeof(BlockHeader);
    uint64_t tag = m_SmallTag | uint64_t(sizeClass) << 48;
    if (alignment > 16)
    {
        data = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(data) + alignment - 1) & ~uintptr_t(alignment - 1));
        uint16_t info = static_cast<uint16_t>(std::countr_zero(static_cast<unsigned>(alignment)) | kHeaderMarker << 4);
        tag = HeaderTag(static_cast<uint16_t>(data - sizeof(BlockHeader) - slot), m_OwnerID, info, sizeClass);
    }
    ArenaPoisoning::Unpoison(slot, data + size - slot);
    ArenaPoisoning::Poison(data + size, slot + slotSize - (data + size));
    BlockHeader* header = HeaderOf(data);
    header->size = size;
    __builtin_memcpy(&header->padding, &tag, sizeof(tag));
    return data;
}

inline bool ArenaHeap::PublishDue(size_t bytes)
{
    // Once bytes, as a signed value, leaves (-kPublishStep, kPublishStep).
    return bytes + (kPublishStep - 1) >= 2 * kPublishStep - 1;
}

inline void ArenaHeap::SetBytes(ThreadStatistics& s, size_t bytes)
{
    s.bytes.store(bytes, std::memory_order_relaxed);
    if (static_cast<ptrdiff_t>(bytes) > static_cast<ptrdiff_t>(s.high.load(std::memory_order_relaxed)))
        s.high.store(bytes, std::memory_order_relaxed);
}

inline ArenaHeap::BlockHeader* ArenaHeap::LiveBlockOf(void* p) const
{
    uintptr_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(m_Base) - sizeof(BlockHeader);
    if (offset >= m_Committed.load(std::memory_order_relaxed) || (offset & 15) != 0)
        return nullptr;
    // Inside the range the block is this heap's; the marker turns away what is not a live block.
    BlockHeader* header = HeaderOf(p);
    return (header->alignmentInfo >> 4) == kHeaderMarker ? header : nullptr;
}

inline void* ArenaHeap::AllocateCached(size_t size, int alignment)
{
    if (alignment > 16 || size > kMaxSmallBlock - sizeof(BlockHeader))
        return nullptr;
    uint32_t smallClass = kClasses.classOfUnits[(size + sizeof(BlockHeader) + 15) >> 4];
    HeapThreadCache& cache = ThreadCache();
    ThreadBin& bin = cache.bins[smallClass];
    ThreadStatistics& s = cache.statistics;
    size_t bytes = s.bytes.load(std::memory_order_relaxed) + size;
    if (bin.head == nullptr || PublishDue(bytes))
        return nullptr;
    char* slot = PopCached(bin, kClasses.slotSize[smallClass]);
    SetBytes(s, bytes);
    return PlaceBlock(slot, kClasses.slotSize[smallClass], size, 16, static_cast<uint16_t>(smallClass));
}

inline void* ArenaHeap::Allocate(size_t size, int alignment)
{
    void* p = AllocateCached(size, alignment);
    return __builtin_expect(p != nullptr, 1) ? p : AllocateUncached(size, alignment);
}

inline bool ArenaHeap::ReleaseCached(void* p)
{
    BlockHeader* header = LiveBlockOf(p);
    if (header == nullptr || header->sizeClass == kLargeClass)
        return false;
    uint32_t sizeClass = header->sizeClass;
    HeapThreadCache& cache = ThreadCache();
    ThreadBin& bin = cache.bins[sizeClass];
    uint32_t count = bin.count.load(std::memory_order_relaxed);
    // Falling bytes cannot raise the high mark.
    size_t bytes = cache.statistics.bytes.load(std::memory_order_relaxed) - header->size;
    if (count >= bin.limit || PublishDue(bytes))
        return false;
    char* slot = reinterpret_cast<char*>(header) - header->padding;
    header->alignmentInfo = 0;
    // Poisoned before it is linked: once linked, another thread may take it.
    ArenaPoisoning::Poison(slot + sizeof(void*), kClasses.slotSize[sizeClass] - sizeof(void*));
    Link(slot) = bin.head;
    bin.head = slot;
    bin.count.store(count + 1, std::memory_order_relaxed);
    cache.statistics.bytes.store(bytes, std::memory_order_relaxed);
    return true;
}

inline bool ArenaHeap::TryDeallocate(void* p)
{
    if (__builtin_expect(ReleaseCached(p), 1))
        return true;
    BlockHeader* header = LiveBlockOf(p);
    if (header == nullptr)
        return false;
    Release(header);
    return true;
}
