using System;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The effects that draw through temporaries over several passes: the cone-tap blur, the tinted
    // glow, the trails and the brightness adaptation, each against the same passes done on the frame
    // read back (bilinear fetches at the taps, 8-bit targets between passes).
    [TestFixture]
    public class MultiPassEffectTests : EffectFrameFixture
    {
        const int kWidth = 32, kHeight = 24;

        public MultiPassEffectTests() : base("effect camera", kWidth, kHeight) {}

        // A multi-tap pass of a width x height target over image: taps in texels of the image.
        static Image Taps(Image image, int width, int height, Vector2[] taps, Func<Color, Color> weight)
        {
            return Image.Draw(width, height,
                              (u, v) =>
                              {
                                  Color sum = Color.clear;
                                  foreach (Vector2 tap in taps)
                                      sum += image.Sample(u + tap.x / image.Width, v + tap.y / image.Height);
                                  return weight(sum);
                              });
        }

        static Vector2[] Cone(float off)
        {
            return new[] { new Vector2(-off, -off), new Vector2(-off, off), new Vector2(off, off),
                           new Vector2(off, -off) };
        }

        Image Upsampled(Image small, Func<Color, Color, Color> over)
        {
            return Image.Draw(kWidth, kHeight, (u, v) => over(m_Frame.Sample(u, v), small.Sample(u, v)));
        }

        [Test]
        public void TheConeTapBlurDownsamplesAndStepsOutward()
        {
            var blur = m_Camera.AddComponent<ConeTapBlurEffect>();
            blur.blurShader = EffectScene.LoadShader("ConeTap");
            foreach (int iterations in new[] { 3, 0 })
            {
                blur.iterations = iterations;
                EffectScene.Render(blur, m_Source, m_Destination);
                Image quarter = Taps(m_Frame, kWidth / 4, kHeight / 4, Cone(1), sum => sum * 0.25f);
                for (int i = 0; i < iterations; ++i)
                    quarter = Taps(quarter, kWidth / 4, kHeight / 4, Cone(0.5f + i * 0.6f), sum => sum * 0.25f);
                Image expected = Upsampled(quarter, (frame, blurred) => blurred);
                EffectScene.AssertMatches((x, y) => expected[x, y], EffectScene.Read(m_Destination),
                                          EffectScene.LowRangeTolerance, iterations + " iterations");
            }
        }

        [Test]
        public void TheTintedGlowAddsItsBlurredTintedCopyAndClampsItsSettings()
        {
            var glow = m_Camera.AddComponent<TintedGlowEffect>();
            glow.compositeShader = EffectScene.LoadShader("GlowComposite");
            glow.blurShader = EffectScene.LoadShader("GlowConeTap");
            glow.downsampleShader = EffectScene.LoadShader("GlowDownsample");
            glow.glowStrength = 1;
            glow.glowColour = new Color(0.3f, 0.4f, 0.5f, 1);
            glow.tapSpread = 0.2f;
            EffectScene.Render(glow, m_Source, m_Destination);
            Assert.AreEqual(0.5f, glow.tapSpread, "the spread is held to 0.5 .. 1");

            Image quarter = Image.Draw(kWidth / 4, kHeight / 4,
                                       (u, v) =>
                                       {
                                           Color c = m_Frame.Sample(u, v);
                                           return new Color(c.r * 0.3f, c.g * 0.4f, c.b * 0.5f, 1);
                                       });
            for (int i = 0; i < 3; ++i)
                quarter = Taps(quarter, kWidth / 4, kHeight / 4, Cone(0.5f + i * 0.5f), sum => sum * 0.25f);
            Image expected = Upsampled(quarter, (frame, blurred) => new Color(frame.r + blurred.r, frame.g + blurred.g,
                                                                              frame.b + blurred.b, frame.a));
            EffectScene.AssertMatches((x, y) => expected[x, y], EffectScene.Read(m_Destination), 3f / 255, "the glow");

            glow.glowStrength = 25;
            EffectScene.Render(glow, m_Source, m_Destination);
            Assert.AreEqual(10f, glow.glowStrength);
            var blurMaterial = (Material) typeof(TintedGlowEffect)
                                   .GetField("blurMaterial", BindingFlags.Instance | BindingFlags.NonPublic)
                                   .GetValue(glow);
            Assert.AreEqual(1.25f, blurMaterial.color.a, "a quarter and the full boost");
        }

        [Test]
        public void TheTrailsBlendEachFrameIntoWhatWasKept()
        {
            var trails = m_Camera.AddComponent<AccumulationBlurEffect>();
            trails.effectShader = EffectScene.LoadShader("Accumulate");
            trails.blurStrength = 1;
            EffectScene.Render(trails, m_Source, m_Destination);
            Assert.AreEqual(0.92f, trails.blurStrength);
            Assert.AreEqual(0.08f, trails.EffectMaterial.GetFloat("_BlendFactor"), 1e-6f);
            EffectScene.AssertMatches((x, y) => m_Frame[x, y], EffectScene.Read(m_Destination),
                                      EffectScene.LowRangeTolerance, "seeded with the first frame");

            RenderTexture solid = EffectScene.Target(kWidth, kHeight);
            var colour = new Color(0.8f, 0.2f, 0.4f, 1);
            RenderTexture.active = solid;
            GL.Clear(true, true, colour);
            RenderTexture.active = null;
            EffectScene.Render(trails, solid, m_Destination);
            EffectScene.AssertMatches((x, y) => Color.Lerp(m_Frame[x, y], colour, 0.08f),
                                      EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance,
                                      "8 % of the new frame");

            RenderTexture larger = EffectScene.PatternFrame(40, 30);
            RenderTexture largerTarget = EffectScene.Target(40, 30);
            EffectScene.Render(trails, larger, largerTarget);
            EffectScene.AssertMatches((x, y) => EffectScene.Read(larger)[x, y], EffectScene.Read(largerTarget),
                                      EffectScene.LowRangeTolerance, "a new size starts the trails again");
            trails.enabled = false;
            Assert.IsTrue(typeof(AccumulationBlurEffect)
                                  .GetField("accumulation", BindingFlags.Instance | BindingFlags.NonPublic)
                                  .GetValue(trails) as RenderTexture == null,
                          "the kept texture goes with OnDisable");
            foreach (Object texture in new Object[] { solid, larger, largerTarget })
                Object.DestroyImmediate(texture);
        }

        [Test]
        public void TheAdaptationReducesTheFrameToItsAverageAndDrawsByIt()
        {
            float[,] rates = {
                { 0.02f, 1 / 60f, 0.0100502f }, { 0.02f, 1 / 30f, 0.02f }, { 0.02f, 0, 0.01f }, { 1, 0.5f, 1 }
            };
            for (int i = 0; i < rates.GetLength(0); ++i)
                Assert.AreEqual(rates[i, 2], AdaptiveAverageEffect.AdaptationRate(rates[i, 0], rates[i, 1]), 1e-6f,
                                "speed " + rates[i, 0] + " at " + rates[i, 1] + " s a frame");

            RenderTexture source = EffectScene.PatternFrame(64, 32);
            RenderTexture destination = EffectScene.Target(64, 32);
            Image frame = EffectScene.Read(source);
            var adaptation = m_Camera.AddComponent<AdaptiveAverageEffect>();
            adaptation.firstPassShader = EffectScene.LoadShader("AverageFirstPass");
            adaptation.reductionShader = EffectScene.LoadShader("AverageReduction");
            adaptation.adaptationShader = EffectScene.LoadShader("AverageAdaptation");
            adaptation.compositeShader = EffectScene.LoadShader("AverageComposite");
            adaptation.adaptationSpeed = 1;
            EffectScene.Render(adaptation, source, destination);

            Image reduced = Image.Draw(64, 32,
                                       (u, v) =>
                                       {
                                           Color c = frame.Sample(u, v);
                                           float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
                                           return new Color(grey, grey, grey, 1);
                                       });
            while (reduced.Width > 1 || reduced.Height > 1)
            {
                Image from = reduced;
                reduced = Image.Draw(Mathf.Max(from.Width / 2, 1), Mathf.Max(from.Height / 2, 1),
                                     (u, v) => from.Sample(u, v));
            }
            // Each of the six halvings rounds to 8 bits, so the average may be half a step off per level.
            var history = (RenderTexture[]) typeof(AdaptiveAverageEffect)
                              .GetField("history", BindingFlags.Instance | BindingFlags.NonPublic)
                              .GetValue(adaptation);
            var current = (int)typeof(AdaptiveAverageEffect)
                              .GetField("currentIndex", BindingFlags.Instance | BindingFlags.NonPublic)
                              .GetValue(adaptation);
            float kept = EffectScene.Read(history[current])[0, 0].r;
            Assert.AreEqual(Mathf.Clamp(reduced[0, 0].r, 0.2f, 0.6f), kept, 3.5f / 255, "the adapted average");
            EffectScene.AssertMatches(
                (x, y) =>
                {
                    Color c = frame[x, y] * (0.4f / kept);
                    c.a = frame[x, y].a;
                    return c;
                },
                EffectScene.Read(destination), EffectScene.LowRangeTolerance, "the frame by its average " + kept);
            Object.DestroyImmediate(source);
            Object.DestroyImmediate(destination);
        }
    }
}
