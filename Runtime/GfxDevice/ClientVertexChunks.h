#pragma once
#include "Runtime/GfxDevice/VBO.h"
#include <cstddef>
#include <cstdint>

// Where each present channel of interleaved vertex data begins (null when absent), and the
// stride between vertices.
struct VertexChannelPointers
{
    const uint8_t* channels[kShaderChannelCount] = {};
    uint32_t stride = 0;
};

// The present channels of mask packed in channel order from base; a null base gives the offsets.
VertexChannelPointers DescribePackedChannels(const uint8_t* base, uint32_t mask, uint32_t stride);

// Two triangles a quad, (1, 2, 0) and (2, 3, 0) of its four vertices, for quads quads.
void FillQuadIndices(uint16_t* out, uint32_t quads);

// A block of memory that only grows (in 1,024-byte steps), 32-byte aligned.
class GrowingBlock
{
public:
    explicit GrowingBlock(int label, size_t initialBytes);
    ~GrowingBlock();
    GrowingBlock(const GrowingBlock&) = delete;
    GrowingBlock& operator=(const GrowingBlock&) = delete;

    // At least bytes; null when the memory cannot be had.
    uint8_t* Reserve(size_t bytes);
    uint8_t* GetData() const { return m_Data; }

private:
    int m_Label;
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
};

// What the OpenGL ES devices' buffers for per-draw geometry share: chunks written into client
// memory, checked against what was reserved when they are released. Drawing is the device's.
class ClientChunkVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, DynamicTopology topology,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override;

    // The largest quad chunk: the quad indices address 16-bit vertices.
    static constexpr uint32_t kMaxQuads = 16380;

protected:
    ClientChunkVBO(size_t vertexBytes, size_t indexBytes);

    // Nothing to draw while a chunk is written or after an empty one.
    bool HasChunkToDraw() const { return !m_Locked && m_ChannelMask != 0; }

    uint32_t m_ChannelMask = 0;
    DynamicTopology m_Topology = kDynamicTriangles;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    VertexChannelPointers m_Layout;
    GrowingBlock m_Vertices;
    GrowingBlock m_Indices;

private:
    bool m_Locked = false;
    uint32_t m_Stride = 0;
    uint32_t m_MaxVertices = 0;
    uint32_t m_MaxIndices = 0;
};
