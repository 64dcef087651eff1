using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class Vector2Tests
    {
        [TestCase(2)]
        [TestCase(-1)]
        public void BadIndexRaises(int index)
        {
            var v = new Vector2(1F, 2F);
            var e = Assert.Throws<IndexOutOfRangeException>(() =>
                                                            { float unused = v[index]; });
            Assert.AreEqual("Invalid Vector2 index!", e.Message);
            Assert.Throws<IndexOutOfRangeException>(() => v[index] = 0F);
            v[0] = 5F;
            v[1] = 6F;
            Assert.AreEqual(5F, v.x);
            Assert.AreEqual(6F, v[1]);
        }

        [Test]
        public void ConvertsToAndFromVector3()
        {
            var v = new Vector2(1.5F, -2F);
            Vector3 wide = v;
            Assert.IsTrue(wide.Equals(new Vector3(1.5F, -2F, 0F)));
            Vector2 back = wide;
            Assert.IsTrue(back.Equals(v));
            Vector2 dropped = new Vector3(1F, 2F, 3F);
            Assert.IsTrue(dropped.Equals(new Vector2(1F, 2F)));
        }

        [Test]
        public void LengthsAndNormalize()
        {
            var v = new Vector2(3F, -4F);
            Assert.AreEqual(5F, v.magnitude);
            Assert.AreEqual(25F, v.sqrMagnitude);
            Assert.AreEqual(25F, v.SqrMagnitude());
            Assert.AreEqual(25F, Vector2.SqrMagnitude(v));
            Assert.IsTrue(v.normalized.Equals(new Vector2(0.6F, -0.8F)));
            Assert.IsTrue(v.Equals(new Vector2(3F, -4F)), "normalized leaves the vector");
            var tiny = new Vector2(1e-05F, 0F);
            tiny.Normalize();
            Assert.IsTrue(tiny.Equals(Vector2.zero));
            var nan = new Vector2(float.NaN, 0F);
            Assert.IsTrue(nan.normalized.Equals(Vector2.zero));
            Assert.AreEqual(5F, Vector2.Distance(new Vector2(1F, 1F), new Vector2(4F, 5F)));
            Assert.AreEqual(90F, Vector2.Angle(Vector2.zero, Vector2.right));
            Assert.AreEqual(90F, Vector2.Angle(Vector2.up, Vector2.right));
            Assert.AreEqual(-11F, Vector2.Dot(new Vector2(1F, 2F), new Vector2(-3F, -4F)));
        }

        [Test]
        public void InterpolationAndClamping()
        {
            var from = new Vector2(1F, 2F);
            var to = new Vector2(3F, -2F);
            Assert.IsTrue(Vector2.Lerp(from, to, 2F).Equals(to));
            Assert.IsTrue(Vector2.Lerp(from, to, -1F).Equals(from));
            Assert.IsTrue(Vector2.Lerp(from, to, 0.5F).Equals(new Vector2(2F, 0F)));
            float distance = (to - from).magnitude;
            Assert.IsTrue(Vector2.MoveTowards(from, to, distance).Equals(to));
            Assert.IsTrue(Vector2.MoveTowards(Vector2.zero, new Vector2(0F, 10F), 4F).Equals(new Vector2(0F, 4F)));
            Vector2 clamped = Vector2.ClampMagnitude(new Vector2(3F, 4F), 2F);
            Assert.AreEqual(1.2F, clamped.x, 1e-6F);
            Assert.AreEqual(1.6F, clamped.y, 1e-6F);
            Assert.IsTrue(Vector2.ClampMagnitude(new Vector2(3F, 4F), 5F).Equals(new Vector2(3F, 4F)));
        }

        [Test]
        public void ComponentWiseMembers()
        {
            var a = new Vector2(1F, -2F);
            var b = new Vector2(-4F, 5F);
            Assert.IsTrue(Vector2.Scale(a, b).Equals(new Vector2(-4F, -10F)));
            a.Scale(b);
            Assert.IsTrue(a.Equals(new Vector2(-4F, -10F)));
            a.Set(1F, -2F);
            Assert.IsTrue(Vector2.Min(a, b).Equals(new Vector2(-4F, -2F)));
            Assert.IsTrue(Vector2.Max(a, b).Equals(new Vector2(1F, 5F)));
            Assert.IsTrue((a + b - b).Equals(a));
            Assert.IsTrue((-a).Equals(new Vector2(-1F, 2F)));
            Assert.IsTrue((a * 3F).Equals(3F * a));
            Assert.IsTrue((a / 2F).Equals(new Vector2(0.5F, -1F)));
            Assert.AreEqual(FloatCases.Bits(1.5F) ^ (FloatCases.Bits(-2.5F) << 2),
                            new Vector2(1.5F, -2.5F).GetHashCode());
            Assert.IsTrue(new Vector2(float.NaN, 1F).Equals(new Vector2(float.NaN, 1F)));
            Assert.IsFalse(Vector2.zero.Equals(Vector3.zero));
            Vector2[] constants = { Vector2.zero, Vector2.one, Vector2.up, Vector2.right };
            float[] xs = { 0F, 1F, 0F, 1F }, ys = { 0F, 1F, 1F, 0F };
            for (int i = 0; i < constants.Length; ++i)
                Assert.IsTrue(constants[i].Equals(new Vector2(xs[i], ys[i])), "#" + i);
        }
    }
}
