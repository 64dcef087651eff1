/*
 * Checks the geometry a mesh derives from its vertices and indices: unrolled strips, optimized
 * strips, ranges, boxes, normals, transformed copies and bone boxes. Expected values are either
 * worked out by hand on a few vertices or follow from the shape of a generated unit sphere.
 * Optimizing may reorder triangles, so those are compared in a normalized order that still tells
 * the two windings apart.
 */
#include "Runtime/Filters/Mesh/tests/MeshTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "math/MathConstants.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace
{
    // A unit sphere of rings × segments quads around the y axis; poles and seams are shared vertices.
    MeshPtr UnitSphere(int rings, int segments)
    {
        // Vertex 0 is the top pole, then come rings - 1 rows of segments vertices, then the bottom
        // pole. For 6 rings and 8 segments that is 1 + 5 * 8 + 1 = 42 vertices.
        std::vector<Vector3f> positions { Vector3f(0, 1, 0) };
        for (int r = 1; r < rings; ++r)
            for (int s = 0; s < segments; ++s)
            {
                const float theta = kPI * float(r) / float(rings), phi = 2.0F * kPI * float(s) / float(segments);
                positions.push_back(
                    Vector3f(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)));
            }
        positions.push_back(Vector3f(0, -1, 0));
        const uint32_t bottom = uint32_t(positions.size() - 1);
        // Valid for rows 1 to rings - 1; the poles lie outside it. The modulo closes the seam:
        // with 8 segments at(2, 8) is 1 + 8 + 0 = 9, the same vertex as at(2, 0).
        auto at = [&](int r, int s) { return uint32_t(1 + (r - 1) * segments + (s % segments)); };
        std::vector<uint32_t> triangles;
        for (int s = 0; s < segments; ++s)
        {
            // The poles get one triangle per segment and the bands between rows get two. All are
            // wound to face outwards, which the normals tests rely on. With 6 rings and 8
            // segments: 8 + 4 * 8 * 2 + 8 = 80 triangles.
            triangles.insert(triangles.end(), { 0, at(1, s + 1), at(1, s) });
            for (int r = 1; r + 1 < rings; ++r)
                triangles.insert(triangles.end(), { at(r, s), at(r, s + 1), at(r + 1, s), at(r + 1, s), at(r, s + 1),
                                                    at(r + 1, s + 1) });
            triangles.insert(triangles.end(), { at(rings - 1, s), at(rings - 1, s + 1), bottom });
        }
        return NewMesh(positions, triangles);
    }

    // The mesh has four vertices, so strips passed in may use indices 0 to 3 only.
    std::vector<int32_t> TrianglesOfStrip(const std::vector<uint32_t>& strip)
    {
        MeshPtr mesh = NewMesh(std::vector<Vector3f>(4), {});
        mesh->SetIndices(strip.data(), uint32_t(strip.size()), 0, kIndicesStrip);
        Mesh::TemporaryIndexContainer list;
        mesh->GetTriangles(list, 0);
        return list;
    }
}

TEST(MeshGeometryTests, StripsBecomeTrianglesOfOneWinding)
{
    // The triangle at an odd position has its first two indices swapped to keep the winding: 1, 2,
    // 3 is read back as 2, 1, 3.
    EXPECT_EQ(TrianglesOfStrip({ 0, 1, 2, 3 }), (std::vector<int32_t> { 0, 1, 2, 2, 1, 3 }));
    // The repeated 1 makes the triangles at positions 0 and 1 degenerate, and they are dropped.
    // The one at position 2 is even, so it keeps its order; parity counts positions in the strip,
    // not triangles kept.
    EXPECT_EQ(TrianglesOfStrip({ 0, 1, 1, 2, 3 }), (std::vector<int32_t> { 1, 2, 3 }));
}

