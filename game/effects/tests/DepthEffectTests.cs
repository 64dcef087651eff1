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
        public void DestroyIt()
        {
            m_Scene.Dispose();
        }

        static Image Blur(Image image, Vector2 o)
        {
            return Image.Draw(image.Width, image.Height, (u, v) => image.Sample(u, v) * 0.4f +
                                                                  (image.Sample(u + o.x, v + o.y) + image.Sample(u - o.x, v - o.y)) * 0.2f +
                                                                  (image.Sample(u + 2 * o.x, v + 2 * o.y) + image.Sample(u - 2 * o.x, v - 2 * o.y)) * 0.1f);
        }

        static float Byte(float value)
        {
            return Mathf.Round(Mathf.Clamp01(value) * 255) / 255;
        }

        // Without depth textures an effect that needs them copies the frame and switches itself off.
        static void AssertCopies(ImageEffectScriptBase effect)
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
                EffectScene.AssertMatches((x, y) => {
                    Vector2 uv = full.Centre(x, y);
                    Color mixed = Color.Lerp(frame[x, y], blurred.Sample(uv.x, uv.y), full[x, y].a * 0.8f);
                    mixed.a = frame[x, y].a;
                    return mixed;
                }, drawn, EffectScene.LowRangeTolerance, iterations + " iterations");
            }
            Assert.Greater(Mathf.Abs(frame[40, 20].g - m_Scene.Render(haze)[40, 20].g), 0.05f, "the sky beside the far wall takes its green");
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
                EffectScene.AssertMatches((x, y) => {
                    Color mixed = Color.Lerp(frame[x, y], fog.fogColour, modes[mode](m_Scene.WorldPoint(x, y)));
                    mixed.a = frame[x, y].a;
                    return mixed;
                }, drawn, EffectScene.LowRangeTolerance, "fog mode " + mode);
            }
        }
    }
}
