/*
 * Joins several meshes into one, by two routes. CombineMeshes does the whole job in one call: it
 * checks and measures the inputs, sizes the output once, then copies vertices, skin and indices
 * straight into the output's private buffers. The other route takes two calls in a fixed order:
 * CombineVertices builds the vertex channels, then CombineIndices builds one sub-mesh per record
 * and checks its offsets against the vertex count already in the output. Both routes write strips
 * only when the sub-meshes used are all strips, and otherwise fall back to triangle lists.
 * Channels that an input lacks are filled with fixed defaults.
 */
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/VertexNormals.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/Matrix3x3.h"
#include <algorithm>
#include <cstring>

namespace
{
    const char* const kMeshCombinerFile = "Runtime/Filters/Mesh/MeshCombiner";

    // Elements of a channel lie one stride apart: with a stride of 32, vertex 3 starts 96 bytes
    // after the channel's begin. memcpy makes no demand on alignment. The channel must exist, so
    // callers test HasChannel first.
    template<class T>
    T LoadElement(const VertexData& data, int channel, uint32_t vertex)
    {
        T value;
        std::memcpy(&value, data.GetChannelBegin(channel) + size_t(data.GetChannelStride(channel)) * vertex, sizeof(T));
        return value;
    }

    // The VertexData is const although its bytes change, because GetChannelBegin gives a writable
    // pointer even from a const object. T has to match the channel's element, as sizeof(T) bytes
    // are overwritten.
    template<class T>
    void StoreElement(const VertexData& data, int channel, uint32_t vertex, const T& value)
    {
        std::memcpy(data.GetChannelBegin(channel) + size_t(data.GetChannelStride(channel)) * vertex, &value, sizeof(T));
    }

    // Plain floats without padding, so a vector of these can be handed to SetTangents as one flat
    // float array.
    struct Float4
    {
        float v[4];
    };
    struct Float2
    {
        float v[2];
    };

    // Counts the triangles of a strip that have three different corners. The strip 0 1 2 2 3 holds
    // three windows, of which only 0 1 2 counts, so the result is 1. Writing i + 2 < count avoids
    // the unsigned wrap that count - 2 would give for a strip shorter than two.
    uint32_t NonDegenerateTriangles(const uint16_t* strip, size_t count)
    {
        uint32_t triangles = 0;
        for (size_t i = 0; i + 2 < count; ++i)
            triangles += (strip[i] != strip[i + 1] && strip[i + 1] != strip[i + 2] && strip[i] != strip[i + 2]) ? 1 : 0;
        return triangles;
    }

    // The upper 3x3 part with each column scaled to unit length, so normals turn but do not stretch.
    Matrix3x3f ColumnNormalized(const Matrix4x4f& m)
    {
        Matrix3x3f r(m);
        for (int column = 0; column < 3; ++column)
        {
            // Columns are the images of the axes, so a pure scale of 2, 3, 4 becomes the identity
            // and a rotation with scale keeps just the rotation. CombineVertices takes another
            // way, the inverse transpose.
            const Vector3f axis = NormalizeOrZero(Vector3f(r.Get(0, column), r.Get(1, column), r.Get(2, column)));
            for (int row = 0; row < 3; ++row)
                r.Get(row, column) = axis[row];
        }
        return r;
    }

