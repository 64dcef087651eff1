/*
 * Moves simulation results from a Cloth into a vertex buffer and draws them. A non-zero
 * m_NumVerticesFromPhysics on the cloth marks a result not yet taken. UpdateSceneMembership takes
 * it for an unseen cloth and Render for a seen one, both through UpdateClothData, which clears the
 * mark, recomputes the bounds and sets m_BufferStale. Render then uploads if the buffer is stale,
 * lost or short of channels, and draws.
 */
#include "Runtime/Filters/Deformation/ClothRenderer.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS(ClothRenderer)
IMPLEMENT_OBJECT_SERIALIZE(ClothRenderer)

namespace
{
    // Copies count elements of size bytes from each source element into the interleaved vertices.
    void Interleave(uint8_t* out, uint32_t stride, const void* source, uint32_t size, uint32_t count)
    {
        // The source is tightly packed, and out already points at the channel's place in the first
        // vertex. With stride 24 and a normal 12 bytes in, normal 2 is read at byte 24 and lands
        // at byte 60 of the buffer.
        const uint8_t* in = static_cast<const uint8_t*>(source);
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(out + size_t(i) * stride, in + size_t(i) * size, size);
    }
}

template<class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
    // Pads after the single bool so that data following it starts aligned.
    transfer.Align();
}

ClothRenderer::ClothRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Renderer(kRendererCloth, memoryLabel, mode)
{
}

ClothRenderer::~ClothRenderer()
{
    // The buffer goes back through the device, which may itself be gone by now.
    if (m_VBO != nullptr)
        if (GfxDevice* device = GetGfxDevicePtr())
            device->DeleteVBO(m_VBO);
}

void ClothRenderer::Reset()
{
    // Only the setting is reset. A suspension already held stays recorded, so BecameVisible still
    // ends it.
    Super::Reset();
    m_PauseWhenNotVisible = true;
}

// Looked up on each call and null when the object has no cloth, so callers must check.
Cloth* ClothRenderer::GetCloth() const { return QueryComponent<Cloth>(); }

void ClothRenderer::BecameVisible()
{
    Super::BecameVisible();
    // The flag, not the setting, says whether this renderer holds a suspension: the setting may have
    // changed while the cloth was unseen.
    if (!m_PausedByInvisibility)
        return;
    m_PausedByInvisibility = false;
    if (Cloth* cloth = GetCloth())
        cloth->SetSuspended(false);
}

void ClothRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    // The second test keeps one suspension from being requested twice.
    if (!m_PauseWhenNotVisible || m_PausedByInvisibility)
        return;
    if (Cloth* cloth = GetCloth())
    {
        // Set only when there is a cloth to suspend, so that the flag and the suspension go
        // together.
        m_PausedByInvisibility = true;
        cloth->SetSuspended(true);
    }
}

void ClothRenderer::UpdateSceneMembership()
{
    Super::UpdateSceneMembership();
    if (!IsInScene())
        return;
    // Cloth moves without telling the renderer. An unseen cloth that still simulates takes its new
    // result here, so that its bounds follow it back into view; a seen one takes it as it is drawn.
    QueueSceneUpdate(true);
    Cloth* cloth = GetCloth();
    if (cloth != nullptr && cloth->m_NumVerticesFromPhysics != 0 && !IsVisibleInScene())
        UpdateClothData(*cloth);
}

void ClothRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    // The vertices are already in world space; applying the object's transform would move them
    // twice.
    info.worldMatrix = Matrix4x4f::identity;
    info.transformType = 0;
    info.invScale = 1.0F;
    // True until bounds are first computed, so a request that comes before any data was taken is
    // answered here.
    if (m_ClothBoundsDirty)
    {
        if (Cloth* cloth = GetCloth())
            UpdateClothData(*cloth);
        else
            m_ClothAABB = AABB::zero;
        m_ClothBoundsDirty = false;
    }
    info.worldAABB = info.localAABB = m_ClothAABB;
    // The local box is the world box seen from the transform without its scale. Without a
    // transform the two are the same.
    if (const Transform* transform = QueryComponent<Transform>())
    {
        Matrix4x4f worldToLocal;
        transform->GetWorldToLocalMatrixNoScale(worldToLocal);
        TransformAABB(m_ClothAABB, worldToLocal, info.localAABB);
    }
}

void ClothRenderer::UpdateClothData(Cloth& cloth)
{
    // Processing fills the render arrays that UpdateBounds reads, so it comes first. Clearing the
    // count keeps the same result from being taken again.
    cloth.ProcessMeshForRenderer();
    cloth.m_NumVerticesFromPhysics = 0;
    m_BufferStale = true;
    UpdateBounds(cloth);
}

void ClothRenderer::UpdateBounds(const Cloth& cloth)
{
    const uint32_t count = cloth.GetNumVerticesForRendering();
    const Vector3f* positions = cloth.GetRenderVertices();
    if (count == 0)
        m_ClothAABB = AABB::zero;
    else
    {
        // Starts from the first vertex, not from zero: a cloth between x = 100 and 101 would
        // otherwise get a box reaching back to the origin.
        MinMaxAABB box(positions[0], positions[0]);
        for (uint32_t i = 1; i < count; ++i)
            box.Encapsulate(positions[i]);
        m_ClothAABB = box.ToAABB();
    }
    SetBoundsDirty();
    m_ClothBoundsDirty = false;
}

