/*
 * Checks that a mesh read from bytes is either accepted whole or replaced by an empty mesh with a
 * logged message. A small valid image is written field by field in the order the mesh reads it,
 * one test loads it as it is, and the other damages a fresh copy per case. The intact load is the
 * baseline that lets a refusal be blamed on the damage. Adding or moving a serialized mesh field
 * means changing the writer here in step.
 */
#include "Runtime/Filters/Mesh/tests/MeshTestSupport.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include <gtest/gtest.h>
#include <functional>

namespace
{
    // A mesh's file form written field by field, so a test can damage any one of them: three
    // vertices of position only, one triangle, one bone.
    struct MeshImage
    {
        // The defaults agree with one another, and a case has to keep the rest consistent when it
        // changes one: 3 indices make 1 triangle over vertices 0 to 2, and 3 vertices of 12 bytes
        // make the 36 vertex bytes.
        std::vector<SubMesh> subMeshes { SubMesh { 0, 3, 0, 1, 0, 3, AABB::zero } };
        uint8_t compression = 0;
        std::vector<uint16_t> indices { 0, 1, 2 };
        // Three equal records, one per vertex, each bound fully to bone 0, the only valid bone
        // index with one bind pose.
        std::vector<BoneInfluence> skin { 3, BoneInfluence { { 1, 0, 0, 0 }, { 0, 0, 0, 0 } } };
        uint32_t bindPoses = 1;
        uint32_t channels = 1, vertexCount = 3;
        StreamInfo streams[4] = { { 1, 0, 12, 16 }, { 0, 0, 0, 16 }, { 0, 0, 0, 16 }, { 0, 0, 0, 16 } };
        uint32_t vertexBytes = 36;
        // Eleven packed vectors: five of floats, then six of integers, as (items, bits, bytes).
        struct Packed
        {
            uint32_t items = 0;
            uint8_t bits = 0;
            uint32_t bytes = 0;
        };
        Packed packed[11];

        // Takes sizes from the vectors but writes the explicit counts as they stand, so a case can
        // make a count disagree with its data.
        void Write(dynamic_array<uint8_t>& out) const
        {
            // A string of one character: its length, then the character with three zero bytes, so
            // that the next value starts on a multiple of four.
            AppendValue(out, uint32_t(1));
            AppendBytes(out, "m\0\0\0", 4);
            AppendValue(out, uint32_t(subMeshes.size()));
            AppendBytes(out, subMeshes.data(), subMeshes.size() * sizeof(SubMesh));
            // Written as four bytes, which keeps the values after it aligned. The bit widths of
            // the packed vectors are widened for the same reason.
            AppendValue(out, uint32_t(compression));
            AppendValue(out, uint32_t(indices.size() * 2));
            AppendBytes(out, indices.data(), indices.size() * 2);
            // Three 16-bit indices take 6 bytes, so two zero bytes follow. The byte count written
            // before them does not include the padding.
            Pad(out);
            AppendValue(out, uint32_t(skin.size()));
            AppendBytes(out, skin.data(), skin.size() * sizeof(BoneInfluence));
            AppendValue(out, bindPoses);
            // With one bind pose, entries 0, 5, 10 and 15 are the diagonal, which gives an
            // identity matrix.
            for (uint32_t b = 0; b < bindPoses * 16; ++b)
                AppendValue(out, b % 5 == 0 ? 1.0F : 0.0F);
            AppendValue(out, channels);
            AppendValue(out, vertexCount);
            AppendBytes(out, streams, sizeof(streams));
            AppendValue(out, vertexBytes);
            for (uint32_t b = 0; b < vertexBytes; ++b)
                out.push_back(0);
            Pad(out);
            for (int v = 0; v < 11; ++v)
            {
                AppendValue(out, packed[v].items);
                if (v < 5)
                {
                    AppendValue(out, 1.0F);
                    AppendValue(out, 0.0F);
                }
                AppendValue(out, packed[v].bytes);
                // The first byte is 0, so three packed 2-bit indices read as 0, 0, 0 and stay
                // inside the vertex range. Cases that need valid packed triangles depend on this.
                for (uint32_t b = 0; b < packed[v].bytes; ++b)
                    out.push_back(uint8_t(b * 37));
                Pad(out);
                AppendValue(out, uint32_t(packed[v].bits));
            }
            AppendValue(out, AABB::zero);
            AppendValue(out, int32_t(0));
        }
        static void Pad(dynamic_array<uint8_t>& out)
        {
            while (out.size() % 4 != 0)
                out.push_back(0);
        }
    };
    // The order is that of the packed vectors in the file. The first five must stay the float
    // ones, since Write adds two floats to vectors below 5.
    enum PackedIndex
    {
        kVertices,
        kUV,
        kBindPoses,
        kNormals,
        kTangents,
        kWeights,
        kNormalSigns,
        kTangentSigns,
        kBoneIndices,
        kTriangles,
        kColors
    };
}

TEST(MeshLoadingTests, AnIntactImageLoadsAsWritten)
{
    MeshPtr mesh = NewMesh();
    dynamic_array<uint8_t> bytes;
    MeshImage().Write(bytes);
    LogCapture log;
    // Having read every byte shows that the writer and the mesh agree on the layout to the end; a
    // missing or extra field would change the count.
    EXPECT_EQ(ReadFromBuffer(*mesh, bytes), bytes.size());
    EXPECT_EQ(log.Count(), 0U);
    EXPECT_EQ(mesh->GetVertexCount(), 3U);
    EXPECT_EQ(mesh->GetIndexCount(), 3U);
    EXPECT_EQ(mesh->GetSkin().size(), 3U);
}

