/*
 * Checks the skinning kernels against each other and against directly computed points. A fixture
 * builds random vertices, bones and influences together with the request that describes them.
 * SkinMeshVectorized takes the layouts it has kernels for and returns false for others, SkinMesh
 * falls back to the scalar kernels, and SkinMeshGeneric runs those directly as the reference.
 * Output buffers start filled with 0xEE, so bytes that a kernel should leave alone can be
 * recognized.
 */
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/SkinKernels.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace
{
    // A mesh's vertex block with the channels in the mesh order (position, normal, colour, uv, uv2,
    // tangent) and the request the skinned mesh renderer would fill for it.
    struct SkinFixture
    {
        // The request holds raw pointers into these vectors. Resizing one after construction, or
        // copying the fixture and dropping the original, would leave the request pointing at freed
        // memory.
        std::vector<uint8_t> in, out;
        std::vector<uint8_t> influences;
        std::vector<Matrix4x4f> bones;
        SkinningRequest request;

        // tangents says whether the tangent is skinned; the vertex has tangent bytes when it is or
        // when tangentChannel says so.
        SkinFixture(int bonesPerVertex, bool normals, bool tangents, int copySize, int vertexCount,
                    bool tangentChannel = true)
        {
            // Seeding from the layout gives the same data on every run, so a failure can be
            // repeated.
            std::mt19937 random(static_cast<uint32_t>(bonesPerVertex * 1000 + copySize * 10 + vertexCount));
            std::uniform_real_distribution<float> value(-2.0F, 2.0F);
            bones.resize(3);
            // The scale differs per bone and per axis, so mixing up bones or axes changes the
            // result. The fixed w of 1 keeps the quaternion's length at 1 or more before it is
            // normalized.
            for (size_t b = 0; b < bones.size(); ++b)
                bones[b].SetTRS(Vector3f(value(random), value(random), value(random)),
                                NormalizeSafe(Quaternionf(value(random), value(random), value(random), 1.0F)),
                                Vector3f(1.0F + b, 1.0F, 0.5F));
            // The condition covers both flags before the choice of 16 or 0. Position, normal, 12
            // copied bytes and a tangent give 12 + 12 + 12 + 16 = 52.
            const int stride = 12 + (normals ? 12 : 0) + copySize + (tangents || tangentChannel ? 16 : 0);
            in.resize(vertexCount * stride);
            out.assign(in.size(), 0xEE);
            for (size_t i = 0; i + 4 <= in.size(); i += 4)
            {
                const float v = value(random);
                std::memcpy(&in[i], &v, 4);
            }
            // A single bone is stored as a bare 4-byte index without a weight. Otherwise a record
            // holds all its weights and then all its indices: 16 bytes for two bones, 32 for four.
            const int recordSize = bonesPerVertex == 1 ? 4 : bonesPerVertex * 8;
            influences.resize(vertexCount * std::max(recordSize, 4));
            for (int v = 0; v < vertexCount; ++v)
            {
                uint8_t* record = influences.data() + v * recordSize;
                const int count = bonesPerVertex == 1 ? 1 : bonesPerVertex;
                const int32_t indices[4] = { v % 3, (v + 1) % 3, (v + 2) % 3, v % 3 };
                // Four weights add up to 1. Two bones take just the first pair, 0.75 in total,
                // which is enough for comparing kernels that read the same record.
                const float weights[4] = { 0.5F, 0.25F, 0.125F, 0.125F };
                if (bonesPerVertex == 1 || count > 4)
                {
                    std::memcpy(record, indices, 4);
                    continue;
                }
                std::memcpy(record, weights, 4 * count);
                std::memcpy(record + 4 * count, indices, 4 * count);
            }
            request.Clear();
            request.bonesPerVertex = bonesPerVertex;
            request.influences = influences.data();
            request.boneCount = static_cast<int>(bones.size());
            request.inVertices = in.data();
            request.outVertices = out.data();
            request.inStride = request.outStride = stride;
            // Set even when there are no normals; skinNormals decides whether it is used. The
            // copied bytes then start at 12, right after the position.
            request.normalOffset = 12;
            request.copyOffset = normals ? 24 : 12;
            request.copySize = copySize;
            request.tangentOffset = request.copyOffset + copySize;
            request.skinNormals = normals;
            request.skinTangents = tangents;
            request.vertexCount = vertexCount;
            request.boneMatrices = bones.data();
        }
        // Works on a copy of the request with its own packed buffer, so the fixture's output stays
        // as the tested call left it, even if the test changed the output pointer or stride.
        std::vector<uint8_t> RunGeneric()
        {
            std::vector<uint8_t> generic(out.size(), 0xEE);
            SkinningRequest r = request;
            r.outVertices = generic.data();
            r.outStride = r.inStride;
            SkinMeshGeneric(r);
            return generic;
        }
    };

    void ExpectFloatsNear(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual)
    {
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t i = 0; i + 4 <= expected.size(); i += 4)
        {
            float e, a;
            std::memcpy(&e, &expected[i], 4);
            std::memcpy(&a, &actual[i], 4);
            // Words with equal bits pass at once, which lets through copied data or filler that
            // happens to be NaN, where a difference would fail. The tolerance grows with the
            // value, as the kernels may round differently.
            if (std::memcmp(&e, &a, 4) != 0)
            {
                EXPECT_NEAR(e, a, 1e-5F * (1.0F + std::fabs(e))) << "byte " << i;
            }
        }
    }
}

