#include "Runtime/Allocator/ArenaHeap.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include <algorithm>
#include <cstring>
#include <pthread.h>

#if defined(ZIRUZ_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
    // Address space per heap, halved until the system grants it; the page map takes one byte per page.
    const size_t kReservation = size_t(64) << 30;
    const size_t kSmallestReservation = size_t(256) << 20;
    const size_t kCommitStep = size_t(4) << 20;
    // Freed large spans above this give their pages back to the system, once the heap already keeps
    // ArenaHeap::kRetainedSpanBytes of such spans committed.
    const size_t kDecommitThreshold = size_t(1) << 20;
    // Marks the free-list link of a span counted in the retained bytes; spans are page-aligned.
    const uintptr_t kRetainedLink = 1;

    // The registered threads and the live heaps. The lock also orders every publication of
    // statistics against their readers.
    std::mutex g_ThreadsLock;
    ThreadHeapCaches* g_Threads = nullptr;
    ArenaHeap* g_Heaps[kMaxArenaHeaps] = {};
    pthread_once_t g_ExitKeyOnce = PTHREAD_ONCE_INIT;
    pthread_key_t g_ExitKey;

    size_t RoundUp(size_t value, size_t step) { return (value + step - 1) / step * step; }

    void* LastOf(void* first)
    {
        void* last = first;
        while (*static_cast<void**>(last) != nullptr)
            last = *static_cast<void**>(last);
        return last;
    }
}

static_assert(SizeClasses::IndexOfUnits(kReservation / ArenaHeap::kPageSize) < 80, "a free list per span size");

ArenaHeap::ArenaHeap(const PageSource& pages, uint16_t ownerID)
    : m_Pages(pages), m_CacheIndex(kMaxArenaHeaps), m_OwnerID(ownerID),
      m_SmallTag(HeaderTag(0, ownerID, 4 | kHeaderMarker << 4, 0))
{
    {
        std::lock_guard<std::mutex> lock(g_ThreadsLock);
        for (int i = 0; i < kMaxArenaHeaps && m_CacheIndex == kMaxArenaHeaps; ++i)
            if (g_Heaps[i] == nullptr)
            {
                g_Heaps[i] = this;
                m_CacheIndex = i;
            }
    }
    // Without a cache slot of its own the heap stays empty: every allocation fails.
    if (m_CacheIndex == kMaxArenaHeaps)
        return;
    for (size_t size = kReservation; size >= kSmallestReservation && m_Reservation == nullptr; size /= 2)
    {
        m_Reservation = static_cast<char*>(m_Pages.reserve(size));
        m_ReservationSize = size;
    }
    if (m_Reservation == nullptr)
        return;
    size_t mapBytes = RoundUp(m_ReservationSize / kPageSize, kPageSize);
    if (!m_Pages.commit(m_Reservation, mapBytes))
        return;
    m_PageMap = reinterpret_cast<std::atomic<uint8_t>*>(m_Reservation);
    m_Base = m_Reservation + mapBytes;
    m_PageCount = (m_ReservationSize - mapBytes) / kPageSize;
#if defined(ZIRUZ_ADDRESS_SANITIZER)
    // Blocks here hold pointers to the system heap's blocks: the leak checker must look inside.
    __lsan_register_root_region(m_Base, m_PageCount * kPageSize);
#endif
}

ArenaHeap::~ArenaHeap()
{
    if (m_CacheIndex == kMaxArenaHeaps)
        return;
    {
        std::lock_guard<std::mutex> lock(g_ThreadsLock);
        g_Heaps[m_CacheIndex] = nullptr;
        // The blocks cached for this heap vanish with its pages.
        for (ThreadHeapCaches* thread = g_Threads; thread != nullptr; thread = thread->next)
        {
            HeapThreadCache& cache = thread->heaps[m_CacheIndex];
            for (uint32_t c = 0; c < kArenaSmallClassCount; ++c)
            {
                cache.bins[c].head = nullptr;
                cache.bins[c].count.store(0, std::memory_order_relaxed);
                cache.taken[c].store(0, std::memory_order_relaxed);
            }
            cache.statistics.bytes.store(0, std::memory_order_relaxed);
            cache.statistics.high.store(0, std::memory_order_relaxed);
        }
    }
    if (m_Reservation == nullptr)
        return;
#if defined(ZIRUZ_ADDRESS_SANITIZER)
    // Only what was committed was ever poisoned; the next mapping here must not inherit it.
    if (m_Base != nullptr)
    {
        __lsan_unregister_root_region(m_Base, m_PageCount * kPageSize);
        ArenaPoisoning::Unpoison(m_Base, GetCommittedBytes());
    }
#endif
    m_Pages.release(m_Reservation, m_ReservationSize);
}

