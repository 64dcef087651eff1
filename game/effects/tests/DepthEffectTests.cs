using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The effects that read the camera's depth texture, on a scene of walls at known distances: each
    // against its shaders' maths on the camera's own picture and the walls' depths. Where the driver
    // has no depth textures they switch themselves off and copy the frame.
    [TestFixture]
    public class DepthEffectTests
    {
        static readonly Color Sky = new Color(0.2f, 0.3f, 0.8f, 1);
        DepthScene m_Scene;

        [SetUp]
        public void MakeTheScene()
        {
            m_Scene = new DepthScene(Sky);
            // A near wall on the left, a far one on the lower right, the sky above it.
            m_Scene.AddWall(0, 0, 24, 32, 4, new Color(0.9f, 0.3f, 0.1f, 1));
            m_Scene.AddWall(24, 0, 48, 20, 16, new Color(0.2f, 0.7f, 0.3f, 1));
        }

        [TearDown]
        public void DestroyIt() { m_Scene.Dispose(); }

        static Image Blur(Image image, Vector2 o)
        {
            return Image.Draw(image.Width, image.Height,
                              (u, v) =>
                                  image.Sample(u, v) * 0.4f +
                                  (image.Sample(u + o.x, v + o.y) + image.Sample(u - o.x, v - o.y)) * 0.2f +
                                  (image.Sample(u + 2 * o.x, v + 2 * o.y) + image.Sample(u - 2 * o.x, v - 2 * o.y)) *
                                      0.1f);
        }

        static float Byte(float value) { return Mathf.Round(Mathf.Clamp01(value) * 255) / 255; }

        // Without depth textures an effect that needs them copies the frame and switches itself off.
        public static void AssertCopies(ImageEffectScriptBase effect)
        {
            RenderTexture source = EffectScene.PatternFrame(DepthScene.Width, DepthScene.Height);
            RenderTexture destination = EffectScene.Target(DepthScene.Width, DepthScene.Height);
            EffectScene.Render(effect, source, destination);
            EffectScene.AssertSame(EffectScene.Read(source), EffectScene.Read(destination), effect.GetType().Name);
            Assert.IsFalse(effect.enabled, "switched off");
            Object.DestroyImmediate(source);
            Object.DestroyImmediate(destination);
        }

        [Test]
        public void TheDepthMaskBlurMixesFarPixelsTowardTheirBlurredCopy()
        {
            var haze = m_Scene.Camera.gameObject.AddComponent<DepthMaskBlurEffect>();
            haze.blurShader = EffectScene.LoadShader("SeparableBlur");
            haze.firstPassShader = EffectScene.LoadShader("DepthMask");
            haze.compositeShader = EffectScene.LoadShader("DepthMaskComposite");
            if (!DepthScene.HasDepthTextures)
            {
                AssertCopies(haze);
                return;
            }
            haze.compositeAmount = 0.8f;
            haze.spread = 3;
            Image frame = m_Scene.Plain();
            const int w = DepthScene.Width, h = DepthScene.Height;
            var full = new Image(w, h, new Color[w * h]);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    Color c = frame[x, y];
                    full.Pixels[y * w + x] = new Color(c.r, c.g, c.b, Byte(m_Scene.Linear01(x, y)));
                }
            foreach (int iterations in new[] { 0, 2 })
            {
                haze.iterations = iterations;
                Image drawn = m_Scene.Render(haze);
                Image blurred = Image.Draw(w / 2, h / 2, full.Sample);
                for (int i = 0; i < iterations; ++i)
                {
                    blurred = Blur(blurred, new Vector2(0, 3 * BlurTemporaries.BaseStep));
                    blurred = Blur(blurred, new Vector2(3 * BlurTemporaries.BaseStep * h / w, 0));
                }
                EffectScene.AssertMatches(
                    (x, y) =>
                    {
                        Vector2 uv = full.Centre(x, y);
                        Color mixed = Color.Lerp(frame[x, y], blurred.Sample(uv.x, uv.y), full[x, y].a * 0.8f);
                        mixed.a = frame[x, y].a;
                        return mixed;
                    },
                    drawn, EffectScene.LowRangeTolerance, iterations + " iterations");
            }
            Assert.Greater(Mathf.Abs(frame[40, 20].g - m_Scene.Render(haze)[40, 20].g), 0.05f,
                           "the sky beside the far wall takes its green");
        }
        // The corner rays from the camera's inverse projection: the far plane's corners in the world.
        static Vector3 FarCorner(Camera camera, float x, float y)
        {
            Vector4 clip = camera.projectionMatrix.inverse * new Vector4(x, y, 1, 1);
            Vector3 view = new Vector3(clip.x, clip.y, clip.z) / clip.w;
            return camera.cameraToWorldMatrix.MultiplyPoint(view) - camera.transform.position;
        }

        [Test]
        public void TheFogsCornerRaysReachTheFarPlanesCorners()
        {
            var fog = m_Scene.Camera.gameObject.AddComponent<FrustumCornersEffect>();
            m_Scene.Camera.transform.rotation = Quaternion.Euler(10, 30, 0);
            m_Scene.Camera.transform.position = new Vector3(1, 2, 3);
            fog.nearClip = 0.3f;
            fog.farClip = 1000;
            fog.fieldOfView = 60;
            fog.aspect = 1.5f;
            float scale;
            Matrix4x4 corners = fog.FrustumCorners(out scale);
            float tan = 0.57735f;
            Assert.AreEqual(0.3f * Mathf.Sqrt(1 + tan * 1.5f * tan * 1.5f + tan * tan) * 1000 / 0.3f, scale, 0.01f);
            m_Scene.Camera.nearClipPlane = 0.3f;
            m_Scene.Camera.farClipPlane = 1000;
            m_Scene.Camera.aspect = 1.5f;
            var expected = new[] { FarCorner(m_Scene.Camera, -1, 1), FarCorner(m_Scene.Camera, 1, 1),
                                   FarCorner(m_Scene.Camera, 1, -1), FarCorner(m_Scene.Camera, -1, -1) };
            for (int row = 0; row < 4; ++row)
            {
                Vector4 got = corners.GetRow(row);
                Assert.AreEqual(0, got.w, "row " + row + " is a direction");
                Assert.Less((new Vector3(got.x, got.y, got.z) - expected[row]).magnitude, scale * 1e-4f,
                            "row " + row + ": " + got + " against " + expected[row]);
            }
        }

        [Test]
        public void FogThickensWithDistancePastTheStartAndThinsAboveItsHeight()
        {
            var fog = m_Scene.Camera.gameObject.AddComponent<FrustumCornersEffect>();
            fog.fogShader = EffectScene.LoadShader("DistanceHeightFog");
            if (!DepthScene.HasDepthTextures)
            {
                AssertCopies(fog);
                return;
            }
            fog.startDistance = 3;
            fog.density = 10;
            fog.height = 0.5f;
            fog.heightScale = 2;
            fog.fogColour = new Color(0.7f, 0.7f, 0.75f, 1);
            Image frame = m_Scene.Plain();
            float farScale;
            fog.FrustumCorners(out farScale);
            Func<Vector3, float> past = p => Mathf.Clamp(p.magnitude - 3, 0, farScale - 3);
            Func<Vector3, float> thinning = p => Mathf.Exp(-Mathf.Pow(Mathf.Max(0, (p.y - 0.5f) / 2), 2));
            Func<float, float> fogged = d => 1 - Mathf.Exp(-0.1f * d);
            var modes = new Func<Vector3, float>[] {
                p => fogged(past(p)) * thinning(p),
                p => fogged(past(p)),
                p => fogged(p.magnitude) * thinning(p),
            };
            for (int mode = 0; mode < modes.Length; ++mode)
            {
                fog.fogMode = mode;
                Image drawn = m_Scene.Render(fog);
                Assert.AreEqual(DepthScene.Far, fog.farClip, "the camera's clip planes are taken each frame");
                EffectScene.AssertMatches(
                    (x, y) =>
                    {
                        Color mixed = Color.Lerp(frame[x, y], fog.fogColour, modes[mode](m_Scene.WorldPoint(x, y)));
                        mixed.a = frame[x, y].a;
                        return mixed;
                    },
                    drawn, EffectScene.LowRangeTolerance, "fog mode " + mode);
            }
            fog.fogMode = 3;
            EffectScene.AssertSame(frame, m_Scene.Render(fog), "a mode without its pass: the frame unfogged");
        }
        // The shader's test of one surface on the scene's depths.
        bool Same(int x0, int y0, int x1, int y1)
        {
            Func<int, int, float> depth = (x, y) =>
                m_Scene.Linear01(Mathf.Clamp(x, 0, DepthScene.Width - 1), Mathf.Clamp(y, 0, DepthScene.Height - 1));
            float a = depth(x0, y0), b = depth(x1, y1);
            return Mathf.Abs(a - b) < 0.1f * Mathf.Min(a, b);
        }

        [Test]
        public void EdgesFallOnThePixelsBesideADepthStep()
        {
            var edges = m_Scene.Camera.gameObject.AddComponent<FilteredBlitEffect>();
            edges.edgeShader = EffectScene.LoadShader("DepthEdges");
            if (!DepthScene.HasDepthTextures)
            {
                AssertCopies(edges);
                return;
            }
            Image frame = m_Scene.Plain();
            var thin = new Func<int, int, bool>((x, y) => !(Same(x, y, x + 1, y + 1) && Same(x + 1, y, x, y + 1)));
            var thick = new Func<int, int, bool>((x, y) =>
                                                 {
                                                     for (int i = -1; i <= 1; ++i)
                                                         for (int j = -1; j <= 1; ++j)
                                                             if (!Same(x, y, x + i, y + j))
                                                                 return true;
                                                     return false;
                                                 });
            var cases = new[] {
                new { mode = 0, edgesOnly = 0f, edge = thin, width = 1 },
                new { mode = 3, edgesOnly = 0.5f, edge = thick, width = 2 },
            };
            foreach (var c in cases)
            {
                edges.mode = c.mode;
                edges.edgesOnly = c.edgesOnly;
                edges.background = new Color(1, 1, 0.5f, 1);
                Image drawn = m_Scene.Render(edges);
                string what = "mode " + c.mode;
                EffectScene.AssertMatches((x, y) => c.edge(x, y)
                                                        ? Color.clear
                                                        : Color.Lerp(frame[x, y], edges.background, c.edgesOnly),
                                          drawn, EffectScene.LowRangeTolerance, what);
                // The near wall's last column (23) meets the far wall and the sky, the far wall's top row (19)
                // the sky: a thin edge on the near side of each, a thick one on both sides.
                for (int y = 0; y < DepthScene.Height; ++y)
                    Assert.AreEqual(Color.clear, drawn[c.width == 1 ? 23 : 24, y],
                                    what + ": column 23 or 24 at row " + y);
                for (int x = 24; x < DepthScene.Width; ++x)
                    Assert.AreEqual(Color.clear, drawn[x, c.width == 1 ? 19 : 20],
                                    what + ": row 19 or 20 at column " + x);
                Assert.AreNotEqual(Color.clear, drawn[10, 10], what + ": no edge inside a wall");
            }
        }
        // Six taps from each pixel toward the sun, a share o of the way further each.
        static Image Radial(Image image, Vector2 sun, float o)
        {
            return Image.Draw(image.Width, image.Height,
                              (u, v) =>
                              {
                                  Color sum = Color.clear;
                                  for (int i = 0; i < 6; ++i)
                                      sum += image.Sample(u + i * (sun.x - u) * o, v + i * (sun.y - v) * o);
                                  return sum / 6;
                              });
        }

        [Test]
        public void ShaftsBlurTheSkyNearTheSunOutwardOverTheFrame()
        {
            var shafts = m_Scene.Camera.gameObject.AddComponent<SkyboxDepthEffect>();
            shafts.shaftsShader = EffectScene.LoadShader("LightShafts");
            shafts.clearShader = EffectScene.LoadShader("ClearBlack");
            // The skybox shows the clear colour: where the frame shows it is the sky, as the depth
            // texture's far pixels are.
            var skybox =
                new Material("Shader \"Tests/Sky\" { SubShader { Pass { ZWrite Off Color (0.2, 0.3, 0.8, 1) } } }");
            ((Skybox)m_Scene.Camera.gameObject.AddComponent(typeof(Skybox))).material = skybox;
            var sun = new GameObject("sun");
            var sunAt = new Vector2(0.75f, 0.8f);
            sun.transform.position = DepthScene.Direction(sunAt.x * DepthScene.Width, sunAt.y * DepthScene.Height) * 30;
            shafts.sunTransform = sun.transform;
            shafts.blurRadius = 6;
            shafts.sunColour = new Color(1, 0.9f, 0.6f, 1);
            Image frame = m_Scene.Plain();
            const int w = DepthScene.Width / 2, h = DepthScene.Height / 2;
            // The walls' edges are on even pixels: each mask pixel's four frame pixels are all sky or none.
            Image mask =
                Image.Draw(w, h,
                           (u, v) =>
                           {
                               int x = (int)(u * w) * 2, y = (int)(v * h) * 2;
                               if (x == 0 || y == 0 || x == 2 * w - 2 || y == 2 * h - 2 || m_Scene.Linear01(x, y) < 1)
                                   return Color.clear;
                               return frame.Sample(u, v) * Mathf.Clamp01(0.75f - (sunAt - new Vector2(u, v)).magnitude);
                           });
            // Each round's two steps: the first from the last round's share, 6/768 of the radius
            // further per step.
            float share = 6f / 768;
            for (int i = 0; i < 2; ++i)
            {
                mask = Radial(mask, sunAt, share);
                share = 6f * (2 * i + 1) * 6 / 768;
                mask = Radial(mask, sunAt, share);
                share = 6f * (2 * i + 2) * 6 / 768;
            }
            Color tint = shafts.sunColour * 1.15f;
            var cases = new[] {
                new { depth = true, blend = 0 },
                new { depth = false, blend = 0 },
                new { depth = false, blend = 1 },
            };
            foreach (var c in cases)
            {
                if (c.depth && !DepthScene.HasDepthTextures)
                    continue;
                shafts.useDepthTexture = c.depth;
                shafts.blendMode = c.blend;
                Image drawn = m_Scene.Render(shafts);
                EffectScene.AssertMatches(
                    (x, y) =>
                    {
                        Vector2 uv = frame.Centre(x, y);
                        Color f = frame[x, y], light = mask.Sample(uv.x, uv.y) * tint;
                        Color blended =
                            c.blend == 0 ? Color.white - (Color.white - f) * (Color.white - light) : f + light;
                        blended.a = f.a;
                        return blended;
                    },
                    drawn, 3f / 255, (c.depth ? "depth" : "skybox") + " mask, blend " + c.blend);
                Assert.Greater(drawn[30, 29].b - frame[30, 29].b, 0.02f, "the sky by the sun is brighter");
            }

            shafts.useDepthTexture = false;
            sun.transform.position = new Vector3(0, 0, -10);
            EffectScene.AssertMatches((x, y) => frame[x, y], m_Scene.Render(shafts), 1f / 255,
                                      "a sun behind the camera casts nothing");
            Object.DestroyImmediate(sun);
            Object.DestroyImmediate(skybox);
        }

        [Test]
        public void TheShaftsRunOneToFourBlurRounds()
        {
            foreach (int[] c in new[] { new[] { -2, 1 }, new[] { 0, 1 }, new[] { 3, 3 }, new[] { 7, 4 } })
                Assert.AreEqual(c[1], SkyboxDepthEffect.ClampIterations(c[0]), c[0] + " rounds");
        }

        // With a shader this device cannot run, each depth effect switches itself off and copies the frame.
        [Test]
        public void AnUnsupportedShaderCopiesTheFrame()
        {
            GameObject go = m_Scene.Camera.gameObject;
            Shader elsewhere = EffectScene.UnsupportedShader();
            var haze = go.AddComponent<DepthMaskBlurEffect>();
            haze.blurShader = haze.firstPassShader = haze.compositeShader = elsewhere;
            var fog = go.AddComponent<FrustumCornersEffect>();
            fog.fogShader = elsewhere;
            var edges = go.AddComponent<FilteredBlitEffect>();
            edges.edgeShader = elsewhere;
            var shafts = go.AddComponent<SkyboxDepthEffect>();
            shafts.shaftsShader = shafts.clearShader = elsewhere;
            var far = go.AddComponent<FarPlaneDepthEffect>();
            far.focusShader = elsewhere;
            var distance = go.AddComponent<DepthDistanceEffect>();
            distance.focusShader = elsewhere;
            foreach (ImageEffectScriptBase effect in new ImageEffectScriptBase[] { haze, fog, edges, shafts, far,
                                                                                   distance })
                AssertCopies(effect);
        }
    }
}
