using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class Vector4Tests
    {
        [TestCase(4)]
        [TestCase(-1)]
        public void BadIndexRaises(int index)
        {
            var v = new Vector4(1F, 2F, 3F, 4F);
            var e = Assert.Throws<IndexOutOfRangeException>(() =>
                                                            { float unused = v[index]; });
            Assert.AreEqual("Invalid Vector4 index!", e.Message);
            Assert.Throws<IndexOutOfRangeException>(() => v[index] = 0F);
            for (int i = 0; i < 4; ++i)
                Assert.AreEqual(i + 1F, v[i]);
        }

        [TestCase(0.000001F, 0F)]
        [TestCase(0.001F, 1F)]
        [TestCase(float.NaN, 0F)]
        public void NormalizeBelowTheThresholdGivesZero(float x, float expected)
        {
            var v = new Vector4(x, 0F, 0F, 0F);
            Assert.IsTrue(Vector4.Normalize(v).Equals(new Vector4(expected, 0F, 0F, 0F)));
            Assert.IsTrue(v.normalized.Equals(Vector4.Normalize(v)));
            v.Normalize();
            Assert.IsTrue(v.Equals(new Vector4(expected, 0F, 0F, 0F)));
        }

        [Test]
        public void Conversions()
        {
            Vector4 fromVector3 = new Vector3(1F, 2F, 3F);
            Assert.IsTrue(fromVector3.Equals(new Vector4(1F, 2F, 3F, 0F)));
            Vector2 toVector2 = new Vector4(1F, 2F, 3F, 4F);
            Assert.IsTrue(toVector2.Equals(new Vector2(1F, 2F)));
            Vector3 toVector3 = new Vector4(1F, 2F, 3F, 4F);
            Assert.IsTrue(toVector3.Equals(new Vector3(1F, 2F, 3F)));
            Vector4 fromVector2 = new Vector2(5F, 6F);
            Assert.IsTrue(fromVector2.Equals(new Vector4(5F, 6F)));
            Assert.IsTrue(new Vector4(5F, 6F, 7F).Equals(new Vector4(5F, 6F, 7F, 0F)));
        }

        [Test]
        public void Measures()
        {
            var a = new Vector4(1F, 2F, 2F, 4F);
            Assert.AreEqual(25F, Vector4.Dot(a, a));
            Assert.AreEqual(5F, a.magnitude);
            Assert.AreEqual(5F, Vector4.Magnitude(a));
            Assert.AreEqual(25F, a.sqrMagnitude);
            Assert.AreEqual(25F, a.SqrMagnitude());
            Assert.AreEqual(25F, Vector4.SqrMagnitude(a));
            Assert.AreEqual(5F, Vector4.Distance(a, Vector4.zero));
            Assert.IsTrue(Vector4.Project(a, new Vector4(0F, 0F, 0F, 2F)).Equals(new Vector4(0F, 0F, 0F, 4F)));
        }

        [Test]
        public void InterpolationAndComponentWiseMembers()
        {
            var from = new Vector4(1F, 2F, 3F, 4F);
            var to = new Vector4(5F, 2F, -1F, 0F);
            Assert.IsTrue(Vector4.Lerp(from, to, 0.25F).Equals(new Vector4(2F, 2F, 2F, 3F)));
            Assert.IsTrue(Vector4.Lerp(from, to, 7F).Equals(to));
            Assert.IsTrue(Vector4.MoveTowards(from, to, 100F).Equals(to));
            Vector4 step = Vector4.MoveTowards(Vector4.zero, new Vector4(0F, 0F, 0F, 8F), 2F);
            Assert.IsTrue(step.Equals(new Vector4(0F, 0F, 0F, 2F)));
            Assert.IsTrue(Vector4.Scale(from, to).Equals(new Vector4(5F, 4F, -3F, 0F)));
            Vector4 scaled = from;
            scaled.Scale(to);
            Assert.IsTrue(scaled.Equals(Vector4.Scale(from, to)));
            Assert.IsTrue(Vector4.Min(from, to).Equals(new Vector4(1F, 2F, -1F, 0F)));
            Assert.IsTrue(Vector4.Max(from, to).Equals(new Vector4(5F, 2F, 3F, 4F)));
            Assert.IsTrue((from + to).Equals(new Vector4(6F, 4F, 2F, 4F)));
            Assert.IsTrue((from - to).Equals(new Vector4(-4F, 0F, 4F, 4F)));
            Assert.IsTrue((-from).Equals(from * -1F));
            Assert.IsTrue((2F * from).Equals(from / 0.5F));
            Assert.IsTrue(Vector4.one.Equals(new Vector4(1F, 1F, 1F, 1F)));
            scaled.Set(9F, 8F, 7F, 6F);
            Assert.IsTrue(scaled.Equals(new Vector4(9F, 8F, 7F, 6F)));
        }

        [Test]
        public void HashAndEquals()
        {
            var v = new Vector4(1.5F, -2.25F, 3.125F, -7F);
            int expected = FloatCases.Bits(1.5F) ^ (FloatCases.Bits(-2.25F) << 2) ^ (FloatCases.Bits(3.125F) >> 2) ^
                           (FloatCases.Bits(-7F) >> 1);
            Assert.AreEqual(expected, v.GetHashCode());
            Assert.IsTrue(new Vector4(0F, float.NaN, 0F, 0F).Equals(new Vector4(0F, float.NaN, 0F, 0F)));
            Assert.IsFalse(v.Equals(new Vector4(1.5F, -2.25F, 3.125F, -7.0000005F)));
            Assert.IsTrue(v == new Vector4(1.5F, -2.25F, 3.125F, -7.0000005F));
            Assert.IsFalse(v.Equals((object) new Quaternion(1.5F, -2.25F, 3.125F, -7F)));
        }
    }
}
