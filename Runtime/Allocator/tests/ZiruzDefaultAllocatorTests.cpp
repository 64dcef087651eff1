/*
 * Checks ZiruzDefaultAllocator over LowLevelAllocator: which pointers it claims, how it resizes,
 * what it refuses and what it counts. The fixture gives each test an empty allocator, so the
 * counters can be compared with zero, both before use and after the releases.
 */
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/ZiruzDefaultAllocator.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>

namespace
{
    class DefaultAllocatorTest : public testing::Test
    {
    protected:
        ZiruzDefaultAllocator<LowLevelAllocator> allocator { "test" };
    };
}

TEST_F(DefaultAllocatorTest, OwnershipReadsNothingOutsideTheArena)
{
    char* p = static_cast<char*>(allocator.Allocate(48, 16));
    EXPECT_TRUE(allocator.Contains(p));
    EXPECT_EQ(p, allocator.QueryBlock(p));
    int onStack = 0;
    void* fromMalloc = malloc(48);
    // None of these may be read: a sanitizer build fails on any stray access.
    for (const void* foreign :
         { static_cast<const void*>(&onStack), static_cast<const void*>(fromMalloc), static_cast<const void*>(p + 16),
           static_cast<const void*>(p - 16), reinterpret_cast<const void*>(uintptr_t(16)) })
    {
        // p + 16 lies within the live 48-byte allocation and p - 16 just below it, so ownership is
        // expected for the returned address and not for its neighbours.
        EXPECT_FALSE(allocator.Contains(foreign));
        EXPECT_EQ(0u, allocator.GetPtrSize(foreign));
    }
    free(fromMalloc);
    allocator.Deallocate(p);
    EXPECT_FALSE(allocator.Contains(p));
    EXPECT_EQ(0u, allocator.GetUsedBytes());
    EXPECT_EQ(0u, allocator.GetNumberOfAllocations());
}

TEST_F(DefaultAllocatorTest, ReallocateShrinksInPlaceAndMovesToGrow)
{
    char* p = static_cast<char*>(allocator.Allocate(64, 16));
    memcpy(p, "abcdefgh", 9);
    EXPECT_EQ(p, allocator.Reallocate(p, 9, 16));
    // Used bytes follow the requested size, 9, and not the slot that was taken for 64.
    EXPECT_EQ(9u, allocator.GetUsedBytes());
    char* q = static_cast<char*>(allocator.Reallocate(p, 4096, 1024));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(q) % 1024);
    EXPECT_STREQ("abcdefgh", q);
    EXPECT_EQ(4096u, allocator.GetUsedBytes());
    // One allocation left means that the move released the old block.
    EXPECT_EQ(1u, allocator.GetNumberOfAllocations());
    EXPECT_EQ(nullptr, allocator.Reallocate(q, SIZE_MAX - 20, 16));
    EXPECT_STREQ("abcdefgh", q);
    allocator.Deallocate(q);
    EXPECT_EQ(0u, allocator.GetUsedBytes());
}

TEST_F(DefaultAllocatorTest, SizesNearTheLimitAreRefusedNotWrapped)
{
    // Adding 16 already wraps the first two sizes. The third is the largest that still takes 16 +
    // 4095 more, as the sum is exactly SIZE_MAX.
    for (size_t size : { SIZE_MAX, SIZE_MAX - 15, SIZE_MAX - 16 - 4095, SIZE_MAX / 2 })
        EXPECT_EQ(nullptr, allocator.Allocate(size, 4096)) << size;
    EXPECT_EQ(0u, allocator.GetUsedBytes());
    EXPECT_EQ(0u, allocator.GetNumberOfAllocations());
}

TEST_F(DefaultAllocatorTest, BookkeepingCountsTheRestOfEachSlot)
{
    EXPECT_EQ(0u, allocator.GetUsedBytesWithOverhead());
    void* p = allocator.Allocate(10, 32);
    EXPECT_EQ(48u - 10, allocator.GetUsedBytesWithOverhead() - allocator.GetUsedBytes())
        << "header and worst padding for 32: the 48-byte class";
    void* large = allocator.Allocate(100000, 16);
    // 100000 bytes need two pages, 131072 bytes, so 31072 are overhead here, plus the 38 of the
    // small allocation.
    EXPECT_EQ(48u - 10 + 2 * 65536 - 100000, allocator.GetUsedBytesWithOverhead() - allocator.GetUsedBytes())
        << "a block past 8 KB takes whole 64 KB pages";
    allocator.Deallocate(large);
    allocator.Deallocate(p);
    EXPECT_EQ(0u, allocator.GetUsedBytesWithOverhead());
}
