/*
 * Skins a mesh on the CPU by moving each vertex with a weighted blend of bone matrices. SkinMesh
 * offers the request to SkinMeshVectorized and falls back on SkinMeshGeneric when that declines,
 * which works because declining writes nothing. The generic path picks a SkinScalar instance by
 * bone count and skinned channels, so the vertex loop does not test them. Bone matrices are
 * allocated and filled before the skinning call and released after it.
 */
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "math/Matrix4x4.h"
#include "math/SkinKernels.h"
#include <algorithm>
#include <cstring>

// Nulls boneMatrices without freeing it, so ReleaseBoneMatrices has to come first on a request
// that owns a block.
void SkinningRequest::Clear() { *this = SkinningRequest {}; }

void SkinningRequest::AllocateBoneMatrices(SkinningRequest& request, int boneCount)
{
    // An earlier pointer is overwritten, not freed, and the caller still has to fill the new
    // matrices.
    request.boneCount = boneCount;
    request.boneMatrices =
        static_cast<const Matrix4x4f*>(AllocateWithLabel(size_t(boneCount) * sizeof(Matrix4x4f), 64, kMemSkinning, 0,
                                                         "Runtime/Filters/Mesh/MeshSkinning", __LINE__));
}

void SkinningRequest::ReleaseBoneMatrices(SkinningRequest& request)
{
    FreeWithLabel(const_cast<Matrix4x4f*>(request.boneMatrices), kMemSkinning);
    request.boneMatrices = nullptr;
}

namespace
{
    void PrefetchRange(const void* start, int bytes)
    {
        const uint8_t* p = static_cast<const uint8_t*>(start);
        for (int offset = 0; offset < bytes; offset += 32)
            __builtin_prefetch(p + offset);
    }

    // The upper 3x4 part of the blended matrix, row-major: row r is (m[r*4+0..2], translation m[r*4+3]).
    struct Blend3x4
    {
        float m[12];

        void Accumulate(const Matrix4x4f& bone, float weight, bool first)
        {
            // The first bone assigns because m starts uninitialised. Weights are used as given:
            // translations 4 and 8 weighted 0.75 and 0.25 give 3 + 2 = 5.
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column)
                {
                    const float v = bone.Get(row, column) * weight;
                    m[row * 4 + column] = first ? v : m[row * 4 + column] + v;
                }
        }
        void Transform(const uint8_t* in, uint8_t* out, bool point) const
        {
            // Working through locals lets in and out be the same address and asks for no float
            // alignment.
            float v[3], r[3];
            std::memcpy(v, in, sizeof(v));
            for (int row = 0; row < 3; ++row)
            {
                // Directions such as normals skip the translation, and their length is not
                // restored.
                r[row] = m[row * 4] * v[0] + m[row * 4 + 1] * v[1] + m[row * 4 + 2] * v[2];
                if (point)
                    r[row] += m[row * 4 + 3];
            }
            std::memcpy(out, r, sizeof(r));
        }
    };

    template<int kBones>
    Blend3x4 BlendInfluence(const Matrix4x4f* bones, const uint8_t* record)
    {
        Blend3x4 blend;
        if constexpr (kBones == 1)
        {
            int32_t index;
            std::memcpy(&index, record, sizeof(index));
            blend.Accumulate(bones[index], 1.0F, true);
        }
        else
        {
            float weights[kBones];
            int32_t indices[kBones];
            // All weights precede all indices: with 4 bones, weights fill bytes 0 to 15 and
            // indices bytes 16 to 31.
            std::memcpy(weights, record, sizeof(weights));
            std::memcpy(indices, record + sizeof(weights), sizeof(indices));
            for (int k = 0; k < kBones; ++k)
                blend.Accumulate(bones[indices[k]], weights[k], k == 0);
        }
        return blend;
    }

    template<int kBones, bool kNormals, bool kTangents>
    void SkinScalar(const SkinningRequest& r)
    {
        // A single bone stores a bare index with an implied weight of 1; otherwise each bone takes
        // a 4-byte weight and a 4-byte index.
        constexpr int kRecordSize = kBones == 1 ? 4 : kBones * 8;
        const uint8_t* in = static_cast<const uint8_t*>(r.inVertices);
        uint8_t* out = static_cast<uint8_t*>(r.outVertices);
        const uint8_t* record = static_cast<const uint8_t*>(r.influences);
        const int copyWords = r.copySize / 4;
        for (int v = 0; v < r.vertexCount; ++v, in += r.inStride, out += r.outStride, record += kRecordSize)
        {
            const Blend3x4 blend = BlendInfluence<kBones>(r.boneMatrices, record);
            blend.Transform(in, out, true);
            if constexpr (kNormals)
                blend.Transform(in + r.normalOffset, out + r.normalOffset, false);
            std::memcpy(out + r.copyOffset, in + r.copyOffset, copyWords * 4);
            if constexpr (kTangents)
            {
                blend.Transform(in + r.tangentOffset, out + r.tangentOffset, false);
                // The tangent's fourth float is not part of the direction, so it passes through
                // unblended.
                std::memcpy(out + r.tangentOffset + 12, in + r.tangentOffset + 12, 4);
            }
        }
    }

    template<int kBones>
    void SkinScalarForChannels(const SkinningRequest& r)
    {
        if (!r.skinNormals)
            SkinScalar<kBones, false, false>(r);
        else if (r.skinTangents)
            SkinScalar<kBones, true, true>(r);
        else
            SkinScalar<kBones, true, false>(r);
    }
}

