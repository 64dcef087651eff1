/*
 * Maps a file and hands out pointers into the mapping as blocks, or copies from it in DirectRead.
 * Open is the way in: it returns a reader only once the mapping has succeeded.
 */
#include "Runtime/Serialize/FileMappedRead.h"
#include <algorithm>
#include <cstring>

std::unique_ptr<FileMappedRead> FileMappedRead::Open(const std::string& path, size_t cacheSize)
{
    std::unique_ptr<FileMappedRead> reader(new FileMappedRead(path, cacheSize));
    if (!reader->m_File.Map(path))
        return nullptr;
    if (cacheSize == 0)
    {
        // Replaces the 0 before the reader is handed out, since LockCacheBlock divides by it. A
        // 10-byte file gets a block size of 12, and block 0 still ends at byte 10.
        reader->m_CacheSize = WholeBlockSize(reader->m_File.GetSize());
        reader->SetWholeData(reader->m_File.GetData(), reader->m_File.GetSize());
    }
    return reader;
}

void FileMappedRead::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end)
{
    // The mapping's bytes are never written: the reader only reads through the block's range.
    uint8_t* data = const_cast<uint8_t*>(m_File.GetData());
    const size_t length = m_File.GetSize();
    // The division test keeps a huge block number from wrapping the product; a block past the end
    // starts at length and is empty.
    const size_t offset = block <= length / m_CacheSize ? std::min(block * m_CacheSize, length) : length;
    *start = data + offset;
    *end = data + offset + std::min(m_CacheSize, length - offset);
}

void FileMappedRead::DirectRead(void* destination, size_t position, size_t size)
{
    const size_t length = m_File.GetSize();
    const size_t available = position < length ? std::min(size, length - position) : 0;
    if (available > 0)
        std::memcpy(destination, m_File.GetData() + position, available);
    if (available < size)
        std::memset(static_cast<uint8_t*>(destination) + available, 0, size - available);
}
