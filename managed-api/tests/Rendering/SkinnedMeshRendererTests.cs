using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Rendering
{
    // A skinned renderer's bones, quality, mesh and stored bounds as scripts see them.
    [TestFixture]
    public class SkinnedMeshRendererTests
    {
        static SkinnedMeshRenderer MakeRenderer(string name)
        {
            var go = new GameObject(name);
            var renderer = (SkinnedMeshRenderer)go.AddComponent("SkinnedMeshRenderer");
            Assert.AreSame(renderer, go.renderer);
            return renderer;
        }

        [Test]
        public void BonesCrossAsNewArraysKeepingGoneOnesNull()
        {
            SkinnedMeshRenderer renderer = MakeRenderer("bones");
            Assert.AreEqual(0, renderer.bones.Length);
            var hip = new GameObject("hip").transform;
            var knee = new GameObject("knee").transform;
            var given = new[] { hip, null, knee };
            renderer.bones = given;
            given[0] = knee;
            Transform[] read = renderer.bones;
            Assert.AreEqual(3, read.Length);
            Assert.AreSame(hip, read[0], "the renderer keeps its own copy");
            Assert.IsNull(read[1]);
            Assert.AreSame(knee, read[2]);
            Assert.AreNotSame(read, renderer.bones, "each read is a new array");
            Object.DestroyImmediate(knee.gameObject);
            Assert.IsNull(renderer.bones[2], "a destroyed bone reads null");
            Assert.AreEqual(3, renderer.bones.Length);
            renderer.bones = null;
            Assert.AreEqual(0, renderer.bones.Length, "a null array empties the list");
            Object.DestroyImmediate(hip.gameObject);
            Object.DestroyImmediate(renderer.gameObject);
        }

        [Test]
        public void ValuesReadBackAsStored()
        {
            SkinnedMeshRenderer renderer = MakeRenderer("values");
            Assert.AreEqual(SkinQuality.Auto, renderer.quality);
            renderer.quality = SkinQuality.Bones2;
            Assert.AreEqual(SkinQuality.Bones2, renderer.quality);
            renderer.quality = (SkinQuality)3;
            Assert.AreEqual((SkinQuality)3, renderer.quality, "no range check on the way in");
            Assert.IsFalse(renderer.updateWhenOffscreen);
            renderer.updateWhenOffscreen = true;
            Assert.IsTrue(renderer.updateWhenOffscreen);
            renderer.updateWhenOffscreen = false;
            Assert.IsTrue(renderer.fixedTrueFlag);
            renderer.fixedTrueFlag = false;
            Assert.IsTrue(renderer.fixedTrueFlag);

            Assert.IsNull(renderer.sharedMesh);
            var mesh = new Mesh();
            renderer.sharedMesh = mesh;
            Assert.AreSame(mesh, renderer.sharedMesh);
            Object.DestroyImmediate(mesh);
            Assert.IsTrue(renderer.sharedMesh == null, "a destroyed mesh reads null");

            var box = new Bounds(new Vector3(1, 2, 3), new Vector3(2, 4, 6));
            renderer.localBounds = box;
            Assert.AreEqual(box.center, renderer.localBounds.center);
            Assert.AreEqual(box.extents, renderer.localBounds.extents);
            Object.DestroyImmediate(renderer.gameObject);
        }
    }
}
