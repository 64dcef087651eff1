using System;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // Pixels read back, with the texture fetches a shader makes of them.
    public class Image
    {
        public readonly int Width, Height;
        public readonly Color[] Pixels;

        public Image(int width, int height, Color[] pixels)
        {
            Width = width;
            Height = height;
            Pixels = pixels;
        }

        public Color this[int x, int y]
        {
            get { return Pixels[Mathf.Clamp(y, 0, Height - 1) * Width + Mathf.Clamp(x, 0, Width - 1)]; }
        }

        // The pixels of a render texture.
        public static Image Read(RenderTexture target)
        {
            RenderTexture previous = RenderTexture.active;
            RenderTexture.active = target;
            var read = new Texture2D(target.width, target.height, TextureFormat.ARGB32, false);
            read.ReadPixels(new Rect(0, 0, target.width, target.height), 0, 0, false);
            var image = new Image(target.width, target.height, read.GetPixels());
            Object.DestroyImmediate(read);
            RenderTexture.active = previous;
            return image;
        }

        // An 8-bit target's pixels drawn by a shader of the texel centre's (u, v).
        public static Image Draw(int width, int height, Func<float, float, Color> shader)
        {
            var pixels = new Color[width * height];
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    Color c = shader((x + 0.5f) / width, (y + 0.5f) / height);
                    pixels[y * width + x] = new Color(Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
                }
            return new Image(width, height, pixels);
        }

        static float Byte(float value) { return Mathf.Round(Mathf.Clamp01(value) * 255) / 255; }

        // A bilinear fetch at (u, v), clamped at the edges.
        public Color Sample(float u, float v)
        {
            float s = u * Width - 0.5f, t = v * Height - 0.5f;
            int x = Mathf.FloorToInt(s), y = Mathf.FloorToInt(t);
            float fx = s - x, fy = t - y;
            Color low = Color.Lerp(this[x, y], this[x + 1, y], fx);
            Color high = Color.Lerp(this[x, y + 1], this[x + 1, y + 1], fx);
            return Color.Lerp(low, high, fy);
        }

        // The texel centre of pixel (x, y).
        public Vector2 Centre(int x, int y) { return new Vector2((x + 0.5f) / Width, (y + 0.5f) / Height); }
    }
}
