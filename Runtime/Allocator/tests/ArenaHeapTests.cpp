/*
 * Tests ArenaHeap directly, over system pages or over page sources that limit commits or count
 * returned bytes. Single-threaded tests cover placement, ownership, resizing and the reuse of
 * large spans; threaded ones move blocks between thread caches and the shared pools and check that
 * the statistics still add up. The last tests run a heap out of pages and the process out of cache
 * slots. Several expected numbers follow from the header size, slot classes and page size, so a
 * change to those changes the tests too.
 */
#include "Runtime/Allocator/ArenaHeap.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include <gtest/gtest.h>
#include <barrier>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    const PageSource& SystemPages() { return kPagesOf<LowLevelAllocator>; }

    // Pages the system grants up to a budget of commits, to run a heap out of memory.
    struct BudgetPages
    {
        // Static because the page source is built from plain functions that carry no state. A test
        // sets it before building its heap, and decommitting does not refund it.
        static inline size_t budget = 0;
        static bool CommitPages(void* p, size_t size)
        {
            // A refused commit leaves the budget alone, so a smaller one may still succeed
            // afterwards.
            if (size > budget)
                return false;
            budget -= size;
            return LowLevelAllocator::CommitPages(p, size);
        }
        static constexpr PageSource kPages = { &LowLevelAllocator::ReservePages, &CommitPages,
                                               &LowLevelAllocator::DecommitPages, &LowLevelAllocator::ReleasePages };
    };

    // System pages that count the bytes given back.
    struct CountedPages
    {
        // Runs on across tests, so each test clears it just before the releases it measures.
        static inline size_t decommitted = 0;
        static void DecommitPages(void* p, size_t size)
        {
            decommitted += size;
            LowLevelAllocator::DecommitPages(p, size);
        }
        static constexpr PageSource kPages = { &LowLevelAllocator::ReservePages, &LowLevelAllocator::CommitPages,
                                               &DecommitPages, &LowLevelAllocator::ReleasePages };
    };

    void Fill(void* p, size_t size, unsigned char seed) { memset(p, seed, size); }
    bool Holds(const void* p, size_t size, unsigned char seed)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < size; ++i)
            if (bytes[i] != seed)
                return false;
        return true;
    }
}

TEST(ArenaHeap, BlocksOfEverySizeAndAlignmentKeepTheirBytes)
{
    ArenaHeap heap(SystemPages(), 7);
    struct Block
    {
        void* p;
        size_t size;
        int alignment;
    };
    std::vector<Block> blocks;
    int alignments[] = { 1, 8, 16, 32, 64, 256, 4096, 32768 };
    // Sizes run 1, 2, 3, 4, 6, 8, 11 and so on; the + 1 is needed because 1 * 5 / 4 is 1 again in
    // integer arithmetic.
    for (size_t size = 1; size < 300000; size = size * 5 / 4 + 1)
        for (int alignment : alignments)
        {
            void* p = heap.Allocate(size, alignment);
            ASSERT_NE(nullptr, p) << size << " " << alignment;
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % alignment) << size << " " << alignment;
            // The seed is the block's index modulo 256, so blocks allocated one after another hold
            // different bytes and an overlap between them shows.
            Fill(p, size, static_cast<unsigned char>(blocks.size()));
            blocks.push_back({ p, size, alignment });
        }
    size_t bytes = 0;
    // Checked only once every block exists, so that a later allocation writing over an earlier
    // block is caught.
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        EXPECT_TRUE(Holds(blocks[i].p, blocks[i].size, static_cast<unsigned char>(i)))
            << "block " << i << " overwritten";
        EXPECT_TRUE(heap.Contains(blocks[i].p));
        EXPECT_EQ(blocks[i].size, heap.GetPtrSize(blocks[i].p));
        bytes += blocks[i].size;
    }
    ArenaStatistics totals = heap.GetStatistics();
    EXPECT_EQ(bytes, totals.bytes);
    EXPECT_EQ(blocks.size(), totals.count);
    for (const Block& block : blocks)
        EXPECT_TRUE(heap.TryDeallocate(block.p));
    totals = heap.GetStatistics();
    EXPECT_EQ(0u, totals.bytes);
    EXPECT_EQ(0u, totals.overhead);
    EXPECT_EQ(0u, totals.count);
    // All blocks were live together before the first release, so the highest total equals their
    // sum.
    EXPECT_EQ(bytes, totals.peak) << "one thread: the peak is exact";
}

