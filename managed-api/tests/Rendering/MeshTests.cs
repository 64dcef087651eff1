using System;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Rendering
{
    // Meshes that scripts build: channels, index lists and combining, read back from the engine mesh.
    [TestFixture]
    public class MeshTests
    {
        static readonly Vector3[] kQuad = { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, 1, 0),
                                            new Vector3(0, 1, 0) };
        static readonly int[] kQuadTriangles = { 0, 1, 2, 0, 2, 3 };

        static Mesh Quad()
        {
            var mesh = new Mesh();
            mesh.vertices = kQuad;
            mesh.triangles = kQuadTriangles;
            return mesh;
        }

        [Test]
        public void EveryChannelReadsBackWhatWasSet()
        {
            Mesh mesh = Quad();
            var normals = new[] { Vector3.back, Vector3.back, Vector3.up, Vector3.right };
            var tangents = new[] { new Vector4(1, 0, 0, 1), new Vector4(0, 1, 0, -1), new Vector4(0, 0, 1, 1),
                                   new Vector4(1, 1, 0, -1) };
            var uv = new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };
            var uv2 = new[] { new Vector2(0.5f, 0.25f), new Vector2(2, 3), new Vector2(-1, 4), new Vector2(7, 8) };
            var colors32 = new[] { new Color32(255, 0, 0, 255), new Color32(0, 255, 0, 128), new Color32(0, 0, 255, 0),
                                   new Color32(10, 20, 30, 40) };
            var weights = new BoneWeight[4];
            for (int i = 0; i < 4; ++i)
            {
                weights[i].weight0 = 0.75f;
                weights[i].weight1 = 0.25f;
                weights[i].boneIndex0 = i;
                weights[i].boneIndex1 = 3 - i;
            }
            var bindposes = new[] { Matrix4x4.identity, Matrix4x4.Scale(new Vector3(2, 3, 4)) };
            mesh.normals = normals;
            mesh.tangents = tangents;
            mesh.uv = uv;
            mesh.uv2 = uv2;
            mesh.colors32 = colors32;
            mesh.boneWeights = weights;
            mesh.bindposes = bindposes;

            Assert.AreEqual(4, mesh.vertexCount);
            CollectionAssert.AreEqual(kQuad, mesh.vertices);
            CollectionAssert.AreEqual(normals, mesh.normals);
            CollectionAssert.AreEqual(tangents, mesh.tangents);
            CollectionAssert.AreEqual(uv, mesh.uv);
            CollectionAssert.AreEqual(uv2, mesh.uv2);
            CollectionAssert.AreEqual(uv2, mesh.uv2Alias);
            CollectionAssert.AreEqual(colors32, mesh.colors32);
            Color[] colors = mesh.colors;
            for (int i = 0; i < 4; ++i)
                Assert.AreEqual((Color)colors32[i], colors[i], "colour " + i);
            Assert.IsTrue(weights.SequenceEqual(mesh.boneWeights), "bone weights");
            CollectionAssert.AreEqual(bindposes, mesh.bindposes);
            CollectionAssert.AreEqual(kQuadTriangles, mesh.triangles);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void ChannelsAreCopiesInBothDirections()
        {
            Mesh mesh = Quad();
            Vector3[] read = mesh.vertices;
            read[0] = new Vector3(9, 9, 9);
            Assert.AreEqual(Vector3.zero, mesh.vertices[0], "a changed element counts only once assigned back");
            mesh.vertices = read;
            Assert.AreEqual(new Vector3(9, 9, 9), mesh.vertices[0]);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void AbsentChannelsReadEmptyAndNullOrEmptyArraysLeaveAChannel()
        {
            Mesh mesh = Quad();
            Assert.AreEqual(0, mesh.normals.Length);
            Assert.AreEqual(0, mesh.colors.Length);
            Assert.AreEqual(0, mesh.colors32.Length);
            Assert.AreEqual(0, mesh.uv.Length);
            Assert.AreEqual(0, mesh.boneWeights.Length);
            var uv = new[] { new Vector2(1, 2), new Vector2(3, 4), new Vector2(5, 6), new Vector2(7, 8) };
            mesh.uv = uv;
            mesh.uv = null;
            CollectionAssert.AreEqual(uv, mesh.uv, "null keeps the channel");
            mesh.uv = new Vector2[0];
            CollectionAssert.AreEqual(uv, mesh.uv, "an empty array keeps the channel");
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void VertexCountLimitIs65535()
        {
            var mesh = new Mesh();
            mesh.vertices = new Vector3[65535];
            Assert.AreEqual(65535, mesh.vertexCount);
            RenderingPlayer.ForgetLog();
            mesh.vertices = new Vector3[65536];
            Assert.IsTrue(
                RenderingPlayer.Logged("Mesh.vertices is too large. A mesh may not have more than 65000 vertices."));
            Assert.AreEqual(65535, mesh.vertexCount, "the refused array leaves the old vertices");
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void PerVertexArraysOfAnotherLengthAreRefused()
        {
            Mesh mesh = Quad();
            var cases = new[] {
                new { set = (Action)(() => mesh.normals = new Vector3[3]), name = "normals" },
                new { set = (Action)(() => mesh.tangents = new Vector4[5]), name = "tangents" },
                new { set = (Action)(() => mesh.uv = new Vector2[3]), name = "uv" },
                new { set = (Action)(() => mesh.uv2 = new Vector2[1]), name = "uv2" },
                new { set = (Action)(() => mesh.colors = new Color[2]), name = "colors" },
            };
            RenderingPlayer.ForgetLog();
            foreach (var c in cases)
            {
                c.set();
                Assert.IsTrue(RenderingPlayer.Logged("Mesh." + c.name + " is out of bounds. The supplied array needs " +
                                                     "to be the same size as the Mesh.vertices array."),
                              c.name);
            }
            Assert.AreEqual(0, mesh.normals.Length + mesh.tangents.Length + mesh.uv.Length + mesh.colors.Length);
            mesh.boneWeights = new BoneWeight[3];
            Assert.IsTrue(RenderingPlayer.Logged("Mesh.boneWeights is out of bounds."));
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void TriangleListsAreChecked()
        {
            Mesh mesh = Quad();
            var cases = new[] {
                new {
                    indices = new[] { 0, 1 }, submesh = 0,
                    log = "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."
                },
                new { indices = new[] { 0, 1, 4 }, submesh = 0,
                      log = "Failed setting triangles. Some indices are referencing out of bounds vertices." },
                new { indices = new[] { 0, 1, -1 }, submesh = 0,
                      log = "Failed setting triangles. Some indices are referencing out of bounds vertices." },
                new { indices = new[] { 0, 1, 2 }, submesh = 1,
                      log = "Failed setting triangles. Submesh index is out of bounds." },
            };
            RenderingPlayer.ForgetLog();
            foreach (var c in cases)
            {
                mesh.SetTriangles(c.indices, c.submesh);
                Assert.IsTrue(RenderingPlayer.Logged(c.log), string.Join(",", c.indices.Select(i => i.ToString())));
                CollectionAssert.AreEqual(kQuadTriangles, mesh.triangles, "the refused list leaves the old one");
            }
            Assert.AreEqual(0, mesh.GetTriangles(3).Length);
            Assert.IsTrue(RenderingPlayer.Logged("Failed getting triangles. Submesh index is out of bounds."));
            mesh.vertices = new Vector3[3];
            Assert.IsTrue(RenderingPlayer.Logged("Mesh.vertices is too small."));
            Assert.AreEqual(4, mesh.vertexCount);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void OptimizeTurnsTheListIntoAStripOfItsTriangles()
        {
            Mesh mesh = Quad();
            mesh.Optimize();
            // The two triangles, sharing the edge 0-2 with one winding, make one four-index strip.
            int[] strip = mesh.GetTriangleStrip(0);
            Assert.AreEqual(4, strip.Length);
            int[] triangles = mesh.GetTriangles(0);
            Assert.AreEqual(6, triangles.Length);
            CollectionAssert.AreEquivalent(kQuadTriangles, triangles);
        }

        [Test]
        public void SubMeshesHoldListsAndStrips()
        {
            Mesh mesh = Quad();
            mesh.subMeshCount = 3;
            mesh.SetTriangles(new[] { 0, 1, 2 }, 0);
            mesh.SetTriangleStrip(new[] { 0, 1, 3, 2 }, 1);
            mesh.SetTrianglesDontRebuildCollisionTriangles(new[] { 2, 3, 0 }, false, 2);
            Assert.AreEqual(3, mesh.subMeshCount);
            CollectionAssert.AreEqual(new[] { 0, 1, 3, 3, 1, 2 }, mesh.GetTriangles(1),
                                      "a strip unrolls, keeping its winding");
            CollectionAssert.AreEqual(new[] { 0, 1, 3, 2 }, mesh.GetTriangleStrip(1));
            Assert.AreEqual(0, mesh.GetTriangleStrip(0).Length, "a list has no strip");
            CollectionAssert.AreEqual(new[] { 0, 1, 2, 0, 1, 3, 3, 1, 2, 2, 3, 0 }, mesh.triangles);
            mesh.triangles = kQuadTriangles;
            Assert.AreEqual(1, mesh.subMeshCount, "triangles makes one sub-mesh");
            mesh.uv = new Vector2[4];
            mesh.Clear();
            Assert.AreEqual(0, mesh.vertexCount);
            Assert.AreEqual(1, mesh.subMeshCount);
            mesh.vertices = kQuad;
            Assert.AreEqual(4, mesh.uv.Length, "Clear() keeps the declared channels");
            mesh.Clear(false);
            mesh.vertices = kQuad;
            Assert.AreEqual(0, mesh.uv.Length, "Clear(false) drops them");
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void BoundsFollowTheVertices()
        {
            Mesh mesh = Quad();
            mesh.RecalculateBounds();
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 0), mesh.bounds.center);
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 0), mesh.bounds.extents);
            mesh.bounds = new Bounds(Vector3.one, Vector3.one);
            Assert.AreEqual(Vector3.one, mesh.bounds.center);
            mesh.RecalculateNormals();
            foreach (Vector3 normal in mesh.normals)
                Assert.AreEqual(0, Vector3.Distance(Vector3.forward, normal), 1e-5f,
                                "normals follow (b - a) x (c - a)");
            Object.DestroyImmediate(mesh);
        }

        // Combining against the same instances transformed one by one.
        [Test]
        public void CombinedMeshesEqualTheInstancesTransformedByHand()
        {
            Mesh quad = Quad();
            quad.uv = new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };
            Matrix4x4 first = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.Euler(0, 90, 0), new Vector3(2, 2, 2));
            Matrix4x4 second = Matrix4x4.TRS(new Vector3(-4, 0, 1), Quaternion.Euler(30, 0, 45), Vector3.one);
            var combine = new CombineInstance[2];
            combine[0].mesh = quad;
            combine[0].transform = first;
            combine[1].mesh = quad;
            combine[1].transform = second;
            var cases = new[] { new { merge = true, matrices = true }, new { merge = false, matrices = true },
                                new { merge = true, matrices = false } };
            foreach (var c in cases)
            {
                string what = "merge " + c.merge + ", matrices " + c.matrices;
                var combined = new Mesh();
                if (c.merge && c.matrices)
                    combined.CombineMeshes(combine);
                else if (c.matrices)
                    combined.CombineMeshes(combine, false);
                else
                    combined.CombineMeshes(combine, true, false);
                Vector3[] vertices = combined.vertices;
                Assert.AreEqual(8, vertices.Length, what);
                for (int i = 0; i < 4; ++i)
                {
                    Vector3 a = c.matrices ? first.MultiplyPoint(kQuad[i]) : kQuad[i];
                    Vector3 b = c.matrices ? second.MultiplyPoint(kQuad[i]) : kQuad[i];
                    Assert.AreEqual(0, Vector3.Distance(a, vertices[i]), 1e-5f, what + " vertex " + i);
                    Assert.AreEqual(0, Vector3.Distance(b, vertices[4 + i]), 1e-5f, what + " vertex " + (4 + i));
                }
                CollectionAssert.AreEqual(quad.uv.Concat(quad.uv).ToArray(), combined.uv, what);
                int[] moved = kQuadTriangles.Select(i => i + 4).ToArray();
                if (c.merge)
                {
                    Assert.AreEqual(1, combined.subMeshCount, what);
                    CollectionAssert.AreEqual(kQuadTriangles.Concat(moved).ToArray(), combined.triangles, what);
                }
                else
                {
                    Assert.AreEqual(2, combined.subMeshCount, what);
                    CollectionAssert.AreEqual(kQuadTriangles, combined.GetTriangles(0), what);
                    CollectionAssert.AreEqual(moved, combined.GetTriangles(1), what);
                }
                Object.DestroyImmediate(combined);
            }
            Object.DestroyImmediate(quad);
        }

        [Test]
        public void CombiningIntoAnInputIsRefused()
        {
            Mesh quad = Quad();
            var combine = new CombineInstance[1];
            combine[0].mesh = quad;
            combine[0].transform = Matrix4x4.identity;
            RenderingPlayer.ForgetLog();
            quad.CombineMeshes(combine);
            Assert.IsTrue(RenderingPlayer.Logged("Output mesh can't be the same as one of the input meshes!"));
            CollectionAssert.AreEqual(kQuad, quad.vertices);
            combine[0].subMeshIndex = 5;
            var output = new Mesh();
            output.CombineMeshes(combine);
            Assert.IsTrue(RenderingPlayer.Logged("Submesh index out of range"));
            Assert.AreEqual(0, output.vertexCount);
            Object.DestroyImmediate(quad);
            Object.DestroyImmediate(output);
        }

        [Test]
        public void AFiltersOwnMeshIsOneCopyOfTheSharedMesh()
        {
            Mesh quad = Quad();
            quad.name = "Quad";
            var go = new GameObject("filtered");
            var filter = (MeshFilter)go.AddComponent(typeof(MeshFilter));
            filter.sharedMesh = quad;
            Assert.AreSame(quad, filter.sharedMesh);
            Mesh own = filter.mesh;
            Assert.AreNotSame(quad, own);
            Assert.AreEqual("Quad Instance", own.name);
            CollectionAssert.AreEqual(kQuad, own.vertices);
            Assert.AreSame(own, filter.mesh, "the copy is made once");
            Assert.AreSame(own, filter.sharedMesh);
            var bare = (MeshFilter) new GameObject("bare").AddComponent(typeof(MeshFilter));
            Assert.AreEqual("bare", bare.mesh.name);
            Object.DestroyImmediate(go);
            Object.DestroyImmediate(bare.gameObject);
            Object.DestroyImmediate(quad);
            Assert.Throws<NullReferenceException>(() =>
                                                  { int n = quad.vertexCount; });
        }

        [Test]
        public void BoneWeightEqualityAndHash()
        {
            var a = new BoneWeight { weight0 = 0.5f, boneIndex1 = 3 };
            var near = a;
            near.weight0 += 1e-6f;
            var otherBone = a;
            otherBone.boneIndex2 = 1;
            Assert.IsTrue(a == near && !a.Equals(near), "== tolerates tiny weight differences, Equals does not");
            Assert.IsFalse(a == otherBone || a.Equals(otherBone));
            Assert.IsFalse(a.Equals(null) || a.Equals("weight"));
            var nan = new BoneWeight { weight0 = float.NaN };
            var sameNan = nan;
            Assert.IsTrue(nan.Equals(sameNan) && !(nan == sameNan), "NaN equals itself only by Equals");
            var hashes = new[] {
                new { weight = new BoneWeight(), hash = 0 },
                new { weight = new BoneWeight { boneIndex1 = 1 }, hash = 4 },
                new { weight = new BoneWeight { boneIndex2 = -4 }, hash = -1 },
                new { weight = new BoneWeight { weight0 = 1.0f }, hash = 0x3f800000 << 5 },
            };
            foreach (var h in hashes)
                Assert.AreEqual(h.hash, h.weight.GetHashCode());
        }
    }
}
