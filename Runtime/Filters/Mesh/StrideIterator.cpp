/*
 * Gathers strided elements into packed storage, using a single memcpy when they are already
 * adjacent.
 */
#include "Runtime/Filters/Mesh/StrideIterator.h"
#include <cstring>

void CopyStrided(const void* from, size_t stride, size_t elementSize, size_t count, void* to)
{
    const uint8_t* in = static_cast<const uint8_t*>(from);
    uint8_t* out = static_cast<uint8_t*>(to);
    // Returns before memcpy, which may not be given null even for zero bytes.
    if (count == 0)
        return;
    if (stride == elementSize)
    {
        std::memcpy(out, in, elementSize * count);
        return;
    }
    for (size_t i = 0; i < count; ++i, in += stride, out += elementSize)
        std::memcpy(out, in, elementSize);
}
