using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The bloom-style effects: downsampled, blurred by five-tap separable steps and composited, against
    // the same steps done on the frame read back.
    [TestFixture]
    public class BloomEffectTests
    {
        const int kWidth = 32, kHeight = 24;
        GameObject m_Camera;
        RenderTexture m_Source, m_Destination;
        Image m_Frame;

        [SetUp]
        public void MakeACameraAndAFrame()
        {
            m_Camera = new GameObject("bloom camera", typeof(Camera));
            m_Source = EffectScene.PatternFrame(kWidth, kHeight);
            m_Destination = EffectScene.Target(kWidth, kHeight);
            m_Frame = EffectScene.Read(m_Source);
        }

        [TearDown]
        public void DestroyThem()
        {
            Object.DestroyImmediate(m_Camera);
            Object.DestroyImmediate(m_Source);
            Object.DestroyImmediate(m_Destination);
        }

        static Image Scaled(Image image, int width, int height, Func<Color, Color> shader)
        {
            return Image.Draw(width, height, (u, v) => shader(image.Sample(u, v)));
        }

        // One step of the separable blur, offsets in texture units.
        static Image Blur(Image image, float ox, float oy)
        {
            return Image.Draw(image.Width, image.Height, (u, v) =>
                image.Sample(u, v) * 0.4f + (image.Sample(u + ox, v + oy) + image.Sample(u - ox, v - oy)) * 0.2f +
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
            EffectScene.AssertMatches((x, y) => {
                Vector2 at = m_Frame.Centre(x, y);
                Color g = blurred.Sample(at.x, at.y), c = m_Frame[x, y];
                return new Color(c.r + Mathf.Max(g.r - 0.3f, 0) * 0.5f, c.g + Mathf.Max(g.g - 0.3f, 0) * 0.5f,
                                 c.b + Mathf.Max(g.b - 0.3f, 0) * 0.5f, c.a);
            }, EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, "the blur blend");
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
            Image composite = Image.Draw(kWidth, kHeight, (u, v) => {
                Color g = blurred.Sample(u, v), c = m_Frame.Sample(u, v);
                Color mixed = Color.Lerp(c, g, 0.1f) + g * 0.375f;
                mixed.a = c.a;
                return mixed;
            });
            EffectScene.AssertMatches((x, y) => {
                float d = Vector2.Distance(m_Frame.Centre(x, y), new Vector2(0.5f, 0.5f));
                Color c = composite[x, y] * (1 - 0.2f * d * d * 2);
                c.a = composite[x, y].a;
                return c;
            }, EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, "the rim glow");
        }

        [Test]
        public void BlurStepsScaleByTheFrameShapeAndAMissingShaderCopies()
        {
            var blur = new Material(EffectScene.LoadShader("SeparableBlur"));
            RenderTexture a = EffectScene.Target(8, 6), b = EffectScene.Target(8, 6);
            BlurTemporaries.Blur(blur, a, b, 1.5f, 1024f / 768);
            Assert.AreEqual(new Vector4(0.002197265625f, 0, 0, 0), blur.GetVector("_Offsets"), "horizontal, 1024 x 768");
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
