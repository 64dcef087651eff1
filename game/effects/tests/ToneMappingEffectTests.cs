using System;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // Tone mapping of a half-float frame three times as bright as the test pattern, each operator
    // against its formula; on a driver without half floats the effect switches off and copies.
    [TestFixture]
    public class ToneMappingEffectTests
    {
        const int kWidth = 32, kHeight = 24;
        const float kBrightness = 3;
        GameObject m_Camera;
        RenderTexture m_Pattern, m_Source, m_Destination;
        Image m_Frame;
        CurveTextureEffect m_Tone;

        static bool HasHalfFloats
        {
            get {
                return SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.ARGBHalf);
            }
        }

        [SetUp]
        public void MakeTheEffect()
        {
            m_Camera = new GameObject("tone camera", typeof(Camera));
            m_Pattern = EffectScene.PatternFrame(kWidth, kHeight);
            m_Frame = EffectScene.Read(m_Pattern);
            m_Destination = EffectScene.Target(kWidth, kHeight);
            m_Tone = m_Camera.AddComponent<CurveTextureEffect>();
            m_Tone.toneShader = EffectScene.LoadShader("ToneMapping");
            if (!HasHalfFloats)
                return;
            m_Source = new RenderTexture(kWidth, kHeight, 0, RenderTextureFormat.ARGBHalf);
            var add = new Material(EffectScene.LoadShader("AddTo"));
            add.SetFloat("_Intensity", 1);
            RenderTexture.active = m_Source;
            GL.Clear(false, true, Color.clear);
            for (int i = 0; i < kBrightness; ++i)
                Graphics.Blit(m_Pattern, m_Source, add);
            Object.DestroyImmediate(add);
        }

        [TearDown]
        public void DestroyIt()
        {
            foreach (Object made in new Object[] { m_Camera, m_Pattern, m_Source, m_Destination })
                if (made != null)
                    Object.DestroyImmediate(made);
        }

        static float Luminance(Color c) { return 0.2125f * c.r + 0.7154f * c.g + 0.0721f * c.b; }

        static Color PerChannel(Color c, Func<float, float> map)
        {
            return new Color(map(c.r), map(c.g), map(c.b), c.a);
        }

        static Color ByLuminance(Color c, float mapped)
        {
            float l = Luminance(c);
            return l > 1e-4f ? new Color(c.r * mapped / l, c.g * mapped / l, c.b * mapped / l, c.a)
                             : new Color(0, 0, 0, c.a);
        }

        void AssertOperator(int op, Func<Color, Color> formula) { AssertOperator(op, formula, (x, y) => true); }

        void AssertOperator(int op, Func<Color, Color> formula, Func<int, int, bool> considered)
        {
            m_Tone.toneOperator = op;
            EffectScene.Render(m_Tone, m_Source, m_Destination);
            EffectScene.AssertMatches((x, y) => formula(m_Frame[x, y] * kBrightness), EffectScene.Read(m_Destination),
                                      EffectScene.LowRangeTolerance, "operator " + op, considered);
        }

        [Test]
        public void TheFixedOperatorsMapTheHighRangeAsTheirFormulas()
        {
            if (!HasHalfFloats)
            {
                EffectScene.Render(m_Tone, m_Pattern, m_Destination);
                EffectScene.AssertSame(m_Frame, EffectScene.Read(m_Destination), "without half floats");
                Assert.IsFalse(m_Tone.enabled, "switched off");
                return;
            }
            m_Tone.exposure = 0.8f;
            float e = m_Tone.exposure;
            AssertOperator(0, c => PerChannel(c, v => 1 - Mathf.Exp(-v * e)));
            AssertOperator(2, c => PerChannel(c, v => v * e / (1 + v * e)));
            AssertOperator(3, c => ByLuminance(c, Luminance(c) * e / (1 + Luminance(c) * e)));
            AssertOperator(4, c => PerChannel(c, v =>
                                                 {
                                                     float x = Mathf.Max(0, v * 0.5f * e - 0.004f);
                                                     return x * (6.2f * x + 0.5f) / (x * (6.2f * x + 1.7f) + 0.06f);
                                                 }));

            // The default curve eases from 0 to 1 over 0 .. 2: texel x holds it at 2 x / 255 (within a
            // step), and the shader samples the baked texels between their centres at the luminance
            // over the range.
            Func<int, float> curve = x => Mathf.SmoothStep(0, 1, x / 255f);
            AssertOperator(1,
                           c =>
                           {
                               float at = Mathf.Clamp(Luminance(c) * 0.5f * 256 - 0.5f, 0, 255);
                               int low = (int)Mathf.Floor(at);
                               Func<int, float> texel = x => m_Tone.curveTexture.GetPixel(Mathf.Min(x, 255), 0).r;
                               return ByLuminance(c, Mathf.Lerp(texel(low), texel(low + 1), at - low));
                           },
                           (x, y) =>
                           {
                               // A channel many times the luminance magnifies the curve's 8-bit steps as many times.
                               Color c = m_Frame[x, y];
                               return Mathf.Max(c.r, Mathf.Max(c.g, c.b)) <= 4 * Luminance(c);
                           });
            for (int x = 0; x < 256; x += 15)
                Assert.AreEqual(curve(x), m_Tone.curveTexture.GetPixel(x, 0).r, 3.5f / 255, "texel " + x);
            Assert.AreEqual(0.5f, m_Tone.BakeToneCurve(), "1 / the default curve's range of 2");

            m_Tone.exposure = -1;
            EffectScene.Render(m_Tone, m_Source, m_Destination);
            Assert.AreEqual(0.001f, m_Tone.exposure);
        }

        // Fast adaptation settles on the frame's mean luminance L in one frame: s = grey / (0.001 + L) x
        // l, mapped by s (1 + s / white^2) / (1 + s) and by 1 - exp(-s).
        [Test]
        public void TheAdaptiveOperatorsSettleOnTheFramesMeanLuminance()
        {
            if (!HasHalfFloats)
                return;
            Assert.AreEqual(new[] { 128, 64, 32, 16, 8, 4, 2, 1 }, CurveTextureEffect.LevelSizes(256));
            Assert.AreEqual(new[] { 50, 25, 12, 6, 3, 1 }, CurveTextureEffect.LevelSizes(100));
            PlayerProbe.RunFrames(1, 0.25f);
            m_Tone.adaptationSpeed = 1000;
            m_Tone.middleGrey = 0.3f;
            m_Tone.whitePoint = 1.5f;
            float mean = 0;
            foreach (Color c in m_Frame.Pixels)
                mean += Luminance(c) * kBrightness;
            mean /= m_Frame.Pixels.Length;
            float grey = m_Tone.middleGrey, white2 = m_Tone.whitePoint * m_Tone.whitePoint;
            Func<Color, float> scaled = c => grey / (0.001f + mean) * Luminance(c);
            foreach (int op in new[] { 5, 6 })
            {
                AssertOperator(op, c =>
                                   {
                                       float s = scaled(c);
                                       return ByLuminance(c,
                                                          op == 5 ? s * (1 + s / white2) / (1 + s) : 1 - Mathf.Exp(-s));
                                   });
                Assert.IsFalse(m_Tone.CreateAdaptationTexture(), "the adapted luminance is kept");
            }

            m_Tone.toneOperator = 7;
            EffectScene.Render(m_Tone, m_Pattern, m_Destination);
            EffectScene.AssertSame(m_Frame, EffectScene.Read(m_Destination), "an unknown operator copies");
            Object.DestroyImmediate(m_Tone.adaptationTexture);
        }
    }
}
