/*
 * Moves a read or write cursor over the blocks of a cached source or target, keeping one block
 * locked at a time. Requests that fit the current block are plain copies; the others go through
 * paths that change blocks, and large reads fetch their whole blocks directly from the source.
 * Reading is confined to the window given to InitRead, and the first step outside it puts the
 * cursor in a failed state in which reads give zeros. A reader runs from InitRead to End, a writer
 * from InitWrite to CompleteWriting, and these last calls release the block still locked.
 */
#include "Runtime/Serialize/SerializationCaching.h"
#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StreamingCopy.h"
#include <algorithm>

namespace
{
    const char kSerializationCachingFile[] = "Runtime/Serialize/SerializationCaching";

    // Empty ranges may have null pointers, which memcpy must never see.
    inline void CopyBytes(void* destination, const void* source, size_t size)
    {
        if (size != 0)
            std::memcpy(destination, source, size);
    }
}

CacheCursorReader::CacheCursorReader()
    : m_Current(nullptr), m_BlockStart(nullptr), m_BlockEnd(nullptr), m_Cacher(nullptr), m_Block(kNoBlock),
      m_CacheSize(0), m_MinimumPosition(0), m_MaximumPosition(0), m_OutOfBounds(false), m_ActiveResourceImage(nullptr)
{
}

void CacheCursorReader::InitRead(CacheReaderBase& cacher, size_t position, size_t size)
{
    m_Cacher = &cacher;
    m_OutOfBounds = false;
    m_ActiveResourceImage = nullptr;
    m_MinimumPosition = position;
    // A window whose end would overflow is taken as open-ended and then cut to the source's length
    // below.
    if (__builtin_add_overflow(position, size, &m_MaximumPosition))
        m_MaximumPosition = SIZE_MAX;
    // Every object of a file is read through a cursor of its own: a source held whole in memory
    // is its one block, taken without calling the source.
    if (const uint8_t* whole = cacher.GetWholeData())
    {
        m_MaximumPosition = std::min(m_MaximumPosition, cacher.GetWholeLength());
        m_CacheSize = CacheReaderBase::WholeBlockSize(cacher.GetWholeLength());
        m_Block = 0;
        m_BlockStart = const_cast<uint8_t*>(whole);
        m_BlockEnd = m_BlockStart + m_MaximumPosition;
        // Set before the check, because a failing CheckBounds makes m_Current the block's end and
        // so leaves nothing to read.
        m_Current = m_BlockStart;
        if (CheckBounds(position, 0))
            m_Current += position;
        return;
    }
    m_CacheSize = cacher.GetCacheSize();
    // The source's length is fixed while it is read: one bound for both.
    m_MaximumPosition = std::min(m_MaximumPosition, cacher.GetFileLength());
    // LockBlock must not unlock a block number left from an earlier source. The window's end is
    // already final here, as LockBlock trims the block to it.
    m_Block = kNoBlock;
    const size_t block = position / m_CacheSize;
    LockBlock(block);
    m_Current = m_BlockStart;
    if (CheckBounds(position, 0))
        m_Current += std::min(position - block * m_CacheSize, size_t(m_BlockEnd - m_BlockStart));
}

// Leaves m_Current pointing into the old block, so the caller has to set it afterwards.
void CacheCursorReader::LockBlock(size_t block)
{
    if (m_Block != kNoBlock)
        m_Cacher->UnlockCacheBlock(m_Block);
    m_Cacher->LockCacheBlock(block, &m_BlockStart, &m_BlockEnd);
    m_Block = block;
    // Every block ends at the window's end, so no read inside a block can leave the window.
    size_t base = block * m_CacheSize;
    // With blocks of 1000 bytes and a window ending at 2500, block 2 starts at 2000 and keeps 500
    // bytes. A block starting at or past the window's end becomes empty.
    size_t inWindow = m_MaximumPosition > base ? m_MaximumPosition - base : 0;
    if (size_t(m_BlockEnd - m_BlockStart) > inWindow)
        m_BlockEnd = m_BlockStart + inWindow;
}