#if defined(ZIRUZ_ADDRESS_SANITIZER)
TEST(ArenaHeap, TheSanitizerSeesReleasedBlocksAndSlotTails)
{
    ArenaHeap heap(SystemPages(), 7);
    for (size_t size : { size_t(20), size_t(3000), size_t(200000) })
    {
        char* p = static_cast<char*>(heap.Allocate(size, 16));
        EXPECT_EQ(nullptr, __asan_region_is_poisoned(p, size)) << size;
        // The first byte past the request must be poisoned even where the slot has room: 20 bytes
        // sit in a slot with room for 32.
        EXPECT_TRUE(__asan_address_is_poisoned(p + size)) << "past the requested bytes of " << size;
        heap.TryDeallocate(p);
        EXPECT_TRUE(__asan_address_is_poisoned(p)) << "released " << size;
    }
    // The checker marks memory of its own in a block (an array's cookie before its elements): the
    // slot taken again is the new block's whole.
    for (size_t size : { size_t(40), size_t(3000), size_t(200000) })
    {
        char* p = static_cast<char*>(heap.Allocate(size, 16));
        // Stands in for the checker's own mark, which the heap did not set and must still clear
        // before the memory is handed out again.
        __asan_poison_memory_region(p, 8);
        heap.TryDeallocate(p);
        char* again = static_cast<char*>(heap.Allocate(size, 16));
        // Either address is accepted; the message only tells whether the slot was reused.
        EXPECT_EQ(nullptr, __asan_region_is_poisoned(again, size)) << size << (again == p ? " in the same slot" : "");
        heap.TryDeallocate(again);
    }
}
#endif

TEST(ArenaHeap, ForeignInteriorAndReleasedPointersAreNotOwned)
{
    ArenaHeap heap(SystemPages(), 7);
    ArenaHeap other(SystemPages(), 8);
    char* small = static_cast<char*>(heap.Allocate(100, 16));
    char* large = static_cast<char*>(heap.Allocate(200000, 64));
    char* released = static_cast<char*>(heap.Allocate(40, 16));
    ASSERT_TRUE(heap.TryDeallocate(released));
    void* theirs = other.Allocate(100, 16);
    void* fromMalloc = malloc(100);
    int onStack = 0;
    // Zeroed contents give the interior pointers known bytes in front of them, where a header
    // would be, instead of leftovers.
    memset(small, 0, 100);
    memset(large, 0, 200000);
    // Besides foreign pointers, this covers addresses inside both blocks, one 65,536 bytes into
    // the large one, addresses just before their data, and a block already released.
    const void* notOwned[] = { theirs,     fromMalloc, &onStack,      nullptr,    small + 16, small + 32,
                               small - 16, large + 16, large + 65536, large - 32, released };
    for (const void* p : notOwned)
    {
        EXPECT_FALSE(heap.Contains(p)) << p;
        EXPECT_EQ(0u, heap.GetPtrSize(p)) << p;
    }
    for (void* p : { theirs, fromMalloc, static_cast<void*>(&onStack), static_cast<void*>(nullptr) })
        EXPECT_FALSE(heap.TryDeallocate(p)) << p;
    // The refused release must have left the other heap's block alone.
    EXPECT_TRUE(other.Contains(theirs));
    EXPECT_TRUE(other.TryDeallocate(theirs));
    free(fromMalloc);
    EXPECT_TRUE(heap.TryDeallocate(small));
    EXPECT_TRUE(heap.TryDeallocate(large));
}

