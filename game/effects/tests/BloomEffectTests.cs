using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The bloom-style effects: downsampled, blurred by five-tap separable steps and composited, against
    // the same steps done on the frame read back.
    [TestFixture]
    public class BloomEffectTests : EffectFrameFixture
    {
        const int kWidth = 32, kHeight = 24;

        public BloomEffectTests() : base("bloom camera", kWidth, kHeight) {}

        static Image Scaled(Image image, int width, int height, Func<Color, Color> shader)
        {
            return Image.Draw(width, height, (u, v) => shader(image.Sample(u, v)));
        }

        // One step of the separable blur, offsets in texture units.
        static Image Blur(Image image, float ox, float oy)
        {
            return Image.Draw(image.Width, image.Height,
                              (u, v) =>
                                  image.Sample(u, v) * 0.4f +
                                  (image.Sample(u + ox, v + oy) + image.Sample(u - ox, v - oy)) * 0.2f +
                                  (image.Sample(u + 2 * ox, v + 2 * oy) + image.Sample(u - 2 * ox, v - 2 * oy)) * 0.1f);
        }

        [Test]
        public void TheBlurBlendAddsItsQuarterSizeBlurAboveTheThreshold()
        {
            var bloom = m_Camera.AddComponent<BlurBlendEffect>();
            bloom.blurShader = EffectScene.LoadShader("SeparableBlur");
            bloom.compositeShader = EffectScene.LoadShader("BlurBlendComposite");
            bloom.threshold = 0.3f;
            bloom.spread = 1.5f;
            EffectScene.Render(bloom, m_Source, m_Destination);

            Image half = Scaled(m_Frame, 16, 12, c => c);
            Image quarter = Scaled(half, 8, 6, c => c);
            Image blurred = Blur(Blur(quarter, 0, 1.5f / 6), 1.5f / 8, 0);
            EffectScene.AssertMatches(
                (x, y) =>
                {
                    Vector2 at = m_Frame.Centre(x, y);
                    Color g = blurred.Sample(at.x, at.y), c = m_Frame[x, y];
                    return new Color(c.r + Mathf.Max(g.r - 0.3f, 0) * 0.5f, c.g + Mathf.Max(g.g - 0.3f, 0) * 0.5f,
                                     c.b + Mathf.Max(g.b - 0.3f, 0) * 0.5f, c.a);
                },
                EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, "the blur blend");
        }

        [Test]
        public void TheRimGlowBlursTheBrightPartsTwiceAndDarkensTheEdges()
        {
            var glow = m_Camera.AddComponent<MultiPassBlitEffect>();
            glow.compositeShader = EffectScene.LoadShader("GlowRimComposite");
            glow.blurShader = EffectScene.LoadShader("SeparableBlur");
            glow.outerShader = EffectScene.LoadShader("GlowRimOuter");
            EffectScene.Render(glow, m_Source, m_Destination);

            Image half = Scaled(m_Frame, 16, 12, c => new Color(c.r * c.r, c.g * c.g, c.b * c.b, c.a));
            Image blurred = Scaled(half, 8, 6, c => c);
            float aspect = (float)kWidth / kHeight;
            for (int i = 0; i < 2; ++i)
                blurred = Blur(Blur(blurred, 0, 1.5f / 512), 1.5f / 512 / aspect, 0);
            Image composite = Image.Draw(kWidth, kHeight,
                                         (u, v) =>
                                         {
                                             Color g = blurred.Sample(u, v), c = m_Frame.Sample(u, v);
                                             Color mixed = Color.Lerp(c, g, 0.1f) + g * 0.375f;
                                             mixed.a = c.a;
                                             return mixed;
                                         });
            EffectScene.AssertMatches(
                (x, y) =>
                {
                    float d = Vector2.Distance(m_Frame.Centre(x, y), new Vector2(0.5f, 0.5f));
                    Color c = composite[x, y] * (1 - 0.2f * d * d * 2);
                    c.a = composite[x, y].a;
                    return c;
                },
                EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, "the rim glow");
        }

        HdrMultiPassEffect FullBloom()
        {
            var bloom = m_Camera.AddComponent<HdrMultiPassEffect>();
            bloom.lensFlareShader = EffectScene.LoadShader("LensFlareGhosts");
            bloom.vignetteShader = EffectScene.LoadShader("FlareVignette");
            bloom.blurShader = EffectScene.LoadShader("SeparableBlur");
            bloom.additiveShader = EffectScene.LoadShader("AddTo");
            bloom.screenBlendShader = EffectScene.LoadShader("BloomScreenBlend");
            bloom.flareStretchShader = EffectScene.LoadShader("FlareStretch");
            bloom.brightPassShader = EffectScene.LoadShader("BrightPass");
            return bloom;
        }

        static float Sum(Image image)
        {
            float sum = 0;
            foreach (Color c in image.Pixels)
                sum += c.r + c.g + c.b;
            return sum;
        }

        [Test]
        public void TheFullBloomBrightPassesBlursAtGrowingSpreadsAndBlends()
        {
            const int width = 64, height = 48;
            RenderTexture source = EffectScene.PatternFrame(width, height),
                          destination = EffectScene.Target(width, height);
            Image frame = EffectScene.Read(source);
            HdrMultiPassEffect bloom = FullBloom();
            bloom.hdrMode = 1;
            bloom.bloomPasses = 0;
            bloom.bloomStrength = 0.8f;
            float aspect = (float)width / height;
            foreach (int blend in new[] { 1, 0 })
            {
                bloom.blendMode = blend;
                EffectScene.Render(bloom, source, destination);
                Assert.AreEqual(SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)2), bloom.hdr,
                                "HDR asked for, as the device has half floats");
                Assert.AreEqual(1, bloom.bloomPasses, "at least one pass");

                Image quarter = Scaled(Scaled(frame, width / 2, height / 2, c => c), width / 4, height / 4, c => c);
                Image bright =
                    Image.Draw(width / 4, height / 4,
                               (u, v) =>
                               {
                                   Color c = quarter.Sample(u, v);
                                   float centre = Mathf.Clamp01(
                                       1 - 2 * Vector2.Distance(new Vector2(u, v), new Vector2(0.5f, 0.5f)));
                                   // Half floats keep what passes the threshold unscaled; 8-bit targets stretch it to 0 .. 1.
                                   float k = (bloom.hdr ? 1 : 2) * Mathf.Lerp(1, centre, 0.5f);
                                   return new Color(Mathf.Max(c.r - 0.5f, 0) * k, Mathf.Max(c.g - 0.5f, 0) * k,
                                                    Mathf.Max(c.b - 0.5f, 0) * k, 1);
                               });
                Image blurred = Blur(Blur(bright, 0, 1.5f / 512), 1.5f / 512 / aspect, 0);
                // The bright pass doubles the rounding of the two 8-bit downsamples before it.
                EffectScene.AssertMatches(
                    (x, y) =>
                    {
                        Vector2 at = frame.Centre(x, y);
                        Color g = blurred.Sample(at.x, at.y) * 0.8f, c = frame[x, y];
                        // The high-range composite always adds.
                        Color result = blend == 1 || bloom.hdr
                                           ? c + g
                                           : Color.white - new Color((1 - c.r) * (1 - g.r), (1 - c.g) * (1 - g.g),
                                                                     (1 - c.b) * (1 - g.b), 0);
                        result.a = c.a;
                        return result;
                    },
                    EffectScene.Read(destination), 3.5f / 255, "blend " + blend);
            }

            bloom.blendMode = 1;
            float plain = Sum(EffectScene.Read(destination));
            bloom.flaresEnabled = true;
            bloom.flareCutoff = 0.05f;
            foreach (int style in new[] { 0, 1, 2 })
            {
                bloom.flareStyle = style;
                EffectScene.Render(bloom, source, destination);
                Assert.That(Sum(EffectScene.Read(destination)), Is.GreaterThan(plain + 1),
                            "flare style " + style + " adds light");
            }

            bloom.bloomCutoff = 1;
            EffectScene.Render(bloom, source, destination);
            var brightPass = (Material) typeof(HdrMultiPassEffect)
                                 .GetField("brightPassMaterial", System.Reflection.BindingFlags.Instance |
                                                                     System.Reflection.BindingFlags.NonPublic)
                                 .GetValue(bloom);
            // The 8-bit path stretches by 1 / (1 - cutoff); half floats keep the scale 1.
            Assert.AreEqual(bloom.hdr ? 1 : float.MaxValue, brightPass.GetVector("_Threshold").y,
                            "a cutoff of 1 stays finite");
            Object.DestroyImmediate(source);
            Object.DestroyImmediate(destination);
        }

        [Test]
        public void BlurStepsScaleByTheFrameShapeAndAMissingShaderCopies()
        {
            var blur = new Material(EffectScene.LoadShader("SeparableBlur"));
            RenderTexture a = EffectScene.Target(8, 6), b = EffectScene.Target(8, 6);
            BlurTemporaries.Blur(blur, a, b, 1.5f, 1024f / 768);
            Assert.AreEqual(new Vector4(0.002197265625f, 0, 0, 0), blur.GetVector("_Offsets"),
                            "horizontal, 1024 x 768");
            foreach (Object o in new Object[] { blur, a, b })
                Object.DestroyImmediate(o);

            var bloom = m_Camera.AddComponent<BlurBlendEffect>();
            bloom.blurShader = EffectScene.LoadShader("SeparableBlur");
            EffectScene.Render(bloom, m_Source, m_Destination);
            EffectScene.AssertSame(m_Frame, EffectScene.Read(m_Destination), "no composite shader");
            Assert.IsFalse(bloom.enabled);
        }
    }
}