TEST(MeshLoadingTests, ADamagedMeshLogsAndLoadsEmpty)
{
    struct Case
    {
        const char* what;
        std::function<void(MeshImage&)> damage;
    };
    // Several cases sit right at a limit: index 3 with 3 vertices, 35 bytes where 36 are needed,
    // bone 1 with a single bone. The bone index is damaged in a slot of zero weight, so indices
    // are checked whatever their weight.
    const Case cases[] = {
        { "index at the vertex count", [](MeshImage& m) { m.indices[1] = 3; } },
        { "odd index bytes",
          [](MeshImage& m) {
              // Four indices fill 8 bytes and the sub-mesh agrees on the count, but a list of 4 is
              // not a whole number of triangles.
              m.indices.push_back(0);
              m.subMeshes[0].indexCount = 4;
          } },
        { "sub-mesh past the indices", [](MeshImage& m) { m.subMeshes[0].indexCount = 6; } },
        { "sub-mesh not at its start", [](MeshImage& m) { m.subMeshes[0].firstByte = 2; } },
        { "sub-mesh vertex range", [](MeshImage& m) { m.subMeshes[0].vertexCount = 9; } },
        { "triangle count", [](MeshImage& m) { m.subMeshes[0].triangleCount = 70000; } },
        { "bone index past the bones", [](MeshImage& m) { m.skin[2].boneIndex[3] = 1; } },
        { "negative bone index", [](MeshImage& m) { m.skin[0].boneIndex[0] = -1; } },
        { "skin of another length", [](MeshImage& m) { m.skin.pop_back(); } },
        { "vertex bytes too few", [](MeshImage& m) { m.vertexBytes = 35; } },
        { "stream alignment", [](MeshImage& m) { m.streams[0].align = 0; } },
        { "channel in no stream", [](MeshImage& m) { m.channels = 3; } },
        { "vertices without positions",
          [](MeshImage& m) {
              // The mesh and its stream agree here, so what is left to refuse is that the position
              // channel is absent.
              m.channels = 2;
              m.streams[0].channelMask = 2;
          } },
        { "too many vertices for 16-bit indices",
          [](MeshImage& m) {
              m.vertexCount = 65536;
              // The byte size follows the new count, so the vertex data itself is long enough.
              m.vertexBytes = 65536 * 12;
          } },
        { "packed items beyond their bytes",
          [](MeshImage& m) {
              m.compression = 1;
              // 9 items of 20 bits are 180 bits, which need 23 bytes; 22 is one too few.
              m.packed[kVertices] = { 9, 20, 22 };
          } },
        { "packed width above 32",
          [](MeshImage& m) {
              m.compression = 1;
              // 3 * 33 = 99 bits fit in 13 bytes, so the width is at fault and not the length.
              m.packed[kVertices] = { 3, 33, 13 };
          } },
        { "packed positions not in threes",
          [](MeshImage& m) {
              m.compression = 1;
              m.packed[kVertices] = { 4, 8, 4 };
          } },
        { "packed normals of another count",
          [](MeshImage& m) {
              m.compression = 1;
              m.packed[kVertices] = { 9, 8, 9 };
              m.packed[kTriangles] = { 3, 2, 1 };
              // The positions and triangles are valid and 4 items of 8 bits fit their 4 bytes, so
              // the refusal has to come from comparing the normals with the vertex count.
              m.packed[kNormals] = { 4, 8, 4 };
              m.packed[kNormalSigns] = { 3, 1, 1 };
          } },
        { "packed skin with too few bone indices",
          [](MeshImage& m) {
              m.compression = 1;
              m.packed[kVertices] = { 9, 8, 9 };
              m.packed[kTriangles] = { 3, 2, 1 };
              m.packed[kWeights] = { 3, 5, 2 };
              m.packed[kBoneIndices] = { 1, 1, 1 };
          } },
        { "packed indices wider than 16 bits",
          [](MeshImage& m) {
              m.compression = 1;
              m.packed[kVertices] = { 9, 8, 9 };
              // 3 * 17 = 51 bits fit in 7 bytes; the width alone exceeds what a 16-bit index can
              // hold.
              m.packed[kTriangles] = { 3, 17, 7 };
          } },
    };
    for (const Case& c : cases)
    {
        MeshImage image;
        c.damage(image);
        dynamic_array<uint8_t> bytes;
        image.Write(bytes);
        MeshPtr mesh = NewMesh();
        LogCapture log;
        ReadFromBuffer(*mesh, bytes);
        EXPECT_TRUE(log.Contains("is damaged and loads empty")) << c.what;
        EXPECT_EQ(mesh->GetVertexCount(), 0U) << c.what;
        EXPECT_EQ(mesh->GetIndexCount(), 0U) << c.what;
        // An empty mesh still has one sub-mesh, so code that reads sub-mesh 0 after a refused load
        // finds one.
        EXPECT_EQ(mesh->GetSubMeshCount(), 1U) << c.what;
        EXPECT_TRUE(mesh->GetSkin().empty()) << c.what;
    }
}
