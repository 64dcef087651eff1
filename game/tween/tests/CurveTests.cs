using System;
using NUnit.Framework;

namespace Morvask.Tween.Tests
{
    [TestFixture]
    public class CurveTests
    {
        static float Ulp(float x)
        {
            x = Math.Abs(x);
            int bits = BitConverter.ToInt32(BitConverter.GetBytes(x), 0);
            return BitConverter.ToSingle(BitConverter.GetBytes(bits + 1), 0) - x;
        }

        [Test]
        public void EveryCurveFollowsItsFormula([Range(0, 31)] int curve)
        {
            TweenEngine.CurveFunction fn = TweenEngine.CurveFor((CurveKind)curve);
            Assert.IsNotNull(fn);
            for (int range = 0; range < CurveReference.Ranges.GetLength(0); ++range)
            {
                float start = CurveReference.Ranges[range, 0], end = CurveReference.Ranges[range, 1];
                for (int i = 0; i < CurveReference.Points.Length; ++i)
                {
                    float t = CurveReference.Points[i];
                    float expected = CurveReference.Values[curve, range, i];
                    float actual = fn(start, end, t);
                    string what = (CurveKind)curve + "(" + start + ", " + end + ", " + t + ")";
                    if (float.IsNaN(expected))
                    {
                        Assert.IsNaN(actual, what);
                        continue;
                    }
                    float scale = Math.Max(Math.Max(Math.Abs(start), Math.Abs(end)), Math.Abs(expected));
                    Assert.AreEqual(expected, actual, 2 * Ulp(scale), what);
                }
            }
        }

        [TestCase(CurveKind.QuadIn, 0.5f, 0.25f)]
        [TestCase(CurveKind.QuadOut, 0.5f, 0.75f)]
        [TestCase(CurveKind.Wobble, 0.5f, 1.0510159f)]
        [TestCase(CurveKind.BounceInOut, 0.5f, 0.5f)]
        [TestCase(CurveKind.ExpoIn, 0f, 1f / 1024f)]
        [TestCase(CurveKind.ExpoInOut, 0f, 1f / 2048f)]
        [TestCase(CurveKind.ExpoOut, 1f, 1f - 1f / 1024f)]
        [TestCase(CurveKind.ExpoInOut, 1f, 1f - 1f / 2048f)]
        [TestCase(CurveKind.Linear, -0.5f, 0f)]
        [TestCase(CurveKind.Linear, 1.5f, 1f)]
        [TestCase(CurveKind.Wobble, 1.5f, 1f)]
        public void WorkedValues(CurveKind curve, float t, float expected)
        {
            Assert.AreEqual(expected, TweenEngine.CurveFor(curve)(0f, 1f, t), 1e-7f);
        }

        [Test]
        public void EveryCurveButTheExpoStartsAndEndsOnItsValues([Range(0, 31)] int curve)
        {
            var kind = (CurveKind)curve;
            if (kind == CurveKind.ExpoIn || kind == CurveKind.ExpoOut || kind == CurveKind.ExpoInOut)
                return;
            TweenEngine.CurveFunction fn = TweenEngine.CurveFor(kind);
            Assert.AreEqual(-3f, fn(-3f, 5f, 0f), 1e-5f, kind + " at 0");
            Assert.AreEqual(5f, fn(-3f, 5f, 1f), 1e-5f, kind + " at 1");
        }

        [TestCase(CurveKind.Impulse)]
        [TestCase((CurveKind)33)]
        [TestCase((CurveKind)(-1))]
        public void KindsOutsideTheTableHaveNoFunction(CurveKind kind) { Assert.IsNull(TweenEngine.CurveFor(kind)); }

        [TestCase(350f, 10f, 0.5f, 360f)]
        [TestCase(10f, 350f, 0.5f, 0f)]
        [TestCase(0f, 180f, 0.5f, 90f)]
        [TestCase(350f, 10f, 1f, 370f)]
        [TestCase(10f, 350f, 1f, -10f)]
        [TestCase(0f, 90f, 2f, 180f)]
        public void WrapAngleLerpGoesTheShortWay(float start, float end, float t, float expected)
        {
            Assert.AreEqual(expected, TweenEngine.WrapAngleLerp(start, end, t), 1e-4f);
        }

        [TestCase(0.05f, 0.6124f)]
        [TestCase(0.1f, 0.4330f)]
        [TestCase(0.25f, -0.1531f)]
        [TestCase(0.5f, -0.0271f)]
        [TestCase(0f, 0f)]
        [TestCase(1f, 0f)]
        public void ImpulseCurveKicksAndDiesOut(float t, float expected)
        {
            Assert.AreEqual(expected, TweenEngine.ImpulseCurve(1f, t), 1e-4f);
            Assert.AreEqual(-expected, TweenEngine.ImpulseCurve(-1f, t), 1e-4f);
        }
    }
}
