#pragma once
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include <map>
#include <vector>

class GfxDeviceGLES;

// Points the client arrays the assignment reads at the channels, enabling and disabling arrays
// only where the enabled set changes (one process-wide mask). missingChannels are channels the
// data lacks. Units that generate coordinates from positions or normals get those as coordinates.
void SetupVertexArraysGLES(GfxDeviceGLES& device, const ChannelAssigns& channels, const VertexChannelPointers& layout,
                           uint32_t missingChannels);
// Unbinds any vertex array object and disables every client array.
void UnbindAllArraysGLES();

// A mesh's vertices in a GL array buffer (or, for a dynamic stream, in client memory only), drawn
// with the mesh's own indices, which stay in the mesh's memory. The vertex data is kept for
// reloads and mapping. Array set-ups are recorded in vertex array objects by source mask.
class GLESVBO : public VBO
{
public:
    explicit GLESVBO(GfxDeviceGLES& device) : m_Device(device) {}
    ~GLESVBO() override;

    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const IndexBufferData& data) override;
    void DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount, bool strip,
                 uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount, bool strip,
                           uint32_t firstVertex, uint32_t vertexCount) override;
    void Recreate() override;
    bool MapVertexStream(VertexStreamSource& out) override;
    void UnmapVertexStream() override;
    bool IsVertexBufferLost() const override;
    int GetVertexDataSize() const override { return int(m_KeptSize); }
    void UnloadBuffers() override;

private:
    bool InClientMemory() const { return m_StreamMode == kStreamModeDynamic; }
    void UploadKeptData();
    void DeleteVertexArrays();
    void DrawInternal(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount, bool strip,
                      uint32_t vertexCount);

    GfxDeviceGLES& m_Device;
    uint32_t m_ChannelMask = 0;
    uint32_t m_Stride = 0;
    uint32_t m_VertexCount = 0;
    uint8_t* m_Kept = nullptr;
    uint32_t m_KeptSize = 0;
    uint32_t m_Buffer = 0;
    const uint16_t* m_Indices = nullptr;
    uint32_t m_IndexCount = 0;
    std::map<uint32_t, uint32_t> m_VertexArrays;
};

// The device's buffer for per-draw geometry: chunks in client memory, quads drawn through a quad
// index list made at the first quad chunk.
class DynamicGLESVBO : public ClientChunkVBO
{
public:
    explicit DynamicGLESVBO(GfxDeviceGLES& device);

    void DrawChunk(const ChannelAssigns& channels) override;

private:
    GfxDeviceGLES& m_Device;
    std::vector<uint16_t> m_QuadIndices;
};
