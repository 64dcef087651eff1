/*
 * Wraps the system heap so that each block records its requested size ahead of the caller's
 * address, and wraps the page calls that reserve, commit, decommit and release address space.
 */
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace
{
    // Stores the caller's size, not the total: Malloc(100) asks the system for 116 bytes, records
    // 100 and returns the block's address plus 16.
    void* FinishBlock(void* block, size_t size)
    {
        if (block == nullptr)
            return nullptr;
        memcpy(block, &size, sizeof(size));
        return static_cast<char*>(block) + LowLevelAllocator::kPrefixSize;
    }

    void* PrefixOf(void* p) { return static_cast<char*>(p) - LowLevelAllocator::kPrefixSize; }
}

void* LowLevelAllocator::Malloc(size_t size)
{
    size_t total;
    if (!AddAllocationSizes(size, kPrefixSize, total))
        return nullptr;
    return FinishBlock(malloc(total), size);
}

void* LowLevelAllocator::Calloc(size_t count, size_t elementSize)
{
    size_t size, total;
    if (__builtin_mul_overflow(count, elementSize, &size) || !AddAllocationSizes(size, kPrefixSize, total))
        return nullptr;
    return FinishBlock(calloc(1, total), size);
}

void* LowLevelAllocator::Realloc(void* p, size_t size)
{
    if (p == nullptr)
        return Malloc(size);
    size_t total;
    if (!AddAllocationSizes(size, kPrefixSize, total))
        return nullptr;
    // A failed realloc stops at the null test in FinishBlock, so the old block and its recorded
    // size stay as they were.
    return FinishBlock(realloc(PrefixOf(p), total), size);
}

void LowLevelAllocator::Free(void* p)
{
    if (p != nullptr)
        free(PrefixOf(p));
}

size_t LowLevelAllocator::GetSize(const void* p)
{
    size_t size;
    memcpy(&size, static_cast<const char*>(p) - kPrefixSize, sizeof(size));
    return size;
}

void* LowLevelAllocator::ReservePages(size_t size)
{
    void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

bool LowLevelAllocator::CommitPages(void* p, size_t size) { return mprotect(p, size, PROT_READ | PROT_WRITE) == 0; }

// The mapping and its protection stay, so the range can be used again without another CommitPages.
void LowLevelAllocator::DecommitPages(void* p, size_t size) { madvise(p, size, MADV_DONTNEED); }

void LowLevelAllocator::ReleasePages(void* p, size_t size) { munmap(p, size); }
