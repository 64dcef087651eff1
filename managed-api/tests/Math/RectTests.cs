using NUnit.Framework;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class RectTests
    {
        static void AssertRect(float x, float y, float width, float height, Rect r)
        {
            Assert.AreEqual(new[] { x, y, width, height }, new[] { r.x, r.y, r.width, r.height });
        }

        // Half-open on both axes.
        [TestCase(0F, 0F, true)]
        [TestCase(9.999F, 5F, true)]
        [TestCase(10F, 5F, false)]
        [TestCase(5F, 10F, false)]
        [TestCase(-0.001F, 5F, false)]
        [TestCase(5F, -0.001F, false)]
        [TestCase(float.NaN, 5F, false)]
        [TestCase(5F, float.NaN, false)]
        public void Contains(float px, float py, bool expected)
        {
            var r = new Rect(0F, 0F, 10F, 10F);
            Assert.AreEqual(expected, r.Contains(new Vector2(px, py)));
            Assert.AreEqual(expected, r.Contains(new Vector3(px, py, 1e9F)), "z is ignored");
        }

        [TestCase(0F, 0F, 0F, 10F)]
        [TestCase(10F, 0F, -5F, 10F)]
        [TestCase(0F, 0F, 10F, float.NaN)]
        public void EmptyOrNegativeRectsContainNothing(float x, float y, float width, float height)
        {
            var r = new Rect(x, y, width, height);
            for (float px = -10F; px <= 20F; px += 0.5F)
                Assert.IsFalse(r.Contains(new Vector2(px, 5F)), "x " + px);
        }

        [Test]
        public void EdgesKeepTheOppositeEdge()
        {
            var r = new Rect(0F, 0F, 10F, 10F);
            r.xMin = 2F;
            AssertRect(2F, 0F, 8F, 10F, r);
            r.xMax = 4F;
            AssertRect(2F, 0F, 2F, 10F, r);
            r.yMin = -3F;
            AssertRect(2F, -3F, 2F, 13F, r);
            r.yMax = 1F;
            AssertRect(2F, -3F, 2F, 4F, r);
            Assert.AreEqual(4F, r.xMax);
            Assert.AreEqual(1F, r.yMax);
            Assert.AreEqual(2F, r.left);
            Assert.AreEqual(-3F, r.top);
            Assert.AreEqual(4F, r.right);
            Assert.AreEqual(1F, r.bottom);
        }

        [Test]
        public void Centre()
        {
            var r = new Rect(5F, 5F, 4F, 2F);
            Assert.IsTrue(r.center.Equals(new Vector2(7F, 6F)));
            r.center = Vector2.zero;
            AssertRect(-2F, -1F, 4F, 2F, r);
            // Summed in double and rounded once: 1 + 2^-24 would be lost if the half were added as a float first.
            var fine = new Rect(16777216F, 0F, 1F, 0F);
            Assert.AreEqual((float)(16777216.0 + 0.5), fine.center.x);
        }

        [Test]
        public void Construction()
        {
            AssertRect(1F, 2F, 3F, 6F, Rect.MinMaxRect(1F, 2F, 4F, 8F));
            AssertRect(4F, 2F, -3F, 6F, Rect.MinMaxRect(4F, 2F, 1F, 8F));
            var source = new Rect(1F, 2F, 3F, 4F);
            AssertRect(1F, 2F, 3F, 4F, new Rect(source));
            source.Set(5F, 6F, 7F, 8F);
            AssertRect(5F, 6F, 7F, 8F, source);
            source.x = -1F;
            source.width = 2F;
            AssertRect(-1F, 6F, 2F, 8F, source);
        }

        [Test]
        public void EqualityIsExact()
        {
            Assert.IsFalse(new Rect(0F, 0F, 1F, 1F) == new Rect(0F, 0F, 1F, 1.0000001F));
            Assert.IsTrue(new Rect(0F, 0F, 1F, 1F) != new Rect(0F, 0F, 1F, 1.0000001F));
            Assert.IsTrue(new Rect(0F, 0F, 1F, 1F) == new Rect(0F, -0F, 1F, 1F));
            var nan = new Rect(0F, float.NaN, 1F, 1F);
            Assert.IsFalse(nan == new Rect(0F, float.NaN, 1F, 1F));
            Assert.IsTrue(nan != new Rect(0F, float.NaN, 1F, 1F));
            Assert.IsTrue(nan.Equals(new Rect(0F, float.NaN, 1F, 1F)));
            Assert.IsFalse(nan.Equals(new Vector4(0F, float.NaN, 1F, 1F)));
            var r = new Rect(1.5F, -2.25F, 3.125F, -7F);
            int expected = FloatCases.Bits(1.5F) ^ (FloatCases.Bits(3.125F) << 2) ^ (FloatCases.Bits(-2.25F) >> 2) ^
                           (FloatCases.Bits(-7F) >> 1);
            Assert.AreEqual(expected, r.GetHashCode());
        }
    }
}
