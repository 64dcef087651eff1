/*
 * Hands out temporary memory from the top of one preallocated block, with a Header directly before
 * each returned address. The headers link each allocation to the one below it, and m_LastAlloc is
 * the newest, where allocating and popping happen. Releasing out of order only marks an
 * allocation; it is popped once everything above it has gone. What does not fit in the block
 * becomes a separate kMemTempOverflow allocation in the same chain, above those in the block.
 * Nothing here locks, so an instance must not be used by two threads at once.
 */
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cstring>

namespace
{
    const char* const kStackAllocatorFile = "Runtime/Allocator/StackAllocator";
    // Sizes are kept shifted left by one beside the release mark.
    const size_t kMaxStackAllocationSize = SIZE_MAX >> 1;

    uintptr_t AlignUp(uintptr_t value, size_t alignment)
    {
        return (value + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
    }
}

// If the block cannot be had, its size is 0 and InBlock is false for every address, so allocations
// overflow.
StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name), m_Block(static_cast<char*>(LowLevelAllocator::Malloc(blockSize))),
      m_BlockSize(m_Block ? blockSize : 0), m_LastAlloc(nullptr)
{
    Store(m_TotalReservedBytes, m_BlockSize);
}

StackAllocator::~StackAllocator()
{
    for (char* p = m_LastAlloc; p != nullptr && !InBlock(p);)
    {
        Header* header = HeaderOf(p);
        // previous is read first, because the header lies in the memory freed next.
        p = header->previous;
        FreeWithLabel(header->slotStart, kMemTempOverflow);
    }
    LowLevelAllocator::Free(m_Block);
}

StackAllocator::Header* StackAllocator::HeaderOf(const void* p)
{
    return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(p)) - sizeof(Header));
}

bool StackAllocator::InBlock(const void* p) const
{
    uintptr_t address = reinterpret_cast<uintptr_t>(p);
    uintptr_t start = reinterpret_cast<uintptr_t>(m_Block);
    return address >= start && address - start < m_BlockSize;
}

void* StackAllocator::Allocate(size_t size, int alignment)
{
    size_t align = std::max<size_t>(alignment, alignof(Header));
    size_t headerRegion = AlignUp(sizeof(Header), align);
    size_t total;
    if (size > kMaxStackAllocationSize || !AddAllocationSizes(size, headerRegion + align - 1, total))
        return nullptr;
    // With a 32-byte header region, 100 bytes at alignment 16 give 100 + 32 + 15 = 147, cut down
    // to 144.
    total &= ~(align - 1);

    uintptr_t blockStart = reinterpret_cast<uintptr_t>(m_Block);
    uintptr_t top = m_LastAlloc ? reinterpret_cast<uintptr_t>(m_LastAlloc) + SizeOf(m_LastAlloc) : blockStart;
    uintptr_t slot = AlignUp(top, align);
    char* slotStart;
    // After an overflow the top lies in that separate block, so this test fails and the next
    // allocation overflows too. The strict comparison keeps even an empty allocation's address
    // inside the block.
    if (slot >= blockStart && slot - blockStart < m_BlockSize && total < m_BlockSize - (slot - blockStart))
        slotStart = reinterpret_cast<char*>(slot);
    else
    {
        // kMemTempOverflow is a fixed label, so the request does not come back to this stack.
        slotStart = static_cast<char*>(
            AllocateWithLabel(total, static_cast<int>(align), kMemTempOverflow, 0, kStackAllocatorFile, 54));
        if (slotStart == nullptr)
            return nullptr;
    }

    char* data = slotStart + headerRegion;
    Header* header = HeaderOf(data);
    header->sizeAndReleased = size << 1;
    header->previous = m_LastAlloc;
    header->slotStart = slotStart;
    m_LastAlloc = data;
    RegisterAllocationData(size, sizeof(Header));
    return data;
}

