using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class Vector3Tests
    {
        static Vector3[] Generated(int count, int seed)
        {
            float[] v = FloatCases.Mixed(count * 3, seed);
            var result = new Vector3[count];
            for (int i = 0; i < count; ++i)
                result[i] = new Vector3(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
            return result;
        }

        static double DotD(Vector3 a, Vector3 b) { return (double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z; }

        [Test]
        public void ArithmeticRoundsOncePerExpression()
        {
            Vector3[] v = Generated(200, 3);
            int mismatches = 0;
            for (int i = 0; i + 1 < v.Length; ++i)
            {
                Vector3 a = v[i], b = v[i + 1];
                Vector3 cross = Vector3.Cross(a, b);
                if (Vector3.Dot(a, b) != (float)DotD(a, b) || a.sqrMagnitude != (float)DotD(a, a) ||
                    a.magnitude != (float)Math.Sqrt((float)DotD(a, a)) ||
                    cross.x != (float)((double)a.y * b.z - (double)a.z * b.y) ||
                    cross.z != (float)((double)a.x * b.y - (double)a.y * b.x))
                    ++mismatches;
            }
            Assert.AreEqual(0, mismatches);
        }

        [Test]
        public void IndexerReachesTheComponents()
        {
            var v = new Vector3(1F, 2F, 3F);
            for (int i = 0; i < 3; ++i)
            {
                Assert.AreEqual(i + 1F, v[i]);
                v[i] = -i;
            }
            Assert.AreEqual(new Vector3(0F, -1F, -2F), v);
            Assert.AreEqual(0F, new Vector3(4F, 5F).z);
        }

        [TestCase(3)]
        [TestCase(-1)]
        [TestCase(int.MinValue)]
        public void BadIndexRaises(int index)
        {
            var v = Vector3.one;
            var e = Assert.Throws<IndexOutOfRangeException>(() =>
                                                            { float unused = v[index]; });
            Assert.AreEqual("Invalid Vector3 index!", e.Message);
            Assert.Throws<IndexOutOfRangeException>(() => v[index] = 1F);
        }

        [TestCase(0F, 0F, 0F, 0F)]
        [TestCase(1e-05F, 0F, 0F, 0F)]
        [TestCase(float.NaN, 1F, 0F, 0F)]
        [TestCase(2e-05F, 0F, 0F, 1F)]
        [TestCase(0F, -3F, 4F, 0F)]
        public void NormalizeBelowTheThresholdGivesZero(float x, float y, float z, float expectedX)
        {
            var v = new Vector3(x, y, z);
            Vector3 n = v.normalized;
            Assert.AreEqual(expectedX, n.x);
            Assert.IsTrue(n.Equals(Vector3.Normalize(v)));
            Assert.AreEqual(x, v.x, "normalized leaves the vector");
            v.Normalize();
            Assert.IsTrue(v.Equals(n));
            if (y == -3F)
                Assert.IsTrue(n.Equals(new Vector3(0F, -0.6F, 0.8F)));
        }

        // == is tolerant: the squared difference must stay below 9.99999944e-11 (not the float nearest 1e-10).
        [TestCase(1e-06F, true, false)]
        [TestCase(1e-05F, false, true)]
        [TestCase(9.9999e-06F, true, false)]
        [TestCase(float.NaN, false, false)]
        public void EqualityIsTolerant(float difference, bool equal, bool unequal)
        {
            Vector3 offset = new Vector3(difference, 0F, 0F);
            Assert.AreEqual(equal, offset == Vector3.zero);
            Assert.AreEqual(unequal, offset != Vector3.zero);
            Assert.AreEqual(equal, new Vector2(difference, 0F) == Vector2.zero);
            Assert.AreEqual(unequal, new Vector2(difference, 0F) != Vector2.zero);
            Assert.AreEqual(equal, new Vector4(0F, 0F, 0F, difference) == Vector4.zero);
            Assert.AreEqual(unequal, new Vector4(0F, 0F, 0F, difference) != Vector4.zero);
        }

        [Test]
        public void EqualsIsExactAndNaNEqualsNaN()
        {
            Assert.IsTrue(new Vector3(float.NaN, 1F, 2F).Equals(new Vector3(float.NaN, 1F, 2F)));
            Assert.IsTrue(new Vector3(0F, 0F, 0F).Equals(new Vector3(-0F, 0F, 0F)));
            Assert.IsFalse(new Vector3(1F, 2F, 3F).Equals(new Vector3(1F, 2F, 3.0000002F)));
            Assert.IsFalse(Vector3.zero.Equals(null));
            Assert.IsFalse(Vector3.zero.Equals(Vector2.zero));
        }

        [Test]
        public void HashMixesTheComponentBits()
        {
            var v = new Vector3(1.5F, -2.25F, 1e-3F);
            int expected = FloatCases.Bits(1.5F) ^ (FloatCases.Bits(-2.25F) << 2) ^ (FloatCases.Bits(1e-3F) >> 2);
            Assert.AreEqual(expected, v.GetHashCode());
        }

        [Test]
        public void Constants()
        {
            Vector3[] constants = { Vector3.zero, Vector3.one,  Vector3.forward, Vector3.back, Vector3.up,
                                    Vector3.down, Vector3.left, Vector3.right,   Vector3.fwd };
            float[,] expected = { { 0, 0, 0 },  { 1, 1, 1 },  { 0, 0, 1 }, { 0, 0, -1 }, { 0, 1, 0 },
                                  { 0, -1, 0 }, { -1, 0, 0 }, { 1, 0, 0 }, { 0, 0, 1 } };
            for (int i = 0; i < constants.Length; ++i)
            {
                var v = new Vector3(expected[i, 0], expected[i, 1], expected[i, 2]);
                Assert.IsTrue(constants[i].Equals(v), "#" + i);
            }
        }

        [Test]
        public void LerpClampsItsParameter()
        {
            var from = new Vector3(1F, 2F, 3F);
            var to = new Vector3(-5F, 0.1F, 7F);
            Assert.IsTrue(Vector3.Lerp(from, to, 2F).Equals(Vector3.Lerp(from, to, 1F)));
            Assert.IsTrue(Vector3.Lerp(from, to, -1F).Equals(from));
            Assert.IsTrue(Vector3.Lerp(from, to, 0.5F).Equals(new Vector3(-2F, 1.05F, 5F)));
        }

        [Test]
        public void MoveTowardsLandsOnTheTarget()
        {
            var current = new Vector3(1F, 1F, 1F);
            var target = new Vector3(1.1F, 4.3F, -2F);
            float distance = (target - current).magnitude;
            Assert.IsTrue(Vector3.MoveTowards(current, target, distance).Equals(target));
            Assert.IsTrue(Vector3.MoveTowards(current, target, distance * 2F).Equals(target));
            Assert.IsTrue(Vector3.MoveTowards(target, target, 0F).Equals(target));
            Vector3 step = Vector3.MoveTowards(Vector3.zero, new Vector3(0F, 0F, 10F), 3F);
            Assert.IsTrue(step.Equals(new Vector3(0F, 0F, 3F)));
            Vector3 away = Vector3.MoveTowards(Vector3.zero, new Vector3(0F, 0F, 10F), -3F);
            Assert.IsTrue(away.Equals(new Vector3(0F, 0F, -3F)));
            Assert.IsNaN(Vector3.MoveTowards(Vector3.zero, Vector3.one, float.NaN).x);
        }

        [Test]
        public void AnglesAndDistances()
        {
            Assert.AreEqual(90F, Vector3.Angle(Vector3.zero, Vector3.up));
            Assert.AreEqual(90F, Vector3.Angle(Vector3.right, Vector3.up));
            Assert.AreEqual(180F, Vector3.Angle(Vector3.right, Vector3.left), 1e-4F);
            Assert.AreEqual(0F, Vector3.Angle(new Vector3(2F, 0F, 0F), new Vector3(0.5F, 0F, 0F)));
            Assert.AreEqual((float)(Math.PI / 2.0), Vector3.AngleBetween(Vector3.right, Vector3.forward), 1e-7F);
            Assert.AreEqual(5F, Vector3.Distance(new Vector3(1F, 1F, 1F), new Vector3(4F, 5F, 1F)));
            Assert.AreEqual(5F, Vector3.Magnitude(new Vector3(3F, 0F, 4F)));
            Assert.AreEqual(25F, Vector3.SqrMagnitude(new Vector3(3F, 0F, 4F)));
        }

        [Test]
        public void ClampMagnitude()
        {
            Vector3 clamped = Vector3.ClampMagnitude(new Vector3(3F, 4F, 0F), 2F);
            Assert.AreEqual(1.2F, clamped.x, 1e-6F);
            Assert.AreEqual(1.6F, clamped.y, 1e-6F);
            Assert.IsTrue(Vector3.ClampMagnitude(new Vector3(3F, 4F, 0F), 5F).Equals(new Vector3(3F, 4F, 0F)));
            Assert.IsTrue(Vector3.ClampMagnitude(new Vector3(3F, 4F, 0F), float.NaN).Equals(new Vector3(3F, 4F, 0F)));
        }

        [Test]
        public void ProjectExcludeAndReflect()
        {
            Assert.IsTrue(Vector3.Project(new Vector3(1F, 2F, 3F), Vector3.zero).Equals(Vector3.zero));
            Vector3 projected = Vector3.Project(new Vector3(1F, 2F, 3F), new Vector3(0F, 2F, 0F));
            Assert.IsTrue(projected.Equals(new Vector3(0F, 2F, 0F)));
            var n = new Vector3(0.3F, -1.7F, 2.2F);
            Vector3 excluded = Vector3.Exclude(n, new Vector3(4F, 1F, -3F));
            Assert.AreEqual(0F, Vector3.Dot(excluded, n), 1e-5F);
            Assert.IsTrue(Vector3.Reflect(new Vector3(1F, -1F, 0F), Vector3.up).Equals(new Vector3(1F, 1F, 0F)));
        }

        [Test]
        public void ScaleMinMaxAndOperators()
        {
            var a = new Vector3(1F, -2F, 3F);
            var b = new Vector3(-4F, 5F, 0.5F);
            Assert.IsTrue(Vector3.Scale(a, b).Equals(new Vector3(-4F, -10F, 1.5F)));
            Vector3 c = a;
            c.Scale(b);
            Assert.IsTrue(c.Equals(Vector3.Scale(a, b)));
            Assert.IsTrue(Vector3.Min(a, b).Equals(new Vector3(-4F, -2F, 0.5F)));
            Assert.IsTrue(Vector3.Max(a, b).Equals(new Vector3(1F, 5F, 3F)));
            Assert.IsTrue((a + b).Equals(new Vector3(-3F, 3F, 3.5F)));
            Assert.IsTrue((a - b).Equals(new Vector3(5F, -7F, 2.5F)));
            Assert.IsTrue((-a).Equals(new Vector3(-1F, 2F, -3F)));
            Assert.IsTrue((a * 2F).Equals(2F * a));
            Assert.IsTrue((new Vector3(1F, -3F, 6F) / 3F).Equals(new Vector3(1F / 3F, -1F, 2F)));
            c.Set(7F, 8F, 9F);
            Assert.IsTrue(c.Equals(new Vector3(7F, 8F, 9F)));
        }

        [Test]
        public void SmoothDampWithoutTimeStays()
        {
            var velocity = new Vector3(1F, 2F, 3F);
            var current = new Vector3(1F, 1F, 1F);
            Vector3 result = Vector3.SmoothDamp(current, new Vector3(5F, 5F, 5F), ref velocity, 0.3F, 100F, 0F);
            Assert.IsTrue(result == current);
            Assert.IsTrue(velocity.Equals(new Vector3(1F, 2F, 3F)));

            Vector3 atMinimum = Vector3.zero, atZero = Vector3.zero;
            Assert.IsTrue(Vector3.SmoothDamp(Vector3.zero, Vector3.one, ref atMinimum, 0.0001F, 1e6F, 1e-5F)
                              .Equals(Vector3.SmoothDamp(Vector3.zero, Vector3.one, ref atZero, 0F, 1e6F, 1e-5F)));
            Assert.IsTrue(atMinimum.Equals(atZero));
        }

        [Test]
        public void SmoothDampConvergesAndStopsAtTheGoal()
        {
            var velocity = Vector3.zero;
            var position = Vector3.zero;
            var goal = new Vector3(3F, -4F, 12F);
            for (int frame = 0; frame < 600 && !position.Equals(goal); ++frame)
                position = Vector3.SmoothDamp(position, goal, ref velocity, 0.25F, 20F, 1F / 60F);
            Assert.IsTrue(position == goal);
            Vector3 capped = Vector3.zero;
            Vector3 moved = Vector3.SmoothDamp(Vector3.zero, goal, ref capped, 0.25F, 1F, 0.1F);
            Assert.That(moved.magnitude < 0.1F, "maxSpeed caps the step: " + moved.magnitude);
        }

        [Test]
        public void TextForms()
        {
            var v = new Vector3(1F, 2.25F, -3F);
            Assert.AreEqual(String.Format("({0:F1}, {1:F1}, {2:F1})", 1F, 2.25F, -3F), v.ToString());
            Assert.AreEqual(String.Format("({0}, {1}, {2})", 1F.ToString("F3"), 2.25F.ToString("F3"),
                                          (-3F).ToString("F3")),
                            v.ToString("F3"));
        }
    }
}