// Both ends of the window are valid positions for a size of 0, so a cursor may rest just behind
// the last byte. A failure lasts until InitRead, and later checks fail at once without logging
// again.
bool CacheCursorReader::CheckBounds(size_t position, size_t size)
{
    if (m_OutOfBounds)
        return false;
    size_t end;
    if (!__builtin_add_overflow(position, size, &end) && end <= m_MaximumPosition && position >= m_MinimumPosition)
        return true;
    m_OutOfBounds = true;
    // From here every read takes the checked path, which gives zeros.
    m_BlockEnd = m_Current;
    ErrorStringAt("The file '" + m_Cacher->GetPathName() +
                      "' is corrupted! Remove it and launch ziruz again!\n[Position out of bounds!]",
                  kSerializationCachingFile, __LINE__);
    return false;
}

void CacheCursorReader::MoveTo(size_t position)
{
    if (!CheckBounds(position, 0))
        return;
    size_t block = position / m_CacheSize;
    if (block != m_Block)
        LockBlock(block);
    m_Current = m_BlockStart + std::min(position - block * m_CacheSize, size_t(m_BlockEnd - m_BlockStart));
}

// Crosses at most one block boundary, so size must not exceed a block. With blocks of 16 bytes, 10
// bytes at position 12 are 4 from the end of block 0 and 6 from the start of block 1.
void CacheCursorReader::ReadAcrossBlocks(size_t position, uint8_t* destination, size_t size)
{
    if (!CheckBounds(position, size))
    {
        std::memset(destination, 0, size);
        return;
    }
    MoveTo(position);
    size_t first = std::min(size, size_t(m_BlockEnd - m_Current));
    CopyBytes(destination, m_Current, first);
    m_Current += first;
    if (first == size)
        return;
    // Moving to the end of the read locks the second block and leaves the cursor in its final
    // place; the distance from the block's start is then what remains to copy.
    MoveTo(position + size);
    size_t rest = std::min(size - first, size_t(m_Current - m_BlockStart));
    CopyBytes(destination + first, m_BlockStart, rest);
    // Fills whatever the blocks could not supply, so the destination is always written in full.
    std::memset(destination + first + rest, 0, size - first - rest);
}

void CacheCursorReader::Read(void* destination, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    if (size <= size_t(m_BlockEnd - m_Current))
    {
        // Large reads are an object's arrays, which the object keeps and the reader moves past.
        StreamingCopy(out, m_Current, size);
        m_Current += size;
        return;
    }
    size_t position = GetPosition();
    // The read is checked as a whole before anything is copied, so one that leaves the window
    // gives only zeros, not a valid beginning. A source held whole in memory gets here only to
    // fail, since its single block reaches to the window's end.
    if (!CheckBounds(position, size))
    {
        std::memset(out, 0, size);
        return;
    }
    // With blocks of 16 bytes, 50 bytes at position 10 become 6 up to the boundary, 32 read
    // directly and 12 through the cache.
    if (size_t inBlock = position % m_CacheSize; inBlock != 0)
    {
        size_t head = std::min(size, m_CacheSize - inBlock);
        ReadAcrossBlocks(position, out, head);
        position += head;
        out += head;
        size -= head;
    }
    // Whole blocks go straight from the source, so a big array does not evict the small cache.
    size_t end = std::min(position + size, m_MaximumPosition);
    size_t whole = end > position ? (end - position) / m_CacheSize * m_CacheSize : 0;
    if (whole > 0)
    {
        m_Cacher->DirectRead(out, position, whole);
        position += whole;
        out += whole;
        size -= whole;
    }
    while (size > 0)
    {
        size_t piece = std::min(size, m_CacheSize);
        ReadAcrossBlocks(position, out, piece);
        position += piece;
        out += piece;
        size -= piece;
    }
    // DirectRead does not move the cursor, so a read that ends with whole blocks still has to
    // place it.
    if (GetPosition() != position)
        MoveTo(position);
}

void CacheCursorReader::SkipAcrossBlocks(size_t size)
{
    size_t position;
    // When the target overflows there is no position to move to. The same sum overflows in
    // CheckBounds, which is called just to record the failure.
    if (__builtin_add_overflow(GetPosition(), size, &position))
        CheckBounds(GetPosition(), size);
    else
        MoveTo(position);
}

