using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The grain overlays: tiling grain and scratches at the random offsets and strengths the effect
    // sent, and a grid of noise quads over the whole frame.
    [TestFixture]
    public class NoiseEffectTests
    {
        const int kWidth = 32, kHeight = 24;
        GameObject m_Camera;
        RenderTexture m_Source, m_Destination;
        Image m_Frame;

        [SetUp]
        public void MakeACameraAndAFrame()
        {
            PlayerProbe.SetScreenSize(kWidth, kHeight);
            m_Camera = new GameObject("noise camera", typeof(Camera));
            m_Source = EffectScene.PatternFrame(kWidth, kHeight);
            m_Destination = EffectScene.Target(kWidth, kHeight);
            m_Frame = EffectScene.Read(m_Source);
            Random.seed = 5;
        }

        [TearDown]
        public void DestroyThem()
        {
            Object.DestroyImmediate(m_Camera);
            Object.DestroyImmediate(m_Source);
            Object.DestroyImmediate(m_Destination);
        }

        // A tiling texture of random texels, read without filtering.
        static Texture2D Noise(int size, out Color[] texels)
        {
            var texture = new Texture2D(size, size, TextureFormat.ARGB32, false);
            texture.filterMode = FilterMode.Point;
            texture.wrapMode = TextureWrapMode.Repeat;
            var bytes = new Color32[size * size];
            var random = new System.Random(size);
            for (int i = 0; i < bytes.Length; ++i)
                bytes[i] = new Color32((byte)random.Next(256), (byte)random.Next(256), (byte)random.Next(256), 255);
            texture.SetPixels32(bytes);
            texture.Apply();
            texels = texture.GetPixels();
            return texture;
        }

        static Color Fetch(Color[] texels, int size, float u, float v)
        {
            int x = Mathf.FloorToInt((u - Mathf.Floor(u)) * size) % size,
                y = Mathf.FloorToInt((v - Mathf.Floor(v)) * size) % size;
            return texels[y * size + x];
        }

        [Test]
        public void GrainAndScratchesTileAtTheirRandomOffsetsAndStrengths()
        {
            Color[] grainTexels, scratchTexels;
            Texture2D grain = Noise(8, out grainTexels), scratches = Noise(16, out scratchTexels);
            var noise = m_Camera.AddComponent<RandomNoiseEffect>();
            noise.grainTexture = grain;
            noise.scratchTexture = scratches;
            noise.monochromeShader = EffectScene.LoadShader("NoiseMonochrome");
            noise.colourShader = EffectScene.LoadShader("NoiseColour");
            EffectScene.Send(noise, "Start");
            Assert.IsFalse(noise.colourFallback);
            foreach (bool monochrome in new[] { true, false })
            {
                noise.monochrome = monochrome;
                EffectScene.Render(noise, m_Source, m_Destination);
                Material m = noise.ActiveMaterial();
                Vector4 g = m.GetVector("_GrainOffsetScale"), s = m.GetVector("_ScratchOffsetScale"),
                        i = m.GetVector("_Intensity");
                Assert.AreEqual(new Vector2(2, 1.5f), new Vector2(g.z, g.w),
                                "the screen in grain texels, over the grain size");
                Assert.That(i.x, Is.InRange(0.1f, 0.2f));
                Assert.That(i.y, Is.InRange(0.05f, 0.25f));
                Assert.That(s.x - noise.scratchX, Is.InRange(0f, 0.01f), "the scratch within its jitter");
                EffectScene.AssertMatches(
                    (x, y) =>
                    {
                        Vector2 at = m_Frame.Centre(x, y);
                        Color n = Fetch(grainTexels, 8, at.x * g.z + g.x, at.y * g.w + g.y);
                        float scratch = Fetch(scratchTexels, 16, at.x * s.z + s.x, at.y * s.w + s.y).r;
                        Color c = m_Frame[x, y];
                        Color grainPart = monochrome ? new Color(n.r, n.r, n.r) : n;
                        float add = (scratch - 0.5f) * i.y;
                        return new Color(c.r + (grainPart.r - 0.5f) * i.x + add, c.g + (grainPart.g - 0.5f) * i.x + add,
                                         c.b + (grainPart.b - 0.5f) * i.x + add, c.a);
                    },
                    EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance,
                    monochrome ? "monochrome" : "colour");
            }

            noise.scratchRate = 0;
            noise.grainSize = 0;
            noise.scratchTimeLeft = 0;
            EffectScene.Render(noise, m_Source, m_Destination);
            Assert.AreEqual(1f, noise.scratchRate);
            Assert.That(noise.scratchTimeLeft, Is.LessThanOrEqualTo(2f), "at most two seconds at the lowest rate");
            Assert.AreEqual(40f, noise.ActiveMaterial().GetVector("_GrainOffsetScale").z, 1e-4f, "a grain size of 0.1");

            var fallback = m_Camera.AddComponent<RandomNoiseEffect>();
            fallback.monochromeShader = noise.monochromeShader;
            fallback.colourShader = EffectScene.UnsupportedShader();
            fallback.monochrome = false;
            EffectScene.Send(fallback, "Start");
            Assert.IsTrue(fallback.enabled && fallback.colourFallback);
            Assert.AreEqual(fallback.monochromeShader, fallback.ActiveMaterial().shader);
            Object.DestroyImmediate(grain);
            Object.DestroyImmediate(scratches);
        }

        [Test]
        public void TheNoiseGridCoversTheFrame()
        {
            var flat = new Texture2D(4, 4, TextureFormat.ARGB32, false);
            var grey = new Color32[16];
            for (int i = 0; i < grey.Length; ++i)
                grey[i] = new Color32(200, 100, 150, 255);
            flat.SetPixels32(grey);
            flat.Apply();
            var overlay = m_Camera.AddComponent<NoiseOverlayEffect>();
            overlay.noiseShader = EffectScene.LoadShader("NoiseOverlay");
            overlay.noiseTexture = flat;
            RenderTexture.active = m_Destination;
            GL.Clear(true, true, Color.black);
            EffectScene.Render(overlay, m_Source, m_Destination);
            RenderTexture.active = null;
            Assert.AreEqual(FilterMode.Bilinear, flat.filterMode, "the noise's filter mode");
            var n = new Color(200 / 255f, 100 / 255f, 150 / 255f);
            EffectScene.AssertMatches(
                (x, y) =>
                {
                    Color c = m_Frame[x, y];
                    return new Color(c.r + (n.r * 0.975f - 0.5f) * 0.25f, c.g + (n.g * 0.875f - 0.5f) * 0.25f,
                                     c.b + (n.b * 1.2f - 0.5f) * 0.25f, c.a);
                },
                EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, "every pixel under a quad of grain");
            Object.DestroyImmediate(flat);

            overlay.noiseShader = null;
            EffectScene.Render(overlay, m_Source, m_Destination);
            EffectScene.AssertSame(m_Frame, EffectScene.Read(m_Destination), "no shader: the frame unchanged");
        }
    }
}
