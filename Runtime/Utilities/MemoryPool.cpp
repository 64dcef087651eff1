/*
 * Hands out fixed-size elements by popping them off a linked free list, which AddBlock refills
 * with one new block when Allocate finds it empty. Deallocate pushes to the front, so the element
 * freed last is the next handed out. m_Blocks records each block for DeallocateAll, which the
 * destructor also runs and after which no element pointer may be used.
 */
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <cstring>

namespace
{
    const char* const kMemoryPoolFile = "Runtime/Utilities/MemoryPool";

    // Links may sit at any element offset, so they are copied rather than dereferenced.
    void* NextOf(const void* element)
    {
        void* next;
        memcpy(&next, element, sizeof(next));
        return next;
    }
    void SetNext(void* element, void* next) { memcpy(element, &next, sizeof(next)); }
}

// The count divides the two members before it, so it relies on their declaration order. It rounds
// down: 24-byte elements in a 100-byte block give 4, leaving 4 bytes unused.
MemoryPool::MemoryPool(bool threadCheck, const char* name, int elementSize, int blockSize, MemoryLabel label)
    : m_ElementSize(std::max<int>(elementSize, sizeof(void*))), m_BlockSize(std::max(blockSize, 0)),
      m_ElementsPerBlock(m_BlockSize / m_ElementSize), m_Blocks(STLAllocator<void*>(label)), m_FreeList(nullptr),
      m_Label(label)
{
}

MemoryPool::~MemoryPool() { DeallocateAll(); }

void* MemoryPool::Allocate(size_t size)
{
    if (size > static_cast<size_t>(m_ElementSize))
    {
        ErrorStringAt(FormatString("requested larger amount than block size! requested: %d, blocksize: %d",
                                   static_cast<int>(std::min<size_t>(size, INT32_MAX)), m_ElementSize),
                      kMemoryPoolFile, 123);
        return nullptr;
    }
    if (m_FreeList == nullptr)
        AddBlock();
    // Still null when AddBlock could not add a block; null is then the result.
    void* element = m_FreeList;
    if (element != nullptr)
        m_FreeList = NextOf(element);
    return element;
}

void MemoryPool::Deallocate(void* element)
{
    if (element == nullptr)
        return;
    SetNext(element, m_FreeList);
    m_FreeList = element;
}

void MemoryPool::DeallocateAll()
{
    for (void* block : m_Blocks)
        FreeWithLabel(block, m_Label);
    m_Blocks.clear();
    // The old links point into the blocks just freed.
    m_FreeList = nullptr;
}

void MemoryPool::AddBlock()
{
    // A block too small for one element would be taken and never used.
    if (m_ElementsPerBlock == 0)
        return;
    char* block = static_cast<char*>(AllocateWithLabel(m_BlockSize, 16, m_Label, 0, kMemoryPoolFile, 81));
    if (block == nullptr)
    {
        ErrorStringAt("out of memory!", kMemoryPoolFile, 104);
        return;
    }
    try
    {
        m_Blocks.push_back(block);
    }
    catch (const std::bad_alloc&)
    {
        // DeallocateAll frees what m_Blocks lists, so a block that could not be listed would leak.
        FreeWithLabel(block, m_Label);
        ErrorStringAt("out of memory!", kMemoryPoolFile, 104);
        return;
    }
    for (int i = 0; i < m_ElementsPerBlock - 1; ++i)
        SetNext(block + i * m_ElementSize, block + (i + 1) * m_ElementSize);
    // The last element takes over the old list. In a block of one element the loop does nothing
    // and this is its whole chain.
    SetNext(block + (m_ElementsPerBlock - 1) * m_ElementSize, m_FreeList);
    m_FreeList = block;
}