TEST(MeshSkinning, VectorPathAgreesWithScalarKernels)
{
    for (int bones : { 1, 2, 4 })
        for (int channels = 0; channels < 3; ++channels)
            for (int copySize : { 8, 16 })
            {
                // 23 vertices are not a multiple of 2, 4 or 8, so a kernel that works in such
                // groups also has to finish a remainder. Channel step 0 skins positions, 1 adds
                // normals and 2 adds tangents.
                SkinFixture f(bones, channels >= 1, channels == 2, copySize, 23, false);
                ASSERT_TRUE(SkinMeshVectorized(f.request));
                ExpectFloatsNear(f.RunGeneric(), f.out);
            }
}

TEST(MeshSkinning, LayoutsWithoutAVectorKernelGoToTheScalarKernels)
{
    struct Case
    {
        bool normals, tangents;
        int copySize;
    };
    // A colour beside one uv set (12 bytes), no copied bytes at all, tangents without normals.
    const Case cases[] = { { true, true, 12 }, { true, false, 0 }, { false, true, 8 }, { true, true, 20 } };
    for (const Case& c : cases)
    {
        SkinFixture f(2, c.normals, c.tangents, c.copySize, 5);
        const std::vector<uint8_t> untouched = f.out;
        // A false return promises that nothing was written, so the fallback starts from an
        // untouched output.
        EXPECT_FALSE(SkinMeshVectorized(f.request));
        EXPECT_EQ(untouched, f.out);
        SkinMesh(f.request);
        // Compared bit for bit, because both calls end up in the same scalar kernels.
        EXPECT_EQ(f.RunGeneric(), f.out);
        const int stride = f.request.inStride;
        for (int v = 0; v < 5; ++v)
        {
            // The copied words arrive unchanged; an unskinned tangent is left as the output had it.
            EXPECT_EQ(0, std::memcmp(&f.in[v * stride + f.request.copyOffset],
                                     &f.out[v * stride + f.request.copyOffset], c.copySize));
            // This case asks for tangents without normals, and the tangent bytes still keep their
            // filler: tangents are skinned only along with normals.
            if (!c.normals)
            {
                EXPECT_EQ(0xEE, f.out[v * stride + f.request.tangentOffset]);
            }
        }
    }
}

TEST(MeshSkinning, ScalarKernelsFollowTheirOffsetsAndStrides)
{
    // Position, normal, colour, uv, tangent: 52 bytes, in a 64-byte output stride.
    SkinFixture f(4, true, true, 12, 7);
    std::vector<uint8_t> wide(7 * 64, 0xEE);
    f.request.outVertices = wide.data();
    f.request.outStride = 64;
    SkinMesh(f.request);
    // RunGeneric puts back its own buffer and the 52-byte stride, so this is the same skinning
    // without gaps.
    const std::vector<uint8_t> packed = f.RunGeneric();
    for (int v = 0; v < 7; ++v)
    {
        EXPECT_EQ(0, std::memcmp(&packed[v * 52], &wide[v * 64], 52));
        // The first byte after the 52-byte vertex keeps its filler, so the kernel does not write
        // into the gap of the wider stride.
        EXPECT_EQ(0xEE, wide[v * 64 + 52]);
    }
    // Tangent w passes through bit for bit.
    EXPECT_EQ(0, std::memcmp(&f.in[6 * 52 + 48], &wide[6 * 64 + 48], 4));
}

TEST(MeshSkinning, BoneCountsWithoutKernelsSkinNothing)
{
    SkinFixture f(3, true, false, 8, 4, false);
    const std::vector<uint8_t> untouched = f.out;
    // True means that no fallback is needed, not that something was skinned: with three bones per
    // vertex there is no kernel on either path and the output stays as it was.
    EXPECT_TRUE(SkinMeshVectorized(f.request));
    SkinMesh(f.request);
    SkinMeshGeneric(f.request);
    EXPECT_EQ(untouched, f.out);
}

TEST(MeshSkinning, OneBoneFollowsItsBoneFullyThroughTheJobEntry)
{
    SkinFixture f(1, true, false, 8, 3, false);
    EXPECT_EQ(nullptr, SkinMeshJob(&f.request));
    for (int v = 0; v < 3; ++v)
    {
        float p[3], q[3];
        // The stride is 12 + 12 + 8 = 32 bytes. Vertex v follows bone v % 3 with its full matrix,
        // as one-bone records carry no weight.
        std::memcpy(p, &f.in[v * 32], 12);
        std::memcpy(q, &f.out[v * 32], 12);
        const Vector3f expected = f.bones[v % 3].MultiplyPoint3(Vector3f(p));
        EXPECT_NEAR(expected.x, q[0], 1e-5F);
        EXPECT_NEAR(expected.z, q[2], 1e-5F);
    }
}

TEST(MeshSkinning, BoneMatricesAreAlignedForTheVectorKernelsAndReleasedOnce)
{
    SkinningRequest request;
    request.Clear();
    // One matrix, an odd count and a large one: the alignment must not depend on the size asked
    // for.
    for (int bones : { 1, 13, 200 })
    {
        SkinningRequest::AllocateBoneMatrices(request, bones);
        ASSERT_NE(request.boneMatrices, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(request.boneMatrices) % 64, 0U) << bones;
        EXPECT_EQ(request.boneCount, bones);
        // Every matrix can be written, which the sanitizer checks.
        std::fill_n(const_cast<Matrix4x4f*>(request.boneMatrices), bones, Matrix4x4f::identity);
        SkinningRequest::ReleaseBoneMatrices(request);
        EXPECT_EQ(request.boneMatrices, nullptr);
    }
    // The pointer is already null from the last release, so releasing again must do nothing.
    SkinningRequest::ReleaseBoneMatrices(request);
}
