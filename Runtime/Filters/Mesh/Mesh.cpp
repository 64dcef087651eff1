/*
 * Holds a mesh's vertices, 16-bit indices, sub-meshes and skin, and keeps the device buffer, the
 * collision meshes and the listed users in step with them. Setters check their input, change the
 * data and end in SetChannelsDirty, which records what must be uploaded again, marks collision
 * data stale and notifies the users. The upload itself waits until GetSharedVBO is called.
 * Sub-meshes lie in the index buffer back to back in order; SetIndices and SetSubMeshCount keep
 * that rule and CheckLoadedData demands it of loaded data.
 */
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cstring>

// Four weights followed by four bone indices, as separate fields; their names and order are part
// of the stored format.
template<>
struct SerializeTraits<BoneInfluence> : SerializeTraitsMath<BoneInfluence>
{
    static std::string GetTypeString() { return "BoneInfluence"; }
    template<class TransferFunction>
    static void Transfer(BoneInfluence& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.weight[0], "weight[0]");
        transfer.Transfer(data.weight[1], "weight[1]");
        transfer.Transfer(data.weight[2], "weight[2]");
        transfer.Transfer(data.weight[3], "weight[3]");
        transfer.Transfer(data.boneIndex[0], "boneIndex[0]");
        transfer.Transfer(data.boneIndex[1], "boneIndex[1]");
        transfer.Transfer(data.boneIndex[2], "boneIndex[2]");
        transfer.Transfer(data.boneIndex[3], "boneIndex[3]");
    }
};

IMPLEMENT_CLASS(Mesh)
IMPLEMENT_OBJECT_SERIALIZE(Mesh)

namespace
{
    const char* const kMeshFile = "Runtime/Filters/Mesh/LodMesh";

    std::string OutOfBoundsMessage(const char* name)
    {
        return std::string("Mesh.") + name +
               " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
    }

    // Works for 16-bit and 32-bit input alike, since both are compared as 32-bit values. With
    // count 0 the pointer is not read; with limit 0 the first index already fails.
    template<class Index>
    bool AnyIndexAtOrAbove(const Index* indices, uint32_t count, uint32_t limit)
    {
        for (uint32_t i = 0; i < count; ++i)
            if (uint32_t(indices[i]) >= limit)
                return true;
        return false;
    }

    uint32_t CountStripTriangles(const uint16_t* indices, uint32_t count)
    {
        return uint32_t(CountTrianglesInStrip(indices, int(count)));
    }
}

Mesh::Mesh(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_IndexBuffer(kMemGeometry)
{
    // A new mesh has one empty sub-mesh, so that SetIndices can fill sub-mesh 0 without a call to
    // SetSubMeshCount.
    m_SubMeshes.push_back(SubMesh());
}

Mesh::~Mesh()
{
    // Users hear of the deletion while the mesh's data still exists. Their nodes are then
    // unlinked, as they would otherwise point into a list that is gone.
    NotifyUsers(kDidDeleteMesh);
    while (!m_ObjectUsers.empty())
        m_ObjectUsers.begin()->RemoveFromList();
    m_CollisionMesh.Cleanup();
    // The device may already have been shut down, in which case there is nothing left to delete
    // the buffer through.
    if (m_VBO != nullptr && GetGfxDevicePtr() != nullptr)
        GetGfxDevice().DeleteVBO(m_VBO);
}

void Mesh::Reset()
{
    Super::Reset();
    LoadEmpty();
}

// Puts the mesh back to no vertices and one empty sub-mesh without notifying users. Transfer also
// falls back to it when loaded data fails its checks.
void Mesh::LoadEmpty()
{
    VertexData empty;
    m_VertexData.Swap(empty);
    m_IndexBuffer.clear();
    m_SubMeshes.assign(1, SubMesh());
    m_Skin.clear();
    m_BindPose.clear();
    m_LocalAABB = AABB::zero;
    ResetCaches();
    m_VerticesDirty = true;
    m_IndicesDirty = true;
    ++m_IndexVersion;
}

void Mesh::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    ResetCaches();
    ++m_IndexVersion;
    m_CollisionMesh.AwakeAfterLoad(mode);
    // A loaded mesh goes to the device at once with everything it has.
    uint32_t missing;
    // Called for its side effect, the upload. Asking for just the channels the mesh has means that
    // no default channel is made up here.
    GetSharedVBO(GetAvailableChannels(), missing);
}

