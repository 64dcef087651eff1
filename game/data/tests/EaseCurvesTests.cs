using System;
using System.Collections;
using System.Collections.Generic;
using Ziruz.Testing;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Tests
{
    [TestFixture]
    public class EaseCurvesTests
    {
        const float HalfPi = 1.5707964f, Pi = 3.1415927f;

        static float Pow2(float x) { return (float)Math.Pow(2.0, x); }
        static float Sqrt(float x) { return (float)Math.Sqrt(x); }

        // The curves written out from their equations, each with its own clamp of the progress.
        static float T(float e, float d) { return d < e ? 1f : e / d; }
        static float H(float e, float d) { return d < e ? 2f : e / (d / 2f); }
        static float E(float e, float d) { return d < e ? d : e; }

        static readonly Func<float, float, float, float, float>[] Formulas = {
            (s, c, e, d) => c * (E(e, d) / d) + s,
            (s, c, e, d) =>
            {
                float t = T(e, d);
                return c * t * t + s;
            },
            (s, c, e, d) =>
            {
                float t = T(e, d);
                return -c * t * (t - 2) + s;
            },
            (s, c, e, d) =>
            {
                float t = H(e, d);
                if (t < 1)
                    return c / 2 * t * t + s;
                t -= 1;
                return -c / 2 * (t * (t - 2) - 1) + s;
            },
            (s, c, e, d) =>
            {
                float t = T(e, d);
                return c * t * t * t + s;
            },
            (s, c, e, d) =>
            {
                float t = T(e, d) - 1;
                return c * (t * t * t + 1) + s;
            },
            (s, c, e, d) =>
            {
                float t = H(e, d);
                if (t < 1)
                    return c / 2 * t * t * t + s;
                t -= 2;
                return c / 2 * (t * t * t + 2) + s;
            },
            (s, c, e, d) =>
            {
                float t = T(e, d);
                return c * t * t * t * t + s;
            },
            (s, c, e, d) =>
            {
                float t = T(e, d) - 1;
                return -c * (t * t * t * t - 1) + s;
            },
            (s, c, e, d) =>
            {
                float t = H(e, d);
                if (t < 1)
                    return c / 2 * t * t * t * t + s;
                t -= 2;
                return -c / 2 * (t * t * t * t - 2) + s;
            },
            (s, c, e, d) =>
            {
                float t = T(e, d);
                return c * t * t * t * t * t + s;
            },
            (s, c, e, d) =>
            {
                float t = T(e, d) - 1;
                return c * (t * t * t * t * t + 1) + s;
            },
            (s, c, e, d) =>
            {
                float t = H(e, d);
                if (t < 1)
                    return c / 2 * t * t * t * t * t + s;
                t -= 2;
                return c / 2 * (t * t * t * t * t + 2) + s;
            },
            (s, c, e, d) => -c * (float)Math.Cos(E(e, d) / d * HalfPi) + c + s,
            (s, c, e, d) => c * (float)Math.Sin(E(e, d) / d * HalfPi) + s,
            (s, c, e, d) => -c / 2 * ((float)Math.Cos(Pi * E(e, d) / d) - 1) + s,
            (s, c, e, d) => c * Pow2(10 * (E(e, d) / d - 1)) + s,
            (s, c, e, d) => c * (1 - Pow2(-10 * E(e, d) / d)) + s,
            (s, c, e, d) =>
            {
                float t = H(e, d);
                if (t < 1)
                    return c / 2 * Pow2(10 * (t - 1)) + s;
                t -= 1;
                return c / 2 * (2 - Pow2(-10 * t)) + s;
            },
            (s, c, e, d) =>
            {
                float t = T(e, d);
                return -c * (Sqrt(1 - t * t) - 1) + s;
            },
            (s, c, e, d) =>
            {
                float t = T(e, d) - 1;
                return c * Sqrt(1 - t * t) + s;
            },
            (s, c, e, d) =>
            {
                float t = H(e, d);
                if (t < 1)
                    return -c / 2 * (Sqrt(1 - t * t) - 1) + s;
                t -= 2;
                return c / 2 * (Sqrt(1 - t * t) + 1) + s;
            },
        };

        static float Ulp(float x)
        {
            x = Math.Abs(x);
            int bits = BitConverter.ToInt32(BitConverter.GetBytes(x), 0);
            return BitConverter.ToSingle(BitConverter.GetBytes(bits + 1), 0) - x;
        }

        [Test]
        public void EveryKindFollowsItsFormula([Range(0, 21)] int kind)
        {
            EaseFunction ease = EaseCurves.ByKind((EaseKind)kind);
            Assert.IsNotNull(ease);
            float[,] ranges = { { 0f, 1f }, { 2f, 6f }, { -3.5f, 10.25f }, { 100f, -40f } };
            float[] durations = { 1f, 2f, 0.75f, 4f };
            float[] fractions = { 0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1f, 1.5f, 3f };
            for (int r = 0; r < ranges.GetLength(0); r++)
                foreach (float d in durations)
                    foreach (float f in fractions)
                    {
                        float s = ranges[r, 0], c = ranges[r, 1], e = f * d;
                        float expected = Formulas[kind](s, c, e, d);
                        float actual = ease(s, c, e, d);
                        float scale = Math.Max(Math.Max(Math.Abs(s), Math.Abs(s + c)), Math.Abs(expected));
                        Assert.AreEqual(expected, actual, 2 * Ulp(scale),
                                        (EaseKind)kind + "(" + s + ", " + c + ", " + e + ", " + d + ")");
                    }
        }

        [Test]
        public void TheEndsAreStartAndStartPlusDistanceSaveForTheExponentials()
        {
            for (int kind = 0; kind < 22; kind++)
            {
                EaseFunction ease = EaseCurves.ByKind((EaseKind)kind);
                if (kind >= 16 && kind <= 18)
                    continue;
                float tolerance = kind >= 13 && kind <= 15 ? 1e-6f : 0f;
                Assert.AreEqual(2f, ease(2f, 6f, 0f, 1f), tolerance, (EaseKind)kind + " at 0");
                Assert.AreEqual(8f, ease(2f, 6f, 1f, 1f), tolerance, (EaseKind)kind + " at the duration");
                Assert.AreEqual(8f, ease(2f, 6f, 7f, 1f), tolerance, (EaseKind)kind + " past the duration");
            }
            Assert.AreEqual(1f / 1024f, EaseCurves.ExpoIn(0f, 1f, 0f, 1f));
            Assert.AreEqual(1023f / 1024f, EaseCurves.ExpoOut(0f, 1f, 1f, 1f));
            Assert.AreEqual(1f / 2048f, EaseCurves.ExpoInOut(0f, 1f, 0f, 1f));
            Assert.AreEqual(1f - 1f / 2048f, EaseCurves.ExpoInOut(0f, 1f, 5f, 1f));
            Assert.AreEqual(5f, EaseCurves.ByKind(EaseKind.Linear)(2f, 6f, 0.5f, 1f));
            Assert.IsNull(EaseCurves.ByKind((EaseKind)22));
            Assert.IsNull(EaseCurves.ByKind((EaseKind)(-1)));
        }

        [Test]
        public void AZeroDurationGivesNaNAtZeroAndTheClampedEndsAfter()
        {
            Assert.IsNaN(EaseCurves.QuadIn(0f, 1f, 0f, 0f));
            Assert.IsNaN(EaseCurves.Linear(0f, 1f, 0f, 0f));
            Assert.AreEqual(1f, EaseCurves.QuadIn(0f, 1f, 0.5f, 0f));
            Assert.AreEqual(1f - 1f / 2048f, EaseCurves.ExpoInOut(0f, 1f, 0.5f, 0f));
            Assert.IsNaN(EaseCurves.SineOut(0f, 1f, 0.5f, 0f));
        }

        static List<float> All(IEnumerable<float> steps) { return new List<float>(steps); }

        [Test]
        public void StepSequencesCountAndStartAfreshOnEveryEnumeration()
        {
            IEnumerable<float> counted = EaseCurves.CountSteps(0, 3, 1);
            CollectionAssert.AreEqual(new[] { 0f, 1f, 2f, 3f }, All(counted));
            CollectionAssert.AreEqual(new[] { 0f, 1f, 2f, 3f }, All(counted));
            CollectionAssert.AreEqual(new[] { 2f, 5f }, All(EaseCurves.CountSteps(2, 6, 3)));
            CollectionAssert.IsEmpty(All(EaseCurves.TimeSteps(0f)));
            CollectionAssert.IsEmpty(All(EaseCurves.TimeSteps(-1f)));
            Assert.Throws<NotSupportedException>(() => counted.GetEnumerator().Reset());
        }

        [Test]
        public void TimeStepsFollowTheFrameTime()
        {
            // Advanced between frames, each step reads the delta of the frame just run.
            PlayerProbe.RunFrames(1, 0.25f);
            var values = new List<float>();
            IEnumerator<float> steps = EaseCurves.TimeSteps(0.6f).GetEnumerator();
            while (steps.MoveNext())
            {
                values.Add(steps.Current);
                PlayerProbe.RunFrames(1, 0.25f);
            }
            Assert.AreEqual(4, values.Count, string.Join(", ", values));
            float[] expected = { 0f, 0.25f, 0.5f, 0.75f };
            for (int i = 0; i < expected.Length; i++)
                Assert.AreEqual(expected[i], values[i], 1e-4f);
        }

        [Test]
        public void MotionsAndBezierPathsRunFromStartToEnd()
        {
            var xs = new List<float>();
            IEnumerator motion = EaseCurves.EaseMotion(EaseCurves.Linear, Vector3.zero, new Vector3(3f, 0f, 0f), 2);
            while (motion.MoveNext())
                xs.Add(((Vector3)motion.Current).x);
            CollectionAssert.AreEqual(new[] { 0f, 1f, 2f, 3f }, xs);

            Vector3 a = new Vector3(0f, 0f, 0f), b = new Vector3(2f, 4f, -2f);
            CollectionAssert.IsEmpty(new List<Vector3>(EaseCurves.BezierPath(EaseCurves.Linear, new[] { a }, 1)));
            var line = new List<Vector3>(EaseCurves.BezierPath(EaseCurves.Linear, new[] { a, b }, 1));
            CollectionAssert.AreEqual(new[] { a, new Vector3(1f, 2f, -1f), b }, line);

            // A quadratic curve: the middle of three nodes pulls, the path ends on the last node.
            Vector3 c = new Vector3(4f, 0f, 0f);
            var curve = new List<Vector3>(EaseCurves.BezierPath(EaseCurves.Linear, new[] { a, b, c }, 3));
            Assert.AreEqual(5, curve.Count);
            Assert.AreEqual(a, curve[0]);
            Assert.AreEqual(new Vector3(2f, 2f, -1f), curve[2]);
            Assert.AreEqual(c, curve[4]);

            // Nodes that are transforms are read at every step.
            var nodeA = new GameObject("node a").transform;
            var nodeB = new GameObject("node b").transform;
            try
            {
                nodeB.position = new Vector3(10f, 0f, 0f);
                var points = new List<Vector3>();
                foreach (Vector3 p in EaseCurves.BezierPath(EaseCurves.Linear, new[] { nodeA, nodeB }, 1))
                {
                    points.Add(p);
                    nodeB.position += new Vector3(10f, 0f, 0f);
                }
                Assert.AreEqual(new[] { 0f, 10f, 30f }, points.ConvertAll(p => p.x).ToArray());
            }
            finally
            {
                Object.DestroyImmediate(nodeA.gameObject);
                Object.DestroyImmediate(nodeB.gameObject);
            }
        }

        [Test]
        public void BezierPointFoldsTheArray()
        {
            Vector3[] one = { new Vector3(1f, 2f, 3f) };
            Assert.AreEqual(one[0], EaseCurves.BezierPoint(EaseCurves.Linear, one, 0.5f, 1f));
            Assert.Throws<IndexOutOfRangeException>(
                () => EaseCurves.BezierPoint(EaseCurves.Linear, new Vector3[0], 0.5f, 1f));
        }

        [Test]
        public void CatmullRomPointsAppendThroughEveryPoint()
        {
            Vector3[] points = { new Vector3(0f, 0f, 0f), new Vector3(1f, 2f, 0f), new Vector3(3f, 2f, 1f) };
            var kept = new Vector3(-9f, -9f, -9f);
            var list = new List<Vector3> { kept };
            EaseCurves.CatmullRomPoints(ref list, points, 2, false);
            Assert.AreEqual(1 + 7, list.Count, "appended 1 + (n - 1)(slices + 1) after what was there");
            Assert.AreEqual(kept, list[0]);
            Assert.AreEqual(points[0], list[1]);
            Assert.AreEqual(points[1], list[4]);
            Assert.AreEqual(points[2], list[7]);

            var none = new List<Vector3>();
            EaseCurves.CatmullRomPoints(ref none, new[] { points[0] }, 4, false);
            CollectionAssert.IsEmpty(none);

            var closed = new List<Vector3>();
            EaseCurves.CatmullRomPoints(ref closed, points, 2, true);
            Assert.AreEqual(1 + 3 * 3, closed.Count, "a closed curve has one segment per point");
            Assert.AreEqual(points[0], closed[closed.Count - 1], "and ends where it began");

            Vector3 mid = EaseCurves.CatmullRomPoint(points[0], points[0], points[1], points[2], 1f, 2f);
            Vector3 expected = points[0] * (-0.0625f + 0.25f - 0.25f) + points[0] * (0.1875f - 0.625f + 1f) +
                               points[1] * (-0.1875f + 0.5f + 0.25f) + points[2] * (0.0625f - 0.125f);
            Assert.AreEqual(expected, mid);
        }
    }

    [TestFixture]
    public class TransformUtilTests
    {
        GameObject root;

        Transform Child(Transform parent, string name)
        {
            var child = new GameObject(name).transform;
            child.parent = parent;
            return child;
        }

        [SetUp]
        public void MakeTree() { root = new GameObject("root"); }

        [TearDown]
        public void DestroyTree() { Object.DestroyImmediate(root); }

        [Test]
        public void OnlyDirectChildrenAreFoundInChildOrder()
        {
            Transform first = Child(root.transform, "arm");
            Transform other = Child(root.transform, "Arm");
            Transform second = Child(root.transform, "arm");
            Child(other, "hand");
            Assert.AreSame(first, TransformUtil.FindChild(root.transform, "arm"));
            Assert.IsNull(TransformUtil.FindChild(root.transform, "hand"), "a grandchild is not a child");
            Assert.IsNull(TransformUtil.FindChild(root.transform, "ARM"));
            CollectionAssert.AreEqual(new[] { first, second }, TransformUtil.FindChildren(root.transform, "arm"));
            CollectionAssert.IsEmpty(TransformUtil.FindChildren(root.transform, "hand"));
        }

        [Test]
        public void ChildrenAndTheirSubtreesChangeButNotTheParent()
        {
            Transform child = Child(root.transform, "a");
            Transform grandchild = Child(child, "b");
            TransformUtil.SetChildrenActive(root.transform, false);
            Assert.IsTrue(root.active);
            Assert.IsFalse(child.gameObject.active);
            Assert.IsFalse(grandchild.gameObject.active);
            TransformUtil.SetChildrenActive(root.transform, true);
            Assert.IsTrue(grandchild.gameObject.active);

            var leaf = new GameObject("leaf");
            try
            {
                Assert.IsNull(TransformUtil.FindChild(leaf.transform, "a"));
                CollectionAssert.IsEmpty(TransformUtil.FindChildren(leaf.transform, "a"));
                TransformUtil.SetChildrenActive(leaf.transform, false);
                Assert.IsTrue(leaf.active);
            }
            finally
            {
                Object.DestroyImmediate(leaf);
            }
        }
    }
}
