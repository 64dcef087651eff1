using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class QuaternionTests
    {
        static Quaternion[] Generated(int count, int seed)
        {
            float[] v = FloatCases.Mixed(count * 4, seed);
            var result = new Quaternion[count];
            for (int i = 0; i < count; ++i)
                result[i] = new Quaternion(v[4 * i], v[4 * i + 1], v[4 * i + 2], v[4 * i + 3]);
            return result;
        }

        static Quaternion Unit(Quaternion q)
        {
            double length = Math.Sqrt((double)q.x * q.x + (double)q.y * q.y + (double)q.z * q.z + (double)q.w * q.w);
            return new Quaternion((float)(q.x / length), (float)(q.y / length), (float)(q.z / length),
                                  (float)(q.w / length));
        }

        [Test]
        public void ProductRoundsEachComponentOnce()
        {
            Quaternion[] q = Generated(100, 5);
            int mismatches = 0;
            for (int i = 0; i + 1 < q.Length; ++i)
            {
                Quaternion a = q[i], b = q[i + 1], p = a * b;
                double x = (double)a.w * b.x + (double)a.x * b.w + (double)a.y * b.z - (double)a.z * b.y;
                double y = (double)a.w * b.y + (double)a.y * b.w + (double)a.z * b.x - (double)a.x * b.z;
                double z = (double)a.w * b.z + (double)a.z * b.w + (double)a.x * b.y - (double)a.y * b.x;
                double w = (double)a.w * b.w - (double)a.x * b.x - (double)a.y * b.y - (double)a.z * b.z;
                if (p.x != (float)x || p.y != (float)y || p.z != (float)z || p.w != (float)w)
                    ++mismatches;
            }
            Assert.AreEqual(0, mismatches);
        }

        // Against q p q* in double precision; the float path rounds its temporaries, so within rounding.
        [Test]
        public void RotatesPointsAsTheSandwichProduct()
        {
            Quaternion[] q = Generated(50, 9);
            float[] p = FloatCases.Mixed(150, 10);
            for (int i = 0; i < q.Length; ++i)
            {
                Quaternion u = Unit(q[i]);
                var point = new Vector3(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
                Vector3 rotated = u * point;
                double qx = u.x, qy = u.y, qz = u.z, qw = u.w;
                // t = 2 (q.xyz × p); p' = p + w t + q.xyz × t
                double tx = 2 * (qy * point.z - qz * point.y), ty = 2 * (qz * point.x - qx * point.z),
                       tz = 2 * (qx * point.y - qy * point.x);
                double ex = point.x + qw * tx + (qy * tz - qz * ty);
                double ey = point.y + qw * ty + (qz * tx - qx * tz);
                double ez = point.z + qw * tz + (qx * ty - qy * tx);
                double tolerance = 1e-5 * Math.Max(1.0, point.magnitude);
                Assert.AreEqual(ex, rotated.x, tolerance, "#" + i);
                Assert.AreEqual(ey, rotated.y, tolerance, "#" + i);
                Assert.AreEqual(ez, rotated.z, tolerance, "#" + i);
            }
        }

        [Test]
        public void IdentityLeavesThingsExactly()
        {
            Quaternion q = new Quaternion(0.1F, -0.7F, 0.3F, 0.5F);
            Assert.IsTrue((Quaternion.identity * Quaternion.identity).Equals(Quaternion.identity));
            Assert.IsTrue((Quaternion.identity * q).Equals(q));
            Assert.IsTrue((q * Quaternion.identity).Equals(q));
            var p = new Vector3(1.1F, -2.3F, 1e4F);
            Assert.IsTrue((Quaternion.identity * p).Equals(p));
        }

        [Test]
        public void AngleAndEquality()
        {
            Quaternion q = Unit(new Quaternion(0.2F, 0.4F, -0.1F, 0.8F));
            var minus = new Quaternion(-q.x, -q.y, -q.z, -q.w);
            Assert.AreEqual(0F, Quaternion.Angle(Quaternion.identity, Quaternion.identity));
            Assert.AreEqual(0F, Quaternion.Angle(q, minus), "the same rotation");
            Assert.IsFalse(q == minus);
            Assert.IsTrue(q != minus);
            Assert.IsTrue(q == Unit(new Quaternion(q.x + 1e-4F, q.y, q.z, q.w)));
            Assert.AreEqual(0F, Quaternion.Angle(new Quaternion(0F, 0F, 0F, 1.5F), Quaternion.identity),
                            "a dot above 1 is clamped");
            // A half turn about y against the identity: dot 0.
            var halfTurn = new Quaternion(0F, 1F, 0F, 0F);
            Assert.AreEqual(180F, Quaternion.Angle(Quaternion.identity, halfTurn), 1e-4F);
            var nan = new Quaternion(float.NaN, 0F, 0F, 1F);
            Assert.IsFalse(nan == Quaternion.identity);
            Assert.IsFalse(nan != Quaternion.identity);
            Assert.AreEqual(1F, Quaternion.Dot(new Quaternion(1F, 2F, 3F, 4F), new Quaternion(0.5F, -0.5F, 0.5F, 0F)));
        }

        // 0.999999 is the float 0.999998987.
        [TestCase(0.999999F, false)]
        [TestCase(0.99999905F, true)]
        public void EqualityThreshold(float w, bool equal)
        {
            var q = new Quaternion(0F, 0F, 0F, w);
            Assert.AreEqual(equal, q == Quaternion.identity);
            Assert.AreEqual(!equal, q != Quaternion.identity);
        }

        [TestCase(4)]
        [TestCase(-1)]
        public void BadIndexRaises(int index)
        {
            var q = new Quaternion(1F, 2F, 3F, 4F);
            var e = Assert.Throws<IndexOutOfRangeException>(() =>
                                                            { float unused = q[index]; });
            Assert.AreEqual("Invalid Quaternion index!", e.Message);
            Assert.Throws<IndexOutOfRangeException>(() => q[index] = 0F);
            q[3] = 9F;
            Assert.AreEqual(9F, q.w);
            Assert.AreEqual(1F, q[0]);
        }

        [Test]
        public void HashEqualsAndText()
        {
            var q = new Quaternion(1.5F, -2.25F, 3.125F, -7F);
            int expected = FloatCases.Bits(1.5F) ^ (FloatCases.Bits(-2.25F) << 2) ^ (FloatCases.Bits(3.125F) >> 2) ^
                           (FloatCases.Bits(-7F) >> 1);
            Assert.AreEqual(expected, q.GetHashCode());
            Assert.IsTrue(new Quaternion(float.NaN, 0F, 0F, 1F).Equals(new Quaternion(float.NaN, 0F, 0F, 1F)));
            Assert.IsFalse(q.Equals(new Vector4(1.5F, -2.25F, 3.125F, -7F)));
            Assert.IsFalse(q.Equals(null));
            q.Set(0F, 0F, 0F, 1F);
            Assert.IsTrue(q.Equals(Quaternion.identity));
            Assert.AreEqual(String.Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", 0F, 0F, 0F, 1F), q.ToString());
            Assert.AreEqual(String.Format("({0}, {1}, {2}, {3})", "0.00", "0.00", "0.00", 1F.ToString("F2")),
                            q.ToString("F2"));
        }
    }
}
