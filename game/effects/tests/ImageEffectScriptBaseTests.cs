using Morvask.Testing;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The script effects' base: its support checks and materials, the GL helper's quads, and the two
    // blit effects on it, drawn on frames of known pixels and read back.
    [TestFixture]
    public class ImageEffectScriptBaseTests : EffectFrameFixture
    {
        const int kWidth = 30, kHeight = 20;
        // White through every pass, for the helper's quads.
        const string kWhiteShader = @"Shader ""Tests/White"" {
	SubShader { Pass { ZTest Always Cull Off ZWrite Off Fog { Mode Off } Color (1, 1, 1, 1) } }
}";

        public ImageEffectScriptBaseTests() : base("effect camera", kWidth, kHeight) {}

        [Test]
        public void VerifySupportAsksForDepthAndHalfFloatTargetsAsTheDeviceHasThem()
        {
            var effect = m_Camera.AddComponent<ImageEffectScriptBase>();
            var camera = m_Camera.GetComponent<Camera>();
            bool depth = SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.Depth);
            bool half = SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)2);
            string overrides = System.Environment.GetEnvironmentVariable("MESA_EXTENSION_OVERRIDE") ?? "";
            Assert.AreEqual(!overrides.Contains("-GL_OES_depth_texture"), depth,
                            "llvmpipe's depth textures, unless taken away");

            camera.depthTextureMode = (DepthTextureMode)2;
            Assert.IsTrue(effect.VerifySupport(false));
            Assert.AreEqual((DepthTextureMode)2, camera.depthTextureMode, "no depth asked");
            Assert.AreEqual(half, effect.hdrTexturesSupported);

            Assert.AreEqual(depth, effect.VerifySupport(true));
            Assert.AreEqual(depth ? (DepthTextureMode)3 : (DepthTextureMode)2, camera.depthTextureMode,
                            "the depth bit joins the depth-and-normals bit, or nothing changes");
            Assert.AreEqual(depth, effect.enabled && effect.effectSupported);

            effect.enabled = true;
            effect.OnEnable();
            Assert.AreEqual(depth && half, effect.VerifySupport(false, true) && effect.VerifySupport(true, true));
            Assert.AreEqual(half && depth, effect.enabled, "an unsupported check switches the effect off");
        }

        [Test]
        public void MaterialsAreReusedMadeOrRefused()
        {
            var effect = m_Camera.AddComponent<ImageEffectScriptBase>();
            Shader invert = EffectScene.LoadShader("Invert"), twirl = EffectScene.LoadShader("Twirl");
            Material made = effect.ValidateAndObtainMaterial(invert, null);
            Assert.IsNotNull(made);
            Assert.AreEqual((HideFlags)4, made.hideFlags);
            Assert.AreSame(made, effect.ValidateAndObtainMaterial(invert, made), "the same shader's material is kept");
            Material other = effect.ValidateAndObtainMaterial(twirl, made);
            Assert.AreNotSame(made, other, "another shader gets a new material");
            Assert.IsTrue(made != null, "the old one is the caller's to destroy");
            Assert.AreSame(other, effect.ObtainMaterial(twirl, other));
            Assert.IsTrue(effect.enabled);

            Shader elsewhere = EffectScene.UnsupportedShader();
            Assert.IsNull(effect.ObtainMaterial(elsewhere, made));
            Assert.IsNull(effect.ObtainMaterial(null, made));
            Assert.IsTrue(effect.enabled && effect.effectSupported, "the lenient form keeps the effect on");
            Assert.IsNull(effect.ValidateAndObtainMaterial(null, made));
            Assert.IsFalse(effect.enabled, "a missing shader switches it off");
            effect.enabled = true;
            using (var log = new LogCapture())
            {
                Assert.IsNull(effect.ValidateAndObtainMaterial(elsewhere, made));
                Assert.IsFalse(effect.enabled || effect.effectSupported, "an unsupported one marks it unsupported");
                Assert.AreEqual(1, log.ErrorLines.Length, "and says so");
                // Once switched off, as a device without image effects does, its shaders say nothing more.
                Assert.IsNull(effect.ValidateAndObtainMaterial(elsewhere, made));
                Assert.AreEqual(1, log.ErrorLines.Length, log.Errors);
            }
            Object.DestroyImmediate(made);
            Object.DestroyImmediate(other);
        }

        static Image Cleared(RenderTexture target)
        {
            RenderTexture.active = target;
            GL.Clear(true, true, Color.black);
            RenderTexture.active = null;
            return EffectScene.Read(target);
        }

        [Test]
        public void TheHelperDrawsAFramePixelWideARectangleAndTheCamerasView()
        {
            var white = new Material(kWhiteShader);
            RenderTexture small = EffectScene.Target(4, 2);
            Cleared(small);
            EffectGLHelper.DrawEdgeStrips(small, white);
            RenderTexture.active = null;
            Image strips = EffectScene.Read(small);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x)
                    Assert.AreEqual(1f, strips[x, y].r, 0.01f, "every pixel of a 4 x 2 target is on its frame");
            Object.DestroyImmediate(small);

            Cleared(m_Destination);
            m_Camera.AddComponent<ImageEffectScriptBase>().DrawEdgeStrips(m_Destination, white);
            RenderTexture.active = null;
            EffectScene.AssertMatches(
                (x, y) =>
                {
                    bool edge = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
                    return edge ? Color.white : Color.black;
                },
                EffectScene.Read(m_Destination), 0.01f, "the frame one pixel wide");

            Cleared(m_Destination);
            EffectGLHelper.DrawScreenQuad(0.2f, 0.6f, 0.5f, 1f, m_Source, m_Destination, white);
            RenderTexture.active = null;
            EffectScene.AssertMatches(
                (x, y) =>
                {
                    bool inside = x >= 6 && x < 18 && y >= 10;
                    return inside ? Color.white : Color.black;
                },
                EffectScene.Read(m_Destination), 0.01f, "x from 0.2 to 0.6, y from 0.5 to 1");

            var camera = m_Camera.GetComponent<Camera>();
            camera.fieldOfView = 60;
            camera.aspect = (float)kWidth / kHeight;
            Cleared(m_Destination);
            EffectGLHelper.DrawCameraPlane(5, m_Source, m_Destination, white, camera);
            RenderTexture.active = null;
            EffectScene.AssertMatches((x, y) => Color.white, EffectScene.Read(m_Destination), 0.01f,
                                      "the plane fills the view at its distance");
            Object.DestroyImmediate(white);
        }

        [Test]
        public void TheAspectScaledShiftSplitsTheColoursByAnAspectCorrectedAmount()
        {
            var effect = m_Camera.AddComponent<AspectScaledBlitEffect>();
            effect.shiftShader = EffectScene.LoadShader("AspectShift");
            effect.amountX = 0.2f;
            effect.amountY = 0.1f;
            EffectScene.Render(effect, m_Source, m_Destination);
            float ax = (float)(0.2 * kWidth / kHeight * 0.15625), ay = 0.1f * 0.15625f;
            EffectScene.AssertMatches(
                (x, y) =>
                {
                    Vector2 at = m_Frame.Centre(x, y);
                    Color c = m_Frame[x, y];
                    c.r = m_Frame.Sample(at.x + ax, at.y + ay).r;
                    c.b = m_Frame.Sample(at.x - ax, at.y - ay).b;
                    return c;
                },
                EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, "the split colours");

            RenderTexture wide = EffectScene.Target(960, 640);
            effect.amountX = effect.amountY = 0.05f;
            EffectScene.Render(effect, wide, m_Destination);
            var material = (Material) typeof(AspectScaledBlitEffect)
                               .GetField("shiftMaterial", System.Reflection.BindingFlags.Instance |
                                                              System.Reflection.BindingFlags.NonPublic)
                               .GetValue(effect);
            Assert.AreEqual(new Vector4(0.01171875f, 0.0078125f, 0.01171875f, 0.0078125f),
                            material.GetVector("_Amount"));
            Object.DestroyImmediate(wide);
            Object.DestroyImmediate(effect);
        }

        [Test]
        public void TheOverlayBlendsByItsPassAndIntensity()
        {
            var overlay = new Texture2D(1, 1, TextureFormat.ARGB32, false);
            overlay.SetPixels32(new[] { new Color32(200, 100, 40, 255) });
            overlay.Apply();
            Color o = new Color(200 / 255f, 100 / 255f, 40 / 255f);
            var effect = m_Camera.AddComponent<SinglePassEffect>();
            effect.overlayShader = EffectScene.LoadShader("OverlayBlend");
            effect.overlayTexture = overlay;
            System.Func<float, float, float>[] blends = { (c, v) => c * v, (c, v) => c + v,
                                                          (c, v) => 1 - (1 - c) * (1 - v),
                                                          (c, v) => c < 0.5f ? 2 * c * v : 1 - 2 * (1 - c) * (1 - v) };
            Assert.AreEqual(3, effect.pass, "the overlay blend by default");
            for (int pass = 0; pass < blends.Length; ++pass)
            {
                effect.pass = pass;
                effect.intensity = 0.75f;
                EffectScene.Render(effect, m_Source, m_Destination);
                var blend = blends[pass];
                EffectScene.AssertMatches(
                    (x, y) =>
                    {
                        Color c = m_Frame[x, y];
                        return new Color(c.r + (blend(c.r, o.r) - c.r) * 0.75f, c.g + (blend(c.g, o.g) - c.g) * 0.75f,
                                         c.b + (blend(c.b, o.b) - c.b) * 0.75f, c.a);
                    },
                    EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, "pass " + pass);
            }
            Object.DestroyImmediate(effect);
            Object.DestroyImmediate(overlay);
        }

        [Test]
        public void AnEffectWithoutItsShaderCopiesTheFrameBitForBit()
        {
            Shader elsewhere = EffectScene.UnsupportedShader();
            var shift = m_Camera.AddComponent<AspectScaledBlitEffect>();
            shift.shiftShader = elsewhere;
            var overlay = m_Camera.AddComponent<SinglePassEffect>();
            overlay.overlayShader = null;
            foreach (MonoBehaviour effect in new MonoBehaviour[] { shift, overlay })
            {
                Cleared(m_Destination);
                EffectScene.Render(effect, m_Source, m_Destination);
                EffectScene.AssertSame(m_Frame, EffectScene.Read(m_Destination), effect.GetType().Name);
                Assert.IsFalse(effect.enabled, effect.GetType().Name + " switched itself off");
            }
        }
    }
}
