using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Rendering
{
    // Adds a quarter of green to the camera's image through its material.
    public class GreenFilter : MonoBehaviour
    {
        public Material material;
        public int calls;

        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            ++calls;
            Graphics.Blit(source, destination, material);
        }
    }

    // The same after the opaque objects: it writes a texture of the camera's, not its target.
    public class OpaqueGreenFilter : MonoBehaviour
    {
        public Material material;
        public RenderTexture destination;

        [ImageEffectOpaque]
        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            this.destination = destination;
            Graphics.Blit(source, destination, material);
        }
    }

    // Blits between textures and cameras whose image passes through a script's OnRenderImage, read
    // back from render textures.
    [TestFixture]
    public class BlitTests
    {
        const int kSize = 16;
        const string kAddGreenShader = @"Shader ""Tests/AddGreen"" {
	Properties { _MainTex (""Base"", 2D) = ""white"" {} }
	SubShader { Pass { ZTest Always Cull Off ZWrite Off Fog { Mode Off }
		SetTexture [_MainTex] { constantColor (0, 0.25, 0, 0) combine texture + constant } } }
}";

        static void AssertColor(int r, int g, int b, Color32 got, string what)
        {
            Assert.AreEqual(r, got.r, 3, what + ": red");
            Assert.AreEqual(g, got.g, 3, what + ": green");
            Assert.AreEqual(b, got.b, 3, what + ": blue");
        }

        [Test]
        public void BlitCopiesATextureAndAMaterialBlitRunsItsPasses()
        {
            var source = new Texture2D(2, 2, TextureFormat.ARGB32, false);
            source.filterMode = FilterMode.Point;
            source.SetPixels32(new Color32[] { new Color32(200, 0, 0, 255), new Color32(0, 0, 200, 255),
                                               new Color32(0, 0, 200, 255), new Color32(200, 0, 0, 255) });
            source.Apply();
            var target = new RenderTexture(kSize, kSize, 0);
            Graphics.Blit(source, target);
            AssertColor(200, 0, 0, RenderingPlayer.PixelOf(target, 2, 2), "lower left");
            AssertColor(0, 0, 200, RenderingPlayer.PixelOf(target, 12, 2), "lower right");
            AssertColor(0, 0, 200, RenderingPlayer.PixelOf(target, 2, 12), "upper left");

            var copy = new RenderTexture(kSize, kSize, 0);
            var green = new Material(kAddGreenShader);
            Graphics.Blit(target, copy, green);
            AssertColor(200, 64, 0, RenderingPlayer.PixelOf(copy, 2, 2), "through the material");

            RenderingPlayer.ForgetLog();
            Graphics.Blit(target, copy, green, 5);
            Assert.IsTrue(RenderingPlayer.Logged("Invalid pass number for Graphics.Blit"));
            Graphics.Blit(target, copy, null);
            Assert.IsTrue(RenderingPlayer.Logged("Graphics.Blit: material is null"));
            Graphics.BlitMultiTap(target, copy, null, new Vector2(1, 0));
            Assert.IsTrue(RenderingPlayer.Logged("Graphics.BlitMultiTap: material is null"));
            AssertColor(200, 64, 0, RenderingPlayer.PixelOf(copy, 2, 2), "refused blits leave the destination alone");
            var tapped = new RenderTexture(kSize, kSize, 0);
            // Without offsets nothing past the array is read.
            Graphics.BlitMultiTap(target, tapped, green);
            Assert.IsFalse(RenderingPlayer.Logged("Exception"));
            Graphics.BlitMultiTap(target, tapped, green, new Vector2(8, 0));
            AssertColor(0, 64, 200, RenderingPlayer.PixelOf(tapped, 2, 2), "a tap 8 texels to the right");
            Object.DestroyImmediate(tapped);
            Object.DestroyImmediate(green);
            Object.DestroyImmediate(copy);
            Object.DestroyImmediate(target);
            Object.DestroyImmediate(source);
        }

        [Test]
        public void AScriptWithOnRenderImageFiltersItsCameraWhileEnabled()
        {
            var target = new RenderTexture(kSize, kSize, 16);
            var go = new GameObject("filtered camera");
            var camera = (Camera)go.AddComponent(typeof(Camera));
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = new Color(0.5f, 0, 0, 1);
            camera.targetTexture = target;
            var filter = (GreenFilter)go.AddComponent(typeof(GreenFilter));
            filter.material = new Material(kAddGreenShader);

            camera.Render();
            Assert.AreEqual(1, filter.calls);
            AssertColor(128, 64, 0, RenderingPlayer.PixelOf(target, 8, 8), "the filtered image");

            filter.enabled = false;
            camera.Render();
            Assert.AreEqual(1, filter.calls, "a disabled script is no filter");
            AssertColor(128, 0, 0, RenderingPlayer.PixelOf(target, 8, 8), "the camera's own image");

            filter.enabled = true;
            camera.Render();
            Assert.AreEqual(2, filter.calls);
            Object.DestroyImmediate(filter.material);
            Object.DestroyImmediate(go);
            Object.DestroyImmediate(target);
        }

        [Test]
        public void AnOpaqueFilterWritesTheCamerasOwnTextureWhichReachesTheTarget()
        {
            var target = new RenderTexture(kSize, kSize, 16);
            var go = new GameObject("opaque-filtered camera");
            var camera = (Camera)go.AddComponent(typeof(Camera));
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = new Color(0.5f, 0, 0, 1);
            camera.targetTexture = target;
            var filter = (OpaqueGreenFilter)go.AddComponent(typeof(OpaqueGreenFilter));
            filter.material = new Material(kAddGreenShader);
            camera.Render();
            Assert.IsNotNull(filter.destination, "it ran");
            Assert.AreNotEqual(target, filter.destination);
            AssertColor(128, 64, 0, RenderingPlayer.PixelOf(target, 8, 8), "the filtered image in the target");
            Object.DestroyImmediate(filter.material);
            Object.DestroyImmediate(go);
            Object.DestroyImmediate(target);
        }
    }
}
