/*
 * Takes one block through zeroed allocation, growth, a refused growth and release, checking its
 * recorded size along the way, and expects null for sizes near SIZE_MAX or whose product
 * overflows.
 */
#include "Runtime/Allocator/LowLevelAllocator.h"
#include <cstdint>
#include <gtest/gtest.h>

TEST(LowLevelAllocator, PrefixAndOverflowChecks)
{
    void* p = LowLevelAllocator::Calloc(10, 12);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % 16);
    EXPECT_EQ(120u, LowLevelAllocator::GetSize(p));
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(0, static_cast<char*>(p)[i]);
    p = LowLevelAllocator::Realloc(p, 5000);
    EXPECT_EQ(5000u, LowLevelAllocator::GetSize(p));
    // The null result is not assigned to p, which still owns the old block.
    EXPECT_EQ(nullptr, LowLevelAllocator::Realloc(p, SIZE_MAX - 8));
    EXPECT_EQ(5000u, LowLevelAllocator::GetSize(p));
    LowLevelAllocator::Free(p);
    LowLevelAllocator::Free(nullptr);
    EXPECT_EQ(nullptr, LowLevelAllocator::Malloc(SIZE_MAX - 8));
    EXPECT_EQ(nullptr, LowLevelAllocator::Calloc(SIZE_MAX / 4, 8));
}
