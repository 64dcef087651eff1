/*
 * Derives data from a mesh's vertices, indices and skin: triangle lists, strips, vertex ranges,
 * bounds, normals, transformed copies and per-bone data. Index readers go through the sub-mesh
 * table, whose entries locate a piece of the shared 16-bit index buffer, and strips are unrolled
 * into triangles in AppendTriangles, on which the other triangle queries and the normals rest. The
 * bone queries fill their caches on first use and return the cached data afterwards. Methods that
 * alter bounds, normals or vertices then notify the mesh's users or mark the channels dirty.
 */
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/VertexNormals.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/Matrix3x3.h"
#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
    const char* const kMeshGeometryFile = "Runtime/Filters/Mesh/LodMesh";

    // An inverted box, with min above max, so the first point encapsulated becomes both corners.
    // Starting from zero would wrongly pull the origin into each box.
    MinMaxAABB EmptyMinMax()
    {
        const float inf = std::numeric_limits<float>::infinity();
        return MinMaxAABB(Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf));
    }
}

// Adds to the list without clearing it, which lets GetTriangles join all sub-meshes in one list.
// An index out of range logs an error and adds nothing.
void Mesh::AppendTriangles(TemporaryIndexContainer& list, uint32_t subMeshIndex) const
{
    if (subMeshIndex >= GetSubMeshCount())
    {
        ErrorStringAt("Failed getting triangles. Submesh index is out of bounds.", kMeshGeometryFile, __LINE__,
                      GetInstanceID());
        return;
    }
    const SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    // firstByte counts bytes while an index takes two, so a firstByte of 12 means starting at
    // element 6.
    const uint16_t* indices = GetIndexBuffer() + subMesh.firstByte / 2;
    if (!subMesh.isTriStrip)
    {
        list.insert(list.end(), indices, indices + subMesh.indexCount);
        return;
    }
    // Odd windows swap their first two indices, so every triangle keeps the first one's winding.
    for (uint32_t j = 0; j + 2 < subMesh.indexCount; ++j)
    {
        const int32_t a = indices[j], b = indices[j + 1], c = indices[j + 2];
        // A window with a repeated index has no area and is dropped. j still advances over it, so
        // the winding of later windows keeps following their place in the strip.
        if (a == b || b == c || a == c)
            continue;
        // The strip 5, 6, 7, 8 gives 5 6 7 for j = 0 and 7 6 8 for j = 1.
        const int32_t triangle[3] = { (j & 1) ? b : a, (j & 1) ? a : b, c };
        list.insert(list.end(), triangle, triangle + 3);
    }
}

void Mesh::GetTriangles(TemporaryIndexContainer& list, uint32_t subMesh) const
{
    list.clear();
    AppendTriangles(list, subMesh);
}

uint32_t Mesh::GetTriangles(TemporaryIndexContainer& list) const
{
    list.clear();
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
        AppendTriangles(list, s);
    return GetSubMeshCount();
}

// Turns triangle-list sub-meshes into strips one at a time. A sub-mesh that is already a strip, or
// that ConvertTrianglesToStrip declines, keeps its indices, so the mesh may end up with both
// kinds.
void Mesh::Optimize()
{
    RecalculateBounds(true);
    TemporaryIndexContainer triangles;
    std::vector<uint32_t> list, strip;
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
    {
        if (m_SubMeshes[s].isTriStrip)
            continue;
        GetTriangles(triangles, s);
        list.assign(triangles.begin(), triangles.end());
        if (ConvertTrianglesToStrip(list.data(), int(list.size()), strip))
            SetIndices(strip.data(), uint32_t(strip.size()), s, kIndicesStrip | kIndicesMarkCollisionStale);
    }
}

