#pragma once
#include "Runtime/Filters/Mesh/StrideIterator.h"
#include "Runtime/Filters/Mesh/VertexChannels.h"
#include <cstddef>
#include <cstdint>
#include <string>

enum
{
    kMaxVertexStreams = 4
};

struct StreamInfo
{
    uint32_t channelMask;
    uint32_t offset;
    uint32_t stride;
    uint32_t align;

    void Reset(uint32_t mask, uint32_t alignment);

    static const char* GetTypeString() { return "StreamInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(channelMask, "channelMask");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(stride, "stride");
        transfer.Transfer(align, "align");
    }
};

// Copies count elements of size bytes between two strided runs. The sizes of the vertex channels
// (4, 8, 12 and 16 bytes) each copy as a single move.
void CopyStrided(size_t size, uint8_t* to, size_t toStride, const uint8_t* from, size_t fromStride, uint32_t count);

struct ChannelLayout
{
    int32_t offset; // from the start of the block, -1 when absent
    int32_t stride; // of the stream that holds it, 0 when absent
};

// The vertex memory of a mesh: up to six channels in one 32-byte aligned block with 16 spare bytes,
// grouped into up to four interleaved streams. Element k of a present channel starts at
// data + offset + k * stride and lies inside dataSize. Main thread only.
class VertexData
{
public:
    VertexData();
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Lays the block out for count vertices of the channels, in the stream arrangement of
    // sourceStreams (four records, often another mesh's) or the single interleaved default, and
    // keeps the values of the channels and vertices that survive. New values are uninitialised.
    void Resize(uint32_t vertexCount, uint32_t channels, const StreamInfo* sourceStreams = nullptr);
    void Swap(VertexData& other);

    bool HasChannel(int channel) const
    {
        return channel >= 0 && channel < kShaderChannelCount && (m_CurrentChannels & (1u << channel)) != 0;
    }
    uint8_t* GetChannelBegin(int channel) const;
    uint8_t* GetChannelEnd(int channel) const;
    int GetChannelStride(int channel) const { return m_Channels[channel].stride; }
    // The channel's elements as T, one vertex stride apart; points at nothing without the channel.
    template<class T>
    StrideIterator<T> MakeStrideIterator(int channel) const
    {
        return HasChannel(channel) ? StrideIterator<T>(GetChannelBegin(channel), m_Channels[channel].stride)
                                   : StrideIterator<T>();
    }
    const ChannelLayout& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    uint8_t* GetDataPtr() const { return m_Data; }

    // After a read: false, with the reason, when the layout read does not describe the bytes read
    // (a stream whose alignment is not a power of two up to 256, channels beyond the six or
    // outside every stream, an element past the end of the block).
    bool CheckLoadedLayout(std::string& error) const;

    static const char* GetTypeString() { return "VertexData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    uint32_t CalculateLayout(const StreamInfo* sourceStreams, uint32_t channels, uint32_t vertexCount);
    // Resets every stream to the channels it keeps, places them one after another and gives the
    // size, which may pass 32 bits for a count read from a file.
    uint64_t LayoutStreams(uint32_t channels, uint32_t vertexCount);
    void UpdateChannels(uint32_t mask, ChannelLayout* out) const;
    // Of the streams that hold any of the channels.
    bool StreamAlignmentsUsable(uint32_t channels) const;
    bool UsesOneStream() const;
    void AllocateBlock(uint32_t dataSize);
    void FreeBlock();

    StreamInfo m_Streams[kMaxVertexStreams];
    ChannelLayout m_Channels[kShaderChannelCount];
    uint32_t m_VertexSize;
    uint8_t* m_Data;
    uint32_t m_CurrentChannels;
    uint32_t m_VertexCount;
    uint32_t m_DataSize;
    // Set by a read whose stream records could not even be laid out.
    bool m_LoadedLayoutUnusable = false;
};

template<class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    uint32_t channels = m_CurrentChannels;
    transfer.Transfer(channels, "m_CurrentChannels");
    transfer.Transfer(m_VertexCount, "m_VertexCount");
    transfer.Transfer(m_Streams[0], "m_Streams[0]");
    transfer.Transfer(m_Streams[1], "m_Streams[1]");
    transfer.Transfer(m_Streams[2], "m_Streams[2]");
    transfer.Transfer(m_Streams[3], "m_Streams[3]");
    if constexpr (TransferFunction::IsReading())
    {
        if (m_VertexCount != 0 && channels == 0)
            for (const StreamInfo& stream : m_Streams)
                channels |= stream.channelMask;
        m_LoadedLayoutUnusable = !StreamAlignmentsUsable(channels);
        if (!m_LoadedLayoutUnusable)
        {
            // Streams read over a different channel set are laid out afresh, so only the masks and
            // alignments of the file count.
            if (channels != m_CurrentChannels && LayoutStreams(channels, m_VertexCount) > UINT32_MAX)
                m_LoadedLayoutUnusable = true;
            UpdateChannels(channels, m_Channels);
        }
        m_CurrentChannels = channels;
        uint32_t dataSize = 0;
        transfer.TransferTypeless(&dataSize, "m_DataSize");
        FreeBlock();
        AllocateBlock(dataSize);
        transfer.TransferTypelessData(dataSize, m_Data);
    }
    else
    {
        transfer.TransferTypeless(&m_DataSize, "m_DataSize");
        transfer.TransferTypelessData(m_DataSize, m_Data);
    }
}
