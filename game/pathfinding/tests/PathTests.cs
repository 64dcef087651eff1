using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class PathTests
    {
        [Test]
        public void AParentChainLongerThanTheGraphsFailsAsALoop()
        {
            using (var level = new GridLevel(new bool[4, 4])) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                GridCellNode[] cells = graph.gridNodes;
                var search = new SearchRunData();
                PathNode[] records = cells.Select(cell => search.Record(cell)).ToArray();
                for (int i = 1; i < records.Length; i++)
                    records[i].parent = records[i - 1];
                var whole = new Path();
                whole.BuildResult(records[15]);
                Assert.IsFalse(whole.failed);
                Assert.AreEqual(16, whole.nodes.Length, "a chain through every node is whole, start first");
                Assert.AreSame(cells[0], whole.nodes[0]);
                records[0].parent = records[15];
                var looped = new Path();
                looped.BuildResult(records[15]);
                Assert.IsTrue(looped.failed);
                StringAssert.Contains("loops", looped.errorText);
                Assert.IsNull(looped.nodes);
            }
        }

        // Each search loop keeps its own record of a node, by the node's number; a number that names
        // another node in the same search, or no number at all, still gets a record of its own.
        [Test]
        public void EachSearchLoopKeepsItsOwnRecordOfANode()
        {
            var node = new NavNode { globalIndex = 3 };
            var first = new SearchRunData { pathId = 5 };
            var second = new SearchRunData { pathId = 5 };
            PathNode mine = first.Record(node);
            mine.pathId = 5;
            mine.g = 100;
            Assert.AreSame(mine, first.Record(node), "the same record while it names the node");
            Assert.AreSame(node, mine.node);
            Assert.AreNotSame(mine, second.Record(node), "another loop's record");
            Assert.AreEqual(0u, second.Record(node).g);

            var sharing = new NavNode { globalIndex = 3 };
            PathNode shared = first.Record(sharing);
            Assert.AreNotSame(mine, shared, "a node numbered like one the search reached");
            Assert.AreSame(shared, first.Record(sharing));
            Assert.AreSame(mine, first.Record(node), "the reached node keeps its record");
            Assert.AreSame(shared, first.Peek(sharing));

            var unnumbered = new NavNode { globalIndex = -1 };
            Assert.AreSame(first.Record(unnumbered), first.Record(unnumbered));
            Assert.IsNull(first.Peek(new NavNode { globalIndex = 40 }), "no record of a node never reached");

            first.pathId = 6;
            var rebuilt = new NavNode { globalIndex = 3 };
            PathNode fresh = first.Record(rebuilt);
            Assert.AreSame(rebuilt, fresh.node, "a later search takes over the number for the node it names now");
            Assert.AreEqual(0u, fresh.g);

            second.Record(node).pathId = 5;
            first.ClearPathIds();
            Assert.AreEqual(0, first.Record(rebuilt).pathId);
            Assert.AreEqual(5, second.Record(node).pathId, "clearing one loop's marks leaves the others'");
        }

        // A slice ends at its deadline on the engine's clock, in universal time, whatever the local zone:
        // read against local time, a zone west of Greenwich would never end one.
        [TestCase("Pacific/Honolulu")]
        [TestCase("Asia/Tokyo")]
        public void ASearchSliceEndsAtItsDeadlineInAnyTimeZone(string zone)
        {
            string before = Environment.GetEnvironmentVariable("TZ");
            Environment.SetEnvironmentVariable("TZ", zone);
            TimeZoneInfo.ClearCachedData();
            try
            {
                using (var level = new GridLevel(new bool[60, 60])) using (var scope = new EngineScope(0))
                {
                    GridCellGraph graph = level.AddGraph(scope.engine);
                    scope.engine.Scan();
                    var runData = new SearchRunData { openHeap = new NodeRunHeap(SearchRunData.kOpenHeapCapacity) };
                    var path = new Path { heuristicKind = 3, pathNumber = 1, searchContext = runData };
                    path.startNode = graph.gridNodes[0];
                    path.targetNode = graph.gridNodes[graph.gridNodes.Length - 1];
                    path.targetFixed = path.targetNode.position;
                    runData.path = path;
                    runData.pathId = 1;
                    path.BeginSearch();
                    path.SearchUntil(PathfindingEngine.NowTicks() - 1);
                    Assert.IsFalse(path.IsFinished(), "a slice past its deadline ends at the first look at the clock");
                    Assert.Less(path.expandedNodes, 1000);
                    path.SearchUntil(PathfindingEngine.NowTicks() + TimeSpan.TicksPerMinute);
                    Assert.IsTrue(path.reachedTarget, path.errorText);
                }
            }
            finally
            {
                Environment.SetEnvironmentVariable("TZ", before);
                TimeZoneInfo.ClearCachedData();
            }
        }

        [Test]
        public void APooledPathIsRecycledOnlyOnceItsRequesterLetsItGo()
        {
            using (var level = new GridLevel(new bool[5, 5])) using (var scope =
                                                                         new EngineScope(0, e => e.poolPaths = true))
            {
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                var gameObject = new GameObject("Walker", typeof(PathRequestComponent));
                try
                {
                    var requester = gameObject.GetComponent<PathRequestComponent>();
                    var done = new List<Path>();
                    Path first = requester.StartPath(level.CellCenter(0, 0), level.CellCenter(4, 4), done.Add);
                    PathfindingPlayer.RunUntil(() => done.Count == 1, "the first path");
                    Path second = requester.StartPath(level.CellCenter(4, 0), level.CellCenter(0, 4), done.Add);
                    Assert.AreNotSame(first, second, "the delivered path is still the requester's current one");
                    PathfindingPlayer.RunUntil(() => done.Count == 2, "the second path");
                    Assert.AreSame(second, requester.CurrentRequest());
                    Assert.AreSame(first, PathfindingEngine.TakePooledPath(), "let go, the first path is recycled");
                    Assert.AreNotSame(second, PathfindingEngine.TakePooledPath(), "the current one is not");
                }
                finally
                {
                    VarurIzorov.Object.DestroyImmediate(gameObject);
                }
            }
        }

        [Test]
        public void SteeringAndLength()
        {
            var path = new Path();
            Assert.AreEqual(float.PositiveInfinity, path.PolylineLength());
            Assert.AreEqual(Vector3.zero, path.SteeringVector(Vector3.one));
            path.points = new[] { new Vector3(1f, 0f, 0f) };
            Assert.AreEqual(0f, path.PolylineLength());
            Assert.AreEqual(new Vector3(1f, 0f, -2f), path.SteeringVector(new Vector3(0f, 0f, 2f)));
            path.points = new[] { new Vector3(0f, 0f, 0f), new Vector3(2f, 0f, 0f), new Vector3(2f, 0f, 2f) };
            Assert.AreEqual(4f, path.PolylineLength());
            Assert.AreEqual(new Vector3(1f, 0f, 1f), path.SteeringVector(new Vector3(1f, 0f, -1f)),
                            "towards the end of the nearer segment");
            path.SetTagCosts(new int[31]);
            Assert.AreEqual(0, path.TagCosts().Length, "only 32 tag costs are kept");
            Assert.AreEqual(0, path.TagCost(5));
            Assert.AreEqual("", path.DescribeResult(PathfindingEngine.kLogErrorsOnly),
                            "a path without error in errors-only mode");
            Assert.AreEqual("", path.DescribeResult(PathfindingEngine.kLogOff));
        }
    }
}
