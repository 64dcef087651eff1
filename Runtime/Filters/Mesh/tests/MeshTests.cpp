/*
 * Drives Mesh through its public setters and checks what the getters, the raw index buffer and the
 * captured log show afterwards. Most tests start from a mesh over Grid positions, change one thing
 * and compare counts, byte offsets or bounds with numbers worked out by hand. Refused calls are
 * checked twice, for the logged message and for the mesh being left as it was. A LogCapture sees
 * messages logged while it lives, so each is created before the call it watches. The last test
 * sends a filled mesh through its serialized form and back.
 */
#include "Runtime/Filters/Mesh/tests/MeshTestSupport.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include <gtest/gtest.h>

namespace
{
    // Spreads points over rows of seven, with z cycling through 0, 1 and 2. Index 8 gives (1, 1,
    // 2). The bounds of a short grid can be read off by hand.
    std::vector<Vector3f> Grid(int count)
    {
        std::vector<Vector3f> positions;
        for (int i = 0; i < count; ++i)
            positions.push_back(Vector3f(float(i % 7), float(i / 7), float(i % 3)));
        return positions;
    }
}

TEST(MeshTests, ANewMeshHasOneEmptySubMeshAndNothingElse)
{
    MeshPtr mesh = NewMesh();
    EXPECT_EQ(mesh->GetSubMeshCount(), 1U);
    EXPECT_EQ(mesh->GetVertexCount(), 0U);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0U);
    EXPECT_EQ(mesh->GetIndexCount(), 0U);
}

TEST(MeshTests, SetIndicesRefusesBadInputWithItsMessage)
{
    // Four vertices make 3 the highest valid index, so the 4 in the cases below is the first one
    // out of range.
    MeshPtr mesh = NewMesh(Grid(4), {});
    struct Case
    {
        std::vector<uint32_t> indices;
        bool useNull;
        uint32_t subMesh, flags;
        const char* message;
    };
    // The out-of-range index stands once at the front and once at the back, so a check that looks
    // at only one end fails. Seven indices are all in range and fail on the count alone.
    const Case cases[] = {
        { { 0, 1, 2 }, true, 0, 0, "failed setting triangles. triangles is NULL" },
        { { 0, 1, 2 }, false, 1, 0, "Submesh index is out of bounds." },
        { { 0, 1, 2, 3, 0, 1, 2 }, false, 0, 0, "must be a multiple of 3." },
        { { 4, 1, 2 }, false, 0, 0, "referencing out of bounds vertices." },
        { { 0, 1, 4 }, false, 0, 0, "referencing out of bounds vertices." },
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps an earlier case's message from satisfying this one.
        LogCapture log;
        EXPECT_FALSE(
            mesh->SetIndices(c.useNull ? nullptr : c.indices.data(), uint32_t(c.indices.size()), c.subMesh, c.flags));
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        // The cases share one mesh, so a refused call that stored anything would show here.
        EXPECT_EQ(mesh->GetIndexCount(), 0U);
    }
    LogCapture log;
    // The range check must hold for 16-bit input too: 4 is again one past the last vertex.
    const uint16_t wide[] = { 0, 1, 4 };
    EXPECT_FALSE(mesh->SetIndices(wide, 3, 0, kIndicesSource16Bit));
}

TEST(MeshTests, StripsCountOnlyTriplesOfThreeDifferentValues)
{
    MeshPtr mesh = NewMesh(Grid(4), {});
    const uint32_t strip[] = { 0, 1, 2, 2, 3, 0, 1 };
    ASSERT_TRUE(mesh->SetIndices(strip, 7, 0, kIndicesStrip));
    EXPECT_EQ(mesh->GetSubMesh(0).isTriStrip, 2U);
    // (0,1,2) (2,3,0) (3,0,1) differ; (1,2,2) and (2,2,3) do not.
    EXPECT_EQ(mesh->GetSubMesh(0).triangleCount, 3U);
}

TEST(MeshTests, ChangingASubMeshMovesTheLaterOnes)
{
    MeshPtr mesh = NewMesh(Grid(6), {});
    mesh->SetSubMeshCount(2);
    const uint32_t first[] = { 0, 1, 2 }, second[] = { 3, 4, 5 }, grown[] = { 0, 1, 2, 2, 1, 0, 1, 1, 1 };
    ASSERT_TRUE(mesh->SetIndices(first, 3, 0, 0));
    ASSERT_TRUE(mesh->SetIndices(second, 3, 1, 0));
    // firstByte counts bytes, not indices: three 16-bit indices before it make 6.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6U);
    ASSERT_TRUE(mesh->SetIndices(grown, 9, 0, 0));
    // Nine indices now come first, so the second slice starts at byte 18, which is element 9 of
    // the buffer, and its first index, 3, must have moved there.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 18U);
    EXPECT_EQ(mesh->GetIndexBuffer()[9], 3);
    // The smallest index of { 3, 4, 5 }; moving the slice must not change it.
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 3U);
    // Shrinking has to pull the later slice back, from byte 18 to byte 6.
    ASSERT_TRUE(mesh->SetIndices(first, 3, 0, 0));
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6U);
    EXPECT_EQ(mesh->GetIndexBuffer()[3], 3);
}