// Interleaves the requested channels the mesh has, in channel order without padding, and returns
// the bytes per vertex. Positions and normals of 12 bytes each give a stride of 24, one at offset
// 0 and the other at 12. Requested channels that are absent are left out, so the caller must pass
// on the same reduced mask.
uint32_t Mesh::PackVertices(uint32_t channels, std::vector<uint8_t>& out) const
{
    const uint32_t present = channels & GetAvailableChannels();
    uint32_t stride = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (present & (1u << c))
            stride += uint32_t(GetVertexChannelSize(c));
    const uint32_t count = GetVertexCount();
    out.assign(size_t(stride) * count, 0);
    uint32_t offset = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((present & (1u << c)) == 0)
            continue;
        const size_t size = size_t(GetVertexChannelSize(c));
        const uint8_t* source = m_VertexData.GetChannelBegin(c);
        const size_t sourceStride = size_t(m_VertexData.GetChannelStride(c));
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(out.data() + size_t(v) * stride + offset, source + v * sourceStride, size);
        offset += uint32_t(size);
    }
    return stride;
}

// Returns the device buffer, uploading first if data changed, a new channel is wanted or the
// buffer was lost. missing receives the wanted channels the mesh cannot supply. The result is null
// without indices or a device.
VBO* Mesh::GetSharedVBO(uint32_t wanted, uint32_t& missing)
{
    missing = 0;
    GfxDevice* device = GetGfxDevicePtr();
    if (GetIndexCount() == 0 || device == nullptr)
        return nullptr;
    if (m_VBO == nullptr)
        m_VBO = device->CreateVBO();
    if (m_VBO == nullptr)
        return nullptr;
    const uint32_t w = wanted != 0 ? wanted & kShaderChannelsAll : uint32_t(kShaderChannelMaskVertex);
    // Has to come before the available channels are read: it may add some, and it then marks the
    // vertices dirty so that the early return below is not taken.
    SynthesizeRequestedChannels(w);
    // The uploaded set only grows here. If one caller wants normals and another UVs, the second
    // request uploads both, and from then on either is served without a new upload.
    const uint32_t u = m_UploadedChannels | w;
    if (!m_VerticesDirty && !m_IndicesDirty && u == m_UploadedChannels && !m_VBO->IsVertexBufferLost())
    {
        missing = m_LastMissingChannels & w;
        return m_VBO;
    }
    const uint32_t available = GetAvailableChannels();
    const uint32_t present = u & available;
    if (m_VerticesDirty || u != m_UploadedChannels || m_VBO->IsVertexBufferLost())
    {
        std::vector<uint8_t> packed;
        PackVertices(present, packed);
        VertexBufferData data;
        data.buffer = packed.data();
        data.channelMask = present;
        data.vertexCount = GetVertexCount();
        m_VBO->UpdateVertexData(data);
    }
    if (m_IndicesDirty || m_VBO->IsVertexBufferLost())
    {
        IndexBufferData indices;
        indices.indices = GetIndexBuffer();
        indices.count = GetIndexCount();
        m_VBO->UpdateIndexData(indices);
    }
    // Channels the mesh lacks are recorded as well. Otherwise a request for one would look new
    // each time and upload the vertices again.
    m_UploadedChannels = u;
    m_VerticesDirty = m_IndicesDirty = false;
    m_LastMissingChannels = u & ~available;
    missing = m_LastMissingChannels & w;
    return m_VBO;
}

// Gives the mesh default colours and a second UV set when a caller wants them; other absent
// channels are not made up and are reported as missing.
void Mesh::SynthesizeRequestedChannels(uint32_t channels)
{
    const uint32_t added = channels & (kShaderChannelMaskColor | kShaderChannelMaskTexCoord1) & ~GetAvailableChannels();
    if (added == 0 || GetVertexCount() == 0)
        return;
    // The geometry stays as it is, so the mesh's users hear nothing.
    m_VertexData.Resize(GetVertexCount(), GetAvailableChannels() | added);
    FillDefaultChannels(0, GetVertexCount(), added);
    m_VerticesDirty = true;
}

