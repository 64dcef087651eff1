/*
 * Checks the allocation registry against a std::set given the same random addresses, through three
 * rounds of inserts, erases and lookups, then empties it to see the table shrink. The fixed seed
 * makes every run repeat the same sequence.
 */
#include "Runtime/Allocator/AllocationRegistry.h"
#include <gtest/gtest.h>
#include <random>
#include <set>

TEST(AllocationRegistry, AgreesWithASetThroughGrowthAndShrinking)
{
    AllocationRegistry registry;
    std::set<uintptr_t> expected;
    std::mt19937_64 random(12345);
    // Clustered addresses, as a heap hands them out, and a second far-away range.
    auto address = [&random] { return (random() % 2 ? 0x7f0000000000ull : 0x560000000000ull) + (random() % 20000) * 16; };
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 6000; ++i)
        {
            uintptr_t a = address();
            // Only 40,000 addresses are possible, so draws repeat: Insert must accept an address
            // already present and count it once.
            ASSERT_TRUE(registry.Insert(reinterpret_cast<void*>(a)));
            expected.insert(a);
        }
        EXPECT_EQ(expected.size(), registry.GetCount());
        // At least two words of table per entry: 6,000 entries need 96,000 bytes with 8-byte
        // words.
        EXPECT_LE(registry.GetCount() * 2 * sizeof(uintptr_t), registry.GetTableBytes());
        for (int i = 0; i < 9000; ++i)
        {
            uintptr_t a = address();
            // Many draws are absent, and Erase must report those as false.
            EXPECT_EQ(expected.erase(a) == 1, registry.Erase(reinterpret_cast<void*>(a)));
        }
        for (int i = 0; i < 4000; ++i)
        {
            uintptr_t a = address();
            EXPECT_EQ(expected.count(a) == 1, registry.Contains(reinterpret_cast<void*>(a)));
        }
        for (uintptr_t a : expected)
            ASSERT_TRUE(registry.Contains(reinterpret_cast<void*>(a)));
    }
    size_t grown = registry.GetTableBytes();
    for (uintptr_t a : expected)
        ASSERT_TRUE(registry.Erase(reinterpret_cast<void*>(a)));
    EXPECT_EQ(0u, registry.GetCount());
    EXPECT_LT(registry.GetTableBytes(), grown);
    EXPECT_FALSE(registry.Erase(reinterpret_cast<void*>(uintptr_t(0x1000))));
}