void ArenaHeap::RegisterThread(ThreadHeapCaches& thread)
{
    pthread_once(&g_ExitKeyOnce, [] { pthread_key_create(&g_ExitKey, &ArenaHeap::RetireThread); });
    for (HeapThreadCache& cache : thread.heaps)
        for (uint32_t c = 0; c < kArenaSmallClassCount; ++c)
            cache.bins[c].limit = kClasses.cacheLimit[c];
    {
        std::lock_guard<std::mutex> lock(g_ThreadsLock);
        thread.previous = nullptr;
        thread.next = g_Threads;
        if (g_Threads != nullptr)
            g_Threads->previous = &thread;
        g_Threads = &thread;
        thread.state = ThreadHeapCaches::kRegistered;
    }
    pthread_setspecific(g_ExitKey, &thread);
}

// Runs at thread exit, after the thread's own destructors. Whatever the thread still does
// afterwards goes straight to the pools and the published totals.
void ArenaHeap::RetireThread(void* data)
{
    ThreadHeapCaches& thread = *static_cast<ThreadHeapCaches*>(data);
    std::lock_guard<std::mutex> lock(g_ThreadsLock);
    for (int i = 0; i < kMaxArenaHeaps; ++i)
        if (g_Heaps[i] != nullptr)
            g_Heaps[i]->ReturnThreadCache(thread.heaps[i]);
    (thread.previous ? thread.previous->next : g_Threads) = thread.next;
    if (thread.next != nullptr)
        thread.next->previous = thread.previous;
    thread.state = ThreadHeapCaches::kRetired;
    for (HeapThreadCache& cache : thread.heaps)
        for (ThreadBin& bin : cache.bins)
            bin.limit = 0;
}

void ArenaHeap::ReturnThreadCache(HeapThreadCache& cache)
{
    const auto relaxed = std::memory_order_relaxed;
    for (uint32_t c = 0; c < kArenaSmallClassCount; ++c)
    {
        ThreadBin& bin = cache.bins[c];
        if (bin.head != nullptr)
            GiveToPool(c, bin.head, LastOf(bin.head), bin.count.load(relaxed));
        bin.head = nullptr;
        size_t live = cache.taken[c].load(relaxed) - bin.count.load(relaxed);
        AddUncountedBlocks(live, live * kClasses.slotSize[c]);
        bin.count.store(0, relaxed);
        cache.taken[c].store(0, relaxed);
    }
    PublishLocked(cache.statistics);
}

void ArenaHeap::AddBytesAndPublish(size_t change)
{
    ThreadHeapCaches& thread = t_ThreadHeapCaches;
    ThreadStatistics& statistics = thread.heaps[m_CacheIndex].statistics;
    size_t bytes = statistics.bytes.load(std::memory_order_relaxed) + change;
    SetBytes(statistics, bytes);
    if (PublishDue(bytes) || thread.state != ThreadHeapCaches::kRegistered)
        Publish(statistics);
}

void ArenaHeap::AddUncountedBlocks(size_t blocks, size_t slotBytes)
{
    m_UncountedBlocks.fetch_add(blocks, std::memory_order_relaxed);
    m_UncountedSlotBytes.fetch_add(slotBytes, std::memory_order_relaxed);
}

void ArenaHeap::MoveBlocks(HeapThreadCache& cache, uint32_t smallClass, size_t blocks)
{
    if (t_ThreadHeapCaches.state == ThreadHeapCaches::kRegistered)
        cache.taken[smallClass].store(cache.taken[smallClass].load(std::memory_order_relaxed) + blocks,
                                      std::memory_order_relaxed);
    else
        AddUncountedBlocks(blocks, blocks * kClasses.slotSize[smallClass]);
}

void ArenaHeap::Publish(ThreadStatistics& statistics)
{
    std::lock_guard<std::mutex> lock(g_ThreadsLock);
    PublishLocked(statistics);
}

void ArenaHeap::PublishLocked(ThreadStatistics& statistics)
{
    const auto relaxed = std::memory_order_relaxed;
    size_t before = m_Bytes.load(relaxed);
    m_Bytes.store(before + statistics.bytes.load(relaxed), relaxed);
    size_t highest = before + statistics.high.load(relaxed);
    if (highest > m_Peak.load(relaxed))
        m_Peak.store(highest, relaxed);
    statistics.bytes.store(0, relaxed);
    statistics.high.store(0, relaxed);
}

