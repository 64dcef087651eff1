using System.Collections.Generic;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class GraphUpdateTests
    {
        static Path Search(GridLevel level, int sx, int sz, int gx, int gz)
        {
            Path done = null;
            Path path = PathfindingEngine.TakePooledPath();
            path.Restart(level.CellCenter(sx, sz), level.CellCenter(gx, gz), p => done = p);
            PathfindingEngine.SubmitPath(path);
            PathfindingPlayer.RunUntil(() => done != null, "the path");
            return done;
        }

        // The path's cost over a plain grid, each step straight or diagonal, with the penalties it enters.
        static long Cost(Path path)
        {
            long cost = 0;
            for (int i = 1; i < path.nodes.Length; i++)
            {
                Vector3 step = path.nodes[i].worldPosition - path.nodes[i - 1].worldPosition;
                bool diagonal = Mathf.Abs(step.x) > 0.5f && Mathf.Abs(step.z) > 0.5f;
                cost += (diagonal ? GridReference.kDiagonal : GridReference.kStraight) + path.nodes[i].penalty;
            }
            return cost;
        }

        static void Apply(PathfindingEngine engine, GraphUpdateRequest request)
        {
            engine.RequestGraphUpdate(request);
            engine.ApplyGraphUpdatesNow();
            Assert.IsFalse(engine.HasPendingGraphUpdates);
        }

        [Test]
        public void UpdatesChangeTheNextPaths([Values(0, 2)] int threads)
        {
            using (var level = new GridLevel(new bool[9, 5])) using (var scope = new EngineScope(threads))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.heuristicKind = 3;
                scope.engine.Scan();
                Assert.AreEqual(8 * 1000, Cost(Search(level, 0, 2, 8, 2)), "straight along the middle row");

                // A wall across every row but the top one.
                var wall = new GraphUpdateRequest(new Bounds(level.CellCenter(4, 1), new Vector3(0.5f, 2f, 3.5f))) {
                    changeWalkability = true, newWalkability = false
                };
                Apply(scope.engine, wall);
                var reference = new GridReference(new bool[9, 5]);
                for (int z = 0; z < 4; z++)
                    reference.walkable[4, z] = false;
                Path around = Search(level, 0, 2, 8, 2);
                Assert.IsFalse(around.failed, around.errorText);
                Assert.AreEqual(reference.ShortestCost(0, 2, 8, 2), Cost(around), "around the wall");

                var dear = new GraphUpdateRequest(new Bounds(level.CellCenter(4, 4), new Vector3(0.5f, 2f, 0.5f))) {
                    penaltyDelta = 50000, reprobeColliders = false
                };
                Apply(scope.engine, dear);
                Assert.AreEqual(50000u, graph.gridNodes[4 * 9 + 4].penalty);
                Path through = Search(level, 0, 2, 8, 2);
                reference.penalty[4, 4] = 50000;
                Assert.AreEqual(reference.ShortestCost(0, 2, 8, 2), Cost(through));

                var wallGone = new GraphUpdateRequest(wall.bounds) { changeWalkability = true, newWalkability = true };
                Apply(scope.engine, wallGone);
                Assert.AreEqual(8 * 1000, Cost(Search(level, 0, 2, 8, 2)), "the straight way is open again");
            }
        }

        [Test]
        public void ReprobingFindsANewObstacle()
        {
            using (var level = new GridLevel(new bool[6, 6])) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                level.Box("Crate", level.CellCenter(2, 3) + new Vector3(0f, 1f, 0f), new Vector3(0.9f, 2f, 0.9f),
                          GridLevel.kObstacleLayer);
                Apply(scope.engine,
                      new GraphUpdateRequest(new Bounds(level.CellCenter(2, 3), new Vector3(1f, 2f, 1f))));
                for (int x = 0; x < 6; x++)
                {
                    for (int z = 0; z < 6; z++)
                    {
                        GridCellNode node = graph.gridNodes[z * 6 + x];
                        Assert.AreEqual(!(x == 2 && z == 3), node.walkable, "cell " + x + ", " + z);
                        if (node.walkable)
                            Assert.AreEqual(new GridReference(Crate()).Links(x, z), (int)(node.flags & 0xFF),
                                            "links of " + x + ", " + z);
                    }
                }
            }
        }

        static bool[,] Crate()
        {
            var blocked = new bool[6, 6];
            blocked[2, 3] = true;
            return blocked;
        }

        [Test]
        public void PenaltiesSaturateAndRecordedChangesRevertExactly()
        {
            using (var level = new GridLevel(new bool[4, 4])) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                GridCellNode node = graph.gridNodes[5];
                node.penalty = 3;
                node.area = 200;
                uint flags = node.flags;
                var request = new GraphUpdateRequest(new Bounds(level.CellCenter(1, 1), new Vector3(0.5f, 2f, 0.5f))) {
                    penaltyDelta = -5,    changeTag = true,         newTag = 7,
                    recordChanges = true, reprobeColliders = false, needsAreaRefresh = false
                };
                Apply(scope.engine, request);
                Assert.AreEqual(0u, node.penalty, "a penalty lowered past 0 stops at 0");
                Assert.AreEqual(7, node.tag);
                request.RestoreRecorded();
                Assert.AreEqual(3u, node.penalty);
                Assert.AreEqual(flags, node.flags, "flags with an area of 128 or more come back too");
                Assert.Throws<System.InvalidOperationException>(() => new GraphUpdateRequest().RestoreRecorded());
            }
        }

        [Test]
        public void ThrottledUpdatesWaitForTheIntervalAndShareOneBatch()
        {
            using (var level = new GridLevel(new bool[4, 4])) using (var scope = new EngineScope(0))
            {
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                int batches = 0;
                PathfindingEngine.graphsChanged += e => batches++;
                var box = new Bounds(level.CellCenter(1, 1), Vector3.one);
                scope.engine.RequestGraphUpdate(new GraphUpdateRequest(box) { penaltyDelta = 1 });
                Assert.AreEqual(1, batches, "the first update runs at once");
                scope.engine.RequestGraphUpdate(new GraphUpdateRequest(box) { penaltyDelta = 1 });
                scope.engine.RequestGraphUpdate(new GraphUpdateRequest(box) { penaltyDelta = 1 });
                Assert.IsTrue(scope.engine.delayedUpdateRunning);
                Assert.IsTrue(scope.engine.HasPendingGraphUpdates, "the next ones wait");
                PathfindingPlayer.RunUntil(() => !scope.engine.HasPendingGraphUpdates, "the delayed batch");
                Assert.AreEqual(2, batches, "both waiting updates come in one batch");
            }
        }
    }
}
