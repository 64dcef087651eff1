/*
 * Keeps mesh data in GL buffer objects and draws it, and draws per-frame geometry from client
 * memory. UpdateVertexData packs the data behind a small header in a CPU block, which feeds the
 * uploads, unmapped streaming and Recreate. Both kinds of draw wire attributes through
 * SetupVertexArrays, which trusts s_AttributeMask to match the vertex array object (VAO) now
 * bound. DrawInternal may cache that wiring in VAOs, so whatever replaces buffers or layout must
 * drop the caches. MapVertexStream and UnmapVertexStream must come in pairs, with the context
 * current throughout.
 */
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TexGenChannels.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    const char* const kVBOGLES20File = "Runtime/GfxDevice/opengles20/VBOGLES20.cpp";
    // Zero bytes placed before the first vertex. They also keep each channel's buffer offset above
    // 0, which matters because SetupVertexArrays takes a null channel pointer to mean an absent
    // channel.
    const uint32_t kHeaderBytes = 32;
    const int kBufferAlignment = 32;
    // Locations 0 to 2 belong to position, colour and normal.
    const int kFirstTexCoordAttribute = 3;
    const int kMaxTexCoordAttributes = 8;

    // Components and GL type of each channel, in channel order.
    const GLint kAttributeComponents[kShaderChannelCount] = { 3, 3, 4, 2, 2, 4 };
    // Indexed by channel, like the table above. Both must agree with GetVertexChannelSize, which
    // spaces the channels: three floats take 12 bytes, four unsigned bytes take 4.
    const GLenum kAttributeTypes[kShaderChannelCount] = { GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE,
                                                          GL_FLOAT, GL_FLOAT, GL_FLOAT };

    // The vertex attribute arrays enabled now, as vertex-component bits (1 position, 2 colour,
    // 3 normal, 5-12 texture coordinates).
    uint32_t s_AttributeMask = 0;

    struct ExtensionFunctions
    {
        PFNGLGENVERTEXARRAYSOESPROC genVertexArrays = nullptr;
        PFNGLBINDVERTEXARRAYOESPROC bindVertexArray = nullptr;
        PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArrays = nullptr;
        PFNGLMAPBUFFEROESPROC mapBuffer = nullptr;
        PFNGLUNMAPBUFFEROESPROC unmapBuffer = nullptr;
    };

    // Null entries when the driver lacks the extension, whatever the capabilities say.
    const ExtensionFunctions& GetExtensions()
    {
        // Looked up once, on the first call, and kept from then on, so a GL context should be
        // current at that moment.
        static const ExtensionFunctions s_Functions = [] {
            ExtensionFunctions f;
            f.genVertexArrays =
                reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(host::GetGLProcAddress("glGenVertexArraysOES"));
            f.bindVertexArray =
                reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(host::GetGLProcAddress("glBindVertexArrayOES"));
            f.deleteVertexArrays =
                reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(host::GetGLProcAddress("glDeleteVertexArraysOES"));
            f.mapBuffer = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(host::GetGLProcAddress("glMapBufferOES"));
            f.unmapBuffer = reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(host::GetGLProcAddress("glUnmapBufferOES"));
            return f;
        }();
        return s_Functions;
    }

    bool CanUseVertexArrayObjects()
    {
        // The capability flag and the entry point must both be present. The bind function stands
        // for all three of the extension's functions.
        return gGraphicsCaps.gles20HasVertexArrayObject && GetExtensions().bindVertexArray;
    }
    bool CanMapBuffers() { return gGraphicsCaps.gles20HasMapBuffer && GetExtensions().mapBuffer; }

    void BindVertexArray(GLuint name)
    {
        if (CanUseVertexArrayObjects())
            GetExtensions().bindVertexArray(name);
    }

    // The attribute location that feeds a vertex component, or -1 for a component not drawn.
    int GetAttributeLocation(int component)
    {
        switch (component)
        {
        case kVertexCompVertex: return 0;
        case kVertexCompColor: return 1;
        case kVertexCompNormal: return 2;
        default:
            // Texture coordinate 2, for example, gives 3 + 2 = 5. Shader programs have to bind
            // their attributes to these same locations.
            if (component >= kVertexCompTexCoord0 && component <= kVertexCompTexCoord7)
                return kFirstTexCoordAttribute + component - kVertexCompTexCoord0;
            return -1;
        }
    }

    int GetTexCoordAttributeCount()
    {
        int count = std::min(gGraphicsCaps.maxTexUnits, kMaxTexCoordAttributes);
        // Three locations are already taken, so a GPU with 16 units but 8 attributes gets min(8, 8
        // - 3) = 5 coordinates. The outer max keeps the count from going negative.
        return std::max(0, std::min(count, gGraphicsCaps.gles20MaxVertexAttribs - kFirstTexCoordAttribute));
    }

    // Calls GL only when the state changes, and updates the caller's mask to match. The component
    // must have a location: the -1 of an undrawn one would turn into a huge index.
    void SetAttributeEnabled(uint32_t& mask, int component, bool enabled)
    {
        const uint32_t bit = 1u << component;
        if (enabled && !(mask & bit))
            glEnableVertexAttribArray(GLuint(GetAttributeLocation(component)));
        else if (!enabled && (mask & bit))
            glDisableVertexAttribArray(GLuint(GetAttributeLocation(component)));
        mask = enabled ? mask | bit : mask & ~bit;
    }

    void PointAttributeAt(int component, int channel, const VertexChannelPointers& layout)
    {
        // The pointer is an offset when a buffer is bound to GL_ARRAY_BUFFER and a client address
        // when none is, so callers bind first. Colour bytes are normalised, so 255 reads as 1.0 in
        // the shader. The types follow the source channel, not the attribute it feeds.
        glVertexAttribPointer(GLuint(GetAttributeLocation(component)), kAttributeComponents[channel],
                              kAttributeTypes[channel], component == kVertexCompColor ? GL_TRUE : GL_FALSE,
                              GLsizei(layout.stride), layout.channels[channel]);
    }

    // Offsets of the present channels, packed in channel order after start.
    uint32_t LayOutChannels(uint32_t mask, uint32_t start, uint32_t offsets[kShaderChannelCount])
    {
        // With channels 0 and 3 present, 12 and 8 bytes large, and start 32, channel 0 lies at 32
        // and channel 3 at 44, and the result is a stride of 20. Absent channels get an offset
        // too, which means nothing without the mask.
        uint32_t offset = start;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            offsets[c] = offset;
            if (mask & (1u << c))
                offset += uint32_t(GetVertexChannelSize(c));
        }
        return offset - start;
    }

    // Serves two purposes: with a null base it yields offsets for attribute setup, and with a
    // mapped or client base it yields addresses to write to.
    VertexChannelPointers DescribeChannels(const uint8_t* base, uint32_t mask, const uint32_t offsets[],
                                           uint32_t stride)
    {
        VertexChannelPointers layout;
        layout.stride = stride;
        // A buffer object's channels are offsets into it, made from a null base: added as integers.
        for (int c = 0; c < kShaderChannelCount; ++c)
            layout.channels[c] = (mask & (1u << c))
                                     ? reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(base) + offsets[c])
                                     : nullptr;
        return layout;
    }
}