ArenaStatistics ArenaHeap::GetStatistics() const
{
    const auto relaxed = std::memory_order_relaxed;
    std::lock_guard<std::mutex> lock(g_ThreadsLock);
    ArenaStatistics totals = { m_Bytes.load(relaxed), 0, m_UncountedBlocks.load(relaxed), 0 };
    size_t slotBytes = m_UncountedSlotBytes.load(relaxed);
    // How far some thread rose above where it stands now, since it last published.
    size_t rise = 0;
    for (const ThreadHeapCaches* thread = g_Threads; thread != nullptr; thread = thread->next)
    {
        const HeapThreadCache& cache = thread->heaps[m_CacheIndex];
        for (uint32_t c = 0; c < kArenaSmallClassCount; ++c)
        {
            size_t live = cache.taken[c].load(relaxed) - cache.bins[c].count.load(relaxed);
            totals.count += live;
            slotBytes += live * kClasses.slotSize[c];
        }
        const ThreadStatistics& s = cache.statistics;
        size_t bytes = s.bytes.load(relaxed);
        totals.bytes += bytes;
        rise = std::max(rise, s.high.load(relaxed) - bytes);
    }
    totals.overhead = slotBytes - totals.bytes;
    totals.peak = std::max(m_Peak.load(relaxed), totals.bytes + rise);
    return totals;
}

void* ArenaHeap::AllocateUncached(size_t size, int alignment)
{
    size_t slotSize = size + (alignment > 16 ? alignment : 16);
    if (size > kMaxSmallBlock || slotSize > kMaxSmallBlock)
        return AllocateLarge(size, alignment);
    uint32_t smallClass = kClasses.classOfUnits[(slotSize + 15) >> 4];
    ThreadBin& bin = ThreadCache().bins[smallClass];
    char* slot = PopCached(bin, kClasses.slotSize[smallClass]);
    if (slot == nullptr && (slot = Refill(bin, smallClass)) == nullptr)
        return nullptr;
    char* data = PlaceBlock(slot, kClasses.slotSize[smallClass], size, alignment, static_cast<uint16_t>(smallClass));
    AddBytesAndPublish(size);
    return data;
}

char* ArenaHeap::Refill(ThreadBin& bin, uint32_t smallClass)
{
    ThreadHeapCaches& thread = t_ThreadHeapCaches;
    if (thread.state == ThreadHeapCaches::kUnregistered)
        RegisterThread(thread);
    // Half a cache's worth, or just the one block for a thread that has left.
    uint32_t wanted = RefillBlocks(bin.limit);
    size_t slotBytes = kClasses.slotSize[smallClass];
    void* first = nullptr;
    void** link = &first;
    uint32_t taken = 0;
    {
        ClassPool& pool = m_Pools[smallClass];
        std::lock_guard<std::mutex> lock(pool.lock);
        if (wanted == RefillBlocks(kClasses.cacheLimit[smallClass]) && pool.chains != nullptr)
        {
            first = pool.chains;
            pool.chains = ChainLink(first);
            ArenaPoisoning::Poison(&ChainLink(first), sizeof(void*));
            taken = wanted;
            link = nullptr;
        }
        for (; taken < wanted && pool.head != nullptr; ++taken)
        {
            *link = pool.head;
            link = static_cast<void**>(pool.head);
            pool.head = *link;
        }
        for (; taken < wanted && (pool.cursor != pool.end || CarvePage(pool, smallClass)); ++taken)
        {
            ArenaPoisoning::Unpoison(pool.cursor, sizeof(void*));
            *link = pool.cursor;
            link = reinterpret_cast<void**>(pool.cursor);
            pool.cursor += slotBytes;
        }
    }
    if (taken == 0)
        return nullptr;
    // A chain ends in null already.
    if (link != nullptr)
        *link = nullptr;
    MoveBlocks(thread.heaps[m_CacheIndex], smallClass, taken);
    char* slot = static_cast<char*>(first);
    bin.head = Link(slot);
    bin.count.store(taken - 1, std::memory_order_relaxed);
    return slot;
}

void ArenaHeap::Release(BlockHeader* header)
{
    size_t size = header->size;
    uint32_t sizeClass = header->sizeClass;
    char* slot = reinterpret_cast<char*>(header) - header->padding;
    header->alignmentInfo = 0;
    if (sizeClass == kLargeClass)
        ReleaseLarge(slot, size);
    else
    {
        ArenaPoisoning::Poison(slot + sizeof(void*), kClasses.slotSize[sizeClass] - sizeof(void*));
        CacheReleased(ThreadCache().bins[sizeClass], sizeClass, slot, size);
    }
}

