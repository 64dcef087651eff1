/*
 * Computes where each vertex channel lies in one block and moves the values when that layout
 * changes. Resize has CalculateLayout fix the streams, turns them into a per-channel table with
 * UpdateChannels, then either reallocates in place or copies channel by channel into a new block.
 * m_Streams, m_Channels, m_CurrentChannels, m_VertexCount and m_DataSize describe the same block
 * and must change together. After a read the layout comes from the file, so CheckLoadedLayout has
 * to pass before channel pointers are used.
 */
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Allocator/MemoryManager.h"
#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
    const uint32_t kStreamAlign = 16;
    const uint32_t kBlockAlign = 32;
    // Allocated behind the data but not counted in m_DataSize, so the bounds check in
    // CheckLoadedLayout never grants them to a channel.
    const uint32_t kBlockSpareBytes = 16;
    // Wider alignments are no layout the engine writes, and would only waste a file's bytes.
    const uint32_t kLargestStreamAlign = 256;

    // With the size known at compile time each copy is a single move, where a copy of a size read
    // at run time is a call.
    template<size_t Size>
    void CopyStridedOf(uint8_t* to, size_t toStride, const uint8_t* from, size_t fromStride, uint32_t count)
    {
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(to + v * toStride, from + v * fromStride, Size);
    }

    // All channels share the first stream, whose stride is 12 + 12 + 4 + 8 + 8 + 16 = 60.
    // LayoutStreams narrows the mask and stride to the channels in use.
    const StreamInfo kDefaultStreams[kMaxVertexStreams] = {
        { kShaderChannelsAll, 0, 60, kStreamAlign },
        { 0, 0, 0, kStreamAlign },
        { 0, 0, 0, kStreamAlign },
        { 0, 0, 0, kStreamAlign },
    };
}

void CopyStrided(size_t size, uint8_t* to, size_t toStride, const uint8_t* from, size_t fromStride, uint32_t count)
{
    switch (size)
    {
    case 4: return CopyStridedOf<4>(to, toStride, from, fromStride, count);
    case 8: return CopyStridedOf<8>(to, toStride, from, fromStride, count);
    case 12: return CopyStridedOf<12>(to, toStride, from, fromStride, count);
    case 16: return CopyStridedOf<16>(to, toStride, from, fromStride, count);
    default:
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(to + v * toStride, from + v * fromStride, size);
    }
}

// The offset is 0 only until LayoutStreams places the stream.
void StreamInfo::Reset(uint32_t mask, uint32_t alignment)
{
    channelMask = mask;
    offset = 0;
    stride = GetVertexSizeOfChannels(mask);
    align = alignment;
}

VertexData::VertexData() : m_VertexSize(0), m_Data(nullptr), m_CurrentChannels(0), m_VertexCount(0), m_DataSize(0)
{
    std::copy(kDefaultStreams, kDefaultStreams + kMaxVertexStreams, m_Streams);
    UpdateChannels(0, m_Channels);
}

VertexData::~VertexData() { FreeBlock(); }

uint8_t* VertexData::GetChannelBegin(int channel) const
{
    return HasChannel(channel) ? m_Data + m_Channels[channel].offset : nullptr;
}

// The end is a loop bound, not an address inside the block. With position and normal interleaved
// for two vertices, the normals begin at 12 and end at 12 + 2 * 24 = 60, while the data has 48
// bytes.
uint8_t* VertexData::GetChannelEnd(int channel) const
{
    return HasChannel(channel) ? GetChannelBegin(channel) + size_t(m_Channels[channel].stride) * m_VertexCount
                               : nullptr;
}

uint64_t VertexData::LayoutStreams(uint32_t channels, uint32_t vertexCount)
{
    uint64_t size = 0;
    m_VertexSize = 0;
    for (StreamInfo& stream : m_Streams)
    {
        // The mask is narrowed in place, so a dropped channel is gone from the stream and returns
        // only with source streams that name it.
        stream.Reset(channels & stream.channelMask, stream.align);
        if (stream.channelMask == 0)
            continue;
        // Rounds the start up to the alignment, which must not be 0; empty streams were skipped
        // above, so theirs does not matter. Three vertices of stride 24 take 72 bytes, and a
        // following stream aligned to 16 starts at 80.
        size = (size + stream.align - 1) / stream.align * stream.align;
        stream.offset = uint32_t(size);
        size += uint64_t(vertexCount) * stream.stride;
        m_VertexSize += stream.stride;
    }
    return size;
}

uint32_t VertexData::CalculateLayout(const StreamInfo* sourceStreams, uint32_t channels, uint32_t vertexCount)
{
    if (sourceStreams == nullptr)
        sourceStreams = kDefaultStreams;
    // Nothing changes, so the offsets and size stay as they are, including those read from a file.
    // m_VertexSize is not transferred and may still be 0, hence the sum of the strides.
    if (sourceStreams == m_Streams && channels == m_CurrentChannels && vertexCount == m_VertexCount)
    {
        if (m_VertexSize == 0)
            for (const StreamInfo& stream : m_Streams)
                if (stream.channelMask != 0)
                    m_VertexSize += stream.stride;
        return m_DataSize;
    }
    // Works on a copy because LayoutStreams rewrites the records, and the source may belong to
    // another mesh.
    if (sourceStreams != m_Streams)
        std::copy(sourceStreams, sourceStreams + kMaxVertexStreams, m_Streams);
    return uint32_t(LayoutStreams(channels, vertexCount));
}

