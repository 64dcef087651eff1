using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class PathSearchTests
    {
        // The search's cost of a found path, recomputed from its cells: steps, penalties and tag costs.
        static long CostOf(Path path, GridLevel level, GridReference reference)
        {
            long cost = 0;
            for (int i = 0; i < path.nodes.Length; i++)
            {
                int x, z;
                CellOf(path.nodes[i], level, out x, out z);
                if (i > 0)
                {
                    int px, pz;
                    CellOf(path.nodes[i - 1], level, out px, out pz);
                    int ddx = Math.Abs(x - px), ddz = Math.Abs(z - pz);
                    Assert.IsTrue(ddx <= 1 && ddz <= 1 && ddx + ddz > 0, "consecutive cells are neighbours");
                    cost += ddx + ddz == 2 ? GridReference.kDiagonal : GridReference.kStraight;
                }
                Assert.IsTrue(reference.walkable[x, z], "the path crosses only walkable cells");
                cost += reference.penalty[x, z] + (i > 0 ? reference.tagCosts[reference.tag[x, z]] : 0);
            }
            return cost;
        }

        static void CellOf(NavNode node, GridLevel level, out int x, out int z)
        {
            Vector3 p = node.worldPosition;
            x = (int)Math.Floor(p.x + level.width / 2f);
            z = (int)Math.Floor(p.z + level.depth / 2f);
        }

        static int Diagonals(Path path)
        {
            int count = 0;
            for (int i = 1; i < path.nodes.Length; i++)
            {
                Int3 d = path.nodes[i].position - path.nodes[i - 1].position;
                if (d.x != 0 && d.z != 0)
                    count++;
            }
            return count;
        }

        static List<int[]> RandomPairs(GridReference reference, int count, int seed)
        {
            var random = new System.Random(seed);
            var pairs = new List<int[]>();
            while (pairs.Count < count)
            {
                var pair = new[] { random.Next(reference.width), random.Next(reference.depth),
                                   random.Next(reference.width), random.Next(reference.depth) };
                if (reference.walkable[pair[0], pair[1]] && reference.walkable[pair[2], pair[3]])
                    pairs.Add(pair);
            }
            return pairs;
        }

        // Submits one plain path per pair and runs frames until every callback came.
        static Path[] SearchAll(GridLevel level, List<int[]> pairs, int[] tagCosts)
        {
            var paths = new Path[pairs.Count];
            int delivered = 0;
            for (int i = 0; i < pairs.Count; i++)
            {
                Path path = PathfindingEngine.TakePooledPath();
                path.Restart(level.CellCenter(pairs[i][0], pairs[i][1]), level.CellCenter(pairs[i][2], pairs[i][3]),
                             p => delivered++);
                if (tagCosts != null)
                    path.SetTagCosts(tagCosts);
                paths[i] = path;
                PathfindingEngine.SubmitPath(path);
            }
            PathfindingPlayer.RunUntil(() => delivered == pairs.Count, "every path is delivered");
            return paths;
        }

        static GridReference PenalisedReference(GridLevel level, GridCellGraph graph, int seed)
        {
            var reference = new GridReference(level.blocked);
            var random = new System.Random(seed);
            for (int i = 0; i < 32; i++)
                reference.tagCosts[i] = random.Next(0, 3) * 700;
            for (int x = 0; x < level.width; x++)
            {
                for (int z = 0; z < level.depth; z++)
                {
                    GridCellNode node = graph.gridNodes[z * level.width + x];
                    node.penalty = reference.penalty[x, z] = (uint)random.Next(0, 4) * 500u;
                    node.tag = reference.tag[x, z] = random.Next(0, 4);
                }
            }
            return reference;
        }

        [Test]
        public void CostsEqualDijkstraUnderAnEstimateThatNeverOverestimatesAndStayWithinADiagonalUnitUnderEuclid(
            [Values(0, 2)] int threads)
        {
            bool[,] blocked = GridLevel.Random(24, 24, 0.25, 100 + threads);
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(threads))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                GridReference reference = PenalisedReference(level, graph, 3);
                List<int[]> pairs = RandomPairs(reference, 150, 17);
                foreach (int heuristic in new[] { 3, 1, 2 })
                {
                    scope.engine.heuristicKind = heuristic;
                    Path[] paths = SearchAll(level, pairs, reference.tagCosts);
                    for (int i = 0; i < pairs.Count; i++)
                    {
                        int[] p = pairs[i];
                        string what = "heuristic " + heuristic + ", " + p[0] + "," + p[1] + " to " + p[2] + "," + p[3];
                        bool reachable = reference.ShortestCost(p[0], p[1], p[2], p[3]) >= 0;
                        if (paths[i].failed)
                        {
                            // Only a start in a small region may fail: its area, 254, is shared with other small ones.
                            Assert.IsFalse(reachable, what + ": " + paths[i].errorText);
                            Assert.AreEqual(PathfindingEngine.kSmallArea, paths[i].startNode.area,
                                            what + ": " + paths[i].errorText);
                            continue;
                        }
                        int ex, ez;
                        CellOf(paths[i].nodes[paths[i].nodes.Length - 1], level, out ex, out ez);
                        if (reachable)
                            Assert.AreEqual(new[] { p[2], p[3] }, new[] { ex, ez }, what + " ends at its target");
                        long expected = reference.ShortestCost(p[0], p[1], ex, ez);
                        Assert.That(expected, Is.GreaterThanOrEqualTo(0),
                                    what + ": an unreachable target ends in the start's region");
                        long cost = CostOf(paths[i], level, reference);
                        if (heuristic != 2)
                            Assert.AreEqual(expected, cost, what);
                        else
                            Assert.That(cost - expected, Is.InRange(0, Diagonals(paths[i])), what);
                    }
                }
            }
        }

        // Node indices of every path, batch after batch, with a graph update between the batches.
        static List<int[]> RunBatches(int threads, bool[,] blocked, List<int[]> pairs, int batches)
        {
            var found = new List<int[]>();
            using (var level = new GridLevel(blocked)) using (
                var scope = new EngineScope(threads, e => e.stepTimeBudgetMs = 50f))
            {
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                int perBatch = pairs.Count / batches;
                for (int b = 0; b < batches; b++)
                {
                    Path[] paths = SearchAll(level, pairs.GetRange(b * perBatch, perBatch), null);
                    found.AddRange(
                        paths.Select(p => p.failed ? new int[0] : p.nodes.Select(n => n.globalIndex).ToArray()));
                    var update = new GraphUpdateRequest(
                        new Bounds(level.CellCenter(b % level.width, 3),
                                   new Vector3(3f, 2f, 3f))) { penaltyDelta = 2000, reprobeColliders = false };
                    scope.engine.RequestGraphUpdate(update);
                    scope.engine.ApplyGraphUpdatesNow();
                    PathfindingPlayer.RunUntil(() => !scope.engine.HasPendingGraphUpdates, "the update is applied");
                }
            }
            return found;
        }

        [Test]
        public void CoroutineAndTwoThreadsFindTheSamePaths()
        {
            bool[,] blocked = GridLevel.Random(16, 16, 0.25, 8);
            List<int[]> pairs = RandomPairs(new GridReference(blocked), 10000, 23);
            List<int[]> onCoroutine = RunBatches(0, blocked, pairs, 10);
            List<int[]> onThreads = RunBatches(2, blocked, pairs, 10);
            Assert.AreEqual(onCoroutine.Count, onThreads.Count);
            for (int i = 0; i < onCoroutine.Count; i++)
                Assert.AreEqual(onCoroutine[i], onThreads[i], "path " + i);
        }

        // The first two searches wait for each other inside their search: only loops that search side by
        // side get both there. Crossing paths over the same cells keep their own costs.
        [Test]
        public void TwoSearchThreadsSearchSideBySide()
        {
            bool[,] blocked = GridLevel.Random(40, 40, 0.2, 12);
            var reference = new GridReference(blocked);
            var pairs = RandomPairs(reference, 60, 29);
            int entered = 0;
            var together = new System.Threading.ManualResetEvent(false);
            bool[] met = new bool[2];
            PathCompletedHandler begin = p =>
            {
                int order = System.Threading.Interlocked.Increment(ref entered);
                if (order == 2)
                    together.Set();
                if (order <= 2)
                    met[order - 1] = together.WaitOne(10000);
            };
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(2))
            {
                level.AddGraph(scope.engine);
                scope.engine.heuristicKind = 1;
                scope.engine.Scan();
                PathfindingEngine.beforePathSearch += begin;
                Path[] paths = SearchAll(level, pairs, null);
                PathfindingEngine.beforePathSearch -= begin;
                Assert.AreEqual(new[] { true, true }, met, "both searches were under way at once");
                for (int i = 0; i < pairs.Count; i++)
                {
                    int[] p = pairs[i];
                    if (reference.ShortestCost(p[0], p[1], p[2], p[3]) < 0)
                        continue;
                    Assert.IsFalse(paths[i].failed, paths[i].errorText);
                    Assert.AreEqual(reference.ShortestCost(p[0], p[1], p[2], p[3]), CostOf(paths[i], level, reference),
                                    "path " + i);
                }
            }
        }

        [Test]
        public void GraphUpdatesNeverRunBesideASearch()
        {
            bool[,] blocked = GridLevel.Random(40, 40, 0.2, 31);
            int searching = 0;
            int overlaps = 0;
            PathCompletedHandler begin = p => System.Threading.Interlocked.Increment(ref searching);
            PathCompletedHandler end = p => System.Threading.Interlocked.Decrement(ref searching);
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(2))
            {
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                scope.engine.throttleGraphUpdates = false;
                PathfindingEngine.beforePathSearch += begin;
                PathfindingEngine.afterPathSearch += end;
                List<int[]> pairs = RandomPairs(new GridReference(blocked), 400, 5);
                int delivered = 0;
                int applied = 0;
                for (int i = 0; i < pairs.Count; i++)
                {
                    Path path = PathfindingEngine.TakePooledPath();
                    path.Restart(level.CellCenter(pairs[i][0], pairs[i][1]), level.CellCenter(pairs[i][2], pairs[i][3]),
                                 p => delivered++);
                    PathfindingEngine.SubmitPath(path);
                    if (i % 20 == 0)
                    {
                        var update = new GraphUpdateRequest(
                            new Bounds(level.CellCenter(i % 40, 20),
                                       new Vector3(2f, 2f, 2f))) { penaltyDelta = 100, reprobeColliders = false };
                        scope.engine.graphUpdateStartCallback = () =>
                        {
                            applied++;
                            if (System.Threading.Volatile.Read(ref searching) != 0)
                                overlaps++;
                        };
                        scope.engine.RequestGraphUpdate(update);
                        PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
                    }
                }
                PathfindingPlayer.RunUntil(() => delivered == pairs.Count && !scope.engine.HasPendingGraphUpdates,
                                           "every path and update is done");
                Assert.That(applied, Is.GreaterThan(0));
                Assert.AreEqual(0, overlaps, "graph updates that ran while a search ran");
            }
        }

        [Test]
        public void ARequestEndsAtTheRequestedPointsAndOnlyTheLatestCallsBack([Values(0, 2)] int threads)
        {
            using (var level = new GridLevel(new bool[10, 10])) using (var scope = new EngineScope(threads))
            {
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                var gameObject = new GameObject("Walker", typeof(PathRequestComponent));
                try
                {
                    var requester = gameObject.GetComponent<PathRequestComponent>();
                    Assert.IsTrue(requester.IsRequestFinished(), "before any request");
                    var calls = new List<Path>();
                    var start = new Vector3(-4.2f, 0f, -3.9f);
                    var end = new Vector3(4.3f, 0f, 4.1f);
                    // No search may end before the second request supersedes the first, on any thread.
                    var bothAsked = new System.Threading.ManualResetEvent(false);
                    PathfindingEngine.beforePathSearch += p => bothAsked.WaitOne(30000);
                    Path first = requester.StartPath(start, end, calls.Add);
                    Path second = requester.StartPath(start, end, calls.Add);
                    bothAsked.Set();
                    PathfindingPlayer.RunUntil(() => calls.Count > 0, "the callback");
                    PlayerProbe.RunFrames(5, PathfindingPlayer.kFrame);
                    Assert.AreEqual(new[] { second }, calls.ToArray(), "a superseded request never calls back");
                    Assert.IsTrue(first.failed);
                    StringAssert.EndsWith("Walker", first.errorText);
                    Assert.IsFalse(second.failed, second.errorText);
                    Assert.AreEqual(start, second.points[0]);
                    Assert.AreEqual(end, second.points[second.points.Length - 1]);
                    Assert.AreSame(second.nodes, requester.lastNodePath);
                    Assert.IsTrue(requester.IsRequestFinished());
                }
                finally
                {
                    VarurIzorov.Object.DestroyImmediate(gameObject);
                }
            }
        }

        [Test]
        public void PathsOfOneFrameReturnNewestFirst()
        {
            // The budget must hold all three searches in one frame, however busy the machine.
            using (var level = new GridLevel(new bool[6, 6])) using (
                var scope = new EngineScope(0, e => e.stepTimeBudgetMs = 10000f))
            {
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                var order = new List<int>();
                for (int i = 0; i < 3; i++)
                {
                    int index = i;
                    Path path = PathfindingEngine.TakePooledPath();
                    path.Restart(level.CellCenter(0, i), level.CellCenter(5, i), p => order.Add(index));
                    PathfindingEngine.SubmitPath(path);
                }
                PathfindingPlayer.RunUntil(() => order.Count == 3, "three callbacks");
                Assert.AreEqual(new[] { 2, 1, 0 }, order.ToArray());
            }
        }

        [Test]
        public void BadRequestsFailWithTheirReasonAndNeverHang([Values(0, 2)] int threads)
        {
            // A wall splits the grid; far points lie beyond the nearest-node limit. A path's own end
            // constraint keeps its target in the start's area; a plain constraint lets it fall outside.
            var blocked = new bool[8, 8];
            for (int z = 0; z < 8; z++)
                blocked[4, z] = true;
            var cases = new[] {
                new { from = new Vector3(-3f, 0f, 0f), to = new Vector3(3f, 0f, 0f), ends = false, says = "" },
                new { from = new Vector3(-3f, 0f, 0f), to = new Vector3(3f, 0f, 0f), ends = true,
                      says = "different areas" },
                new { from = new Vector3(-3f, 0f, 0f), to = new Vector3(500f, 0f, 0f), ends = false,
                      says = "No node near" },
                new { from = new Vector3(0f, -300f, 0f), to = new Vector3(-3f, 0f, 0f), ends = false,
                      says = "No node near" },
            };
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(threads))
            {
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                foreach (var c in cases)
                {
                    Path done = null;
                    Path path = PathfindingEngine.TakePooledPath();
                    path.Restart(c.from, c.to, p => done = p);
                    if (c.ends)
                        path.endpointConstraint = NodeConstraint.Standard;
                    PathfindingEngine.SubmitPath(path);
                    PathfindingPlayer.RunUntil(() => done != null, "the path is delivered");
                    string what = c.from + " to " + c.to;
                    if (c.says == "")
                    {
                        Assert.IsFalse(done.failed, what + ": " + done.errorText);
                        int x, z;
                        CellOf(done.nodes[done.nodes.Length - 1], level, out x, out z);
                        Assert.AreEqual(3, x, what + " ends beside the wall");
                        continue;
                    }
                    Assert.IsTrue(done.failed, what);
                    StringAssert.Contains(c.says, done.errorText, what);
                }
            }
        }

        [Test]
        public void ShutDownFailsThePathsInFlightAndEndsEveryThread()
        {
            bool[,] blocked = GridLevel.Random(60, 60, 0.2, 77);
            using (var level = new GridLevel(blocked))
            {
                var delivered = new List<Path>();
                var scope = new EngineScope(2, e => e.stepTimeBudgetMs = 0.05f);
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                // The first search waits for the shut-down to begin, so paths are in flight whatever the
                // machine's speed: that one on its thread, the rest behind it in the queue.
                PathfindingEngine engine = scope.engine;
                int held = 0;
                PathfindingEngine.beforePathSearch += p =>
                {
                    if (System.Threading.Interlocked.Exchange(ref held, 1) != 0)
                        return;
                    var patience = System.Diagnostics.Stopwatch.StartNew();
                    while (engine.acceptingPaths && patience.Elapsed.TotalSeconds < 30)
                        System.Threading.Thread.Sleep(1);
                };
                List<int[]> pairs = RandomPairs(new GridReference(blocked), 300, 2);
                foreach (int[] p in pairs)
                {
                    Path path = PathfindingEngine.TakePooledPath();
                    path.Restart(level.CellCenter(p[0], p[1]), level.CellCenter(p[2], p[3]), delivered.Add);
                    PathfindingEngine.SubmitPath(path);
                }
                PlayerProbe.TakeLog();
                scope.Dispose();
                string[] log = PlayerProbe.TakeLog();
                Assert.AreEqual(pairs.Count, delivered.Count, "every accepted path is delivered");
                Assert.AreEqual(pairs.Count, delivered.Count(p => p.failed && p.errorText.Contains("shut down")),
                                "no frame delivered a path before the shut-down");
                Assert.IsFalse(log.Any(line => line.Contains("did not end")), string.Join("\n", log));
                Assert.AreEqual(0, PathfindingEngine.ActiveSearchLoops);

                Path late = new Path();
                PathfindingEngine.SubmitPath(late);
                Assert.IsFalse(late.failed, "without an engine a path is not touched");
                Assert.Throws<InvalidOperationException>(() => PathfindingEngine.TakePooledPath());
            }
        }

        [Test]
        public void ShutDownAbortsASearchThreadStuckInACallback()
        {
            using (var level = new GridLevel(new bool[10, 10]))
            {
                var scope = new EngineScope(1);
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                var entered = new System.Threading.ManualResetEvent(false);
                var never = new System.Threading.ManualResetEvent(false);
                var aborted = new System.Threading.ManualResetEvent(false);
                PathfindingEngine.beforePathSearch += p =>
                {
                    entered.Set();
                    try
                    {
                        never.WaitOne(30000);
                    }
                    catch (System.Threading.ThreadAbortException)
                    {
                        aborted.Set();
                    }
                };
                var delivered = new List<Path>();
                Path path = PathfindingEngine.TakePooledPath();
                path.Restart(level.CellCenter(1, 1), level.CellCenter(8, 8), delivered.Add);
                PathfindingEngine.SubmitPath(path);
                Assert.IsTrue(entered.WaitOne(10000), "the search thread takes the path");
                PlayerProbe.TakeLog();
                scope.Dispose();
                string log = string.Join("\n", PlayerProbe.TakeLog());
                Assert.IsTrue(aborted.WaitOne(10000), "the stuck thread is aborted");
                StringAssert.Contains("Search thread 0 did not end", log);
                StringAssert.DoesNotContain("search thread failed", log, "an abort is no failure of the thread");
                Assert.AreEqual(1, delivered.Count, "the path it held is delivered");
                Assert.IsTrue(delivered[0].failed);
                PathfindingPlayer.RunUntil(() => PathfindingEngine.ActiveSearchLoops == 0, "the aborted loop ends");
            }
        }

        [Test]
        public void PathIdsWrapToOneAndClearTheOldMarks()
        {
            using (var level = new GridLevel(new bool[6, 6])) using (var scope = new EngineScope(0))
            {
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                int wraps = 0;
                PathfindingEngine.pathIdsWrapped = () => wraps++;
                scope.engine.nextPathId = 65535;
                var done = new List<Path>();
                var first = PathfindingEngine.TakePooledPath();
                first.Restart(level.CellCenter(0, 0), level.CellCenter(5, 5), done.Add);
                var second = PathfindingEngine.TakePooledPath();
                second.Restart(level.CellCenter(5, 0), level.CellCenter(0, 5), done.Add);
                Assert.AreEqual(65535, first.pathNumber);
                Assert.AreEqual(1, second.pathNumber);
                Assert.AreEqual(1, wraps);
                PathfindingEngine.SubmitPath(first);
                PathfindingEngine.SubmitPath(second);
                PathfindingPlayer.RunUntil(() => done.Count == 2, "both paths");
                Assert.IsFalse(second.failed, second.errorText);
                Assert.AreEqual(6, second.nodes.Length, "the diagonal across the grid");
            }
        }
    }
}
