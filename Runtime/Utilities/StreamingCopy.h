#pragma once
#include <cstddef>
#include <cstring>

// Copies n bytes that the copier will not read again soon, such as an array read from a file: from
// kStreamingCopyMinimum on, the whole cache lines of the destination are written around the caches,
// so the copy neither reads them in first nor evicts what the reader works with. Smaller copies stay
// in the cache, where whoever reads them next finds them. The ranges must not overlap.
inline constexpr size_t kStreamingCopyMinimum = 8192;
// The large copies' path; n >= kStreamingCopyMinimum.
void StreamingCopyLarge(void* destination, const void* source, size_t n);

// Inline, as most reads are small: they pay no call for the large path.
inline void StreamingCopy(void* destination, const void* source, size_t n)
{
    if (n >= kStreamingCopyMinimum)
        StreamingCopyLarge(destination, source, n);
    else if (n != 0)
        std::memcpy(destination, source, n);
}
