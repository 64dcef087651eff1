using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class GridScanTests
    {
        static void AssertLinksMatch(GridCellGraph graph, GridReference reference, string what)
        {
            for (int x = 0; x < graph.width; x++)
            {
                for (int z = 0; z < graph.depth; z++)
                {
                    GridCellNode node = graph.gridNodes[z * graph.width + x];
                    Assert.AreEqual(reference.walkable[x, z], node.walkable, what + ": walkability of " + x + ", " + z);
                    Assert.AreEqual(reference.Links(x, z), (int)(node.flags & 0xFF),
                                    what + ": links of " + x + ", " + z);
                }
            }
        }

        [Test]
        public void WalkabilityAndLinksFollowTheCollidersUnderEachNeighbourRule()
        {
            bool[,] blocked = GridLevel.Random(12, 9, 0.3, 5);
            var cases = new[] {
                new { mode = NeighbourMode.Four, cutting = true },
                new { mode = NeighbourMode.Eight, cutting = true },
                new { mode = NeighbourMode.Eight, cutting = false },
            };
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                foreach (var c in cases)
                {
                    graph.neighbourMode = c.mode;
                    graph.allowCornerCutting = c.cutting;
                    scope.engine.Scan();
                    Assert.AreEqual(12, graph.width);
                    Assert.AreEqual(9, graph.depth);
                    var reference =
                        new GridReference(blocked) { eight = c.mode == NeighbourMode.Eight, cornerCutting = c.cutting };
                    AssertLinksMatch(graph, reference, c.mode + (c.cutting ? " cutting corners" : ""));
                }
            }
        }

        [Test]
        public void AreasNumberTheConnectedRegionsAndMarkSmallOnes()
        {
            bool[,] blocked = GridLevel.Random(16, 16, 0.45, 9);
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                int regions;
                int[,] labels = new GridReference(blocked).Regions(out regions);
                var sizes = new int[regions + 1];
                foreach (int label in labels)
                    sizes[label]++;
                var areaOfRegion = new int[regions + 1];
                for (int x = 0; x < 16; x++)
                {
                    for (int z = 0; z < 16; z++)
                    {
                        int label = labels[x, z];
                        int area = graph.gridNodes[z * 16 + x].area;
                        if (label == 0)
                        {
                            Assert.AreEqual(0, area, "a blocked cell has no area");
                            continue;
                        }
                        if (sizes[label] + 1 < scope.engine.smallAreaNodeLimit)
                        {
                            Assert.AreEqual(PathfindingEngine.kSmallArea, area, "a small region at " + x + ", " + z);
                            continue;
                        }
                        Assert.That(area, Is.InRange(1, PathfindingEngine.kMaxArea));
                        if (areaOfRegion[label] == 0)
                            areaOfRegion[label] = area;
                        Assert.AreEqual(areaOfRegion[label], area, "one region, one area, at " + x + ", " + z);
                    }
                }
                for (int a = 1; a <= regions; a++)
                {
                    for (int b = a + 1; b <= regions; b++)
                        Assert.IsFalse(areaOfRegion[a] != 0 && areaOfRegion[a] == areaOfRegion[b],
                                       "regions " + a + " and " + b);
                }
            }
        }

        [Test]
        public void AHeightStepConnectsUpToMaxStep()
        {
            var cases = new[] { new { height = 0.3f, links = true }, new { height = 0.5f, links = false } };
            foreach (var c in cases)
            {
                using (var level = new GridLevel(new bool[4, 1])) using (var scope = new EngineScope(0))
                {
                    // A step under the two right-hand cells, on the ground's layer.
                    level.Box("Step", new Vector3(1f, c.height / 2f, 0f), new Vector3(2f, c.height, 1f), 0);
                    GridCellGraph graph = level.AddGraph(scope.engine);
                    scope.engine.Scan();
                    Assert.AreEqual((int)System.Math.Round(c.height * 1000), graph.gridNodes[2].position.y);
                    Assert.AreEqual(c.links, graph.gridNodes[1].HasGridLink(1), "a step of " + c.height);
                    Assert.IsTrue(graph.gridNodes[2].HasGridLink(1), "cells on the step link to each other");
                }
            }
        }

        [Test]
        public void OneErosionPassBlocksTheCellsBesideObstaclesAndTheBorder()
        {
            var blocked = new bool[7, 7];
            blocked[3, 3] = true;
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                graph.erosionPasses = 1;
                scope.engine.Scan();
                for (int x = 0; x < 7; x++)
                {
                    for (int z = 0; z < 7; z++)
                    {
                        bool border = x == 0 || z == 0 || x == 6 || z == 6;
                        bool beside = System.Math.Abs(x - 3) + System.Math.Abs(z - 3) <= 1;
                        GridCellNode node = graph.gridNodes[z * 7 + x];
                        Assert.AreEqual(!(border || beside), node.walkable, "cell " + x + ", " + z);
                        Assert.AreEqual(!blocked[x, z], node.WalkableBackup(), "the backup keeps the scanned value");
                    }
                }
            }
        }

        [Test]
        public void ThoroughNearestNodeAgreesWithBruteForce()
        {
            bool[,] blocked = GridLevel.Random(10, 10, 0.5, 21);
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                graph.extraSearchRings = 10;
                scope.engine.Scan();
                var random = new System.Random(4);
                NodeConstraint walkable = NodeConstraint.Standard;
                for (int i = 0; i < 200; i++)
                {
                    var p =
                        new Vector3((float)(random.NextDouble() * 14 - 7), 0f, (float)(random.NextDouble() * 14 - 7));
                    float bestDistance = float.PositiveInfinity;
                    foreach (NavNode node in graph.nodes)
                    {
                        float d = (node.worldPosition - p).sqrMagnitude;
                        if (node.walkable && d < bestDistance)
                            bestDistance = d;
                    }
                    NavNode found = graph.FindNearestThorough(p, walkable).nearestNode;
                    Assert.AreEqual(bestDistance, (found.worldPosition - p).sqrMagnitude, 1e-4f,
                                    "nearest walkable node to " + p);
                }
            }
        }
    }
}