// Points each attribute at its source channel and disables those with none. On entry the vertex
// buffer, or 0 for client memory, must be bound and s_AttributeMask must describe the bound array
// object.
void SetupVertexArrays(GfxDevice& device, const ChannelAssigns& channels, const VertexChannelPointers& layout,
                       uint32_t missingChannels)
{
    uint32_t mask = s_AttributeMask;
    const int texCoords = GetTexCoordAttributeCount();
    // With five coordinates the last component is 5 + 5 - 1 = 9. With none, the loop ends just
    // before the first coordinate.
    const int lastComponent = kVertexCompTexCoord0 + texCoords - 1;
    for (int component = kVertexCompVertex; component <= lastComponent; ++component)
    {
        if (GetAttributeLocation(component) < 0)
            continue;
        const int source = channels.GetSourceForTarget(component);
        const bool fed = source >= 0 && source < kShaderChannelCount && !(missingChannels & (1u << source)) &&
                         layout.channels[source] != nullptr;
        // An attribute left enabled without a source would go on reading through the pointer of an
        // earlier draw, perhaps into freed memory or a deleted buffer.
        SetAttributeEnabled(mask, component, fed);
        if (fed)
            PointAttributeAt(component, source, layout);
    }

    // Generated texture coordinates are computed from positions or normals in the program, which
    // reads them through the unit's coordinate attribute.
    FeedTexGenChannels(device, channels, missingChannels, texCoords, [&](int unit, int channel) {
        // Runs after the loop above so that it overrides what the loop chose for the unit: a
        // coordinate with no source was disabled there and is enabled again here.
        SetAttributeEnabled(mask, kVertexCompTexCoord0 + unit, true);
        PointAttributeAt(kVertexCompTexCoord0 + unit, channel, layout);
    });
    s_AttributeMask = mask;
}

