using System;
using System.Globalization;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class ColorTests
    {
        [Test]
        public void NamedColours()
        {
            Color[] named = { Color.red,  Color.green,   Color.blue, Color.white, Color.black,
                              Color.cyan, Color.magenta, Color.gray, Color.grey,  Color.clear };
            float[,] expected = { { 1, 0, 0, 1 },          { 0, 1, 0, 1 }, { 0, 0, 1, 1 }, { 1, 1, 1, 1 },
                                  { 0, 0, 0, 1 },          { 0, 1, 1, 1 }, { 1, 0, 1, 1 }, { 0.5F, 0.5F, 0.5F, 1 },
                                  { 0.5F, 0.5F, 0.5F, 1 }, { 0, 0, 0, 0 } };
            for (int i = 0; i < named.Length; ++i)
            {
                var c = new Color(expected[i, 0], expected[i, 1], expected[i, 2], expected[i, 3]);
                Assert.IsTrue(named[i].Equals(c), "#" + i);
            }
            Color yellow = Color.yellow;
            Assert.AreEqual(1F, yellow.r);
            Assert.AreEqual(0x3F6BEBEC, FloatCases.Bits(yellow.g));
            Assert.AreEqual(0x3C808081, FloatCases.Bits(yellow.b));
            Assert.AreEqual(1F, yellow.a);
            Assert.AreEqual(1F, new Color(0.2F, 0.3F, 0.4F).a);
        }

        [Test]
        public void ArithmeticScalesAlphaToo()
        {
            Assert.IsTrue((Color.white * 0.5F).Equals(new Color(0.5F, 0.5F, 0.5F, 0.5F)));
            Assert.IsTrue((0.5F * Color.white).Equals(Color.white / 2F));
            var a = new Color(0.25F, 0.5F, 1F, 0.5F);
            var b = new Color(0.5F, 0.25F, 2F, 0.5F);
            Assert.IsTrue((a + b).Equals(new Color(0.75F, 0.75F, 3F, 1F)));
            Assert.IsTrue((a - b).Equals(new Color(-0.25F, 0.25F, -1F, 0F)));
            Assert.IsTrue((a * b).Equals(new Color(0.125F, 0.125F, 2F, 0.25F)));
            Assert.IsTrue(Color.Lerp(Color.black, Color.white, 2F).Equals(Color.white));
            Assert.IsTrue(Color.Lerp(Color.black, Color.white, -1F).Equals(Color.black));
            Assert.IsTrue(Color.Lerp(Color.clear, Color.white, 0.25F).Equals(new Color(0.25F, 0.25F, 0.25F, 0.25F)));
        }

        [Test]
        public void GrayscaleWeights()
        {
            Assert.AreEqual(1F, Color.white.grayscale, 1e-6F);
            Assert.AreEqual(0x3E991687, FloatCases.Bits(Color.red.grayscale));
            Assert.AreEqual(0x3F1645A2, FloatCases.Bits(Color.green.grayscale));
            Assert.AreEqual(0x3DE978D5, FloatCases.Bits(Color.blue.grayscale));
            Assert.AreEqual(0F, new Color(0F, 0F, 0F, 1F).grayscale);
        }

        [Test]
        public void EqualityGoesThroughVector4()
        {
            Assert.IsTrue(Color.red == new Color(0.9999999F, 0F, 0F, 1F));
            Assert.IsFalse(Color.red.Equals(new Color(0.9999999F, 0F, 0F, 1F)));
            Assert.IsTrue(Color.red != new Color(0.99F, 0F, 0F, 1F));
            Assert.IsTrue(new Color(float.NaN, 0F, 0F, 1F).Equals(new Color(float.NaN, 0F, 0F, 1F)));
            Assert.IsFalse(new Color(float.NaN, 0F, 0F, 1F) != Color.red);
            Assert.IsFalse(Color.red.Equals(new Vector4(1F, 0F, 0F, 1F)));
            var c = new Color(0.1F, 0.2F, 0.3F, 0.4F);
            Assert.AreEqual(new Vector4(0.1F, 0.2F, 0.3F, 0.4F).GetHashCode(), c.GetHashCode());
            Vector4 v = c;
            Color back = new Vector4(2F, -1F, 0F, 5F);
            Assert.IsTrue(v.Equals(new Vector4(0.1F, 0.2F, 0.3F, 0.4F)));
            Assert.IsTrue(back.Equals(new Color(2F, -1F, 0F, 5F)), "nothing is clamped");
        }

        [TestCase(4)]
        [TestCase(-1)]
        public void BadIndexRaisesWithTheVector3Text(int index)
        {
            var c = new Color(1F, 2F, 3F, 4F);
            var e = Assert.Throws<IndexOutOfRangeException>(() =>
                                                            { float unused = c[index]; });
            Assert.AreEqual(Assert
                                .Throws<IndexOutOfRangeException>(() =>
                                                                  { float unused = Vector3.zero[3]; })
                                .Message,
                            e.Message);
            Assert.Throws<IndexOutOfRangeException>(() => c[index] = 0F);
            c[2] = 0.5F;
            Assert.AreEqual(0.5F, c.b);
            Assert.AreEqual(4F, c[3]);
        }

        // The text kit reads a colour tag as a five-character opener, four comma-separated numbers and ')'.
        [Test]
        public void TextFormParsesBackAsAColourTag()
        {
            Color[] colours = { Color.red, Color.yellow, Color.white, new Color(0.25F, 0.5F, 0.75F, 0.125F) };
            foreach (Color c in colours)
            {
                foreach (string text in new[] { c.ToString(), c.ToString("F6") })
                {
                    Assert.AreEqual(')', text[text.Length - 1], text);
                    string[] parts = text.Substring(5, text.Length - 6).Split(',');
                    Assert.AreEqual(4, parts.Length, text);
                    for (int i = 0; i < 4; ++i)
                        Assert.AreEqual(c[i], float.Parse(parts[i], CultureInfo.CurrentCulture), 0.001F, text);
                    Assert.AreEqual(c.ToString().Substring(0, 5), text.Substring(0, 5));
                }
            }
        }
    }
}
