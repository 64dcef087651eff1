using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class MathfTests
    {
        [Test]
        public void ConstantsHaveTheirFloatBits()
        {
            Assert.AreEqual(0x40490FDB, FloatCases.Bits(Mathf.PI));
            Assert.AreEqual(0x3C8EFA35, FloatCases.Bits(Mathf.Deg2Rad));
            Assert.AreEqual(0x42652EE1, FloatCases.Bits(Mathf.Rad2Deg));
            Assert.AreEqual(1, FloatCases.Bits(Mathf.Epsilon));
            Assert.IsTrue(float.IsPositiveInfinity(Mathf.Infinity) && float.IsNegativeInfinity(Mathf.NegativeInfinity));
        }

        // With the runtime's float32 mode on, every operation would round and these would differ.
        [Test]
        public void ExpressionsRoundOnceAtTheirEnd()
        {
            float[] v = FloatCases.Mixed(300, 7);
            int lerpMismatches = 0, smoothStepMismatches = 0;
            for (int i = 0; i + 2 < v.Length; i += 3)
            {
                float from = v[i], to = v[i + 1], t = Math.Abs(v[i + 2]) % 1F;
                if (Mathf.Lerp(from, to, t) != (float)(from + ((double)to - from) * t))
                    ++lerpMismatches;
                float s = (float)(-2.0 * t * t * t + 3.0 * t * t);
                if (Mathf.SmoothStep(from, to, t) != (float)((double)to * s + from * (1.0 - s)))
                    ++smoothStepMismatches;
            }
            Assert.AreEqual(0, lerpMismatches);
            Assert.AreEqual(0, smoothStepMismatches);
        }

        [Test]
        public void ElementaryFunctionsAreTheDoubleResultRounded()
        {
            foreach (float f in FloatCases.Mixed(50, 11))
            {
                float a = Math.Abs(f);
                Assert.AreEqual((float)Math.Sin(f), Mathf.Sin(f));
                Assert.AreEqual((float)Math.Sqrt(a), Mathf.Sqrt(a));
                Assert.AreEqual((float)Math.Pow(a, (double)1.7F), Mathf.Pow(a, 1.7F));
                Assert.AreEqual((float)(Math.Log(a) / Math.Log(3.0)), Mathf.Log(a, 3F));
                Assert.AreEqual((float)Math.Atan2(f, 0.5), Mathf.Atan2(f, 0.5F));
            }
        }

        [TestCase(2.5F, 2F, 2)]
        [TestCase(3.5F, 4F, 4)]
        [TestCase(-2.5F, -2F, -2)]
        [TestCase(-0.4F, 0F, 0)]
        public void RoundGoesHalfToEven(float value, float rounded, int roundedInt)
        {
            Assert.AreEqual(rounded, Mathf.Round(value));
            Assert.AreEqual(roundedInt, Mathf.RoundToInt(value));
        }

        [TestCase(float.NaN, 0, 0, 0)]
        [TestCase(3e9F, int.MaxValue, int.MaxValue, int.MaxValue)]
        [TestCase(-3e9F, int.MinValue, int.MinValue, int.MinValue)]
        [TestCase(float.PositiveInfinity, int.MaxValue, int.MaxValue, int.MaxValue)]
        [TestCase(-1.5F, -1, -2, -2)]
        [TestCase(1.5F, 2, 1, 2)]
        public void IntConversionsSaturate(float value, int ceil, int floor, int round)
        {
            Assert.AreEqual(ceil, Mathf.CeilToInt(value));
            Assert.AreEqual(floor, Mathf.FloorToInt(value));
            Assert.AreEqual(round, Mathf.RoundToInt(value));
        }

        [TestCase(0F, 0F, true)]
        [TestCase(1F, 1.0000005F, true)]
        [TestCase(1F, 1.000002F, false)]
        [TestCase(1e-37F, 2e-37F, false)]
        [TestCase(1e-38F, 5e-38F, true)]
        [TestCase(float.NaN, float.NaN, false)]
        public void ApproximatelyIsRelativeWithAFloor(float a, float b, bool expected)
        {
            Assert.AreEqual(expected, Mathf.Approximately(a, b));
            Assert.AreEqual(expected, Mathf.Approximately(b, a));
        }

        [Test]
        public void ClampMinMaxAndSign()
        {
            Assert.AreEqual(10F, Mathf.Clamp(5F, 10F, 1F), "min wins when above max");
            Assert.AreEqual(10, Mathf.Clamp(5, 10, 1));
            Assert.IsNaN(Mathf.Clamp01(float.NaN));
            Assert.AreEqual(1F, Mathf.Clamp01(1.5F));
            Assert.AreEqual(0F, Mathf.Clamp01(-0.5F));
            Assert.AreEqual(1F, Mathf.Sign(0F));
            Assert.AreEqual(1F, Mathf.Sign(-0F));
            Assert.AreEqual(-1F, Mathf.Sign(float.NaN));
            Assert.AreEqual(-1F, Mathf.Sign(-3F));
            Assert.AreEqual(2F, Mathf.Min(float.NaN, 2F), "a NaN operand yields the second");
            Assert.AreEqual(2F, Mathf.Max(float.NaN, 2F));
            Assert.AreEqual(0F, Mathf.Min(new float[0]));
            Assert.AreEqual(0, Mathf.Max(new int[0]));
            Assert.AreEqual(-4F, Mathf.Min(3F, -4F, 7F, -4F));
            Assert.AreEqual(7, Mathf.Max(3, -4, 7, 2));
            Assert.AreEqual(3F, Mathf.Min(3F, float.NaN, 5F), "NaN elements are passed over");
            Assert.Throws<NullReferenceException>(() => Mathf.Min((float[])null));
            Assert.Throws<OverflowException>(() => Mathf.Abs(int.MinValue));
            Assert.AreEqual(float.NegativeInfinity, 1F / Mathf.Abs(-0F), "negative zero is not below zero");
            Assert.AreEqual(float.PositiveInfinity, 1F / Mathf.Abs(0F));
            Assert.AreEqual(2.5F, Mathf.Abs(-2.5F));
            Assert.AreEqual(float.PositiveInfinity, Mathf.Abs(float.NegativeInfinity));
            Assert.IsTrue(float.IsNaN(Mathf.Abs(float.NaN)));
        }

        [TestCase(-1F, 360F, 359F)]
        [TestCase(725F, 360F, 5F)]
        [TestCase(3F, 2F, 1F)]
        public void RepeatWraps(float t, float length, float expected)
        {
            Assert.AreEqual(expected, Mathf.Repeat(t, length));
        }

        [Test]
        public void AnglesAndPingPong()
        {
            Assert.AreEqual(-20F, Mathf.DeltaAngle(10F, 350F));
            Assert.AreEqual(180F, Mathf.DeltaAngle(0F, 180F));
            Assert.AreEqual(-179F, Mathf.DeltaAngle(0F, 181F));
            Assert.AreEqual(360F, Mathf.LerpAngle(350F, 10F, 0.5F));
            Assert.AreEqual(1F, Mathf.PingPong(3F, 2F));
            Assert.AreEqual(1F, Mathf.PingPong(5F, 2F));
            Assert.AreEqual(-5F, Mathf.MoveTowardsAngle(5F, 340F, 10F), "down through 0, the short way");
            Assert.AreEqual(3F, Mathf.MoveTowards(1F, 5F, 2F));
            Assert.AreEqual(5F, Mathf.MoveTowards(1F, 5F, 4F));
            Assert.AreEqual(-1F, Mathf.MoveTowards(1F, 5F, -2F), "a negative step moves away");
        }

        [TestCase(0F, 10F, 2.5F, 0.25F)]
        [TestCase(10F, 0F, 2.5F, 0.75F)]
        [TestCase(0F, 10F, -1F, 0F)]
        [TestCase(0F, 10F, 11F, 1F)]
        [TestCase(10F, 0F, -1F, 1F)]
        [TestCase(10F, 0F, 11F, 0F)]
        [TestCase(5F, 5F, 5F, 0F)]
        [TestCase(5F, 5F, 9F, 0F)]
        [TestCase(float.NaN, 5F, 1F, 0F)]
        public void InverseLerp(float from, float to, float value, float expected)
        {
            Assert.AreEqual(expected, Mathf.InverseLerp(from, to, value));
        }

        [Test]
        public void SmoothStepClampsItsParameter()
        {
            Assert.AreEqual(5F, Mathf.SmoothStep(0F, 10F, 0.5F));
            Assert.AreEqual(10F, Mathf.SmoothStep(0F, 10F, 3F));
            Assert.AreEqual(0F, Mathf.SmoothStep(0F, 10F, -3F));
        }

        [TestCase(0.25F, 1F, 2F, 0.0625F)]
        [TestCase(-0.25F, 1F, 2F, -0.0625F)]
        [TestCase(-3F, 2F, 2F, -3F)]
        [TestCase(3F, 2F, 0.5F, 3F)]
        public void GammaKeepsTheSign(float value, float absmax, float gamma, float expected)
        {
            Assert.AreEqual(expected, Mathf.Gamma(value, absmax, gamma));
        }

        [Test]
        public void SmoothDampStopsAtTheTarget()
        {
            float velocity = 0F;
            Assert.AreEqual(2F, Mathf.SmoothDamp(2F, 10F, ref velocity, 0.3F, 0F, 0.02F), "no speed, no move");
            Assert.AreEqual(0F, velocity);

            velocity = 500F;
            Assert.AreEqual(10F, Mathf.SmoothDamp(9.9F, 10F, ref velocity, 0.3F, Mathf.Infinity, 0.1F));
            Assert.AreEqual(0F, velocity, "an overshoot lands on the target at rest");

            velocity = 0F;
            float first = Mathf.SmoothDamp(0F, 10F, ref velocity, 1F, Mathf.Infinity, 0.1F);
            Assert.That(first > 0F && first < 10F && velocity > 0F);

            float atMinimum = 0F, atZero = 0F;
            Assert.AreEqual(Mathf.SmoothDamp(0F, 1F, ref atMinimum, 0.0001F, 1e6F, 0.00001F),
                            Mathf.SmoothDamp(0F, 1F, ref atZero, 0F, 1e6F, 0.00001F));
            Assert.AreEqual(atMinimum, atZero);
        }

        [Test]
        public void SmoothDampAngleTakesTheShortWay()
        {
            float velocity = 0F;
            float angle = Mathf.SmoothDampAngle(350F, 10F, ref velocity, 0.5F, Mathf.Infinity, 0.1F);
            Assert.That(angle > 350F && angle < 370F, "moved up through 360, not down: " + angle);
        }

        [Test]
        public void LineIntersection()
        {
            var result = new Vector2(7F, 7F);
            Assert.IsFalse(Mathf.LineIntersection(new Vector2(0F, 0F), new Vector2(1F, 1F), new Vector2(0F, 1F),
                                                  new Vector2(1F, 2F), ref result));
            Assert.AreEqual(new Vector2(7F, 7F), result, "parallel lines leave the result");

            Assert.IsTrue(Mathf.LineIntersection(new Vector2(0F, 0F), new Vector2(1F, 0F), new Vector2(5F, -1F),
                                                 new Vector2(5F, 1F), ref result));
            Assert.AreEqual(new Vector2(5F, 0F), result, "lines run past their points");
        }

        // The first segment runs from (0, 0) to (4, 0).
        [TestCase(2F, -1F, 2F, 1F, true, 2F)]
        [TestCase(4F, -1F, 4F, 1F, true, 4F)]
        [TestCase(5F, -1F, 5F, 1F, false, 0F)]
        [TestCase(2F, 1F, 2F, 3F, false, 0F)]
        [TestCase(2F, -3F, 2F, -1F, false, 0F)]
        public void LineSegmentIntersection(float x3, float y3, float x4, float y4, bool hits, float hitX)
        {
            var result = Vector2.zero;
            Assert.AreEqual(hits, Mathf.LineSegmentIntersection(Vector2.zero, new Vector2(4F, 0F), new Vector2(x3, y3),
                                                                new Vector2(x4, y4), ref result));
            Assert.AreEqual(hitX, result.x);
            Assert.AreEqual(0F, result.y);
        }
    }
}