TEST(ArenaHeap, ReallocateInPlaceWhenTheSlotHoldsItElseMoves)
{
    ArenaHeap heap(SystemPages(), 7);
    // 20 bytes and the header take a 48-byte slot: 32 bytes of room.
    char* p = static_cast<char*>(heap.Allocate(20, 16));
    // Nineteen characters and the terminating null fill the 20 requested bytes exactly, so the
    // string comparisons below also show that the last byte was copied.
    memcpy(p, "nineteen chars ....", 20);
    EXPECT_EQ(p, heap.Reallocate(p, 32, 16));
    EXPECT_EQ(32u, heap.GetPtrSize(p));
    char* moved = static_cast<char*>(heap.Reallocate(p, 33, 16));
    EXPECT_NE(p, moved);
    EXPECT_STREQ("nineteen chars ....", moved);
    // The size stays the same and only the alignment grows; the contents must survive wherever the
    // block ends up.
    char* aligned = static_cast<char*>(heap.Reallocate(moved, 33, 4096));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(aligned) % 4096);
    EXPECT_STREQ("nineteen chars ....", aligned);

    // 200,000 bytes take four pages; the block grows in them, and moves once it needs a quarter.
    char* large = static_cast<char*>(heap.Reallocate(aligned, 200000, 16));
    EXPECT_STREQ("nineteen chars ....", large);
    // Four pages of 65,536 bytes are 262,144, which holds 250,000 and the header.
    EXPECT_EQ(large, heap.Reallocate(large, 250000, 16));
    // 1,000 bytes are far below a quarter of the span, so the block must leave it, and the old
    // address stops being owned.
    char* shrunk = static_cast<char*>(heap.Reallocate(large, 1000, 16));
    EXPECT_NE(large, shrunk);
    EXPECT_STREQ("nineteen chars ....", shrunk);
    EXPECT_FALSE(heap.Contains(large));
    // A request this close to SIZE_MAX must fail and leave the old block live, with its contents
    // and its 1,000 counted bytes.
    EXPECT_EQ(nullptr, heap.Reallocate(shrunk, SIZE_MAX - 64, 16));
    EXPECT_STREQ("nineteen chars ....", shrunk);
    EXPECT_EQ(1000u, heap.GetStatistics().bytes);
    heap.TryDeallocate(shrunk);
    EXPECT_EQ(0u, heap.GetStatistics().bytes);
}

TEST(ArenaHeap, FreedLargeSpansServeTheNextRequestOfTheirSize)
{
    ArenaHeap heap(SystemPages(), 7);
    void* first = heap.Allocate(8 << 20, 16);
    size_t committed = heap.GetCommittedBytes();
    heap.TryDeallocate(first);
    // Both requests need the same number of pages: 8 MB fill 128 pages of 65,536 bytes, the header
    // needs a 129th, and that one has room for 1,000 bytes more.
    void* second = heap.Allocate((8 << 20) + 1000, 16);
    EXPECT_EQ(first, second);
    EXPECT_EQ(committed, heap.GetCommittedBytes());
    EXPECT_TRUE(heap.Contains(second));
    heap.TryDeallocate(second);
}