// A sphere's list becomes one strip of the same triangles, winding kept; a list with an edge of three
// triangles stays a list.
TEST(MeshGeometryTests, OptimizeTurnsListsIntoStripsOfTheSameTriangles)
{
    MeshPtr sphere = UnitSphere(6, 8);
    Mesh::TemporaryIndexContainer before, after;
    sphere->GetTriangles(before, 0);
    sphere->Optimize();
    // An optimized strip is marked 2, while a merged strip from CombineMeshes reads 1, so code
    // that asks whether a sub-mesh is a strip has to accept both.
    ASSERT_EQ(sphere->GetSubMesh(0).isTriStrip, 2U);
    EXPECT_EQ(sphere->GetSubMesh(0).triangleCount, before.size() / 3);
    sphere->GetTriangles(after, 0);
    const auto sorted = [](const Mesh::TemporaryIndexContainer& list) {
        std::vector<std::array<int32_t, 3>> triangles;
        for (size_t i = 0; i < list.size(); i += 3)
        {
            std::array<int32_t, 3> t = { list[i], list[i + 1], list[i + 2] };
            // Rotating the smallest index to the front keeps the winding: (5,2,9) becomes (2,9,5),
            // while its mirror (5,9,2) becomes (2,5,9). Sorting the three indices instead would
            // hide a flipped triangle.
            std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
            triangles.push_back(t);
        }
        std::sort(triangles.begin(), triangles.end());
        return triangles;
    };
    EXPECT_EQ(sorted(after), sorted(before));

    // All three triangles share the edge between vertices 0 and 1.
    MeshPtr fan = NewMesh(std::vector<Vector3f>(5), { 0, 1, 2, 1, 0, 3, 0, 1, 4 });
    fan->Optimize();
    EXPECT_EQ(fan->GetSubMesh(0).isTriStrip, 0U);
}

TEST(MeshGeometryTests, ReadBackOfAMissingSubMeshLogsAndLeavesTheList)
{
    MeshPtr mesh = NewMesh(std::vector<Vector3f>(3), { 0, 1, 2 });
    // The 7 stands for content the caller already had. A failed append must neither clear it nor
    // add to it.
    Mesh::TemporaryIndexContainer list { 7 };
    LogCapture log;
    mesh->AppendTriangles(list, 1);
    EXPECT_EQ(list, Mesh::TemporaryIndexContainer { 7 });
    EXPECT_TRUE(log.Contains("Failed getting triangles. Submesh index is out of bounds."));
    uint32_t triangle[3];
    EXPECT_TRUE(mesh->GetTriangle(0, triangle));
    EXPECT_EQ(triangle[2], 2U);
    // The mesh has one triangle, so index 1 is the first invalid one. It is reported by the return
    // value.
    EXPECT_FALSE(mesh->GetTriangle(1, triangle));
}

TEST(MeshGeometryTests, SubMeshRangeAndBoxComeFromItsIndices)
{
    std::vector<Vector3f> positions(10);
    positions[5] = Vector3f(-1, 0, 0);
    positions[9] = Vector3f(3, 2, 0);
    positions[7] = Vector3f(0, 0, 4);
    MeshPtr mesh = NewMesh(positions, { 5, 9, 7 });
    EXPECT_EQ(mesh->GetSubMesh(0).firstVertex, 5U);
    // The range spans the lowest to the highest index used, 9 - 5 + 1 = 5, though only three
    // vertices of it are referenced.
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 5U);
    // The three used vertices span (-1,0,0) to (3,2,4). The box stores the centre and half the
    // size, hence (1,1,2) and (2,1,2).
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.GetCenter(), Vector3f(1, 1, 2));
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.GetExtent(), Vector3f(2, 1, 2));
    // The mesh box covers every vertex, used or not (the origin here).
    EXPECT_EQ(mesh->GetBounds().GetMin(), Vector3f(-1, 0, 0));
    // With no vertices there is nothing to grow a box from, and the result has to be a zero box,
    // not an inverted one.
    MeshPtr empty = NewMesh();
    empty->RecalculateBounds(false);
    EXPECT_EQ(empty->GetBounds().GetExtent(), Vector3f::zero);
}

TEST(MeshGeometryTests, NormalsOfAFlatTriangleFaceItsFront)
{
    MeshPtr mesh = NewMesh({ Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(5, 5, 5) }, { 0, 1, 2 });
    mesh->RecalculateNormals();
    std::vector<Vector3f> normals;
    mesh->GetNormals(normals);
    ASSERT_EQ(normals.size(), 4U);
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(normals[v], Vector3f(0, 0, 1));
    // No triangle uses the last vertex, so its sum of face normals is zero and must stay zero;
    // dividing by its length would give NaN.
    EXPECT_EQ(normals[3], Vector3f::zero);
}

