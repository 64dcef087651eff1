using System.Collections.Generic;
using NUnit.Framework;
using Morvask.Testing;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // Meshes merged into one, and a skinned piece bound to a character's bones by name.
    [TestFixture]
    public class MeshCombinerTests
    {
        readonly SceneMaker scene = new SceneMaker();

        [TearDown]
        public void ClearTheScene() { scene.Clear(); }

        Mesh Strip(int length, bool colours)
        {
            var mesh = scene.Keep(new Mesh());
            var vertices = new Vector3[length];
            for (int i = 0; i < length; i++)
                vertices[i] = new Vector3(i / 2, i % 2, 0f);
            mesh.vertices = vertices;
            if (colours)
            {
                var c = new Color[length];
                for (int i = 0; i < length; i++)
                    c[i] = Color.red;
                mesh.colors = c;
            }
            var strip = new int[length];
            for (int i = 0; i < length; i++)
                strip[i] = i;
            mesh.SetTriangleStrip(strip, 0);
            return mesh;
        }

        static MeshCombiner.MeshPart Part(Mesh mesh, Vector3 at)
        {
            return new MeshCombiner.MeshPart { mesh = mesh,
                                               transform = Matrix4x4.TRS(at, Quaternion.identity, Vector3.one) };
        }

        [Test]
        public void StripsAreBridgedByDegenerateTriangles()
        {
            Mesh five = Strip(5, true), four = Strip(4, false);
            Mesh combined =
                MeshCombiner.Combine(new[] { Part(five, Vector3.zero), Part(four, Vector3.right * 10f) }, true);
            int[] strip = combined.GetTriangleStrip(0);
            Assert.AreEqual(12, strip.Length, "5 + 3 + 4");
            CollectionAssert.AreEqual(new[] { 0, 1, 2, 3, 4, 4, 5, 5, 5, 6, 7, 8 }, strip);
            Assert.AreEqual(9, combined.vertexCount);
            Assert.AreEqual(new Vector3(10f, 1f, 0f), combined.vertices[6], "the second part placed by its matrix");
            Assert.AreEqual(Color.red, combined.colors[4]);
            Assert.AreEqual(new Color(0f, 0f, 0f, 0f), combined.colors[5], "a mesh without colours gives zeros");
            Mesh even =
                MeshCombiner.Combine(new[] { Part(Strip(4, false), Vector3.zero), Part(Strip(4, false), Vector3.zero) },
                                     true);
            Assert.AreEqual(10, even.GetTriangleStrip(0).Length, "4 + 2 + 4");
        }

        [Test]
        public void APartWithoutAStripTurnsStripsOff()
        {
            GameObject cube = scene.Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
            Mesh box = cube.GetComponent<MeshFilter>().sharedMesh;
            var noStrip = scene.Keep(new Mesh());
            noStrip.vertices = box.vertices;
            noStrip.triangles = box.triangles;
            Mesh combined =
                MeshCombiner.Combine(new[] { Part(Strip(4, false), Vector3.zero), Part(noStrip, Vector3.zero) }, true);
            Assert.AreEqual(0, combined.GetTriangleStrip(0).Length);
            Assert.AreEqual(6 + box.triangles.Length, combined.triangles.Length, "both parts as triangle lists");
        }

        [Test]
        public void ChildrenOfOneMaterialBecomeOneMeshOnTheObject()
        {
            GameObject root = scene.Make("Rocks");
            root.active = false;
            Material shared = null;
            for (int i = 0; i < 2; i++)
            {
                GameObject rock = scene.Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
                rock.transform.parent = root.transform;
                rock.transform.localPosition = new Vector3(2f * i, 0f, 0f);
                if (shared == null)
                    shared = rock.renderer.sharedMaterial;
                rock.renderer.sharedMaterial = shared;
            }
            root.AddComponent(typeof(ChildMeshCombiner));
            root.active = true;
            scene.Run(1);
            Assert.AreEqual(48, root.GetComponent<MeshFilter>().sharedMesh.vertexCount);
            Assert.IsTrue(root.renderer.enabled);
            foreach (Transform rock in root.transform)
                Assert.IsFalse(rock.renderer.enabled, "the merged renderers are off");
        }

        [Test]
        public void MoreVerticesThanAMeshHoldsAreSplitOrRefused()
        {
            Mesh big = Strip(30000, false);
            MeshCombiner.MeshPart[] three = { Part(big, Vector3.zero), Part(big, Vector3.right),
                                              Part(big, Vector3.up) };
            using (var log = new LogCapture())
            {
                Assert.IsNull(MeshCombiner.Combine(three, true), "90,000 vertices do not fit one mesh");
                StringAssert.Contains("65535", log.Errors);
            }
            var runs = MeshCombiner.SplitByVertexLimit(three);
            CollectionAssert.AreEqual(new[] { 2, 1 }, runs.ConvertAll(r => r.Length));
            Assert.AreEqual(60000, MeshCombiner.Combine(runs[0], true).vertexCount);

            GameObject root = scene.Make("Cliffs");
            root.active = false;
            Material shared = scene.Keep(GameObject.CreatePrimitive(PrimitiveType.Cube)).renderer.sharedMaterial;
            for (int i = 0; i < 3; i++)
            {
                GameObject cliff = scene.Make("Cliff " + i);
                cliff.transform.parent = root.transform;
                ((MeshFilter)cliff.AddComponent(typeof(MeshFilter))).sharedMesh = big;
                ((Renderer)cliff.AddComponent("MeshRenderer")).sharedMaterial = shared;
            }
            root.AddComponent(typeof(ChildMeshCombiner));
            root.active = true;
            scene.Run(1);
            var made = new List<int>();
            foreach (Transform child in root.transform)
                if (child.name == "Combined Mesh")
                    made.Add(child.GetComponent<MeshFilter>().sharedMesh.vertexCount);
            CollectionAssert.AreEqual(new[] { 60000, 30000 }, made, "one material over two meshes");
        }

        [Test]
        public void BonesAreFoundByNameAndAMissingOneStaysEmpty()
        {
            GameObject character = scene.Make("Character");
            GameObject hips = scene.Make("Hips"), spine = scene.Make("Spine");
            hips.transform.parent = character.transform;
            spine.transform.parent = hips.transform;
            GameObject piece = scene.Make("Armour");
            var skinned = (SkinnedMeshRenderer)piece.AddComponent(typeof(SkinnedMeshRenderer));
            Transform ownSpine = scene.Make("Spine").transform, ownTail = scene.Make("Tail").transform;
            skinned.bones = new[] { ownSpine, ownTail };
            GameObject bound =
                scene.Keep(SkinnedMeshRebinder.CloneOnto(skinned, character.transform, character.transform));
            Transform[] bones = bound.GetComponent<SkinnedMeshRenderer>().bones;
            Assert.AreSame(spine.transform, bones[0]);
            Assert.IsNull(bones[1]);
            Assert.AreSame(character.transform, bound.transform.parent);
            Assert.IsNull(SkinnedMeshRebinder.CloneOnto(null, character.transform, character.transform));
        }
    }
}
