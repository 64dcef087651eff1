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

// The smallest power of two at or above value; 0 for 0 and above 2^31, where 32 bits hold none.
inline uint32_t NextPowerOfTwo(uint32_t value)
{
    value -= 1U;
    value |= value >> 16;
    value |= value >> 8;
    value |= value >> 4;
    value |= value >> 2;
    value |= value >> 1;
    return value + 1U;
}

inline bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1U)) == 0; }
