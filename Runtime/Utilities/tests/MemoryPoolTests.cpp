/*
 * Checks how a pool cuts blocks into elements of one size, hands them out, reuses released ones
 * and refuses requests that do not fit. A block is obtained only once an element is needed. The
 * first test also follows the byte count of the allocator behind the pool, to show that destroying
 * the pool gives everything back.
 */
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <set>

TEST(MemoryPool, TwelveByteElementsFillAKilobyteBlockWithEightyFive)
{
    BaseAllocator* pools = MemoryManager::Get().GetAllocator(kMemPoolAlloc);
    // The checks below work with differences from this figure, since the allocator may already
    // hold bytes for others.
    size_t used = pools->GetUsedBytes();
    {
        MemoryPool pool(true, "mempoolalloc", 12, 1024, kMemPoolAlloc);
        EXPECT_EQ(0u, pool.GetBlockCount()) << "no block before the first request";
        // 1024 / 12 is 85, with 4 bytes left over.
        EXPECT_EQ(85, pool.GetElementsPerBlock());
        char* first = static_cast<char*>(pool.Allocate(12));
        for (int i = 1; i < 85; ++i)
            EXPECT_EQ(first + 12 * i, pool.Allocate(12)) << "elements in address order";
        EXPECT_EQ(1u, pool.GetBlockCount());
        EXPECT_EQ(used + 1024 + sizeof(void*), pools->GetUsedBytes()) << "one block and the block list";
        // The first block is full after 85 elements, so even a request for one byte opens a second
        // block.
        char* second = static_cast<char*>(pool.Allocate(1));
        EXPECT_EQ(2u, pool.GetBlockCount());
        // The second block may lie on either side of the first but must not overlap it.
        EXPECT_TRUE(second < first || second >= first + 1024);
        EXPECT_GT(pools->GetUsedBytes(), used + 1024);
    }
    EXPECT_EQ(used, pools->GetUsedBytes()) << "the destructor returned every block";
}

TEST(MemoryPool, ReleasedElementsAreReusedFirst)
{
    MemoryPool pool(false, "Remapper pool", 32, 16384, kMemPoolAlloc);
    void* a = pool.Allocate(32);
    void* b = pool.Allocate(32);
    pool.Deallocate(a);
    // Releasing null must not put anything between a and b in the order of reuse.
    pool.Deallocate(nullptr);
    pool.Deallocate(b);
    // Last released, first reused: b went back after a, so it comes out before it.
    EXPECT_EQ(b, pool.Allocate(32));
    EXPECT_EQ(a, pool.Allocate(32));
    pool.DeallocateAll();
    EXPECT_EQ(0u, pool.GetBlockCount());
    EXPECT_NE(nullptr, pool.Allocate(32)) << "usable again after DeallocateAll";
}

TEST(MemoryPool, SmallElementsHoldTheFreeLink)
{
    MemoryPool pool(true, "mempoolalloc", 2, 64, kMemPoolAlloc);
    // The requested 2 bytes are raised to the size of a pointer, as a free element stores the link
    // to the next one. With 8-byte pointers, the eight elements below fill the 64-byte block
    // exactly.
    EXPECT_EQ(static_cast<int>(sizeof(void*)), pool.GetElementSize());
    std::set<char*> seen;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(seen.insert(static_cast<char*>(pool.Allocate(2))).second);
    EXPECT_EQ(1u, pool.GetBlockCount());
}

TEST(MemoryPool, OversizedRequestsAreRefused)
{
    LogCapture log;
    testing::internal::CaptureStdout();
    MemoryPool pool(true, "mempoolalloc", 12, 1024, kMemPoolAlloc);
    // One byte over the element size is refused and logged, and no block is made for it.
    EXPECT_EQ(nullptr, pool.Allocate(13));
    EXPECT_EQ(0u, pool.GetBlockCount());
    // 32 / 64 leaves room for no element. This refusal logs nothing, so the single entry counted
    // below is that of the 13-byte request.
    MemoryPool tiny(true, "mempoolalloc", 64, 32, kMemPoolAlloc);
    EXPECT_EQ(nullptr, tiny.Allocate(8)) << "a block smaller than one element yields nothing";
    EXPECT_EQ(0u, tiny.GetBlockCount());
    testing::internal::GetCapturedStdout();
    std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("requested larger amount than block size! requested: 13, blocksize: 12", entries[0].message);
    EXPECT_EQ("Runtime/Utilities/MemoryPool", entries[0].file);
    EXPECT_EQ(123, entries[0].line);
    EXPECT_EQ(kLogError, entries[0].mode);
}
