using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    // The matrix members that the engine computes: inversion, transposition, the identity test and constructors.
    [TestFixture]
    public class Matrix4x4NativeTests
    {
        public static readonly object[] TrsCases = {
            new object[] { new Vector3(0F, 0F, 0F), new Vector3(0F, 0F, 0F), new Vector3(1F, 1F, 1F) },
            new object[] { new Vector3(1F, -2F, 3F), new Vector3(10F, 20F, 30F), new Vector3(2F, 0.5F, 3F) },
            new object[] { new Vector3(-100F, 5F, 0.25F), new Vector3(-80F, 190F, 45F), new Vector3(-1F, 1F, 4F) },
            new object[] { new Vector3(7F, 8F, 9F), new Vector3(0F, 90F, 0F), new Vector3(0.01F, 100F, 1F) },
        };

        static Matrix4x4 Trs(object[] c)
        {
            return Matrix4x4.TRS((Vector3)c[0], Quaternion.Euler((Vector3)c[1]), (Vector3)c[2]);
        }

        static readonly Vector3[] Points = { Vector3.zero, new Vector3(1F, 0F, 0F), new Vector3(-3F, 2F, 0.5F),
                                             new Vector3(10F, -20F, 30F) };

        // Scale first, then the rotation, then the translation.
        [TestCaseSource(nameof(TrsCases))]
        public void TrsScalesRotatesThenTranslates(Vector3 pos, Vector3 euler, Vector3 scale)
        {
            Quaternion q = Quaternion.Euler(euler);
            Matrix4x4 m = Matrix4x4.TRS(pos, q, scale);
            foreach (Vector3 p in Points)
            {
                double[] turned = FloatCases.Rotate(q, new double[] { p.x * (double)scale.x, p.y * (double)scale.y,
                                                                      p.z * (double)scale.z });
                double[] expected = { turned[0] + pos.x, turned[1] + pos.y, turned[2] + pos.z };
                FloatCases.AreNear(expected, m.MultiplyPoint3x4(p), 1e-5 * (1 + p.magnitude * scale.magnitude),
                                   p.ToString());
            }
            Assert.IsTrue(m.GetRow(3).Equals(new Vector4(0F, 0F, 0F, 1F)), "bottom row");
            Assert.IsTrue(m.GetColumn(3).Equals(new Vector4(pos.x, pos.y, pos.z, 1F)), "translation column");
        }

        static void AreNearIdentity(Matrix4x4 m, double tolerance, string label)
        {
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    Assert.AreEqual(r == c ? 1.0 : 0.0, m[r, c], tolerance, label + " [" + r + ", " + c + "]");
        }

        static Matrix4x4 General(int seed)
        {
            float[] v = FloatCases.Mixed(16, seed);
            Matrix4x4 m = Matrix4x4.identity;
            for (int i = 0; i < 16; ++i)
                m[i] = m[i] * 4F + Math.Max(-1F, Math.Min(1F, v[i]));
            return m;
        }

        [Test]
        public void InverseUndoesTheMatrixFromEitherSide()
        {
            var matrices = new Matrix4x4[TrsCases.Length + 4];
            for (int i = 0; i < TrsCases.Length; ++i)
                matrices[i] = Trs((object[])TrsCases[i]);
            for (int i = 0; i < 4; ++i)
                matrices[TrsCases.Length + i] = General(20 + i);
            Matrix4x4 projective = Matrix4x4.Perspective(60F, 1.5F, 0.5F, 50F);
            matrices[matrices.Length - 1] = projective;
            for (int i = 0; i < matrices.Length; ++i)
            {
                Matrix4x4 m = matrices[i], inverse = m.inverse;
                Assert.IsTrue(inverse.Equals(Matrix4x4.Inverse(m)), "#" + i + " property and static");
                AreNearIdentity(m * inverse, 1e-4, "#" + i + " M M'");
                AreNearIdentity(inverse * m, 1e-4, "#" + i + " M' M");
                Matrix4x4 self = m;
                Assert.IsTrue(Matrix4x4.Invert(self, out self), "#" + i + " invertible");
                Assert.IsTrue(self.Equals(inverse), "#" + i + " inverted in place");
            }
        }

        [Test]
        public void SingularMatricesInvertToZero()
        {
            Matrix4x4 repeatedRow = General(3);
            repeatedRow.SetRow(2, repeatedRow.GetRow(0));
            Matrix4x4[] singular = { Matrix4x4.zero, Matrix4x4.Scale(new Vector3(1F, 0F, 1F)), repeatedRow };
            for (int i = 0; i < singular.Length; ++i)
            {
                Assert.IsTrue(singular[i].inverse.Equals(Matrix4x4.zero), "#" + i + " inverse");
                Matrix4x4 dest = Matrix4x4.identity;
                Assert.IsFalse(Matrix4x4.Invert(singular[i], out dest), "#" + i);
                Assert.IsTrue(dest.Equals(Matrix4x4.zero), "#" + i + " dest cleared");
            }
        }

        [Test]
        public void TransposeSwapsRowsAndColumnsBitForBit()
        {
            Matrix4x4 m = General(8);
            m.m13 = float.NaN;
            Matrix4x4 t = m.transpose;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    Assert.AreEqual(FloatCases.Bits(m[c, r]), FloatCases.Bits(t[r, c]), r + ", " + c);
            Assert.IsTrue(Matrix4x4.Transpose(t).Equals(m));
        }

        public static readonly object[] IdentityCases = {
            new object[] { -1, 0F, true },        new object[] { 9, 0.000009F, true },
            new object[] { 9, -0.000009F, true }, new object[] { 9, 0.00002F, false },
            new object[] { 15, 0.00002F, false }, new object[] { 0, -0.5F, false },
            new object[] { 4, float.NaN, false }, new object[] { 15, -1F, false },
        };

        // Element index (−1 for none) and what is added to the identity there.
        [TestCaseSource(nameof(IdentityCases))]
        public void IsIdentityToleratesLessThanTheVectorEpsilon(int index, float offset, bool expected)
        {
            Matrix4x4 m = Matrix4x4.identity;
            if (index >= 0)
                m[index] += offset;
            Assert.AreEqual(expected, m.isIdentity);
        }

        static readonly float[][] OrthoCases = { new[] { -1F, 1F, -1F, 1F, 0.1F, 100F },
                                                 new[] { 0F, 800F, 0F, 600F, -1F, 1F },
                                                 new[] { -3F, 5F, 2F, 7F, 1F, 20F } };

        // The box maps onto the cube from −1 to 1, looking down −z.
        [Test]
        public void OrthoMapsTheBoxOntoTheUnitCube()
        {
            foreach (float[] c in OrthoCases)
            {
                double l = c[0], r = c[1], b = c[2], t = c[3], n = c[4], f = c[5];
                Matrix4x4 m = Matrix4x4.Ortho(c[0], c[1], c[2], c[3], c[4], c[5]);
                double[,] expected = { { 2 / (r - l), 0, 0, -(l + r) / (r - l) },
                                       { 0, 2 / (t - b), 0, -(b + t) / (t - b) },
                                       { 0, 0, -2 / (f - n), -(n + f) / (f - n) },
                                       { 0, 0, 0, 1 } };
                for (int row = 0; row < 4; ++row)
                    for (int col = 0; col < 4; ++col)
                        Assert.AreEqual(expected[row, col], m[row, col], 1e-6 * (1 + Math.Abs(expected[row, col])),
                                        row + ", " + col);
                FloatCases.AreNear(new double[] { -1, -1, -1 }, m.MultiplyPoint(new Vector3(c[0], c[2], -c[4])), 1e-5,
                                   "near corner");
                FloatCases.AreNear(new double[] { 1, 1, 1 }, m.MultiplyPoint(new Vector3(c[1], c[3], -c[5])), 1e-5,
                                   "far corner");
            }
        }

        static readonly float[][] PerspectiveCases = { new[] { 60F, 16F / 9F, 0.3F, 1000F }, new[] { 90F, 1F, 1F, 10F },
                                                       new[] { 10F, 0.5F, 0.01F, 5F } };

        // The frustum maps onto the cube: the near plane to z = −1, the far plane to z = 1, the edges to ±1.
        [Test]
        public void PerspectiveMapsTheFrustumOntoTheUnitCube()
        {
            foreach (float[] c in PerspectiveCases)
            {
                double cot = 1 / Math.Tan(c[0] * Math.PI / 360), n = c[2], f = c[3];
                Matrix4x4 m = Matrix4x4.Perspective(c[0], c[1], c[2], c[3]);
                double[,] expected = { { cot / c[1], 0, 0, 0 },
                                       { 0, cot, 0, 0 },
                                       { 0, 0, (n + f) / (n - f), 2 * n * f / (n - f) },
                                       { 0, 0, -1, 0 } };
                for (int row = 0; row < 4; ++row)
                    for (int col = 0; col < 4; ++col)
                        Assert.AreEqual(expected[row, col], m[row, col], 1e-5 * (1 + Math.Abs(expected[row, col])),
                                        c[0] + " " + row + ", " + col);
                float edgeY = (float)(n / cot), edgeX = (float)(n / cot * c[1]);
                FloatCases.AreNear(new double[] { 1, 1, -1 }, m.MultiplyPoint(new Vector3(edgeX, edgeY, -c[2])), 1e-4,
                                   c[0] + " near corner");
                Assert.AreEqual(1.0, m.MultiplyPoint(new Vector3(0F, 0F, -c[3])).z, 1e-4, c[0] + " far plane");
            }
        }
    }
}
