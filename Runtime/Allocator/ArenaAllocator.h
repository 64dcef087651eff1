#pragma once
#include "Runtime/Allocator/ArenaHeap.h"
#include "Runtime/Allocator/BaseAllocator.h"

// An allocator whose blocks come from an arena heap of its own, so that asking it about any
// pointer is a range test. Thread-safe.
class ArenaAllocator : public BaseAllocator
{
public:
    ArenaAllocator(const char* name, const PageSource& pages)
        : BaseAllocator(name), m_Heap(pages, static_cast<uint16_t>(m_AllocatorIdentifier))
    {
    }

    void* Allocate(size_t size, int alignment) override { return m_Heap.Allocate(size, alignment); }
    void* Reallocate(void* p, size_t size, int alignment) override { return m_Heap.Reallocate(p, size, alignment); }
    void Deallocate(void* p) override { m_Heap.TryDeallocate(p); }
    bool TryDeallocate(void* p) override { return m_Heap.TryDeallocate(p); }
    bool Contains(const void* p) override { return m_Heap.Contains(p); }
    size_t GetPtrSize(const void* p) override { return m_Heap.GetPtrSize(p); }

protected:
    ArenaHeap m_Heap;
};
