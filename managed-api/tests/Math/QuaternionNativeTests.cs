using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    // The members that the engine's quaternion kernels compute, in single precision.
    [TestFixture]
    public class QuaternionNativeTests
    {
        const double Tolerance = 2e-6;

        static double[] Product(double[] a, double[] b)
        {
            return new[] { a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
                           a[3] * b[1] + a[1] * b[3] + a[2] * b[0] - a[0] * b[2],
                           a[3] * b[2] + a[2] * b[3] + a[0] * b[1] - a[1] * b[0],
                           a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2] };
        }

        static double[] About(int axis, double degrees)
        {
            var q = new double[] { 0, 0, 0, Math.Cos(degrees * Math.PI / 360) };
            q[axis] = Math.Sin(degrees * Math.PI / 360);
            return q;
        }

        static void AreNear(double[] expected, Quaternion actual, double tolerance, string label)
        {
            for (int i = 0; i < 4; ++i)
                Assert.AreEqual(expected[i], actual[i], tolerance, label + " [" + i + "]");
        }

        // The angle in degrees of the rotation that takes a to b, blind to the sign of either; through atan2,
        // which stays accurate near 0 where acos of the dot product would not.
        static double RotationAngle(Quaternion a, Quaternion b)
        {
            double[] r = Product(new double[] { -a.x, -a.y, -a.z, a.w }, new double[] { b.x, b.y, b.z, b.w });
            return 2 * Math.Atan2(Math.Sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), Math.Abs(r[3])) * 180 / Math.PI;
        }

        static readonly Vector3[] EulerCases = {
            new Vector3(0F, 0F, 0F),      new Vector3(10F, 20F, 30F), new Vector3(45F, 170F, 270F),
            new Vector3(300F, 90F, 10F),  new Vector3(5F, 359F, 1F),  new Vector3(80F, 200F, 120F),
            new Vector3(-120F, 30F, 60F), new Vector3(90F, 40F, 0F),
        };

        // z is applied first, then x, then y.
        [Test]
        public void EulerIsTheProductAboutYThenXThenZ()
        {
            foreach (Vector3 e in EulerCases)
            {
                double[] expected = Product(Product(About(1, e.y), About(0, e.x)), About(2, e.z));
                AreNear(expected, Quaternion.Euler(e), Tolerance, e.ToString());
                AreNear(expected, Quaternion.Euler(e.x, e.y, e.z), Tolerance, e.ToString());
            }
            double[] turned = FloatCases.Rotate(Quaternion.Euler(0F, 90F, 0F), new double[] { 0, 0, 1 });
            var right = new Vector3((float)turned[0], (float)turned[1], (float)turned[2]);
            FloatCases.AreNear(new double[] { 1, 0, 0 }, right, Tolerance, "y turns forward to right");
        }

        [Test]
        public void EulerAnglesComeBackAsTheSameRotation()
        {
            foreach (Vector3 e in EulerCases)
            {
                Quaternion q = Quaternion.Euler(e);
                Vector3 back = q.eulerAngles;
                Assert.Less(RotationAngle(q, Quaternion.Euler(back)), 0.01, e.ToString());
                // Away from the poles of x the angles themselves come back, up to whole turns.
                if (Math.Abs(Mathf.DeltaAngle(0F, e.x)) < 85F)
                    for (int i = 0; i < 3; ++i)
                        Assert.AreEqual(0F, Mathf.DeltaAngle(back[i], e[i]), 0.01F, e + " [" + i + "]");
            }
        }

        public static readonly object[] AxisCases = {
            new object[] { 90F, new Vector3(0F, 1F, 0F) },    new object[] { 30F, new Vector3(1F, 2F, 3F) },
            new object[] { -200F, new Vector3(0F, 0F, -5F) }, new object[] { 720F, new Vector3(1F, 1F, 0F) },
            new object[] { 0F, new Vector3(1F, 0F, 0F) },     new object[] { 45F, new Vector3(1e-4F, 0F, 0F) },
            new object[] { 45F, new Vector3(0F, 0F, 0F) },    new object[] { 45F, new Vector3(0F, 9e-7F, 0F) },
        };

        [TestCaseSource(nameof(AxisCases))]
        public void AngleAxisTurnsAboutTheAxisOfAnyLength(float degrees, Vector3 axis)
        {
            double length = Math.Sqrt((double)axis.x * axis.x + (double)axis.y * axis.y + (double)axis.z * axis.z);
            double h = degrees * Math.PI / 360, s = Math.Sin(h) / length;
            double[] expected =
                length > 1e-6 ? new[] { axis.x * s, axis.y * s, axis.z * s, Math.Cos(h) } : new double[] { 0, 0, 0, 1 };
            AreNear(expected, Quaternion.AngleAxis(degrees, axis), Tolerance, "degrees");
            AreNear(expected, Quaternion.AxisAngle(axis, degrees * Mathf.Deg2Rad), Tolerance, "radians");
        }

        [Test]
        public void ToAngleAxisInvertsAngleAxis()
        {
            float[] angles = { 1F, 45F, 90F, 179F, 270F, 359F };
            Vector3[] axes = { new Vector3(0F, 1F, 0F), new Vector3(1F, -2F, 0.5F), new Vector3(0F, 0F, -3F) };
            foreach (float degrees in angles)
                foreach (Vector3 axis in axes)
                {
                    float angle;
                    Vector3 back;
                    Quaternion.AngleAxis(degrees, axis).ToAngleAxis(out angle, out back);
                    Assert.AreEqual(degrees, angle, 0.01, degrees + " " + axis);
                    // sqrt(1 - w²) loses digits for small angles in single precision.
                    FloatCases.AreNear(FloatCases.Unit(FloatCases.Of(axis)), back, 1e-3, degrees + " " + axis);
                }
        }

        // Both are normalised first: the length of q does not change the answer.
        [Test]
        public void ToAngleAxisOfIdentityAndOfUnnormalisedQuaternions()
        {
            float angle;
            Vector3 axis;
            new Quaternion(0F, 0F, 0F, 2F).ToAngleAxis(out angle, out axis);
            Assert.AreEqual(0F, angle);
            Assert.AreEqual(1.0, axis.magnitude, 1e-6);
            new Quaternion(0F, 2F, 0F, 0F).ToAngleAxis(out angle, out axis);
            Assert.AreEqual(180F, angle, 1e-4);
            FloatCases.AreNear(new double[] { 0, 1, 0 }, axis, Tolerance, "half turn");
        }

        public static readonly object[] LookCases = {
            new object[] { new Vector3(0F, 0F, 1F), Vector3.up },
            new object[] { new Vector3(1F, 0F, 0F), Vector3.up },
            new object[] { new Vector3(1F, 2F, 3F), Vector3.up },
            new object[] { new Vector3(0F, 0F, -1F), Vector3.up },
            new object[] { new Vector3(3F, 0F, 0F), Vector3.forward },
            new object[] { new Vector3(0F, -2F, 0.5F), Vector3.up },
            new object[] { new Vector3(-4F, 1F, 2F), new Vector3(1F, 1F, 1F) },
        };

        // Forward lands on the direction, and up stays in the plane of forward and the hint, on its side.
        [TestCaseSource(nameof(LookCases))]
        public void LookRotationLooksAlongForwardWithUpTowardsTheHint(Vector3 forward, Vector3 upwards)
        {
            Quaternion q = Quaternion.LookRotation(forward, upwards);
            Assert.AreEqual(1.0, Math.Sqrt(Quaternion.Dot(q, q)), 1e-5, "unit");
            FloatCases.AreNear(FloatCases.Unit(FloatCases.Of(forward)), q * Vector3.forward, 1e-5, "forward");
            Vector3 up = q * Vector3.up;
            Assert.AreEqual(0.0, Vector3.Dot(up, Vector3.Cross(forward, upwards).normalized), 1e-5, "in the plane");
            Assert.Greater(Vector3.Dot(up, upwards), 0F, "towards the hint");
        }

        [Test]
        public void LookRotationWithoutUsableHintOrDirection()
        {
            Quaternion along = Quaternion.LookRotation(new Vector3(0F, 5F, 0F));
            FloatCases.AreNear(new double[] { 0, 1, 0 }, along* Vector3.forward, 1e-5, "forward along the hint");
            Vector3[] zeros = { Vector3.zero, new Vector3(1e-6F, 0F, 0F) };
            foreach (Vector3 forward in zeros)
                Assert.IsTrue(Quaternion.LookRotation(forward).Equals(Quaternion.identity), forward.ToString());
        }

        static readonly Quaternion[] SlerpEnds = {
            Quaternion.identity,
            Quaternion.AngleAxis(120F, Vector3.up),
            Quaternion.Euler(10F, 20F, 30F),
            Quaternion.Euler(-40F, 100F, 5F),
            Quaternion.AngleAxis(300F, new Vector3(1F, 1F, 0F)),
        };

        // On the great arc: the rotation from the start is t times the whole, and the rest is the remainder.
        [Test]
        public void SlerpFollowsTheShorterArcAndClampsT()
        {
            float[] ts = { -1F, 0F, 0.25F, 0.5F, 0.9F, 1F, 2F };
            for (int i = 0; i + 1 < SlerpEnds.Length; ++i)
            {
                Quaternion a = SlerpEnds[i], b = SlerpEnds[i + 1];
                double whole = RotationAngle(a, b);
                foreach (float t in ts)
                {
                    Quaternion r = Quaternion.Slerp(a, b, t);
                    double clamped = Math.Min(1, Math.Max(0, t));
                    string label = i + " t " + t;
                    Assert.AreEqual(1.0, Math.Sqrt(Quaternion.Dot(r, r)), 1e-5, label);
                    Assert.AreEqual(clamped * whole, RotationAngle(a, r), 0.02, label);
                    Assert.AreEqual((1 - clamped) * whole, RotationAngle(r, b), 0.02, label);
                    Assert.Less(RotationAngle(r, Quaternion.Slerp(a, new Quaternion(-b.x, -b.y, -b.z, -b.w), t)), 0.01,
                                label + " same for -b");
                }
                Quaternion beyond = Quaternion.UnclampedSlerp(a, b, 2F);
                Assert.AreEqual(Math.Min(2 * whole, 360 - 2 * whole), RotationAngle(a, beyond), 0.02, i + " unclamped");
            }
        }

        [Test]
        public void LerpIsTheNormalisedBlendOnTheShorterSide()
        {
            float[] ts = { -1F, 0F, 0.3F, 0.5F, 1F, 3F };
            for (int i = 0; i + 1 < SlerpEnds.Length; ++i)
            {
                Quaternion a = SlerpEnds[i], b = SlerpEnds[i + 1];
                double side = Quaternion.Dot(a, b) < 0F ? -1 : 1;
                foreach (float t in ts)
                {
                    double c = Math.Min(1, Math.Max(0, t));
                    var blend = new double[4];
                    for (int k = 0; k < 4; ++k)
                        blend[k] = a[k] + (side * b[k] - a[k]) * c;
                    double length = Math.Sqrt(blend[0] * blend[0] + blend[1] * blend[1] + blend[2] * blend[2] +
                                              blend[3] * blend[3]);
                    for (int k = 0; k < 4; ++k)
                        blend[k] /= length;
                    AreNear(blend, Quaternion.Lerp(a, b, t), Tolerance, i + " t " + t);
                }
            }
        }

        [Test]
        public void InverseIsTheConjugateAndUndoesTheRotation()
        {
            var p = new Vector3(1.5F, -2F, 7F);
            foreach (Quaternion q in SlerpEnds)
            {
                Quaternion inverse = Quaternion.Inverse(q);
                Assert.IsTrue(inverse.Equals(new Quaternion(-q.x, -q.y, -q.z, q.w)), q.ToString());
                AreNear(new double[] { 0, 0, 0, 1 }, q* inverse, Tolerance, q + " q q'");
                FloatCases.AreNear(FloatCases.Of(p), inverse * (q * p), 1e-5 * p.magnitude, q + " round trip");
            }
            Quaternion longer = new Quaternion(0F, 2F, 0F, 2F);
            Assert.IsTrue(Quaternion.Inverse(longer).Equals(new Quaternion(0F, -2F, 0F, 2F)), "not divided by length");
        }

        public static readonly object[] FromToCases = {
            new object[] { new Vector3(1F, 0F, 0F), new Vector3(0F, 1F, 0F) },
            new object[] { new Vector3(1F, 2F, 3F), new Vector3(-2F, 0.5F, 4F) },
            new object[] { new Vector3(0F, 0F, 2F), new Vector3(0F, 0F, 5F) },
            new object[] { new Vector3(1F, 0F, 0F), new Vector3(-1F, 0F, 0F) },
            new object[] { new Vector3(0F, 3F, 0F), new Vector3(0F, -1F, 0F) },
            new object[] { new Vector3(1F, 1F, 1F), new Vector3(-1F, -1F, -0.8F) },
        };

        // The shortest turn: it takes from onto to, by exactly the angle between them.
        [TestCaseSource(nameof(FromToCases))]
        public void FromToRotationIsTheShortestTurn(Vector3 from, Vector3 to)
        {
            Quaternion q = Quaternion.FromToRotation(from, to);
            FloatCases.AreNear(FloatCases.Unit(FloatCases.Of(to)), q * from.normalized, 1e-4, "onto");
            double between = Math.Acos(Math.Max(-1, Math.Min(1, Vector3.Dot(from.normalized, to.normalized))));
            Assert.AreEqual(between * 180 / Math.PI, RotationAngle(Quaternion.identity, q), 0.02, "angle");
        }

        [Test]
        public void FromToRotationOfAShortDirectionIsTheIdentity()
        {
            Vector3[] shorts = { Vector3.zero, new Vector3(0F, 5e-6F, 0F) };
            foreach (Vector3 s in shorts)
            {
                Assert.IsTrue(Quaternion.FromToRotation(s, Vector3.up).Equals(Quaternion.identity), "from " + s);
                Assert.IsTrue(Quaternion.FromToRotation(Vector3.right, s).Equals(Quaternion.identity), "to " + s);
            }
        }
    }
}