TEST(ArenaHeap, FreedLargeSpansKeepTheirPagesUpToALimitAndGiveTheRestBack)
{
    ArenaHeap heap(CountedPages::kPages, 7);
    const size_t spanBytes = size_t(8) << 20;
    const size_t kept = ArenaHeap::kRetainedSpanBytes / spanBytes;
    // Two blocks more than the limit can retain, so exactly two spans must give their pages back.
    std::vector<void*> blocks(kept + 2);
    for (void*& p : blocks)
        p = heap.Allocate(spanBytes - 4096, 16);
    // Cleared here so that only the releases below are counted.
    CountedPages::decommitted = 0;
    for (void* p : blocks)
        heap.TryDeallocate(p);
    // Only the spans past the limit went back, all but their first page.
    EXPECT_EQ(2 * (spanBytes - ArenaHeap::kPageSize), CountedPages::decommitted);
    // Taking the kept spans back makes room under the limit again.
    for (void*& p : blocks)
        p = heap.Allocate(spanBytes - 4096, 16);
    CountedPages::decommitted = 0;
    heap.TryDeallocate(blocks[0]);
    EXPECT_EQ(0u, CountedPages::decommitted);
    for (size_t i = 1; i < blocks.size(); ++i)
        heap.TryDeallocate(blocks[i]);
    // Every span has been released again by now, so once more two of them found no room under the
    // limit.
    EXPECT_EQ(2 * (spanBytes - ArenaHeap::kPageSize), CountedPages::decommitted);
}

TEST(ArenaHeap, BlocksReleasedOnAnotherThreadAreReusedAfterBothThreadsLeave)
{
    ArenaHeap heap(SystemPages(), 7);
    const int count = 40000;
    std::vector<void*> blocks(count);
    // Joining makes the thread leave before the heap is examined, so its cache has already been
    // handed back.
    std::thread([&] {
        for (int i = 0; i < count; ++i)
            blocks[i] = heap.Allocate(16 + i % 200, 16);
    }).join();
    size_t committed = heap.GetCommittedBytes();
    EXPECT_EQ(size_t(count), heap.GetStatistics().count);
    std::thread([&] {
        for (void* p : blocks)
            EXPECT_TRUE(heap.TryDeallocate(p));
    }).join();
    // One thread only allocated and the other only released. Neither balances alone; the totals
    // reach zero because what each thread left behind is summed with wrapping arithmetic.
    ArenaStatistics totals = heap.GetStatistics();
    EXPECT_EQ(0u, totals.bytes);
    EXPECT_EQ(0u, totals.count);
    // Both threads' caches went back to the pools, so the same blocks serve again.
    for (int i = 0; i < count; ++i)
        blocks[i] = heap.Allocate(16 + i % 200, 16);
    // Equal committed bytes show that the second round of 40,000 blocks needed no new page.
    EXPECT_EQ(committed, heap.GetCommittedBytes());
    for (void* p : blocks)
        heap.TryDeallocate(p);
}

TEST(ArenaHeap, BlocksAThreadSpillsServeANewThreadOnceEach)
{
    // The releasing thread stays, so its caches spill to the pools as whole chains.
    ArenaHeap heap(SystemPages(), 7);
    const int count = 20000;
    std::vector<void*> blocks(count);
    for (size_t size : { size_t(8), size_t(48), size_t(1000) })
    {
        for (void*& p : blocks)
            p = heap.Allocate(size, 16);
        const size_t committed = heap.GetCommittedBytes();
        for (void* p : blocks)
            heap.TryDeallocate(p);
        // A new thread starts with empty bins, so its blocks have to come through the pools.
        std::thread([&] {
            for (int i = 0; i < count; ++i)
            {
                blocks[i] = heap.Allocate(size, 16);
                // A block handed out twice would be filled twice, and the check below would find
                // the later pattern in the earlier entry.
                Fill(blocks[i], size, static_cast<unsigned char>(i));
            }
            // Read while both threads are alive, so the releasing thread's negative share and this
            // thread's positive one must cancel correctly.
            EXPECT_EQ(size_t(count), heap.GetStatistics().count) << size;
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE(Holds(blocks[i], size, static_cast<unsigned char>(i))) << size << " " << i;
            for (void* p : blocks)
                EXPECT_TRUE(heap.TryDeallocate(p));
        }).join();
        EXPECT_EQ(committed, heap.GetCommittedBytes()) << size;
        EXPECT_EQ(0u, heap.GetStatistics().count) << size;
    }
}