    // The channels of one input written into the output's range [base, base + its vertex count).
    void CopyVertices(const Mesh& input, const VertexData& out, uint32_t base, const Matrix4x4f* matrix)
    {
        const VertexData& in = input.GetVertexData();
        const uint32_t count = input.GetVertexCount();
        const Matrix3x3f turn = matrix != nullptr ? ColumnNormalized(*matrix) : Matrix3x3f();
        // These stand in for missing tangents and colours. CombineVertices uses a different
        // default tangent, 0 0 1 0.
        static const Float4 kTangent = { { 1, 0, 0, 1 } };
        static const ColorRGBA32 kWhite(255, 255, 255, 255);
        for (uint32_t v = 0; v < count; ++v)
        {
            const Vector3f p = in.HasChannel(kShaderChannelVertex) ? LoadElement<Vector3f>(in, kShaderChannelVertex, v)
                                                                   : Vector3f::zero;
            StoreElement(out, kShaderChannelVertex, base + v, matrix != nullptr ? matrix->MultiplyPoint3(p) : p);
            if (out.HasChannel(kShaderChannelNormal))
            {
                Vector3f n = in.HasChannel(kShaderChannelNormal) ? LoadElement<Vector3f>(in, kShaderChannelNormal, v)
                                                                 : Vector3f(0, 1, 0);
                // Only a normal read from the input is turned; the default up vector is stored as
                // it is, whatever the matrix. Tangents follow the same rule.
                if (matrix != nullptr && in.HasChannel(kShaderChannelNormal))
                    n = turn.MultiplyPoint3(n);
                StoreElement(out, kShaderChannelNormal, base + v, n);
            }
            if (out.HasChannel(kShaderChannelTangent))
            {
                Float4 t =
                    in.HasChannel(kShaderChannelTangent) ? LoadElement<Float4>(in, kShaderChannelTangent, v) : kTangent;
                if (matrix != nullptr && in.HasChannel(kShaderChannelTangent))
                {
                    const Vector3f xyz = turn.MultiplyPoint3(Vector3f(t.v));
                    // The fourth component is no part of the direction, so it passes through
                    // unchanged.
                    t = Float4 { { xyz.x, xyz.y, xyz.z, t.v[3] } };
                }
                StoreElement(out, kShaderChannelTangent, base + v, t);
            }
            // A missing uv set becomes zeros here, and the second set is not taken from the first
            // as it is in CombineVertices.
            for (int c : { kShaderChannelTexCoord0, kShaderChannelTexCoord1 })
                if (out.HasChannel(c))
                    StoreElement(out, c, base + v, in.HasChannel(c) ? LoadElement<Float2>(in, c, v) : Float2 {});
            if (out.HasChannel(kShaderChannelColor))
                StoreElement(out, kShaderChannelColor, base + v,
                             in.HasChannel(kShaderChannelColor) ? LoadElement<ColorRGBA32>(in, kShaderChannelColor, v)
                                                                : kWhite);
        }
    }
}

