using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class GridPortalTests
    {
        [Test]
        public void PortalsAreSharedCellEdgesOrGoRoundBlockedCorners()
        {
            var blocked = new bool[3, 3];
            blocked[1, 0] = blocked[0, 1] = true;
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                GridCellNode[] cells = graph.gridNodes;
                var left = new List<Vector3>();
                var right = new List<Vector3>();
                graph.AddCellPortal(cells[1 * 3 + 1], cells[1 * 3 + 2], left, right);
                Assert.AreEqual(1, left.Count);
                Assert.AreEqual(1f, (left[0] - right[0]).magnitude, 1e-4f, "the two ends of the shared edge");
                Assert.Less(
                    ((left[0] + right[0]) * 0.5f - (cells[4].worldPosition + cells[5].worldPosition) * 0.5f).magnitude,
                    1e-4f);

                left.Clear();
                right.Clear();
                graph.AddCellPortal(cells[0], cells[4], left, right);
                Vector3 middle = (cells[0].worldPosition + cells[4].worldPosition) * 0.5f;
                Assert.AreEqual(new[] { middle }, left.ToArray(), "both side cells blocked: the midpoint once");
                Assert.AreEqual(left, right);

                left.Clear();
                right.Clear();
                graph.AddCellPortal(cells[4], cells[8], left, right);
                Assert.AreEqual(2, left.Count, "round the first open side cell: two straight portals");

                left.Clear();
                right.Clear();
                graph.BuildPortalCorridor(new NavNode[] { cells[2], cells[5], cells[8], cells[7] }, 0, 3, left, right);
                Assert.AreEqual(3, left.Count);
                for (int i = 0; i < 3; i++)
                    Assert.AreEqual(1f, (left[i] - right[i]).magnitude, 1e-4f, "portal " + i);

                left.Clear();
                right.Clear();
                graph.AddCellPortal(cells[2], cells[6], left, right);
                Assert.AreEqual(new[] { cells[2].worldPosition, cells[6].worldPosition }, left.ToArray(),
                                "cells apart: both centres");
            }
        }

        [Test]
        public void DiagonalsPassWhenBothStraightNeighboursReachTheCorner()
        {
            var blocked = new bool[3, 3];
            blocked[2, 0] = true;
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                graph.neighbourMode = NeighbourMode.Four;
                scope.engine.Scan();
                GridCellNode centre = graph.gridNodes[4];
                // Directions 4 to 7 step (+x, -z), (+x, +z), (-x, +z), (-x, -z).
                Assert.IsFalse(graph.DiagonalPassable(centre, 4), "its corner cell is blocked");
                Assert.IsTrue(graph.DiagonalPassable(centre, 5));
                Assert.IsTrue(graph.DiagonalPassable(centre, 6));
                Assert.IsTrue(graph.DiagonalPassable(centre, 7));
                graph.neighbourMode = NeighbourMode.Eight;
                scope.engine.Scan();
                centre = graph.gridNodes[4];
                for (int direction = 4; direction < 8; direction++)
                    Assert.AreEqual(centre.HasGridLink(direction), graph.DiagonalPassable(centre, direction),
                                    "the stored link " + direction);
            }
        }

        [Test]
        public void NeighbouringGridsLinkTheirFacingBorders()
        {
            using (var level = new GridLevel(new bool[8, 4])) using (var scope = new EngineScope(0))
            {
                // Two 4 x 4 grids over the floor, side by side along x with a 0.5 unit gap.
                var west = (GridCellGraph)scope.engine.graphData.AddGraph(typeof(GridCellGraph));
                var east = (GridCellGraph)scope.engine.graphData.AddGraph(typeof(GridCellGraph));
                foreach (GridCellGraph graph in new[] { west, east })
                {
                    graph.requestedSize = new Vector2(4f, 4f);
                    graph.probe.probeDiameter = 0.9f;
                    graph.linkNeighbourGrids = true;
                    graph.linkMaxDistance = 2f;
                }
                west.center = new Vector3(-2.25f, 0f, 0f);
                east.center = new Vector3(2.25f, 0f, 0f);
                scope.engine.Scan();
                for (int z = 0; z < 4; z++)
                {
                    NavNode a = west.gridNodes[z * 4 + 3], b = east.gridNodes[z * 4];
                    int d = (a.position - b.position).RoundedLength;
                    Assert.AreEqual(1500, d);
                    CollectionAssert.Contains(a.connections, b, "row " + z);
                    CollectionAssert.Contains(b.connections, a, "row " + z);
                    Assert.AreEqual(d, a.connectionCosts[System.Array.IndexOf(a.connections, b)]);
                }
                Assert.IsTrue(west.gridNodes.Where(n => n.CellIndex() % 4 != 3)
                                  .All(n => n.connections == null || n.connections.Length == 0),
                              "only the facing column links");
                scope.engine.Scan();
                Assert.AreEqual(1, west.gridNodes[3].connections.Count(c => c == east.gridNodes[0]),
                                "a second scan adds nothing new");
            }
        }
    }
}
