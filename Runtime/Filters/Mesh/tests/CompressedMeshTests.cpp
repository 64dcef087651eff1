/*
 * Sends meshes through the compressed stored form and back, and checks that lossy channels return
 * within a tolerance while colours and indices return exactly. FullMesh supplies data for every
 * channel and WriteAndRead does the round trip, leaving the chosen compression level set on the
 * mesh it was given. Some tests also call Compress directly to count the packed items. Log
 * captures are opened before the write so that they see its messages.
 */
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/tests/MeshTestSupport.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    const int kCount = 40;

    // Every channel, a skin and two sub-meshes, with values spread over their ranges.
    MeshPtr FullMesh()
    {
        std::vector<Vector3f> positions, normals;
        std::vector<float> tangents, uv, uv2;
        std::vector<ColorRGBA32> colors;
        std::vector<BoneInfluence> skin;
        for (int i = 0; i < kCount; ++i)
        {
            const float a = float(i) * 0.37F, b = float(i) * 0.11F - 2.0F;
            // x stays within 30 either side of zero, y within about -8 to 9.2 and z within -10 to
            // 29. The position tolerance below assumes no axis spans more than 60.
            positions.push_back(Vector3f(std::sin(a) * 30.0F, b * 4.0F, float(i) - 10.0F));
            // Unit length for any a and b, which matters because z is rebuilt from x and y.
            normals.push_back(Vector3f(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)));
            tangents.insert(tangents.end(), { -std::sin(a), 0.0F, std::cos(a), i % 2 ? 1.0F : -1.0F });
            uv.insert(uv.end(), { float(i) / kCount, 1.0F - float(i) / kCount });
            // Runs from -2 to 7, so values below 0 and above 1 have to survive as well.
            uv2.insert(uv2.end(), { 3.0F + float(i % 5), -float(i % 3) });
            // Red reaches 39 * 6 = 234, so it doesn't wrap; a kCount above 43 would make it.
            colors.push_back(ColorRGBA32(uint8_t(i * 6), uint8_t(255 - i), 7, uint8_t(i)));
            // Every fourth vertex hangs on one bone with weight 1; the rest use 0.5, 0.3 and 0.2.
            // Vertex 0 still names bones 1 and 2 in its zero-weight slots.
            const float w0 = i % 4 == 0 ? 1.0F : 0.5F, w1 = i % 4 == 0 ? 0.0F : 0.3F;
            skin.push_back({ { w0, w1, 1.0F - w0 - w1, 0.0F }, { i % 3, (i + 1) % 3, (i + 2) % 3, 0 } });
        }
        MeshPtr mesh = NewMesh();
        mesh->SetVertices(positions.data(), kCount);
        mesh->SetNormals(normals.data(), kCount);
        mesh->SetTangents(tangents.data(), kCount);
        mesh->SetUv(0, uv.data(), kCount);
        mesh->SetUv(1, uv2.data(), kCount);
        mesh->SetColors32(colors.data(), kCount);
        mesh->SetBoneWeights(skin.data(), kCount);
        Matrix4x4f poses[3];
        for (Matrix4x4f& pose : poses)
            pose.SetTranslate(Vector3f(1, 2, 3));
        mesh->SetBindposes(poses, 3);
        mesh->SetSubMeshCount(2);
        // The list has 38 overlapping triangles, 114 indices; the strip steps through every third
        // vertex from 0 to 27.
        std::vector<uint32_t> list, strip;
        for (uint32_t i = 0; i + 2 < kCount; ++i)
            list.insert(list.end(), { i, i + 1, i + 2 });
        for (uint32_t i = 0; i < 10; ++i)
            strip.push_back(i * 3);
        mesh->SetIndices(list.data(), uint32_t(list.size()), 0, 0);
        mesh->SetIndices(strip.data(), uint32_t(strip.size()), 1, kIndicesStrip);
        return mesh;
    }

    MeshPtr WriteAndRead(Mesh& mesh, uint8_t compression)
    {
        mesh.SetMeshCompression(compression);
        dynamic_array<uint8_t> image;
        WriteToBuffer(mesh, image);
        MeshPtr back = NewMesh();
        // Reading must consume exactly what was written. ASSERT_EQ can't be used here, since it
        // needs a function returning void.
        EXPECT_EQ(ReadFromBuffer(*back, image), image.size());
        return back;
    }

    void ExpectNear(const std::vector<float>& a, const std::vector<float>& b, float tolerance, const char* what)
    {
        // A size mismatch leaves only this helper, before the loop can index past the shorter
        // vector; the calling test goes on.
        ASSERT_EQ(a.size(), b.size()) << what;
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(a[i], b[i], tolerance) << what << " item " << i;
    }

    // Item n of the result belongs to vertex n / 3, so a failure at item 7 is the y of vertex 2.
    std::vector<float> Flatten(const std::vector<Vector3f>& v)
    {
        std::vector<float> out;
        for (const Vector3f& p : v)
            out.insert(out.end(), { p.x, p.y, p.z });
        return out;
    }
}