// Within a stream the channels follow in index order: position, normal, first uv and tangent land
// at 0, 12, 24 and 32 with stride 48. A channel outside mask adds nothing to later offsets, so the
// stream masks should already be narrowed to it.
void VertexData::UpdateChannels(uint32_t mask, ChannelLayout* out) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
        out[c] = ChannelLayout { -1, 0 };
    for (const StreamInfo& stream : m_Streams)
    {
        uint32_t offset = stream.offset;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((mask & stream.channelMask & (1u << c)) == 0)
                continue;
            out[c] = ChannelLayout { int32_t(offset), int32_t(stream.stride) };
            offset += uint32_t(GetVertexChannelSize(c));
        }
    }
}

void VertexData::Resize(uint32_t vertexCount, uint32_t channels, const StreamInfo* sourceStreams)
{
    // Must be asked before CalculateLayout, which overwrites m_Streams. m_Channels,
    // m_CurrentChannels and m_VertexCount keep the old layout until the values have been moved.
    const bool wasOneStream = UsesOneStream();
    m_DataSize = CalculateLayout(sourceStreams, channels, vertexCount);
    ChannelLayout channelTable[kShaderChannelCount];
    UpdateChannels(channels, channelTable);

    // Reallocating keeps every byte where it was, which is right only while no stream moves: with
    // one stream its start stays 0 and its stride follows from the unchanged channels.
    const bool sameArrangement = wasOneStream && UsesOneStream();
    if (m_Data != nullptr && channels == m_CurrentChannels && sameArrangement)
    {
        m_Data = static_cast<uint8_t*>(ReallocateWithLabel(m_Data, m_DataSize + kBlockSpareBytes, kBlockAlign,
                                                           kMemVertexData, 0, __FILE__, __LINE__));
        std::copy(channelTable, channelTable + kShaderChannelCount, m_Channels);
    }
    else
    {
        uint8_t* block = static_cast<uint8_t*>(
            AllocateWithLabel(m_DataSize + kBlockSpareBytes, kBlockAlign, kMemVertexData, 0, __FILE__, __LINE__));
        if (m_Data != nullptr)
        {
            // Only vertices and channels present on both sides are copied: going from 3 vertices
            // to 5 moves 3, and a newly added channel is skipped.
            const uint32_t keep = std::min(m_VertexCount, vertexCount);
            const uint32_t common = m_CurrentChannels & channels;
            for (int c = 0; c < kShaderChannelCount; ++c)
            {
                if ((common & (1u << c)) == 0)
                    continue;
                CopyStrided(size_t(GetVertexChannelSize(c)), block + channelTable[c].offset,
                            size_t(channelTable[c].stride), m_Data + m_Channels[c].offset, size_t(m_Channels[c].stride),
                            keep);
            }
            // The old block can go only now, since the copies above read from it.
            FreeBlock();
        }
        m_Data = block;
        std::copy(channelTable, channelTable + kShaderChannelCount, m_Channels);
        m_CurrentChannels = channels;
    }
    m_VertexCount = vertexCount;
}

// Exchanges the block pointers, not the bytes, so a channel pointer taken earlier now points into
// the other object's memory.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_LoadedLayoutUnusable, other.m_LoadedLayoutUnusable);
}

// An arrangement with no channels at all counts as one stream too.
bool VertexData::UsesOneStream() const
{
    int used = 0;
    for (const StreamInfo& stream : m_Streams)
        used += stream.channelMask != 0 ? 1 : 0;
    return used <= 1;
}

// A power of two shares no bit with its predecessor: 64 & 63 is 0, but 48 & 47 is 32. Zero would
// pass that test and then divide by zero in LayoutStreams, so it is refused separately.
bool VertexData::StreamAlignmentsUsable(uint32_t channels) const
{
    for (const StreamInfo& stream : m_Streams)
        if ((stream.channelMask & channels) != 0 &&
            (stream.align == 0 || stream.align > kLargestStreamAlign || (stream.align & (stream.align - 1)) != 0))
            return false;
    return true;
}

bool VertexData::CheckLoadedLayout(std::string& error) const
{
    // Comes first because the read leaves m_Channels untouched when the alignments are unusable,
    // so the table would not belong to this data.
    if (m_LoadedLayoutUnusable)
    {
        error = "its vertex streams cannot be laid out";
        return false;
    }
    if ((m_CurrentChannels & ~uint32_t(kShaderChannelsAll)) != 0)
    {
        error = "it names vertex channels that do not exist";
        return false;
    }
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!HasChannel(c))
            continue;
        const ChannelLayout& channel = m_Channels[c];
        // UpdateChannels leaves -1 for a channel that no stream names. A stride smaller than the
        // element would make neighbouring vertices overlap.
        if (channel.offset < 0 || channel.stride < GetVertexChannelSize(c))
        {
            error = "a vertex channel lies in no stream";
            return false;
        }
        // Ends at the last element, not a full stride after it: two interleaved normals give 12 +
        // 24 + 12 = 48, exactly the size of the data. The sum is 64-bit so that large counts from
        // a file cannot wrap it.
        const uint64_t end = m_VertexCount == 0
                                 ? 0
                                 : uint64_t(channel.offset) + uint64_t(m_VertexCount - 1) * uint64_t(channel.stride) +
                                       uint64_t(GetVertexChannelSize(c));
        if (end > m_DataSize)
        {
            error = "its vertex channels reach past the vertex data";
            return false;
        }
    }
    return true;
}

// Overwrites m_Data without freeing it, so FreeBlock must run first.
void VertexData::AllocateBlock(uint32_t dataSize)
{
    m_DataSize = dataSize;
    m_Data = static_cast<uint8_t*>(
        AllocateWithLabel(size_t(dataSize) + kBlockSpareBytes, kBlockAlign, kMemVertexData, 0, __FILE__, __LINE__));
}

// Leaves m_DataSize and the channel table as they were; the caller sets them anew or is being
// destroyed.
void VertexData::FreeBlock()
{
    FreeWithLabel(m_Data, kMemVertexData);
    m_Data = nullptr;
}