size_t CacheCursorReader::End()
{
    CheckBounds(GetPosition(), 0);
    // Taken before the block and pointers are reset, as they hold the position.
    size_t position = GetPosition();
    // InitRead locks nothing for a source held whole in memory, so there is nothing to unlock.
    if (m_Block != kNoBlock && m_Cacher->GetWholeData() == nullptr)
        m_Cacher->UnlockCacheBlock(m_Block);
    m_Block = kNoBlock;
    m_Current = m_BlockStart = m_BlockEnd = nullptr;
    return position;
}

// The result points into the image's own data and is not a copy. InitRead clears the active image,
// so it has to be set after that call; without one, or with a range outside it, the result is
// null.
uint8_t* CacheCursorReader::ResourceImageOffset(size_t offset, size_t size)
{
    ResourceImage* image = m_ActiveResourceImage;
    if (image == nullptr || image->GetData() == nullptr || !image->ContainsRange(offset, size))
    {
        ErrorStringAt("Resource image for '" + m_Cacher->GetPathName() + "' couldn't be loaded!",
                      kSerializationCachingFile, __LINE__);
        return nullptr;
    }
    return image->GetData() + offset;
}

CacheCursorWriter::CacheCursorWriter()
    : m_Current(nullptr), m_BlockStart(nullptr), m_BlockEnd(nullptr), m_Block(0), m_CacheSize(0), m_Cacher(nullptr)
{
}

void CacheCursorWriter::InitWrite(CacheWriterBase& writer)
{
    m_Cacher = &writer;
    m_CacheSize = writer.GetCacheSize();
    m_Block = 0;
    writer.LockCacheBlock(0, &m_BlockStart, &m_BlockEnd);
    m_Current = m_BlockStart;
}

// Has no window to check against, unlike the reader's. The old block is unlocked first, so
// pointers into it must not be used after a change of block.
void CacheCursorWriter::MoveTo(size_t position)
{
    size_t block = position / m_CacheSize;
    if (block != m_Block)
    {
        m_Cacher->UnlockCacheBlock(m_Block);
        m_Cacher->LockCacheBlock(block, &m_BlockStart, &m_BlockEnd);
        m_Block = block;
    }
    m_Current = m_BlockStart + std::min(position - block * m_CacheSize, size_t(m_BlockEnd - m_BlockStart));
}

void CacheCursorWriter::Write(const void* source, size_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    // Strictly less, so a write that exactly fills the block takes the loop, which moves on to the
    // next block instead of resting at the end of this one.
    if (size < size_t(m_BlockEnd - m_Current))
    {
        CopyBytes(m_Current, in, size);
        m_Current += size;
        return;
    }
    while (size > 0)
    {
        // A piece of at most one block crosses at most one boundary. With blocks of 16 bytes and
        // the cursor at 12, a piece of 16 puts 4 bytes in this block and 12 in the next.
        size_t piece = std::min(size, m_CacheSize);
        size_t after = GetPosition() + piece;
        size_t fits = std::min(piece, size_t(m_BlockEnd - m_Current));
        CopyBytes(m_Current, in, fits);
        // Unlocks the block when the piece leaves it, so its part has to be copied before. If the
        // piece ended inside the block, the copy below has size 0.
        MoveTo(after);
        // A block the writer could not supply is empty; what does not fit is lost and the
        // writer fails its completion.
        CopyBytes(m_BlockStart, in + fits, std::min(piece - fits, size_t(m_BlockEnd - m_BlockStart)));
        in += piece;
        size -= piece;
    }
}

void CacheCursorWriter::Align()
{
    static const uint8_t kZeros[4] = {};
    // Measured from the block's start, which matches the position in the file as long as the block
    // size is a multiple of 4. An offset of 5 gets 3 zeros, an offset of 8 none.
    if (size_t misaligned = size_t(m_Current - m_BlockStart) & 3; misaligned != 0)
        Write(kZeros, 4 - misaligned);
}

bool CacheCursorWriter::CompleteWriting()
{
    // The writer is given the cursor's final position, and the last block is unlocked before it
    // completes.
    size_t position = GetPosition();
    m_Cacher->UnlockCacheBlock(m_Block);
    return m_Cacher->CompleteWriting(position);
}