// Drops what is derived from the skin. The highest bone index goes back to -1, a value no valid
// index has.
void Mesh::ResetCaches()
{
    m_CachedBonesAABB.clear();
    m_CachedSkin2.clear();
    m_CachedSkin1.clear();
    m_MaxBoneIndex = -1;
}

void Mesh::NotifyUsers(const MessageIdentifier& message)
{
    // A user may leave the list while it hears the message.
    for (List<Object>::iterator i = m_ObjectUsers.begin(); i != m_ObjectUsers.end();)
    {
        Object* user = i->GetData();
        // Steps on before the message is sent, so that a user can unlink its own node without
        // breaking the loop.
        ++i;
        MessageData data;
        SendMessageToObject(*user, message, data);
    }
}

// The next position lies one channel stride further on, which need not be the size of a Vector3f.
// Resizing the vertex data can leave the pointer dangling.
const Vector3f* Mesh::GetVertexPositions() const
{
    return reinterpret_cast<const Vector3f*>(m_VertexData.GetChannelBegin(kShaderChannelVertex));
}

// Copies a channel out of the interleaved data into a tight array, empty when the channel is
// absent. T may be a part of an element: tangents of 16 bytes read as floats give four values per
// vertex, so 100 vertices fill 400.
template<class T>
void Mesh::CopyChannel(int channel, std::vector<T>& out) const
{
    out.clear();
    if (!m_VertexData.HasChannel(channel))
        return;
    const size_t elementSize = size_t(GetVertexChannelSize(channel));
    out.resize(size_t(GetVertexCount()) * (elementSize / sizeof(T)));
    CopyStrided(m_VertexData.GetChannelBegin(channel), size_t(m_VertexData.GetChannelStride(channel)), elementSize,
                GetVertexCount(), out.data());
}

void Mesh::GetVertices(std::vector<Vector3f>& out) const { CopyChannel(kShaderChannelVertex, out); }
void Mesh::GetNormals(std::vector<Vector3f>& out) const { CopyChannel(kShaderChannelNormal, out); }
void Mesh::GetTangents(std::vector<float>& out) const { CopyChannel(kShaderChannelTangent, out); }
void Mesh::GetUv(int set, std::vector<float>& out) const
{
    CopyChannel(set == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1, out);
}
void Mesh::GetColors32(std::vector<ColorRGBA32>& out) const { CopyChannel(kShaderChannelColor, out); }

void Mesh::GetColors(std::vector<ColorRGBAf>& out) const
{
    std::vector<ColorRGBA32> bytes;
    GetColors32(bytes);
    out.resize(bytes.size());
    std::transform(bytes.begin(), bytes.end(), out.begin(), [](const ColorRGBA32& c) { return c.ToColorRGBAf(); });
}

// The shared path of the channel setters: write receives the channel's start and stride once the
// count is known to match. With null data or a count of 0 nothing is written, yet the call
// succeeds and users are notified.
template<class Write>
bool Mesh::WriteChannel(int channel, const char* messageName, bool hasData, uint32_t count, Write write)
{
    const uint32_t bit = 1u << channel;
    if (hasData && count != 0)
    {
        if (count != GetVertexCount())
        {
            ErrorStringAt(OutOfBoundsMessage(messageName), kMeshFile, __LINE__, GetInstanceID());
            return false;
        }
        // The channel is added before its address is taken, because a resize may move the vertex
        // data.
        if (!m_VertexData.HasChannel(channel))
            FormatVertices(GetAvailableChannels() | bit);
        write(m_VertexData.GetChannelBegin(channel), size_t(m_VertexData.GetChannelStride(channel)));
    }
    SetChannelsDirty(bit, false);
    return true;
}

// data is tightly packed and count is in vertices, not floats: 10 tangents are 40 floats.
template<class T>
bool Mesh::SetChannel(int channel, const char* messageName, const T* data, uint32_t count)
{
    const size_t size = size_t(GetVertexChannelSize(channel));
    const uint8_t* from = reinterpret_cast<const uint8_t*>(data);
    return WriteChannel(channel, messageName, data != nullptr, count,
                        [&](uint8_t* to, size_t stride) { CopyStrided(size, to, stride, from, size, count); });
}

