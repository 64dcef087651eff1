using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Rendering
{
    // A mesh renderer's material slots and switches as scripts see them.
    [TestFixture]
    public class RendererTests
    {
        const string kShader =
            "Shader \"Tests/Plain\" { Properties { _Color (\"Main\", Color) = (1, 1, 1, 1) } SubShader { Pass { Color [_Color] } } }";

        static Renderer MakeRenderer(string name)
        {
            var go = new GameObject(name);
            var renderer = (Renderer)go.AddComponent("MeshRenderer");
            Assert.AreSame(renderer, go.renderer);
            Assert.AreSame(renderer, go.transform.renderer);
            return renderer;
        }

        [Test]
        public void MaterialIsTheRenderersOwnCopyMadeOnce()
        {
            Renderer renderer = MakeRenderer("copied");
            var shared = new Material(kShader);
            shared.name = "Shared";
            shared.color = new Color(0.2f, 0.4f, 0.6f, 1);
            renderer.sharedMaterial = shared;

            Material own = renderer.material;
            Assert.AreNotSame(shared, own);
            Assert.AreEqual("Shared (Instance)", own.name);
            Assert.AreSame(shared.shader, own.shader);
            Assert.AreEqual(shared.color, own.color);
            Assert.AreSame(own, renderer.material, "a second read makes no new copy");
            Assert.AreSame(own, renderer.sharedMaterial, "the copy sits in the first slot");
            own.color = Color.red;
            Assert.AreEqual(new Color(0.2f, 0.4f, 0.6f, 1), shared.color, "the shared material is untouched");

            renderer.sharedMaterial = shared;
            Material again = renderer.material;
            Assert.AreNotSame(own, again, "putting the shared material back copies again");
            Object.DestroyImmediate(renderer.gameObject);
        }

        [Test]
        public void SlotsGrowAndShrinkWithTheArrays()
        {
            Renderer renderer = MakeRenderer("slots");
            renderer.sharedMaterials = new Material[0];
            Assert.IsNull(renderer.sharedMaterial, "no slot reads null");
            Assert.AreEqual(0, renderer.materials.Length);
            renderer.material = null;
            Assert.AreEqual(1, renderer.sharedMaterials.Length, "assigning a material makes one slot");
            Material fromDefault = renderer.material;
            Assert.AreEqual("Default-Diffuse (Instance)", fromDefault.name,
                            "an empty slot copies the default material");

            var a = new Material(kShader);
            var b = new Material(kShader);
            renderer.sharedMaterials = new[] { a, null, b };
            Material[] stored = renderer.sharedMaterials;
            Assert.AreEqual(3, stored.Length);
            Assert.AreSame(a, stored[0]);
            Assert.IsNull(stored[1]);
            Assert.AreSame(b, stored[2]);
            Material[] own = renderer.materials;
            Assert.AreEqual(3, own.Length);
            Assert.AreNotSame(a, own[0]);
            Assert.AreSame(own[2], renderer.sharedMaterials[2]);
            renderer.sharedMaterials = new Material[0];
            Assert.IsNull(renderer.sharedMaterial);
            var raised = Assert.Throws<NullReferenceException>(() => renderer.materials = null);
            Assert.AreEqual("material array is null", raised.Message);
            Object.DestroyImmediate(renderer.gameObject);
        }

        [Test]
        public void SubsetIndicesGrowTheSlotsAndRefuseNegativeIndices()
        {
            Renderer renderer = MakeRenderer("subsets");
            renderer.sharedMaterial = new Material(kShader);
            renderer.SetSubsetIndex(3, 0);
            Assert.AreEqual(4, renderer.sharedMaterials.Length);
            RenderingPlayer.ForgetLog();
            renderer.SetSubsetIndex(-1, 0);
            Assert.IsTrue(RenderingPlayer.Logged("Renderer.SetSubsetIndex index out of bounds!"));
            Assert.AreEqual(4, renderer.sharedMaterials.Length);
            Object.DestroyImmediate(renderer.gameObject);
        }

        [Test]
        public void SwitchesReadBackAndMatricesFollowTheTransform()
        {
            Renderer renderer = MakeRenderer("switches");
            renderer.castShadows = false;
            renderer.receiveShadows = false;
            renderer.useLightProbes = true;
            Assert.IsFalse(renderer.castShadows || renderer.receiveShadows);
            Assert.IsTrue(renderer.useLightProbes);
            renderer.lightProbeAnchor = renderer.transform;
            Assert.AreSame(renderer.transform, renderer.lightProbeAnchor);
            var cases = new[] { new { set = 255, read = -1 }, new { set = 3, read = 3 }, new { set = -1, read = -1 } };
            foreach (var c in cases)
            {
                renderer.lightmapIndex = c.set;
                Assert.AreEqual(c.read, renderer.lightmapIndex, "lightmap index " + c.set);
            }
            renderer.lightmapTilingOffset = new Vector4(2, 3, 0.5f, 0.25f);
            Assert.AreEqual(new Vector4(2, 3, 0.5f, 0.25f), renderer.lightmapTilingOffset);
            Assert.IsFalse(renderer.isPartOfStaticBatch);
            renderer.transform.position = new Vector3(1, 2, 3);
            Assert.AreEqual(new Vector3(1, 2, 3), renderer.localToWorldMatrix.MultiplyPoint(Vector3.zero));
            Assert.AreEqual(Vector3.zero, renderer.worldToLocalMatrix.MultiplyPoint(new Vector3(1, 2, 3)));
            renderer.enabled = false;
            Assert.IsFalse(renderer.enabled);
            renderer.enabled = true;
            Assert.IsTrue(renderer.enabled);
            Object.DestroyImmediate(renderer.gameObject);
            Assert.Throws<NullReferenceException>(() =>
                                                  { bool b = renderer.enabled; });
        }

        [Test]
        public void SkyboxKeepsItsMaterial()
        {
            var go = new GameObject("sky");
            var skybox = (Skybox)go.AddComponent(typeof(Skybox));
            var material = new Material(kShader);
            skybox.material = material;
            Assert.AreSame(material, skybox.material);
            skybox.material = null;
            Assert.IsNull(skybox.material);
            Object.DestroyImmediate(go);
        }
    }
}
