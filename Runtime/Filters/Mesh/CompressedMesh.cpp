/*
 * Packs a mesh's channels, indices and skin into bit vectors of reduced precision and rebuilds the
 * mesh from them. Compress reads the channels through their strides and fills one packed vector
 * per kind of data. Decompress checks the counts against one another, derives the vertex layout
 * from which vectors hold items, then unpacks straight into the mesh's fields. Both sides must
 * agree on item order and on the 31 weight steps, because the skin stream has no markers for where
 * a vertex ends.
 */
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    const int kPositionBits = 20;
    const int kUVBits = 16;
    const int kNormalBits = 8;
    // Weights are whole steps of 1/31, and a vertex is complete when its steps reach 31. Another
    // value here would make stored skins decode wrongly.
    const int kWeightSteps = 31;
    // More items than any mesh of 65,535 vertices holds; a zero-width vector stores none of its
    // bytes, so only this keeps a file from asking for unbounded memory.
    const uint32_t kMaxItems = 1u << 24;

    // Rebuilds the third component of a unit vector from x, y and the sign of z.
    Vector3f FromTwoComponents(float x, float y, bool positiveZ)
    {
        // For x = 0.6, y = 0 this gives 0.64, so z is 0.8, or -0.8 with the sign flag clear.
        // Rounding can push the squares past 1, as with 0.8 and 0.8; a square root would then give
        // NaN, so z stays 0 and x, y are scaled back to unit length.
        const float zz = 1.0F - x * x - y * y;
        Vector3f v(x, y, 0.0F);
        if (zz >= 0.0F)
            v.z = std::sqrt(zz);
        else
            v = Normalize(v);
        if (!positiveZ)
            v.z = -v.z;
        return v;
    }
}