bool Mesh::SetNormals(const Vector3f* data, uint32_t count)
{
    return SetChannel(kShaderChannelNormal, "normals", data, count);
}
bool Mesh::SetTangents(const float* data, uint32_t count)
{
    return SetChannel(kShaderChannelTangent, "tangents", data, count);
}
bool Mesh::SetUv(int set, const float* data, uint32_t count)
{
    return set == 0 ? SetChannel(kShaderChannelTexCoord0, "uv", data, count)
                    : SetChannel(kShaderChannelTexCoord1, "uv2", data, count);
}
bool Mesh::SetColors32(const ColorRGBA32* data, uint32_t count)
{
    return SetChannel(kShaderChannelColor, "colors", data, count);
}

bool Mesh::SetColors(const ColorRGBAf* data, uint32_t count)
{
    // Converted on the way into the channel: a mesh re-tinted every frame allocates nothing.
    return WriteChannel(kShaderChannelColor, "colors", data != nullptr, count, [&](uint8_t* to, size_t stride) {
        for (uint32_t v = 0; v < count; ++v)
        {
            const ColorRGBA32 color(data[v]);
            std::memcpy(to + v * stride, &color, sizeof(color));
        }
    });
}

void Mesh::SetVertices(const Vector3f* data, uint32_t count)
{
    if (count > kMaxVertexCount)
    {
        ErrorStringAt("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", kMeshFile, __LINE__,
                      GetInstanceID());
        return;
    }
    const uint32_t oldCount = GetVertexCount();
    // Shrinking must not strand an index. If the highest index in use is 7, at least 8 vertices
    // have to stay; the triangles must be replaced before going lower.
    if (count < oldCount && AnyIndexAtOrAbove(GetIndexBuffer(), GetIndexCount(), count))
    {
        ErrorStringAt("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced "
                      "by the triangles array.",
                      kMeshFile, __LINE__, GetInstanceID());
        return;
    }
    if (count != oldCount)
    {
        ResizeVertices(count, GetAvailableChannels() | kShaderChannelMaskVertex);
        const uint32_t others = GetAvailableChannels() & ~uint32_t(kShaderChannelMaskVertex);
        // Vertices added at the end get default values in the other channels, while existing ones
        // keep theirs. From 5 to 8 vertices, 5, 6 and 7 are filled.
        if (count > oldCount && oldCount != 0 && others != 0)
            FillDefaultChannels(oldCount, count - oldCount, others);
    }
    uint8_t* to = m_VertexData.GetChannelBegin(kShaderChannelVertex);
    const int stride = m_VertexData.GetChannelStride(kShaderChannelVertex);
    for (uint32_t v = 0; v < std::min(count, GetVertexCount()); ++v)
        std::memcpy(to + size_t(v) * stride, &data[v], sizeof(Vector3f));
    SetChannelsDirty(kShaderChannelMaskVertex, false);
    // Writing the same number of vertices leaves the bounds as they were, so a caller that moves
    // vertices has to update them itself.
    if (count != oldCount)
        RecalculateBounds(true);
}

bool Mesh::SetBoneWeights(const BoneInfluence* data, uint32_t count)
{
    ResetCaches();
    if (count == 0)
    {
        m_Skin.clear();
        return true;
    }
    if (count != GetVertexCount())
    {
        ErrorStringAt("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                      "Mesh.vertices array.",
                      kMeshFile, __LINE__, GetInstanceID());
        return false;
    }
    m_Skin.assign(data, data + count);
    // No vertex channel and no index changed, so nothing is marked for upload; the call is there
    // to notify the users.
    SetChannelsDirty(0, false);
    m_CachedBonesAABB.clear();
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* data, uint32_t count) { m_BindPose.assign(data, data + count); }

