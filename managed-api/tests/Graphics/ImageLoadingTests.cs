using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Graphics
{
    // LoadImage and EncodeToPNG against pictures that ImageMagick and cjpeg make and read.
    [TestFixture]
    public class ImageLoadingTests
    {
        [Test]
        public void EncodedPNGsCarryThePixelsTopRowFirst()
        {
            var texture = new Texture2D(7, 5, TextureFormat.ARGB32, false);
            texture.SetPixels32(TestPictures.Pixels(7, 5, TestPictures.Texel));
            byte[] png = texture.EncodeToPNG();
            Assert.AreEqual(new byte[] { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A }, png.Take(8));
            Assert.AreEqual(6, png[25], "colour type RGBA");
            byte[] rgba = TestPictures.MagickRgba(png);
            Color32 topLeft = TestPictures.Texel(0, 4);
            Assert.AreEqual(new[] { topLeft.r, topLeft.g, topLeft.b, topLeft.a }, rgba.Take(4));

            // And back: the same texels, through a texture of another size and format.
            var loaded = new Texture2D(2, 2, TextureFormat.RGB24, false);
            Assert.IsTrue(loaded.LoadImage(png));
            Assert.AreEqual(TextureFormat.ARGB32, loaded.format);
            TestPictures.AssertPixels(loaded, 7, 5, TestPictures.Texel, 0, "round trip");
            Object.DestroyImmediate(texture);
            Object.DestroyImmediate(loaded);
        }

        [Test]
        public void OpaqueTexturesEncodeWithoutAlpha()
        {
            var texture = new Texture2D(3, 3, TextureFormat.RGB24, false);
            texture.SetPixels32(TestPictures.Pixels(3, 3, TestPictures.Block));
            byte[] png = texture.EncodeToPNG();
            Assert.AreEqual(2, png[25], "colour type RGB");
            var unsupported = new Texture2D(2, 2, TextureFormat.Alpha8, false);
            Assert.IsNull(unsupported.EncodeToPNG());
            Assert.IsTrue(TexturePlayer.Logged("Unsupported image format - the texture needs to be ARGB32 or RGB24"));
            Object.DestroyImmediate(texture);
            Object.DestroyImmediate(unsupported);
        }

        [Test]
        public void PNGAndJPEGBytesBecomeTheirPictures()
        {
            var cases = new[] {
                new { name = "PNG", bytes = TestPictures.MagickPng(9, 6, TestPictures.Texel), width = 9, height = 6,
                      format = TextureFormat.ARGB32, texel = (Func<int, int, Color32>)TestPictures.Texel,
                      tolerance = 0 },
                new { name = "JPEG", bytes = TestPictures.Jpeg(24, 16, TestPictures.Block), width = 24, height = 16,
                      format = TextureFormat.RGB24, texel = (Func<int, int, Color32>)TestPictures.Block,
                      tolerance = 3 },
            };
            foreach (var c in cases)
            {
                var texture = new Texture2D(1, 1);
                int id = texture.GetInstanceID();
                Assert.IsTrue(texture.LoadImage(c.bytes), c.name);
                Assert.AreEqual(id, texture.GetInstanceID(), c.name);
                Assert.AreEqual(c.format, texture.format, c.name);
                Assert.Greater(texture.mipmapCount, 1, c.name + ": the texture keeps its mip maps");
                TestPictures.AssertPixels(texture, c.width, c.height, c.texel, c.tolerance, c.name);
                Object.DestroyImmediate(texture);
            }
        }

        [Test]
        public void BytesThatAreNoPictureGiveTheQuestionMark()
        {
            byte[] png = TestPictures.MagickPng(9, 6, TestPictures.Texel);
            byte[] jpeg = TestPictures.Jpeg(8, 8, TestPictures.Block);
            byte[] garbage = new byte[500];
            new System.Random(7).NextBytes(garbage);
            var cases = new[] {
                new { name = "nothing", bytes = new byte[0] },
                new { name = "null", bytes = (byte[])null },
                new { name = "seven bytes of a PNG", bytes = png.Take(7) },
                new { name = "a PNG cut short", bytes = png.Take(png.Length / 2) },
                new { name = "garbage", bytes = garbage },
                new { name = "a JPEG without its picture", bytes = jpeg.Take(TestPictures.StartOfScan(jpeg)) },
            };
            foreach (var c in cases)
            {
                var texture = new Texture2D(4, 4);
                Assert.IsTrue(texture.LoadImage(c.bytes), c.name);
                TestPictures.AssertQuestionMark(texture, c.name);
                Object.DestroyImmediate(texture);
            }
        }

        [Test]
        public void AJPEGCutInItsPictureLoadsAtItsFullSize()
        {
            byte[] jpeg = TestPictures.Jpeg(32, 32, TestPictures.Block);
            var texture = new Texture2D(1, 1);
            int scan = TestPictures.StartOfScan(jpeg);
            Assert.IsTrue(texture.LoadImage(jpeg.Take(scan + (jpeg.Length - scan) / 2)));
            Assert.AreEqual(32, texture.width);
            Assert.AreEqual(32, texture.height);
            Assert.AreEqual(TextureFormat.RGB24, texture.format);
            // The top rows arrived before the cut.
            Color32 expected = TestPictures.Block(0, 31), got = texture.GetPixel(0, 31);
            Assert.AreEqual(expected.r, got.r, 3);
            Assert.AreEqual(expected.g, got.g, 3);
            Object.DestroyImmediate(texture);
        }
    }

    static class ByteArrays
    {
        public static byte[] Take(this byte[] bytes, int count)
        {
            byte[] start = new byte[count];
            Array.Copy(bytes, start, count);
            return start;
        }
    }
}
