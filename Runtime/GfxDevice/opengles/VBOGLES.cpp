/*
 * Draws meshes and per-draw geometry through the client arrays of OpenGL ES 1.x. Mesh vertices are
 * copied into kept memory and, unless the stream is dynamic, uploaded from there to a GL buffer. A
 * draw then points the arrays at the buffer or at the copy, lets the device apply its state and
 * issues the GL call. Both buffer classes share one set-up function and one process-wide mask of
 * enabled arrays, which must agree with GL. A vertex array object carries its own enabled arrays,
 * so the mask is swapped around its use.
 */
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TexGenChannels.h"
#include "Runtime/GfxDevice/opengles/ExtensionsGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cstring>

namespace
{
    const char kVBOGLESFile[] = "Runtime/GfxDevice/opengles/VBOGLES.cpp";
    const int kVBOAlignment = 32;

    // Components and GL type of each channel, in channel order.
    const GLint kPointerComponents[kShaderChannelCount] = { 3, 3, 4, 2, 2, 4 };
    const GLenum kPointerTypes[kShaderChannelCount] = { GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE,
                                                        GL_FLOAT, GL_FLOAT, GL_FLOAT };

    // The client arrays enabled now, as vertex-component bits (1 position, 2 colour, 3 normal,
    // 5-12 texture coordinates of units 0-7).
    uint32_t s_ArrayMask = 0;
    // The buffer whose set-up the client arrays hold now (null when another set-up came since),
    // and the assignment it was made for: drawing the same again needs no pointer calls.
    const GLESVBO* s_ArraysOwner = nullptr;
    uint32_t s_ArraysSources = 0, s_ArraysTargets = 0;

    bool CanUseVertexArrays() { return gGraphicsCaps.glesHasVertexArrayObject && GetExtensionsGLES().bindVertexArray; }

    int TexCoordUnits() { return std::min<int>(gGraphicsCaps.maxTexUnits, kGLESMaxTexUnits); }

    void SetArray(uint32_t& mask, int component, bool enabled)
    {
        const uint32_t bit = 1u << component;
        if (enabled == ((mask & bit) != 0))
            return;
        GLenum array = GL_TEXTURE_COORD_ARRAY;
        if (component == kVertexCompVertex)
            array = GL_VERTEX_ARRAY;
        else if (component == kVertexCompColor)
            array = GL_COLOR_ARRAY;
        else if (component == kVertexCompNormal)
            array = GL_NORMAL_ARRAY;
        else
            glClientActiveTexture(GL_TEXTURE0 + GLenum(component - kVertexCompTexCoord0));
        enabled ? glEnableClientState(array) : glDisableClientState(array);
        mask ^= bit;
    }

    // GL ties a pointer to the array buffer bound at the moment of the call, so the caller binds
    // its buffer, or 0 for client memory, first.
    void PointArray(int component, int channel, const VertexChannelPointers& layout)
    {
        const GLsizei stride = GLsizei(layout.stride);
        const void* pointer = layout.channels[channel];
        switch (component)
        {
        case kVertexCompVertex:
            glVertexPointer(kPointerComponents[channel], kPointerTypes[channel], stride, pointer);
            break;
        case kVertexCompColor: glColorPointer(4, GL_UNSIGNED_BYTE, stride, pointer); break;
        case kVertexCompNormal: glNormalPointer(GL_FLOAT, stride, pointer); break;
        default:
            glClientActiveTexture(GL_TEXTURE0 + GLenum(component - kVertexCompTexCoord0));
            glTexCoordPointer(kPointerComponents[channel], kPointerTypes[channel], stride, pointer);
            break;
        }
    }
}