// Replaces one sub-mesh's indices. The input checks all come before the first change, so input
// they reject leaves the mesh untouched. With the resize-only flag the slice is merely sized, and
// indices may be null.
bool Mesh::SetIndices(const void* indices, uint32_t count, uint32_t subMeshIndex, uint32_t flags)
{
    const bool resizeOnly = (flags & kIndicesResizeOnly) != 0;
    const bool strip = (flags & kIndicesStrip) != 0;
    if (count != 0 && indices == nullptr && !resizeOnly)
    {
        ErrorStringAt("failed setting triangles. triangles is NULL", kMeshFile, __LINE__, GetInstanceID());
        return false;
    }
    if (subMeshIndex >= GetSubMeshCount())
    {
        ErrorStringAt("Failed setting triangles. Submesh index is out of bounds.", kMeshFile, __LINE__,
                      GetInstanceID());
        return false;
    }
    if (!strip && count % 3 != 0)
    {
        ErrorStringAt("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                      kMeshFile, __LINE__, GetInstanceID());
        return false;
    }
    const bool source16 = (flags & kIndicesSource16Bit) != 0;
    // Resize-only is tested first, which keeps a null pointer from being read. Past this point the
    // 32-bit values are below the vertex count, so narrowing them to 16 bits loses nothing.
    if (!resizeOnly && (source16 ? AnyIndexAtOrAbove(static_cast<const uint16_t*>(indices), count, GetVertexCount())
                                 : AnyIndexAtOrAbove(static_cast<const uint32_t*>(indices), count, GetVertexCount())))
    {
        ErrorStringAt("Failed setting triangles. Some indices are referencing out of bounds vertices.", kMeshFile,
                      __LINE__, GetInstanceID());
        return false;
    }

    // The slice shrinks from its start and grows at its end; later sub-meshes move with it. Done in
    // place, so that filling sub-meshes one after another copies nothing before them.
    SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    const size_t sliceStart = subMesh.firstByte;
    const size_t oldBytes = size_t(subMesh.indexCount) * 2, newBytes = size_t(count) * 2;
    const size_t oldSize = m_IndexBuffer.size(), tailStart = sliceStart + oldBytes, tailBytes = oldSize - tailStart;
    if (newBytes < oldBytes)
    {
        uint8_t* bytes = m_IndexBuffer.data();
        // The slice must move before the tail, whose new place overlaps it. For a slice at byte 12
        // cut from 12 bytes to 6, bytes 18 to 23 move to 12, then the tail moves from 24 to 18.
        std::memmove(bytes + sliceStart, bytes + sliceStart + (oldBytes - newBytes), newBytes);
        std::memmove(bytes + sliceStart + newBytes, bytes + tailStart, tailBytes);
        m_IndexBuffer.resize_uninitialized(oldSize - (oldBytes - newBytes));
    }
    else if (newBytes > oldBytes)
    {
        if (!m_IndexBuffer.resize_uninitialized(oldSize + (newBytes - oldBytes)))
            return false;
        // Taken again after the resize, which may have moved the buffer. The tail is shifted
        // before the gap is zeroed, or its first bytes would be lost.
        uint8_t* bytes = m_IndexBuffer.data();
        std::memmove(bytes + sliceStart + newBytes, bytes + tailStart, tailBytes);
        std::memset(bytes + tailStart, 0, newBytes - oldBytes);
    }
    subMesh.indexCount = count;
    subMesh.isTriStrip = strip ? 2 : 0;
    // Each start follows from the one before it, so this must run in ascending order and after
    // indexCount is set.
    for (size_t k = subMeshIndex + 1; k < m_SubMeshes.size(); ++k)
        m_SubMeshes[k].firstByte = m_SubMeshes[k - 1].firstByte + 2 * m_SubMeshes[k - 1].indexCount;

    uint16_t* slice = reinterpret_cast<uint16_t*>(m_IndexBuffer.data() + sliceStart);
    if (!resizeOnly)
        for (uint32_t i = 0; i < count; ++i)
            slice[i] = source16 ? static_cast<const uint16_t*>(indices)[i]
                                : uint16_t(static_cast<const uint32_t*>(indices)[i]);
    // Strips are counted from their contents, so the indices have to be in place by now. A list of
    // 12 indices is simply 4 triangles.
    subMesh.triangleCount = strip ? CountStripTriangles(slice, count) : count / 3;
    // Takes the whole vertex range and the mesh's box without scanning the indices, so the mesh's
    // bounds must already be right.
    if (flags & kIndicesWholeMesh)
    {
        subMesh.firstVertex = 0;
        subMesh.vertexCount = GetVertexCount();
        subMesh.localAABB = m_LocalAABB;
    }
    else
    {
        RecalculateSubMeshVertexRange(subMeshIndex);
        RecalculateSubMeshBounds(subMeshIndex, true);
    }
    SetChannelsDirty(0, true);
    return true;
}

void Mesh::SetSubMeshCount(uint32_t count)
{
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
        return;
    }
    // Only sub-meshes appended recompute the bounds: a script's triangles set them to one each time.
    if (count == GetSubMeshCount())
        return;
    if (count < GetSubMeshCount())
    {
        // Sub-meshes lie back to back, so the start of the first one dropped is the end of those
        // kept. With starts 0, 12 and 30, cutting to two keeps 30 bytes.
        m_IndexBuffer.resize_uninitialized(m_SubMeshes[count].firstByte);
        m_SubMeshes.resize(count);
        return;
    }
    SubMesh appended;
    // Appended sub-meshes are empty and start at the buffer's end, which keeps the back-to-back
    // order.
    appended.firstByte = uint32_t(m_IndexBuffer.size());
    m_SubMeshes.resize(count, appended);
    RecalculateBounds(false);
}