// Combines one sub-mesh of each instance, skipping null meshes. All vertices of an input are
// copied, not just those its sub-mesh uses, and a mesh listed twice is copied twice. The index
// checks finish before Clear, so a refused call leaves the output's geometry as it was.
void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& output, bool mergeSubMeshes, bool useMatrices)
{
    output.ResetCaches();
    uint32_t channels = 0, vertexTotal = 0, bindPoseTotal = 0;
    size_t meshCount = 0, stripTotal = 0;
    bool skinned = false, allStrips = true;
    for (const CombineInstance& instance : instances)
    {
        if (instance.mesh == nullptr)
            continue;
        const Mesh& mesh = *instance.mesh;
        // The output is cleared before the inputs are copied, so an input that is also the output
        // would lose its data before it is read.
        if (&mesh == &output)
        {
            ErrorStringAt("Output mesh can't be the same as one of the input meshes!", kMeshCombinerFile, __LINE__);
            return;
        }
        // The output gets the union of the channels: one input with colours gives colours to the
        // whole result, white where the others have none.
        channels |= mesh.GetAvailableChannels();
        ++meshCount;
        vertexTotal += mesh.GetVertexCount();
        // A skin counts only together with bind poses, since its bone indices refer to them. The
        // copy loop below repeats this test and must stay in step with it.
        if (!mesh.GetSkin().empty() && !mesh.GetBindposes().empty())
        {
            skinned = true;
            bindPoseTotal += uint32_t(mesh.GetBindposes().size());
        }
        // After the first triangle list the strip total is no longer needed. The sub-mesh indices
        // skipped from here on are checked by the loop that gathers the lists.
        if (!allStrips)
            continue;
        if (instance.subMeshIndex < 0 || uint32_t(instance.subMeshIndex) >= mesh.GetSubMeshCount())
        {
            ErrorStringAt("Submesh index out of range: " + std::to_string(instance.subMeshIndex) + "!",
                          kMeshCombinerFile, __LINE__);
            return;
        }
        const SubMesh& subMesh = mesh.GetSubMesh(uint32_t(instance.subMeshIndex));
        if (!subMesh.isTriStrip)
            allStrips = false;
        else if (subMesh.indexCount != 0)
        {
            // Must match the joints written below, or the buffer would be the wrong size. Strips
            // of 5 and 4 indices take 5 + 3 + 4 = 12: the third joint index brings the second
            // strip to the even position 8. Empty strips get no joint in either place.
            if (stripTotal != 0)
                stripTotal += stripTotal % 2 == 1 ? 3 : 2;
            stripTotal += subMesh.indexCount;
        }
    }

    // Without all strips, every input becomes a triangle list.
    std::vector<Mesh::TemporaryIndexContainer> lists;
    size_t listTotal = 0;
    if (!allStrips)
        for (const CombineInstance& instance : instances)
        {
            if (instance.mesh == nullptr)
                continue;
            if (instance.subMeshIndex < 0 || uint32_t(instance.subMeshIndex) >= instance.mesh->GetSubMeshCount())
            {
                ErrorStringAt("Submesh index out of range!", kMeshCombinerFile, __LINE__);
                return;
            }
            // Lists are added for non-null meshes only, so they line up with instanceIndex, which
            // skips null meshes too.
            lists.emplace_back();
            instance.mesh->GetTriangles(lists.back(), uint32_t(instance.subMeshIndex));
            listTotal += lists.back().size();
        }

    output.Clear(true);
    output.m_SubMeshes.assign(mergeSubMeshes ? 1 : meshCount, SubMesh());
    output.ResizeVertices(vertexTotal, channels);
    const size_t indexTotal = allStrips ? stripTotal : listTotal;
    output.m_IndexBuffer.resize_initialized(indexTotal * 2);
    if (skinned)
    {
        // Vertices of inputs without a skin keep this zeroed influence, so the skin still has one
        // entry per output vertex.
        output.m_Skin.assign(vertexTotal, BoneInfluence {});
        output.m_BindPose.reserve(bindPoseTotal);
    }

    // Taken after the resize, which may move the buffer.
    uint16_t* indices = reinterpret_cast<uint16_t*>(output.m_IndexBuffer.data());
    size_t written = 0, instanceIndex = 0;
    uint32_t vertexBase = 0;
    for (const CombineInstance& instance : instances)
    {
        if (instance.mesh == nullptr)
            continue;
        const Mesh& mesh = *instance.mesh;
        CopyVertices(mesh, output.m_VertexData, vertexBase, useMatrices ? &instance.transform : nullptr);
        if (skinned && !mesh.GetSkin().empty() && !mesh.GetBindposes().empty())
        {
            // Bone indices move by the number of bind poses already appended. If the first input
            // brought 3, bone 1 of the second becomes 4. The base must therefore be read before
            // this input's own poses are inserted.
            const int32_t boneBase = int32_t(output.m_BindPose.size());
            for (uint32_t v = 0; v < mesh.GetVertexCount() && v < mesh.GetSkin().size(); ++v)
            {
                BoneInfluence influence = mesh.GetSkin()[v];
                for (int32_t& bone : influence.boneIndex)
                    bone += boneBase;
                output.m_Skin[vertexBase + v] = influence;
            }
            output.m_BindPose.insert(output.m_BindPose.end(), mesh.GetBindposes().begin(), mesh.GetBindposes().end());
        }

        SubMesh* subMesh = mergeSubMeshes ? nullptr : &output.m_SubMeshes[instanceIndex];
        if (allStrips)
        {
            const SubMesh& source = mesh.GetSubMesh(uint32_t(instance.subMeshIndex));
            // firstByte counts bytes and an index takes two, hence the halving.
            const uint16_t* strip = mesh.GetIndexBuffer() + source.firstByte / 2;
            if (written != 0 && source.indexCount != 0)
            {
                // A joint of degenerate triangles keeps the winding of the next strip.
                const bool odd = written % 2 == 1;
                const uint16_t last = indices[written - 1], first = uint16_t(strip[0] + vertexBase);
                indices[written++] = last;
                indices[written++] = first;
                if (odd)
                    indices[written++] = first;
            }
            // Set after the joint is written, so firstByte points at the strip itself and the
            // joint belongs to no sub-mesh. The vertex range covers the whole input, even where
            // the sub-mesh uses less of it.
            if (subMesh != nullptr)
                *subMesh = SubMesh { uint32_t(written * 2),
                                     source.indexCount,
                                     1,
                                     NonDegenerateTriangles(strip, source.indexCount),
                                     vertexBase,
                                     mesh.GetVertexCount(),
                                     AABB::zero };
            for (uint32_t i = 0; i < source.indexCount; ++i)
                indices[written++] = uint16_t(strip[i] + vertexBase);
        }
        else
        {
            const Mesh::TemporaryIndexContainer& list = lists[instanceIndex];
            if (subMesh != nullptr)
                *subMesh = SubMesh { uint32_t(written * 2),
                                     uint32_t(list.size()),
                                     0,
                                     uint32_t(list.size() / 3),
                                     vertexBase,
                                     mesh.GetVertexCount(),
                                     AABB::zero };
            for (int32_t index : list)
                indices[written++] = uint16_t(index + int32_t(vertexBase));
        }
        vertexBase += mesh.GetVertexCount();
        ++instanceIndex;
    }
    // The merged strip includes the joints in its index count, but their triangles repeat a corner
    // and so stay out of the triangle count.
    if (mergeSubMeshes)
        output.m_SubMeshes[0] =
            SubMesh { 0,
                      uint32_t(indexTotal),
                      allStrips ? 1u : 0u,
                      allStrips ? NonDegenerateTriangles(indices, indexTotal) : uint32_t(indexTotal / 3),
                      0,
                      vertexTotal,
                      AABB::zero };
    // The buffers were filled directly and not through the setters, so dropping the caches,
    // marking the channels and indices dirty and renewing the bounds has to happen here.
    output.ResetCaches();
    output.SetChannelsDirty(output.GetAvailableChannels(), true);
    output.RecalculateBounds(true);
}

