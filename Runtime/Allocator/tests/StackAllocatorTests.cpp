/*
 * Exercises a 1024-byte stack allocator through its block, its release order and its fallback to
 * the kMemTempOverflow allocator. The fixture gives each test a fresh stack, but the overflow
 * allocator belongs to the memory manager and outlives the tests, so its usage is compared with a
 * value read at the start of the test and not with zero.
 */
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{
    class StackAllocatorTest : public testing::Test
    {
    protected:
        StackAllocator stack { 1024, "ALLOC_TEMP_THREAD" };
        BaseAllocator* overflow = MemoryManager::Get().GetAllocator(kMemTempOverflow);

        // Judges by distance from the first allocation, the one address the tests have to go by.
        // The 64 bytes below it leave room for a header and padding, so the window is approximate
        // and only tells the block from memory elsewhere.
        bool InBlock(const void* p, const void* first) const
        {
            const char* c = static_cast<const char*>(p);
            const char* f = static_cast<const char*>(first);
            return c >= f - 64 && c < f + 1024;
        }
    };
}

TEST_F(StackAllocatorTest, ReleasingTheTopMakesItsRoomReusable)
{
    EXPECT_FALSE(stack.Contains(&stack)) << "an empty stack owns nothing";
    void* a = stack.Allocate(100, 16);
    EXPECT_TRUE(stack.Contains(a));
    EXPECT_EQ(100u, stack.GetPtrSize(a));
    EXPECT_EQ(100u, stack.GetUsedBytes());
    // The extra 24 bytes are bookkeeping for this one allocation: 100 requested, 124 with
    // overhead.
    EXPECT_EQ(100u + 24, stack.GetUsedBytesWithOverhead());
    EXPECT_EQ(1024u, stack.GetReservedBytes());
    stack.Deallocate(a);
    EXPECT_EQ(0u, stack.GetUsedBytes());
    EXPECT_EQ(a, stack.Allocate(100, 16));
}

TEST_F(StackAllocatorTest, OutOfOrderReleasesAreReclaimedWhenTheTopGoes)
{
    char* a = static_cast<char*>(stack.Allocate(64, 16));
    char* b = static_cast<char*>(stack.Allocate(64, 16));
    EXPECT_GT(b, a);
    stack.Deallocate(a);
    EXPECT_EQ(64u, stack.GetUsedBytes()) << "statistics drop at once";
    char* c = static_cast<char*>(stack.Allocate(64, 16));
    EXPECT_GT(c, b) << "a's room stays taken while b lives";
    stack.Deallocate(c);
    // c has already gone, so releasing b exposes the freed a beneath it and both are popped, which
    // returns the top to the start.
    stack.Deallocate(b);
    EXPECT_EQ(a, stack.Allocate(64, 16)) << "releasing b reclaimed a as well";
}

TEST_F(StackAllocatorTest, AlignmentsInTheBlock)
{
    for (int alignment : { 1, 4, 16, 64, 256 })
    {
        void* p = stack.Allocate(3, alignment);
        // Null would pass the remainder check below, as 0 is a multiple of every alignment.
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % alignment) << alignment;
        EXPECT_EQ(3u, stack.GetPtrSize(p));
    }
}

TEST_F(StackAllocatorTest, TooLargeAllocationsComeFromTempOverflow)
{
    size_t overflowUsed = overflow->GetUsedBytes();
    void* first = stack.Allocate(16, 16);
    void* big = stack.Allocate(2000, 64);
    ASSERT_NE(nullptr, big);
    EXPECT_FALSE(InBlock(big, first));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(big) % 64);
    EXPECT_TRUE(stack.Contains(big));
    EXPECT_GT(overflow->GetUsedBytes(), overflowUsed + 2000);
    // Above an overflow allocation everything overflows until it goes.
    void* small = stack.Allocate(8, 16);
    EXPECT_FALSE(InBlock(small, first));
    memset(big, 1, 2000);
    stack.Deallocate(big);
    EXPECT_TRUE(stack.Contains(big)) << "still beneath a live allocation";
    stack.Deallocate(small);
    EXPECT_FALSE(stack.Contains(big));
    EXPECT_EQ(overflowUsed, overflow->GetUsedBytes());
    EXPECT_EQ(16u, stack.GetUsedBytes());
    stack.Deallocate(first);
}

TEST_F(StackAllocatorTest, ReallocateInPlaceMovedOrOverflowed)
{
    char* a = static_cast<char*>(stack.Allocate(32, 16));
    memcpy(a, "top of the stack", 17);
    EXPECT_EQ(a, stack.Reallocate(a, 200, 16)) << "the top grows where it is";
    EXPECT_EQ(200u, stack.GetUsedBytes());

    char* b = static_cast<char*>(stack.Allocate(16, 16));
    char* moved = static_cast<char*>(stack.Reallocate(a, 300, 16));
    EXPECT_GT(moved, b) << "a lower allocation moves to the top";
    EXPECT_STREQ("top of the stack", moved);
    // 16 for b plus 300 for the moved allocation; the 200 bytes left behind in a no longer count.
    EXPECT_EQ(316u, stack.GetUsedBytes());

    char* grown = static_cast<char*>(stack.Reallocate(moved, 5000, 16));
    EXPECT_FALSE(InBlock(grown, a));
    EXPECT_STREQ("top of the stack", grown);
    char* above = static_cast<char*>(stack.Allocate(8, 16));
    // above was allocated after grown, so the allocation being resized here is not the newest in
    // the chain.
    char* regrown = static_cast<char*>(stack.Reallocate(grown, 90000, 16));
    EXPECT_STREQ("top of the stack", regrown);
    EXPECT_EQ(90000u, stack.GetPtrSize(regrown));
    EXPECT_TRUE(stack.Contains(regrown));
    stack.Deallocate(above);
    EXPECT_TRUE(stack.Contains(regrown)) << "the re-linked chain still reaches it";
    stack.Deallocate(regrown);
    stack.Deallocate(b);
    EXPECT_EQ(0u, stack.GetUsedBytes());
}

TEST_F(StackAllocatorTest, DestructionReturnsLiveOverflowBlocks)
{
    size_t overflowUsed = overflow->GetUsedBytes();
    {
        StackAllocator local(256, "local");
        local.Allocate(100, 16);
        local.Allocate(1000, 16);
        // The 100 bytes fit in the 256-byte block while the 1000 cannot, and neither is released,
        // so the destructor has to return the overflow block.
        EXPECT_GT(overflow->GetUsedBytes(), overflowUsed);
    }
    EXPECT_EQ(overflowUsed, overflow->GetUsedBytes());
}

TEST_F(StackAllocatorTest, HugeRequestsAreRefused)
{
    LogCapture log;
    testing::internal::CaptureStdout();
    // Overhead of 11 bytes or more would wrap the first size round to a small number. The second,
    // 2^63 on a 64-bit target, is refused without being near that wrap.
    EXPECT_EQ(nullptr, stack.Allocate(SIZE_MAX - 10, 16));
    EXPECT_EQ(nullptr, stack.Allocate(SIZE_MAX / 2 + 1, 16));
    void* p = stack.Allocate(8, 16);
    EXPECT_EQ(nullptr, stack.Reallocate(p, SIZE_MAX - 10, 16));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(8u, stack.GetPtrSize(p)) << "the old allocation stays";
    stack.Deallocate(p);
}
