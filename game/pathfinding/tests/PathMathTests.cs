using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class PathMathTests
    {
        [Test]
        public void ClosestPointsAndDistancesAtTheirEnds()
        {
            var a = new Vector3(0f, 0f, 0f);
            var b = new Vector3(2f, 0f, 0f);
            var beyond = new Vector3(3f, 1f, 0f);
            Assert.AreEqual(1.5f, PathMath.ClosestPointFactor(a, b, beyond), 1e-6f, "the factor is not clamped");
            Assert.AreEqual(b, PathMath.ClosestPointOnSegment(a, b, beyond), "the segment's point is");
            Assert.AreEqual(new Vector3(3f, 0f, 0f), PathMath.ClosestPointOnLine(a, b, beyond), "the line's is not");
            Assert.AreEqual(2f, PathMath.SqrDistanceToSegment(a, b, beyond), 1e-5f);

            Vector3 flat = PathMath.ClosestPointOnSegmentXZ(new Vector3(0f, 5f, 0f), new Vector3(4f, -3f, 0f),
                                                            new Vector3(2f, 1f, 1f));
            Assert.AreEqual(new Vector3(2f, 1f, 0f), flat,
                            "the ends' heights do not count; the point has the query's height");

            Assert.AreEqual(25f, PathMath.SqrDistanceToSegmentXZ(3, 4, 0, 0, 0, 0),
                            "a zero-length segment measures to its end");
            Assert.AreEqual(2f, PathMath.SqrDistanceToSegmentXZ(5, 1, 0, 0, 4, 0), "past the far end, to the far end");
            Assert.AreEqual(5f,
                            PathMath.DistanceToLineXZ(new Vector3(1f, 0f, 1f), new Vector3(1f, 7f, 1f),
                                                      new Vector3(1f, 3f, 5f)),
                            1e-6f, "ends at one horizontal place give the full distance to the first");
            Assert.AreEqual(3f, PathMath.DistanceToLineXZ(new Int3(0, 0, 0), new Int3(10, 99, 0), new Int3(4, -50, 3)),
                            1e-6f);
            Assert.AreEqual(5f, PathMath.HorizontalDistance(new Vector3(3f, 100f, 0f), new Vector3(0f, -7f, 4f)),
                            1e-6f);
        }

        [Test]
        public void RoundingSignsAndClamps()
        {
            Assert.AreEqual(0, PathMath.RoundToInt(-0.7f), "adds a half and truncates towards zero");
            Assert.AreEqual(3, PathMath.RoundToInt(2.5f));
            Assert.AreEqual(0, PathMath.RoundToInt(-0.7));
            Assert.AreEqual(-1, PathMath.RoundToInt(-1.6));
            Assert.AreEqual(1f, PathMath.Sign(0f));
            Assert.AreEqual(1, PathMath.Sign(0));
            Assert.AreEqual(1f, PathMath.Sign(float.NaN));
            Assert.IsNaN(PathMath.Abs(float.NaN));
            Assert.AreEqual(3, PathMath.Clamp(7, 5, 3), "above max gives max before min is looked at");
            Assert.AreEqual(1, PathMath.Wrap(7, 3));
            Assert.AreEqual(-4, PathMath.Wrap(-4, 3), "only values at or past the divisor wrap");
        }

        [Test]
        public void FormatsHashesAndColours()
        {
            var cases = new[] {
                new { text = PathMath.FormatCount(999), expected = "999" },
                new { text = PathMath.FormatCount(-1500), expected = (-1.5).ToString(PathMath.kShortFormat) + " k" },
                new { text = PathMath.FormatCount(2500000), expected = (2.5).ToString(PathMath.kShortFormat) + " M" },
                new { text = PathMath.FormatCount(int.MinValue),
                      expected = (-2.1).ToString(PathMath.kShortFormat) + " G" },
                new { text = PathMath.FormatByteSize(1023), expected = "1023 B" },
                // No thousands step: 2048 bytes are about 0.002 of the millions unit.
                new { text = PathMath.FormatByteSize(2048), expected = (0.0).ToString(PathMath.kShortFormat) + " MiB" },
                new { text = PathMath.FormatByteSize(1073741824),
                      expected = (1.0).ToString(PathMath.kShortFormat) + " GiB" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.expected, c.text);

            Assert.AreEqual(0, PathMath.SpatialHash(0, 0, 0));
            Assert.AreEqual(229028675, PathMath.SpatialHash(1, 0, 0));
            Assert.AreEqual(844713149, PathMath.SpatialHash(-1, 0, 0));
            Assert.AreEqual(new Color(0.25f, 0.25f, 0.25f, 0.5f), PathMath.SmallIntegerColor(0, 0.5f));
            Assert.AreEqual(new Color(1f, 1f, 1f, 1f), PathMath.SmallIntegerColor(63, 1f));
            Assert.AreEqual(new Color(0.25f, 0.25f, 0.5f, 1f), PathMath.SmallIntegerColor(1, 1f), "bit 0 is blue's");
        }
    }
}