// Gathers the transformed vertices of whole meshes in instance order. A mesh's vertices therefore
// start at the sum of the counts before it, which is the offset CombineIndices needs. Meshes must
// not be null.
void CombineVertices(const std::vector<MeshInstance>& instances, const std::string& name, Mesh& output)
{
    uint32_t channels = kShaderChannelMaskVertex, total = 0;
    for (const MeshInstance& instance : instances)
    {
        const float* lightmap = instance.lightmapTilingOffset;
        // A tiling of 1 1 with offset 0 0 changes nothing. Any other value needs a second uv set
        // in the output, even if no input has one.
        const bool lightmapped = lightmap[0] != 1 || lightmap[1] != 1 || lightmap[2] != 0 || lightmap[3] != 0;
        channels |= instance.mesh->GetAvailableChannels() & ~uint32_t(kShaderChannelMaskTexCoord1);
        if (instance.mesh->GetAvailableChannels() & kShaderChannelMaskTexCoord1 || lightmapped)
            channels |= kShaderChannelMaskTexCoord1;
        total += instance.mesh->GetVertexCount();
    }
    std::vector<Vector3f> positions, normals;
    std::vector<Float4> tangents;
    std::vector<Float2> uv, uv2;
    std::vector<ColorRGBA32> colors;
    for (const MeshInstance& instance : instances)
    {
        const VertexData& in = instance.mesh->GetVertexData();
        Matrix4x4f inverse, normalMatrix;
        instance.transform.InvertAffine3D(&inverse);
        // The inverse transpose keeps normals perpendicular under uneven scale. With x scaled by
        // 2, the normal 1 1 0 turns into 0.5 1 0 before it is normalized.
        normalMatrix = inverse.Transpose();
        const float* lightmap = instance.lightmapTilingOffset;
        const bool lightmapped = lightmap[0] != 1 || lightmap[1] != 1 || lightmap[2] != 0 || lightmap[3] != 0;
        // Each vertex adds one element to every wanted array, so an array ends up with either
        // total elements or none.
        for (uint32_t v = 0; v < instance.mesh->GetVertexCount(); ++v)
        {
            positions.push_back(instance.transform.MultiplyPoint3(
                in.HasChannel(kShaderChannelVertex) ? LoadElement<Vector3f>(in, kShaderChannelVertex, v)
                                                    : Vector3f::zero));
            if (channels & kShaderChannelMaskNormal)
                normals.push_back(in.HasChannel(kShaderChannelNormal)
                                      ? NormalizeOrZero(normalMatrix.MultiplyVector3(
                                            LoadElement<Vector3f>(in, kShaderChannelNormal, v)))
                                      : Vector3f(0, 1, 0));
            if (channels & kShaderChannelMaskTangent)
            {
                Float4 t = { { 0, 0, 1, 0 } };
                if (in.HasChannel(kShaderChannelTangent))
                {
                    t = LoadElement<Float4>(in, kShaderChannelTangent, v);
                    const Vector3f xyz = NormalizeOrZero(normalMatrix.MultiplyVector3(Vector3f(t.v)));
                    t = Float4 { { xyz.x, xyz.y, xyz.z, t.v[3] } };
                }
                tangents.push_back(t);
            }
            if (channels & kShaderChannelMaskTexCoord0)
                uv.push_back(in.HasChannel(kShaderChannelTexCoord0)
                                 ? LoadElement<Float2>(in, kShaderChannelTexCoord0, v)
                                 : Float2 {});
            if (channels & kShaderChannelMaskTexCoord1)
            {
                // Without a second uv set the first one serves as the source, and without either
                // the source is zero.
                const int source =
                    in.HasChannel(kShaderChannelTexCoord1) ? kShaderChannelTexCoord1 : kShaderChannelTexCoord0;
                Float2 t = in.HasChannel(source) ? LoadElement<Float2>(in, source, v) : Float2 {};
                // Tiling comes first, then offset: uv 0.5 0.5 with 0.25 0.25 0.5 0 gives 0.625
                // 0.125.
                if (lightmapped)
                    t = Float2 { { t.v[0] * lightmap[0] + lightmap[2], t.v[1] * lightmap[1] + lightmap[3] } };
                uv2.push_back(t);
            }
            if (channels & kShaderChannelMaskColor)
                colors.push_back(in.HasChannel(kShaderChannelColor)
                                     ? LoadElement<ColorRGBA32>(in, kShaderChannelColor, v)
                                     : ColorRGBA32(255, 255, 255, 255));
        }
    }
    // The inputs have been copied into the arrays by now, so clearing the output cannot disturb
    // anything still to be read.
    output.Clear(true);
    output.ResizeVertices(total, channels);
    output.SetName(name);
    output.SetVertices(positions.data(), total);
    output.SetNormals(normals.data(), uint32_t(normals.size()));
    // front() on an empty vector is undefined, hence the null. A setter given an empty array
    // leaves its channel alone, so unwanted channels need no test here.
    output.SetTangents(tangents.empty() ? nullptr : tangents.front().v, uint32_t(tangents.size()));
    output.SetColors32(colors.data(), uint32_t(colors.size()));
    output.SetUv(0, uv.empty() ? nullptr : uv.front().v, uint32_t(uv.size()));
    output.SetUv(1, uv2.empty() ? nullptr : uv2.front().v, uint32_t(uv2.size()));
}

