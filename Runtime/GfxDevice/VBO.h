#pragma once
#include "Runtime/Filters/Mesh/VertexChannels.h"
#include "Runtime/Utilities/LinkedList.h"
#include <cstdint>

class ChannelAssigns;

// A mesh's vertices as the device takes them: vertexCount vertices of the channels in the mask,
// interleaved tightly in channel order.
struct VertexBufferData
{
    const uint8_t* buffer = nullptr;
    uint32_t channelMask = 0;
    uint32_t vertexCount = 0;
};

// 16-bit indices; the buffer keeps pointing at them (the owner keeps them alive) for reloads.
struct IndexBufferData
{
    const uint16_t* indices = nullptr;
    uint32_t count = 0;
};

// Where the channels of a mapped vertex stream are written: one pointer per channel (null when
// absent), all with the same stride.
struct VertexStreamSource
{
    uint8_t* channels[kShaderChannelCount] = {};
    uint32_t stride = 0;
};

// A mesh's vertex channels as batching reads them: one pointer per channel (null when absent) and
// their common stride, or 0 when each channel is stored tightly on its own.
struct VertexChannelsSource
{
    const uint8_t* channels[kShaderChannelCount] = {};
    uint32_t stride = 0;
};

enum VertexStreamMode
{
    kStreamModeStatic = 0,
    // Rewritten often (skinning output): the device rotates buffers so that it never waits on one
    // the GPU still reads.
    kStreamModeDynamic = 1,
};

// A mesh's vertex and index buffers on the device. Made by GfxDevice::CreateVBO and destroyed by
// GfxDevice::DeleteVBO. Main thread, except that a mapped stream may be written on a worker.
class VBO
{
public:
    VBO() : m_ListNode(this) {}
    virtual ~VBO() = default;
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    virtual void UpdateVertexData(const VertexBufferData& data) = 0;
    virtual void UpdateIndexData(const IndexBufferData& data) = 0;
    // Draws indexCount indices starting at byte firstIndexByte of the index data; firstVertex and
    // vertexCount are the range those indices reach, for the statistics.
    virtual void DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount, bool strip,
                         uint32_t firstVertex, uint32_t vertexCount) = 0;
    // Draws the caller's indices over this buffer's vertices.
    virtual void DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
                                   bool strip, uint32_t firstVertex, uint32_t vertexCount) = 0;
    // Rebuilds the GL objects from the kept data after the context lost them.
    virtual void Recreate() {}
    // Hands out the vertex stream for writing until UnmapVertexStream; false when it cannot be.
    virtual bool MapVertexStream(VertexStreamSource& out) = 0;
    virtual void UnmapVertexStream() = 0;
    virtual bool IsVertexBufferLost() const = 0;

    bool IsMapped() const { return m_IsMapped; }
    void SetVertexStreamMode(VertexStreamMode mode) { m_StreamMode = mode; }
    // Marks a buffer whose stream will be mapped for writing by the CPU.
    void SetMappable(bool mappable) { m_Mappable = mappable; }

    virtual int GetVertexDataSize() const = 0;
    virtual void UnloadBuffers() = 0;

    // Links the buffer into its device's registry.
    ListNode<VBO> m_ListNode;

protected:
    bool m_IsMapped = false;
    bool m_Mappable = false;
    VertexStreamMode m_StreamMode = kStreamModeStatic;
};

// How the vertices (and indices) of a dynamic chunk form primitives.
enum DynamicTopology
{
    kDynamicTriangles = 0,
    kDynamicTriangleStrip = 1,
    // Four vertices a quad, drawn through the device's shared quad indices.
    kDynamicQuads = 2,
    kDynamicIndexedTriangleStrip = 3,
};

// The device's one buffer for geometry rebuilt every draw (batches, particles, text, immediate
// mode): a chunk is reserved, written, released and drawn. Main thread.
class DynamicVBO
{
public:
    DynamicVBO() = default;
    virtual ~DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // Room for maxVertices vertices of the channels and maxIndices 16-bit indices; false (and
    // nothing reserved) when the chunk cannot be had.
    virtual bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, DynamicTopology topology,
                          void** outVertices, void** outIndices) = 0;
    // Ends the chunk with what was written; a chunk with nothing to draw is drawn as nothing.
    virtual void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) = 0;
    virtual void DrawChunk(const ChannelAssigns& channels) = 0;
    virtual void Recreate() {}
};