TEST(ArenaHeap, StatisticsFollowBlocksThroughThreadsThatLeave)
{
    // The same requests on a heap used by one thread only give the statistics to expect.
    ArenaHeap reference(SystemPages(), 7);
    ArenaHeap heap(SystemPages(), 8);
    struct Request
    {
        size_t size;
        int alignment;
    };
    std::vector<Request> requests;
    // Sizes are 1 + (i * 37) modulo 2,000, or modulo 300,000 for every fiftieth request: i = 101
    // gives 1,738 bytes and i = 100 gives 3,701. Every seventh request asks for alignment 256,
    // which varies the overhead too.
    for (size_t i = 0; i < 3000; ++i)
        requests.push_back({ 1 + i * 37 % (i % 50 == 0 ? 300000 : 2000), i % 7 == 0 ? 256 : 16 });
    std::vector<void*> expected;
    for (const Request& r : requests)
        expected.push_back(reference.Allocate(r.size, r.alignment));
    // Compares exact totals at points where no worker thread is running. The peak is left out, as
    // it is exact only when a single thread uses the heap.
    auto sameAsReference = [&](const char* stage) {
        ArenaStatistics want = reference.GetStatistics();
        ArenaStatistics got = heap.GetStatistics();
        EXPECT_EQ(want.bytes, got.bytes) << stage;
        EXPECT_EQ(want.overhead, got.overhead) << stage;
        EXPECT_EQ(want.count, got.count) << stage;
    };
    std::vector<void*> blocks(requests.size());
    std::thread([&] {
        for (size_t i = 0; i < requests.size(); ++i)
            blocks[i] = heap.Allocate(requests[i].size, requests[i].alignment);
    }).join();
    sameAsReference("after the allocating thread left");

    // Another thread releases every other block and shrinks the rest in place, then leaves.
    for (size_t i = 0; i < requests.size(); ++i)
        if (i % 2 == 0)
            reference.TryDeallocate(expected[i]);
        else
            EXPECT_EQ(expected[i],
                      reference.Reallocate(expected[i], (requests[i].size + 1) / 2, requests[i].alignment));
    // Half the size, rounded up so that a 1-byte request stays at 1, still fits the slot and is
    // above the quarter at which a large block moves. The address must therefore stay the same, as
    // on the reference heap.
    std::thread([&] {
        for (size_t i = 0; i < requests.size(); ++i)
            if (i % 2 == 0)
                EXPECT_TRUE(heap.TryDeallocate(blocks[i]));
            else
                EXPECT_EQ(blocks[i], heap.Reallocate(blocks[i], (requests[i].size + 1) / 2, requests[i].alignment));
    }).join();
    // The blocks were shrunk by a thread that did not allocate them, so bytes and overhead must
    // shift between the two by the same amounts as on the reference heap.
    sameAsReference("after the releasing thread left");

    for (size_t i = 1; i < requests.size(); i += 2)
    {
        reference.TryDeallocate(expected[i]);
        heap.TryDeallocate(blocks[i]);
    }
    sameAsReference("all released");
    EXPECT_EQ(0u, heap.GetStatistics().count);
}

TEST(ArenaHeap, StatisticsAreSummedOverLiveThreads)
{
    ArenaHeap heap(SystemPages(), 7);
    const int threads = 4;
    const int perThread = 100;
    const size_t size = 1000; // 100 KB a thread, so each publishes some of it
    // The main thread is the extra party. The first wait says that all blocks are allocated, the
    // second that the totals have been read and the workers may release.
    std::barrier parked(threads + 1);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            std::vector<void*> live;
            for (int i = 0; i < perThread; ++i)
                live.push_back(heap.Allocate(size, 16));
            parked.arrive_and_wait();
            parked.arrive_and_wait();
            for (void* p : live)
                heap.TryDeallocate(p);
        });
    parked.arrive_and_wait();
    // The workers are parked with their blocks live, so the sum has to include changes they have
    // not yet published.
    ArenaStatistics live = heap.GetStatistics();
    parked.arrive_and_wait();
    for (std::thread& worker : workers)
        worker.join();
    const size_t total = threads * perThread * size;
    EXPECT_EQ(total, live.bytes);
    EXPECT_EQ(size_t(threads * perThread), live.count);
    // Each block costs 24 bytes beyond its 1,000: the 16-byte header and 8 of rounding, 9,600 for
    // all 400.
    EXPECT_EQ(size_t(threads * perThread) * (1024 - size), live.overhead) << "1,016 bytes with the header: 1,024";
    EXPECT_GE(live.peak, total);
    ArenaStatistics after = heap.GetStatistics();
    EXPECT_EQ(0u, after.bytes);
    EXPECT_EQ(0u, after.count);
    // Bytes not yet published can be missing from the recorded peak: 400,000 - 3 * 65,536 leaves
    // at least 203,392.
    EXPECT_GE(after.peak, total - (threads - 1) * 65536) << "within a publication step per further thread";
}

