#include "Runtime/Utilities/StreamingCopy.h"
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>

namespace
{
    const size_t kPrefetchAhead = 1024;
}
#endif

void StreamingCopyLarge(void* destination, const void* source, size_t n)
{
#if defined(__SSE2__)
    char* to = static_cast<char*>(destination);
    const char* from = static_cast<const char*>(source);
    // The partial lines at both ends go through the cache: a streaming store of part of a
    // line is slow.
    const size_t head = (64 - (reinterpret_cast<uintptr_t>(to) & 63)) & 63;
    std::memcpy(to, from, head);
    to += head;
    from += head;
    n -= head;
    const size_t body = n & ~size_t(63);
    for (size_t i = 0; i < body; i += 64)
    {
        // The hardware prefetcher stops at every page end and the source is read once: fetching
        // ahead, past the page ends too, keeps the loads from waiting on memory, and the hint
        // keeps the source from evicting what the copier works with.
        if (i + kPrefetchAhead < body)
            _mm_prefetch(from + i + kPrefetchAhead, _MM_HINT_NTA);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i + 48), d);
    }
    std::memcpy(to + body, from + body, n - body);
    // Streaming stores are weakly ordered: the fence makes them visible before anything the
    // copier stores next, such as a flag another thread waits on.
    _mm_sfence();
#else
    std::memcpy(destination, source, n);
#endif
}
