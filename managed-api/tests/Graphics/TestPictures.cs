using System;
using System.Diagnostics;
using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Graphics
{
    // Pictures of known pixels and the files that other programs make of them: ImageMagick writes
    // and reads PNG, cjpeg writes JPEG. Pixel coordinates are the texture's: row 0 is the bottom row
    // of the picture, which a file stores last.
    static class TestPictures
    {
        // A different colour and alpha for every texel.
        public static Color32 Texel(int x, int y)
        {
            return new Color32((byte)(x * 37 + 5), (byte)(y * 53 + 9), (byte)(x * y * 7 + 11), (byte)(255 - x * 9));
        }

        // Opaque flat 8 x 8 blocks, which JPEG keeps nearly exact.
        public static Color32 Block(int x, int y)
        {
            int column = x / 8, row = y / 8;
            return new Color32((byte)(column * 80 + 20), (byte)(row * 110 + 30), (byte)(220 - column * 60), 255);
        }

        public static Color32[] Pixels(int width, int height, Func<int, int, Color32> texel)
        {
            Color32[] pixels = new Color32[width * height];
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels[y * width + x] = texel(x, y);
            return pixels;
        }

        // The pixels as a file stores them, top row first, with channels (3 or 4) bytes each.
        static byte[] TopFirst(int width, int height, Func<int, int, Color32> texel, int channels)
        {
            byte[] bytes = new byte[width * height * channels];
            int i = 0;
            for (int y = height - 1; y >= 0; --y)
                for (int x = 0; x < width; ++x)
                {
                    Color32 c = texel(x, y);
                    bytes[i++] = c.r;
                    bytes[i++] = c.g;
                    bytes[i++] = c.b;
                    if (channels == 4)
                        bytes[i++] = c.a;
                }
            return bytes;
        }

        public static string Folder(string name)
        {
            string folder = Path.Combine(Path.GetTempPath(), "ziruz-textures-" + Process.GetCurrentProcess().Id, name);
            Directory.CreateDirectory(folder);
            return folder;
        }

        static void Run(string program, string arguments)
        {
            using (Process tool = Process.Start(new ProcessStartInfo(program, arguments) { UseShellExecute = false }))
            {
                tool.WaitForExit();
                Assert.AreEqual(0, tool.ExitCode, program + " " + arguments);
            }
        }

        // An RGBA PNG written by ImageMagick, without the gamma chunks that the engine would apply.
        public static byte[] MagickPng(int width, int height, Func<int, int, Color32> texel)
        {
            string folder = Folder("magick");
            File.WriteAllBytes(Path.Combine(folder, "in.rgba"), TopFirst(width, height, texel, 4));
            Run("/usr/bin/convert", string.Format("-size {0}x{1} -depth 8 rgba:{2}/in.rgba -define png:color-type=6 " +
                                                      "-define png:exclude-chunk=gAMA,cHRM,sRGB {2}/out.png",
                                                  width, height, folder));
            return File.ReadAllBytes(Path.Combine(folder, "out.png"));
        }

        // What ImageMagick reads from a PNG: red, green, blue and alpha bytes, top row first.
        public static byte[] MagickRgba(byte[] png)
        {
            string folder = Folder("magick");
            File.WriteAllBytes(Path.Combine(folder, "read.png"), png);
            Run("/usr/bin/convert", string.Format("{0}/read.png -depth 8 rgba:{0}/read.rgba", folder));
            return File.ReadAllBytes(Path.Combine(folder, "read.rgba"));
        }

        // A baseline JPEG at full quality without colour subsampling, written by cjpeg.
        public static byte[] Jpeg(int width, int height, Func<int, int, Color32> texel)
        {
            string folder = Folder("cjpeg");
            byte[] header = System.Text.Encoding.ASCII.GetBytes(string.Format("P6\n{0} {1}\n255\n", width, height));
            byte[] pixels = TopFirst(width, height, texel, 3);
            using (FileStream ppm = File.Create(Path.Combine(folder, "in.ppm")))
            {
                ppm.Write(header, 0, header.Length);
                ppm.Write(pixels, 0, pixels.Length);
            }
            Run("/usr/bin/cjpeg", string.Format("-quality 100 -sample 1x1 -outfile {0}/out.jpg {0}/in.ppm", folder));
            return File.ReadAllBytes(Path.Combine(folder, "out.jpg"));
        }

        // Every texel within tolerance of the picture; alpha only where the format keeps it.
        public static void AssertPixels(Texture2D texture, int width, int height, Func<int, int, Color32> texel,
                                        int tolerance, string what)
        {
            Assert.AreEqual(width, texture.width, what);
            Assert.AreEqual(height, texture.height, what);
            Color32[] pixels = texture.GetPixels32();
            bool alpha = texture.format != TextureFormat.RGB24;
            for (int i = 0; i < pixels.Length; ++i)
            {
                Color32 expected = texel(i % width, i / width);
                Color32 got = pixels[i];
                if (Math.Abs(got.r - expected.r) > tolerance || Math.Abs(got.g - expected.g) > tolerance ||
                    Math.Abs(got.b - expected.b) > tolerance || (alpha && got.a != expected.a))
                    Assert.Fail("{0}: texel {1},{2} is {3}, expected {4}", what, i % width, i / width, got, expected);
            }
        }

        // Where a JPEG's picture data begins: its start-of-scan marker.
        public static int StartOfScan(byte[] jpeg)
        {
            for (int i = 0; i + 1 < jpeg.Length; ++i)
                if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
                    return i;
            Assert.Fail("the JPEG has no start of scan");
            return -1;
        }

        // The 8 x 8 question mark that stands for bytes that are no picture: red at its dot, white
        // in its corner.
        public static void AssertQuestionMark(Texture2D texture, string what)
        {
            Assert.AreEqual(8, texture.width, what);
            Assert.AreEqual(8, texture.height, what);
            Assert.AreEqual(TextureFormat.RGB24, texture.format, what);
            Assert.AreEqual(new Color32(255, 0, 0, 255), (Color32)texture.GetPixel(3, 0), what);
            Assert.AreEqual(new Color32(255, 255, 255, 255), (Color32)texture.GetPixel(0, 0), what);
        }
    }
}
