using System;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Bench
{
    // The demo's soft bloom on a 1280 x 720 frame as the camera's filter chain calls it, against plain
    // Graphics.Blit copies through the same temporaries at the same sizes (the fill-rate floor); each
    // frame ends with a one-pixel read back, so its time includes the device's work. And the bokeh's
    // grid meshes of 320 x 180 quads against the same arrays filled in a plain loop.
    public static class EffectsBench
    {
        public const int Width = 1280, Height = 720;

        static RenderTexture s_Source, s_Destination;
        static Action<RenderTexture, RenderTexture> s_Bloom, s_Focus, s_HdrBloom;
        static RenderTexture s_HdrSource;
        static Texture2D s_Sync;

        static Shader LoadShader(string folder, string name)
        {
            return new Material(File.ReadAllText(Path.Combine(folder, name + ".shader"))).shader;
        }

        public static void Setup(string shaders)
        {
            var pattern = new Texture2D(Width, Height, TextureFormat.ARGB32, false);
            var pixels = new Color32[Width * Height];
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x)
                    pixels[y * Width + x] = new Color32((byte)(255 * x / (Width - 1)), (byte)(255 * y / (Height - 1)),
                                                        (byte)(128 + 100 * Math.Sin(x * 0.05 + y * 0.03)), 255);
            pattern.SetPixels32(pixels);
            pattern.Apply();
            s_Source = new RenderTexture(Width, Height, 0);
            s_Destination = new RenderTexture(Width, Height, 0);
            Graphics.Blit(pattern, s_Source);
            Object.DestroyImmediate(pattern);
            var camera = new GameObject("bench camera", typeof(Camera));
            var bloom = camera.AddComponent<BlurBlendEffect>();
            bloom.blurShader = LoadShader(shaders, "SeparableBlur");
            bloom.compositeShader = LoadShader(shaders, "BlurBlendComposite");
            bloom.threshold = 0.6f;
            bloom.compositeAmount = 0.35f;
            bloom.spread = 1.5f;
            MethodInfo render =
                typeof(BlurBlendEffect).GetMethod("OnRenderImage", BindingFlags.Instance | BindingFlags.NonPublic);
            s_Bloom = (Action<RenderTexture, RenderTexture>)
                          Delegate.CreateDelegate(typeof(Action<RenderTexture, RenderTexture>), bloom, render);
            s_Sync = new Texture2D(1, 1, TextureFormat.ARGB32, false);
            SetupFocus(camera, shaders);
            SetupHdrBloom(camera, shaders);
        }

        // The multi-pass bloom on its high-range path: a half-float frame twice as bright as the pattern,
        // half-float temporaries, two blur rounds and no flares.
        static void SetupHdrBloom(GameObject camera, string shaders)
        {
            s_HdrSource = new RenderTexture(Width, Height, 0, RenderTextureFormat.ARGBHalf);
            var add = new Material(LoadShader(shaders, "AddTo"));
            RenderTexture.active = s_HdrSource;
            GL.Clear(false, true, Color.clear);
            Graphics.Blit(s_Source, s_HdrSource, add);
            Graphics.Blit(s_Source, s_HdrSource, add);
            Object.DestroyImmediate(add);
            var bloom = camera.AddComponent<HdrMultiPassEffect>();
            bloom.lensFlareShader = LoadShader(shaders, "LensFlareGhosts");
            bloom.vignetteShader = LoadShader(shaders, "FlareVignette");
            bloom.blurShader = LoadShader(shaders, "SeparableBlur");
            bloom.additiveShader = LoadShader(shaders, "AddTo");
            bloom.screenBlendShader = LoadShader(shaders, "BloomScreenBlend");
            bloom.flareStretchShader = LoadShader(shaders, "FlareStretch");
            bloom.brightPassShader = LoadShader(shaders, "BrightPass");
            bloom.hdrMode = 1;
            bloom.bloomCutoff = 1;
            MethodInfo render =
                typeof(HdrMultiPassEffect).GetMethod("OnRenderImage", BindingFlags.Instance | BindingFlags.NonPublic);
            s_HdrBloom = (Action<RenderTexture, RenderTexture>)
                             Delegate.CreateDelegate(typeof(Action<RenderTexture, RenderTexture>), bloom, render);
            s_HdrBloom(s_HdrSource, s_Destination);
            if (!bloom.hdr)
                throw new InvalidOperationException("the bloom runs on half floats");
        }

        // The high-range bloom's blits as plain copies through the same half-float temporaries.
        static void HdrCopies(RenderTexture source, RenderTexture destination)
        {
            RenderTexture half = RenderTexture.GetTemporary(Width / 2, Height / 2, 0, RenderTextureFormat.ARGBHalf);
            RenderTexture[] q = new RenderTexture[3];
            for (int i = 0; i < 3; ++i)
                q[i] = RenderTexture.GetTemporary(Width / 4, Height / 4, 0, RenderTextureFormat.ARGBHalf);
            Graphics.Blit(source, half);
            Graphics.Blit(half, q[0]);
            RenderTexture.ReleaseTemporary(half);
            Graphics.Blit(q[0], q[1]);
            Graphics.Blit(q[1], q[2]);
            Graphics.Blit(q[2], q[0]);
            Graphics.Blit(q[0], q[2]);
            Graphics.Blit(q[2], q[0]);
            Graphics.Blit(q[0], destination);
            foreach (RenderTexture t in q)
                RenderTexture.ReleaseTemporary(t);
        }

        // The layered focus blur with both layers and bokeh, over a depth that falls from the near plane
        // at the bottom to the far plane at the top, so every circle of confusion is drawn.
        static void SetupFocus(GameObject camera, string shaders)
        {
            var depth = new Texture2D(Width / 8, Height / 8, TextureFormat.ARGB32, false);
            var pixels = new Color32[depth.width * depth.height];
            for (int y = 0; y < depth.height; ++y)
                for (int x = 0; x < depth.width; ++x)
                    pixels[y * depth.width + x] = new Color32((byte)(255 * y / (depth.height - 1)), 0, 0, 255);
            depth.SetPixels32(pixels);
            depth.Apply();
            Shader.SetGlobalTexture("_CameraDepthTexture", depth);
            var sprite = new Texture2D(1, 1, TextureFormat.ARGB32, false);
            sprite.SetPixel(0, 0, Color.white);
            sprite.Apply();
            var focus = camera.AddComponent<DepthRangeEffect>();
            focus.blurShader = LoadShader(shaders, "DepthRangeBlur");
            focus.focusShader = LoadShader(shaders, "DepthRangeFocus");
            focus.bokehShader = LoadShader(shaders, "DepthRangeBokeh");
            focus.bokehTexture = sprite;
            focus.quality = 2;
            focus.focalPoint = 5;
            focus.bokeh = true;
            focus.bokehDestination = 3;
            focus.bokehThresholdLuminance = 0.5f;
            MethodInfo render =
                typeof(DepthRangeEffect).GetMethod("OnRenderImage", BindingFlags.Instance | BindingFlags.NonPublic);
            s_Focus = (Action<RenderTexture, RenderTexture>)
                          Delegate.CreateDelegate(typeof(Action<RenderTexture, RenderTexture>), focus, render);
        }

        static void Copies(RenderTexture source, RenderTexture destination)
        {
            RenderTexture half = RenderTexture.GetTemporary(Width / 2, Height / 2, 0);
            RenderTexture a = RenderTexture.GetTemporary(Width / 4, Height / 4, 0);
            RenderTexture b = RenderTexture.GetTemporary(Width / 4, Height / 4, 0);
            Graphics.Blit(source, half);
            Graphics.Blit(half, a);
            Graphics.Blit(a, b);
            Graphics.Blit(b, a);
            Graphics.Blit(source, destination);
            RenderTexture.ReleaseTemporary(half);
            RenderTexture.ReleaseTemporary(a);
            RenderTexture.ReleaseTemporary(b);
        }

        // Nanoseconds for frames: 1 the bloom, 2 its copies, 3 the focus blur, 4 the unprocessed frame
        // copied to the destination, 5 the high-range bloom, 6 its copies, 0 only the read back all pay.
        public static long Frames(int frames, int way)
        {
            var watch = Stopwatch.StartNew();
            for (int f = 0; f < frames; ++f)
            {
                if (way == 1)
                    s_Bloom(s_Source, s_Destination);
                else if (way == 2)
                    Copies(s_Source, s_Destination);
                else if (way == 3)
                    s_Focus(s_Source, s_Destination);
                else if (way == 4)
                    Graphics.Blit(s_Source, s_Destination);
                else if (way == 5)
                    s_HdrBloom(s_HdrSource, s_Destination);
                else if (way == 6)
                    HdrCopies(s_HdrSource, s_Destination);
                RenderTexture.active = s_Destination;
                s_Sync.ReadPixels(new Rect(Width / 2, Height / 2, 1, 1), 0, 0, false);
            }
            long elapsed = watch.Elapsed.Ticks * 100;
            RenderTexture.active = null;
            return elapsed;
        }

        // Bytes the collector's heap grew by over frames of a bloom: 1 the soft one, 5 the high-range one.
        public static long BloomAllocation(int frames, int way)
        {
            Action<RenderTexture, RenderTexture> bloom = way == 5 ? s_HdrBloom : s_Bloom;
            RenderTexture source = way == 5 ? s_HdrSource : s_Source;
            bloom(source, s_Destination);
            long before = GC.GetTotalMemory(false);
            for (int f = 0; f < frames; ++f)
                bloom(source, s_Destination);
            long grown = GC.GetTotalMemory(false) - before;
            RenderTexture.active = null;
            return grown;
        }

        // The source's pixels, for the plain OpenGL ES pass's own copy of the frame.
        public static Color32[] SourcePixels() { return PixelsOf(s_Source); }

        // The destination's pixels, to hold the last frame against the plain OpenGL ES pass's.
        public static Color32[] DestinationPixels() { return PixelsOf(s_Destination); }

        static Color32[] PixelsOf(RenderTexture texture)
        {
            RenderTexture.active = texture;
            var read = new Texture2D(Width, Height, TextureFormat.ARGB32, false);
            read.ReadPixels(new Rect(0, 0, Width, Height), 0, 0, false);
            RenderTexture.active = null;
            Color32[] pixels = read.GetPixels32();
            Object.DestroyImmediate(read);
            return pixels;
        }

        const int GridWidth = 320, GridHeight = 180, QuadsPerMesh = 10833;

        // Nanoseconds for builds of the quad meshes of a 320 x 180 grid, the cache released before each.
        public static long GridMeshes(int builds)
        {
            var watch = Stopwatch.StartNew();
            for (int n = 0; n < builds; ++n)
            {
                QuadMeshBuilder.ReleaseCachedMeshes();
                if (QuadMeshBuilder.MeshesForGrid(GridWidth, GridHeight).Length != 6)
                    throw new InvalidOperationException("57,600 quads make six meshes");
            }
            long elapsed = watch.Elapsed.Ticks * 100;
            QuadMeshBuilder.ReleaseCachedMeshes();
            return elapsed;
        }

        // Nanoseconds for the same vertex, texture coordinate and index arrays filled in a plain loop.
        public static long GridArrays(int builds)
        {
            var corners = new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };
            var cornerIndices = new[] { 0, 1, 2, 1, 2, 3 };
            var watch = Stopwatch.StartNew();
            for (int n = 0; n < builds; ++n)
                for (int first = 0; first < GridWidth * GridHeight; first += QuadsPerMesh)
                {
                    int count = Math.Min(QuadsPerMesh, GridWidth * GridHeight - first);
                    var vertices = new Vector3[4 * count];
                    var uv = new Vector2[4 * count];
                    var uv2 = new Vector2[4 * count];
                    var triangles = new int[6 * count];
                    for (int i = 0; i < count; ++i)
                    {
                        int cell = first + i;
                        float u = (float)(cell % GridWidth) / GridWidth, v = (float)(cell / GridWidth) / GridHeight;
                        var position = new Vector3(2 * u - 1, 2 * v - 1, 1);
                        for (int k = 0; k < 4; ++k)
                        {
                            vertices[4 * i + k] = position;
                            uv[4 * i + k] = corners[k];
                            uv2[4 * i + k] = new Vector2(u, v);
                        }
                        for (int k = 0; k < 6; ++k)
                            triangles[6 * i + k] = 4 * i + cornerIndices[k];
                    }
                    if (triangles[6 * count - 1] != 4 * count - 1)
                        throw new InvalidOperationException("the last quad's last index");
                }
            return watch.Elapsed.Ticks * 100;
        }
    }
}
