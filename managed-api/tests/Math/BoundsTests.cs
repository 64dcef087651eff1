using NUnit.Framework;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class BoundsTests
    {
        [Test]
        public void CentreAndExtents()
        {
            var c = new Vector3(1F, -2F, 3F);
            var b = new Bounds(c, new Vector3(2F, 4F, 6F));
            Assert.IsTrue(b.extents.Equals(new Vector3(1F, 2F, 3F)));
            Assert.IsTrue(b.size.Equals(new Vector3(2F, 4F, 6F)));
            Assert.IsTrue(b.min.Equals(c - new Vector3(1F, 2F, 3F)));
            Assert.IsTrue(b.max.Equals(c + new Vector3(1F, 2F, 3F)));
            b.size = new Vector3(10F, 10F, 10F);
            Assert.IsTrue(b.extents.Equals(new Vector3(5F, 5F, 5F)));
            b.center = Vector3.zero;
            b.extents = Vector3.one;
            Assert.IsTrue(b.min.Equals(-Vector3.one));
        }

        [Test]
        public void MinAndMaxSettersAreNotCorrected()
        {
            var b = new Bounds(Vector3.zero, new Vector3(2F, 2F, 2F));
            b.min = new Vector3(3F, 0F, 0F);
            Assert.IsTrue(b.extents.Equals(new Vector3(-1F, 0.5F, 0.5F)));
            Assert.IsTrue(b.max.Equals(Vector3.one));
            b.max = new Vector3(5F, 5F, 5F);
            Assert.IsTrue(b.min.Equals(new Vector3(3F, 0F, 0F)));
            Assert.IsTrue(b.max.Equals(new Vector3(5F, 5F, 5F)));
        }

        [Test]
        public void EncapsulateAndExpand()
        {
            var b = new Bounds(Vector3.zero, new Vector3(2F, 2F, 2F));
            b.Encapsulate(new Vector3(0.5F, -0.5F, 0F));
            Assert.IsTrue(b.Equals(new Bounds(Vector3.zero, new Vector3(2F, 2F, 2F))));
            b.Encapsulate(new Bounds(new Vector3(2F, 0F, 0F), new Vector3(2F, 2F, 2F)));
            Assert.IsTrue(b.min.Equals(-Vector3.one));
            Assert.IsTrue(b.max.Equals(new Vector3(3F, 1F, 1F)), "a box touching one face grows along that axis");
            b.Encapsulate(new Vector3(0F, 0F, -5F));
            Assert.IsTrue(b.min.Equals(new Vector3(-1F, -1F, -5F)));
            var e = new Bounds(Vector3.zero, new Vector3(2F, 2F, 2F));
            e.Expand(2F);
            Assert.IsTrue(e.size.Equals(new Vector3(4F, 4F, 4F)));
            e.Expand(new Vector3(2F, 0F, -2F));
            Assert.IsTrue(e.extents.Equals(new Vector3(3F, 2F, 1F)));
        }

        // The second box is the unit box at the given centre; the first spans -1 to 1.
        [TestCase(2F, 0F, 0F, true)]
        [TestCase(2F, 2F, 0F, true)]
        [TestCase(2F, 2F, 2F, true)]
        [TestCase(2.001F, 0F, 0F, false)]
        [TestCase(0F, -2.5F, 0F, false)]
        [TestCase(0F, 0F, 0F, true)]
        [TestCase(float.NaN, 0F, 0F, false)]
        public void IntersectsIncludesTouching(float x, float y, float z, bool expected)
        {
            var a = new Bounds(Vector3.zero, new Vector3(2F, 2F, 2F));
            var b = new Bounds(new Vector3(x, y, z), new Vector3(2F, 2F, 2F));
            Assert.AreEqual(expected, a.Intersects(b));
            Assert.AreEqual(expected, b.Intersects(a));
        }

        [Test]
        public void EqualityHashAndText()
        {
            var a = new Bounds(new Vector3(1F, 2F, 3F), new Vector3(4F, 5F, 6F));
            var near = new Bounds(new Vector3(1F, 2F, 3.000001F), new Vector3(4F, 5F, 6F));
            Assert.IsTrue(a == near);
            Assert.IsFalse(a != near);
            Assert.IsFalse(a.Equals(near));
            Assert.IsTrue(a != new Bounds(new Vector3(1F, 2F, 3F), new Vector3(4F, 5F, 6.1F)));
            Assert.IsFalse(a.Equals(new Vector3(1F, 2F, 3F)));
            Assert.AreEqual(a.center.GetHashCode() ^ (a.extents.GetHashCode() << 2), a.GetHashCode());
            StringAssert.Contains(a.center.ToString(), a.ToString());
            StringAssert.Contains(a.extents.ToString("F3"), a.ToString("F3"));
        }
    }
}