// A sub-mesh stored as a triangle list leaves the list empty without a message; an index out of
// range does log one.
void Mesh::GetStrip(TemporaryIndexContainer& list, uint32_t subMeshIndex) const
{
    list.clear();
    if (subMeshIndex >= GetSubMeshCount())
    {
        ErrorStringAt("Failed getting triangles. Submesh index is out of bounds.", kMeshGeometryFile, __LINE__,
                      GetInstanceID());
        return;
    }
    const SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    if (subMesh.isTriStrip)
    {
        const uint16_t* indices = GetIndexBuffer() + subMesh.firstByte / 2;
        list.assign(indices, indices + subMesh.indexCount);
    }
}

// Numbers triangles across all sub-meshes in order, leaving out the degenerate windows of strips.
// Each call unrolls the whole mesh, so a loop over many triangles is better served by
// GetTriangles.
bool Mesh::GetTriangle(uint32_t triangleIndex, uint32_t* indices) const
{
    TemporaryIndexContainer list;
    GetTriangles(list);
    // Triangle 2 needs nine entries in the list. The sum is done in size_t so that a huge index
    // does not wrap around in 32 bits and pass the test.
    if (3 * size_t(triangleIndex) + 3 > list.size())
        return false;
    for (int k = 0; k < 3; ++k)
        indices[k] = uint32_t(list[3 * size_t(triangleIndex) + k]);
    return true;
}

uint32_t Mesh::GetTotalTriangleCount() const
{
    uint32_t total = 0;
    for (const SubMesh& s : m_SubMeshes)
        total += s.triangleCount;
    return total;
}

void Mesh::RecalculateSubMeshVertexRange(uint32_t subMeshIndex)
{
    SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    // minmax_element returns the end for an empty range, which must not be dereferenced.
    if (subMesh.indexCount == 0)
    {
        subMesh.firstVertex = 0;
        subMesh.vertexCount = 0;
        return;
    }
    const uint16_t* indices = GetIndexBuffer() + subMesh.firstByte / 2;
    const auto range = std::minmax_element(indices, indices + subMesh.indexCount);
    subMesh.firstVertex = *range.first;
    // Indices 4, 9 and 6 give firstVertex 4 and vertexCount 6: the span counts vertices 5, 7 and 8
    // even though no index uses them.
    subMesh.vertexCount = uint32_t(*range.second) - *range.first + 1;
}

// Covers just the vertices that the sub-mesh's indices reach, whereas the whole mesh's box in
// RecalculateBounds also takes in vertices no triangle uses.
void Mesh::RecalculateSubMeshBounds(uint32_t subMeshIndex, bool notify)
{
    SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    const uint8_t* positions = m_VertexData.GetChannelBegin(kShaderChannelVertex);
    if (subMesh.indexCount == 0 || positions == nullptr)
        subMesh.localAABB = AABB::zero;
    else
    {
        const int stride = GetVertexPositionStride();
        const uint16_t* indices = GetIndexBuffer() + subMesh.firstByte / 2;
        MinMaxAABB box = EmptyMinMax();
        for (uint32_t i = 0; i < subMesh.indexCount; ++i)
            box.Encapsulate(LoadStridedVector3(positions, stride, indices[i]));
        subMesh.localAABB = box.ToAABB();
    }
    if (notify)
        NotifyUsers(kDidModifyBounds);
}

void Mesh::RecalculateBounds(bool notify)
{
    const uint8_t* positions = m_VertexData.GetChannelBegin(kShaderChannelVertex);
    if (GetVertexCount() == 0 || positions == nullptr)
        m_LocalAABB = AABB::zero;
    else
    {
        MinMaxAABB box = EmptyMinMax();
        for (uint32_t v = 0; v < GetVertexCount(); ++v)
            box.Encapsulate(LoadStridedVector3(positions, GetVertexPositionStride(), v));
        m_LocalAABB = box.ToAABB();
    }
    // Passes false so that users hear of the change once, below, and not once more for each
    // sub-mesh.
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
        RecalculateSubMeshBounds(s, false);
    if (notify)
        NotifyUsers(kDidModifyBounds);
}

