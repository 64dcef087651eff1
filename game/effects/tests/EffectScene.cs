using System;
using System.IO;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // Starts the player once for the effects' fixtures, on a packed data folder of one empty level
    // that loads the effects' assemblies, over the host's headless graphics device.
    [SetUpFixture]
    public class EffectPlayer
    {
        [SetUp]
        public void StartThePlayer()
        {
            Assert.IsTrue(PlayerProbe.Start(Path.Combine(EffectScene.BuildFolder, "game/effects/tests/player")),
                          "the player starts on the packed data");
            PlayerProbe.RunFrames(1, 0.02f);
            PlayerProbe.TakeLog();
        }

        [TearDown]
        public void StopThePlayer() { Assert.IsTrue(PlayerProbe.Shutdown()); }
    }

    // What the effects' tests draw with: the effects' shaders, a frame of known pixels, the pixels read
    // back, the shaders' maths on them, and the effect's own render callback.
    public static class EffectScene
    {
        public const float LowRangeTolerance = 2.5f / 255;

        public static string BuildFolder
        {
            get {
                return Path.Combine(Path.GetDirectoryName(typeof(EffectScene).Assembly.Location), "../..");
            }
        }

        // The shader of game/effects/shaders/<name>.shader.
        public static Shader LoadShader(string name)
        {
            string path = Path.Combine(BuildFolder, "game/effects/tests/player/shaders/" + name + ".shader");
            var material = new Material(File.ReadAllText(path));
            Assert.IsTrue(material.shader.isSupported, name + " runs here");
            return material.shader;
        }

        // A shader that has no program for this device.
        public static Shader UnsupportedShader()
        {
            var material = new Material(@"Shader ""Tests/Elsewhere"" {
	SubShader { Pass { Program ""vp"" { SubProgram ""d3d9 "" { ""vs_2_0"" } } } }
	Fallback Off
}");
            Assert.IsFalse(material.shader.isSupported, "the stand-in shader has nothing for this device");
            return material.shader;
        }

        // A frame of smooth gradients and a gentle wave, so bilinear fetches between texels are
        // predictable: red grows to the right, green upward, blue waves across.
        public static RenderTexture PatternFrame(int width, int height)
        {
            var pattern = new Texture2D(width, height, TextureFormat.ARGB32, false);
            var pixels = new Color32[width * height];
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels[y * width + x] = new Color32((byte)(255 * x / (width - 1)), (byte)(255 * y / (height - 1)),
                                                        (byte)(128 + 100 * Math.Sin(x * 0.4 + y * 0.3)), 255);
            pattern.SetPixels32(pixels);
            pattern.Apply();
            var frame = new RenderTexture(width, height, 0);
            frame.wrapMode = TextureWrapMode.Clamp;
            Graphics.Blit(pattern, frame);
            Object.DestroyImmediate(pattern);
            return frame;
        }

        public static RenderTexture Target(int width, int height)
        {
            var target = new RenderTexture(width, height, 0);
            Assert.IsTrue(target.Create());
            return target;
        }

        public static Image Read(RenderTexture target) { return Image.Read(target); }

        // Calls the effect's OnRenderImage as a camera's filter chain does.
        public static void Render(MonoBehaviour effect, RenderTexture source, RenderTexture destination)
        {
            for (Type type = effect.GetType(); type != null; type = type.BaseType)
            {
                MethodInfo method =
                    type.GetMethod("OnRenderImage", BindingFlags.Instance | BindingFlags.Public |
                                                        BindingFlags.NonPublic | BindingFlags.DeclaredOnly);
                if (method != null)
                {
                    method.Invoke(effect, new object[] { source, destination });
                    return;
                }
            }
            Assert.Fail(effect.GetType().Name + " has no OnRenderImage");
        }

        // Calls an engine message the player would send.
        public static void Send(MonoBehaviour behaviour, string message)
        {
            for (Type type = behaviour.GetType(); type != null; type = type.BaseType)
            {
                MethodInfo method = type.GetMethod(message, BindingFlags.Instance | BindingFlags.Public |
                                                                BindingFlags.NonPublic | BindingFlags.DeclaredOnly);
                if (method != null)
                {
                    method.Invoke(behaviour, null);
                    return;
                }
            }
            Assert.Fail(behaviour.GetType().Name + " has no " + message);
        }

        public static void AssertSame(Image expected, Image actual, string what)
        {
            Assert.AreEqual(expected.Width, actual.Width, what + ": width");
            Assert.AreEqual(expected.Height, actual.Height, what + ": height");
            for (int i = 0; i < expected.Pixels.Length; ++i)
                if (expected.Pixels[i] != actual.Pixels[i])
                    Assert.Fail("{0}: pixel ({1}, {2}) is {3} where {4} was copied", what, i % expected.Width,
                                i / expected.Width, actual.Pixels[i], expected.Pixels[i]);
        }

        // What an 8-bit target keeps of a colour.
        static Color Clamped(Color c)
        {
            return new Color(Mathf.Clamp01(c.r), Mathf.Clamp01(c.g), Mathf.Clamp01(c.b), Mathf.Clamp01(c.a));
        }

        // Every pixel within tolerance of the shader's maths at its centre (x + 0.5, y + 0.5).
        public static void AssertMatches(Func<int, int, Color> expected, Image actual, float tolerance, string what)
        {
            AssertMatches(expected, actual, tolerance, what, (x, y) => true);
        }

        // The same on the pixels considered, for a shader whose result jumps where rounding decides.
        public static void AssertMatches(Func<int, int, Color> expected, Image actual, float tolerance, string what,
                                         Func<int, int, bool> considered)
        {
            for (int y = 0; y < actual.Height; ++y)
                for (int x = 0; x < actual.Width; ++x)
                {
                    if (!considered(x, y))
                        continue;
                    Color e = Clamped(expected(x, y)), a = actual[x, y];
                    float d = Mathf.Max(Mathf.Max(Mathf.Abs(e.r - a.r), Mathf.Abs(e.g - a.g)),
                                        Mathf.Max(Mathf.Abs(e.b - a.b), Mathf.Abs(e.a - a.a)));
                    if (d > tolerance)
                        Assert.Fail("{0}: pixel ({1}, {2}) is {3} where {4} was expected", what, x, y, a, e);
                }
        }
    }
}
