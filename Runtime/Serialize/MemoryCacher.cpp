/*
 * Presents memory as blocks: an array of separate blocks, or one growable buffer. The readers hand
 * out pointers into the data and copy only in DirectRead. The writer grows its buffer as blocks
 * are locked, so the buffer may be longer than the stream until CompleteWriting cuts it.
 */
#include "Runtime/Serialize/MemoryCacher.h"
#include <algorithm>
#include <cstring>

namespace
{
    // The range of block b of data of the given length, empty at and past the end.
    void BlockRange(uint8_t* data, size_t length, size_t cacheSize, size_t block, uint8_t** start, uint8_t** end)
    {
        // With 600 bytes in 256-byte blocks, block 2 covers 512 to 600 and block 3 is empty at
        // 600. Testing the block number first keeps the product from wrapping.
        size_t offset = block <= length / cacheSize ? block * cacheSize : length;
        *start = data + offset;
        *end = data + offset + std::min(cacheSize, length - offset);
    }
}

MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t** blocks, size_t length, size_t cacheSize)
    : m_Blocks(blocks), m_Length(length), m_CacheSize(cacheSize)
{
}

void MemoryCacherReadBlocks::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end)
{
    // Dividing m_Length - 1 rejects the block after an exact fit: 512 bytes in 256-byte blocks
    // have blocks 0 and 1, and m_Blocks[2] must not be read.
    if (m_Length == 0 || block > (m_Length - 1) / m_CacheSize)
    {
        *start = *end = nullptr;
        return;
    }
    *start = m_Blocks[block];
    *end = *start + std::min(m_CacheSize, m_Length - block * m_CacheSize);
}

void MemoryCacherReadBlocks::DirectRead(void* destination, size_t position, size_t size)
{
    ReadFileCache(*this, destination, position, size);
}

void MemoryCacheReader::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end)
{
    BlockRange(m_Buffer.data(), m_Buffer.size(), kCacheSize, block, start, end);
}

void MemoryCacheReader::DirectRead(void* destination, size_t position, size_t size)
{
    size_t length = m_Buffer.size();
    size_t available = position < length ? std::min(size, length - position) : 0;
    if (available > 0)
        std::memcpy(destination, m_Buffer.data() + position, available);
    if (available < size)
        std::memset(static_cast<uint8_t*>(destination) + available, 0, size - available);
}

void MemoryCacheWriter::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end)
{
    size_t needed = (block + 1) * kCacheSize;
    if (m_Buffer.size() < needed && !m_Buffer.resize_uninitialized(needed))
    {
        // Stays set for the writer's life, so a later successful lock cannot hide the gap.
        m_Failed = true;
        *start = *end = nullptr;
        return;
    }
    *start = m_Buffer.data() + block * kCacheSize;
    *end = *start + kCacheSize;
}

bool MemoryCacheWriter::CompleteWriting(size_t size)
{
    if (m_Failed || size > m_Buffer.size())
        return false;
    m_Buffer.resize_uninitialized(size);
    // Only owned memory is shrunk; a buffer that does not own its data is just cut in length.
    if (m_Buffer.owns_data())
        m_Buffer.shrink_to_fit();
    return true;
}
