/*
 * Copies index runs into a batch, with or without strip joining; one function tracks the running
 * count, the other shifts the values.
 */
#include "Runtime/GfxDevice/BatchIndices.h"
#include <cstring>

void AppendIndices(uint16_t* dst, uint32_t& count, const uint16_t* src, uint32_t n, bool strip)
{
    if (n == 0)
        return;
    // Strips 0 1 2 and 4 5 6 become 0 1 2 2, 2 4, 4 5 6 6.
    if (strip && count > 0)
    {
        dst[count] = dst[count - 1];
        dst[count + 1] = src[0];
        count += 2;
    }
    std::memcpy(dst + count, src, size_t(n) * sizeof(uint16_t));
    count += n;
    if (strip && (n & 1))
    {
        dst[count] = dst[count - 1];
        ++count;
    }
}

uint32_t RebaseIndices(uint16_t* dst, const uint16_t* src, uint32_t n, uint32_t firstVertex, uint32_t base, bool strip)
{
    if (n == 0)
        return 0;
    // Wraps when base is below firstVertex: from 100 to 10 the offset is 65446, and index 105
    // becomes 15.
    const uint16_t offset = uint16_t(base - firstVertex);
    uint32_t written = 0;
    if (strip && base > 0)
    {
        dst[0] = dst[-1];
        dst[1] = uint16_t(src[0] + offset);
        written = 2;
    }
    for (uint32_t i = 0; i < n; ++i)
        dst[written + i] = uint16_t(src[i] + offset);
    written += n;
    if (strip && (n & 1))
    {
        dst[written] = dst[written - 1];
        ++written;
    }
    return written;
}
