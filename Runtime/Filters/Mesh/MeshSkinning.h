#pragma once
#include <cstdint>

class Matrix4x4f;
class VertexData;

// One CPU skinning job: one mesh, its bone matrices and its per-vertex influences (an int32 bone
// index, BoneInfluencePair or BoneInfluence for 1, 2 or 4 bones per vertex). The position is the
// first 12 bytes of a vertex; every bone index names one of the boneCount matrices.
struct SkinningRequest
{
    int32_t bonesPerVertex;
    const void* influences;
    int32_t boneCount;
    const void* inVertices;
    void* outVertices;
    int32_t inStride;
    int32_t outStride;
    int32_t copyOffset;
    int32_t copySize;
    int32_t normalOffset;
    int32_t tangentOffset;
    bool skinNormals;
    bool skinTangents;
    int32_t vertexCount;
    const VertexData* vertexData;
    const Matrix4x4f* boneMatrices;

    void Clear();
    // boneCount matrices, 64-byte aligned for the vector kernels, owned by the request until
    // ReleaseBoneMatrices (which a request without them ignores).
    static void AllocateBoneMatrices(SkinningRequest& request, int boneCount);
    static void ReleaseBoneMatrices(SkinningRequest& request);
};

// The vector kernels when the request's layout is the packed one they handle (tangents only with
// normals, a copied block of 8 or 16 bytes), else the scalar kernels. Safe on any thread; it
// writes only the request's output.
void SkinMesh(const SkinningRequest& request);
// Job entry for the job scheduler: userData is the SkinningRequest. Returns null.
void* SkinMeshJob(void* userData);
// False, touching nothing, when no vector kernel fits. Relies on the packed layout (position,
// normal when skinned, copied block, tangent when skinned) and ignores the strides.
bool SkinMeshVectorized(const SkinningRequest& request);
// Any offsets and strides. Without skinned normals only positions are skinned.
void SkinMeshGeneric(const SkinningRequest& request);
