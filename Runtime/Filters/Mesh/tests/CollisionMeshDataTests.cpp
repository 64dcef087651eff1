#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/tests/MeshTestSupport.h"
#include <gtest/gtest.h>

TEST(CollisionMeshDataTests, EqualPositionsBecomeOnePoint)
{
    // Two triangles of a quad whose shared edge is stored twice.
    MeshPtr mesh = NewMesh({ Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0),
                             Vector3f(1, 1, 0), Vector3f(0, 1, 0) },
                           { 0, 1, 2, 3, 4, 5 });
    std::vector<Vector3f> points;
    std::vector<uint32_t> triangles, remap;
    ASSERT_TRUE(CollisionMeshData::ExtractCollisionData(*mesh, points, triangles, remap));
    EXPECT_EQ(points.size(), 4U);
    EXPECT_EQ(triangles, (std::vector<uint32_t> { 0, 1, 2, 1, 3, 2 }));
    EXPECT_EQ(remap, (std::vector<uint32_t> { 0, 1, 2, 1, 3, 2 }));
}

TEST(CollisionMeshDataTests, StripsGiveTheirTrianglesAndEmptyMeshesNothing)
{
    MeshPtr mesh = NewMesh({ Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0) }, {});
    const uint32_t strip[] = { 0, 1, 2, 2, 3 };
    mesh->SetIndices(strip, 5, 0, kIndicesStrip);
    std::vector<Vector3f> points;
    std::vector<uint32_t> triangles, remap;
    ASSERT_TRUE(CollisionMeshData::ExtractCollisionData(*mesh, points, triangles, remap));
    EXPECT_EQ(triangles.size() / 3, mesh->GetSubMesh(0).triangleCount);
    EXPECT_EQ(remap.size(), 4U);
    MeshPtr empty = NewMesh();
    EXPECT_FALSE(CollisionMeshData::ExtractCollisionData(*empty, points, triangles, remap));
    EXPECT_TRUE(points.empty());
}
