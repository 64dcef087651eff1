using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Rendering
{
    // StaticBatchingUtility.Combine as a script calls it: which objects join a batch, what the combined
    // mesh holds, and how the renderers are pointed at it.
    [TestFixture]
    public class StaticBatchingTests
    {
        readonly List<Object> m_Made = new List<Object>();
        Material m_Material;

        [SetUp]
        public void MakeAMaterial()
        {
            m_Material = Keep(new Material("Shader \"Tests/Plain\" { SubShader { Pass { Color (1, 1, 1, 1) } } }"));
        }

        [TearDown]
        public void DestroyWhatWasMade()
        {
            for (int i = m_Made.Count - 1; i >= 0; --i)
                if (m_Made[i] != null)
                    Object.DestroyImmediate(m_Made[i]);
            m_Made.Clear();
        }

        T Keep<T>(T o)
            where T : Object
        {
            m_Made.Add(o);
            return o;
        }

        // A strip of vertexCount / 2 quads along x: (i, 0, 0) and (i, 1, 0) for i below count / 2.
        Mesh Ribbon(int vertexCount, int subMeshes)
        {
            var mesh = Keep(new Mesh());
            var vertices = new Vector3[vertexCount];
            for (int i = 0; i < vertexCount; ++i)
                vertices[i] = new Vector3(i / 2, i % 2, 0);
            mesh.vertices = vertices;
            mesh.subMeshCount = subMeshes;
            int quads = vertexCount / 2 - 1;
            for (int s = 0; s < subMeshes; ++s)
            {
                var triangles = new List<int>();
                for (int q = s; q < quads; q += subMeshes)
                    triangles.AddRange(new[] { 2 * q, 2 * q + 1, 2 * q + 2, 2 * q + 2, 2 * q + 1, 2 * q + 3 });
                mesh.SetTriangles(triangles.ToArray(), s);
            }
            mesh.RecalculateBounds();
            return mesh;
        }

        GameObject Piece(string name, Mesh mesh, Vector3 position, Transform parent, params Material[] materials)
        {
            var go = Keep(new GameObject(name, typeof(MeshFilter)));
            go.AddComponent("MeshRenderer");
            go.GetComponent<MeshFilter>().sharedMesh = mesh;
            go.renderer.sharedMaterials = materials.Length != 0 ? materials : new[] { m_Material };
            go.transform.parent = parent;
            go.transform.position = position;
            return go;
        }

        [Test]
        public void ObjectsUnderTheRootShareOneMeshBakedIntoTheRootsSpace()
        {
            var root = Keep(new GameObject("pier"));
            root.transform.position = new Vector3(10, 0, 0);
            root.transform.rotation = Quaternion.Euler(0, 90, 0);
            Mesh ribbon = Ribbon(8, 1);
            var pieces = new List<GameObject>();
            for (int i = 0; i < 3; ++i)
                pieces.Add(Piece("plank" + i, ribbon, new Vector3(i, 2, 5), root.transform));
            pieces[1].transform.localScale = new Vector3(2, 3, 1);
            var outside = Piece("outside", ribbon, Vector3.zero, null);

            StaticBatchingUtility.Combine(root);

            Mesh combined = pieces[0].GetComponent<MeshFilter>().sharedMesh;
            Assert.AreNotSame(ribbon, combined);
            Assert.AreEqual("Combined Mesh (root: pier)", combined.name);
            Assert.AreEqual(24, combined.vertexCount);
            Assert.AreEqual(3, combined.subMeshCount);
            Assert.AreSame(ribbon, outside.GetComponent<MeshFilter>().sharedMesh, "outside the root stays");
            Assert.IsFalse(outside.renderer.isPartOfStaticBatch);
            Vector3[] baked = combined.vertices;
            Matrix4x4 toRoot = root.transform.worldToLocalMatrix;
            foreach (GameObject piece in pieces)
            {
                Assert.AreSame(combined, piece.GetComponent<MeshFilter>().sharedMesh);
                Assert.AreEqual(combined.GetInstanceID(), piece.renderer.staticBatchIndex);
                Assert.AreSame(root.transform, piece.renderer.staticBatchRootTransform);
                Assert.IsTrue(piece.renderer.enabled);
            }
            // The array was sorted by material and lightmap alone, so the order of the pieces is the
            // combined mesh's: find each piece's first vertex by hand.
            var expected = new List<Vector3>();
            foreach (GameObject piece in pieces)
                expected.Add(
                    toRoot.MultiplyPoint(piece.transform.localToWorldMatrix.MultiplyPoint(new Vector3(1, 1, 0))));
            for (int i = 0; i < 3; ++i)
            {
                bool found = false;
                for (int k = 0; k < 3; ++k)
                    found |= (baked[k * 8 + 3] - expected[i]).magnitude < 1e-4f;
                Assert.IsTrue(found, "vertex 3 of plank " + i + " at " + expected[i]);
            }
            int[] third = combined.GetTriangles(2);
            Assert.AreEqual(18, third.Length);
            Assert.AreEqual(16, third[0], "the third sub-mesh indexes the third mesh's vertices");

            StaticBatchingUtility.Combine(root);
            Assert.AreSame(combined, pieces[0].GetComponent<MeshFilter>().sharedMesh, "a batched renderer is skipped");
        }

        // The vertex count a batch may reach is 64000; the test runs before each object joins.
        [Test]
        public void BatchesStopAt64000Vertices()
        {
            var cases = new[] {
                new { counts = new[] { 30000, 30000, 30000 }, batched = new[] { true, true, false }, name = "" },
                new { counts = new[] { 32000, 32000 }, batched = new[] { true, true }, name = "" },
                new { counts = new[] { 65000, 100, 100 }, batched = new[] { false, true, true }, name = " 3" },
            };
            foreach (var c in cases)
            {
                var gos = new GameObject[c.counts.Length];
                for (int i = 0; i < gos.Length; ++i)
                    gos[i] = Piece("piece", Ribbon(c.counts[i], 1), Vector3.zero, null);
                var meshes = new Mesh[gos.Length];
                for (int i = 0; i < gos.Length; ++i)
                    meshes[i] = gos[i].GetComponent<MeshFilter>().sharedMesh;

                StaticBatchingUtility.Combine((GameObject[])gos.Clone(), null);

                for (int i = 0; i < gos.Length; ++i)
                {
                    Mesh now = gos[i].GetComponent<MeshFilter>().sharedMesh;
                    Assert.AreEqual(c.batched[i], now != meshes[i], "piece " + i + " of " + string.Join(",", c.counts));
                    if (c.batched[i])
                        Assert.AreEqual("Combined Mesh (root: scene)" + c.name, now.name);
                }
                foreach (GameObject go in gos)
                    Object.DestroyImmediate(go);
            }
        }

        [Test]
        public void SurplusMaterialsAreDroppedWithAWarning()
        {
            var extra = Keep(new Material(m_Material));
            Mesh twoParts = Ribbon(10, 2);
            var wide = Piece("wide", twoParts, Vector3.zero, null, m_Material, extra, extra);
            var plain = Piece("plain", Ribbon(4, 1), Vector3.one, null);
            RenderingPlayer.ForgetLog();

            StaticBatchingUtility.Combine(new[] { wide, plain }, null);

            Assert.IsTrue(RenderingPlayer.Logged("Mesh has more materials (3) than subsets (2)"));
            Assert.AreEqual(2, wide.renderer.sharedMaterials.Length);
            Mesh combined = wide.GetComponent<MeshFilter>().sharedMesh;
            Assert.AreEqual(3, combined.subMeshCount, "two sub-meshes of the wide piece and one of the plain");
            Assert.AreEqual(14, combined.vertexCount);
        }

        // A mirroring scale (an odd count of negative axes) reverses the winding of the piece's triangles.
        [Test]
        public void MirroredPiecesHaveTheirWindingReversed()
        {
            var scales = new[] { new Vector3(-1, 1, 1), new Vector3(-1, -1, 1), new Vector3(-1, -1, -1), Vector3.one };
            var reversed = new[] { true, false, true, false };
            Mesh ribbon = Ribbon(4, 1);
            var gos = new GameObject[scales.Length];
            for (int i = 0; i < gos.Length; ++i)
            {
                gos[i] = Piece("piece" + i, ribbon, Vector3.zero, null);
                gos[i].transform.localScale = scales[i];
            }
            StaticBatchingUtility.Combine((GameObject[])gos.Clone(), null);
            Mesh combined = gos[0].GetComponent<MeshFilter>().sharedMesh;
            for (int k = 0; k < gos.Length; ++k)
            {
                int[] triangles = combined.GetTriangles(k);
                int offset = 4 * k;
                int[] forward = { 0, 1, 2, 2, 1, 3 };
                for (int i = 0; i < forward.Length; ++i)
                    Assert.AreEqual(forward[reversed[k] ? forward.Length - 1 - i : i] + offset, triangles[i],
                                    "scale " + scales[k] + ", index " + i);
            }
        }

        [Test]
        public void TheArrayComesBackSortedByMaterial()
        {
            var second = Keep(new Material(m_Material));
            Material low = m_Material.GetInstanceID() < second.GetInstanceID() ? m_Material : second;
            Material high = low == m_Material ? second : m_Material;
            var gos = new[] { Piece("a", Ribbon(4, 1), Vector3.zero, null, high),
                              Piece("b", Ribbon(4, 1), Vector3.zero, null, low),
                              Piece("c", Ribbon(4, 1), Vector3.zero, null, high),
                              Piece("d", Ribbon(4, 1), Vector3.zero, null, low) };
            StaticBatchingUtility.Combine(gos, null);
            Assert.AreSame(low, gos[0].renderer.sharedMaterial);
            Assert.AreSame(low, gos[1].renderer.sharedMaterial);
            Assert.AreSame(high, gos[2].renderer.sharedMaterial);
            Assert.AreSame(high, gos[3].renderer.sharedMaterial);
        }

        [Test]
        public void ARendererWithoutMaterialStopsTheSortBeforeAnythingChanges()
        {
            Mesh ribbon = Ribbon(4, 1);
            var bare = Piece("bare", ribbon, Vector3.zero, null);
            bare.renderer.sharedMaterials = new Material[0];
            var plain = Piece("plain", ribbon, Vector3.zero, null);
            var error = Assert.Throws<System.InvalidOperationException>(
                () => StaticBatchingUtility.Combine(new[] { bare, plain, Piece("more", ribbon, Vector3.zero, null) },
                                                    null));
            Assert.IsInstanceOf<System.NullReferenceException>(error.InnerException, "the sort's comparer failed");
            Assert.AreSame(ribbon, plain.GetComponent<MeshFilter>().sharedMesh);
        }
    }
}
