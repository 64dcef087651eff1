using NUnit.Framework;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class PlaneTests
    {
        [Test]
        public void DistanceComesFromTheNormalAsGiven()
        {
            var point = new Vector3(0F, 5F, 0F);
            var plane = new Plane(new Vector3(0F, 2F, 0F), point);
            Assert.IsTrue(plane.normal.Equals(Vector3.up));
            Assert.AreEqual(-10F, plane.distance);
            Assert.AreEqual(-5F, plane.GetDistanceToPoint(point));
            var unit = new Plane(Vector3.up, point);
            Assert.AreEqual(-5F, unit.distance);
            Assert.AreEqual(0F, unit.GetDistanceToPoint(point));
            plane.SetNormalAndPosition(Vector3.up, point);
            Assert.AreEqual(-5F, plane.distance);
        }

        [Test]
        public void OtherConstructions()
        {
            var byDistance = new Plane(new Vector3(3F, 0F, 0F), 2F);
            Assert.IsTrue(byDistance.normal.Equals(Vector3.right));
            Assert.AreEqual(2F, byDistance.distance);
            var threePoints = new Plane(new Vector3(0F, 1F, 0F), new Vector3(0F, 1F, 1F), new Vector3(1F, 1F, 0F));
            Assert.IsTrue(threePoints.normal.Equals(Vector3.up));
            Assert.AreEqual(-1F, threePoints.distance);
            threePoints.Set3Points(Vector3.zero, new Vector3(1F, 0F, 0F), new Vector3(0F, 1F, 0F));
            Assert.IsTrue(threePoints.normal.Equals(Vector3.forward));
            threePoints.normal = new Vector3(0F, 0F, 2F);
            Assert.IsTrue(threePoints.normal.Equals(new Vector3(0F, 0F, 2F)), "the setter does not normalize");
            threePoints.distance = 7F;
            Assert.AreEqual(7F, threePoints.distance);
            var zero = new Plane(Vector3.zero, Vector3.one);
            Assert.IsTrue(zero.normal.Equals(Vector3.zero));
            Assert.AreEqual(0F, zero.GetDistanceToPoint(new Vector3(9F, 9F, 9F)));
        }

        // The plane y = 1, normal up.
        [TestCase(2F, 3F, true, true)]
        [TestCase(-2F, -3F, false, true)]
        [TestCase(2F, -3F, true, false)]
        [TestCase(1F, 3F, false, false)]
        [TestCase(1F, 1F, false, false)]
        public void Sides(float y0, float y1, bool firstPositive, bool sameSide)
        {
            var plane = new Plane(Vector3.up, new Vector3(0F, 1F, 0F));
            Assert.AreEqual(firstPositive, plane.GetSide(new Vector3(4F, y0, -4F)));
            Assert.AreEqual(sameSide, plane.SameSide(new Vector3(0F, y0, 0F), new Vector3(7F, y1, 7F)));
        }

        [TestCase(0F, 5F, 0F, 0F, -1F, 0F, true, 4F)]
        [TestCase(0F, 5F, 0F, 0F, 1F, 0F, false, -4F)]
        [TestCase(0F, 5F, 0F, 1F, 0F, 0F, false, 0F)]
        [TestCase(0F, 1F, 0F, 1F, 0F, 0F, false, 0F)]
        [TestCase(0F, 5F, 0F, 1F, -1F, 0F, true, 5.656854F)]
        public void Raycast(float ox, float oy, float oz, float dx, float dy, float dz, bool hits, float enter)
        {
            var plane = new Plane(Vector3.up, new Vector3(0F, 1F, 0F));
            float result;
            Assert.AreEqual(hits, plane.Raycast(new Ray(new Vector3(ox, oy, oz), new Vector3(dx, dy, dz)), out result));
            Assert.AreEqual(enter, result, 1e-5F);
        }
    }
}
