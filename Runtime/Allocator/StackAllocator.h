#pragma once
#include "Runtime/Allocator/BaseAllocator.h"

// A per-thread bump allocator for temporary memory, released in roughly the reverse order of
// allocation. What does not fit in the block comes from the "TempOverflow" label. Not locked:
// only the owning thread may use it.
class StackAllocator final : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    // Returns the block and any overflow allocations still live.
    ~StackAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override;
    // Inside the block, or one of the overflow allocations on top of the stack.
    bool Contains(const void* p) override;
    size_t GetPtrSize(const void* p) override;

private:
    // Just before the data; the region from the slot start to the data is this header rounded
    // up to the alignment (the 64-bit form of a size word, a link and a slot address).
    struct Header
    {
        size_t sizeAndReleased; // requested size << 1, bit 0 set once released
        char* previous; // the allocation below this one, null at the bottom
        char* slotStart; // for an overflow allocation: its block from "TempOverflow"
    };

    static Header* HeaderOf(const void* p);
    static size_t SizeOf(const void* p) { return HeaderOf(p)->sizeAndReleased >> 1; }
    static bool IsReleased(const void* p) { return (HeaderOf(p)->sizeAndReleased & 1) != 0; }
    bool InBlock(const void* p) const;
    void* ResizeOverflow(char* p, size_t size, int alignment);

    char* m_Block;
    size_t m_BlockSize;
    char* m_LastAlloc; // data of the most recent live allocation, null when empty
};