void StackAllocator::Deallocate(void* p)
{
    Header* header = HeaderOf(p);
    if ((header->sizeAndReleased & 1) == 0)
    {
        RegisterDeallocationData(header->sizeAndReleased >> 1, sizeof(Header));
        header->sizeAndReleased |= 1;
    }
    // With A, B and C allocated in turn, freeing B only marks it; freeing C then pops C and B and
    // leaves A on top.
    if (p != m_LastAlloc)
        return;
    // Pop it, and everything beneath it that was released out of order.
    do
    {
        Header* top = HeaderOf(m_LastAlloc);
        char* previous = top->previous;
        if (!InBlock(m_LastAlloc))
            FreeWithLabel(top->slotStart, kMemTempOverflow);
        m_LastAlloc = previous;
    } while (m_LastAlloc != nullptr && IsReleased(m_LastAlloc));
}

void* StackAllocator::Reallocate(void* p, size_t size, int alignment)
{
    if (p == nullptr)
        return Allocate(size, alignment);
    char* data = static_cast<char*>(p);
    size_t align = std::max<size_t>(alignment, alignof(Header));
    bool aligned = (reinterpret_cast<uintptr_t>(data) & (align - 1)) == 0;
    size_t oldSize = SizeOf(data);

    // Only the newest allocation can change size in place within the block, since the others have
    // a neighbour above them.
    if (data == m_LastAlloc && InBlock(data) && aligned && size < static_cast<size_t>(m_Block + m_BlockSize - data))
    {
        HeaderOf(data)->sizeAndReleased = size << 1;
        RegisterDeallocationData(oldSize, sizeof(Header));
        RegisterAllocationData(size, sizeof(Header));
        return data;
    }
    // An overflow block can be resized where it is when its header region suits the new alignment.
    if (!InBlock(data) && ((data - HeaderOf(data)->slotStart) & (align - 1)) == 0)
        return ResizeOverflow(data, size, static_cast<int>(align));

    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, data, std::min(oldSize, size));
    // The new allocation is now on top, so the old one is only marked here and popped after it.
    Deallocate(data);
    return moved;
}

void* StackAllocator::ResizeOverflow(char* p, size_t size, int alignment)
{
    Header* header = HeaderOf(p);
    size_t headerRegion = p - header->slotStart;
    size_t oldSize = header->sizeAndReleased >> 1;
    size_t total;
    if (size > kMaxStackAllocationSize || !AddAllocationSizes(size, headerRegion, total))
        return nullptr;
    char* slotStart = static_cast<char*>(
        ReallocateWithLabel(header->slotStart, total, alignment, kMemTempOverflow, 0, kStackAllocatorFile, 98));
    if (slotStart == nullptr)
        return nullptr;

    // The header moved with the data, so both are found again from the new slot.
    char* data = slotStart + headerRegion;
    header = HeaderOf(data);
    header->sizeAndReleased = (size << 1) | (header->sizeAndReleased & 1);
    header->slotStart = slotStart;
    if (!IsReleased(data))
    {
        RegisterDeallocationData(oldSize, sizeof(Header));
        RegisterAllocationData(size, sizeof(Header));
    }
    if (p == m_LastAlloc)
    {
        m_LastAlloc = data;
        return data;
    }
    // The allocation just above still points at the old address; its link must follow the move, or
    // popping would run into freed memory.
    for (char* above = m_LastAlloc; above != nullptr; above = HeaderOf(above)->previous)
    {
        if (HeaderOf(above)->previous == p)
        {
            HeaderOf(above)->previous = data;
            return data;
        }
    }
    LogStringToConsole("Allocation no found in temp allocation list", 0, kStackAllocatorFile, 223,
                       kLogError | kLogFatal | kLogInternalError);
    return data;
}

bool StackAllocator::Contains(const void* p)
{
    if (m_LastAlloc == nullptr)
        return false;
    // Any address in the block counts while something is allocated, but an overflow allocation
    // matches only by its exact address.
    if (InBlock(p))
        return true;
    // Overflow allocations sit above every allocation in the block.
    for (char* a = m_LastAlloc; a != nullptr && !InBlock(a); a = HeaderOf(a)->previous)
        if (a == p)
            return true;
    return false;
}

size_t StackAllocator::GetPtrSize(const void* p) { return Contains(p) ? SizeOf(p) : 0; }
