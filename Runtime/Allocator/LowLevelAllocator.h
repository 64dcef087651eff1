#pragma once
#include <cstddef>

// System heap blocks behind a 16-byte prefix whose first 8 bytes hold the requested size
// (the rest is unused; zero in the cleared variant). The prefix keeps the caller's address
// 16-aligned. Every size computation is overflow-checked; a failure yields null.
// Also the system's pages, for allocators that manage address space of their own.
class LowLevelAllocator
{
public:
    static const size_t kPrefixSize = 16;

    static void* Malloc(size_t size);
    // count * elementSize bytes, the whole block cleared.
    static void* Calloc(size_t count, size_t elementSize);
    // Null on failure, the old block then stays valid.
    static void* Realloc(void* p, size_t size);
    static void Free(void* p);
    static size_t GetSize(const void* p);

    // Address space without memory behind it, inaccessible until committed; null on failure.
    static void* ReservePages(size_t size);
    // Makes reserved pages readable and writable; memory is taken as they are first touched.
    static bool CommitPages(void* p, size_t size);
    // Returns the memory of committed pages to the system; they read as zero afterwards.
    static void DecommitPages(void* p, size_t size);
    static void ReleasePages(void* p, size_t size);
};
