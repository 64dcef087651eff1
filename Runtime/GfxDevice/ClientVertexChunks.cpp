/*
 * Provides growable client memory for per-draw geometry and describes how the vertices in it are
 * laid out. A caller gets a chunk, writes vertices and perhaps indices into it, then releases it
 * with the counts really used; the release sets the counts and channel pointers that a derived
 * device class draws from. Only one chunk can be open at a time, and the next one reuses the same
 * memory.
 */
#include "Runtime/GfxDevice/ClientVertexChunks.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include <climits>
#include <cstdint>
#include <cstring>

namespace
{
    const char* const kClientVertexChunksFile = "Runtime/GfxDevice/ClientVertexChunks.cpp";
    const int kBlockAlignment = 32;
    const size_t kBlockStep = 1024;
    const uint32_t kMaxChunkVertices = 65536;

    bool IsIndexed(DynamicTopology topology)
    {
        return topology == kDynamicTriangles || topology == kDynamicIndexedTriangleStrip;
    }
}

VertexChannelPointers DescribePackedChannels(const uint8_t* base, uint32_t mask, uint32_t stride)
{
    VertexChannelPointers layout;
    layout.stride = stride;
    // Over a bound buffer the base is null and the pointers are the buffer's offsets, as GL takes
    // them: reckoned as addresses, since an offset added to a null pointer is undefined.
    const uintptr_t start = reinterpret_cast<uintptr_t>(base);
    uint32_t offset = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (mask & (1u << c))
        {
            layout.channels[c] = reinterpret_cast<const uint8_t*>(start + offset);
            // Absent channels take no room, so each present channel begins right after the
            // previous present one.
            offset += uint32_t(GetVertexChannelSize(c));
        }
    return layout;
}

void FillQuadIndices(uint16_t* out, uint32_t quads)
{
    for (uint32_t q = 0; q < quads; ++q)
    {
        // Quad 1 starts at vertex 4 and gives 5, 6, 4, 6, 7, 4. With kMaxQuads quads the highest
        // vertex is 65519, which still fits 16 bits.
        const uint16_t v = uint16_t(q * 4);
        const uint16_t quad[6] = { uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3), v };
        std::memcpy(out + size_t(q) * 6, quad, sizeof(quad));
    }
}

GrowingBlock::GrowingBlock(int label, size_t initialBytes) : m_Label(label) { Reserve(initialBytes); }

GrowingBlock::~GrowingBlock() { FreeWithLabel(m_Data, MemoryLabel(m_Label)); }

uint8_t* GrowingBlock::Reserve(size_t bytes)
{
    if (bytes <= m_Size && m_Data != nullptr)
        return m_Data;
    // Rounds up to whole steps: 1024 bytes stay 1024, while 1025 become 2048.
    const size_t size = (bytes + kBlockStep - 1) / kBlockStep * kBlockStep;
    void* data = AllocateWithLabel(size, kBlockAlignment, MemoryLabel(m_Label), 0, __FILE__, __LINE__);
    if (data == nullptr)
        return nullptr;
    // The old block is freed only once the new one exists, so a failed request leaves it usable.
    // Its contents are not copied, and pointers from earlier calls end here.
    FreeWithLabel(m_Data, MemoryLabel(m_Label));
    m_Data = static_cast<uint8_t*>(data);
    m_Size = size;
    return m_Data;
}

ClientChunkVBO::ClientChunkVBO(size_t vertexBytes, size_t indexBytes)
    : m_Vertices(kMemDynamicGeometry, vertexBytes), m_Indices(kMemDynamicGeometry, indexBytes)
{
}

bool ClientChunkVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, DynamicTopology topology,
                              void** outVertices, void** outIndices)
{
    if (m_Locked)
    {
        ErrorStringAt("A dynamic vertex chunk is already being written", kClientVertexChunksFile, __LINE__);
        return false;
    }
    const bool indexed = IsIndexed(topology);
    // Quads read the quad indices, which end at kMaxQuads.
    const uint32_t vertexLimit = topology == kDynamicQuads ? kMaxQuads * 4 : kMaxChunkVertices;
    // Quads stop at 65520 vertices, other topologies at 65536, as many as 16-bit indices can
    // address. The index limit keeps their size in bytes, two each, within a signed 32-bit value.
    if (maxVertices > vertexLimit || (indexed && maxIndices > uint32_t(INT32_MAX / 2)))
    {
        ErrorStringAt("A dynamic vertex chunk asked for more vertices or indices than it can draw",
                      kClientVertexChunksFile, __LINE__);
        return false;
    }
    m_ChannelMask = channelMask & kShaderChannelsAll;
    m_Stride = GetVertexSizeOfChannels(m_ChannelMask);
    m_Topology = topology;
    // A request for no vertices still reserves room for eight, but the recorded maximum stays 0.
    uint8_t* vertices = m_Vertices.Reserve(size_t(maxVertices == 0 ? 8 : maxVertices) * m_Stride);
    uint8_t* indices = indexed && maxIndices != 0 ? m_Indices.Reserve(size_t(maxIndices) * 2) : nullptr;
    if (vertices == nullptr || (indexed && maxIndices != 0 && indices == nullptr))
        return false;
    m_MaxVertices = maxVertices;
    m_MaxIndices = indexed ? maxIndices : 0;
    *outVertices = vertices;
    if (outIndices != nullptr)
        *outIndices = indices;
    // Set last, so a request that failed above does not leave the chunk locked.
    m_Locked = true;
    return true;
}

void ClientChunkVBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    if (!m_Locked)
        return;
    m_Locked = false;
    const bool indexed = IsIndexed(m_Topology);
    if (vertexCount > m_MaxVertices || (indexed && indexCount > m_MaxIndices))
    {
        ErrorStringAt("A dynamic vertex chunk was released with more than it reserved", kClientVertexChunksFile,
                      __LINE__);
        // Counts beyond the reservation are not trimmed; the whole chunk is dropped through the
        // empty case below.
        vertexCount = 0;
    }
    m_VertexCount = vertexCount;
    m_IndexCount = indexed ? indexCount : 0;
    // An empty mask is what HasChunkToDraw takes as nothing to draw. It is cleared before the
    // layout is made, so that the layout has no channel pointers either.
    if (vertexCount == 0 || (indexed && indexCount == 0))
        m_ChannelMask = 0;
    m_Layout = DescribePackedChannels(m_Vertices.GetData(), m_ChannelMask, m_Stride);
}
