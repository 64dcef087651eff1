/*
 * Checks that joining meshes gives the geometry of the inputs in order, and that a refused call
 * leaves the output as it was. Small generated meshes go through CombineMeshes, or through
 * CombineVertices followed by CombineIndices, and the result is read back through the mesh
 * getters. The index pass depends on the vertex pass, because its offsets point into the vertices
 * already stored in the output. Expected indices come from adding the number of vertices placed
 * before an input, and bone indices move by the number of bind poses before it.
 */
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Filters/Mesh/tests/MeshTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "math/Quaternion.h"
#include <gtest/gtest.h>

namespace
{
    // Every vertex gets its own x, so a swapped or misplaced vertex shows up in a comparison. For
    // count 4 and x 0 the points are (0,0,0), (1,1,1), (2,0,4) and (3,1,9).
    std::vector<Vector3f> Positions(int count, float x)
    {
        std::vector<Vector3f> positions;
        for (int i = 0; i < count; ++i)
            positions.push_back(Vector3f(x + float(i), float(i % 2), float(i * i)));
        return positions;
    }

    // The strip runs straight through the vertices, 0 to count - 1, so it holds count - 2
    // triangles and no degenerate ones.
    MeshPtr StripMesh(int count, float x)
    {
        MeshPtr mesh = NewMesh(Positions(count, x), {});
        std::vector<uint32_t> strip;
        for (int i = 0; i < count; ++i)
            strip.push_back(uint32_t(i));
        mesh->SetIndices(strip.data(), uint32_t(count), 0, kIndicesStrip);
        return mesh;
    }

    // The angle turns about z in radians and the scale is uniform, so a normal along z keeps its
    // direction under these matrices.
    Matrix4x4f Placement(const Vector3f& position, float angle, float scale)
    {
        Matrix4x4f m;
        m.SetTRS(position, AxisAngleToQuaternion(Vector3f(0, 0, 1), angle), Vector3f(scale, scale, scale));
        return m;
    }
}

TEST(MeshCombinerTests, StripsJoinWithTheirWindingKept)
{
    struct Case
    {
        int first, second;
        uint32_t total;
    };
    // The joining indices must bring the second strip in at an even position, or its winding
    // flips. After 4 indices two extra suffice: 4 + 2 + 5 = 11, with the second starting at 6.
    // After 5 three are needed: 5 + 3 + 4 = 12, with the second starting at 8.
    const Case cases[] = { { 4, 5, 11 }, { 5, 4, 12 } };
    for (const Case& c : cases)
    {
        MeshPtr a = StripMesh(c.first, 0), b = StripMesh(c.second, 10), out = NewMesh();
        // The first flag merges the inputs into one sub-mesh, the second applies the matrices.
        // Here everything lands in sub-mesh 0 with positions untouched.
        CombineMeshes({ { a.get(), 0, Matrix4x4f::identity }, { b.get(), 0, Matrix4x4f::identity } }, *out, true,
                      false);
        ASSERT_EQ(out->GetIndexCount(), c.total);
        EXPECT_EQ(out->GetSubMesh(0).isTriStrip, 1U);
        // The degenerate triangles that join the strips are not counted: 2 + 3 = 5 in the first
        // case, although 11 strip indices span nine positions.
        EXPECT_EQ(out->GetSubMesh(0).triangleCount, a->GetSubMesh(0).triangleCount + b->GetSubMesh(0).triangleCount);
        // The strip's triangles are the inputs' triangles, the second moved past the first's vertices.
        Mesh::TemporaryIndexContainer combined, first, second;
        out->GetTriangles(combined, 0);
        a->GetTriangles(first, 0);
        b->GetTriangles(second, 0);
        for (int32_t& index : second)
            index += c.first;
        first.insert(first.end(), second.begin(), second.end());
        EXPECT_EQ(combined, first);
    }
}

