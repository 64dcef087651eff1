using System.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class GraphUpdateAreaTests
    {
        static Vector3 V(float x, float z) { return new Vector3(x, 0f, z); }

        [Test]
        public void PolygonsAndTheirHullsHoldWhatLiesInside()
        {
            var square = new[] { V(0f, 0f), V(10f, 0f), V(10f, 10f), V(0f, 10f) };
            foreach (Vector3[] corners in new[] { square, square.Reverse().ToArray() })
            {
                var hull = new GraphUpdatePolygon { useHull = true, corners = corners };
                Assert.IsTrue(hull.Encloses(new Vector3(5f, 3f, 5f)), "height is ignored");
                Assert.IsFalse(hull.Encloses(V(10f, 5f)), "an edge is outside");
                Assert.IsFalse(hull.Encloses(V(11f, 5f)));
                Bounds bounds = hull.CornerBounds();
                Assert.AreEqual(V(5f, 5f), bounds.center);
                Assert.AreEqual(V(10f, 10f), bounds.size);
            }
            // An L: its notch is outside the polygon and inside the hull.
            var ell = new[] { V(0f, 0f), V(4f, 0f), V(4f, 1f), V(1f, 1f), V(1f, 4f), V(0f, 4f) };
            var polygon = new GraphUpdatePolygon { corners = ell };
            Assert.IsTrue(polygon.Encloses(V(0.5f, 3f)));
            Assert.IsFalse(polygon.Encloses(V(2f, 2f)));
            polygon.useHull = true;
            Assert.IsTrue(polygon.Encloses(V(2f, 2f)), "the hull is made when it is asked for");
            var empty = new GraphUpdatePolygon { useHull = true, corners = new Vector3[0] };
            Assert.IsFalse(empty.Encloses(Vector3.zero));
            Assert.AreEqual(new Bounds(), empty.CornerBounds());
        }

        [Test]
        public void AnAreaChangesTheNodesInsideAtStartAndAfterEveryScan([Values(false, true)] bool hull)
        {
            using (var level = new GridLevel(new bool[8, 8])) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                var host = new GameObject("Area");
                try
                {
                    host.active = false;
                    var area = host.AddComponent<GraphUpdateArea>();
                    area.corners = new[] { V(-3.2f, -3.2f), V(2.2f, -3.2f), V(2.2f, -1.8f),
                                           V(-1.8f, -1.8f), V(-1.8f, 2.2f), V(-3.2f, 2.2f) };
                    area.useHull = hull;
                    area.penaltyDelta = 100;
                    host.active = true;
                    var shape = new GraphUpdatePolygon { useHull = hull, corners = area.corners };
                    PathfindingPlayer.RunUntil(() => area.startUpdateDone && !scope.engine.HasPendingGraphUpdates,
                                               "the start update");
                    foreach (GridCellNode node in graph.gridNodes)
                        Assert.AreEqual(shape.Encloses(node) ? 100u : 0u, node.penalty,
                                        "the node at " + node.worldPosition);
                    Assert.IsTrue(graph.gridNodes.Any(
                                      n => n.penalty == 0 && area.corners.Min(c => c.x) < n.worldPosition.x &&
                                           n.worldPosition.x < 2f && n.worldPosition.z < 2f && n.worldPosition.z > -3f),
                                  "nodes inside the box but outside the shape keep their penalty");

                    scope.engine.Scan();
                    PathfindingPlayer.RunUntil(() => !scope.engine.HasPendingGraphUpdates, "the update after the scan");
                    foreach (GridCellNode node in graph.gridNodes)
                        Assert.AreEqual(shape.Encloses(node) ? 100u : 0u, node.penalty,
                                        "again after the scan, on fresh nodes");
                }
                finally
                {
                    VarurIzorov.Object.DestroyImmediate(host);
                }
            }
        }
    }
}
