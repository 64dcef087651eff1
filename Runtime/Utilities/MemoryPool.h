#pragma once
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/STLAllocator.h"
#include <vector>

// Fixed-size elements carved from blocks of the memory manager; elements go back to the pool's
// free list, blocks to the manager only all at once. Not locked: one thread uses a pool.
// A free element holds the link to the next one in its first bytes, so elements are at least
// pointer-sized (8 bytes here).
class MemoryPool
{
public:
    // threadCheck and name are accepted for diagnostics and not used.
    MemoryPool(bool threadCheck, const char* name, int elementSize, int blockSize, MemoryLabel label);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Null (and a logged error) for a size above the element size or when no block can be had.
    void* Allocate(size_t size);
    // Null is ignored; an element of another pool is not detected.
    void Deallocate(void* element);
    void DeallocateAll();

    int GetElementSize() const { return m_ElementSize; }
    int GetBlockSize() const { return m_BlockSize; }
    int GetElementsPerBlock() const { return m_ElementsPerBlock; }
    size_t GetBlockCount() const { return m_Blocks.size(); }

private:
    void AddBlock();

    int m_ElementSize;
    int m_BlockSize;
    int m_ElementsPerBlock;
    std::vector<void*, STLAllocator<void*>> m_Blocks;
    void* m_FreeList;
    MemoryLabel m_Label;
};