TEST(MeshCombinerTests, OutputIsTheSumOfItsInputsTransformed)
{
    // Only the second mesh has normals, which forces the combiner to fill in normals for the first
    // one's vertices.
    MeshPtr plain = NewMesh(Positions(4, 0), { 0, 1, 2, 2, 1, 3 });
    MeshPtr lit = NewMesh(Positions(3, 5), { 0, 1, 2 });
    std::vector<Vector3f> normals(3, Vector3f(0, 0, 1));
    lit->SetNormals(normals.data(), 3);
    const Matrix4x4f first = Placement(Vector3f(1, 2, 3), 0.5F, 2.0F),
                     second = Placement(Vector3f(-4, 0, 0), 1.0F, 1.0F);
    MeshPtr out = NewMesh();
    // The null mesh in the middle must add neither vertices nor a sub-mesh: 4 + 3 = 7 vertices and
    // two sub-meshes. It also must not shift what follows, so the lit mesh starts at vertex 4.
    CombineMeshes({ { plain.get(), 0, first }, { nullptr, 0, first }, { lit.get(), 0, second } }, *out, false, true);

    ASSERT_EQ(out->GetVertexCount(), 7U);
    ASSERT_EQ(out->GetSubMeshCount(), 2U);
    std::vector<Vector3f> positions, outNormals, a, b;
    out->GetVertices(positions);
    out->GetNormals(outNormals);
    plain->GetVertices(a);
    lit->GetVertices(b);
    for (int v = 0; v < 4; ++v)
    {
        const Vector3f expected = first.MultiplyPoint3(a[v]);
        EXPECT_NEAR(Magnitude(positions[v] - expected), 0.0F, 1e-5F) << v;
        // The filled-in normal is exactly (0,1,0). The first matrix turns by 0.5 about z, so a
        // default put through the matrix would fail this exact comparison.
        EXPECT_EQ(outNormals[v], Vector3f(0, 1, 0)) << v;
    }
    for (int v = 0; v < 3; ++v)
    {
        EXPECT_NEAR(Magnitude(positions[4 + v] - second.MultiplyPoint3(b[v])), 0.0F, 1e-5F) << v;
        EXPECT_NEAR(Magnitude(outNormals[4 + v]), 1.0F, 1e-6F);
    }
    Mesh::TemporaryIndexContainer triangles;
    out->GetTriangles(triangles, 1);
    // Read-back indices are absolute in the combined vertices: the lit mesh's 0, 1, 2 plus the 4
    // vertices before it.
    EXPECT_EQ(triangles, (Mesh::TemporaryIndexContainer { 4, 5, 6 }));
    EXPECT_EQ(out->GetSubMesh(1).firstVertex, 4U);
}

// One list input is enough to make the merged sub-mesh a list. The strip of 4 indices unrolls to 2
// triangles, or 6 indices, and the list adds 3, giving 9 indices and 3 triangles.
TEST(MeshCombinerTests, AListAmongStripsMakesEverythingLists)
{
    MeshPtr strip = StripMesh(4, 0), list = NewMesh(Positions(3, 0), { 0, 1, 2 }), out = NewMesh();
    CombineMeshes({ { strip.get(), 0, Matrix4x4f::identity }, { list.get(), 0, Matrix4x4f::identity } }, *out, true,
                  false);
    EXPECT_EQ(out->GetSubMesh(0).isTriStrip, 0U);
    EXPECT_EQ(out->GetIndexCount(), 9U);
    EXPECT_EQ(out->GetSubMesh(0).triangleCount, 3U);
}

TEST(MeshCombinerTests, BadInputsLeaveTheOutputAlone)
{
    // The output starts with content of its own, so a call that cleared it before checking its
    // inputs would be caught by the counts below.
    MeshPtr mesh = NewMesh(Positions(3, 0), { 0, 1, 2 }), out = NewMesh(Positions(3, 9), { 0, 1, 2 });
    struct Case
    {
        std::vector<CombineInstance> instances;
        const char* message;
    };
    // Index 1 is one past the mesh's single sub-mesh. In the last case a valid instance comes
    // first, so all instances have to be checked before anything is written.
    const Case cases[] = {
        { { { out.get(), 0, Matrix4x4f::identity } }, "Output mesh can't be the same as one of the input meshes!" },
        { { { mesh.get(), 1, Matrix4x4f::identity } }, "Submesh index out of range: 1!" },
        { { { mesh.get(), 0, Matrix4x4f::identity }, { mesh.get(), -1, Matrix4x4f::identity } },
          "Submesh index out of range!" },
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        CombineMeshes(c.instances, *out, true, false);
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_EQ(out->GetVertexCount(), 3U);
        EXPECT_EQ(out->GetIndexCount(), 3U);
    }
}

TEST(MeshCombinerTests, SkinsKeepTheirVerticesWithShiftedBones)
{
    MeshPtr plain = NewMesh(Positions(2, 0), {}), skinned = NewMesh(Positions(2, 0), {}),
            other = NewMesh(Positions(1, 0), {});
    // Each record is four weights followed by four bone indices. The second one splits its weight
    // between bones 0 and 1, so a shift has to reach more than the first slot.
    const BoneInfluence skin[2] = { { { 1, 0, 0, 0 }, { 1, 0, 0, 0 } }, { { 0.5F, 0.5F, 0, 0 }, { 0, 1, 0, 0 } } };
    const Matrix4x4f poses[2] = { Matrix4x4f::identity, Matrix4x4f::identity };
    other->SetBoneWeights(skin, 1);
    other->SetBindposes(poses, 1);
    skinned->SetBoneWeights(skin, 2);
    skinned->SetBindposes(poses, 2);
    MeshPtr out = NewMesh();
    CombineMeshes({ { plain.get(), 0, Matrix4x4f::identity },
                    { other.get(), 0, Matrix4x4f::identity },
                    { skinned.get(), 0, Matrix4x4f::identity } },
                  *out, true, false);
    // The inputs give 2 + 1 + 2 vertices. Since some input has a skin, the output needs a record
    // for each of the five, and the unskinned vertices get zero weights.
    ASSERT_EQ(out->GetSkin().size(), 5U);
    EXPECT_EQ(out->GetSkin()[0].weight[0], 0.0F);
    // The plain mesh has no bind poses, so the next input's bone index 1 stays 1. That input
    // brings one pose, so the last mesh's indices move by one: 1 becomes 2 in both of its records.
    EXPECT_EQ(out->GetSkin()[2].boneIndex[0], 1);
    EXPECT_EQ(out->GetSkin()[3].boneIndex[0], 2);
    EXPECT_EQ(out->GetSkin()[4].boneIndex[1], 2);
    EXPECT_EQ(out->GetBindposes().size(), 3U);
}

