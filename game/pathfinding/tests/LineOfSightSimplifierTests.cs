using System.Linq;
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
                    Assert.AreEqual(new[] { V(-3f, 3f), V(3f, 3f) },
                                    Simplify(simplifier, V(-3f, 3f), V(0f, 3f), V(3f, 3f)),
                                    "a point on the line between its neighbours goes");
                    Assert.AreEqual(new[] { V(-3f, -3f), V(-3f, 3f), V(3f, 3f) },
                                    Simplify(simplifier, V(-3f, -3f), V(-3f, 3f), V(3f, 3f)),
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
                    Assert.AreEqual(2, Simplify(simplifier, V(-3f, -3f), V(-3f, 3f), V(3f, 3f)).Length,
                                    "without tests everything sees");
                }
                finally
                {
                    VarurIzorov.Object.DestroyImmediate(host);
                }
            }
        }

        static Path Request(GameObject host, Vector3 start, Vector3 end)
        {
            Path delivered = null;
            host.GetComponent<PathRequestComponent>().StartPath(start, end, p => delivered = p);
            PathfindingPlayer.RunUntil(() => delivered != null, "the path of " + host.name);
            Assert.IsFalse(delivered.failed, delivered.errorText);
            return delivered;
        }

        // A wall across the grid but for its top rows: the path goes round its end. Beside a request
        // component, the simplifier and then the smoother turn the searched points into what the two
        // give when run by hand on the same points, and the simplified line passes no obstacle.
        [Test]
        public void ARequestComponentSimplifiesThenSmoothsItsPaths([Values(0, 2)] int threads)
        {
            var blocked = new bool[12, 12];
            for (int z = 0; z < 9; z++)
                blocked[6, z] = true;
            var offset = new Vector3(0f, 0.5f, 0f);
            int obstacles = 1 << GridLevel.kObstacleLayer;
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(threads))
            {
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                var plain = new GameObject("Walker", typeof(PathRequestComponent));
                var chained = new GameObject("Smooth walker", typeof(PathRequestComponent),
                                             typeof(LineOfSightSimplifier), typeof(CurveSmoother));
                try
                {
                    var simplifier = chained.GetComponent<LineOfSightSimplifier>();
                    simplifier.testOffset = offset;
                    simplifier.layerMask = obstacles;
                    var smoother = chained.GetComponent<CurveSmoother>();
                    Vector3 start = level.CellCenter(2, 2) + new Vector3(0.2f, 0f, -0.1f),
                            end = level.CellCenter(10, 2);
                    Path raw = Request(plain, start, end);
                    Path smoothed = Request(chained, start, end);
                    CollectionAssert.AreEqual(raw.nodes, smoothed.nodes, "the same search");

                    var byHand = new Path { points = (Vector3[])raw.points.Clone(), nodes = raw.nodes };
                    simplifier.Process(byHand, PathDataFlags.Points);
                    Vector3[] simplified = byHand.points;
                    Assert.That(simplified.Length, Is.InRange(3, raw.points.Length - 1),
                                "round the wall's end, fewer points");
                    Assert.AreEqual(start, simplified[0]);
                    Assert.AreEqual(end, simplified[simplified.Length - 1]);
                    for (int i = 1; i < simplified.Length; i++)
                        Assert.IsFalse(Physics.Linecast(simplified[i - 1] + offset, simplified[i] + offset, obstacles),
                                       "segment " + i + " passes no obstacle");
                    smoother.Process(byHand, PathDataFlags.Points);
                    Assert.That(byHand.points.Length, Is.GreaterThan(simplified.Length), "the smoother adds points");
                    Assert.AreEqual(byHand.points.Length, smoothed.points.Length);
                    for (int i = 0; i < byHand.points.Length; i++)
                        Assert.Less((byHand.points[i] - smoothed.points[i]).magnitude, 1e-5f, "point " + i);
                    Assert.AreEqual(end, smoothed.points.Last());
                }
                finally
                {
                    VarurIzorov.Object.DestroyImmediate(plain);
                    VarurIzorov.Object.DestroyImmediate(chained);
                }
            }
        }
    }
}
