using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tween.Tests
{
    [TestFixture]
    public class PathTests : TweenFixture
    {
        static readonly Vector3[] kSegment = { new Vector3(0f, 0f, 0f), new Vector3(10f, 0f, 0f) };
        static readonly Vector3[] kLoop = {
            new Vector3(0f, 0f, 0f),  new Vector3(4f, 0f, 1f), new Vector3(5f, 3f, 6f),
            new Vector3(-2f, 1f, 4f), new Vector3(0f, 0f, 0f),
        };

        [Test]
        public void TwoPointsRunStraightBetweenThem()
        {
            Vector3[] c = TweenEngine.MakeControlPoints(kSegment);
            Assert.AreEqual(4, c.Length);
            TweenPlayer.Near(new Vector3(-10f, 0f, 0f), c[0], 0f, "lead-in, reflected");
            TweenPlayer.Near(new Vector3(20f, 0f, 0f), c[3], 0f, "lead-out, reflected");
            for (int i = 0; i <= 8; ++i)
                TweenPlayer.Near(new Vector3(10f * i / 8f, 0f, 0f), TweenEngine.CurvePoint(c, i / 8f), 1e-5f,
                                 "the point at " + i / 8f);
            Assert.AreEqual(10f, TweenEngine.MeasurePath(kSegment), 1e-4f);
        }

        [Test]
        public void AClosedPathWrapsItsLeadPoints()
        {
            Vector3[] c = TweenEngine.MakeControlPoints(kLoop);
            TweenPlayer.Near(kLoop[3], c[0], 0f, "lead-in: the second-to-last point");
            TweenPlayer.Near(kLoop[1], c[6], 0f, "lead-out: the second point");
        }

        // Finite differences on both sides of the joint, as the sections are equally long in t.
        [Test]
        public void AClosedPathHasOneTangentAtItsJoint()
        {
            Vector3[] c = TweenEngine.MakeControlPoints(kLoop);
            const float h = 1e-3f;
            Vector3 leaving = (TweenEngine.CurvePoint(c, h) - TweenEngine.CurvePoint(c, 0f)) / h;
            Vector3 arriving = (TweenEngine.CurvePoint(c, 1f) - TweenEngine.CurvePoint(c, 1f - h)) / h;
            TweenPlayer.Near(leaving, arriving, 0.05f * leaving.magnitude, "the tangent across the joint");
            Assert.Greater(leaving.magnitude, 1f);
        }

        [Test]
        public void TheCurvePassesEveryPointAtItsShare()
        {
            Vector3[] c = TweenEngine.MakeControlPoints(kLoop);
            for (int i = 0; i < kLoop.Length; ++i)
                TweenPlayer.Near(kLoop[i], TweenEngine.CurvePoint(c, i / 4f), 1e-5f, "point " + i);
        }

        [Test]
        public void FractionsOutsideTheCurveExtrapolateItsEndSections()
        {
            Vector3[] c = TweenEngine.MakeControlPoints(kSegment);
            TweenPlayer.Near(new Vector3(11f, 0f, 0f), TweenEngine.CurvePoint(c, 1.1f), 1e-4f, "beyond the end");
            TweenPlayer.Near(new Vector3(-1f, 0f, 0f), TweenEngine.PointOnPath(kSegment, -0.1f), 1e-4f,
                             "before the start, on the first section");
        }

        [Test]
        public void PathsOfFewerThanTwoPointsHaveNoLength()
        {
            var point = new Vector3(1f, 2f, 3f);
            Assert.AreEqual(0f, TweenEngine.MeasurePath(new Vector3[0]));
            Assert.AreEqual(0f, TweenEngine.MeasurePath(new[] { point }));
            TweenPlayer.Near(point, TweenEngine.PointOnPath(new[] { point }, 0.7f), 0f, "a point is its own curve");
            TweenPlayer.Near(Vector3.zero, TweenEngine.PointOnPath(new Vector3[0], 0.7f), 0f, "no point at all");
        }

        [Test]
        public void PlacingPutsTheObjectOnTheCurve()
        {
            GameObject mover = Make("Mover", new Vector3(5f, 5f, 5f));
            TweenEngine.PlaceOnPath(mover, kLoop, 0.25f);
            TweenPlayer.Near(kLoop[1], mover.transform.position, 1e-5f, "at a quarter");
            GameObject a = Make("A", new Vector3(1f, 0f, 0f)), b = Make("B", new Vector3(1f, 0f, 8f));
            var transforms = new[] { a.transform, b.transform };
            TweenEngine.PlaceOnPath(mover.transform, transforms, 1f);
            TweenPlayer.Near(b.transform.position, mover.transform.position, 1e-5f, "at the end");
            b.transform.position = new Vector3(1f, 0f, 4f);
            Assert.AreEqual(4f, TweenEngine.MeasurePath(transforms), 1e-4f, "the transforms' positions now");
        }
    }
}
