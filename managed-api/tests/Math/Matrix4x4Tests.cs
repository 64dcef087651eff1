using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class Matrix4x4Tests
    {
        static Matrix4x4 Generated(int seed)
        {
            float[] v = FloatCases.Mixed(16, seed);
            var m = new Matrix4x4();
            for (int i = 0; i < 16; ++i)
                m[i] = v[i];
            return m;
        }

        [Test]
        public void IndicesAreColumnMajor()
        {
            var m = new Matrix4x4();
            for (int i = 0; i < 16; ++i)
                m[i] = i;
            Assert.AreEqual(9F, m[1, 2]);
            Assert.AreEqual(9F, m.m12);
            Assert.AreEqual(12F, m.m03);
            Assert.AreEqual(3F, m.m30);
            Assert.AreEqual(4F, m[4, 0], "row 4 of column 0 is the storage index 4");
            Assert.IsTrue(m.GetColumn(1).Equals(new Vector4(4F, 5F, 6F, 7F)));
            Assert.IsTrue(m.GetRow(1).Equals(new Vector4(1F, 5F, 9F, 13F)));
            m.SetColumn(0, new Vector4(-1F, -2F, -3F, -4F));
            m.SetRow(3, new Vector4(10F, 20F, 30F, 40F));
            Assert.AreEqual(new[] { -1F, -2F, -3F, 10F, 20F, 40F }, new[] { m[0], m[1], m[2], m[3], m[7], m[15] });
        }

        [TestCase(16, 0)]
        [TestCase(-1, 0)]
        [TestCase(0, 4)]
        [TestCase(-1, -1)]
        public void BadIndexRaises(int row, int column)
        {
            var m = Matrix4x4.identity;
            var e = Assert.Throws<IndexOutOfRangeException>(() =>
                                                            { float unused = m[row, column]; });
            Assert.AreEqual("Invalid matrix index!", e.Message);
            Assert.Throws<IndexOutOfRangeException>(() => m[row + column * 4] = 0F);
        }

        [Test]
        public void ProductRoundsEachElementOnce()
        {
            int mismatches = 0;
            for (int seed = 0; seed < 20; ++seed)
            {
                Matrix4x4 a = Generated(seed), b = Generated(seed + 100), p = a * b;
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                    {
                        double sum = (double)a[r, 0] * b[0, c] + (double)a[r, 1] * b[1, c] + (double)a[r, 2] * b[2, c] +
                                     (double)a[r, 3] * b[3, c];
                        if (p[r, c] != (float)sum)
                            ++mismatches;
                    }
                Vector4 v = new Vector4(b.m00, b.m11, b.m22, b.m33), av = a *v;
                double y = (double)a.m10 * v.x + (double)a.m11 * v.y + (double)a.m12 * v.z + (double)a.m13 * v.w;
                if (av.y != (float)y)
                    ++mismatches;
            }
            Assert.AreEqual(0, mismatches);
            Matrix4x4 m = Generated(3);
            Assert.IsTrue((Matrix4x4.identity * m).Equals(m));
            Assert.IsTrue((m * Matrix4x4.identity).Equals(m));
        }

        [Test]
        public void MultiplyPointDividesByTheRoundedW()
        {
            int mismatches = 0;
            for (int seed = 0; seed < 20; ++seed)
            {
                Matrix4x4 m = Generated(seed);
                float[] p = FloatCases.Mixed(3, seed + 50);
                var v = new Vector3(p[0], p[1], p[2]);
                float s = (float)((double)m.m30 * v.x + (double)m.m31 * v.y + (double)m.m32 * v.z + m.m33);
                float w = (float)(1.0 / s);
                float x = (float)((double)m.m00 * v.x + (double)m.m01 * v.y + (double)m.m02 * v.z + m.m03);
                float z3x4 = (float)((double)m.m20 * v.x + (double)m.m21 * v.y + (double)m.m22 * v.z + m.m23);
                float yVector = (float)((double)m.m10 * v.x + (double)m.m11 * v.y + (double)m.m12 * v.z);
                if (m.MultiplyPoint(v).x != (float)((double)x * w) || m.MultiplyPoint3x4(v).z != z3x4 ||
                    m.MultiplyVector(v).y != yVector)
                    ++mismatches;
            }
            Assert.AreEqual(0, mismatches);
            Matrix4x4 projective = Matrix4x4.zero;
            projective.m00 = 1F;
            Assert.IsTrue(float.IsInfinity(projective.MultiplyPoint(Vector3.one).x), "no test for w = 0");
        }

        [Test]
        public void EqualityIsTolerantAndEqualsExact()
        {
            Matrix4x4 a = Generated(1);
            a.m21 = 0.5F;
            Matrix4x4 b = a;
            b.m21 += 0.000001F;
            Assert.IsTrue(a == b);
            Assert.IsFalse(a != b);
            Assert.IsFalse(a.Equals(b));
            b.m21 += 0.001F;
            Assert.IsFalse(a == b);
            Assert.IsTrue(a != b);
            Matrix4x4 nan = a, nanToo = a;
            nan.m33 = float.NaN;
            nanToo.m33 = float.NaN;
            Assert.IsTrue(nan.Equals(nanToo));
            Assert.IsFalse(nan == nanToo);
            Assert.IsFalse(a.Equals(a.GetColumn(0)));
            int expected = a.GetColumn(0).GetHashCode() ^ (a.GetColumn(1).GetHashCode() << 2) ^
                           (a.GetColumn(2).GetHashCode() >> 2) ^ (a.GetColumn(3).GetHashCode() >> 1);
            Assert.AreEqual(expected, a.GetHashCode());
        }

        [Test]
        public void Constants()
        {
            Matrix4x4 identity = Matrix4x4.identity, zero = Matrix4x4.zero;
            Matrix4x4 scale = Matrix4x4.Scale(new Vector3(2F, 3F, 4F));
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                {
                    Assert.AreEqual(r == c ? 1F : 0F, identity[r, c]);
                    Assert.AreEqual(0F, zero[r, c]);
                    Assert.AreEqual(r != c ? 0F : r == 3 ? 1F : r + 2F, scale[r, c]);
                }
        }

        [Test]
        public void TextLaysOutRows()
        {
            var m = new Matrix4x4();
            for (int i = 0; i < 16; ++i)
                m[i] = i;
            string[] rows = m.ToString("F0").TrimEnd('\n').Split('\n');
            Assert.AreEqual(4, rows.Length);
            Assert.AreEqual("1\t5\t9\t13", rows[1]);
            Assert.AreEqual(String.Format("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}", 3F, 7F, 11F, 15F),
                            m.ToString().Split('\n')[3]);
        }
    }
}
