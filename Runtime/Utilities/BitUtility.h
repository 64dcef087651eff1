#pragma once
#include <cstdint>

// Index of the highest set bit, -1 for 0.
inline int HighestBit(uint32_t value)
{
    static const signed char kHighestBitOfNibble[16] = { -1, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3 };
    int shift = 0;
    if (value >> 16)
    {
        value >>= 16;
        shift += 16;
    }
    if (value >> 8)
    {
        value >>= 8;
        shift += 8;
    }
    if (value >> 4)
    {
        value >>= 4;
        shift += 4;
    }
    // A zero value arrives here unshifted, and its nibble entry is -1.
    return kHighestBitOfNibble[value] + shift;
}