void CombineIndices(const std::vector<SubMeshInstance>& instances, bool useStrips, Mesh& output)
{
    // Scripts may pass any offset and sub-mesh: each record must stay inside its mesh and, moved by
    // its offset, inside the output's vertices, or nothing changes.
    for (const SubMeshInstance& instance : instances)
    {
        if (instance.subMeshIndex < 0 || uint32_t(instance.subMeshIndex) >= instance.mesh->GetSubMeshCount())
        {
            ErrorStringAt("Submesh index out of range: " + std::to_string(instance.subMeshIndex) + "!",
                          kMeshCombinerFile, __LINE__);
            return;
        }
        const SubMesh& sub = instance.mesh->GetSubMesh(uint32_t(instance.subMeshIndex));
        // Summed in 64 bits so that a large offset cannot wrap past the check. Offset 100 with
        // first vertex 0 and 24 vertices gives 124, which fits an output of 124 vertices or more.
        // An empty sub-mesh is spared the upper limit but not the test for a negative offset.
        const int64_t last = int64_t(instance.vertexOffset) + sub.firstVertex + sub.vertexCount;
        if (instance.vertexOffset < 0 || (sub.indexCount != 0 && last > int64_t(output.GetVertexCount())))
        {
            ErrorStringAt("Combined mesh indices past its " + std::to_string(output.GetVertexCount()) + " vertices!",
                          kMeshCombinerFile, __LINE__);
            return;
        }
        // One triangle list turns strips off for the whole output. The answer is final only after
        // this loop, so the writing has to wait for a second one.
        useStrips = useStrips && sub.isTriStrip;
    }
    output.SetSubMeshCount(uint32_t(instances.size()));
    // Both buffers are reused between rounds, which relies on the two getters replacing the list's
    // content.
    Mesh::TemporaryIndexContainer source;
    std::vector<uint16_t> indices;
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const SubMeshInstance& instance = instances[i];
        if (useStrips)
            instance.mesh->GetStrip(source, uint32_t(instance.subMeshIndex));
        else
            instance.mesh->GetTriangles(source, uint32_t(instance.subMeshIndex));
        indices.clear();
        for (int32_t index : source)
            indices.push_back(uint16_t(index + instance.vertexOffset));
        // Repeating the first index shifts a strip by one place: 0 1 2 3 becomes 0 0 1 2 3, where
        // 0 0 1 is degenerate and 0 1 2 now sits at an odd place with its winding turned. A list
        // is reversed instead: 0 1 2 3 4 5 becomes 5 4 3 2 1 0, which also reverses the order of
        // the triangles.
        if (instance.flipWinding && useStrips && !indices.empty())
            indices.insert(indices.begin(), indices.front());
        else if (instance.flipWinding)
            std::reverse(indices.begin(), indices.end());
        output.SetIndices(indices.data(), uint32_t(indices.size()), uint32_t(i),
                          kIndicesSource16Bit | (useStrips ? kIndicesStrip : 0));
    }
}