void ArenaHeap::CacheReleased(ThreadBin& bin, uint32_t smallClass, char* slot, size_t size)
{
    ThreadHeapCaches& thread = t_ThreadHeapCaches;
    if (thread.state == ThreadHeapCaches::kUnregistered)
        RegisterThread(thread);
    AddBytesAndPublish(0 - size);
    Link(slot) = bin.head;
    bin.head = slot;
    uint32_t count = bin.count.load(std::memory_order_relaxed) + 1;
    bin.count.store(count, std::memory_order_relaxed);
    if (count <= bin.limit)
        return;
    // Keep half the cache; a thread that has left keeps nothing.
    uint32_t given = count - bin.limit / 2;
    void* first = bin.head;
    void* last = first;
    for (uint32_t i = 1; i < given; ++i)
        last = Link(last);
    bin.head = Link(last);
    bin.count.store(count - given, std::memory_order_relaxed);
    MoveBlocks(thread.heaps[m_CacheIndex], smallClass, 0 - size_t(given));
    GiveToPool(smallClass, first, last, given);
}

void ArenaHeap::GiveToPool(uint32_t smallClass, void* first, void* last, uint32_t count)
{
    static_assert(kClasses.slotSize[0] >= 3 * sizeof(void*), "the smallest slot holds a chain's links");
    ClassPool& pool = m_Pools[smallClass];
    const bool chain = count == RefillBlocks(kClasses.cacheLimit[smallClass]);
    if (chain)
    {
        Link(last) = nullptr;
        ArenaPoisoning::Unpoison(&ChainLink(first), sizeof(void*));
    }
    std::lock_guard<std::mutex> lock(pool.lock);
    if (chain)
    {
        ChainLink(first) = pool.chains;
        pool.chains = first;
    }
    else
    {
        Link(last) = pool.head;
        pool.head = first;
    }
}

// Called with the pool's lock held.
bool ArenaHeap::CarvePage(ClassPool& pool, uint32_t smallClass)
{
    char* page;
    {
        std::lock_guard<std::mutex> lock(m_SpanLock);
        page = TakePages(1);
        if (page == nullptr)
            return false;
        m_PageMap[PageIndex(page)].store(static_cast<uint8_t>(smallClass + 1), std::memory_order_relaxed);
    }
    size_t slotBytes = kClasses.slotSize[smallClass];
    pool.cursor = page;
    pool.end = page + kPageSize / slotBytes * slotBytes;
    return true;
}

// Called with the span lock held.
char* ArenaHeap::TakePages(size_t pages)
{
    size_t bytes = pages * kPageSize;
    if (pages > m_PageCount || bytes > m_PageCount * kPageSize - m_Top)
        return nullptr;
    size_t end = m_Top + bytes;
    size_t committed = m_Committed.load(std::memory_order_relaxed);
    if (end > committed)
    {
        size_t grown = std::min(RoundUp(end, kCommitStep), m_PageCount * kPageSize);
        if (!m_Pages.commit(m_Base + committed, grown - committed))
            return nullptr;
        ArenaPoisoning::Poison(m_Base + committed, grown - committed);
        m_Committed.store(grown, std::memory_order_release);
    }
    char* span = m_Base + m_Top;
    m_Top = end;
    return span;
}

void* ArenaHeap::AllocateLarge(size_t size, int alignment)
{
    // Prefix, header and the worst padding before data aligned beyond 16 bytes.
    size_t need;
    if (!AddAllocationSizes(size, kSpanPrefix + static_cast<size_t>(std::max(alignment, 16)), need))
        return nullptr;
    size_t pages = need / kPageSize + (need % kPageSize != 0);
    if (pages > m_PageCount)
        return nullptr;
    uint32_t sizeIndex = SizeClasses::IndexOfUnits(pages);
    pages = SizeClasses::UnitsOfIndex(sizeIndex);
    char* span;
    {
        std::lock_guard<std::mutex> lock(m_SpanLock);
        if ((span = PopFreeSpan(sizeIndex)) == nullptr && (span = TakePages(pages)) == nullptr)
            return nullptr;
        m_PageMap[PageIndex(span)].store(kLargeSpanStart, std::memory_order_relaxed);
    }
    ArenaPoisoning::Unpoison(span, kSpanPrefix);
    memcpy(span, &pages, sizeof(pages));
    size_t bytes = pages * kPageSize;
    char* data = PlaceBlock(span + kSpanPrefix, bytes - kSpanPrefix, size, alignment, kLargeClass);
    AddBytesAndPublish(size);
    AddUncountedBlocks(1, bytes);
    return data;
}

