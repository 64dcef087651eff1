/*
 * Serves file blocks from a map keyed by block number. A lock finds the block or reads it from
 * disk, stamps it with a rising counter and counts the lock; an unlock lowers the count. Eviction
 * picks the unlocked block with the lowest stamp and passes its memory on through m_SpareBlock.
 * DirectRead goes straight to the file and leaves the cached blocks untouched.
 */
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <cstring>

namespace
{
    const char kFileCacherReadFile[] = "Runtime/Serialize/FileCacherRead";
}

FileCacherRead::FileCacherRead(const std::string& path, size_t cacheSize, size_t maximumBlocks)
    : m_Path(path), m_CacheSize(cacheSize), m_MaximumBlocks(maximumBlocks), m_FileLength(0), m_Opened(false),
      m_UseCounter(0), m_SpareBlock(nullptr)
{
    int64_t length = ::GetFileLength(path);
    m_FileLength = length > 0 ? size_t(length) : 0;
    m_Opened = m_File.Open(path, kFileRead, kFileSilent);
    if (!m_Opened)
        ErrorStringAt(FormatString("Could not open file %s for read", path.c_str()), kFileCacherReadFile, __LINE__);
}

FileCacherRead::~FileCacherRead()
{
    for (auto& entry : m_Blocks)
        FreeWithLabel(entry.second.data, kMemFile);
    if (m_SpareBlock != nullptr)
        FreeWithLabel(m_SpareBlock, kMemFile);
    if (m_Opened)
        m_File.Close();
}

size_t FileCacherRead::BlockLength(size_t block) const
{
    size_t start = block * m_CacheSize;
    // Comparing block numbers first catches one so large that the product above wrapped. For 600
    // bytes in 256-byte blocks, block 2 starts at 512 and has 88 bytes; block 3 has none.
    if (block > m_FileLength / m_CacheSize || start >= m_FileLength)
        return 0;
    return std::min(m_CacheSize, m_FileLength - start);
}

// One size for every block is what lets m_SpareBlock serve whichever block is read next; the
// minimum of 1 keeps an empty file from asking for zero bytes.
size_t FileCacherRead::BufferSize() const
{
    // A file shorter than a block needs no more than its length.
    return std::max<size_t>(1, std::min(m_CacheSize, m_FileLength));
}

void FileCacherRead::ReadFromFile(void* destination, size_t position, size_t size)
{
    size_t read = 0;
    // The file takes a signed offset, so a position above INT64_MAX is not passed on and reads as
    // zeros.
    if (m_Opened && size > 0 && position <= size_t(INT64_MAX))
        read = m_File.Read(int64_t(position), destination, size);
    if (read < size)
        std::memset(static_cast<uint8_t*>(destination) + read, 0, size - read);
}

void FileCacherRead::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end)
{
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end())
    {
        // Evicting before the allocation lets the new block take over the memory at once. If all
        // blocks are locked, nothing is evicted and the map grows past its maximum.
        if (m_Blocks.size() >= m_MaximumBlocks)
            FreeLeastRecentlyUsedBlock();
        uint8_t* data = m_SpareBlock;
        m_SpareBlock = nullptr;
        if (data == nullptr)
            data =
                static_cast<uint8_t*>(AllocateWithLabel(BufferSize(), 16, kMemFile, 0, kFileCacherReadFile, __LINE__));
        ReadFromFile(data, block * m_CacheSize, BlockLength(block));
        found = m_Blocks.emplace(block, CacheBlock { data, block, 0, 0 }).first;
    }
    CacheBlock& record = found->second;
    record.lastUsed = ++m_UseCounter;
    ++record.lockCount;
    *start = record.data;
    *end = record.data + BlockLength(block);
}

void FileCacherRead::UnlockCacheBlock(size_t block)
{
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end() || found->second.lockCount == 0)
        return;
    // Shrinks a cache that grew while blocks were locked; the block evicted is the least recently
    // used unlocked one, not necessarily this one.
    if (--found->second.lockCount == 0 && m_Blocks.size() > m_MaximumBlocks)
        FreeLeastRecentlyUsedBlock();
}

void FileCacherRead::FreeLeastRecentlyUsedBlock()
{
    auto oldest = m_Blocks.end();
    for (auto i = m_Blocks.begin(); i != m_Blocks.end(); ++i)
        if (i->second.lockCount == 0 && (oldest == m_Blocks.end() || i->second.lastUsed < oldest->second.lastUsed))
            oldest = i;
    if (oldest == m_Blocks.end())
        return;
    // The next block read takes the memory over: a sequential read allocates nothing.
    if (m_SpareBlock == nullptr)
        m_SpareBlock = oldest->second.data;
    else
        FreeWithLabel(oldest->second.data, kMemFile);
    m_Blocks.erase(oldest);
}

void FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    // Only reports the overrun: the read still goes ahead, and bytes the file does not give are
    // zeroed.
    if (position > m_FileLength || m_FileLength - position < size)
        LogStringToConsole("m_FileSize - position < size", 0, kFileCacherReadFile, __LINE__, kLogAssert);
    ReadFromFile(destination, position, size);
}