void UnbindAllArrays()
{
    // Array enables belong to the bound VAO, so the default one must be selected before they are
    // cleared.
    BindVertexArray(0);
    // Disables without consulting the mask, which makes this the way back to a known state if
    // other code has changed the arrays. The mask is zeroed to match.
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(2);
    glDisableVertexAttribArray(1);
    for (int unit = 0; unit < GetTexCoordAttributeCount(); ++unit)
        glDisableVertexAttribArray(GLuint(kFirstTexCoordAttribute + unit));
    s_AttributeMask = 0;
}

GLES2VBO::GLES2VBO(GfxDeviceGLES20& device) : m_Device(device), m_Usage(GL_STATIC_DRAW) {}

// Unloading deletes GL objects, so the context must be current here. The kept block is separate
// CPU memory that UnloadBuffers leaves alone.
GLES2VBO::~GLES2VBO()
{
    UnloadBuffers();
    FreeWithLabel(m_KeptBlock, kMemVertexData);
}

// Copies the vertices, so the caller's buffer is free to go afterwards. The upload runs from the
// copy.
void GLES2VBO::UpdateVertexData(const VertexBufferData& data)
{
    m_Usage = m_StreamMode == kStreamModeDynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    m_ChannelMask = data.channelMask & kShaderChannelsAll;
    m_Stride = LayOutChannels(m_ChannelMask, kHeaderBytes, m_ChannelOffsets);
    // Multiplied in 64 bits: 48 bytes times 100 million vertices is 4.8 billion, which would wrap
    // in 32 bits and pass the size check. The limit is INT32_MAX because the upload statistics
    // take an int32_t.
    const uint64_t dataBytes = uint64_t(m_Stride) * data.vertexCount;
    if (dataBytes + kHeaderBytes > uint64_t(INT32_MAX) || (dataBytes != 0 && data.buffer == nullptr))
    {
        ErrorStringAt("Vertex data too large or missing for a vertex buffer", kVBOGLES20File, __LINE__);
        return;
    }
    const uint32_t size = uint32_t(dataBytes) + kHeaderBytes;
    // A block of unchanged size is reused. Otherwise the new one is allocated before the old is
    // freed, so a failed allocation never leaves m_KeptBlock pointing at freed memory.
    if (m_KeptBlock == nullptr || size != m_KeptSize)
    {
        void* block = AllocateWithLabel(size, kBufferAlignment, kMemVertexData, 0, __FILE__, __LINE__);
        if (block == nullptr)
            return;
        FreeWithLabel(m_KeptBlock, kMemVertexData);
        m_KeptBlock = static_cast<uint8_t*>(block);
    }
    std::memset(m_KeptBlock, 0, kHeaderBytes);
    std::memcpy(m_KeptBlock + kHeaderBytes, data.buffer, size_t(dataBytes));
    // Must be worked out before m_KeptSize takes the new value. It decides below whether the
    // buffers need new storage.
    const bool resized = size != m_KeptSize;
    m_KeptSize = size;
    m_VertexCount = data.vertexCount;

    // A stream that is no longer dynamic keeps only buffer 0, so the two spare ones are released.
    if (m_StreamMode != kStreamModeDynamic && m_VertexBuffers[1] != 0)
    {
        glDeleteBuffers(2, m_VertexBuffers + 1);
        m_VertexBuffers[1] = m_VertexBuffers[2] = 0;
    }
    for (int i = 0; i < GetBufferCount(); ++i)
    {
        const bool created = m_VertexBuffers[i] == 0;
        if (created)
            glGenBuffers(1, &m_VertexBuffers[i]);
        // glBufferSubData can only fill storage that already exists, so a new or resized buffer
        // goes through glBufferData. Each buffer receives the same contents.
        UploadVertexBuffer(m_VertexBuffers[i], created || resized);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_UploadedSize = m_KeptSize;
    // Drawing restarts from buffer 0, the one buffer that exists in either mode. Cached VAOs have
    // the previous offsets and stride recorded, so they have to go.
    m_CurrentBuffer = 0;
    ClearVAOCaches();
}

// Uploads the whole kept block, header included, and leaves the buffer bound. Callers unbind once
// they are done with their loop.
void GLES2VBO::UploadVertexBuffer(uint32_t buffer, bool allocate)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (allocate)
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_KeptSize), m_KeptBlock, m_Usage);
    else
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(m_KeptSize), m_KeptBlock);
    m_Device.GetFrameStats().AddUploadVBO(int32_t(m_KeptSize));
}