// Call this after the data is complete, since users are notified before it returns. Changed
// positions or indices also make the collision meshes stale and drop the cached bone boxes; other
// channels leave both alone.
void Mesh::SetChannelsDirty(uint32_t channels, bool indicesChanged)
{
    m_VerticesDirty |= channels != 0;
    m_IndicesDirty |= indicesChanged;
    if (indicesChanged)
        ++m_IndexVersion;
    if ((channels & kShaderChannelMaskVertex) || indicesChanged)
    {
        m_CollisionMesh.MarkStale();
        m_CachedBonesAABB.clear();
    }
    NotifyUsers(kDidModifyMesh);
}

// Sends its own message rather than the one for changed geometry, and leaves the sub-meshes' boxes
// alone.
void Mesh::SetBounds(const AABB& aabb)
{
    m_LocalAABB = aabb;
    NotifyUsers(kDidModifyBounds);
}

// Returns the channels that were not there before, whose values the caller has to supply. A
// non-empty skin is resized along with the vertices. Neither the dirty flags nor the users are
// touched, so callers follow up with SetChannelsDirty where needed.
uint32_t Mesh::ResizeVertices(uint32_t count, uint32_t channels, const StreamInfo* sourceStreams)
{
    const uint32_t added = channels & ~GetAvailableChannels();
    if (count != GetVertexCount() || channels != GetAvailableChannels())
    {
        m_VertexData.Resize(count, channels, sourceStreams);
        if (!m_Skin.empty())
            m_Skin.resize(count, BoneInfluence {});
    }
    return added;
}

// When something is added, the layout becomes exactly the given set, so channels to be kept must
// be included, as WriteChannel does. When nothing is new the layout stays, even if fewer channels
// are given.
uint32_t Mesh::FormatVertices(uint32_t channels)
{
    const uint32_t added = channels & ~GetAvailableChannels();
    if (added == 0)
        return 0;
    m_VertexData.Resize(GetVertexCount(), channels);
    NotifyUsers(kDidModifyMesh);
    return added;
}

