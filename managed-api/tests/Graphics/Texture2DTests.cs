using System;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Graphics
{
    // Textures that scripts make and fill, in a running player.
    [TestFixture]
    public class Texture2DTests
    {
        const string kNotReadable =
            "Texture '' is not readable, the texture memory can not be accessed from scripts. You can make the texture " +
            "readable in the Texture Import Settings.";

        [Test]
        public void ConstructorsChooseSizeFormatAndMipmaps()
        {
            var cases = new[] {
                new { texture = new Texture2D(16, 4), format = TextureFormat.ARGB32, mipmaps = 5 },
                new { texture = new Texture2D(16, 4, TextureFormat.RGB24, false), format = TextureFormat.RGB24,
                      mipmaps = 1 },
                new { texture = new Texture2D(16, 4, TextureFormat.Alpha8, true, true), format = TextureFormat.Alpha8,
                      mipmaps = 5 },
                new { texture = new Texture2D(0, 0), format = TextureFormat.ARGB32, mipmaps = 1 },
            };
            foreach (var c in cases)
            {
                string what = c.format + " " + c.texture.width;
                Assert.AreEqual(c.format, c.texture.format, what);
                Assert.AreEqual(c.mipmaps, c.texture.mipmapCount, what);
                Assert.AreEqual(c.texture.width == 0 ? 0 : 4, c.texture.height, what);
                Object.DestroyImmediate(c.texture);
            }
        }

        [Test]
        public void RefusedSizesRaiseAndLeaveNoTextureBehind()
        {
            int before = Resources.FindObjectsOfTypeAll(typeof(Texture)).Length;
            var cases = new[] {
                new { make = (TestDelegate)(() => new Texture2D(10001, 4)),
                      log = "Texture has out of range widht / height" },
                new { make = (TestDelegate)(() => new Texture2D(4, -1)),
                      log = "Texture has out of range widht / height" },
                new { make = (TestDelegate)(() => new Texture2D(4, 4, (TextureFormat)99, false)),
                      log = "TextureFormat is invalid!" },
                new { make = (TestDelegate)(() => new Cubemap(12, TextureFormat.RGB24, false)),
                      log = "Texture has non-power of two size" },
            };
            foreach (var c in cases)
            {
                var raised = Assert.Throws<ZiruzException>(c.make, c.log);
                Assert.AreEqual("Failed to create texture because of invalid parameters.", raised.Message);
                Assert.IsTrue(TexturePlayer.Logged(c.log), c.log);
            }
            Assert.AreEqual(before, Resources.FindObjectsOfTypeAll(typeof(Texture)).Length);
        }

        [Test]
        public void PixelsRoundTripAndApplyRebuildsTheMipLevels()
        {
            var texture = new Texture2D(4, 4, TextureFormat.RGBA32, true);
            Color[] colors = new Color[16];
            for (int i = 0; i < 16; ++i)
                colors[i] = i % 2 == 0 ? new Color(1, 0, 0, 1) : new Color(0, 0, 1, 0);
            texture.SetPixels(colors);
            texture.SetPixel(3, 3, new Color(0, 1, 0, 1));
            texture.Apply();
            Color[] read = texture.GetPixels();
            Assert.AreEqual(16, read.Length);
            Assert.AreEqual(colors[0], read[0]);
            Assert.AreEqual(colors[5], read[5]);
            Assert.AreEqual(new Color(0, 1, 0, 1), texture.GetPixel(3, 3));
            Assert.AreEqual(new Color(0, 1, 0, 1), texture.GetPixels(3, 3, 1, 1)[0]);
            // Level 1 averages each 2 x 2 block: half red, half blue.
            Color mip = texture.GetPixels(1)[0];
            Assert.AreEqual(0.5f, mip.r, 0.01f);
            Assert.AreEqual(0.5f, mip.b, 0.01f);
            Assert.AreEqual(0.5f, mip.a, 0.01f);
            Color32[] bytes = texture.GetPixels32();
            Assert.AreEqual(new Color32(0, 255, 0, 255), bytes[15]);
            bytes[0] = new Color32(1, 2, 3, 4);
            texture.SetPixels32(bytes);
            Assert.AreEqual(new Color32(1, 2, 3, 4), (Color32)texture.GetPixel(0, 0));
            Assert.IsTrue(texture.GetPixelBilinear(0.5f, 0.5f).a > 0f, "the bilinear read mixes texels");
            Assert.AreNotEqual(0, texture.GetNativeTextureID(), "the texture has its device name");
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void LevelOverloadsSizeTheirBlockFromTheLevel()
        {
            var texture = new Texture2D(16, 4);
            texture.SetPixels(new[] { Color.red, Color.green }, 3); // 16 >> 3 = 2, 4 >> 3 = 0 raised to 1
            Assert.AreEqual(new[] { Color.red, Color.green }, texture.GetPixels(3));
            Assert.AreEqual(1, texture.GetPixels(5).Length);
            Assert.IsNull(texture.GetPixels(0, 0, 70000, 70000, 0), "70000 * 70000 does not fit 32 bits");
            Assert.IsNull(texture.GetPixels(0, 0, -1, 2));
            Object.DestroyImmediate(texture);
            var large = new Texture2D(256, 128);
            Assert.AreEqual(1, large.GetPixels32(40).Length);
            Assert.AreEqual(128 * 64, large.GetPixels32(1).Length);
            Object.DestroyImmediate(large);
        }

        [Test]
        public void ShortArraysAndBadLevelsAreLoggedAndChangeNothing()
        {
            var texture = new Texture2D(2, 2, TextureFormat.RGBA32, false);
            texture.SetPixels32(new Color32[] { new Color32(9, 9, 9, 9), new Color32(), new Color32(), new Color32() });
            var cases = new[] {
                new { call = (Action)(() => texture.SetPixels32(new Color32[3])),
                      log = "Array size must be at least width*height" },
                new { call = (Action)(() => texture.SetPixels(new Color[3])),
                      log = "Array size must be at least width*height" },
                new { call = (Action)(() => texture.SetPixels(null)),
                      log = "Array size must be at least width*height" },
                new { call = (Action)(() => texture.SetPixels(new Color[4], 1)), log = "Invalid mip level" },
            };
            foreach (var c in cases)
            {
                c.call();
                Assert.IsTrue(TexturePlayer.Logged(c.log), c.log);
                Assert.AreEqual(new Color32(9, 9, 9, 9), (Color32)texture.GetPixel(0, 0), c.log);
            }
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void AnUnreadableTextureRefusesEveryPixelMember()
        {
            var texture = new Texture2D(4, 4);
            texture.Apply(true, true);
            var members = new TestDelegate[] {
                () => texture.GetPixel(0, 0),
                () => texture.GetPixelBilinear(0, 0),
                () => texture.SetPixel(0, 0, Color.red),
                () => texture.GetPixels(),
                () => texture.SetPixels(new Color[16]),
                () => texture.GetPixels32(),
                () => texture.SetPixels32(new Color32[16]),
                () => texture.Apply(),
                () => texture.Resize(2, 2),
                () => texture.ReadPixels(new Rect(0, 0, 1, 1), 0, 0),
                () => texture.EncodeToPNG(),
            };
            foreach (TestDelegate member in members)
                Assert.AreEqual(kNotReadable, Assert.Throws<ZiruzException>(member).Message);
            // The resize with a format, Compress and LoadImage make no readability test of their own.
            Assert.IsFalse(texture.Resize(2, 2, TextureFormat.RGB24, false));
            Assert.IsTrue(TexturePlayer.Logged("Texture is not readable."));
            texture.Compress(true);
            Assert.IsTrue(TexturePlayer.Logged("is not readable, Compress will not work."));
            Assert.IsTrue(texture.LoadImage(new byte[] { 1, 2, 3 }));
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void ResizeKeepsOrChangesTheFormat()
        {
            var texture = new Texture2D(4, 4, TextureFormat.RGB24, false);
            Assert.IsTrue(texture.Resize(8, 2));
            Assert.AreEqual(8, texture.width);
            Assert.AreEqual(2, texture.height);
            Assert.AreEqual(TextureFormat.RGB24, texture.format);
            Assert.IsTrue(texture.Resize(2, 2, TextureFormat.Alpha8, true));
            Assert.AreEqual(TextureFormat.Alpha8, texture.format);
            Assert.AreEqual(2, texture.mipmapCount);
            Assert.IsFalse(texture.Resize(4, 4, TextureFormat.DXT5, false));
            Assert.IsTrue(TexturePlayer.Logged("Can't resize to a compressed texture format"));
            texture.Compress(false);
            Assert.AreEqual(TextureFormat.Alpha8, texture.format, "there is no compressor");
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void SamplingSettingsAndTheirSharedLimits()
        {
            var texture = new Texture2D(8, 2);
            texture.filterMode = FilterMode.Trilinear;
            texture.wrapMode = TextureWrapMode.Clamp;
            texture.anisoLevel = 4;
            texture.mipMapBias = -0.5f;
            Assert.AreEqual(FilterMode.Trilinear, texture.filterMode);
            Assert.AreEqual(TextureWrapMode.Clamp, texture.wrapMode);
            Assert.AreEqual(4, texture.anisoLevel);
            Assert.AreEqual(-0.5f, texture.mipMapBias);
            Assert.AreEqual(new Vector2(0.125f, 0.5f), texture.texelSize);
            Assert.Throws<Exception>(() => texture.width = 3);
            Assert.Throws<Exception>(() => texture.height = 3);

            AnisotropicFiltering filtering = Texture.anisotropicFiltering;
            int limit = Texture.masterTextureLimit;
            Texture.anisotropicFiltering = AnisotropicFiltering.ForceEnable;
            Texture.masterTextureLimit = 1;
            Assert.AreEqual(AnisotropicFiltering.ForceEnable, Texture.anisotropicFiltering);
            Assert.AreEqual(1, Texture.masterTextureLimit);
            Texture.anisotropicFiltering = filtering;
            Texture.masterTextureLimit = limit;
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void PackTexturesPlacesEachReadableTextureOnce()
        {
            var red = new Texture2D(4, 4, TextureFormat.RGB24, false);
            red.SetPixels(Enumerable.Repeat(Color.red, 16).ToArray());
            var blue = new Texture2D(2, 6, TextureFormat.RGB24, false);
            blue.SetPixels(Enumerable.Repeat(Color.blue, 12).ToArray());
            var sealedOne = new Texture2D(2, 2);
            sealedOne.Apply(false, true);
            var atlas = new Texture2D(1, 1);
            Rect[] rects = atlas.PackTextures(new[] { red, sealedOne, blue, red }, 2);
            Assert.IsTrue(TexturePlayer.Logged("Texture atlas needs textures to have Readable flag set!"));
            Assert.AreEqual(4, rects.Length);
            Assert.AreEqual(new Rect(0, 0, 0, 0), rects[1], "the unreadable texture has no cell");
            Assert.AreEqual(rects[0], rects[3]);
            Assert.AreEqual(TextureFormat.ARGB32, atlas.format);
            Assert.AreEqual(Color.red,
                            atlas.GetPixelBilinear(rects[0].x + rects[0].width / 2, rects[0].y + rects[0].height / 2));
            Assert.AreEqual(Color.blue,
                            atlas.GetPixelBilinear(rects[2].x + rects[2].width / 2, rects[2].y + rects[2].height / 2));
            Assert.AreEqual(4f / atlas.width, rects[0].width, 1e-6f);

            // The atlas grows from the texture's area one side at a time until it holds it; a
            // texture listed three times takes one cell, and one wider than the limit is halved.
            var wide = new Texture2D(150, 1, TextureFormat.Alpha8, false);
            Assert.IsNotNull(atlas.PackTextures(new[] { wide, wide, wide }, 0));
            Assert.AreEqual(256, atlas.width);
            Assert.AreEqual(256, atlas.height);
            rects = atlas.PackTextures(new[] { wide }, 0, 128);
            Assert.AreEqual(128, atlas.width);
            Assert.AreEqual(75f / 128f, rects[0].width, 1e-6f);
            atlas.PackTextures(new[] { red }, 0, 64, true);
            Assert.Throws<ZiruzException>(() => atlas.GetPixel(0, 0), "the atlas was made unreadable");
            foreach (Texture2D texture in new[] { red, blue, sealedOne, atlas, wide })
                Object.DestroyImmediate(texture);
        }

        [Test]
        public void ADestroyedTextureRaisesNullReference()
        {
            var texture = new Texture2D(2, 2);
            Object.DestroyImmediate(texture);
            var members = new TestDelegate[] {
                () =>
                { int unused = texture.width; },
                () =>
                { Vector2 unused = texture.texelSize; },
                () => texture.filterMode = FilterMode.Point,
                () => texture.GetPixel(0, 0),
                () => texture.LoadImage(new byte[0]),
                () => texture.Resize(2, 2, TextureFormat.RGB24, false),
            };
            foreach (TestDelegate member in members)
                Assert.Throws<NullReferenceException>(member);
        }
    }
}