void GLES2VBO::UpdateIndexData(const IndexBufferData& data)
{
    if (data.count > uint32_t(INT32_MAX / 2) || (data.count != 0 && data.indices == nullptr))
    {
        ErrorStringAt("Index data too large or missing for an index buffer", kVBOGLES20File, __LINE__);
        return;
    }
    if (m_IndexBuffer == 0)
        glGenBuffers(1, &m_IndexBuffer);
    m_IndexSize = data.count * 2;
    // Only the pointer is kept, not a copy. Recreate reads through it again, so the index array
    // must outlive this object or be replaced by another call.
    m_IndexData = data.indices;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_IndexSize), m_IndexData, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_Device.GetFrameStats().AddUploadIB(int32_t(m_IndexSize));
    ClearVAOCaches();
}

// firstIndexByte is a byte offset and must be even, since indices are 16-bit. In a 12-byte buffer,
// offset 6 with three indices ends at 12 and is drawn; four would end at 14 and are refused.
void GLES2VBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount, bool strip,
                       uint32_t, uint32_t vertexCount)
{
    if (uint64_t(firstIndexByte) + uint64_t(indexCount) * 2 > m_IndexSize || (firstIndexByte & 1))
    {
        ErrorStringAt("Index range outside the index buffer", kVBOGLES20File, __LINE__);
        return;
    }
    const void* indices = reinterpret_cast<const void*>(uintptr_t(firstIndexByte));
    DrawInternal(channels, m_IndexBuffer, indices, indexCount, strip, vertexCount,
                 &m_VAOCaches[m_IndexBuffer != 0 ? kCacheIndexBuffer : kCacheNoIndexBuffer]);
}

void GLES2VBO::DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
                                 bool strip, uint32_t, uint32_t vertexCount)
{
    // With no index buffer bound, GL reads indices as a client address during the draw call, so
    // the array needs to live only until this returns.
    DrawInternal(channels, 0, indices, indexCount, strip, vertexCount, &m_VAOCaches[kCacheCustomIndices]);
}

