#pragma once
#include "Runtime/Allocator/ArenaHeap.h"
#include "Runtime/Allocator/BaseAllocator.h"

// An allocator whose blocks come from an arena heap of its own, so that asking it about any
// pointer is a range test. Thread-safe. For one byte or more, allocating and releasing are its
// heap's, which the memory manager calls directly.
class ArenaAllocator : public BaseAllocator
{
public:
    ArenaAllocator(const char* name, const PageSource& pages)
        : BaseAllocator(name), m_Heap(pages, static_cast<uint16_t>(m_AllocatorIdentifier))
    {
    }

    void* Allocate(size_t size, int alignment) override { return m_Heap.Allocate(size, alignment); }
    void* Reallocate(void* p, size_t size, int alignment) override { return m_Heap.Reallocate(p, size, alignment); }
    void Deallocate(void* p) final { m_Heap.TryDeallocate(p); }
    bool TryDeallocate(void* p) final { return m_Heap.TryDeallocate(p); }
    bool Contains(const void* p) override { return m_Heap.Contains(p); }
    size_t GetPtrSize(const void* p) override { return m_Heap.GetPtrSize(p); }
    ArenaHeap& GetHeap() { return m_Heap; }

protected:
    ArenaHeap m_Heap;
};
