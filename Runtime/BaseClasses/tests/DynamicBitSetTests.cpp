/*
 * Checks that DynamicBitSet keeps its bits right where a size or an index falls inside, or at the
 * edge of, a storage word.
 */
#include "Runtime/BaseClasses/DynamicBitSet.h"
#include <gtest/gtest.h>

TEST(DynamicBitSet, ResizingKeepsBitsAndFillsNewOnesWithTheValue)
{
    DynamicBitSet bits;
    bits.resize(40, false);
    bits.set(3);
    bits.set(39);
    // Bit 40 shares a storage word with old bit 39, so the fill has to start inside that word and
    // leave the bits below 40 alone.
    bits.resize(70, true);
    EXPECT_TRUE(bits.test(3));
    EXPECT_FALSE(bits.test(4));
    EXPECT_TRUE(bits.test(39));
    for (size_t i = 40; i < 70; ++i)
        EXPECT_TRUE(bits.test(i)) << i;

    // Shrinking clears what lies past the count, so growing again with false shows no old bits.
    bits.resize(35, false);
    bits.resize(64, false);
    EXPECT_TRUE(bits.test(3));
    for (size_t i = 35; i < 64; ++i)
        EXPECT_FALSE(bits.test(i)) << i;
    EXPECT_EQ(64u, bits.size());
}

TEST(DynamicBitSet, AnyAndResetSeeEveryWord)
{
    DynamicBitSet bits;
    bits.resize(570);
    EXPECT_FALSE(bits.any());
    // First and last bit, and both sides of a 32-bit boundary.
    for (size_t index : { size_t(0), size_t(31), size_t(32), size_t(569) })
    {
        bits.set(index);
        EXPECT_TRUE(bits.any()) << index;
        bits.reset();
        EXPECT_FALSE(bits.any()) << index;
        EXPECT_FALSE(bits.test(index)) << index;
    }
    EXPECT_EQ(570u, bits.size());
}