VertexChannelPointers GLES2VBO::GetBufferLayout() const
{
    // Buffer offsets travel as pointers in the attribute setup.
    return DescribeChannels(nullptr, m_ChannelMask, m_ChannelOffsets, m_Stride);
}

// Shared by both indexed draws. indices is an offset if indexBuffer is non-zero and an address if
// it is 0. Without a vertex buffer or any indices it does nothing.
void GLES2VBO::DrawInternal(const ChannelAssigns& channels, uint32_t indexBuffer, const void* indices,
                            uint32_t indexCount, bool strip, uint32_t vertexCount, VAOMap* cache)
{
    const uint32_t vertexBuffer = m_VertexBuffers[m_CurrentBuffer];
    if (vertexBuffer == 0 || indexCount == 0)
        return;
    // Describes the default array object. It is put back at the end, because the work on a VAO in
    // between says nothing about the default one.
    const uint32_t savedMask = s_AttributeMask;
    // The cache key covers only the source map, so a draw whose wiring depends on generated
    // coordinates or indirect channel assignments must not use it. Mapped streams are excluded
    // through m_AllowVAO because their current buffer changes.
    const bool useVAO = CanUseVertexArrayObjects() && m_AllowVAO && cache != nullptr &&
                        !m_Device.IsPositionRequiredForTexGenAnyUnit() &&
                        !m_Device.IsNormalRequiredForTexGenAnyUnit() && channels.IsDirectlyWired();
    bool recorded = false;
    if (useVAO)
    {
        const uint32_t key = channels.GetSourceMap();
        VAOMap::iterator found = cache->find(key);
        if (found != cache->end())
        {
            GetExtensions().bindVertexArray(found->second);
            // The VAO brings back the attribute pointers and enables; the index binding is set
            // again explicitly so that it matches this draw.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            recorded = true;
        }
        else
        {
            GLuint name = 0;
            GetExtensions().bindVertexArray(0);
            GetExtensions().genVertexArrays(1, &name);
            (*cache)[key] = name;
            // A new VAO starts with all arrays disabled, so the mask must be 0 for
            // SetupVertexArrays to issue every enable it needs.
            s_AttributeMask = 0;
            GetExtensions().bindVertexArray(name);
        }
    }
    if (!recorded)
    {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        // glVertexAttribPointer captures the buffer bound at this moment, so the binding has to
        // come before the setup.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        SetupVertexArrays(m_Device, channels, GetBufferLayout(), ~m_ChannelMask & kShaderChannelsAll);
    }

    // Set on cached draws too, because a VAO does not hold it. Colour counts as present only if
    // the colour attribute reads the colour channel and the vertex data contains it.
    m_Device.SetVertexColorPresent(channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor &&
                                   (m_ChannelMask & kShaderChannelMaskColor) != 0);
    m_Device.BeforeDrawCall(false);
    const uint64_t start = GetStatsTicks();
    glDrawElements(strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_SHORT, indices);
    m_Device.GetFrameStats().AddDrawCall(GfxDevice::GetPrimitiveCount(int32_t(indexCount), strip), int32_t(vertexCount),
                                         GetStatsTicks() - start);

    if (useVAO)
    {
        // Leaving the VAO bound would let later index bindings and attribute changes elsewhere
        // alter the cached recording.
        GetExtensions().bindVertexArray(0);
        s_AttributeMask = savedMask;
    }
}

// The extension functions are called without a check because entries are added only while the
// extension is available; otherwise the maps are empty and the inner body never runs.
void GLES2VBO::ClearVAOCaches()
{
    for (VAOMap& cache : m_VAOCaches)
    {
        for (const auto& entry : cache)
        {
            // Unbinding first keeps the buffers from lingering as the VAO's attachments.
            GetExtensions().bindVertexArray(entry.second);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            GetExtensions().bindVertexArray(0);
            GetExtensions().deleteVertexArrays(1, &entry.second);
        }
        cache.clear();
    }
}

