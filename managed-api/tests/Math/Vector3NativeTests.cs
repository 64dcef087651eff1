using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    // The members that the engine's vector kernels compute, in single precision.
    [TestFixture]
    public class Vector3NativeTests
    {
        static double Length(double[] v) { return Math.Sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

        static double Dot(double[] a, double[] b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

        // The unit direction of from turned towards to by the given angle, in their common plane.
        static double[] Turned(double[] from, double[] to, double radians)
        {
            double[] u = FloatCases.Unit(from), w = FloatCases.Unit(to);
            double cos = Dot(u, w);
            double[] side = FloatCases.Unit(new[] { w[0] - cos * u[0], w[1] - cos * u[1], w[2] - cos * u[2] });
            return new[] { u[0] * Math.Cos(radians) + side[0] * Math.Sin(radians),
                           u[1] * Math.Cos(radians) + side[1] * Math.Sin(radians),
                           u[2] * Math.Cos(radians) + side[2] * Math.Sin(radians) };
        }

        static double[] Scaled(double[] v, double s) { return new[] { v[0] * s, v[1] * s, v[2] * s }; }

        static double[] Between(double[] a, double[] b, double t)
        {
            return new[] { a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t };
        }

        public static readonly object[] SlerpCases = {
            new object[] { new Vector3(1F, 0F, 0F), new Vector3(0F, 2F, 0F), 0.5F },
            new object[] { new Vector3(1F, 2F, 3F), new Vector3(-3F, 1F, 0.5F), 0.3F },
            new object[] { new Vector3(1F, 2F, 3F), new Vector3(-3F, 1F, 0.5F), -1F },
            new object[] { new Vector3(1F, 2F, 3F), new Vector3(-3F, 1F, 0.5F), 2F },
            new object[] { new Vector3(0F, 0F, 4F), new Vector3(0F, 3F, -1F), 0.75F },
            new object[] { new Vector3(1F, 0F, 0F), new Vector3(2F, 0.00001F, 0F), 0.5F },
            new object[] { new Vector3(0F, 0F, 0F), new Vector3(0F, 1F, 0F), 0.5F },
        };

        // Turned by t of the angle and scaled to the blended length; nearly parallel or short ends blend linearly.
        [TestCaseSource(nameof(SlerpCases))]
        public void SlerpTurnsAndBlendsTheLength(Vector3 from, Vector3 to, float t)
        {
            double[] a = FloatCases.Of(from), b = FloatCases.Of(to);
            double c = Math.Min(1, Math.Max(0, t));
            double[] expected = Between(a, b, c);
            if (Length(a) >= 1e-5 && Length(b) >= 1e-5 && Dot(a, b) / (Length(a) * Length(b)) <= 0.99999)
            {
                double angle = Math.Acos(Dot(a, b) / (Length(a) * Length(b)));
                expected = Scaled(Turned(a, b, angle * c), Length(a) + (Length(b) - Length(a)) * c);
            }
            FloatCases.AreNear(expected, Vector3.Slerp(from, to, t), 1e-5, "t " + t);
        }

        [Test]
        public void SlerpOfOppositeVectorsTurnsAboutAPerpendicular()
        {
            var from = new Vector3(2F, 0F, 0F);
            Vector3 half = Vector3.Slerp(from, new Vector3(-4F, 0F, 0F), 0.5F);
            Assert.AreEqual(0.0, half.x, 1e-5, "a quarter turn from both");
            Assert.AreEqual(3.0, half.magnitude, 1e-5, "length blended");
        }

        public static readonly object[] RotateCases = {
            new object[] { new Vector3(1F, 0F, 0F), new Vector3(0F, 2F, 0F), Mathf.PI / 4, 0.25F },
            new object[] { new Vector3(1F, 0F, 0F), new Vector3(0F, 2F, 0F), 10F, 10F },
            new object[] { new Vector3(1F, 2F, 3F), new Vector3(-2F, 1F, 1F), 0.3F, 0.1F },
            new object[] { new Vector3(1F, 2F, 3F), new Vector3(-2F, 1F, 1F), 0F, 0F },
            new object[] { new Vector3(5F, 0F, 0F), new Vector3(0F, 0F, 1F), 0.5F, 100F },
        };

        // The angle moves by at most maxRadiansDelta and the length by at most maxMagnitudeDelta.
        [TestCaseSource(nameof(RotateCases))]
        public void RotateTowardsLimitsAngleAndLength(Vector3 current, Vector3 target, float maxRadians,
                                                      float maxMagnitude)
        {
            double[] a = FloatCases.Of(current), b = FloatCases.Of(target);
            double angle = Math.Acos(Dot(a, b) / (Length(a) * Length(b)));
            double lengthChange = Length(b) - Length(a);
            double length = Length(a) + Math.Sign(lengthChange) * Math.Min(Math.Abs(lengthChange), maxMagnitude);
            double[] expected = Scaled(Turned(a, b, Math.Min(angle, maxRadians)), length);
            FloatCases.AreNear(expected, Vector3.RotateTowards(current, target, maxRadians, maxMagnitude), 1e-5,
                               maxRadians + " " + maxMagnitude);
        }

        [Test]
        public void RotateTowardsMovesStraightForShortOrParallelVectors()
        {
            FloatCases.AreNear(new double[] { 1.2, 1.6, 0 },
                               Vector3.RotateTowards(Vector3.zero, new Vector3(3F, 4F, 0F), 1F, 2F), 1e-6, "from zero");
            FloatCases.AreNear(new double[] { 2, 0, 0 },
                               Vector3.RotateTowards(Vector3.right, new Vector3(5F, 0F, 0F), 1F, 1F), 1e-6, "parallel");
            FloatCases.AreNear(new double[] { 5, 0, 0 },
                               Vector3.RotateTowards(Vector3.right, new Vector3(5F, 0F, 0F), 1F, 9F), 1e-6, "reaches");
        }

        static readonly Vector3[] OrthoCases = {
            new Vector3(0F, 0F, 2F),  new Vector3(1F, 0F, 1F), new Vector3(0F, 1F, 0F), new Vector3(1F, 2F, 3F),
            new Vector3(4F, -1F, 2F), new Vector3(0F, 0F, 1F), new Vector3(0F, 0F, 0F), new Vector3(0F, 1F, 0F),
            new Vector3(1F, 0F, 0F),  new Vector3(0F, 1F, 0F), new Vector3(0F, 3F, 0F), new Vector3(1F, 1F, 1F),
            new Vector3(-2F, 5F, 1F), new Vector3(0F, 1F, 0F), new Vector3(3F, 0F, 1F),
        };

        // Each triple of the table: normal, tangent, binormal.
        [Test]
        public void OrthoNormalizeGivesAnOrthonormalFrameKeepingTheDirections()
        {
            for (int i = 0; i + 2 < OrthoCases.Length; i += 3)
            {
                Vector3 n = OrthoCases[i], t = OrthoCases[i + 1], b = OrthoCases[i + 2];
                Vector3 n2 = n, t2 = t;
                Vector3.OrthoNormalize(ref n2, ref t2);
                Vector3 n3 = n, t3 = t, b3 = b;
                Vector3.OrthoNormalize(ref n3, ref t3, ref b3);
                string label = "#" + i / 3;
                Assert.IsTrue(n2.Equals(n3) && t2.Equals(t3), label + " both forms agree on normal and tangent");
                double[] normal = n.magnitude > 1e-5F ? FloatCases.Unit(FloatCases.Of(n)) : new double[] { 1, 0, 0 };
                FloatCases.AreNear(normal, n2, 1e-6, label + " normal");
                double[] tangent = FloatCases.Of(t);
                double along = Dot(tangent, normal);
                double[] rest = new[] { tangent[0] - along * normal[0], tangent[1] - along * normal[1],
                                        tangent[2] - along * normal[2] };
                if (Length(rest) >= 1e-5)
                    FloatCases.AreNear(FloatCases.Unit(rest), t2, 1e-5, label + " tangent");
                Assert.AreEqual(1.0, t2.magnitude, 1e-5, label + " tangent unit");
                Assert.AreEqual(0.0, Vector3.Dot(n2, t2), 1e-5, label + " tangent orthogonal");
                Assert.AreEqual(1.0, b3.magnitude, 1e-5, label + " binormal unit");
                Assert.AreEqual(0.0, Vector3.Dot(n3, b3), 1e-5, label + " binormal off the normal");
                Assert.AreEqual(0.0, Vector3.Dot(t3, b3), 1e-5, label + " binormal off the tangent");
            }
        }
    }
}
