using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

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
        public void DestroyIt() { m_Scene.Dispose(); }

        // The squared steps between neighbouring pixels of the region: the picture's fine detail.
        static float Detail(Image image, int x0, int y0, int x1, int y1)
        {
            float sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    sum += Mathf.Pow(image[x + 1, y].g - image[x, y].g, 2) +
                           Mathf.Pow(image[x, y + 1].g - image[x, y].g, 2);
            return sum;
        }

        struct Region
        {
            public int X0, Y0, X1, Y1;

            public bool Holds(int x, int y) { return x >= X0 && x < X1 && y >= Y0 && y < Y1; }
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
                EffectScene.AssertMatches((x, y) => frame[x, y], drawn, EffectScene.LowRangeTolerance,
                                          what + ": the wall in focus", c.sharp.Holds);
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
                                      "without the foreground blur what is before the focus stays sharp",
                                      NearWall.Holds);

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
            var material = typeof(DepthDistanceEffect)
                               .GetField("focusMaterial", System.Reflection.BindingFlags.Instance |
                                                              System.Reflection.BindingFlags.NonPublic);
            Assert.IsNotNull(material.GetValue(focus));
            EffectScene.Send(focus, "OnDisable");
            Assert.IsTrue((Material)material.GetValue(focus) == null, "its material goes when it is switched off");
        }

        DepthRangeEffect AddDepthRange()
        {
            var focus = m_Scene.Camera.gameObject.AddComponent<DepthRangeEffect>();
            focus.blurShader = EffectScene.LoadShader("DepthRangeBlur");
            focus.focusShader = EffectScene.LoadShader("DepthRangeFocus");
            focus.bokehShader = EffectScene.LoadShader("DepthRangeBokeh");
            return focus;
        }

        // The visualised circle of confusion behind the focus against the curves: the focal depth n of
        // the distance, half the focal size s in normalised depth, and the end curve's slope, 1 / (n x
        // smoothness) in the simple mode and the z end curve in the other.
        [Test]
        public void TheDepthRangeCircleOfConfusionFollowsItsCurves()
        {
            DepthRangeEffect focus = AddDepthRange();
            if (!DepthScene.HasDepthTextures)
            {
                DepthEffectTests.AssertCopies(focus);
                return;
            }
            focus.visualise = true;
            const float range = DepthScene.Far - DepthScene.Near;
            var cases = new[] {
                new { simple = true, distance = 10f, smoothness = 2f, endCurve = 0f, size = 0f },
                new { simple = true, distance = 4f, smoothness = 0.05f, endCurve = 0f, size = 8f },
                new { simple = false, distance = 10f, smoothness = 0.5f, endCurve = 1.5f, size = 4f },
            };
            foreach (var c in cases)
            {
                focus.simpleMode = c.simple;
                focus.focalPoint = focus.focalZDistance = c.distance;
                focus.smoothness = c.smoothness;
                focus.zEndCurve = c.endCurve;
                focus.focalSize = c.size;
                Image drawn = m_Scene.Render(focus);
                float n = (c.distance - DepthScene.Near) / range;
                float slope = c.simple ? 1 / (n * Mathf.Max(c.smoothness, 0.1f)) : c.endCurve;
                string what = (c.simple ? "simple" : "curved") + " at " + c.distance;
                Assert.AreEqual(n, focus.focalDepth, 1e-4f, what + ": the focal depth");
                EffectScene.AssertMatches(
                    (x, y) =>
                    {
                        float coc = Mathf.Clamp01((m_Scene.Linear01(x, y) - n - c.size / range * 0.5f) * slope);
                        return new Color(coc, 1 - coc, 0, 1);
                    },
                    drawn, EffectScene.LowRangeTolerance, what);
                Assert.AreEqual(Mathf.Max(c.smoothness, 0.1f), focus.smoothness,
                                what + ": the smoothness, at least 0.1");
            }

            // Focused on the near plane the curves are 0: their factors stay finite.
            focus.simpleMode = true;
            focus.focalPoint = DepthScene.Near;
            m_Scene.Render(focus);
            var material = (Material) typeof(DepthRangeEffect)
                               .GetField("focusMaterial", System.Reflection.BindingFlags.Instance |
                                                              System.Reflection.BindingFlags.NonPublic)
                               .GetValue(focus);
            Vector4 curve = material.GetVector("_CurveParams");
            Assert.AreEqual(new[] { 0f, 0f }, new[] { focus.startCurve, focus.endCurve });
            Assert.AreEqual(new[] { float.MaxValue, float.MaxValue }, new[] { curve.x, curve.y }, "1 / 0 kept finite");
        }

        [Test]
        public void TheDepthRangeKeepsTheFocalPlaneAndBlursTheLayersAtEachResolution()
        {
            DepthRangeEffect focus = AddDepthRange();
            if (!DepthScene.HasDepthTextures)
                return;
            focus.quality = 2;
            focus.focalSize = 2;
            focus.smoothness = 0.5f;
            focus.maximumBlurSpread = 12;
            foreach (int resolution in new[] { 1, 2, 3 })
            {
                focus.resolution = resolution;
                AssertFocus(focus, d => focus.focalPoint = d);
            }

            // Without the foreground layer what is before the focus stays sharp. At resolution 4 the
            // layers' low texels are a twelfth of this frame's width, and the background alone is
            // checked, at a quarter of its detail.
            focus.quality = 1;
            focus.resolution = 4;
            Image frame = m_Scene.Plain();
            foreach (float distance in new[] { 16f, 4f })
            {
                focus.focalPoint = distance;
                EffectScene.AssertMatches((x, y) => frame[x, y], m_Scene.Render(focus), EffectScene.LowRangeTolerance,
                                          "quality 1 draws no foreground, focused at " + distance, NearWall.Holds);
            }
            Region r = FarWall;
            Assert.Less(Detail(m_Scene.Render(focus), r.X0, r.Y0, r.X1, r.Y1),
                        0.25f * Detail(frame, r.X0, r.Y0, r.X1, r.Y1), "the background at resolution 4");
        }

        // The far wall's white squares, behind the focus, open into sprites that only add light: on
        // the background layer alone, so never over the wall in focus, and no farther than their
        // half-size, (2 / w + scale x spread x 2 / 512) x width / 2 pixels where w is the bright pixels'
        // width (half the frame's at resolution 2), plus the low layer's texel. Without the bokeh shader
        // the frame is drawn without sprites.
        [Test]
        public void BokehSpritesAddLightAroundBrightPixelsOutOfFocus()
        {
            DepthRangeEffect focus = AddDepthRange();
            if (!DepthScene.HasDepthTextures)
                return;
            var sprite = new Texture2D(1, 1, TextureFormat.ARGB32, false);
            sprite.SetPixel(0, 0, Color.white);
            sprite.Apply();
            focus.bokehTexture = sprite;
            focus.focalPoint = 4;
            focus.focalSize = 2;
            focus.resolution = 2;
            focus.maximumBlurSpread = 4;
            focus.bokehThresholdLuminance = 0.7f;
            focus.bokehThresholdContrast = 0.05f;
            focus.bokehScale = 6;
            Image without = m_Scene.Render(focus);
            // The sprites against the same passes drawn with sprites of no intensity.
            focus.bokeh = true;
            focus.bokehIntensity = 0;
            Image dark = m_Scene.Render(focus);
            focus.bokehIntensity = 0.5f;
            Image with = m_Scene.Render(focus);
            Assert.IsTrue(focus.bokeh && focus.bokehSupported);
            float reach = (2f / (DepthScene.Width / 2) + focus.bokehScale * focus.maximumBlurSpread * 2 / 512) *
                              DepthScene.Width / 2 +
                          2;
            const int wallTop = 20;
            float added = 0;
            for (int y = 0; y < DepthScene.Height; ++y)
                for (int x = 0; x < DepthScene.Width; ++x)
                {
                    float step = with[x, y].g - dark[x, y].g;
                    string
                        where = " at (" + x + ", " + y + ")";
                    Assert.GreaterOrEqual(step, -EffectScene.LowRangeTolerance, "bokeh takes no light" + where);
                    if (NearWall.Holds(x, y) || x >= FarWall.X0 && y >= wallTop + reach)
                        Assert.AreEqual(0, step, EffectScene.LowRangeTolerance, "no sprite" + where);
                    added += Mathf.Max(step, 0);
                }
            Assert.Greater(added, 1f, "the sprites' light");
            Assert.Greater(with[36, wallTop + 1].g - dark[36, wallTop + 1].g, 0.05f,
                           "the sprites open beyond their pixels");
            Assert.IsTrue(QuadMeshBuilder.HasCachedMeshes(), "the sprites' grid");
            EffectScene.Send(focus, "OnDisable");
            Assert.IsFalse(QuadMeshBuilder.HasCachedMeshes(), "released when the effect is switched off");

            focus.bokehShader = EffectScene.UnsupportedShader();
            EffectScene.AssertSame(without, m_Scene.Render(focus), "without a bokeh shader");
            Assert.IsFalse(focus.bokeh, "bokeh off where its shader cannot run");
            Object.DestroyImmediate(sprite);
        }

        [Test]
        public void EachBlurTypeHasItsPassAndAnUnknownOneTheFirst()
        {
            var focus = m_Scene.Camera.gameObject.AddComponent<DepthDistanceEffect>();
            foreach (int[] c in new[] { new[] { 0, 10, 13 }, new[] { 1, 11, 12 }, new[] { 2, 14, 15 },
                                        new[] { 7, 10, 10 } })
            {
                focus.blurType = c[0];
                Assert.AreEqual(c[1], focus.BlurPass(false), "type " + c[0] + " at full size");
                Assert.AreEqual(c[2], focus.BlurPass(true), "type " + c[0] + " reduced");
            }
        }
    }
}