TEST(MeshGeometryTests, NormalsOfASpherePointOutwards)
{
    MeshPtr sphere = UnitSphere(24, 48);
    sphere->RecalculateNormals();
    std::vector<Vector3f> positions, normals;
    sphere->GetVertices(positions);
    sphere->GetNormals(normals);
    for (size_t v = 0; v < positions.size(); ++v)
    {
        EXPECT_NEAR(Magnitude(normals[v]), 1.0F, 1e-5F);
        // Positions on a unit sphere are their own outward normals, so the dot product is the
        // cosine of the error. 0.9995 allows about 1.8 degrees, and the sign catches reversed
        // winding.
        EXPECT_GT(Dot(normals[v], positions[v]), 0.9995F) << v;
    }
}

TEST(MeshGeometryTests, ATransformedCopyMovesPositionsAndKeepsNormalsUnit)
{
    MeshPtr source = UnitSphere(6, 8);
    source->RecalculateNormals();
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2, 2, 2));
    // Row 0, column 3 is the x translation, set after SetScale so that it is not overwritten. A
    // point maps to (2x + 5, 2y, 2z).
    matrix.Get(0, 3) = 5.0F;
    MeshPtr copy = NewMesh();
    copy->CopyTransformed(*source, matrix);
    std::vector<Vector3f> from, to, normals;
    source->GetVertices(from);
    copy->GetVertices(to);
    copy->GetNormals(normals);
    ASSERT_EQ(to.size(), from.size());
    for (size_t v = 0; v < from.size(); ++v)
    {
        EXPECT_EQ(to[v], Vector3f(from[v].x * 2 + 5, from[v].y * 2, from[v].z * 2));
        // The scale would double the normals' length, so they have to be normalized after the
        // transform.
        EXPECT_NEAR(Magnitude(normals[v]), 1.0F, 1e-5F);
    }
    // The copy's box centre is the source's and does not take the move of 5 along x: it is not
    // worked out from the moved positions.
    EXPECT_EQ(copy->GetBounds().GetCenter(), source->GetBounds().GetCenter());
    EXPECT_EQ(copy->GetIndexCount(), source->GetIndexCount());
}

TEST(MeshGeometryTests, BoneBoxesHoldTheirVerticesInBoneSpace)
{
    MeshPtr mesh = NewMesh({ Vector3f(1, 0, 0), Vector3f(0, 2, 0), Vector3f(0, 0, 3) }, {});
    const BoneInfluence skin[3] = { { { 1, 0, 0, 0 }, { 0, 0, 0, 0 } },
                                    { { 0.5F, 0.5F, 0, 0 }, { 0, 1, 0, 0 } },
                                    { { 1, 0, 0, 0 }, { 1, 0, 0, 0 } } };
    // Unused slots hold bone 0 with zero weight and must be skipped. Otherwise the third vertex,
    // bound to bone 1 only, would stretch bone 0's box to z = 3.
    mesh->SetBoneWeights(skin, 3);
    Matrix4x4f poses[3];
    poses[0].SetIdentity();
    poses[1].SetTranslate(Vector3f(10, 0, 0));
    poses[2].SetIdentity();
    mesh->SetBindposes(poses, 3);
    const std::vector<MinMaxAABB>& boxes = mesh->GetCachedBoneBounds();
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_EQ(boxes[0].m_Min, Vector3f(0, 0, 0));
    EXPECT_EQ(boxes[0].m_Max, Vector3f(1, 2, 0));
    // Bone 1 moves its vertices by 10 along x: (0,2,0) and (0,0,3) become (10,2,0) and (10,0,3).
    // The half-weighted second vertex counts in full for both of its bones.
    EXPECT_EQ(boxes[1].m_Min, Vector3f(10, 0, 0));
    EXPECT_EQ(boxes[1].m_Max, Vector3f(10, 2, 3));
    // No vertex follows bone 2, so its box stays inverted, minimum above maximum. Code that merges
    // or transforms these boxes has to test for that first.
    EXPECT_GT(boxes[2].m_Min.x, boxes[2].m_Max.x);
}