void Mesh::Clear(bool keepVertexLayout)
{
    // Read before the vertex data goes, so that the channels being emptied can still be marked
    // dirty at the end.
    const uint32_t oldChannels = GetAvailableChannels();
    m_SubMeshes.assign(1, SubMesh());
    m_IndexBuffer.clear();
    if (GetVertexCount() != 0)
    {
        if (keepVertexLayout)
            ResizeVertices(0, oldChannels);
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    ResetCaches();
    SetChannelsDirty(oldChannels, true);
}

// Tests loaded data before anything relies on it, from the layout up to the skin; error names the
// first failure. Later steps build on earlier ones, so their order matters.
bool Mesh::CheckLoadedData(std::string& error) const
{
    if (!m_VertexData.CheckLoadedLayout(error))
        return false;
    const uint32_t vertexCount = GetVertexCount();
    if (vertexCount != 0 && !m_VertexData.HasChannel(kShaderChannelVertex))
    {
        error = "its vertices have no positions";
        return false;
    }
    if (vertexCount > kMaxVertexCount)
    {
        error = "it has more vertices than 16-bit indices can address";
        return false;
    }
    if (m_IndexBuffer.size() % 2 != 0)
    {
        error = "its index buffer holds an odd number of bytes";
        return false;
    }
    if (AnyIndexAtOrAbove(GetIndexBuffer(), GetIndexCount(), vertexCount))
    {
        error = "an index refers to a vertex it does not have";
        return false;
    }
    // Counted in 64 bits, as a start of 0xFFFFFFF0 plus 32 bytes would wrap round to 16 in 32 bits
    // and seem to fit.
    uint64_t expectedStart = 0;
    for (const SubMesh& s : m_SubMeshes)
    {
        const uint64_t end = uint64_t(s.firstByte) + 2 * uint64_t(s.indexCount);
        const bool rangeFits = s.firstByte == expectedStart && end <= m_IndexBuffer.size();
        if (!rangeFits || (s.indexCount != 0 && uint64_t(s.firstVertex) + s.vertexCount > vertexCount))
        {
            error = "a sub-mesh lies outside its index buffer or vertices";
            return false;
        }
        // Formed only after the range test above, so counting a strip stays within the buffer.
        const uint16_t* indices = GetIndexBuffer() + s.firstByte / 2;
        const uint32_t triangles = s.isTriStrip ? CountStripTriangles(indices, s.indexCount) : s.indexCount / 3;
        if ((!s.isTriStrip && s.indexCount % 3 != 0) || s.triangleCount != triangles)
        {
            error = "a sub-mesh's triangle count does not match its indices";
            return false;
        }
        expectedStart = end;
    }
    if (!m_Skin.empty())
    {
        if (m_Skin.size() != vertexCount)
        {
            error = "its bone weights do not match its vertices";
            return false;
        }
        // All four indices are tested, even those with weight 0, so an unused slot must still name
        // an existing bone.
        for (const BoneInfluence& influence : m_Skin)
            for (int32_t bone : influence.boneIndex)
                if (bone < 0 || size_t(bone) >= m_BindPose.size())
                {
                    error = "a bone index names a bone it does not have";
                    return false;
                }
    }
    return true;
}

template<class TransferFunction>
void SubMesh::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(firstByte, "firstByte");
    transfer.Transfer(indexCount, "indexCount");
    transfer.Transfer(isTriStrip, "isTriStrip");
    transfer.Transfer(triangleCount, "triangleCount");
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(localAABB, "localAABB");
}

template<class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(6);
    transfer.Transfer(m_SubMeshes, "m_SubMeshes");
    transfer.Transfer(m_MeshCompression, "m_MeshCompression");
    transfer.Align();

    // A compressed mesh keeps only its bind poses in the plain fields; the rest travels packed.
    CompressedMesh compressed;
    // Passes that neither read nor write data take the plain branch, so they walk the real fields.
    const bool packed = m_MeshCompression != 0 && (TransferFunction::IsWriting() || TransferFunction::IsReading());
    if (packed)
    {
        // Empty placeholders keep the field names and order the same as in the plain branch; the
        // bind poses below are the real ones.
        dynamic_array<uint8_t> indices(kMemGeometry);
        std::vector<BoneInfluence> skin;
        VertexData vertices;
        if constexpr (TransferFunction::IsWriting())
            compressed.Compress(*this, m_MeshCompression);
        transfer.Transfer(indices, "m_IndexBuffer");
        transfer.Transfer(skin, "m_Skin");
        transfer.Transfer(m_BindPose, "m_BindPose");
        transfer.Transfer(vertices, "m_VertexData");
    }
    else
    {
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer");
        transfer.Transfer(m_Skin, "m_Skin");
        transfer.Transfer(m_BindPose, "m_BindPose");
        transfer.Transfer(m_VertexData, "m_VertexData");
    }
    transfer.Align();
    transfer.Transfer(compressed, "m_CompressedMesh");
    transfer.Transfer(m_LocalAABB, "m_LocalAABB");
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags");

    if constexpr (TransferFunction::IsReading())
    {
        std::string error;
        // Decompress runs first, so that the checks see the rebuilt mesh. If it fails, they are
        // skipped and its reason stays in error.
        const bool usable = (!packed || compressed.Decompress(*this, error)) && CheckLoadedData(error);
        if (!usable)
        {
            ErrorStringAt("Mesh '" + GetName() + "' is damaged and loads empty: " + error + ".", kMeshFile, __LINE__,
                          GetInstanceID());
            // Emptied completely, as a failure can leave the mesh partly filled, with indices or
            // bones that are out of range.
            LoadEmpty();
        }
        ResetCaches();
    }
}
