using System.Collections.Generic;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class ReachabilityTests
    {
        [Test]
        public void NodesReachEachOtherExactlyWithinARegion()
        {
            bool[,] blocked = GridLevel.Random(12, 12, 0.4, 13);
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.smallAreaNodeLimit = 0;
                scope.engine.Scan();
                int regions;
                int[,] labels = new GridReference(blocked).Regions(out regions);
                var random = new System.Random(2);
                for (int i = 0; i < 500; i++)
                {
                    int ax = random.Next(12), az = random.Next(12), bx = random.Next(12), bz = random.Next(12);
                    bool expected = labels[ax, az] != 0 && labels[ax, az] == labels[bx, bz];
                    NavNode a = graph.gridNodes[az * 12 + ax], b = graph.gridNodes[bz * 12 + bx];
                    Assert.AreEqual(expected, ReachabilityCheck.CanReach(a, b),
                                    ax + "," + az + " and " + bx + "," + bz);
                    Assert.AreEqual(expected, ReachabilityCheck.CanReach(new List<NavNode> { a, b }));
                }
                Assert.IsFalse(ReachabilityCheck.CanReach(new List<NavNode>()));
            }
        }

        [Test]
        public void AGuardedWallThatCutsTheNodesApartIsReverted([Values(0, 2)] int threads)
        {
            using (var level = new GridLevel(new bool[7, 4])) using (var scope = new EngineScope(threads))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                NavNode left = graph.gridNodes[1 * 7 + 0], right = graph.gridNodes[1 * 7 + 6];
                var fullWall =
                    new Bounds(level.CellCenter(3, 1) + new Vector3(0f, 0f, 0.5f), new Vector3(0.5f, 2f, 4f));
                var partWall = new Bounds(level.CellCenter(3, 1), new Vector3(0.5f, 2f, 2.5f));
                var cases = new[] {
                    new { wall = fullWall, revertAlways = false, stays = false, result = false },
                    new { wall = partWall, revertAlways = false, stays = true, result = true },
                    new { wall = partWall, revertAlways = true, stays = false, result = true },
                };
                foreach (var c in cases)
                {
                    var request = new GraphUpdateRequest(c.wall) { changeWalkability = true, newWalkability = false };
                    bool result = c.revertAlways ? ReachabilityCheck.UpdateGraphsGuarded(request, left, right, true)
                                                 : scope.engine.UpdateUnlessDisconnecting(request, left, right);
                    string what = (c.wall == fullWall ? "a full wall" : "a wall with a gap") +
                                  (c.revertAlways ? ", always reverted" : "");
                    Assert.AreEqual(c.result, result, what);
                    Assert.AreEqual(!c.stays, graph.gridNodes[1 * 7 + 3].walkable, what + ": the wall's cell");
                    Assert.IsTrue(ReachabilityCheck.CanReach(left, right), what + ": the ends still reach each other");
                    Assert.IsFalse(request.recordChanges);
                    if (c.stays)
                        Apply(scope.engine,
                              new GraphUpdateRequest(c.wall) { changeWalkability = true, newWalkability = true });
                }

                var blockedEnd = new NavNode();
                var untouched = new GraphUpdateRequest(fullWall) { changeWalkability = true };
                Assert.IsFalse(ReachabilityCheck.UpdateGraphsGuarded(untouched, left, blockedEnd, false));
                Assert.IsFalse(untouched.recordChanges, "a blocked end applies nothing");
                Assert.IsTrue(graph.gridNodes[1 * 7 + 3].walkable);
            }
        }

        static void Apply(PathfindingEngine engine, GraphUpdateRequest request)
        {
            engine.RequestGraphUpdate(request);
            engine.ApplyGraphUpdatesNow();
        }
    }
}