void SetupVertexArraysGLES(GfxDeviceGLES& device, const ChannelAssigns& channels, const VertexChannelPointers& layout,
                           uint32_t missingChannels)
{
    // The pointers are about to change, so no buffer may claim them. DrawInternal names itself
    // again afterwards where the set-up can be reused.
    s_ArraysOwner = nullptr;
    uint32_t mask = s_ArrayMask;
    const int lastComponent = kVertexCompTexCoord0 + TexCoordUnits() - 1;
    for (int component = kVertexCompVertex; component <= lastComponent; ++component)
    {
        if (component == kVertexCompTexCoord)
            continue;
        const int source = channels.GetSourceForTarget(component);
        // Buffer offsets travel as pointers, so a channel at offset 0 is a null pointer: presence
        // is what missingChannels says.
        const bool fed = source >= 0 && source < kShaderChannelCount && !(missingChannels & (1u << source));
        SetArray(mask, component, fed);
        if (fed)
            PointArray(component, source, layout);
    }
    // 1.1 cannot generate coordinates: positions or normals come in as the unit's coordinates and
    // the texture matrix of BeforeDrawCall turns them into what the mode asks.
    FeedTexGenChannels(device, channels, missingChannels, TexCoordUnits(), [&](int unit, int channel) {
        // The loop above may have switched this unit's array off for want of a source, so it is
        // switched on again here.
        SetArray(mask, kVertexCompTexCoord0 + unit, true);
        PointArray(kVertexCompTexCoord0 + unit, channel, layout);
    });
    s_ArrayMask = mask;
}

void UnbindAllArraysGLES()
{
    // Must come first: with a vertex array object still bound, the disabling calls would change
    // that object instead of the default arrays.
    if (CanUseVertexArrays())
        GetExtensionsGLES().bindVertexArray(0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    for (int unit = 0; unit < std::min<int>(gGraphicsCaps.maxTexUnits, kGLESMaxTexUnits); ++unit)
    {
        glClientActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    s_ArrayMask = 0;
    s_ArraysOwner = nullptr;
}

GLESVBO::~GLESVBO() { UnloadBuffers(); }

// Replaces the kept copy and brings the GL buffer in line with it. A refused size or a failed
// allocation returns before any member changes, so the former vertices stay drawable.
void GLESVBO::UpdateVertexData(const VertexBufferData& data)
{
    const uint32_t mask = data.channelMask & kShaderChannelsAll;
    const uint32_t stride = GetVertexSizeOfChannels(mask);
    // In 32 bits, 134217728 vertices of 32 bytes would wrap to 0 and pass the test. The limit is
    // INT32_MAX because sizes are handed on as int.
    const uint64_t bytes = uint64_t(stride) * data.vertexCount;
    if (bytes > uint64_t(INT32_MAX) || (bytes != 0 && data.buffer == nullptr))
    {
        ErrorStringAt("Vertex data too large or missing for a vertex buffer", kVBOGLESFile, __LINE__);
        return;
    }
    if (m_Kept == nullptr || bytes != m_KeptSize)
    {
        // Empty data still gets one byte, so a non-null m_Kept means that data has been set. The
        // new block is taken before the old one is freed, which keeps the old one on failure.
        void* block =
            AllocateWithLabel(std::max<size_t>(size_t(bytes), 1), kVBOAlignment, kMemVertexData, 0, __FILE__, __LINE__);
        if (block == nullptr)
            return;
        FreeWithLabel(m_Kept, kMemVertexData);
        m_Kept = static_cast<uint8_t*>(block);
    }
    std::memcpy(m_Kept, data.buffer, size_t(bytes));
    m_KeptSize = uint32_t(bytes);
    m_ChannelMask = mask;
    m_Stride = stride;
    m_VertexCount = data.vertexCount;
    if (InClientMemory())
    {
        if (m_Buffer != 0)
        {
            glDeleteBuffers(1, &m_Buffer);
            m_Buffer = 0;
        }
    }
    else
    {
        if (m_Buffer == 0)
            glGenBuffers(1, &m_Buffer);
        UploadKeptData();
    }
    // Recorded arrays hold the former stride, offsets and buffer, so they are dropped and made
    // again at the next draw.
    DeleteVertexArrays();
}

void GLESVBO::UploadKeptData()
{
    if (m_Buffer == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_KeptSize), m_Kept, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_Device.GetFrameStats().AddUploadVBO(int32_t(m_KeptSize));
}

void GLESVBO::UpdateIndexData(const IndexBufferData& data)
{
    // Only the address is stored, so the index memory must stay valid until the last DrawVBO or
    // the next update.
    m_Indices = data.indices;
    m_IndexCount = data.indices != nullptr ? data.count : 0;
}

void GLESVBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount, bool strip,
                      uint32_t, uint32_t vertexCount)
{
    if (m_Indices == nullptr)
        return;
    // Indices are two bytes wide, so an odd offset cannot start one. Offset 12 with 6 indices
    // covers entries 6 to 11 and needs an m_IndexCount of at least 12. The sum is made in 64 bits
    // so that it cannot wrap.
    if ((firstIndexByte & 1) || uint64_t(firstIndexByte) / 2 + indexCount > m_IndexCount)
    {
        ErrorStringAt("Index range outside the index buffer", kVBOGLESFile, __LINE__);
        return;
    }
    DrawInternal(channels, m_Indices + firstIndexByte / 2, indexCount, strip, vertexCount);
}

void GLESVBO::DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
                                bool strip, uint32_t, uint32_t vertexCount)
{
    DrawInternal(channels, indices, indexCount, strip, vertexCount);
}