void ArenaHeap::ReleaseLarge(char* slot, size_t size)
{
    char* span = slot - kSpanPrefix;
    size_t pages = SpanPages(span);
    size_t bytes = pages * kPageSize;
    AddBytesAndPublish(0 - size);
    AddUncountedBlocks(0 - size_t(1), 0 - bytes);
    ArenaPoisoning::Poison(slot, bytes - kSpanPrefix);
    bool retained = false;
    if (bytes > kDecommitThreshold)
    {
        {
            std::lock_guard<std::mutex> lock(m_SpanLock);
            retained = m_RetainedBytes + bytes <= kRetainedSpanBytes;
            if (retained)
                m_RetainedBytes += bytes;
        }
        if (!retained)
            m_Pages.decommit(span + kPageSize, bytes - kPageSize);
    }
    uint32_t sizeIndex = SizeClasses::IndexOfUnits(pages);
    std::lock_guard<std::mutex> lock(m_SpanLock);
    m_PageMap[PageIndex(span)].store(0, std::memory_order_relaxed);
    uintptr_t next = reinterpret_cast<uintptr_t>(m_FreeSpans[sizeIndex]) | (retained ? kRetainedLink : 0);
    memcpy(span + sizeof(size_t), &next, sizeof(next));
    m_FreeSpans[sizeIndex] = span;
}

// Called with the span lock held.
char* ArenaHeap::PopFreeSpan(uint32_t sizeIndex)
{
    char* span = m_FreeSpans[sizeIndex];
    if (span == nullptr)
        return nullptr;
    uintptr_t next;
    memcpy(&next, span + sizeof(size_t), sizeof(next));
    m_FreeSpans[sizeIndex] = reinterpret_cast<char*>(next & ~kRetainedLink);
    if ((next & kRetainedLink) != 0)
        m_RetainedBytes -= SpanPages(span) * kPageSize;
    return span;
}

void* ArenaHeap::Reallocate(void* p, size_t size, int alignment)
{
    if (p == nullptr)
        return Allocate(size, alignment);
    BlockHeader* header = HeaderOf(p);
    size_t oldSize = header->size;
    char* slot = reinterpret_cast<char*>(header) - header->padding;
    bool large = header->sizeClass == kLargeClass;
    size_t slotBytes =
        large ? SpanPages(slot - kSpanPrefix) * kPageSize - kSpanPrefix : kClasses.slotSize[header->sizeClass];
    size_t room = static_cast<size_t>(slot + slotBytes - static_cast<char*>(p));
    bool aligned = (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0;
    // A large block that shrank to a quarter of its span moves, so the span can serve others.
    if (aligned && size <= room && (!large || size >= room / 4))
    {
        ArenaPoisoning::Unpoison(p, size);
        ArenaPoisoning::Poison(static_cast<char*>(p) + size, room - size);
        header->size = size;
        AddBytesAndPublish(size - oldSize);
        return p;
    }
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, p, std::min(oldSize, size));
    Release(header);
    return moved;
}

const ArenaHeap::BlockHeader* ArenaHeap::LiveHeader(const void* p) const
{
    uintptr_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(m_Base) - sizeof(BlockHeader);
    if (offset >= m_Committed.load(std::memory_order_acquire) || (offset & 15) != 0)
        return nullptr;
    // The header must sit where a slot of the page's class puts one, so no other bytes are read.
    const char* header = m_Base + offset;
    size_t page = offset / kPageSize;
    const char* pageStart = m_Base + page * kPageSize;
    uint8_t kind = m_PageMap[page].load(std::memory_order_relaxed);
    const char* slot;
    uint16_t sizeClass;
    if (kind == kLargeSpanStart)
    {
        slot = pageStart + kSpanPrefix;
        sizeClass = kLargeClass;
    }
    else if (kind != 0)
    {
        sizeClass = kind - 1;
        size_t slotBytes = kClasses.slotSize[sizeClass];
        size_t index = static_cast<size_t>(header - pageStart) / slotBytes;
        if ((index + 1) * slotBytes > kPageSize)
            return nullptr;
        slot = pageStart + index * slotBytes;
    }
    else
        return nullptr;
    if (header < slot || ArenaPoisoning::IsPoisoned(header, sizeof(BlockHeader)))
        return nullptr;
    const BlockHeader* h = reinterpret_cast<const BlockHeader*>(header);
    if ((h->alignmentInfo >> 4) != kHeaderMarker || h->ownerID != m_OwnerID || h->sizeClass != sizeClass ||
        slot + h->padding != header)
        return nullptr;
    return h;
}

size_t ArenaHeap::GetPtrSize(const void* p) const
{
    const BlockHeader* header = LiveHeader(p);
    return header ? header->size : 0;
}
