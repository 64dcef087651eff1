#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

// Amounts rounded up to classes: exact up to 8 units, then four classes per doubling, so
// rounding wastes less than a fifth. Arena blocks count in 16-byte units, large spans in pages.
namespace SizeClasses
{
    // units >= 1.
    constexpr uint32_t IndexOfUnits(size_t units)
    {
        if (units <= 8)
            return static_cast<uint32_t>(units - 1);
        int bits = std::bit_width(units - 1);
        return static_cast<uint32_t>(8 + (bits - 4) * 4 + ((units - 1) >> (bits - 3)) - 4);
    }

    constexpr size_t UnitsOfIndex(uint32_t index)
    {
        if (index < 8)
            return index + 1;
        uint32_t k = index - 8;
        return static_cast<size_t>(5 + k % 4) << (k / 4 + 1);
    }
}
