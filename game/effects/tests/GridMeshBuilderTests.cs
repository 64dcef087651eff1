using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Effects.Tests
{
    // The grid meshes: one degenerate quad or triangle per cell at the cell's screen place, split into
    // meshes of at most 64998 indices, built once per cell count.
    [TestFixture]
    public class GridMeshBuilderTests
    {
        [TearDown]
        public void ReleaseThem()
        {
            QuadMeshBuilder.ReleaseCachedMeshes();
            TriangleMeshBuilder.ReleaseCachedMeshes();
        }

        static int[] Primitives(Mesh[] meshes, int perPrimitive)
        {
            var counts = new int[meshes.Length];
            for (int i = 0; i < meshes.Length; ++i)
                counts[i] = meshes[i].vertexCount / perPrimitive;
            return counts;
        }

        [Test]
        public void GridsSplitAtTheIndexLimit()
        {
            Assert.AreEqual(new[] { 10800 }, Primitives(QuadMeshBuilder.MeshesForGrid(120, 90), 4));
            Assert.AreEqual(new[] { 10833, 9167 }, Primitives(QuadMeshBuilder.MeshesForGrid(200, 100), 4));
            Assert.AreEqual(new[] { 20000 }, Primitives(TriangleMeshBuilder.MeshesForGrid(200, 100), 3));
            Assert.AreEqual(new[] { 21666, 21666, 21666, 2 },
                            Primitives(TriangleMeshBuilder.MeshesForGrid(650, 100), 3));
            Assert.AreEqual(64998, QuadMeshBuilder.MeshesForGrid(200, 100)[0].triangles.Length);
        }

        [Test]
        public void TheCacheIsKeptForTheSameCellCountUntilReleased()
        {
            Mesh[] first = QuadMeshBuilder.MeshesForGrid(100, 100);
            Assert.AreSame(first, QuadMeshBuilder.MeshesForGrid(100, 100));
            Assert.AreSame(first, QuadMeshBuilder.MeshesForGrid(50, 200), "the same cell count");
            Assert.IsTrue(QuadMeshBuilder.HasCachedMeshes());
            Assert.IsFalse(TriangleMeshBuilder.HasCachedMeshes(), "each shape has its own cache");
            QuadMeshBuilder.ReleaseCachedMeshes();
            Assert.IsFalse(QuadMeshBuilder.HasCachedMeshes());
            Assert.IsTrue(first[0] == null, "released meshes are destroyed");
            Assert.AreNotSame(first, QuadMeshBuilder.MeshesForGrid(100, 100), "built again");
        }

        [Test]
        public void EveryVertexOfACellSitsAtItsPlaceWithItsCornerAndCellCoordinates()
        {
            const int width = 7, height = 5;
            Mesh quads = QuadMeshBuilder.MeshesForGrid(width, height)[0];
            Mesh triangles = TriangleMeshBuilder.MeshesForGrid(width, height)[0];
            Assert.AreEqual((HideFlags)4, quads.hideFlags);
            Vector3[] positions = quads.vertices;
            Vector2[] uv = quads.uv, uv2 = quads.uv2;
            Assert.AreEqual(new Vector3(-1, -1, 1), positions[0]);
            int last = width * height - 1;
            var lastPlace = new Vector3(2f * (width - 1) / width - 1, 2f * (height - 1) / height - 1, 1);
            for (int k = 0; k < 4; ++k)
                Assert.That((positions[4 * last + k] - lastPlace).magnitude, Is.LessThan(1e-6f),
                            "last cell, corner " + k);
            int cell = 2 * width + 3;
            Assert.AreEqual(new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) },
                            new[] { uv[4 * cell], uv[4 * cell + 1], uv[4 * cell + 2], uv[4 * cell + 3] });
            Assert.AreEqual(new Vector2(3f / width, 2f / height), uv2[4 * cell + 2]);
            Assert.AreEqual(new[] { 4 * cell, 4 * cell + 1, 4 * cell + 2, 4 * cell + 1, 4 * cell + 2, 4 * cell + 3 },
                            new System.ArraySegment<int>(quads.triangles, 6 * cell, 6));
            Assert.AreEqual(new[] { 3 * cell, 3 * cell + 1, 3 * cell + 2 },
                            new System.ArraySegment<int>(triangles.triangles, 3 * cell, 3));
            Assert.AreEqual(new Vector2(0, 1), triangles.uv[3 * cell + 2]);
        }
    }
}