// Resizing alone keeps the slice's end when it shrinks and zero-fills when it grows, the next
// sub-mesh moving whole with it.
TEST(MeshTests, ResizingASubMeshOnlyKeepsItsIndicesAndTheNextSubMeshs)
{
    // The expected list is the whole index buffer, with the second sub-mesh's 3, 4, 5 at its end.
    // Cutting { 0, 1, 2, 2, 1, 0 } to three leaves 2, 1, 0, the last three and not the first.
    const struct
    {
        std::vector<uint16_t> first;
        uint32_t resized;
        std::vector<uint16_t> expected;
    } cases[] = {
        { { 0, 1, 2 }, 6, { 0, 1, 2, 0, 0, 0, 3, 4, 5 } },
        { { 0, 1, 2, 2, 1, 0 }, 3, { 2, 1, 0, 3, 4, 5 } },
        { { 0, 1, 2 }, 3, { 0, 1, 2, 3, 4, 5 } },
        { { 0, 1, 2 }, 0, { 3, 4, 5 } },
    };
    for (const auto& c : cases)
    {
        MeshPtr mesh = NewMesh(Grid(6), {});
        mesh->SetSubMeshCount(2);
        const uint16_t second[] = { 3, 4, 5 };
        ASSERT_TRUE(mesh->SetIndices(c.first.data(), uint32_t(c.first.size()), 0, kIndicesSource16Bit));
        ASSERT_TRUE(mesh->SetIndices(second, 3, 1, kIndicesSource16Bit));
        // With kIndicesResizeOnly a null array is accepted, since no indices are read from it;
        // without the flag null is refused.
        ASSERT_TRUE(mesh->SetIndices(nullptr, c.resized, 0, kIndicesResizeOnly));
        const std::vector<uint16_t> indices(mesh->GetIndexBuffer(), mesh->GetIndexBuffer() + mesh->GetIndexCount());
        EXPECT_EQ(c.expected, indices) << c.first.size() << " to " << c.resized;
        EXPECT_EQ(2 * c.resized, mesh->GetSubMesh(1).firstByte);
    }
}

TEST(MeshTests, SetVerticesLimitsTheCount)
{
    MeshPtr mesh = NewMesh();
    // One more than the largest accepted count; 65535 passes below.
    std::vector<Vector3f> many(65536);
    {
        LogCapture log;
        mesh->SetVertices(many.data(), 65536);
        EXPECT_TRUE(log.Contains("Mesh.vertices is too large."));
        EXPECT_EQ(mesh->GetVertexCount(), 0U);
    }
    mesh->SetVertices(many.data(), 65535);
    EXPECT_EQ(mesh->GetVertexCount(), 65535U);

    // The triangle uses vertex 4, so the mesh needs at least five vertices. Setting four is
    // refused and all five stay.
    MeshPtr used = NewMesh(Grid(5), { 0, 1, 4 });
    LogCapture log;
    used->SetVertices(Grid(4).data(), 4);
    EXPECT_TRUE(log.Contains("Mesh.vertices is too small."));
    EXPECT_EQ(used->GetVertexCount(), 5U);
}

TEST(MeshTests, BoundsFollowANewVertexCountOnly)
{
    MeshPtr mesh = NewMesh(Grid(3), {});
    const AABB before = mesh->GetBounds();
    // Grid(3) is (0,0,0), (1,0,1), (2,0,2), so the maximum is its last point.
    EXPECT_EQ(before.GetMax(), Vector3f(2, 0, 2));
    std::vector<Vector3f> moved(3, Vector3f(10, 10, 10));
    mesh->SetVertices(moved.data(), 3);
    // Three positions replaced three, so the bounds stay at their old place although every vertex
    // has moved. Code that moves vertices without changing their number has to update the bounds
    // itself.
    EXPECT_EQ(mesh->GetBounds().GetCenter(), before.GetCenter());
    moved.push_back(Vector3f(12, 10, 10));
    mesh->SetVertices(moved.data(), 4);
    // The fourth vertex changes the count and the bounds are computed anew: x runs from 10 to 12,
    // which puts the centre at 11.
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(11, 10, 10));
}

