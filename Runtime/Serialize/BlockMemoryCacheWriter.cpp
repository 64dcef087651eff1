/*
 * Written bytes are kept in separately allocated blocks of kCacheSize, added when a block past the
 * end is locked. ResizeBlocks does all the allocating and freeing, for locking, completion and
 * destruction alike.
 */
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include <algorithm>

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label)
    : m_FileLength(0), m_LockCount(0), m_Label(label), m_Blocks(kMemFile)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter() { ResizeBlocks(0); }

bool BlockMemoryCacheWriter::CompleteWriting(size_t size)
{
    m_FileLength = size;
    // The division rounds down and one is added, so size 0 keeps one block and exactly kCacheSize
    // keeps two.
    return ResizeBlocks(size / kCacheSize + 1);
}

void BlockMemoryCacheWriter::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end)
{
    // Counted before the allocation, so a lock that fails counts too.
    ++m_LockCount;
    if (block >= m_Blocks.size() && !ResizeBlocks(block + 1))
    {
        *start = *end = nullptr;
        return;
    }
    *start = m_Blocks[block];
    *end = *start + kCacheSize;
}

bool BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    while (m_Blocks.size() > count)
    {
        FreeWithLabel(m_Blocks[m_Blocks.size() - 1], m_Label);
        m_Blocks.resize_uninitialized(m_Blocks.size() - 1);
    }
    // Growing the list moves only the pointers; the blocks keep their addresses.
    if (count > m_Blocks.capacity() && !m_Blocks.reserve(std::max(count, m_Blocks.capacity() * 2)))
        return false;
    while (m_Blocks.size() < count)
    {
        void* block = AllocateWithLabel(kCacheSize, 16, m_Label, kAllocateOptionReturnNullIfOutOfMemory,
                                        "Runtime/Serialize/FileCache", 192);
        // Blocks obtained before the failure stay listed, and the destructor frees them.
        if (block == nullptr)
            return false;
        m_Blocks.push_back(static_cast<uint8_t*>(block));
    }
    return true;
}