// The level is ignored. A channel the mesh lacks adds nothing to its vector, and an empty vector
// is how Decompress tells that the channel is absent.
void CompressedMesh::Compress(const Mesh& mesh, int)
{
    const VertexData& data = mesh.GetVertexData();
    const int count = int(mesh.GetVertexCount());
    auto channel = [&](int c) { return reinterpret_cast<const float*>(data.GetChannelBegin(c)); };
    auto stride = [&](int c) { return size_t(data.GetChannelStride(c)); };

    if (data.HasChannel(kShaderChannelVertex))
        m_Vertices.PackFloats(channel(kShaderChannelVertex), 3, stride(kShaderChannelVertex), count, kPositionBits,
                              false);
    m_Triangles.PackInts(mesh.GetIndexBuffer(), mesh.GetIndexCount());

    if (data.HasChannel(kShaderChannelTexCoord0))
    {
        if (data.HasChannel(kShaderChannelTexCoord1))
        {
            // The whole first set is followed by the whole second one: with 100 vertices the
            // second starts at float 200. Decompress relies on that offset and tells two sets from
            // one by the item count, 400 against 200.
            std::vector<float> both;
            both.reserve(size_t(count) * 4);
            for (int c : { kShaderChannelTexCoord0, kShaderChannelTexCoord1 })
                for (int v = 0; v < count; ++v)
                {
                    const float* uv = reinterpret_cast<const float*>(data.GetChannelBegin(c) + stride(c) * v);
                    both.insert(both.end(), uv, uv + 2);
                }
            m_UV.PackFloats(both.data(), 2, 2 * sizeof(float), 2 * count, kUVBits, true);
        }
        else
            m_UV.PackFloats(channel(kShaderChannelTexCoord0), 2, stride(kShaderChannelTexCoord0), count, kUVBits, true);
    }
    else if (data.HasChannel(kShaderChannelTexCoord1))
        ErrorStringAt("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs "
                      "will be dropped.",
                      "Runtime/Filters/Mesh/CompressedMesh", __LINE__, mesh.GetInstanceID());

    std::vector<uint32_t> signs;
    if (data.HasChannel(kShaderChannelNormal))
    {
        // Two of the three components are packed; of z only the sign is kept, one integer per
        // vertex. A z of exactly 0 is stored like a negative one.
        m_Normals.PackFloats(channel(kShaderChannelNormal), 2, stride(kShaderChannelNormal), count, kNormalBits, false);
        for (int v = 0; v < count; ++v)
            signs.push_back(channel(kShaderChannelNormal)[stride(kShaderChannelNormal) / 4 * v + 2] > 0.0F ? 1 : 0);
        m_NormalSigns.PackInts(signs.data(), signs.size());
    }
    if (data.HasChannel(kShaderChannelTangent))
    {
        m_Tangents.PackFloats(channel(kShaderChannelTangent), 2, stride(kShaderChannelTangent), count, kNormalBits,
                              false);
        signs.clear();
        for (int v = 0; v < count; ++v)
        {
            const float* t = channel(kShaderChannelTangent) + stride(kShaderChannelTangent) / 4 * v;
            // Two flags per vertex in this order: the sign of z, needed to rebuild the direction,
            // and the sign of w, which comes back as exactly 1 or -1.
            signs.push_back(t[2] > 0.0F ? 1 : 0);
            signs.push_back(t[3] > 0.0F ? 1 : 0);
        }
        m_TangentSigns.PackInts(signs.data(), signs.size());
    }
    if (data.HasChannel(kShaderChannelColor))
    {
        std::vector<uint32_t> colors(static_cast<size_t>(count));
        for (int v = 0; v < count; ++v)
            std::memcpy(&colors[v], data.GetChannelBegin(kShaderChannelColor) + stride(kShaderChannelColor) * v, 4);
        m_Colors.PackInts(colors.data(), colors.size());
    }

    // Up to three weights in 31 steps per vertex; a fourth is implied by what the three leave.
    std::vector<uint32_t> weights, bones;
    for (const BoneInfluence& influence : mesh.GetSkin())
    {
        // Index of the last non-zero weight. Zero weights before it are still written so that the
        // slots keep their places: 0.5, 0, 0.5 gives 2 and three entries.
        const int used = influence.weight[3] != 0.0F   ? 3
                         : influence.weight[2] != 0.0F ? 2
                         : influence.weight[1] != 0.0F ? 1
                                                       : 0;
        int sum = 0, emitted = 0;
        // Stops once 31 steps are used: the reader ends the vertex there and would take a further
        // entry as the next vertex's first.
        for (int l = 0; l <= used && l <= 2 && sum <= kWeightSteps - 1; ++l, ++emitted)
        {
            const float w = influence.weight[l] > 0.0F ? std::min(influence.weight[l], 1.0F) : 0.0F;
            const int q = int(w * float(kWeightSteps));
            weights.push_back(uint32_t(q));
            bones.push_back(uint32_t(influence.boneIndex[l]));
            sum += q;
        }
        // Three entries that fall short leave the rest to the fourth bone, so just its index is
        // stored. With fewer entries the last one takes the rest: 0.5 and 0.5 become 15 and 15,
        // then 15 and 16. Left at 30, the reader would run on into the next vertex's entries. A
        // vertex without weights ends up wholly on its first bone.
        if (emitted == 3 && sum <= kWeightSteps - 1)
            bones.push_back(uint32_t(influence.boneIndex[3]));
        else if (emitted < 3 && sum <= kWeightSteps - 1)
            weights.back() += uint32_t(kWeightSteps - sum);
    }
    m_Weights.PackInts(weights.data(), weights.size());
    m_BoneIndices.PackInts(bones.data(), bones.size());
}