// For use after the context was lost. The old names died with it, so they are overwritten without
// being deleted; vertices come from the kept block and indices from the caller's array.
void GLES2VBO::Recreate()
{
    if (m_KeptSize > 0 && m_KeptBlock != nullptr)
        for (int i = 0; i < GetBufferCount(); ++i)
        {
            glGenBuffers(1, &m_VertexBuffers[i]);
            UploadVertexBuffer(m_VertexBuffers[i], true);
        }
    if (m_IndexSize > 0)
    {
        glGenBuffers(1, &m_IndexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_IndexSize), m_IndexData, GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The lost context took the arrays with it.
    for (VAOMap& cache : m_VAOCaches)
        cache.clear();
}

// Hands out write pointers into the next buffer of the rotation, with null for absent channels. On
// false nothing is mapped and out is untouched. The stream must be unmapped before it is drawn.
bool GLES2VBO::MapVertexStream(VertexStreamSource& out)
{
    // Only a rotating stream can be written while the GPU may read the last one.
    if (m_StreamMode != kStreamModeDynamic || m_VertexBuffers[0] == 0 || m_IsMapped)
        return false;
    // Steps 0, 1, 2, 0, so the buffer drawn last is not the one written now. Cached VAOs name one
    // fixed buffer, hence the switch below that stops their use.
    m_CurrentBuffer = (m_CurrentBuffer + 1) % 3;
    m_AllowVAO = false;
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    uint8_t* base = m_KeptBlock;
    // Remembered so that UnmapVertexStream finishes the same way. Without buffer mapping the
    // caller writes into the kept block, which is uploaded at unmap.
    m_MappedThroughGL = CanMapBuffers();
    if (m_MappedThroughGL)
    {
        base = static_cast<uint8_t*>(GetExtensions().mapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
        // The mapping belongs to the buffer object and not to the binding point, so it survives
        // the unbind.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (base == nullptr)
            return false;
    }
    else if (base == nullptr)
        return false;
    // The offsets already include the header, so the pointers start at the first vertex in both
    // cases.
    const VertexChannelPointers layout = DescribeChannels(base, m_ChannelMask, m_ChannelOffsets, m_Stride);
    for (int c = 0; c < kShaderChannelCount; ++c)
        out.channels[c] = const_cast<uint8_t*>(layout.channels[c]);
    out.stride = m_Stride;
    m_IsMapped = true;
    return true;
}

void GLES2VBO::UnmapVertexStream()
{
    // An unmap without a successful map is ignored. The flag is cleared before the buffer test so
    // that a buffer deleted while mapped does not block the next map.
    if (!m_IsMapped)
        return;
    m_IsMapped = false;
    const uint32_t buffer = m_VertexBuffers[m_CurrentBuffer];
    if (buffer == 0)
        return;
    // Unmapping and uploading both act on the bound buffer, and MapVertexStream left none bound.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (m_MappedThroughGL)
        GetExtensions().unmapBuffer(GL_ARRAY_BUFFER);
    else
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(m_KeptSize), m_KeptBlock);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Also true before the first successful upload and after UnloadBuffers, since both leave the name
// at 0.
bool GLES2VBO::IsVertexBufferLost() const { return m_VertexBuffers[m_CurrentBuffer] == 0; }

// Counts one copy of the vertex data, header included, however many buffers the stream rotates
// through.
int GLES2VBO::GetVertexDataSize() const { return int(m_KeptSize + m_IndexSize); }

// Array objects go first, as they hold on to the buffers they recorded. Names are zeroed so that a
// second call does nothing and the next update generates new ones.
void GLES2VBO::UnloadBuffers()
{
    ClearVAOCaches();
    for (uint32_t& buffer : m_VertexBuffers)
        if (buffer != 0)
        {
            glDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    if (m_IndexBuffer != 0)
    {
        glDeleteBuffers(1, &m_IndexBuffer);
        m_IndexBuffer = 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

DynamicGLES2VBO::DynamicGLES2VBO(GfxDeviceGLES20& device) : ClientChunkVBO(8096, 4096), m_Device(device) {}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    if (m_QuadIndexBuffer != 0)
        glDeleteBuffers(1, &m_QuadIndexBuffer);
}

// Built on the first quad chunk and shared by all later ones, as the index pattern does not depend
// on the vertices. GL copies the data, so the vector may go at return.
uint32_t DynamicGLES2VBO::GetQuadIndexBuffer()
{
    if (m_QuadIndexBuffer != 0)
        return m_QuadIndexBuffer;
    std::vector<uint16_t> indices(size_t(kMaxQuads) * 6);
    FillQuadIndices(indices.data(), kMaxQuads);
    glGenBuffers(1, &m_QuadIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    return m_QuadIndexBuffer;
}

// Draws straight from client memory, so the chunk's vertices and indices must stay in place until
// the GL call returns.
void DynamicGLES2VBO::DrawChunk(const ChannelAssigns& channels)
{
    if (!HasChunkToDraw())
        return;
    // Must be 0 while SetupVertexArrays runs, or GL would take the client addresses in m_Layout
    // for offsets into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Topology == kDynamicQuads ? GetQuadIndexBuffer() : 0);
    m_Device.SetVertexColorPresent((m_ChannelMask & kShaderChannelMaskColor) != 0);
    m_Device.BeforeDrawCall(false);
    // Missing means wanted but not supplied: a source map of binary 1011 with channels 0011 in the
    // chunk leaves 1000.
    SetupVertexArrays(m_Device, channels, m_Layout, channels.GetSourceMap() & ~m_ChannelMask);

    const uint64_t start = GetStatsTicks();
    const void* indices = m_Indices.GetData();
    int primitives = 0;
    switch (m_Topology)
    {
    case kDynamicTriangles:
        glDrawElements(GL_TRIANGLES, GLsizei(m_IndexCount), GL_UNSIGNED_SHORT, indices);
        primitives = GfxDevice::GetPrimitiveCount(int32_t(m_IndexCount), false);
        break;
    case kDynamicTriangleStrip:
        glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(m_VertexCount));
        primitives = GfxDevice::GetPrimitiveCount(int32_t(m_VertexCount), true);
        break;
    case kDynamicQuads:
        // Ten vertices make 10 / 4 = 2 quads, so 12 indices and 4 triangles; the two left over are
        // not drawn. The null pointer is offset 0 in the shared quad buffer, which covers at most
        // kMaxQuads quads.
        glDrawElements(GL_TRIANGLES, GLsizei(m_VertexCount / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
        primitives = int(m_VertexCount / 4 * 2);
        break;
    case kDynamicIndexedTriangleStrip:
        glDrawElements(GL_TRIANGLE_STRIP, GLsizei(m_IndexCount), GL_UNSIGNED_SHORT, indices);
        primitives = GfxDevice::GetPrimitiveCount(int32_t(m_IndexCount), true);
        break;
    }
    m_Device.GetFrameStats().AddDrawCall(primitives, int32_t(m_VertexCount), GetStatsTicks() - start);
    // Later draws that pass client index pointers rely on no index buffer being bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Forgets the name without deleting it, since it went with the lost context. The next quad chunk
// builds the buffer again.
void DynamicGLES2VBO::Recreate() { m_QuadIndexBuffer = 0; }

// The GL target serves only as a selector here: the memory returned is the client-side vertex or
// index storage that DrawChunk reads, not a mapped buffer. Other targets give null.
void* DynamicGLES2VBO::LockSharedBufferMemory(uint32_t target, size_t bytes)
{
    if (target == GL_ARRAY_BUFFER)
        return m_Vertices.Reserve(bytes);
    if (target == GL_ELEMENT_ARRAY_BUFFER)
        return m_Indices.Reserve(bytes);
    return nullptr;
}
