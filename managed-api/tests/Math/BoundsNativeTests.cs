using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    // The box queries that the engine answers: containment, squared distance and the ray test.
    [TestFixture]
    public class BoundsNativeTests
    {
        // From (0, 1.5, 1) to (2, 2.5, 5).
        static readonly Bounds Box = new Bounds(new Vector3(1F, 2F, 3F), new Vector3(2F, 1F, 4F));

        public static readonly object[] PointCases = {
            new object[] { new Vector3(1F, 2F, 3F), true },     new object[] { new Vector3(0F, 1.5F, 1F), true },
            new object[] { new Vector3(2F, 2.5F, 5F), true },   new object[] { new Vector3(2.001F, 2F, 3F), false },
            new object[] { new Vector3(1F, 2F, 0.99F), false }, new object[] { new Vector3(-1F, 0F, 0F), false },
            new object[] { new Vector3(5F, 6F, -7F), false },   new object[] { new Vector3(1F, 1.4F, 8F), false },
        };

        // Boundaries are inside; outside, every axis beyond the box adds its squared gap.
        [TestCaseSource(nameof(PointCases))]
        public void ContainsAndSqrDistance(Vector3 point, bool inside)
        {
            Assert.AreEqual(inside, Box.Contains(point), "contains");
            double sum = 0;
            for (int i = 0; i < 3; ++i)
            {
                double gap = Math.Max(Box.min[i] - (double)point[i], Math.Max(0, point[i] - (double)Box.max[i]));
                sum += gap * gap;
            }
            Assert.AreEqual(sum, Box.SqrDistance(point), 1e-6 * (1 + sum), "squared distance");
            Assert.AreEqual(inside, Box.SqrDistance(point) == 0F, "zero exactly when inside");
        }

        public static readonly object[] RayCases = {
            new object[] { new Vector3(-5F, 2F, 3F), new Vector3(1F, 0F, 0F), true, 5.0 },
            new object[] { new Vector3(1F, 2F, 3F), new Vector3(1F, 0F, 0F), true, -1.0 },
            new object[] { new Vector3(1F, 2F, 9F), new Vector3(0F, 0F, -3F), true, 4.0 },
            new object[] { new Vector3(-1F, 0.5F, 0F), new Vector3(1F, 1F, 1F), true, Math.Sqrt(3) },
            new object[] { new Vector3(-5F, 2F, 3F), new Vector3(-1F, 0F, 0F), false, 0.0 },
            new object[] { new Vector3(-5F, 10F, 3F), new Vector3(1F, 0F, 0F), false, 0.0 },
            new object[] { new Vector3(-1F, 0.5F, 0F), new Vector3(1F, 1F, -1F), false, 0.0 },
            new object[] { new Vector3(0F, 1.5F, 1F), new Vector3(0F, -1F, 0F), true, -1.0 },
        };

        // The entry distance along the unit direction; negative when the ray starts inside.
        [TestCaseSource(nameof(RayCases))]
        public void IntersectRayGivesTheEntryDistance(Vector3 origin, Vector3 direction, bool hit, double entry)
        {
            var ray = new Ray(origin, direction);
            float distance;
            Assert.AreEqual(hit, Box.IntersectRay(ray, out distance), "with distance");
            Assert.AreEqual(hit, Box.IntersectRay(ray), "hit only");
            if (hit)
                Assert.AreEqual(entry, distance, 1e-5, "entry");
        }
    }
}