// Sets the arrays up in one of three ways: through a vertex array object, by keeping what the last
// draw left, or by pointing the default arrays anew. A set-up already recorded or kept skips
// SetupVertexArraysGLES.
void GLESVBO::DrawInternal(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount, bool strip,
                           uint32_t vertexCount)
{
    if (indexCount == 0 || m_Kept == nullptr || IsVertexBufferLost())
        return;
    const uint64_t start = GetStatsTicks();
    const uint32_t savedMask = s_ArrayMask;
    // The objects are keyed by the source map alone, which does not tell targets apart, so only
    // directly wired assignments use them. Units generating coordinates and data in client memory
    // stay out too.
    const bool useVertexArrays = CanUseVertexArrays() && m_Buffer != 0 &&
                                 !m_Device.IsPositionRequiredForTexGenAnyUnit() &&
                                 !m_Device.IsNormalRequiredForTexGenAnyUnit() && channels.IsDirectlyWired();
    bool recorded = false;
    if (useVertexArrays)
    {
        const uint32_t key = channels.GetSourceMap();
        auto [it, made] = m_VertexArrays.try_emplace(key, 0u);
        if (made)
            GetExtensionsGLES().genVertexArrays(1, &it->second);
        GetExtensionsGLES().bindVertexArray(it->second);
        recorded = !made;
        // A new object starts with all arrays disabled, so the mask must start empty too, or
        // needed enables would be skipped.
        if (made)
            s_ArrayMask = 0;
    }
    // Units generating coordinates change with the pass, so their set-up is never taken as kept.
    const bool texGen = m_Device.IsPositionRequiredForTexGenAnyUnit() || m_Device.IsNormalRequiredForTexGenAnyUnit();
    const bool kept = !useVertexArrays && !texGen && s_ArraysOwner == this &&
                      s_ArraysSources == channels.GetSourceMap() && s_ArraysTargets == channels.GetTargetMap();
    if (!recorded && !kept)
    {
        glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
        const uint8_t* base = m_Buffer != 0 ? nullptr : m_Kept;
        SetupVertexArraysGLES(m_Device, channels, DescribePackedChannels(base, m_ChannelMask, m_Stride),
                              ~m_ChannelMask);
        if (!useVertexArrays && !texGen)
        {
            s_ArraysOwner = this;
            s_ArraysSources = channels.GetSourceMap();
            s_ArraysTargets = channels.GetTargetMap();
        }
    }
    m_Device.BeforeDrawCall(false);
    glDrawElements(strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_SHORT, indices);
    m_Device.GetFrameStats().AddDrawCall(GfxDevice::GetPrimitiveCount(int32_t(indexCount), strip), int32_t(vertexCount),
                                         GetStatsTicks() - start);
    if (useVertexArrays)
    {
        // Back to the default arrays, whose enabled set did not change while the object was bound,
        // so savedMask describes them again.
        GetExtensionsGLES().bindVertexArray(0);
        s_ArrayMask = savedMask;
    }
}

// Makes the buffer anew from the kept copy once the GL objects are gone. m_Buffer is overwritten
// without being deleted, so its old name must no longer be in use.
void GLESVBO::Recreate()
{
    if (InClientMemory())
        return;
    glGenBuffers(1, &m_Buffer);
    UploadKeptData();
    DeleteVertexArrays();
}