bool SkinMeshVectorized(const SkinningRequest& request)
{
    // Counted in whole 4-byte words; a copySize of 0 fails the test below and goes to the scalar
    // path.
    const int copyWords = request.copySize / 4;
    if ((request.skinTangents && !request.skinNormals) || (copyWords != 2 && copyWords != 4))
        return false;
    const SkinKernel kernel =
        GetSkinKernel(request.bonesPerVertex, request.skinNormals, request.skinTangents, copyWords * 4);
    if (kernel == nullptr)
        return true; // a bone count without kernels skins nothing on either path
    // Multiplied in 64 bits before the cap: 100 bones come to 6400 bytes and are cut to 4096, the
    // first 64 matrices.
    PrefetchRange(request.boneMatrices, static_cast<int>(std::min<int64_t>(int64_t(request.boneCount) * 64, 4096)));
    // Starts at the second vertex and covers at most 512 bytes.
    if (request.vertexCount > 1)
        PrefetchRange(static_cast<const uint8_t*>(request.inVertices) + request.inStride,
                      static_cast<int>(std::min<int64_t>(int64_t(request.vertexCount - 1) * request.inStride, 512)));
    const uint8_t* src = static_cast<const uint8_t*>(request.inVertices);
    // The input is passed as a begin and end pointer, and inStride serves here to find the end.
    kernel(request.boneMatrices, src, src + static_cast<ptrdiff_t>(request.vertexCount) * request.inStride,
           request.influences, request.outVertices);
    return true;
}

void SkinMeshGeneric(const SkinningRequest& request)
{
    // Another count, such as 3, leaves the output untouched.
    switch (request.bonesPerVertex)
    {
    case 1: SkinScalarForChannels<1>(request); break;
    case 2: SkinScalarForChannels<2>(request); break;
    case 4: SkinScalarForChannels<4>(request); break;
    default: break;
    }
}

void SkinMesh(const SkinningRequest& request)
{
    if (!SkinMeshVectorized(request))
        SkinMeshGeneric(request);
}

void* SkinMeshJob(void* userData)
{
    // The request is read in place, so it must outlive the job.
    SkinMesh(*static_cast<const SkinningRequest*>(userData));
    return nullptr;
}
