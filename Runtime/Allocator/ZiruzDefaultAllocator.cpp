/*
 * Serves general allocations from a low-level malloc, writing a header directly before the data
 * and recording each data pointer in a registry. Allocation takes a block, writes the header,
 * registers the pointer and only then counts the bytes. Release starts with the registry, so an
 * unknown pointer is refused before its memory is read.
 */
#include "Runtime/Allocator/ZiruzDefaultAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include <cstring>

namespace
{
    int Log2OfPowerOfTwo(int value)
    {
        return __builtin_ctz(static_cast<unsigned>(value));
    }
}

template<class LLAllocator>
ZiruzDefaultAllocator<LLAllocator>::ZiruzDefaultAllocator(const char* name) : BaseAllocator(name)
{
}

template<class LLAllocator>
typename ZiruzDefaultAllocator<LLAllocator>::Header* ZiruzDefaultAllocator<LLAllocator>::HeaderOf(const void* p)
{
    return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(p)) - sizeof(Header));
}

// Handed to the registry as a callback on erase. It rebuilds the overhead from the stored
// alignment, so it matches the amount given at insertion.
template<class LLAllocator>
size_t ZiruzDefaultAllocator<LLAllocator>::OverheadOfBlock(const void* p)
{
    return OverheadOf(1 << (HeaderOf(p)->alignmentInfo & 0xF));
}

// Reserves the worst padding, alignment - 1 bytes; Allocate treats false as a failed request.
template<class LLAllocator>
bool ZiruzDefaultAllocator<LLAllocator>::BlockSize(size_t size, int alignment, size_t& blockSize) const
{
    return AddAllocationSizes(size, sizeof(Header) + alignment - 1, blockSize);
}

template<class LLAllocator>
char* ZiruzDefaultAllocator<LLAllocator>::WriteHeader(char* block, size_t size, int alignment)
{
    uintptr_t mask = static_cast<uintptr_t>(alignment) - 1;
    // The padding puts the data, not the header, on the boundary. With a 16-byte header, a block
    // at 0x1010 and alignment 64: 63 - (0x101F & 63) = 32, so the header is at 0x1030 and the data
    // at 0x1040.
    size_t padding = mask - ((reinterpret_cast<uintptr_t>(block) + sizeof(Header) - 1) & mask);
    Header* header = reinterpret_cast<Header*>(block + padding);
    header->size = size;
    header->padding = static_cast<uint16_t>(padding);
    header->allocatorID = static_cast<uint16_t>(m_AllocatorIdentifier);
    // The low four bits hold the exponent, 4 for an alignment of 16, so 32,768 is the largest
    // alignment that fits.
    header->alignmentInfo = static_cast<uint16_t>(Log2OfPowerOfTwo(alignment) | (kHeaderMarker << 4));
    header->unused = 0;
    return reinterpret_cast<char*>(header + 1);
}

template<class LLAllocator>
void* ZiruzDefaultAllocator<LLAllocator>::Allocate(size_t size, int alignment)
{
    size_t blockSize;
    if (size == 0 || !BlockSize(size, alignment, blockSize))
        return nullptr;
    char* block = static_cast<char*>(LLAllocator::Malloc(blockSize));
    if (block == nullptr)
        return nullptr;
    char* data = WriteHeader(block, size, alignment);
    if (!m_Registry.Insert(data, OverheadOf(alignment)))
    {
        LLAllocator::Free(block);
        return nullptr;
    }
    AddRequestedBytesConcurrent(size);
    return data;
}

template<class LLAllocator>
bool ZiruzDefaultAllocator<LLAllocator>::TryDeallocate(void* p)
{
    // Only a registered pointer's header may be read.
    if (!m_Registry.Erase(p, &OverheadOfBlock))
        return false;
    Header* header = HeaderOf(p);
    RemoveRequestedBytesConcurrent(header->size);
    // The stored padding leads back to the address malloc returned; the size had to be read before
    // this.
    LLAllocator::Free(reinterpret_cast<char*>(header) - header->padding);
    return true;
}

template<class LLAllocator>
void* ZiruzDefaultAllocator<LLAllocator>::Reallocate(void* p, size_t size, int alignment)
{
    if (p == nullptr)
        return Allocate(size, alignment);
    Header* header = HeaderOf(p);
    size_t oldSize = header->size;
    // Size 0 also lands here and keeps the block. Padding and stored alignment stay as they were,
    // since release depends on them.
    if (size <= oldSize && (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0)
    {
        header->size = size;
        RemoveRequestedBytesConcurrent(oldSize - size);
        return p;
    }
    // A new block rather than a system resize: the old address must stay registered until the
    // new one is, and the system heap may hand the old address to another thread at once.
    void* data = Allocate(size, alignment);
    // On failure the old block stays live and unchanged.
    if (data == nullptr)
        return nullptr;
    memcpy(data, p, oldSize < size ? oldSize : size);
    Deallocate(p);
    return data;
}

template<class LLAllocator>
size_t ZiruzDefaultAllocator<LLAllocator>::GetPtrSize(const void* p)
{
    return Contains(p) ? HeaderOf(p)->size : 0;
}

template class ZiruzDefaultAllocator<LowLevelAllocator>;