void Mesh::RecalculateNormals()
{
    if (GetVertexCount() != 0 && m_VertexData.HasChannel(kShaderChannelVertex))
    {
        // Adds the normal channel if the mesh lacks it. This comes before the channel pointers are
        // fetched, because a new layout can move the vertex data.
        FormatVertices(GetAvailableChannels() | kShaderChannelMaskNormal);
        TemporaryIndexContainer triangles;
        // Takes the triangles of all sub-meshes together, so a vertex shared by two sub-meshes
        // gets its normal from the triangles of both.
        GetTriangles(triangles);
        CalculateNormals(m_VertexData.GetChannelBegin(kShaderChannelVertex), size_t(GetVertexPositionStride()),
                         triangles.data(), int(GetVertexCount()), int(triangles.size() / 3),
                         m_VertexData.GetChannelBegin(kShaderChannelNormal),
                         size_t(m_VertexData.GetChannelStride(kShaderChannelNormal)));
    }
    SetChannelsDirty(kShaderChannelMaskNormal, false);
}

// Writes defaults to vertices first up to but not including first + count, for those of the given
// channels that the mesh has: white for colour, a copy of the first texture coordinates for the
// second when present, zero otherwise.
void Mesh::FillDefaultChannels(uint32_t first, uint32_t count, uint32_t channels)
{
    // Elements are copied straight from this array, so no zero-filled channel may have an element
    // larger than 16 bytes.
    static const uint8_t kZeros[16] = {};
    static const uint8_t kWhite[4] = { 255, 255, 255, 255 };
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channels & (1u << c)) == 0 || !m_VertexData.HasChannel(c))
            continue;
        const bool copyUv = c == kShaderChannelTexCoord1 && m_VertexData.HasChannel(kShaderChannelTexCoord0);
        const uint8_t* value = c == kShaderChannelColor ? kWhite : kZeros;
        uint8_t* to = m_VertexData.GetChannelBegin(c);
        const int stride = m_VertexData.GetChannelStride(c);
        const uint8_t* uv = m_VertexData.GetChannelBegin(kShaderChannelTexCoord0);
        const int uvStride = m_VertexData.GetChannelStride(kShaderChannelTexCoord0);
        for (uint32_t v = first; v < first + count; ++v)
            std::memcpy(to + size_t(stride) * v, copyUv ? uv + size_t(uvStride) * v : value,
                        size_t(GetVertexChannelSize(c)));
    }
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    const VertexData& from = source.m_VertexData;
    const uint32_t count = source.GetVertexCount();
    ResizeVertices(count, source.GetAvailableChannels(), from.GetStreams());

    // Normals need the inverse transpose to stay perpendicular under a non-uniform scale. With
    // scale (2, 1, 1) the direction (1, 1, 0) becomes (0.5, 1, 0), about (0.45, 0.89, 0) after
    // normalising, where the plain matrix would tilt it the other way to (2, 1, 0).
    Matrix3x3f normalMatrix(matrix);
    normalMatrix.InvertTranspose();
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!from.HasChannel(c))
            continue;
        const uint8_t* in = from.GetChannelBegin(c);
        uint8_t* out = m_VertexData.GetChannelBegin(c);
        const int inStride = from.GetChannelStride(c), outStride = m_VertexData.GetChannelStride(c);
        for (uint32_t v = 0; v < count; ++v)
        {
            if (c == kShaderChannelVertex)
                StoreStridedVector3(out, outStride, v, matrix.MultiplyPoint3(LoadStridedVector3(in, inStride, v)));
            else if (c == kShaderChannelNormal || c == kShaderChannelTangent)
            {
                // A tangent's w is its handedness and is copied below with the rest of the element.
                std::memcpy(out + size_t(outStride) * v, in + size_t(inStride) * v, size_t(GetVertexChannelSize(c)));
                // Must follow the copy of the whole element: it replaces just x, y and z, and in
                // the reverse order the copy would put the untransformed direction back.
                StoreStridedVector3(out, outStride, v,
                                    NormalizeSafe(normalMatrix.MultiplyPoint3(LoadStridedVector3(in, inStride, v))));
            }
            else
                std::memcpy(out + size_t(outStride) * v, in + size_t(inStride) * v, size_t(GetVertexChannelSize(c)));
        }
    }
    m_IndexBuffer.resize_uninitialized(source.m_IndexBuffer.size());
    std::copy(source.m_IndexBuffer.begin(), source.m_IndexBuffer.end(), m_IndexBuffer.begin());
    m_SubMeshes = source.m_SubMeshes;
    m_Skin = source.m_Skin;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(source.GetAvailableChannels(), true);
    ResetCaches();
}

