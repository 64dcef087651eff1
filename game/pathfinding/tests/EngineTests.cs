using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class EngineTests
    {
        [Test]
        public void AutomaticThreadCountsFollowTheDevice()
        {
            var cases = new[] {
                new { processors = 2, memory = 1024, threads = 2 }, new { processors = 2, memory = 512, threads = 0 },
                new { processors = 1, memory = 4096, threads = 0 }, new { processors = 8, memory = 1024, threads = 2 },
                new { processors = 8, memory = 2048, threads = 6 }, new { processors = 4, memory = 2048, threads = 4 },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.threads, PathfindingEngine.ThreadCountFor(c.processors, c.memory),
                                c.processors + " x " + c.memory);
            Assert.AreEqual(3, PathfindingEngine.ChooseThreadCount(3));
        }

        [Test]
        public void AScanReportsItsProgressInOrder()
        {
            using (var level = new GridLevel(new bool[3, 3])) using (var scope = new EngineScope(0))
            {
                level.AddGraph(scope.engine);
                float[] plain = scope.engine.ScanStepwise().Select(p => p.progress).ToArray();
                Assert.AreEqual(new[] { 0.02f, 0.05f, 0.375f, 0.4075f, 0.8f, 0.85f, 0.9f, 0.92f, 0.95f }, plain);
                int before = 0;
                PathfindingEngine.beforeGraphScan += g => before++;
                float[] withCallback = scope.engine.ScanStepwise().Select(p => p.progress).ToArray();
                Assert.AreEqual(0.2125f, withCallback[2], 1e-6f, "the pre-processing step of the first graph");
                Assert.AreEqual(1, before);
                Assert.IsFalse(scope.engine.scanInProgress);
            }
        }

        [Test]
        public void GraphDataNumbersNodesAndRefusesAThirtyThirdGraph()
        {
            using (var scope = new EngineScope(0))
            {
                GraphData data = scope.engine.graphData;
                var first = (GridCellGraph)data.AddGraph(typeof(GridCellGraph));
                var empty = (GridCellGraph)data.AddGraph(typeof(GridCellGraph));
                var last = (GridCellGraph)data.AddGraph(typeof(GridCellGraph));
                first.nodes = new NavNode[] { new NavNode(), null, new NavNode() };
                last.nodes = new NavNode[] { new NavNode(), new NavNode() };
                Assert.AreEqual(5, data.AssignNodeIndices());
                Assert.AreEqual(new[] { 0, 2, 3, 4 },
                                new[] { first.nodes[0], first.nodes[2], last.nodes[0], last.nodes[1] }
                                    .Select(n => n.globalIndex)
                                    .ToArray());
                Assert.IsNull(GraphData.GraphOfNode(new NavNode { graphIndex = 31 }));
                Assert.AreSame(empty, GraphData.GraphOfNode(new NavNode { graphIndex = 1 }));
                Assert.AreEqual(1, data.IndexOfGraphIdentifier(empty.graphId));
                Assert.AreSame(last, data.FindGraphByIdentifier(last.graphId));
                PlayerProbe.TakeLog();
                Assert.AreEqual(-1, data.IndexOfGraph(new GridCellGraph()));
                Assert.IsTrue(PlayerProbe.TakeLog().Any(l => l.Contains("not among")));

                data.RemoveGraph(empty);
                Assert.AreEqual(new NavGraph[] { first, last }, data.graphs);
                while (data.graphs.Length < GraphData.kMaxGraphs)
                    data.AddGraph(typeof(GridCellGraph));
                Assert.IsNull(data.AddGraph(typeof(GridCellGraph)), "nodes name their graph in 5 bits");
                Assert.AreEqual(GraphData.kMaxGraphs, data.graphs.Length);
                Assert.IsNull(data.AddGraphByName("NoSuchGraph"));
                Assert.IsInstanceOf<GridCellGraph>(data.CreateGraphByName("GridCellGraph"));
            }
        }

        [Test]
        public void UserLinksJoinAndBlockNodesAfterAScan()
        {
            var blocked = new bool[6, 3];
            for (int z = 0; z < 3; z++)
                blocked[3, z] = true;
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                var bridge = new UserLink { start = level.CellCenter(2, 1), end = level.CellCenter(4, 1) };
                var closed = new UserLink { start = level.CellCenter(0, 0), linkType = 1, enabled = false };
                var dear = new UserLink { start = level.CellCenter(5, 2), linkType = 1, setsWalkability = false,
                                          setsPenalty = true, penalty = 700 };
                scope.engine.graphData.userLinks = new[] { bridge, closed, dear };
                scope.engine.Scan();
                NavNode left = graph.gridNodes[1 * 6 + 2], right = graph.gridNodes[1 * 6 + 4];
                Assert.AreEqual(new[] { right }, left.connections);
                Assert.AreEqual(new[] { 2000 }, left.connectionCosts, "the link costs the distance between the nodes");
                Assert.IsTrue(PathfindingEngine.InSameArea(left, right), "the link joins the two sides into one area");
                Assert.IsFalse(graph.gridNodes[0].walkable);
                Assert.IsFalse(graph.gridNodes[1].HasGridLink(3), "its neighbours dropped their links to it");
                Assert.AreEqual(700u, graph.gridNodes[2 * 6 + 5].penalty);
            }
        }

        [Test]
        public void RemovingAGraphDropsItsNodesWhenNoSearchRuns()
        {
            using (var level = new GridLevel(new bool[4, 4])) using (var scope = new EngineScope(2))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                Assert.IsNotNull(graph.nodes);
                scope.engine.graphData.RemoveGraph(graph);
                PathfindingPlayer.RunUntil(() => graph.nodes == null, "the teardown");
                Assert.AreEqual(0, scope.engine.graphs.Length);
            }
        }
    }
}
