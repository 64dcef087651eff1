#pragma once
#include <cstddef>

// Copies n bytes that the copier will not read again soon, such as an array read from a file: from
// kStreamingCopyMinimum on, the whole cache lines of the destination are written around the caches,
// so the copy neither reads them in first nor evicts what the reader works with. Smaller copies stay
// in the cache, where whoever reads them next finds them. The ranges must not overlap.
inline constexpr size_t kStreamingCopyMinimum = 8192;
void StreamingCopy(void* destination, const void* source, size_t n);
