using System.Reflection;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The game's glow: switched on only where it can run, and drawn as a bright pass into targets a
    // divisor smaller, a separable blur there and the sum over the frame, against the same steps done
    // on the frame read back.
    [TestFixture]
    public class ScreenSizedImageEffectTests
    {
        GameObject m_Camera;
        ScreenSizedImageEffect m_Glow;

        [SetUp]
        public void MakeTheGlow()
        {
            QualityManager.Instance.SetLevel(3);
            PlayerProbe.SetScreenSize(64, 48);
            m_Camera = new GameObject("glow camera", typeof(Camera));
            m_Glow = m_Camera.AddComponent<ScreenSizedImageEffect>();
            m_Glow.glowMaterial = new Material(EffectScene.LoadShader("Glow"));
            m_Glow.enabled = false;
        }

        [TearDown]
        public void DestroyIt()
        {
            Object.DestroyImmediate(m_Glow.glowMaterial);
            Object.DestroyImmediate(m_Camera);
        }

        [Test]
        public void ItSwitchesOnOnlyOnTheTopTierAndAnEvenlyDividedScreen()
        {
            PlayerProbe.SetScreenSize(1024, 768);
            m_Glow.SetActive(true);
            Assert.IsTrue(m_Glow.enabled && m_Glow.isActiveSupported, "tier 3, 1024 x 768 by 4");
            RenderTexture source = EffectScene.Target(1024, 768), destination = EffectScene.Target(1024, 768);
            EffectScene.Render(m_Glow, source, destination);
            Assert.AreEqual(256, Target("targetA").width);
            Assert.AreEqual(192, Target("targetB").height);
            Object.DestroyImmediate(source);
            Object.DestroyImmediate(destination);
            Assert.AreEqual(new Vector4(0, 0, 0.25f, 0.22f / 0.75f), m_Glow.glowMaterial.GetVector("_Parameters"));
            Assert.AreEqual(0.29333f, m_Glow.parameters.w, 1e-5f);
            m_Glow.SetActive(false);
            Assert.IsFalse(m_Glow.enabled);

            PlayerProbe.SetScreenSize(1022, 768);
            m_Glow.SetActive(true);
            Assert.IsFalse(m_Glow.enabled, "1022 is not divisible by 4");
            PlayerProbe.SetScreenSize(1024, 768);
            QualityManager.Instance.SetLevel(2);
            m_Glow.SetActive(true);
            Assert.IsFalse(m_Glow.enabled || m_Glow.isActiveSupported, "tier 2");
        }

        [Test]
        public void AThresholdOfOneSendsAFiniteGain()
        {
            float[,] cases = {
                { 0.22f, 1, float.MaxValue }, { -0.22f, 1, -float.MaxValue }, { 0, 1, 0 }, { 0.22f, 0.25f, 0.29333334f }
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.AreEqual(cases[i, 2], ScreenSizedImageEffect.NormalisedGain(cases[i, 0], cases[i, 1]), 1e-6f,
                                "gain " + cases[i, 0] + ", threshold " + cases[i, 1]);
        }

        RenderTexture Target(string field)
        {
            return (RenderTexture) typeof(ScreenSizedImageEffect)
                .GetField(field, BindingFlags.Instance | BindingFlags.NonPublic)
                .GetValue(m_Glow);
        }

        [Test]
        public void TheGlowIsTheBlurredBrightPassAddedOverTheFrame()
        {
            const int divisor = 4;
            m_Glow.threshold = 0.4f;
            m_Glow.gain = 0.6f;
            int width = Screen.width, height = Screen.height;
            RenderTexture source = EffectScene.PatternFrame(width, height);
            RenderTexture destination = EffectScene.Target(width, height);
            Image frame = EffectScene.Read(source);
            foreach (bool extra in new[] { false, true })
            {
                m_Glow.extraBlurPass = extra;
                m_Glow.SetActive(true);
                EffectScene.Render(m_Glow, source, destination);
                Assert.AreEqual(width / divisor, Target("targetA").width);
                Assert.AreEqual(height / divisor, Target("targetB").height);

                int tw = width / divisor, th = height / divisor;
                float tx = 1f / width, ty = 1f / height, z = 0.4f, w = 0.6f / 0.6f;
                Image bright = Image.Draw(tw, th,
                                          (u, v) =>
                                          {
                                              Color sum = frame.Sample(u + 1.5f * tx, v + 1.5f * ty) +
                                                          frame.Sample(u - 1.5f * tx, v + 1.5f * ty) +
                                                          frame.Sample(u - 1.5f * tx, v - 1.5f * ty) +
                                                          frame.Sample(u + 1.5f * tx, v - 1.5f * ty);
                                              return new Color(Mathf.Max(sum.r * 0.25f - z, 0) * w,
                                                               Mathf.Max(sum.g * 0.25f - z, 0) * w,
                                                               Mathf.Max(sum.b * 0.25f - z, 0) * w, 1);
                                          });
                float bx = tx * 4, by = ty * 4;
                Image glow = bright;
                for (int round = 0; round < (extra ? 2 : 1); ++round)
                {
                    Image across = glow;
                    Image horizontal =
                        Image.Draw(tw, th,
                                   (u, v) => (across.Sample(u + 1.5f * bx, v) + across.Sample(u - 1.5f * bx, v) +
                                              across.Sample(u + 0.5f * bx, v) + across.Sample(u - 0.5f * bx, v)) *
                                             0.25f);
                    glow = Image.Draw(tw, th,
                                      (u, v) =>
                                          (horizontal.Sample(u, v + 1.5f * by) + horizontal.Sample(u, v - 1.5f * by) +
                                           horizontal.Sample(u, v + 0.5f * by) + horizontal.Sample(u, v - 0.5f * by)) *
                                          0.25f);
                }
                Image blurred = glow;
                EffectScene.AssertMatches(
                    (x, y) =>
                    {
                        Vector2 at = frame.Centre(x, y);
                        Color c = frame[x, y] + blurred.Sample(at.x, at.y);
                        c.a = frame[x, y].a;
                        return c;
                    },
                    EffectScene.Read(destination), 3.5f / 255, extra ? "two blur rounds" : "one blur round");
            }

            // Targets follow the screen as a window resizes, and are never smaller than a pixel.
            PlayerProbe.SetScreenSize(2, 2);
            EffectScene.Render(m_Glow, source, destination);
            Assert.AreEqual(1, Target("targetA").width);
            Assert.AreEqual(1, Target("targetB").height);
            m_Glow.enabled = false;
            Assert.IsNull(Target("targetA"), "OnDisable lets the targets go");
            Object.DestroyImmediate(source);
            Object.DestroyImmediate(destination);
        }

        // The glow reads the frame unfiltered, and hands it back to the camera filtered as it came.
        [TestCase(FilterMode.Bilinear)]
        [TestCase(FilterMode.Trilinear)]
        [TestCase(FilterMode.Point)]
        public void TheGlowLeavesTheFramesFilteringAsItFoundIt(FilterMode filtering)
        {
            RenderTexture source = EffectScene.PatternFrame(Screen.width, Screen.height);
            RenderTexture destination = EffectScene.Target(Screen.width, Screen.height);
            source.filterMode = filtering;
            m_Glow.SetActive(true);
            EffectScene.Render(m_Glow, source, destination);
            Assert.AreEqual(filtering, source.filterMode);
            Object.DestroyImmediate(source);
            Object.DestroyImmediate(destination);
        }

        [Test]
        public void AGlowSwitchedOnWithoutSetActiveCopiesTheFrame()
        {
            RenderTexture source = EffectScene.PatternFrame(24, 16);
            RenderTexture destination = EffectScene.Target(24, 16);
            m_Glow.enabled = true;
            EffectScene.Render(m_Glow, source, destination);
            EffectScene.AssertSame(EffectScene.Read(source), EffectScene.Read(destination), "the copy");
            Object.DestroyImmediate(source);
            Object.DestroyImmediate(destination);
        }
    }
}