TEST(MeshTests, ChannelSettersCheckTheCountAndKeepTheChannelOnNull)
{
    MeshPtr mesh = NewMesh(Grid(3), {});
    std::vector<Vector3f> normals(3, Vector3f(0, 1, 0));
    ASSERT_TRUE(mesh->SetNormals(normals.data(), 3));
    // Null with a count of 0 succeeds and leaves the stored normals alone; it does not remove the
    // channel.
    EXPECT_TRUE(mesh->SetNormals(nullptr, 0));
    EXPECT_TRUE(mesh->GetAvailableChannels() & kShaderChannelMaskNormal);
    std::vector<Vector3f> back;
    mesh->GetNormals(back);
    EXPECT_EQ(back, normals);

    LogCapture log;
    // Two uv pairs for three vertices. Channel 1 is called uv2 in the message, counting from one.
    const float uv[4] = {};
    EXPECT_FALSE(mesh->SetUv(1, uv, 2));
    EXPECT_TRUE(log.Contains("Mesh.uv2 is out of bounds."));
    const ColorRGBAf colors[2];
    EXPECT_FALSE(mesh->SetColors(colors, 2));
    EXPECT_TRUE(log.Contains("Mesh.colors is out of bounds."));
}

// Float colours are stored as their bytes, rounded to the nearest; a null array keeps them.
TEST(MeshTests, FloatColoursAreStoredAsTheirBytes)
{
    MeshPtr mesh = NewMesh(Grid(3), {});
    // Scaled by 255, 0.5 gives 127.5 and is stored as 128, 0.25 gives 63.75 and becomes 64, and
    // 0.2 gives 51.
    const ColorRGBAf colors[3] = { ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0.5F, 0.25F, 1, 0), ColorRGBAf(0, 0, 0, 0.2F) };
    ASSERT_TRUE(mesh->SetColors(colors, 3));
    EXPECT_TRUE(mesh->SetColors(nullptr, 0));
    std::vector<ColorRGBA32> bytes;
    mesh->GetColors32(bytes);
    const std::vector<ColorRGBA32> expected = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(128, 64, 255, 0),
                                                ColorRGBA32(0, 0, 0, 51) };
    EXPECT_EQ(bytes, expected);
}

TEST(MeshTests, GrowingFillsTheOtherChannelsWithDefaults)
{
    MeshPtr mesh = NewMesh(Grid(2), {});
    const ColorRGBA32 red[2] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255) };
    const float uv[4] = { 0.25F, 0.5F, 0.75F, 1.0F };
    mesh->SetColors32(red, 2);
    mesh->SetUv(0, uv, 2);
    mesh->SetUv(1, uv, 2);
    // Only positions are supplied for the third vertex, so its colour and uvs must be filled in:
    // white for the colour, zero for the uvs.
    mesh->SetVertices(Grid(3).data(), 3);
    std::vector<ColorRGBA32> colors;
    mesh->GetColors32(colors);
    EXPECT_EQ(colors[2], ColorRGBA32(255, 255, 255, 255));
    std::vector<float> uv2;
    mesh->GetUv(1, uv2);
    // Three vertices of two floats each; element 4 is the first float of the added vertex.
    ASSERT_EQ(uv2.size(), 6U);
    EXPECT_EQ(uv2[4], 0.0F);
}

TEST(MeshTests, BoneWeightsAcceptTheVertexCountOrNone)
{
    MeshPtr mesh = NewMesh(Grid(2), {});
    const BoneInfluence skin[2] = { { { 0.6F, 0.2F, 0.2F, 0 }, { 0, 1, 2, 0 } }, { { 1, 0, 0, 0 }, { 3, 0, 0, 0 } } };
    {
        LogCapture log;
        EXPECT_FALSE(mesh->SetBoneWeights(skin, 1));
        EXPECT_TRUE(log.Contains("Mesh.boneWeights is out of bounds."));
    }
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 2));
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 3);
    // The two-bone form keeps the first two weights and scales them to sum to 1: 0.6 / 0.8 = 0.75
    // and 0.2 / 0.8 = 0.25.
    const BoneInfluencePair* pairs = static_cast<const BoneInfluencePair*>(mesh->GetBoneWeights(2));
    EXPECT_FLOAT_EQ(pairs[0].weight0, 0.75F);
    EXPECT_FLOAT_EQ(pairs[0].weight1, 0.25F);
    // The one-bone form is a bare bone index per vertex, and vertex 1 hangs on bone 3.
    EXPECT_EQ(static_cast<const int32_t*>(mesh->GetBoneWeights(1))[1], 3);
    // There is no three-bone form, so asking for one gives null.
    EXPECT_EQ(mesh->GetBoneWeights(3), nullptr);
    // Unlike the normals and colours, null with a count of 0 clears the skin.
    EXPECT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_TRUE(mesh->GetSkin().empty());
    EXPECT_EQ(mesh->GetBoneWeights(4), nullptr);
}