int Mesh::GetMaxBoneIndex()
{
    // -1 means not computed yet. A mesh without a skin yields 0, so the result does not tell
    // whether there are any bones.
    if (m_MaxBoneIndex == -1)
    {
        m_MaxBoneIndex = 0;
        for (const BoneInfluence& influence : m_Skin)
            for (int32_t bone : influence.boneIndex)
                m_MaxBoneIndex = std::max(m_MaxBoneIndex, int(bone));
    }
    return m_MaxBoneIndex;
}

// Returns null without a skin or for a count other than 1, 2 or 4. The element type depends on the
// count, and the pointer leads into the mesh's own vectors, so it lasts only until the skin or its
// caches change.
const void* Mesh::GetBoneWeights(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 4: return m_Skin.data();
    case 2:
        if (m_CachedSkin2.empty())
            for (const BoneInfluence& s : m_Skin)
            {
                // Dropping two influences leaves a sum below 1, so the rest are rescaled: weights
                // 0.5 and 0.3 become 0.625 and 0.375.
                const float sum = s.weight[0] + s.weight[1];
                m_CachedSkin2.push_back({ s.weight[0] / sum, s.weight[1] / sum, s.boneIndex[0], s.boneIndex[1] });
            }
        return m_CachedSkin2.data();
    case 1:
        if (m_CachedSkin1.empty())
            for (const BoneInfluence& s : m_Skin)
                m_CachedSkin1.push_back(s.boneIndex[0]);
        return m_CachedSkin1.data();
    default: return nullptr;
    }
}

const std::vector<MinMaxAABB>& Mesh::GetCachedBoneBounds()
{
    // The size serves as the built flag; a mesh without bind poses matches at once and returns the
    // empty vector.
    if (m_CachedBonesAABB.size() == m_BindPose.size())
        return m_CachedBonesAABB;
    // A bone that no vertex is weighted to keeps this inverted infinite box, so callers have to
    // recognise it before using the corners.
    m_CachedBonesAABB.assign(m_BindPose.size(), EmptyMinMax());
    const uint8_t* positions = m_VertexData.GetChannelBegin(kShaderChannelVertex);
    const uint32_t count = positions == nullptr ? 0 : std::min(GetVertexCount(), uint32_t(m_Skin.size()));
    for (uint32_t v = 0; v < count; ++v)
    {
        const Vector3f p = LoadStridedVector3(positions, GetVertexPositionStride(), v);
        for (int k = 0; k < 4; ++k)
        {
            const int32_t bone = m_Skin[v].boneIndex[k];
            // The bind pose takes the vertex into the bone's space, so the box can follow the
            // bone's animated matrix later. A vertex widens the box of each bone that has a
            // positive weight on it, however small.
            if (m_Skin[v].weight[k] > 0.0F && bone >= 0 && size_t(bone) < m_BindPose.size())
                m_CachedBonesAABB[bone].Encapsulate(m_BindPose[bone].MultiplyPoint3(p));
        }
    }
    return m_CachedBonesAABB;
}
