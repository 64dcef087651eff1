using NUnit.Framework;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class Color32Tests
    {
        // Each channel is clamped, then truncated (not rounded) after the product with 255.
        [TestCase(1F, 255)]
        [TestCase(0.999F, 254)]
        [TestCase(0.5F, 127)]
        [TestCase(1.5F, 255)]
        [TestCase(-0.2F, 0)]
        [TestCase(float.NaN, 0)]
        [TestCase(0.0039215684F, 0)]
        [TestCase(0.0039215689F, 1)]
        public void FromColourTruncates(float channel, int expected)
        {
            Color32 c = new Color(channel, channel, 0F, channel);
            Assert.AreEqual(expected, c.r);
            Assert.AreEqual(expected, c.g);
            Assert.AreEqual(0, c.b);
            Assert.AreEqual(expected, c.a);
        }

        [Test]
        public void YellowBecomesItsBytes()
        {
            Color32 yellow = Color.yellow;
            Assert.AreEqual(new byte[] { 255, 235, 4, 255 }, new[] { yellow.r, yellow.g, yellow.b, yellow.a });
        }

        [Test]
        public void ToColourDividesBy255()
        {
            Color c = new Color32(255, 128, 0, 255);
            Assert.IsTrue(c.Equals(new Color(1F, 0.501960814F, 0F, 1F)));
            for (int value = 0; value < 256; ++value)
            {
                Color each = new Color32((byte)value, 0, 0, 0);
                Assert.AreEqual((float)(value / 255.0), each.r, "#" + value);
                Color32 back = each;
                Assert.AreEqual(value, back.r, "a byte survives the round trip, #" + value);
            }
        }

        [TestCase(0, 255, 0.5F, 127)]
        [TestCase(255, 0, 0.5F, 127)]
        [TestCase(10, 20, -1F, 10)]
        [TestCase(10, 20, 2F, 20)]
        [TestCase(200, 100, 0.25F, 175)]
        [TestCase(0, 3, 0.999F, 2)]
        public void LerpTruncates(int from, int to, float t, int expected)
        {
            var a = new Color32((byte)from, (byte)from, (byte)from, (byte)from);
            var b = new Color32((byte)to, (byte)to, (byte)to, (byte)to);
            Color32 c = Color32.Lerp(a, b, t);
            Assert.AreEqual(new byte[] { (byte)expected, (byte)expected, (byte)expected, (byte)expected },
                            new[] { c.r, c.g, c.b, c.a });
        }

        [Test]
        public void TextFormSharesTheColourTemplate()
        {
            var c = new Color32(1, 22, 133, 255);
            Assert.AreEqual("RGBA(1, 22, 133, 255)", c.ToString());
            Assert.AreEqual("RGBA(01, 16, 85, FF)", c.ToString("X2"));
            Assert.AreEqual(new Color(0F, 0F, 0F, 0F).ToString("F0").Substring(0, 5), c.ToString().Substring(0, 5));
        }
    }
}