TEST(MeshTests, SubMeshCountCutsOrAppendsEmptySubMeshes)
{
    MeshPtr mesh = NewMesh(Grid(3), { 0, 1, 2 });
    mesh->SetSubMeshCount(3);
    ASSERT_EQ(mesh->GetSubMeshCount(), 3U);
    for (uint32_t s = 1; s < 3; ++s)
    {
        // Appended sub-meshes start where the index data ends, after three 2-byte indices.
        EXPECT_EQ(mesh->GetSubMesh(s).firstByte, 6U);
        EXPECT_EQ(mesh->GetSubMesh(s).indexCount, 0U);
    }
    mesh->SetSubMeshCount(0);
    EXPECT_EQ(mesh->GetSubMeshCount(), 0U);
    EXPECT_EQ(mesh->GetIndexCount(), 0U);
}

TEST(MeshTests, TheSameSubMeshCountChangesNothing)
{
    MeshPtr mesh = NewMesh(Grid(3), { 0, 1, 2 });
    // These bounds do not fit the grid, so a recalculation inside SetSubMeshCount would be
    // noticed.
    const AABB set(Vector3f(5, 5, 5), Vector3f(1, 1, 1));
    mesh->SetBounds(set);
    mesh->SetSubMeshCount(1);
    EXPECT_EQ(mesh->GetBounds().GetCenter(), set.GetCenter());
    EXPECT_EQ(mesh->GetBounds().GetExtent(), set.GetExtent());
    EXPECT_EQ(mesh->GetIndexCount(), 3U);
}

TEST(MeshTests, ClearLeavesOneEmptySubMesh)
{
    MeshPtr mesh = NewMesh(Grid(3), { 0, 1, 2 });
    mesh->SetSubMeshCount(2);
    // Passing true keeps the position channel in the mask even with no vertices left; passing
    // false, further down, empties the mask as well.
    mesh->Clear(true);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1U);
    EXPECT_EQ(mesh->GetVertexCount(), 0U);
    EXPECT_EQ(mesh->GetAvailableChannels(), uint32_t(kShaderChannelMaskVertex));
    MeshPtr other = NewMesh(Grid(3), { 0, 1, 2 });
    other->Clear(false);
    EXPECT_EQ(other->GetAvailableChannels(), 0U);
    EXPECT_EQ(other->GetIndexCount(), 0U);
}

TEST(MeshTests, TheFileFormKeepsEverything)
{
    MeshPtr mesh = NewMesh(Grid(4), { 0, 1, 2, 2, 1, 3 });
    mesh->SetName("quad");
    std::vector<Vector3f> normals(4, Vector3f(0, 0, 1));
    mesh->SetNormals(normals.data(), 4);
    const BoneInfluence skin[4] = {};
    mesh->SetBoneWeights(skin, 4);
    Matrix4x4f pose;
    pose.SetTranslate(Vector3f(1, 2, 3));
    mesh->SetBindposes(&pose, 1);
    dynamic_array<uint8_t> image;
    WriteToBuffer(*mesh, image);

    MeshPtr back = NewMesh();
    LogCapture log;
    // The reader must consume exactly as many bytes as were written, and without logging anything.
    EXPECT_EQ(ReadFromBuffer(*back, image), image.size());
    EXPECT_EQ(log.Count(), 0U);
    EXPECT_EQ(back->GetName(), "quad");
    EXPECT_EQ(back->GetIndexCount(), 6U);
    EXPECT_EQ(back->GetSubMesh(0).triangleCount, 2U);
    std::vector<Vector3f> positions, backPositions;
    mesh->GetVertices(positions);
    back->GetVertices(backPositions);
    EXPECT_EQ(backPositions, positions);
    // Row 1, column 3 holds the y part of the translation (1, 2, 3).
    EXPECT_EQ(back->GetBindposes()[0].Get(1, 3), 2.0F);
    EXPECT_EQ(back->GetSkin().size(), 4U);
    EXPECT_EQ(back->GetBounds().GetCenter(), mesh->GetBounds().GetCenter());
}
