using System;
using System.IO;
using System.Linq;
using Newtonsoft.Json.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class PolygonMathTests
    {
        static Vector3 V(float x, float z) { return new Vector3(x, 0f, z); }

        [Test]
        public void OrientationTestsAgreeOnTurnsAndLines()
        {
            // a -> b -> c with c left of a-b turns counter-clockwise seen from above.
            var cases = new[] {
                new { c = V(0.5f, 1f), area = 1f, clockwise = false, flat = false },
                new { c = V(0.5f, -1f), area = -1f, clockwise = true, flat = true },
                new { c = V(3f, 0f), area = 0f, clockwise = false, flat = true },
            };
            foreach (var k in cases)
            {
                Assert.AreEqual(k.area, PolygonMath.TwiceArea(V(0f, 0f), V(1f, 0f), k.c), 1e-6f);
                Assert.AreEqual(k.clockwise, PolygonMath.TurnsClockwise(V(0f, 0f), V(1f, 0f), k.c), k.c.ToString());
                Assert.AreEqual(k.flat, PolygonMath.ClockwiseOrFlat(V(0f, 0f), V(1f, 0f), k.c), k.c.ToString());
                Assert.AreEqual(k.flat, PolygonMath.RightOrOnLine(V(0f, 0f), V(1f, 0f), k.c), k.c.ToString());
                Assert.AreEqual(k.clockwise,
                                PolygonMath.TurnsClockwise(new Int3(0, 0, 0), new Int3(1000, 0, 0), (Int3)k.c));
                Assert.AreEqual(k.area == 0f,
                                PolygonMath.AreColinear(new Int3(0, 0, 0), new Int3(1000, 0, 0), (Int3)k.c));
            }
            Assert.IsTrue(PolygonMath.StraddlesLine(V(0f, 0f), V(1f, 0f), V(0f, 1f), V(0f, -1f)));
            Assert.IsFalse(PolygonMath.StraddlesLine(V(0f, 0f), V(1f, 0f), V(0f, 1f), V(5f, 2f)));
        }

        [Test]
        public void IntegerOrientationHoldsForLongEdges()
        {
            // 200 units in thousandths: the products pass 2^31.
            var a = new Int3(-100000, 0, -100000);
            var b = new Int3(100000, 0, -100000);
            var left = new Int3(0, 0, 100000);
            Assert.AreEqual(200000L * 200000L, PolygonMath.TwiceArea(a, b, left));
            Assert.IsFalse(PolygonMath.TurnsClockwise(a, b, left));
            Assert.IsTrue(PolygonMath.TurnsClockwise(b, a, left));
            Assert.IsFalse(PolygonMath.AreColinear(a, b, left));
        }

        [Test]
        public void PointInsideTrianglesAndPolygons()
        {
            Vector3 a = V(0f, 0f), b = V(0f, 2f), c = V(2f, 0f);
            Vector3 centroid = (a + b + c) / 3f;
            Assert.IsTrue(PolygonMath.PointInside(a, b, c, centroid), "clockwise triangle");
            Assert.IsFalse(PolygonMath.PointInside(a, c, b, centroid), "a counter-clockwise triangle holds nothing");
            Assert.IsTrue(PolygonMath.PointInside(a, b, c, V(0f, 1f)), "its edges are inside");
            var square = new[] { new Vector2(0f, 0f), new Vector2(2f, 0f), new Vector2(2f, 2f), new Vector2(0f, 2f) };
            var square3 = Array.ConvertAll(square, p => V(p.x, p.y));
            var probes =
                new[] { new { p = new Vector2(1f, 1f), inside = true }, new { p = new Vector2(3f, 1f), inside = false },
                        new { p = new Vector2(1f, 0f), inside = true }, new { p = new Vector2(1f, 2f), inside = false },
                        new { p = new Vector2(-0.1f, 1f), inside = false } };
            foreach (var k in probes)
            {
                Assert.AreEqual(k.inside, PolygonMath.PointInside(square, k.p), "2D " + k.p);
                Assert.AreEqual(k.inside, PolygonMath.PointInside(square3, V(k.p.x, k.p.y)), "3D " + k.p);
            }
        }

        [Test]
        public void SegmentsAndLinesCross()
        {
            Assert.IsTrue(PolygonMath.SegmentsCross(V(0f, 0f), V(2f, 2f), V(0f, 2f), V(2f, 0f)));
            Assert.IsFalse(PolygonMath.SegmentsCross(V(0f, 0f), V(1f, 1f), V(0f, 4f), V(4f, 0f)));
            Assert.IsFalse(PolygonMath.SegmentsCross(V(0f, 0f), V(1f, 0f), V(0f, 1f), V(1f, 1f)), "parallel");
            Assert.AreEqual(-1f, PolygonMath.CrossingFactors(V(0f, 0f), V(1f, 0f), V(0f, 1f), V(1f, 1f)));
            Assert.AreEqual(0.25f, PolygonMath.CrossingFactors(V(0f, 0f), V(4f, 0f), V(1f, -1f), V(1f, 1f)), 1e-6f);
            bool hit;
            Assert.AreEqual(V(2f, 0f), PolygonMath.LineCrossing(V(0f, 0f), V(1f, 0f), V(2f, -1f), V(2f, 1f), out hit));
            Assert.IsTrue(hit, "lines reach beyond their points");
            Assert.AreEqual(V(0f, 0f),
                            PolygonMath.SegmentCrossing(V(0f, 0f), V(1f, 0f), V(2f, -1f), V(2f, 1f), out hit));
            Assert.IsFalse(hit, "segments do not");
            Assert.AreEqual(V(1f, 0f),
                            PolygonMath.SegmentCrossing(V(0f, 0f), V(4f, 0f), V(1f, -1f), V(1f, 1f), out hit));
            Assert.IsTrue(hit);
        }

        [Test]
        public void SegmentsAgainstBoxesMatchSampling()
        {
            var random = new System.Random(3);
            Vector3 centre = new Vector3(1f, 2f, 3f), half = new Vector3(1f, 0.5f, 2f);
            for (int n = 0; n < 500; n++)
            {
                Vector3 p1 =
                    centre + new Vector3((float)random.NextDouble() * 8f - 4f, (float)random.NextDouble() * 4f - 2f,
                                         (float)random.NextDouble() * 8f - 4f);
                Vector3 p2 =
                    centre + new Vector3((float)random.NextDouble() * 8f - 4f, (float)random.NextDouble() * 4f - 2f,
                                         (float)random.NextDouble() * 8f - 4f);
                bool sampled = false, nearEdge = false;
                for (int s = 0; s <= 2000 && !sampled; s++)
                {
                    Vector3 d = Vector3.Lerp(p1, p2, s / 2000f) - centre;
                    float slack =
                        Math.Max(Math.Abs(d.x) - half.x, Math.Max(Math.Abs(d.y) - half.y, Math.Abs(d.z) - half.z));
                    sampled = slack <= 0f;
                    nearEdge |= Math.Abs(slack) < 0.02f;
                }
                if (!nearEdge)
                    Assert.AreEqual(sampled, PolygonMath.SegmentHitsBox(centre, half, p1, p2), p1 + " - " + p2);
            }
        }

        [Test]
        public void ConvexHullWalksTheOuterPointsClockwise()
        {
            var points = new[] { V(0f, 0f), V(1f, 1f), V(2f, 0f), V(2f, 2f), V(0.5f, 1.5f), V(0f, 2f), V(1f, 0.2f) };
            Vector3[] hull = PolygonMath.ConvexHull(points);
            Assert.AreEqual(new[] { V(0f, 0f), V(0f, 2f), V(2f, 2f), V(2f, 0f) }, hull);
            Assert.AreEqual(0, PolygonMath.ConvexHull(new Vector3[0]).Length);
            var random = new System.Random(11);
            var cloud = new Vector3[200];
            for (int i = 0; i < cloud.Length; i++)
                cloud[i] = V((float)random.NextDouble() * 10f, (float)random.NextDouble() * 10f);
            hull = PolygonMath.ConvexHull(cloud);
            for (int i = 0; i < hull.Length; i++)
            {
                foreach (Vector3 p in cloud)
                    Assert.IsTrue(PolygonMath.RightOrOnLine(hull[i], hull[(i + 1) % hull.Length], p),
                                  "every point lies right of every hull edge");
            }
        }

        // Seeded clouds whose hulls scipy.spatial.ConvexHull found (data/make_hulls.py), counter-clockwise
        // in x, z: the kit's hull has the same corners, walked the other way round.
        [Test]
        public void HullsHaveTheCornersScipyFinds()
        {
            string file =
                System.IO.Path.Combine(System.IO.Path.GetDirectoryName(typeof(PolygonMathTests).Assembly.Location),
                                       "../../game/pathfinding/tests/hulls.json");
            foreach (JToken cloud in JObject.Parse(File.ReadAllText(file))["clouds"])
            {
                Vector3[] points = cloud["points"].Select(p => V((float)p[0], (float)p[1])).ToArray();
                Vector3[] expected = cloud["hull"].Select(i => points[(int)i]).Reverse().ToArray();
                Vector3[] hull = PolygonMath.ConvexHull(points);
                string what = points.Length + " points";
                Assert.AreEqual(expected.Length, hull.Length, what);
                int shift = Array.IndexOf(expected, hull[0]);
                Assert.That(shift, Is.GreaterThanOrEqualTo(0), what + ": the first corner is scipy's");
                for (int i = 0; i < hull.Length; i++)
                    Assert.AreEqual(expected[(i + shift) % expected.Length], hull[i], what + ", corner " + i);
            }
        }

        [Test]
        public void SmoothSubdivisionSpacesBySmoothStep()
        {
            var path = new[] { V(0f, 0f), V(4f, 0f), V(4f, 4f) };
            Assert.AreSame(path, PolygonMath.SmoothSubdivide(path, 0));
            Assert.AreSame(path, PolygonMath.SmoothSubdivide(path, -3));
            Assert.AreEqual(new[] { V(0f, 0f), V(2f, 0f), V(4f, 0f), V(4f, 2f), V(4f, 4f) },
                            PolygonMath.SmoothSubdivide(path, 1));
            Vector3[] fine = PolygonMath.SmoothSubdivide(path, 2);
            Assert.AreEqual(9, fine.Length);
            Assert.AreEqual(4f * (3f / 16f - 2f / 64f), fine[1].x, 1e-5f, "t = 1/4 lands at 3t^2 - 2t^3");
        }

        // The closest point of a triangle, found by dense sampling of its parameters in double.
        static double BruteDistance(Vector3 a, Vector3 b, Vector3 c, Vector3 p)
        {
            double best = double.MaxValue;
            const int n = 400;
            for (int i = 0; i <= n; i++)
            {
                for (int j = 0; i + j <= n; j++)
                {
                    double s = (double)i / n, t = (double)j / n;
                    double x = a.x + s * (b.x - a.x) + t * (c.x - a.x) - p.x;
                    double y = a.y + s * (b.y - a.y) + t * (c.y - a.y) - p.y;
                    double z = a.z + s * (b.z - a.z) + t * (c.z - a.z) - p.z;
                    best = Math.Min(best, Math.Sqrt(x * x + y * y + z * z));
                }
            }
            return best;
        }

        [Test]
        public void NearestTrianglePointIsTheClosestInEveryRegion()
        {
            var random = new System.Random(21);
            Func<Vector3> any = () =>
                new Vector3((float)random.NextDouble() * 4f - 2f, (float)random.NextDouble() * 4f - 2f,
                            (float)random.NextDouble() * 4f - 2f);
            for (int n = 0; n < 60; n++)
            {
                Vector3 a = any(), b = any(), c = any(), p = any() * 2f;
                Vector3 q = PolygonMath.NearestTrianglePoint(new[] { a, b, c }, p);
                double brute = BruteDistance(a, b, c, p);
                Assert.LessOrEqual((q - p).magnitude, brute + 1e-4, "no sampled point is nearer");
                Assert.AreEqual(brute, (q - p).magnitude, 0.03, "and the answer lies on the triangle");
            }
        }
    }
}
