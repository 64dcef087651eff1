#pragma once
#include "Runtime/GfxDevice/ClientVertexChunks.h"
#include "Runtime/GfxDevice/VBO.h"
#include <cstddef>
#include <map>

class GfxDevice;
class GfxDeviceGLES20;

// Points the vertex attributes the assignment reads at the channels, enabling and disabling
// arrays only where the enabled set changes. missingChannels are channels the data lacks; the
// components they would feed are left off.
void SetupVertexArrays(GfxDevice& device, const ChannelAssigns& channels, const VertexChannelPointers& layout,
                       uint32_t missingChannels);
// Unbinds any vertex array object and disables every vertex attribute array the device uses.
void UnbindAllArrays();

// A mesh's vertex and index buffer objects. The vertex data stays in memory, after 32 bytes of
// header space, so that a lost context can be rebuilt; a dynamic stream rotates through three
// buffers so that skinning never writes one the GPU may still read.
class GLES2VBO : public VBO
{
public:
    explicit GLES2VBO(GfxDeviceGLES20& device);
    ~GLES2VBO() override;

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
    int GetVertexDataSize() const override;
    void UnloadBuffers() override;

    // Whether draws may keep their attribute setup in vertex array objects (until the stream is
    // first mapped).
    bool AllowsVertexArrayObjects() const { return m_AllowVAO; }

private:
    enum VAOCache
    {
        kCacheIndexBuffer,
        kCacheNoIndexBuffer,
        kCacheCustomIndices,
        kCacheCount,
    };
    typedef std::map<uint32_t, uint32_t> VAOMap;

    int GetBufferCount() const { return m_StreamMode == kStreamModeDynamic ? 3 : 1; }
    void UploadVertexBuffer(uint32_t buffer, bool allocate);
    void ClearVAOCaches();
    // The channels' addresses for an attribute setup: offsets from the start of the bound buffer.
    VertexChannelPointers GetBufferLayout() const;
    void DrawInternal(const ChannelAssigns& channels, uint32_t indexBuffer, const void* indices, uint32_t indexCount,
                      bool strip, uint32_t vertexCount, VAOMap* cache);

    GfxDeviceGLES20& m_Device;
    uint32_t m_ChannelMask = 0;
    uint32_t m_ChannelOffsets[kShaderChannelCount] = {};
    uint32_t m_Stride = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_VertexBuffers[3] = {};
    int m_CurrentBuffer = 0;
    uint32_t m_Usage;
    uint8_t* m_KeptBlock = nullptr;
    uint32_t m_KeptSize = 0;
    uint32_t m_UploadedSize = 0;
    uint32_t m_IndexBuffer = 0;
    uint32_t m_IndexSize = 0;
    const uint16_t* m_IndexData = nullptr;
    VAOMap m_VAOCaches[kCacheCount];
    bool m_AllowVAO = true;
    bool m_MappedThroughGL = false;
};

// The device's buffer for per-draw geometry. Chunks live in client memory and are drawn from it
// (with GL_ARRAY_BUFFER 0); quads share one index buffer made at the first quad draw.
class DynamicGLES2VBO : public ClientChunkVBO
{
public:
    explicit DynamicGLES2VBO(GfxDeviceGLES20& device);
    ~DynamicGLES2VBO() override;

    void DrawChunk(const ChannelAssigns& channels) override;
    void Recreate() override;

    // The vertex block (GL_ARRAY_BUFFER) or index block (GL_ELEMENT_ARRAY_BUFFER), at least bytes
    // large, for drawing from client memory outside a chunk; null for another target.
    void* LockSharedBufferMemory(uint32_t target, size_t bytes);

private:
    uint32_t GetQuadIndexBuffer();

    GfxDeviceGLES20& m_Device;
    uint32_t m_QuadIndexBuffer = 0;
};