// Runs before Decompress sizes or writes anything. The skin is not compared with the vertex count
// here, as a vertex takes one to three weights; the unpacking loop watches those bounds itself.
bool CompressedMesh::CheckCounts(uint32_t vertexCount, std::string& error) const
{
    const PackedFloatVector* floats[] = { &m_Vertices, &m_UV, &m_BindPoses, &m_Normals, &m_Tangents };
    const PackedIntVector* ints[] = { &m_Weights,     &m_NormalSigns, &m_TangentSigns,
                                      &m_BoneIndices, &m_Triangles,   &m_Colors };
    bool consistent = true;
    for (const PackedFloatVector* v : floats)
        consistent = consistent && v->IsConsistent() && v->GetNumItems() <= kMaxItems;
    for (const PackedIntVector* v : ints)
        consistent = consistent && v->IsConsistent() && v->GetNumItems() <= kMaxItems;
    if (!consistent)
    {
        error = "a packed vector holds more items than its bytes";
        return false;
    }
    const uint32_t uv = m_UV.GetNumItems();
    // Indices wider than 16 bits would not fit the buffer they are unpacked into. With 100
    // vertices the UV items may be 0, 200 or 400. Sign vectors may be longer than needed but not
    // shorter, because they are indexed by vertex.
    const bool fits =
        m_Vertices.GetNumItems() % 3 == 0 && vertexCount <= Mesh::kMaxVertexCount && m_Triangles.GetBitSize() <= 16 &&
        (uv == 0 || uv == 2 * vertexCount || uv == 4 * vertexCount) &&
        (m_Normals.GetNumItems() == 0 ||
         (m_Normals.GetNumItems() == 2 * vertexCount && m_NormalSigns.GetNumItems() >= vertexCount)) &&
        (m_Tangents.GetNumItems() == 0 ||
         (m_Tangents.GetNumItems() == 2 * vertexCount && m_TangentSigns.GetNumItems() >= 2 * vertexCount)) &&
        (m_Colors.GetNumItems() == 0 || m_Colors.GetNumItems() == vertexCount) && m_BindPoses.GetNumItems() % 16 == 0;
    if (!fits)
        error = "its packed vertex counts do not agree";
    return fits;
}