void ClothRenderer::UploadToVBO(Cloth& cloth, uint32_t requested)
{
    const uint32_t count = cloth.GetNumVerticesForRendering();
    // An attribute array counts when it has an element for every render vertex (room for torn
    // vertices may make it longer).
    uint32_t missing = 0;
    // For 100 vertices, texture coordinates need 200 elements: 150 mark the channel as missing,
    // 260 pass and the surplus is not read.
    auto need = [&](uint32_t mask, size_t length, size_t perVertex) {
        if ((requested & mask) != 0 && length < size_t(count) * perVertex)
            missing |= mask;
    };
    need(kShaderChannelMaskTexCoord0, cloth.GetUVs().size(), 2);
    need(kShaderChannelMaskTexCoord1, cloth.GetUV2s().size(), 2);
    need(kShaderChannelMaskTangent, cloth.GetTangents().size(), 4);
    // Only texture coordinates and tangents can drop out; positions are forced in and colours are
    // padded below. The stride has to equal the sum of the sizes put: 12 + 12 + 8 = 32 for
    // position, normal and one coordinate set.
    const uint32_t mask = (requested | kShaderChannelMaskVertex) & ~missing;
    const uint32_t stride = GetVertexSizeOfChannels(mask);
    m_Vertices.assign(size_t(count) * stride, 0);
    uint8_t* out = m_Vertices.data();
    // Moves out forward only for channels in the mask, so the order of the calls is the vertex
    // layout.
    auto put = [&](uint32_t channelMask, const void* source, uint32_t size) {
        if ((mask & channelMask) == 0)
            return;
        Interleave(out, stride, source, size, count);
        out += size;
    };
    // The device takes the channels tightly interleaved in channel order.
    put(kShaderChannelMaskVertex, cloth.GetRenderVertices(), 12);
    put(kShaderChannelMaskNormal, cloth.GetRenderNormals(), 12);
    if ((mask & kShaderChannelMaskColor) != 0)
    {
        // Vertices without a colour of their own draw opaque white.
        std::vector<ColorRGBA32> colors(cloth.GetColors());
        // The maximum keeps a longer array from being cut; just the missing tail is filled.
        colors.resize(std::max<size_t>(colors.size(), count), ColorRGBA32(255, 255, 255, 255));
        put(kShaderChannelMaskColor, colors.data(), 4);
    }
    put(kShaderChannelMaskTexCoord0, cloth.GetUVs().data(), 8);
    put(kShaderChannelMaskTexCoord1, cloth.GetUV2s().data(), 8);
    put(kShaderChannelMaskTangent, cloth.GetTangents().data(), 16);

    VertexBufferData vertices;
    vertices.buffer = m_Vertices.data();
    vertices.channelMask = mask;
    vertices.vertexCount = count;
    m_VBO->UpdateVertexData(vertices);
    const uint16_t* indices = cloth.GetRenderIndices();
    m_Indices.assign(indices, indices + cloth.GetNumIndicesForRendering());
    IndexBufferData indexData;
    indexData.indices = m_Indices.data();
    indexData.count = uint32_t(m_Indices.size());
    m_VBO->UpdateIndexData(indexData);
    // Records the request, not the mask. If a missing channel were left out here, a pass asking
    // for it would cause an upload at every draw.
    m_BufferChannels = requested;
    m_MissingChannels = missing;
    m_BufferStale = false;
}

void ClothRenderer::Render(int, const ChannelAssigns& channels)
{
    Cloth* cloth = GetCloth();
    if (cloth == nullptr)
        return;
    const bool newData = cloth->m_NumVerticesFromPhysics != 0;
    // A cloth may have no render vertices yet but a first result waiting, which must still be
    // taken.
    if (cloth->GetNumVerticesForRendering() == 0 && !newData)
        return;
    // Done before the device is checked: without a device the data stays marked stale and is
    // uploaded later.
    if (newData)
        UpdateClothData(*cloth);
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return;
    if (m_VBO == nullptr)
    {
        m_VBO = device->CreateVBO();
        if (m_VBO == nullptr)
            return;
        m_VBO->SetVertexStreamMode(kStreamModeDynamic);
        // The request always includes positions, so zero forces an upload into the new buffer.
        m_BufferChannels = 0;
    }
    // While the data is current, an upload also keeps the channels already held, so passes wanting
    // normals and coordinates in turn settle on one buffer. Stale data starts again from this
    // pass's request.
    const uint32_t requested = channels.GetSourceMap() | kShaderChannelMaskVertex;
    // Passes asking for fewer channels draw from what the buffer holds; one asking for more adds them.
    if ((requested & ~m_BufferChannels) != 0 || m_BufferStale || m_VBO->IsVertexBufferLost())
        UploadToVBO(*cloth, requested | (m_BufferStale ? 0 : m_BufferChannels));
    // Tested after the upload, which is what fills the indices.
    if (m_Indices.empty())
        return;
    m_VBO->DrawVBO(channels, 0, uint32_t(m_Indices.size()), false, 0, cloth->GetNumVerticesForRendering());
}
