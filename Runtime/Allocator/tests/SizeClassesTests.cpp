/*
 * Checks the size-class mapping in both directions for 1 to 2^20 units, so a changed class table
 * fails at the first amount that breaks a rule.
 */
#include "Runtime/Allocator/SizeClasses.h"
#include <gtest/gtest.h>

TEST(SizeClasses, EachAmountGetsTheSmallestClassThatHoldsIt)
{
    for (size_t units = 1; units <= (size_t(1) << 20); ++units)
    {
        uint32_t index = SizeClasses::IndexOfUnits(units);
        size_t rounded = SizeClasses::UnitsOfIndex(index);
        ASSERT_GE(rounded, units) << units;
        // Index 0 has no class below it to compare with.
        ASSERT_TRUE(index == 0 || SizeClasses::UnitsOfIndex(index - 1) < units) << units;
        ASSERT_LT(5 * (rounded - units), rounded) << "less than a fifth wasted for " << units;
        ASSERT_EQ(index, SizeClasses::IndexOfUnits(rounded)) << units;
    }
    EXPECT_EQ(31u, SizeClasses::IndexOfUnits(512)) << "8 KB in 16-byte units: the last small class";
}
