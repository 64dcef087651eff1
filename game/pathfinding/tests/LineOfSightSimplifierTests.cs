using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class LineOfSightSimplifierTests
    {
        static Vector3 V(float x, float z) { return new Vector3(x, 0.5f, z); }

        static Vector3[] Simplify(LineOfSightSimplifier simplifier, params Vector3[] points)
        {
            var path = new Path { points = points };
            simplifier.Process(path, PathDataFlags.Points);
            return path.points;
        }

        [Test]
        public void PointsWhoseNeighboursSeeEachOtherAreDropped()
        {
            // A 2 x 2 x 2 box at the origin blocks the diagonal from (-3, -3) to (3, 3).
            using (var level = new GridLevel(new bool[1, 1]))
            {
                level.Box("Block", new Vector3(0f, 1f, 0f), new Vector3(2f, 2f, 2f), 0);
                var host = new GameObject("Simplifier", typeof(LineOfSightSimplifier));
                try
                {
                    var simplifier = host.GetComponent<LineOfSightSimplifier>();
                    simplifier.passes = 1;
                    Assert.AreEqual(new[] { V(-3f, 3f), V(3f, 3f) }, Simplify(simplifier, V(-3f, 3f), V(0f, 3f), V(3f, 3f)),
                                    "a point on the line between its neighbours goes");
                    Assert.AreEqual(new[] { V(-3f, -3f), V(-3f, 3f), V(3f, 3f) }, Simplify(simplifier, V(-3f, -3f), V(-3f, 3f), V(3f, 3f)),
                                    "the corner around the box stays");
                    var two = new[] { V(-3f, -3f), V(3f, 3f) };
                    Vector3[] kept = Simplify(simplifier, two);
                    Assert.AreEqual(two, kept);
                    Assert.AreNotSame(two, kept, "a new array");

                    simplifier.passes = 2;
                    simplifier.subdivideEachPass = true;
                    Vector3[] closer = Simplify(simplifier, V(-3f, -3f), V(-3f, 3f), V(3f, 3f));
                    Assert.AreEqual(3, closer.Length, "the corner is cut at a third of the next segment");
                    Assert.AreEqual(V(-3f, -3f), closer[0]);
                    Assert.AreEqual(-1.02f, closer[1].x, 1e-4f);
                    Assert.AreEqual(3f, closer[1].z, 1e-4f);
                    Assert.AreEqual(V(3f, 3f), closer[2]);

                    simplifier.usePhysicsTest = false;
                    Assert.AreEqual(2, Simplify(simplifier, V(-3f, -3f), V(-3f, 3f), V(3f, 3f)).Length, "without tests everything sees");
                }
                finally
                {
                    VarurIzorov.Object.DestroyImmediate(host);
                }
            }
        }
    }
}
