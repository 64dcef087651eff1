using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Graphics
{
    [TestFixture]
    public class CubemapTests
    {
        [Test]
        public void EachFaceKeepsItsOwnPixels()
        {
            var cubemap = new Cubemap(4, TextureFormat.RGBA32, true);
            Assert.AreEqual(TextureFormat.RGBA32, cubemap.format);
            Assert.AreEqual(4, cubemap.width);
            for (int face = 0; face < 6; ++face)
            {
                Color[] colors = new Color[16];
                for (int i = 0; i < colors.Length; ++i)
                    colors[i] = new Color(face / 5f, 0, 1, 1);
                cubemap.SetPixels(colors, (CubemapFace)face);
            }
            cubemap.SetPixel(CubemapFace.NegativeY, 1, 2, Color.green);
            cubemap.Apply();
            for (int face = 0; face < 6; ++face)
            {
                Color[] read = cubemap.GetPixels((CubemapFace)face);
                Assert.AreEqual(16, read.Length);
                Assert.AreEqual(face / 5f, read[0].r, 0.01f, "face " + face);
            }
            Assert.AreEqual(Color.green, cubemap.GetPixel(CubemapFace.NegativeY, 1, 2));
            Assert.AreEqual(Color.green, cubemap.GetPixels(CubemapFace.NegativeY)[2 * 4 + 1]);
            // Level 1 of each face is 2 x 2, rebuilt by Apply.
            Assert.AreEqual(4, cubemap.GetPixels(CubemapFace.PositiveZ, 1).Length);
            Assert.AreEqual(0.8f, cubemap.GetPixels(CubemapFace.PositiveZ, 1)[0].r, 0.01f);
            Object.DestroyImmediate(cubemap);
        }

        [Test]
        public void AFaceOutsideTheSixIsLogged()
        {
            var cubemap = new Cubemap(2, TextureFormat.RGB24, false);
            Assert.AreEqual(Color.white, cubemap.GetPixel((CubemapFace)6, 0, 0));
            Assert.IsTrue(TexturePlayer.Logged("GetPixel called on an undefined image (valid values are 0 - 5"));
            cubemap.SetPixel((CubemapFace)7, 0, 0, Color.red);
            Assert.IsTrue(TexturePlayer.Logged("SetPixel called on an undefined image (valid values are 0 - 5"));
            Object.DestroyImmediate(cubemap);
        }
    }
}
