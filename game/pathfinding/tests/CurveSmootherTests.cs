using System.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class CurveSmootherTests
    {
        GameObject host;
        CurveSmoother smoother;

        [SetUp]
        public void MakeSmoother()
        {
            host = new GameObject("Smoother", typeof(CurveSmoother));
            smoother = host.GetComponent<CurveSmoother>();
        }

        [TearDown]
        public void DropSmoother() { VarurIzorov.Object.DestroyImmediate(host); }

        Vector3[] Smooth(params Vector3[] points)
        {
            var path = new Path { points = points };
            smoother.Process(path, PathDataFlags.Points);
            return path.points;
        }

        static Vector3 V(float x, float z) { return new Vector3(x, 0f, z); }

        [Test]
        public void EveryKindKeepsAStraightLineStraight()
        {
            foreach (CurveSmoother.SmoothingKind kind in new[] { CurveSmoother.SmoothingKind.Averaging,
                                                                 CurveSmoother.SmoothingKind.Bezier,
                                                                 CurveSmoother.SmoothingKind.OffsetCorners,
                                                                 CurveSmoother.SmoothingKind.Hermite })
            {
                smoother.kind = kind;
                Vector3[] smoothed = Smooth(V(0f, 0f), V(3f, 0f), V(4f, 0f), V(9f, 0f));
                Assert.AreEqual(V(0f, 0f), smoothed[0], kind + " starts where the path starts");
                Assert.AreEqual(V(9f, 0f), smoothed[smoothed.Length - 1], kind + " ends where the path ends");
                foreach (Vector3 p in smoothed)
                    Assert.AreEqual(0f, p.z, 1e-5f, kind + ": " + p);
                foreach (Vector3 p in smoothed)
                    Assert.That(p.x, Is.InRange(-1f, 10f), kind + " stays by the line's ends: " + p);
            }
        }

        [Test]
        public void PointCountsFollowTheSettings()
        {
            smoother.uniformLength = false;
            Assert.AreEqual(9, Smooth(V(0f, 0f), V(1f, 1f), V(2f, 0f)).Length, "two segments split in four");
            smoother.uniformLength = true;
            Vector3[] uniform = Smooth(V(0f, 0f), V(5f, 0f), V(6f, 0f), V(6f, 0.5f));
            Assert.AreEqual(3, uniform.Length, "steps of 2 on 5, none on the short segments, then the end");
            smoother.maxSegmentLength = 0.001f;
            Smooth(V(0f, 0f), V(0.01f, 0f), V(0.02f, 0f));
            Assert.AreEqual(0.005f, smoother.maxSegmentLength, "the spacing is raised in the field itself");

            smoother.kind = CurveSmoother.SmoothingKind.Bezier;
            Vector3[] bezier = Smooth(V(0f, 0f), V(4f, 0f));
            Assert.AreEqual(5, bezier.Length);
            Assert.AreEqual(new[] { V(2f, 2f) }, Smooth(V(2f, 2f)), "a single point has no segment to bend");

            smoother.kind = CurveSmoother.SmoothingKind.OffsetCorners;
            smoother.iterations = 1;
            Vector3[] corners = Smooth(V(0f, 0f), V(2f, 0f), V(2f, 2f));
            Assert.AreEqual(4, corners.Length);
            Assert.AreEqual(V(0f, 0f), corners[0]);
            Assert.AreEqual(V(2f, 2f), corners[3]);
            Assert.AreEqual(smoother.offset, Vector3.Distance(corners[1], V(2f, 0f)), 1e-5f,
                            "the corner moved along its segment's normal");
            Assert.AreEqual(smoother.offset, Vector3.Distance(corners[2], V(2f, 0f)), 1e-5f);

            smoother.kind = CurveSmoother.SmoothingKind.Hermite;
            smoother.maxSegmentLength = 2f;
            Vector3[] hermite = Smooth(V(0f, 0f), V(4f, 0f));
            Assert.AreEqual(new[] { V(0f, 0f), V(2f, 0f), V(4f, 0f) }, hermite);
            Vector3[] repeated = Smooth(V(0f, 0f), V(0f, 0f), V(4f, 0f));
            Assert.IsFalse(repeated.Any(p => float.IsNaN(p.x)), "a segment of no length gives no NaN point");
        }

        [Test]
        public void ExactPointsOnlyWhenNothingMoves()
        {
            smoother.iterations = 0;
            smoother.uniformLength = false;
            smoother.subdivisions = 0;
            Assert.AreEqual(PathDataFlags.ExactPoints | PathDataFlags.Points, smoother.ProducedData);
            var points = new[] { V(0f, 0f), V(1f, 1f), V(2f, 0f) };
            Assert.AreSame(points, Smooth(points));
            smoother.iterations = 1;
            Assert.AreEqual(PathDataFlags.Points, smoother.ProducedData);
        }
    }
}