bool CompressedMesh::Decompress(Mesh& mesh, std::string& error) const
{
    const uint32_t count = m_Vertices.GetNumItems() / 3;
    if (!CheckCounts(count, error))
        return false;

    mesh.m_IndexBuffer.resize_uninitialized(size_t(m_Triangles.GetNumItems()) * 2);
    m_Triangles.UnpackInts(reinterpret_cast<uint16_t*>(mesh.m_IndexBuffer.data()));

    uint32_t channels = 0;
    channels |= count != 0 ? kShaderChannelMaskVertex : 0u;
    channels |= m_Normals.GetNumItems() != 0 ? kShaderChannelMaskNormal : 0u;
    channels |= m_UV.GetNumItems() != 0 ? kShaderChannelMaskTexCoord0 : 0u;
    // An empty mesh has 0 UV items, and 4 * 0 is 0 as well, so without the count test it would
    // gain a second UV set.
    channels |= count != 0 && m_UV.GetNumItems() == 4 * count ? kShaderChannelMaskTexCoord1 : 0u;
    channels |= m_Tangents.GetNumItems() != 0 ? kShaderChannelMaskTangent : 0u;
    channels |= m_Colors.GetNumItems() != 0 ? kShaderChannelMaskColor : 0u;
    // Cleared first, because ResizeVertices would otherwise resize the old skin along with the
    // vertices.
    mesh.m_Skin.clear();
    mesh.ResizeVertices(count, channels);
    const VertexData& data = mesh.m_VertexData;
    auto out = [&](int c) { return reinterpret_cast<float*>(data.GetChannelBegin(c)); };
    auto stride = [&](int c) { return size_t(data.GetChannelStride(c)); };

    if (count == 0)
        return true;
    m_Vertices.UnpackFloats(out(kShaderChannelVertex), 3, stride(kShaderChannelVertex), 0, int(count));
    if (channels & kShaderChannelMaskTexCoord0)
        m_UV.UnpackFloats(out(kShaderChannelTexCoord0), 2, stride(kShaderChannelTexCoord0), 0, int(count));
    if (channels & kShaderChannelMaskTexCoord1)
        m_UV.UnpackFloats(out(kShaderChannelTexCoord1), 2, stride(kShaderChannelTexCoord1), 2 * count, int(count));
    // Compress leaves this vector empty, since Mesh transfers the bind poses in a plain field;
    // matrices stored here replace what that field brought in.
    if (m_BindPoses.GetNumItems() != 0)
    {
        mesh.m_BindPose.resize(m_BindPoses.GetNumItems() / 16);
        m_BindPoses.UnpackFloats(mesh.m_BindPose.data()->GetPtr(), 16, sizeof(Matrix4x4f), 0,
                                 int(mesh.m_BindPose.size()));
    }

    std::vector<float> xy(size_t(count) * 2);
    std::vector<uint32_t> signs(size_t(count) * 2);
    if (channels & kShaderChannelMaskNormal)
    {
        m_Normals.UnpackFloats(xy.data(), 2, 2 * sizeof(float), 0, int(count));
        // Unpacking writes as many values as the vector holds, which may be more than one per
        // vertex, so the buffer takes the vector's own size.
        signs.resize(m_NormalSigns.GetNumItems());
        m_NormalSigns.UnpackInts(signs.data());
        for (uint32_t v = 0; v < count; ++v)
        {
            const Vector3f n = FromTwoComponents(xy[2 * v], xy[2 * v + 1], signs[v] != 0);
            std::memcpy(out(kShaderChannelNormal) + stride(kShaderChannelNormal) / 4 * v, &n, sizeof(n));
        }
    }
    if (channels & kShaderChannelMaskTangent)
    {
        m_Tangents.UnpackFloats(xy.data(), 2, 2 * sizeof(float), 0, int(count));
        signs.resize(m_TangentSigns.GetNumItems());
        m_TangentSigns.UnpackInts(signs.data());
        for (uint32_t v = 0; v < count; ++v)
        {
            const Vector3f t = FromTwoComponents(xy[2 * v], xy[2 * v + 1], signs[2 * v] != 0);
            const float tangent[4] = { t.x, t.y, t.z, signs[2 * v + 1] != 0 ? 1.0F : -1.0F };
            std::memcpy(out(kShaderChannelTangent) + stride(kShaderChannelTangent) / 4 * v, tangent, sizeof(tangent));
        }
    }
    if (channels & kShaderChannelMaskColor)
    {
        std::vector<uint32_t> colors(count);
        m_Colors.UnpackInts(colors.data());
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(data.GetChannelBegin(kShaderChannelColor) + stride(kShaderChannelColor) * v, &colors[v], 4);
    }

    if (m_Weights.GetNumItems() == 0)
        return true;
    std::vector<uint32_t> weights(m_Weights.GetNumItems()), bones(m_BoneIndices.GetNumItems());
    m_Weights.UnpackInts(weights.data());
    m_BoneIndices.UnpackInts(bones.data());
    mesh.m_Skin.assign(count, BoneInfluence {});
    // slot and sum tell how far the current vertex has come. bone advances separately, because a
    // vertex with three weights may take a fourth bone index. Steps 15, 16 make one vertex with
    // two bones; 10, 10, 10 make one whose fourth bone gets 1/31.
    uint32_t vertex = 0, bone = 0;
    int slot = 0, sum = 0;
    for (uint32_t weight : weights)
    {
        if (vertex >= count || bone >= bones.size())
        {
            error = "its packed skin does not match its vertices";
            return false;
        }
        BoneInfluence& influence = mesh.m_Skin[vertex];
        influence.weight[slot] = float(weight) / float(kWeightSteps);
        influence.boneIndex[slot] = int32_t(bones[bone++]);
        sum += int(weight);
        ++slot;
        if (sum <= kWeightSteps - 1 && slot == 3)
        {
            if (bone >= bones.size())
            {
                error = "its packed skin does not match its vertices";
                return false;
            }
            influence.weight[3] = float(kWeightSteps - sum) / float(kWeightSteps);
            influence.boneIndex[3] = int32_t(bones[bone++]);
        }
        if (sum > kWeightSteps - 1 || slot == 3)
        {
            ++vertex;
            slot = 0;
            sum = 0;
        }
    }
    return true;
}
