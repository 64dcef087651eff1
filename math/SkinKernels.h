#pragma once
#include <cstdint>

class Matrix4x4f;

struct BoneInfluencePair
{
    float weight0;
    float weight1;
    int32_t boneIndex0;
    int32_t boneIndex1;
};

struct BoneInfluence
{
    float weight[4];
    int32_t boneIndex[4];
};

// Skins the vertices in [src, srcEnd) into dst, a separate buffer of the same packed layout:
// position, normal (when skinned), the copy block of 8 or 16 bytes (copied byte for byte), tangent
// (when skinned, w passed through). influences holds one record per vertex: an int32 bone index
// for 1 bone, BoneInfluencePair for 2, BoneInfluence for 4. Every index must name a bone, also
// where the weight is 0; weights are used as they are. Nothing is normalised. Reads and writes
// only whole vertices and records of the range; any alignment of 4 bytes or more works.
typedef void (*SkinKernel)(const Matrix4x4f* bones, const void* src, const void* srcEnd, const void* influences,
                           void* dst);

enum
{
    kSkinBoneCountSlots = 3, // 1, 2, 4 bones per vertex
    kSkinChannelSets = 3, // positions; positions and normals; positions, normals and tangents
    kSkinCopySizes = 2, // 8 or 16 bytes
};

struct SkinKernelTable
{
    SkinKernel kernels[kSkinBoneCountSlots][kSkinChannelSets][kSkinCopySizes];
};

constexpr int GetSkinVertexStride(bool normals, bool tangents, int copyBytes)
{
    return 12 + (normals ? 12 : 0) + copyBytes + (tangents ? 16 : 0);
}

// The kernel of the fastest path for the combination, or null when none fits (bones per vertex
// other than 1, 2 and 4, tangents without normals, a copy block other than 8 or 16 bytes).
SkinKernel GetSkinKernel(int bonesPerVertex, bool skinNormals, bool skinTangents, int copyBytes);
// The same selection from the table of one path.
SkinKernel SelectSkinKernel(const SkinKernelTable& table, int bonesPerVertex, bool skinNormals, bool skinTangents,
                            int copyBytes);
