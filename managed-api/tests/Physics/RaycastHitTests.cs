using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class RaycastHitTests : SceneFixture
    {
        // A 2 x 2 square on the ground of two triangles whose first UV set runs with x and z from 0
        // to 1, and whose second, when asked for, is the first turned half round and halved.
        MeshCollider Ground(bool secondSet)
        {
            var mesh = new Mesh();
            mesh.vertices = new[] { new Vector3(-1f, 0f, -1f), new Vector3(1f, 0f, -1f), new Vector3(1f, 0f, 1f),
                                    new Vector3(-1f, 0f, 1f) };
            mesh.uv = new[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
            if (secondSet)
                mesh.uv2 = new[] { new Vector2(0.5f, 0.5f), new Vector2(0f, 0.5f), new Vector2(0f, 0f),
                                   new Vector2(0.5f, 0f) };
            mesh.triangles = new[] { 0, 2, 1, 0, 3, 2 };
            var collider = scene.Make("Ground", Vector3.zero, typeof(MeshCollider)).GetComponent<MeshCollider>();
            collider.sharedMesh = mesh;
            return collider;
        }

        static RaycastHit Down(float x, float z)
        {
            RaycastHit hit;
            Assert.IsTrue(Physics.Raycast(new Vector3(x, 5f, z), Vector3.down, out hit), "the ray hits the ground");
            return hit;
        }

        static void Near(Vector2 expected, Vector2 actual, string what)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-4f, what + " x");
            Assert.AreEqual(expected.y, actual.y, 1e-4f, what + " y");
        }

        [Test]
        public void AHitOnATexturedMeshMixesItsTrianglesCoordinatesByTheHitsWeights()
        {
            MeshCollider ground = Ground(true);
            Assert.IsNotNull(ground.sharedMesh);
            var points = new[] { new Vector2(0.3f, -0.4f), new Vector2(-0.7f, 0.6f), new Vector2(0.9f, 0.9f) };
            foreach (Vector2 p in points)
            {
                RaycastHit hit = Down(p.x, p.y);
                Assert.AreSame(ground, hit.collider);
                string what = "at " + p;
                var first = new Vector2((p.x + 1f) / 2f, (p.y + 1f) / 2f);
                Near(first, hit.textureCoord, what);
                Near(new Vector2((1f - first.x) / 2f, (1f - first.y) / 2f), hit.textureCoord2, what + ", second set");
                Assert.AreEqual(hit.textureCoord2, hit.textureCoord1, what + ": the two names of one set");
            }
        }

        [Test]
        public void WithOneSetTheSecondIsTheFirstAndTheLightmapPlacesIt()
        {
            MeshCollider ground = Ground(false);
            RaycastHit hit = Down(0.5f, 0f);
            Near(new Vector2(0.75f, 0.5f), hit.textureCoord, "first set");
            Assert.AreEqual(hit.textureCoord, hit.textureCoord2);
            Near(hit.textureCoord, hit.lightmapCoord, "without a renderer");

            var renderer = (Renderer)ground.gameObject.AddComponent("MeshRenderer");
            renderer.lightmapTilingOffset = new Vector4(2f, 3f, 0.5f, 0.25f);
            Near(new Vector2(0.75f * 2f + 0.5f, 0.5f * 3f + 0.25f), hit.lightmapCoord, "through the lightmap");
        }

        [Test]
        public void OtherCollidersAndEmptyRecordsGiveNoCoordinate()
        {
            scene.Box("Box", new Vector3(0f, 0.5f, 0f), Vector3.one);
            RaycastHit hit = Down(0f, 0f);
            Assert.AreEqual(Vector2.zero, hit.textureCoord, "a box has no surface map");
            Assert.AreEqual(Vector2.zero, hit.textureCoord2);

            var empty = new RaycastHit();
            Assert.AreEqual(Vector2.zero, empty.textureCoord);
            Assert.AreEqual(Vector2.zero, empty.textureCoord1);
            Assert.Throws<System.NullReferenceException>(() =>
                                                         { Vector2 c = empty.lightmapCoord; },
                                                         "the lightmap asks the missing collider for its renderer");
        }

        [Test]
        public void AMeshColliderWithoutAMeshOrTheHitsTriangleGivesNoCoordinate()
        {
            MeshCollider ground = Ground(true);
            RaycastHit hit = Down(0.2f, 0.2f);
            ground.sharedMesh = null;
            Assert.IsNull(ground.sharedMesh);
            Assert.AreEqual(Vector2.zero, hit.textureCoord, "no mesh");
        }
    }
}
