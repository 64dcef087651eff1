#pragma once
#include "Runtime/Serialize/CacheReaderBase.h"
#include <cstring>

class ResourceImage;

// Walks one object's bytes through a cacher: reads inside the locked block are a compare and a
// copy; the cacher is called only at block boundaries. Reads are confined to the window given to
// InitRead and to the cacher's length: the first read outside them logs that the file is
// corrupted, and from then on every read of this cursor gives zeros. Invariant while a block is
// locked: m_BlockStart <= m_Current <= m_BlockEnd, and the block's range ends at the window's end.
class CacheCursorReader
{
public:
    CacheCursorReader();

    // The window is [position, position + size).
    void InitRead(CacheReaderBase& cacher, size_t position, size_t size);
    void Read(void* destination, size_t size);
    template<class T>
    void Read(T& value)
    {
        if (sizeof(T) <= size_t(m_BlockEnd - m_Current))
        {
            std::memcpy(&value, m_Current, sizeof(T));
            m_Current += sizeof(T);
        }
        else
            Read(&value, sizeof(T));
    }
    // The next size bytes where they lie inside the locked block, the cursor moved past them; null,
    // with the cursor where it was, when they do not.
    const uint8_t* ReadInPlace(size_t size)
    {
        if (size > size_t(m_BlockEnd - m_Current))
            return nullptr;
        const uint8_t* bytes = m_Current;
        m_Current += size;
        return bytes;
    }
    // Inlined where the bytes lie in the locked block: strings and containers skip their padding.
    void Skip(size_t size)
    {
        if (size <= size_t(m_BlockEnd - m_Current))
            m_Current += size;
        else
            SkipAcrossBlocks(size);
    }
    size_t BytesLeftInBlock() const { return size_t(m_BlockEnd - m_Current); }
    // To the next multiple of 4, counted from the block's start (block sizes are multiples of 4).
    void Align()
    {
        if (const size_t misaligned = size_t(m_Current - m_BlockStart) & 3; misaligned != 0)
            Skip(4 - misaligned);
    }
    size_t GetPosition() const { return size_t(m_Current - m_BlockStart) + m_Block * m_CacheSize; }
    // Checks the final position, releases the block and gives the position, which the caller
    // compares with the expected end.
    size_t End();
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    CacheReaderBase* GetCacher() const { return m_Cacher; }

    // The image that resource-image offsets refer to; null when none is active.
    void SetActiveResourceImage(ResourceImage* image) { m_ActiveResourceImage = image; }
    ResourceImage* GetActiveResourceImage() const { return m_ActiveResourceImage; }
    // The active image's bytes [offset, offset + size); null, with a message, when no image is
    // active, it holds no bytes, or the range does not lie inside it.
    uint8_t* ResourceImageOffset(size_t offset, size_t size);

private:
    static constexpr size_t kNoBlock = size_t(-1);

    bool CheckBounds(size_t position, size_t size);
    void SkipAcrossBlocks(size_t size);
    void LockBlock(size_t block);
    void MoveTo(size_t position);
    void ReadAcrossBlocks(size_t position, uint8_t* destination, size_t size);

    uint8_t* m_Current;
    uint8_t* m_BlockStart;
    uint8_t* m_BlockEnd;
    CacheReaderBase* m_Cacher;
    size_t m_Block;
    size_t m_CacheSize;
    size_t m_MinimumPosition;
    size_t m_MaximumPosition;
    bool m_OutOfBounds;
    ResourceImage* m_ActiveResourceImage;
};

// Appends bytes through a writer's blocks; the writer is called only at block boundaries.
class CacheCursorWriter
{
public:
    CacheCursorWriter();

    void InitWrite(CacheWriterBase& writer);
    void Write(const void* source, size_t size);
    template<class T>
    void Write(const T& value)
    {
        if (sizeof(T) < size_t(m_BlockEnd - m_Current))
        {
            std::memcpy(m_Current, &value, sizeof(T));
            m_Current += sizeof(T);
        }
        else
            Write(&value, sizeof(T));
    }
    // Zero bytes up to the next multiple of 4 from the block's start.
    void Align();
    size_t GetPosition() const { return size_t(m_Current - m_BlockStart) + m_Block * m_CacheSize; }
    // Releases the block and completes the writer with the final position.
    bool CompleteWriting();
    CacheWriterBase* GetCacher() const { return m_Cacher; }

private:
    void MoveTo(size_t position);

    uint8_t* m_Current;
    uint8_t* m_BlockStart;
    uint8_t* m_BlockEnd;
    size_t m_Block;
    size_t m_CacheSize;
    CacheWriterBase* m_Cacher;
};