// Hands out pointers into the kept copy, not into GL memory, so writes reach a GL buffer only at
// UnmapVertexStream. Fails while no data has been set.
bool GLESVBO::MapVertexStream(VertexStreamSource& out)
{
    if (m_Kept == nullptr)
        return false;
    const VertexChannelPointers layout = DescribePackedChannels(m_Kept, m_ChannelMask, m_Stride);
    for (int c = 0; c < kShaderChannelCount; ++c)
        out.channels[c] = const_cast<uint8_t*>(layout.channels[c]);
    out.stride = m_Stride;
    m_IsMapped = true;
    return true;
}

void GLESVBO::UnmapVertexStream()
{
    m_IsMapped = false;
    UploadKeptData();
}

// Dynamic streams own no buffer, so a zero name counts as lost only for the others. DrawInternal
// skips a lost buffer until one is made again.
bool GLESVBO::IsVertexBufferLost() const { return m_Buffer == 0 && !InClientMemory(); }

void GLESVBO::DeleteVertexArrays()
{
    // The layout or the buffer changes: a set-up kept from this buffer no longer holds.
    if (s_ArraysOwner == this)
        s_ArraysOwner = nullptr;
    if (CanUseVertexArrays())
        for (const auto& entry : m_VertexArrays)
            GetExtensionsGLES().deleteVertexArrays(1, &entry.second);
    m_VertexArrays.clear();
}

void GLESVBO::UnloadBuffers()
{
    DeleteVertexArrays();
    if (m_Buffer != 0)
    {
        glDeleteBuffers(1, &m_Buffer);
        m_Buffer = 0;
    }
    FreeWithLabel(m_Kept, kMemVertexData);
    m_Kept = nullptr;
    m_KeptSize = 0;
}

DynamicGLESVBO::DynamicGLESVBO(GfxDeviceGLES& device) : ClientChunkVBO(32768, 8096), m_Device(device) {}

void DynamicGLESVBO::DrawChunk(const ChannelAssigns& channels)
{
    if (!HasChunkToDraw())
        return;
    const uint64_t start = GetStatsTicks();
    // A mesh draw may leave its buffer bound, and the chunk's addresses would then be read as
    // offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    SetupVertexArraysGLES(m_Device, channels, m_Layout, channels.GetSourceMap() & ~m_ChannelMask);
    m_Device.BeforeDrawCall(false);
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_Indices.GetData());
    int32_t triangles = 0;
    switch (m_Topology)
    {
    case kDynamicTriangles:
        glDrawElements(GL_TRIANGLES, GLsizei(m_IndexCount), GL_UNSIGNED_SHORT, indices);
        triangles = GfxDevice::GetPrimitiveCount(int32_t(m_IndexCount), false);
        break;
    case kDynamicTriangleStrip:
        glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(m_VertexCount));
        triangles = GfxDevice::GetPrimitiveCount(int32_t(m_VertexCount), true);
        break;
    case kDynamicQuads:
        // The index pattern does not depend on the chunk, so it is built once at full size, six
        // indices per quad, and each draw uses only the front part it needs.
        if (m_QuadIndices.empty())
        {
            m_QuadIndices.resize(size_t(kMaxQuads) * 6);
            FillQuadIndices(m_QuadIndices.data(), kMaxQuads);
        }
        // Eight vertices make two quads: 8 / 4 * 6 = 12 indices, and 8 / 2 = 4 triangles.
        glDrawElements(GL_TRIANGLES, GLsizei(m_VertexCount / 4 * 6), GL_UNSIGNED_SHORT, m_QuadIndices.data());
        triangles = int32_t(m_VertexCount / 2);
        break;
    case kDynamicIndexedTriangleStrip:
        glDrawElements(GL_TRIANGLE_STRIP, GLsizei(m_IndexCount), GL_UNSIGNED_SHORT, indices);
        triangles = GfxDevice::GetPrimitiveCount(int32_t(m_IndexCount), true);
        break;
    }
    m_Device.GetFrameStats().AddDrawCall(triangles, int32_t(m_VertexCount), GetStatsTicks() - start);
}
