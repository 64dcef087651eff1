using NUnit.Framework;

namespace VarurIzorov.Tests
{
    [TestFixture]
    public class RayTests
    {
        [Test]
        public void DirectionIsKeptNormalized()
        {
            var origin = new Vector3(1F, 2F, 3F);
            var ray = new Ray(origin, new Vector3(0F, 0F, 10F));
            Assert.IsTrue(ray.direction.Equals(new Vector3(0F, 0F, 1F)));
            Assert.IsTrue(ray.GetPoint(3F).Equals(origin + new Vector3(0F, 0F, 3F)));
            ray.direction = new Vector3(-4F, 0F, 0F);
            Assert.IsTrue(ray.direction.Equals(Vector3.left));
            ray.origin = Vector3.zero;
            Assert.IsTrue(ray.GetPoint(-2F).Equals(new Vector3(2F, 0F, 0F)));
        }

        [Test]
        public void ZeroDirectionStaysAtTheOrigin()
        {
            var origin = new Vector3(1F, 2F, 3F);
            var ray = new Ray(origin, new Vector3(0F, 0F, 1e-05F));
            Assert.IsTrue(ray.direction.Equals(Vector3.zero));
            Assert.IsTrue(ray.GetPoint(100F).Equals(origin));
            StringAssert.Contains(origin.ToString(), ray.ToString());
            StringAssert.Contains(Vector3.zero.ToString("F4"), ray.ToString("F4"));
        }
    }
}