TEST(CompressedMeshTests, EveryChannelComesBackWithinItsQuantisation)
{
    MeshPtr mesh = FullMesh();
    for (uint8_t level : { 1, 2, 3 })
    {
        LogCapture log;
        MeshPtr back = WriteAndRead(*mesh, level);
        EXPECT_EQ(log.Count(), 0U);
        ASSERT_EQ(back->GetAvailableChannels(), mesh->GetAvailableChannels());
        std::vector<Vector3f> a, b;
        mesh->GetVertices(a);
        back->GetVertices(b);
        // 20 bits over the positions' range of at most 60, and the float rounding of values near 30.
        ExpectNear(Flatten(a), Flatten(b), 60.0F / ((1 << 20) - 1) * 1.05F + 30.0F * 2.4e-7F, "positions");
        mesh->GetNormals(a);
        back->GetNormals(b);
        // x and y in 8 bits over [-1, 1]; z rebuilt from them, so looser near the equator.
        ExpectNear(Flatten(a), Flatten(b), 0.12F, "normals");
        std::vector<float> fa, fb;
        for (int set : { 0, 1 })
        {
            mesh->GetUv(set, fa);
            back->GetUv(set, fb);
            ExpectNear(fa, fb, 1e-3F, "uv");
        }
        mesh->GetTangents(fa);
        back->GetTangents(fb);
        // The handedness in w is compared too: a flipped sign would be off by 2 and fail.
        ExpectNear(fa, fb, 0.12F, "tangents");
        std::vector<ColorRGBA32> ca, cb;
        mesh->GetColors32(ca);
        back->GetColors32(cb);
        EXPECT_EQ(ca, cb);
        EXPECT_EQ(back->GetIndexCount(), mesh->GetIndexCount());
        EXPECT_TRUE(
            std::equal(mesh->GetIndexBuffer(), mesh->GetIndexBuffer() + mesh->GetIndexCount(), back->GetIndexBuffer()));
        ASSERT_EQ(back->GetSkin().size(), mesh->GetSkin().size());
        for (size_t v = 0; v < mesh->GetSkin().size(); ++v)
            for (int k = 0; k < 4; ++k)
            {
                // Weights have 31 steps. 0.5 lies between 15/31 and 16/31, about 0.016 from
                // either, inside the one step of 0.032 allowed.
                EXPECT_NEAR(back->GetSkin()[v].weight[k], mesh->GetSkin()[v].weight[k], 1.0F / 31.0F) << v;
                // The bone index of a zero weight isn't kept, so only slots with influence are
                // compared.
                if (mesh->GetSkin()[v].weight[k] > 0.0F)
                {
                    EXPECT_EQ(back->GetSkin()[v].boneIndex[k], mesh->GetSkin()[v].boneIndex[k]) << v;
                }
            }
        EXPECT_EQ(back->GetBindposes().size(), 3U);
        EXPECT_EQ(back->GetSubMesh(1).triangleCount, mesh->GetSubMesh(1).triangleCount);
    }
}

TEST(CompressedMeshTests, TheFileHoldsNoPlainIndicesWhenCompressed)
{
    MeshPtr mesh = FullMesh();
    CompressedMesh packed;
    packed.Compress(*mesh, 1);
    // Bind poses aren't packed, though the round trip above returns all three.
    EXPECT_EQ(packed.m_UV.GetNumItems(), 4U * kCount);
    EXPECT_EQ(packed.m_Triangles.GetNumItems(), mesh->GetIndexCount());
    EXPECT_EQ(packed.m_BindPoses.GetNumItems(), 0U);
    dynamic_array<uint8_t> plain, compressed;
    // Written before the level is set; afterwards both images would be compressed and their sizes
    // would prove nothing.
    WriteToBuffer(*mesh, plain);
    mesh->SetMeshCompression(1);
    WriteToBuffer(*mesh, compressed);
    EXPECT_LT(compressed.size(), plain.size());
}

TEST(CompressedMeshTests, AFullWeightIsOneStepOfThirtyOne)
{
    MeshPtr mesh = NewMesh(std::vector<Vector3f>(1), {});
    const BoneInfluence skin[1] = { { { 1, 0, 0, 0 }, { 2, 0, 0, 0 } } };
    mesh->SetBoneWeights(skin, 1);
    CompressedMesh packed;
    packed.Compress(*mesh, 2);
    // A first weight of 31/31 leaves nothing for the other three slots, so one weight and one bone
    // index describe the vertex.
    EXPECT_EQ(packed.m_Weights.GetNumItems(), 1U);
    EXPECT_EQ(packed.m_BoneIndices.GetNumItems(), 1U);
    Matrix4x4f poses[3];
    // The skin names bone 2, so the mesh needs three poses to have a bone of that index.
    mesh->SetBindposes(poses, 3);
    MeshPtr back = WriteAndRead(*mesh, 2);
    ASSERT_EQ(back->GetSkin().size(), 1U);
    const BoneInfluence& influence = back->GetSkin()[0];
    EXPECT_EQ(influence.weight[0], 1.0F);
    EXPECT_EQ(influence.weight[1], 0.0F);
    EXPECT_EQ(influence.boneIndex[0], 2);
    EXPECT_EQ(influence.boneIndex[1], 0);
}

TEST(CompressedMeshTests, ConstantAndSecondOnlyUVs)
{
    MeshPtr mesh = NewMesh(std::vector<Vector3f>(3), {});
    // Equal values make the range to quantise over zero; they must still come back exactly, not as
    // a division by zero.
    const float constant[6] = { 0.5F, 0.5F, 0.5F, 0.5F, 0.5F, 0.5F };
    mesh->SetUv(0, constant, 3);
    MeshPtr back = WriteAndRead(*mesh, 1);
    std::vector<float> uv;
    back->GetUv(0, uv);
    EXPECT_EQ(uv, std::vector<float>(constant, constant + 6));

    MeshPtr second = NewMesh(std::vector<Vector3f>(3), {});
    second->SetUv(1, constant, 3);
    LogCapture log;
    MeshPtr dropped = WriteAndRead(*second, 1);
    EXPECT_TRUE(log.Contains("only have a UV1 channel but no UV0 channel. UVs will be dropped."));
    // With no first set, the second is lost rather than moved into its place.
    EXPECT_FALSE(dropped->GetAvailableChannels() & (kShaderChannelMaskTexCoord0 | kShaderChannelMaskTexCoord1));
}
