using System.IO;
using Path = System.IO.Path;
using NUnit.Framework;
using Pathfinding;
using Pathfinding.Util;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class ObjMeshTests
    {
        string folder;

        [SetUp]
        public void MakeFolder()
        {
            folder = Path.Combine(Path.GetTempPath(), "obj-tests-" + System.Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
        }

        [TearDown]
        public void RemoveFolder() { Directory.Delete(folder, true); }

        string Write(string text)
        {
            string path = Path.Combine(folder, "mesh.obj");
            File.WriteAllText(path, text);
            return path;
        }

        static ObjMeshData Read(string path)
        {
            ObjMeshData data = ObjMeshImporter.CountElements(path);
            Assert.IsTrue(ObjMeshImporter.ReadElements(ref data), "the file reads");
            return data;
        }

        [Test]
        public void FacesFanOutOverTheirCorners()
        {
            string path = Write("# a quad, a pentagon and a triangle\n" +
                                "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n  v\t2   0\t\t0.5\n" +
                                "vt 0 0\nvt 1 1\nvn 0 1 0\n" + "g floor\ns off\n" + "f 1/1 2/2 3/1 4/2\n" +
                                "f  1//1   2//1 3//1\t4//1 5//1\n" + "f -5/-2/-1 -4/-1/-1 -1\n");
            ObjMeshData data = Read(path);
            Assert.AreEqual(5, data.vertices.Length);
            Assert.AreEqual(new Vector3(2f, 0f, 0.5f), data.vertices[4],
                            "tabs and runs of spaces separate like one space");
            Assert.AreEqual(12, data.faceData.Length);
            Assert.AreEqual(3 * (2 + 3 + 1), data.triangles.Length);
            Assert.AreEqual(new[] { 0, 1, 2, 0, 2, 3 },
                            new[] { data.triangles[0], data.triangles[1], data.triangles[2], data.triangles[3],
                                    data.triangles[4], data.triangles[5] });
            Assert.AreEqual(new Vector3(1f, 1f, 0f), data.faceData[0], "vertex and texture coordinate, no normal");
            Assert.AreEqual(new Vector3(2f, 0f, 1f), data.faceData[5], "vertex and normal, no texture coordinate");
            Assert.AreEqual(new Vector3(1f, 1f, 1f), data.faceData[9],
                            "negative indices count back from the last statement");
            Assert.AreEqual(new Vector3(5f, 0f, 0f), data.faceData[11]);
        }

        [Test]
        public void BadStatementsAreRefused()
        {
            var cases = new[] { "v 0 0 0\nf 1 2 3\n",
                                "v 0 0 0\nf 1 0 1\n",
                                "v 0 0 0\nf -2 1 1\n",
                                "v 0 zero 0\n",
                                "v 0 0\n",
                                "v 0 0 0\nvt 0 0\nf 1/2 1/1 1/1\n",
                                "v 0 0 0\nf 99999999999 1 1\n" };
            foreach (string text in cases)
            {
                ObjMeshData data = ObjMeshImporter.CountElements(Write(text));
                PlayerProbe.TakeLog();
                Assert.IsFalse(ObjMeshImporter.ReadElements(ref data), text);
                StringAssert.Contains("mesh.obj", string.Join("\n", PlayerProbe.TakeLog()), text);
            }
        }

        [Test]
        public void WrittenArraysReadBack()
        {
            var vertices = new[] { new Vector3(0.1f, -2.5f, 1e-3f), new Vector3(3f, 4f, 5f),
                                   new Vector3(-7.25f, 0f, 1234.5f), new Vector3(1f / 3f, 2f, 0f) };
            var triangles = new[] { 0, 1, 2, 2, 3, 0 };
            string path = Path.Combine(folder, "written.obj");
            MeshTextWriter.WriteArraysObjFile(vertices, triangles, path);
            ObjMeshData data = Read(path);
            Assert.AreEqual(vertices, data.vertices);
            for (int i = 0; i < triangles.Length; i++)
                Assert.AreEqual(triangles[i] + 1, (int)data.faceData[data.triangles[i]].x, "corner " + i);
        }

        [Test]
        public void ImportedMeshesCarryEachCornersTextureCoordinateAndNormal()
        {
            string path = Write("v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nvt 0.25 0.75\nvt 1 1\nvn 0 1 0\nvn 1 0 0\n" +
                                "f 1/1/1 2/2/1 3/1/2 4/2/2\nf 1//2 3 4/2\n");
            Mesh mesh = ObjMeshImporter.ImportFile(path);
            try
            {
                Assert.AreEqual(7, mesh.vertexCount, "one vertex per face corner");
                Assert.AreEqual(new[] { 0, 1, 2, 0, 2, 3, 4, 5, 6 }, mesh.triangles);
                Assert.AreEqual(mesh.vertices[0], mesh.vertices[4], "a shared vertex becomes two with one position");
                Assert.AreEqual(new[] { new Vector2(0.25f, 0.75f), new Vector2(1f, 1f), new Vector2(0.25f, 0.75f),
                                        new Vector2(1f, 1f), Vector2.zero, Vector2.zero, new Vector2(1f, 1f) },
                                mesh.uv);
                Assert.AreEqual(new[] { Vector3.up, Vector3.up, Vector3.right, Vector3.right, Vector3.right,
                                        Vector3.zero, Vector3.zero },
                                mesh.normals, "vertex//normal has its normal, a bare vertex none");
                Assert.AreEqual(new Vector3(0.5f, 0f, 0.5f), mesh.bounds.center);
            }
            finally
            {
                VarurIzorov.Object.DestroyImmediate(mesh);
            }

            PlayerProbe.TakeLog();
            Assert.IsNull(ObjMeshImporter.ImportFile(Path.Combine(folder, "absent.obj")));
            StringAssert.Contains("absent.obj", string.Join("\n", PlayerProbe.TakeLog()));
            Assert.IsNull(ObjMeshImporter.ImportFile(Write("v 0 0 0\nf 1 2 3\n")), "a face naming absent vertices");
            PlayerProbe.TakeLog();
        }

        [Test]
        public void WrittenMeshesReadBackWithTheirSubMeshes()
        {
            var mesh = new Mesh();
            try
            {
                mesh.name = "Pair";
                mesh.vertices = new[] { new Vector3(0f, 0f, 0f), new Vector3(1f, 0f, 0f), new Vector3(1f, 0f, 1f),
                                        new Vector3(0f, 0.5f, 1f) };
                string bare = MeshTextWriter.MeshToObjText(mesh);
                Assert.AreEqual(
                    "g Pair\nv 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0.5 1\n\n\n\n", bare,
                    "without normals or texture coordinates both separating lines stay, and the one sub-mesh's");

                mesh.normals = new[] { Vector3.up, Vector3.up, Vector3.right, Vector3.forward };
                mesh.uv =
                    new[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0.5f, 0.25f) };
                mesh.subMeshCount = 2;
                mesh.SetTriangles(new[] { 0, 1, 2 }, 0);
                mesh.SetTriangles(new[] { 0, 2, 3 }, 1);
                string text = MeshTextWriter.MeshToObjText(mesh);
                StringAssert.EndsWith("\n\nf 1/1/1 2/2/2 3/3/3\n\nf 1/1/1 3/3/3 4/4/4\n", text,
                                      "one block of faces per sub-mesh");

                string path = Path.Combine(folder, "pair.obj");
                MeshTextWriter.WriteMeshObjFile(mesh, path);
                Mesh read = ObjMeshImporter.ImportFile(path);
                try
                {
                    Assert.AreEqual(new[] { 0, 1, 2, 3, 4, 5 }, read.triangles);
                    var corners = new[] { 0, 1, 2, 0, 2, 3 };
                    for (int i = 0; i < corners.Length; i++)
                    {
                        Assert.AreEqual(mesh.vertices[corners[i]], read.vertices[i], "vertex of corner " + i);
                        Assert.AreEqual(mesh.normals[corners[i]], read.normals[i], "normal of corner " + i);
                        Assert.AreEqual(mesh.uv[corners[i]], read.uv[i], "texture coordinate of corner " + i);
                    }
                }
                finally
                {
                    VarurIzorov.Object.DestroyImmediate(read);
                }
            }
            finally
            {
                VarurIzorov.Object.DestroyImmediate(mesh);
            }
        }
    }
}
