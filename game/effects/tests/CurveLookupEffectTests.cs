using System.Reflection;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The colour curves: baked into lookup rows on the device and drawn per channel, then an optional
    // replacement of one colour; the curves' Hermite segments against their closed forms.
    [TestFixture]
    public class CurveLookupEffectTests : EffectFrameFixture
    {
        const int kWidth = 32, kHeight = 24;
        CurveLookupDepthEffect m_Curves;

        public CurveLookupEffectTests() : base("curves camera", kWidth, kHeight) {}

        [SetUp]
        public void MakeTheEffect()
        {
            m_Curves = m_Camera.AddComponent<CurveLookupDepthEffect>();
            m_Curves.simpleShader = EffectScene.LoadShader("CurveLookup");
            m_Curves.depthShader = EffectScene.LoadShader("CurveLookupDepth");
            m_Curves.selectiveShader = EffectScene.LoadShader("SelectiveColour");
            // Red eases in and out (flat ends: 3t^2 - 2t^3), green is straight, blue flat at a half.
            m_Curves.redChannel = new AnimationCurve(new Keyframe(0, 0, 0, 0), new Keyframe(1, 1, 0, 0));
            m_Curves.greenChannel = new AnimationCurve(new Keyframe(0, 0, 1, 1), new Keyframe(1, 1, 1, 1));
            m_Curves.blueChannel = new AnimationCurve(new Keyframe(0, 0.5f, 0, 0), new Keyframe(1, 0.5f, 0, 0));
        }

        static float Smooth(float t) { return t * t * (3 - 2 * t); }

        Texture2D Lookup(string field)
        {
            return (Texture2D) typeof(CurveLookupDepthEffect)
                .GetField(field, BindingFlags.Instance | BindingFlags.NonPublic)
                .GetValue(m_Curves);
        }

        [Test]
        public void EveryEntryOfEachRowHoldsItsCurve()
        {
            EffectScene.Render(m_Curves, m_Source, m_Destination);
            Texture2D lookup = Lookup("colourLookup");
            Assert.AreEqual(256, lookup.width);
            Assert.AreEqual(4, lookup.height);
            Assert.AreEqual(TextureWrapMode.Clamp, lookup.wrapMode);
            for (int x = 0; x < 256; ++x)
            {
                float t = x / 255f;
                Assert.AreEqual(Smooth(t), lookup.GetPixel(x, 0).r, 1.5f / 255, "red at " + x);
                Assert.AreEqual(t, lookup.GetPixel(x, 1).g, 1.5f / 255, "green at " + x);
                Color flat = lookup.GetPixel(x, 2);
                Assert.AreEqual(0.5f, flat.r, 1f / 255, "a flat half at " + x);
                Assert.AreEqual(flat.r, flat.b, "grey");
                Assert.AreEqual(Smooth(t), Lookup("depthColourLookup").GetPixel(x, 0).r, 1.5f / 255,
                                "no far curves: the near ones");
            }
        }

        [Test]
        public void TheFrameIsDrawnThroughItsCurvesAndTheSelectedColourReplaced()
        {
            EffectScene.Render(m_Curves, m_Source, m_Destination);
            Image curved = EffectScene.Read(m_Destination);
            EffectScene.AssertMatches(
                (x, y) =>
                {
                    Color c = m_Frame[x, y];
                    return new Color(Smooth(c.r), c.g, 0.5f, c.a);
                },
                curved, EffectScene.LowRangeTolerance, "the curves");

            m_Curves.selective = true;
            var from = new Color(0.5f, 0.5f, 0.5f);
            m_Curves.selectiveFrom = from;
            m_Curves.selectiveTo = Color.red;
            EffectScene.Render(m_Curves, m_Source, m_Destination);
            EffectScene.AssertMatches(
                (x, y) =>
                {
                    Color c = curved[x, y];
                    float near = Mathf.Clamp01(
                        1 - 4 * Vector3.Distance(new Vector3(c.r, c.g, c.b), new Vector3(0.5f, 0.5f, 0.5f)));
                    Color mixed = Color.Lerp(c, Color.red, near);
                    mixed.a = c.a;
                    return mixed;
                },
                EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, "the replacement");
        }

        [Test]
        public void CurvesBakeOnceUntilAskedAndAMissingCurveBakesNothing()
        {
            EffectScene.Render(m_Curves, m_Source, m_Destination);
            Assert.IsFalse(m_Curves.bakeOnNextFrame);
            m_Curves.blueChannel = new AnimationCurve(new Keyframe(0, 0.25f, 0, 0), new Keyframe(1, 0.25f, 0, 0));
            EffectScene.Render(m_Curves, m_Source, m_Destination);
            Assert.AreEqual(0.5f, Lookup("colourLookup").GetPixel(7, 2).b, 1f / 255, "kept until the next bake");
            m_Curves.bakeOnNextFrame = true;
            EffectScene.Render(m_Curves, m_Source, m_Destination);
            Assert.AreEqual(0.25f, Lookup("colourLookup").GetPixel(7, 2).b, 1f / 255);
            m_Curves.greenChannel = null;
            m_Curves.blueChannel = new AnimationCurve(new Keyframe(0, 1, 0, 0), new Keyframe(1, 1, 0, 0));
            m_Curves.BakeCurves();
            Assert.AreEqual(0.25f, Lookup("colourLookup").GetPixel(7, 2).b, 1f / 255,
                            "no bake without every colour curve");

            m_Curves.simpleShader = EffectScene.UnsupportedShader();
            EffectScene.Render(m_Curves, m_Source, m_Destination);
            EffectScene.AssertSame(m_Frame, EffectScene.Read(m_Destination), "unsupported: the frame unchanged");
            Assert.IsFalse(m_Curves.enabled);
        }
    }
}