TEST(ArenaHeap, ExhaustedPagesFailTheRequestAndKeepTheHeap)
{
    // The page map takes the first commit; then 4 MB of blocks.
    BudgetPages::budget = (size_t(1) << 20) + (size_t(4) << 20);
    ArenaHeap heap(BudgetPages::kPages, 7);
    void* kept = heap.Allocate(100, 16);
    ASSERT_NE(nullptr, kept);
    // More than the whole remaining budget, so the commit is refused; the small requests after it
    // must still succeed.
    EXPECT_EQ(nullptr, heap.Allocate(size_t(5) << 20, 16));
    std::vector<void*> small;
    while (void* p = heap.Allocate(8000, 16))
        small.push_back(p);
    // At most 524 blocks of 8,000 bytes fit in 4 MB before any overhead, so more than 400 shows
    // that the budget was really used for blocks.
    EXPECT_GT(small.size(), 400u);
    EXPECT_EQ(nullptr, heap.Allocate(SIZE_MAX - 100, 16));
    EXPECT_EQ(nullptr, heap.Allocate(size_t(1) << 50, 16)) << "beyond the reservation";
    EXPECT_TRUE(heap.Contains(kept));
    for (void* p : small)
        heap.TryDeallocate(p);
    // The budget is still spent at this point, so this request can only be met from released
    // blocks.
    EXPECT_NE(nullptr, heap.Allocate(8000, 16)) << "released blocks serve again without new pages";
}

TEST(ArenaHeap, HeapsBeyondTheCacheSlotsFailEveryRequest)
{
    std::vector<std::unique_ptr<ArenaHeap>> heaps;
    std::vector<void*> blocks;
    // Adds heaps until one fails its first request. How many succeed depends on the slots already
    // held elsewhere: with two taken, 14 heaps work and the 15th is refused. The bound stops the
    // loop at 17 heaps if none is refused.
    while (heaps.size() <= size_t(kMaxArenaHeaps))
    {
        heaps.push_back(std::make_unique<ArenaHeap>(SystemPages(), 7));
        void* p = heaps.back()->Allocate(16, 16);
        if (p == nullptr)
            break;
        blocks.push_back(p);
    }
    ASSERT_LE(heaps.size(), size_t(kMaxArenaHeaps)) << "the engine's own heaps hold slots too";
    ArenaHeap& refused = *heaps.back();
    // A large request must fail too, although it would take whole pages instead of a slot from a
    // thread's bin.
    EXPECT_EQ(nullptr, refused.Allocate(200000, 16));
    EXPECT_FALSE(refused.Contains(blocks.front()));
    EXPECT_TRUE(heaps.front()->Contains(blocks.front()));
    // Destroys the heaps with their blocks still live; from here on neither the reference to the
    // refused heap nor the pointers in blocks may be used.
    heaps.clear();
    ArenaHeap again(SystemPages(), 7);
    void* p = again.Allocate(16, 16);
    EXPECT_TRUE(again.Contains(p)) << "slots are given back with their heaps";
    again.TryDeallocate(p);
}
