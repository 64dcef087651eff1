using System;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Effects.Tests
{
    // Depth of field over two checkered walls at 4 and 16: the wall at the focal distance keeps its
    // pixels, the other loses its fine detail.
    [TestFixture]
    public class FocusBlurEffectTests
    {
        DepthScene m_Scene;

        [SetUp]
        public void MakeTheScene()
        {
            m_Scene = new DepthScene(new Color(0.4f, 0.5f, 0.7f, 1));
            m_Scene.AddCheckeredWall(0, 0, 24, 32, 4);
            m_Scene.AddCheckeredWall(24, 0, 48, 20, 16);
        }

        [TearDown]
        public void DestroyIt()
        {
            m_Scene.Dispose();
        }

        // The squared steps between neighbouring pixels of the region: the picture's fine detail.
        static float Detail(Image image, int x0, int y0, int x1, int y1)
        {
            float sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    sum += Mathf.Pow(image[x + 1, y].g - image[x, y].g, 2) + Mathf.Pow(image[x, y + 1].g - image[x, y].g, 2);
            return sum;
        }

        struct Region
        {
            public int X0, Y0, X1, Y1;

            public bool Holds(int x, int y)
            {
                return x >= X0 && x < X1 && y >= Y0 && y < Y1;
            }
        }

        static readonly Region NearWall = new Region { X0 = 2, Y0 = 2, X1 = 20, Y1 = 30 };
        static readonly Region FarWall = new Region { X0 = 30, Y0 = 2, X1 = 46, Y1 = 18 };

        // The wall in focus within a step of its own pixels, the other at most half its detail.
        void AssertFocus(MonoBehaviour effect, Action<float> setFocus)
        {
            Image frame = m_Scene.Plain();
            var cases = new[] {
                new { distance = 4f, sharp = NearWall, blurred = FarWall },
                new { distance = 16f, sharp = FarWall, blurred = NearWall },
            };
            foreach (var c in cases)
            {
                setFocus(c.distance);
                Image drawn = m_Scene.Render(effect);
                string what = effect.GetType().Name + " focused at " + c.distance;
                EffectScene.AssertMatches((x, y) => frame[x, y], drawn, EffectScene.LowRangeTolerance, what + ": the wall in focus",
                                          c.sharp.Holds);
                Region r = c.blurred;
                Assert.Less(Detail(drawn, r.X0, r.Y0, r.X1, r.Y1), 0.5f * Detail(frame, r.X0, r.Y0, r.X1, r.Y1),
                            what + ": the other wall's detail");
            }
        }

        [Test]
        public void TheFarPlaneFocusKeepsTheFocalPlaneAndBlursTheOther()
        {
            var focus = m_Scene.Camera.gameObject.AddComponent<FarPlaneDepthEffect>();
            focus.focusShader = EffectScene.LoadShader("FarPlaneFocus");
            if (!DepthScene.HasDepthTextures)
            {
                DepthEffectTests.AssertCopies(focus);
                return;
            }
            focus.focalSize = 20;
            focus.spread = 4;
            AssertFocus(focus, d => focus.focalDistance = d);
            Assert.AreEqual(new Vector4(0, 0.4f, 1, 8), focus.focalCurve, "start, focus, end and size");

            focus.foregroundBlur = false;
            Image frame = m_Scene.Plain();
            EffectScene.AssertMatches((x, y) => frame[x, y], m_Scene.Render(focus), EffectScene.LowRangeTolerance,
                                      "without the foreground blur what is before the focus stays sharp", NearWall.Holds);

            focus.downsample = 0;
            focus.blurIterations = -3;
            m_Scene.Render(focus);
            Assert.AreEqual(1, focus.downsample);
            Assert.AreEqual(0, focus.blurIterations);
        }

        [Test]
        public void TheDistanceFocusKeepsTheFocalPlaneAndBlursTheOtherOnEitherSide()
        {
            var focus = m_Scene.Camera.gameObject.AddComponent<DepthDistanceEffect>();
            focus.focusShader = EffectScene.LoadShader("DepthDistanceFocus");
            if (!DepthScene.HasDepthTextures)
            {
                DepthEffectTests.AssertCopies(focus);
                return;
            }
            focus.nearBlur = true;
            foreach (int low in new[] { 1, 0 })
            {
                focus.lowResolution = low;
                AssertFocus(focus, d => focus.focalLength = d);
            }
            Assert.AreEqual(15.5f / 39.5f, focus.focalDepth, 1e-4f, "the focal length's share of the clip range");

            focus.focalSize = 0.5f;
            focus.aperture = -1;
            m_Scene.Render(focus);
            Assert.AreEqual(0.3f, focus.focalSize);
            Assert.AreEqual(0f, focus.aperture);
            var material = typeof(DepthDistanceEffect).GetField("focusMaterial", System.Reflection.BindingFlags.Instance |
                                                                                     System.Reflection.BindingFlags.NonPublic);
            Assert.IsNotNull(material.GetValue(focus));
            EffectScene.Send(focus, "OnDisable");
            Assert.IsTrue((Material)material.GetValue(focus) == null, "its material goes when it is switched off");
        }

        [Test]
        public void EachBlurTypeHasItsPassAndAnUnknownOneTheFirst()
        {
            var focus = m_Scene.Camera.gameObject.AddComponent<DepthDistanceEffect>();
            foreach (int[] c in new[] { new[] { 0, 10, 13 }, new[] { 1, 11, 12 }, new[] { 2, 14, 15 }, new[] { 7, 10, 10 } })
            {
                focus.blurType = c[0];
                Assert.AreEqual(c[1], focus.BlurPass(false), "type " + c[0] + " at full size");
                Assert.AreEqual(c[2], focus.BlurPass(true), "type " + c[0] + " reduced");
            }
        }
    }
}
