using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The seven-mode filter: each mode draws through its own pair's shader, with its parameters, pass
    // and temporary, against that shader's maths on the frame read back.
    [TestFixture]
    public class MultiModeFilterEffectTests : EffectFrameFixture
    {
        const int kWidth = 32, kHeight = 24;
        MultiModeFilterEffect m_Filter;

        public MultiModeFilterEffectTests() : base("filter camera", kWidth, kHeight) {}

        [SetUp]
        public void MakeTheFilter()
        {
            m_Filter = m_Camera.AddComponent<MultiModeFilterEffect>();
            m_Filter.shaderA = EffectScene.LoadShader("ChannelSwap");
            m_Filter.shaderB = EffectScene.LoadShader("Duotone");
            m_Filter.shaderC = EffectScene.LoadShader("Lines");
            m_Filter.shaderD = EffectScene.LoadShader("Sepia");
            m_Filter.shaderE = EffectScene.LoadShader("Invert");
            m_Filter.shaderF = EffectScene.LoadShader("Grey");
            m_Filter.shaderG = EffectScene.LoadShader("Vignette");
        }

        static float Grey(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

        static float Byte(float value) { return Mathf.Round(Mathf.Clamp01(value) * 255) / 255; }

        static Color Scaled(Color c, float factor) { return new Color(c.r * factor, c.g * factor, c.b * factor, c.a); }

        Color Lines(int x, int y, bool columns)
        {
            Vector2 at = m_Frame.Centre(x, y);
            float t = columns ? at.x : at.y;
            return Scaled(m_Frame[x, y], 1 - 0.2f * (0.5f + 0.5f * Mathf.Sin(6.2831853f * 18 * t)));
        }

        [Test]
        public void EachModeDrawsThroughItsOwnShader()
        {
            var modes = new Func<int, int, Color>[] {
                (x, y) =>
                {
                    float g = Grey(m_Frame[x, y]);
                    return new Color(g, g, g, 1);
                },
                (x, y) =>
                {
                    float d = Mathf.Max(0, Vector2.Distance(m_Frame.Centre(x, y), new Vector2(0.5f, 0.5f)) - 0.2f);
                    return Scaled(m_Frame[x, y], Mathf.Max(0.05f, 1 - 4 * d * d));
                },
                (x, y) =>
                {
                    float g = Grey(m_Frame[x, y]);
                    return new Color(g * 1.2f, g, g * 0.8f, 1);
                },
                (x, y) =>
                {
                    Color c = m_Frame[x, y];
                    return new Color(1 - c.r, 1 - c.g, 1 - c.b, 1);
                },
                (x, y) => Lines(x, y, false),
                (x, y) =>
                {
                    Color c = m_Frame[x, y];
                    return new Color(c.g, c.b, c.r, 1);
                },
                (x, y) => Color.Lerp(new Color(0.1f, 0.1f, 0.3f), new Color(1, 0.9f, 0.6f), Byte(Grey(m_Frame[x, y]))),
            };
            for (int mode = 0; mode < modes.Length; ++mode)
            {
                m_Filter.mode = mode;
                EffectScene.Render(m_Filter, m_Source, m_Destination);
                // Mode 2 samples the frame anisotropically, which llvmpipe does by averaging a few
                // texels around the fetch even on a flat quad.
                float tolerance = mode == 2 ? 6f / 255 : EffectScene.LowRangeTolerance;
                EffectScene.AssertMatches(modes[mode], EffectScene.Read(m_Destination), tolerance, "mode " + mode);
                if (mode == 2 || mode == 4 || mode == 6)
                    Assert.AreEqual(0, m_Source.anisoLevel, "the frame's anisotropy after mode " + mode);
            }
            Assert.AreEqual(m_Filter.shaderA, SelectMode(5).shader);
            Assert.AreEqual(m_Filter.shaderG, SelectMode(1).shader);
            Assert.IsNull(SelectMode(7));
        }

        Material SelectMode(int mode)
        {
            m_Filter.mode = mode;
            return m_Filter.CurrentMaterial();
        }

        [Test]
        public void TheFlagsPickTheSecondPasses()
        {
            m_Filter.mode = 4;
            m_Filter.secondLinePass = true;
            EffectScene.Render(m_Filter, m_Source, m_Destination);
            EffectScene.AssertMatches((x, y) => Lines(x, y, true), EffectScene.Read(m_Destination),
                                      EffectScene.LowRangeTolerance, "columns");

            m_Filter.mode = 6;
            m_Filter.secondTemporaryPass = true;
            EffectScene.Render(m_Filter, m_Source, m_Destination);
            EffectScene.AssertMatches((x, y) => Byte(Grey(m_Frame[x, y])) > 0.5f ? Color.white : Color.black,
                                      EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, "black or white",
                                      (x, y) => Mathf.Abs(Grey(m_Frame[x, y]) - 0.5f) > 2f / 255);
        }

        [Test]
        public void AModeWithoutItsMaterialOrAFilterWithoutItsFirstShaderCopiesTheFrame()
        {
            m_Filter.mode = 7;
            EffectScene.Render(m_Filter, m_Source, m_Destination);
            EffectScene.AssertSame(m_Frame, EffectScene.Read(m_Destination), "mode 7");

            m_Filter.mode = 3;
            m_Filter.shaderE = EffectScene.UnsupportedShader();
            EffectScene.Render(m_Filter, m_Source, m_Destination);
            EffectScene.AssertSame(m_Frame, EffectScene.Read(m_Destination), "an unsupported mode shader");
            Assert.IsTrue(m_Filter.enabled, "which leaves the filter on");

            m_Filter.mode = 0;
            m_Filter.shaderA = null;
            EffectScene.Render(m_Filter, m_Source, m_Destination);
            EffectScene.AssertSame(m_Frame, EffectScene.Read(m_Destination), "no first shader");
            Assert.IsFalse(m_Filter.enabled, "the filter switches itself off");
        }
    }
}
