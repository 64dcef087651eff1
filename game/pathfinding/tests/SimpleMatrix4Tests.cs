using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class SimpleMatrix4Tests
    {
        [Test]
        public void TransformsComposeAsMatrices()
        {
            Assert.AreEqual(new SimpleMatrix4().m, SimpleMatrix4.RotationX(0f).m, "no rotation is the identity");
            Assert.AreEqual(new Vector3(1f, 2f, 3f),
                            SimpleMatrix4.Translation(1f, 2f, 3f).TransformPoint(Vector3.zero));
            SimpleMatrix4 scaledThenMoved =
                SimpleMatrix4.Multiply(SimpleMatrix4.Translation(1f, 0f, 0f), SimpleMatrix4.Scale(2f, 2f, 2f));
            Assert.AreEqual(new Vector3(3f, 0f, 0f), scaledThenMoved.TransformPoint(new Vector3(1f, 0f, 0f)));
            var cases = new[] {
                new { m = SimpleMatrix4.RotationX(90f), from = new Vector3(0f, 1f, 0f), to = new Vector3(0f, 0f, 1f) },
                new { m = SimpleMatrix4.RotationY(90f), from = new Vector3(0f, 0f, 1f), to = new Vector3(1f, 0f, 0f) },
                new { m = SimpleMatrix4.RotationZ(90f), from = new Vector3(1f, 0f, 0f), to = new Vector3(0f, 1f, 0f) },
                new { m = SimpleMatrix4.Scale(new Vector3(2f, 3f, 4f)), from = new Vector3(1f, 1f, 1f),
                      to = new Vector3(2f, 3f, 4f) },
            };
            foreach (var c in cases)
                Assert.Less((c.m.TransformPoint(c.from) - c.to).magnitude, 1e-6f, c.from + " to " + c.to);
            Assert.AreEqual(new Vector3(5f, 6f, 7f),
                            SimpleMatrix4.Multiply(new SimpleMatrix4(), SimpleMatrix4.Translation(5f, 6f, 7f))
                                .TransformPoint(Vector3.zero));
        }
    }
}
