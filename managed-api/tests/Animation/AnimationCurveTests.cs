using System;
using NUnit.Framework;
using VarurIzorov;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class AnimationCurveTests
    {
        const float kTolerance = 1e-5f;

        static void AssertKey(Keyframe expected, Keyframe actual, string what)
        {
            Assert.AreEqual(expected.time, actual.time, what + " time");
            Assert.AreEqual(expected.value, actual.value, what + " value");
            Assert.AreEqual(expected.inSlope, actual.inSlope, what + " inSlope");
            Assert.AreEqual(expected.outSlope, actual.outSlope, what + " outSlope");
        }

        static float[] Times(AnimationCurve curve) { return Array.ConvertAll(curve.keys, key => key.time); }

        // The cubic Hermite segment between (t0, p0) leaving with slope m0 and (t1, p1) arriving with m1.
        static double Hermite(double t0, double p0, double m0, double t1, double p1, double m1, double t)
        {
            double h = t1 - t0, s = (t - t0) / h, s2 = s * s, s3 = s2 * s;
            return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * h * m0 + (-2 * s3 + 3 * s2) * p1 +
                   (s3 - s2) * h * m1;
        }

        [Test]
        public void AKeyframeHasItsFourFieldsAndNoSlopeMode()
        {
            var flat = new Keyframe(1.5f, -2.0f);
            AssertKey(new Keyframe(1.5f, -2.0f, 0.0f, 0.0f), flat, "two-argument key");
            var sloped = new Keyframe(3.0f, 4.0f, -1.0f, 0.25f);
            sloped.slopeMode = 7;
            Assert.AreEqual(0, sloped.slopeMode);
            sloped.value = 9.0f;
            sloped.outSlope = 2.0f;
            AssertKey(new Keyframe(3.0f, 9.0f, -1.0f, 2.0f), sloped, "written key");
        }

        [Test]
        public void TheBuildersMakeTwoKeysWithTheSlopesOfTheirShape()
        {
            AssertKey(new Keyframe(0, 0, 0, 0.5f), AnimationCurve.StraightLine(0, 0, 2, 1)[0], "line start");
            AssertKey(new Keyframe(2, 1, 0.5f, 0), AnimationCurve.StraightLine(0, 0, 2, 1)[1], "line end");
            AssertKey(new Keyframe(0, 0, 0, 0), AnimationCurve.SmoothStep(0, 0, 1, 1)[0], "ease start");
            AssertKey(new Keyframe(1, 1, 0, 0), AnimationCurve.SmoothStep(0, 0, 1, 1)[1], "ease end");
            Assert.IsTrue(float.IsPositiveInfinity(AnimationCurve.StraightLine(1, 0, 1, 3)[0].outSlope));
            Assert.IsTrue(float.IsNaN(AnimationCurve.StraightLine(1, 2, 1, 2)[1].inSlope));
        }

        [Test]
        public void KeysAreCopiedInSortedAndOutAsNewArrays()
        {
            var empty = new AnimationCurve();
            Assert.AreEqual(0, empty.length);
            Assert.AreEqual(0, empty.keys.Length);
            Assert.AreEqual(0.0f, empty.Evaluate(3.0f));

            var given = new[] { new Keyframe(2, 20), new Keyframe(-1, 5), new Keyframe(0.5f, 7) };
            var curve = new AnimationCurve(given);
            CollectionAssert.AreEqual(new[] { -1.0f, 0.5f, 2.0f }, Times(curve));
            given[0].value = 99;
            curve.keys[0].value = 99;
            Assert.AreEqual(5.0f, curve[0].value, "the curve keeps its own keys");
            Assert.AreEqual(20.0f, curve[2].value);

            curve.keys = new[] { new Keyframe(4, 1), new Keyframe(3, 2) };
            CollectionAssert.AreEqual(new[] { 3.0f, 4.0f }, Times(curve));
            curve.keys = null;
            Assert.AreEqual(0, curve.length);
        }

        [Test]
        public void AStraightLineEvaluatesToItsLineInsideItsRange()
        {
            var curve = AnimationCurve.StraightLine(1, 2, 5, -6);
            foreach (float t in new[] { 1.0f, 1.25f, 2.0f, 3.3f, 4.999f, 5.0f })
                Assert.AreEqual(2.0 - 2.0 * (t - 1.0), curve.Evaluate(t), kTolerance, "t = " + t);
        }

        [Test]
        public void ASegmentEvaluatesAsTheHermiteCubicOfItsSlopes()
        {
            var cases = new[] {
                new[] { 0.0f, 1.0f, 3.0f, 2.0f, -1.0f, -4.0f },
                new[] { -1.0f, 0.0f, 0.0f, 0.5f, 2.0f, 10.0f },
                new[] { 2.0f, 5.0f, -2.0f, 6.0f, 5.0f, 2.0f },
            };
            foreach (var c in cases)
            {
                var curve = new AnimationCurve(new Keyframe(c[0], c[1], 0, c[2]), new Keyframe(c[3], c[4], c[5], 0));
                for (int i = 0; i <= 8; ++i)
                {
                    float t = c[0] + (c[3] - c[0]) * i / 8.0f;
                    Assert.AreEqual(Hermite(c[0], c[1], c[2], c[3], c[4], c[5], t), curve.Evaluate(t), 1e-4,
                                    string.Format("segment from {0} at {1}", c[0], t));
                }
            }
        }

        [Test]
        public void OutsideItsKeysACurveClampsLoopsOrPingPongs()
        {
            // The line v = 2 + 2 (t - 1) over [1, 3], read at times folded back into that range.
            var cases = new[] {
                new { mode = WrapMode.ClampForever, time = -4.0f, folded = 1.0f },
                new { mode = WrapMode.Once, time = 7.5f, folded = 3.0f },
                new { mode = WrapMode.Default, time = 0.5f, folded = 1.0f },
                new { mode = WrapMode.Loop, time = -0.5f, folded = 1.5f },
                new { mode = WrapMode.Loop, time = 4.25f, folded = 2.25f },
                new { mode = WrapMode.Loop, time = 7.5f, folded = 1.5f },
                new { mode = WrapMode.PingPong, time = -0.5f, folded = 2.5f },
                new { mode = WrapMode.PingPong, time = 4.25f, folded = 1.75f },
                new { mode = WrapMode.PingPong, time = 5.5f, folded = 1.5f },
            };
            foreach (var c in cases)
            {
                var curve = AnimationCurve.StraightLine(1, 2, 3, 6);
                curve.preWrapMode = c.mode;
                curve.postWrapMode = c.mode;
                Assert.AreEqual(2.0 + 2.0 * (c.folded - 1.0), curve.Evaluate(c.time), kTolerance,
                                c.mode + " at " + c.time);
            }
        }

        [Test]
        public void AWrapModeReadsBackAsOneOfTheThreeACurveKeeps()
        {
            var curve = new AnimationCurve();
            Assert.AreEqual(WrapMode.ClampForever, curve.preWrapMode);
            Assert.AreEqual(WrapMode.ClampForever, curve.postWrapMode);
            var cases = new[] {
                new { set = WrapMode.Loop, read = WrapMode.Loop },
                new { set = WrapMode.PingPong, read = WrapMode.PingPong },
                new { set = WrapMode.Once, read = WrapMode.ClampForever },
                new { set = WrapMode.Default, read = WrapMode.ClampForever },
                new { set = (WrapMode)3, read = WrapMode.ClampForever },
            };
            foreach (var c in cases)
            {
                curve.preWrapMode = c.set;
                curve.postWrapMode = WrapMode.PingPong;
                Assert.AreEqual(c.read, curve.preWrapMode, "pre " + c.set);
                curve.postWrapMode = c.set;
                Assert.AreEqual(c.read, curve.postWrapMode, "post " + c.set);
            }
        }

        [Test]
        public void AddingKeysKeepsThemSortedAndRefusesATakenTime()
        {
            var curve = new AnimationCurve();
            Assert.AreEqual(0, curve.AddKey(new Keyframe(2, 1)));
            Assert.AreEqual(0, curve.AddKey(new Keyframe(0, 3)));
            Assert.AreEqual(1, curve.AddKey(new Keyframe(1, 5)));
            Assert.AreEqual(3, curve.AddKey(new Keyframe(4, 0)));
            Assert.AreEqual(-1, curve.AddKey(new Keyframe(1, 8)));
            Assert.AreEqual(-1, curve.AddKey(2, 9));
            CollectionAssert.AreEqual(new[] { 0.0f, 1.0f, 2.0f, 4.0f }, Times(curve));
            Assert.AreEqual(5.0f, curve[1].value, "a refused key changes nothing");
            Assert.AreEqual(1.0f, curve[2].value);
        }

        [Test]
        public void KeysAddedByTimeAndValueGetSmoothedSlopes()
        {
            var curve = new AnimationCurve();
            Assert.AreEqual(0, curve.AddKey(0, 0));
            Assert.AreEqual(1, curve.AddKey(2, 4));
            Assert.AreEqual(1, curve.AddKey(1, 2));
            foreach (var key in curve.keys)
            {
                Assert.AreEqual(2.0f, key.inSlope, kTolerance, "in at " + key.time);
                Assert.AreEqual(2.0f, key.outSlope, kTolerance, "out at " + key.time);
            }
            Assert.AreEqual(1.0f, curve.Evaluate(0.5f), kTolerance);
        }

        [Test]
        public void MovingAndRemovingKeysKeepsThemSorted()
        {
            var curve =
                new AnimationCurve(new Keyframe(0, 0), new Keyframe(1, 1), new Keyframe(2, 2), new Keyframe(3, 3));
            Assert.AreEqual(2, curve.MoveKey(0, new Keyframe(2.5f, 10)));
            CollectionAssert.AreEqual(new[] { 1.0f, 2.0f, 2.5f, 3.0f }, Times(curve));
            Assert.AreEqual(0, curve.MoveKey(3, new Keyframe(-1, 7)));
            CollectionAssert.AreEqual(new[] { -1.0f, 1.0f, 2.0f, 2.5f }, Times(curve));
            Assert.AreEqual(7.0f, curve[0].value);
            // A move onto a taken time keeps the key's old time.
            Assert.AreEqual(1, curve.MoveKey(1, new Keyframe(2, 6)));
            CollectionAssert.AreEqual(new[] { -1.0f, 1.0f, 2.0f, 2.5f }, Times(curve));
            Assert.AreEqual(6.0f, curve[1].value);

            curve.RemoveKey(1);
            CollectionAssert.AreEqual(new[] { -1.0f, 2.0f, 2.5f }, Times(curve));
            curve.RemoveKey(2);
            CollectionAssert.AreEqual(new[] { -1.0f, 2.0f }, Times(curve));
        }

        [Test]
        public void AnIndexOutsideTheKeysRaisesAndChangesNothing()
        {
            var curve = AnimationCurve.StraightLine(0, 0, 1, 1);
            var calls = new Action<int>[] {
                i =>
                { var key = curve[i]; },
                i => curve.MoveKey(i, new Keyframe(5, 5)),
                i => curve.RemoveKey(i),
                i => curve.SmoothTangents(i, 0.5f),
            };
            foreach (var call in calls)
                foreach (int index in new[] { -1, 2, int.MaxValue, int.MinValue })
                    Assert.Throws<IndexOutOfRangeException>(() => call(index), "index " + index);
            AssertKey(new Keyframe(0, 0, 0, 1), curve[0], "first key");
            AssertKey(new Keyframe(1, 1, 1, 0), curve[1], "last key");
            Assert.Throws<IndexOutOfRangeException>(() =>
                                                    { var key = new AnimationCurve()[0]; });
        }
    }
}