TEST(MeshCombinerTests, StaticBatchesBakeWorldVerticesAndRebaseIndices)
{
    MeshPtr a = NewMesh(Positions(3, 0), { 0, 1, 2 }), b = StripMesh(4, 0);
    const float uv[8] = { 0, 0, 1, 0, 0, 1, 1, 1 };
    b->SetUv(0, uv, 4);
    const Matrix4x4f where = Placement(Vector3f(0, 5, 0), 0.25F, 3.0F);
    MeshInstance first;
    first.mesh = a.get();
    first.transform = where;
    MeshInstance second;
    second.mesh = b.get();
    second.lightmapTilingOffset[0] = 0.5F;
    // Slots 0 and 1 scale u and v, slots 2 and 3 offset them. Slots 1 and 2 keep their defaults.
    second.lightmapTilingOffset[3] = 0.25F;
    MeshPtr out = NewMesh();
    CombineVertices({ first, second }, "batch", *out);
    EXPECT_EQ(out->GetName(), "batch");
    ASSERT_EQ(out->GetVertexCount(), 7U);
    std::vector<Vector3f> positions, source;
    out->GetVertices(positions);
    a->GetVertices(source);
    EXPECT_NEAR(Magnitude(positions[2] - where.MultiplyPoint3(source[2])), 0.0F, 1e-5F);
    std::vector<float> uv2;
    out->GetUv(1, uv2);
    // The second mesh's first uv set, scaled and offset, becomes the output's second set. Vertex 4
    // is its vertex 1 with uv (1,0), so v = 0 + 0.25. Vertex 6 is its vertex 3 with uv (1,1), so u
    // = 1 * 0.5.
    EXPECT_EQ(uv2[2 * 4 + 1], 0.25F);
    EXPECT_EQ(uv2[2 * 6 + 0], 0.5F);

    // Must follow CombineVertices: offset 3 is where the second mesh's vertices begin in the
    // output. The last member of a record asks for reversed winding, and the flag after the
    // records selects strips, so the strip comes out as a list.
    CombineIndices({ { a.get(), 0, 0, false }, { b.get(), 3, 0, true } }, false, *out);
    ASSERT_EQ(out->GetSubMeshCount(), 2U);
    Mesh::TemporaryIndexContainer triangles;
    out->GetTriangles(triangles, 1);
    // The strip's two triangles (0,1,2) (2,1,3) moved by 3 and written in reverse.
    EXPECT_EQ(triangles, (Mesh::TemporaryIndexContainer { 6, 4, 5, 5, 4, 3 }));
}

// Records that would index outside their mesh or, moved by their offset, outside the combined vertices
// refuse the whole call: the combined mesh keeps the sub-meshes it had.
TEST(MeshCombinerTests, StaticBatchIndicesOutsideTheCombinedVerticesAreRefused)
{
    MeshPtr a = NewMesh(Positions(3, 0), { 0, 1, 2 });
    MeshInstance instance;
    instance.mesh = a.get();
    MeshPtr out = NewMesh();
    // The same mesh twice gives 6 vertices, so offsets 0 and 3 are the ones that fit exactly.
    CombineVertices({ instance, instance }, "batch", *out);
    CombineIndices({ { a.get(), 0, 0, false }, { a.get(), 3, 0, false } }, false, *out);
    ASSERT_EQ(out->GetSubMeshCount(), 2U);
    struct Case
    {
        SubMeshInstance record;
        const char* message;
    };
    // Offset 4 reaches index 6, one past the end, and -1 reaches below zero. Offset 65534 makes 2
    // into 65536, which cut to 16 bits would be 0 and look valid, so the check has to be made on
    // the wide sum.
    const Case cases[] = {
        { { a.get(), 4, 0, false }, "Combined mesh indices past its 6 vertices!" },
        { { a.get(), -1, 0, false }, "Combined mesh indices past its 6 vertices!" },
        { { a.get(), 65534, 0, false }, "Combined mesh indices past its 6 vertices!" },
        { { a.get(), 0, 1, false }, "Submesh index out of range: 1!" },
        { { a.get(), 0, -1, false }, "Submesh index out of range: -1!" },
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // The first record is valid, so writing records as they are checked would already alter
        // the mesh. Sub-mesh 1 must still read 3, 4, 5 from the good call above, and the output is
        // carried from case to case.
        CombineIndices({ { a.get(), 0, 0, false }, c.record }, false, *out);
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        Mesh::TemporaryIndexContainer triangles;
        out->GetTriangles(triangles, 1);
        EXPECT_EQ(triangles, (Mesh::TemporaryIndexContainer { 3, 4, 5 })) << c.message;
    }
}
