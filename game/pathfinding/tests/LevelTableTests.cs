using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using Newtonsoft.Json.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;
using Path = Pathfinding.Path;

namespace Morvask.PathfindingTests
{
    // The test level of walls, obstacles, ramps, steps and a tagged zone, scanned and searched against
    // the tables that data/make_test_level.py computed from the same boxes' geometry with scipy.
    [TestFixture]
    public class LevelTableTests
    {
        static readonly JObject table = JObject.Parse(File.ReadAllText(
            System.IO.Path.Combine(System.IO.Path.GetDirectoryName(typeof(LevelTableTests).Assembly.Location),
                                   "../../game/pathfinding/tests/test_level.json")));
        static readonly int cells = (int)table["cells"];
        static readonly float cellSize = (float)table["cellSize"];
        const int kHeightSlack = 10;

        // A table's rows run by z, each row's numbers by x.
        static long[,] Grid(string key)
        {
            var grid = new long[cells, cells];
            var rows = (JArray)table[key];
            for (int z = 0; z < cells; z++)
            {
                long[] row = ((string)rows[z]).Split(' ').Select(long.Parse).ToArray();
                for (int x = 0; x < cells; x++)
                    grid[x, z] = row[x];
            }
            return grid;
        }

        static float Centre(int i) { return -cells * cellSize / 2f + cellSize * (i + 0.5f); }

        static Vector3 CellPoint(int x, int z, long[,] heights)
        {
            return new Vector3(Centre(x), heights[x, z] * 0.001f, Centre(z));
        }

        sealed class Level : IDisposable
        {
            readonly List<GameObject> made = new List<GameObject>();

            public Level()
            {
                foreach (JToken box in (JArray)table["boxes"])
                {
                    var gameObject = new GameObject((string)box["name"], typeof(BoxCollider));
                    float[] c = box["centre"].Select(v => (float)v).ToArray(),
                            s = box["size"].Select(v => (float)v).ToArray();
                    gameObject.transform.position = new Vector3(c[0], c[1], c[2]);
                    gameObject.transform.rotation = Quaternion.Euler((float)box["eulerX"], 0f, 0f);
                    gameObject.GetComponent<BoxCollider>().size = new Vector3(s[0], s[1], s[2]);
                    gameObject.layer = (string)box["layer"] == "obstacle" ? GridLevel.kObstacleLayer : 0;
                    made.Add(gameObject);
                }
            }

            public GridCellGraph AddGraph(PathfindingEngine engine)
            {
                var graph = (GridCellGraph)engine.graphData.AddGraph(typeof(GridCellGraph));
                graph.requestedSize = new Vector2(cells * cellSize, cells * cellSize);
                graph.cellSize = cellSize;
                graph.maxStep = (float)table["maxStep"];
                graph.maxSlopeAngle = (float)table["maxSlopeAngle"];
                graph.probe.probeDiameter = (float)table["probeDiameter"];
                graph.probe.obstacleLayers = 1 << GridLevel.kObstacleLayer;
                graph.probe.groundLayers = ~(1 << GridLevel.kObstacleLayer);
                return graph;
            }

            public void Dispose()
            {
                foreach (GameObject gameObject in made)
                    VarurIzorov.Object.Destroy(gameObject);
                PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
            }
        }

        [Test]
        public void TheScanFindsTheTablesWalkabilityHeightsLinksAndErosion()
        {
            long[,] walkable = Grid("walkable"), heights = Grid("heights"), eroded = Grid("eroded");
            var cases = new[] {
                new { mode = NeighbourMode.Four, cutting = true, links = Grid("linksFour") },
                new { mode = NeighbourMode.Eight, cutting = true, links = Grid("linksEight") },
                new { mode = NeighbourMode.Eight, cutting = false, links = Grid("linksEightNoCornerCutting") },
            };
            using (var level = new Level()) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                foreach (var c in cases)
                {
                    graph.neighbourMode = c.mode;
                    graph.allowCornerCutting = c.cutting;
                    scope.engine.Scan();
                    Assert.AreEqual(new[] { cells, cells }, new[] { graph.width, graph.depth });
                    string what = c.mode + (c.cutting ? " cutting corners" : "");
                    for (int x = 0; x < cells; x++)
                    {
                        for (int z = 0; z < cells; z++)
                        {
                            GridCellNode node = graph.gridNodes[z * cells + x];
                            string cell = what + ", cell " + x + ", " + z;
                            Assert.AreEqual(walkable[x, z] == 1, node.walkable, cell + ": walkable");
                            // The physics' ray meets a tilted box within a few thousandths.
                            Assert.That(node.position.y,
                                        Is.InRange(heights[x, z] - kHeightSlack, heights[x, z] + kHeightSlack),
                                        cell + ": height");
                            Assert.AreEqual(c.links[x, z], node.flags & 0xFF, cell + ": links");
                        }
                    }
                }
                graph.erosionPasses = 1;
                scope.engine.Scan();
                for (int x = 0; x < cells; x++)
                {
                    for (int z = 0; z < cells; z++)
                        Assert.AreEqual(eroded[x, z] == 1, graph.gridNodes[z * cells + x].walkable,
                                        "eroded cell " + x + ", " + z);
                }
            }
        }

        [Test]
        public void AreasAreTheConnectedRegionsAndSmallOnesShareTheirMark()
        {
            long[,] regions = Grid("regions");
            int[] sizes = table["regionSizes"].Select(v => (int)v).ToArray();
            int limit = (int)table["smallAreaLimit"];
            using (var level = new Level()) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                Assert.AreEqual(limit, scope.engine.smallAreaNodeLimit);
                scope.engine.Scan();
                var areaOfRegion = new Dictionary<long, int>();
                var regionOfArea = new Dictionary<int, long>();
                for (int x = 0; x < cells; x++)
                {
                    for (int z = 0; z < cells; z++)
                    {
                        long region = regions[x, z];
                        if (region == 0)
                            continue;
                        int area = graph.gridNodes[z * cells + x].area;
                        string cell = "cell " + x + ", " + z;
                        if (sizes[region - 1] < limit)
                        {
                            Assert.AreEqual(PathfindingEngine.kSmallArea, area, cell + " of a small region");
                            continue;
                        }
                        Assert.That(area, Is.InRange(1, PathfindingEngine.kMaxArea), cell);
                        if (!areaOfRegion.ContainsKey(region))
                            areaOfRegion[region] = area;
                        if (!regionOfArea.ContainsKey(area))
                            regionOfArea[area] = region;
                        Assert.AreEqual(areaOfRegion[region], area, cell + ": one area per region");
                        Assert.AreEqual(regionOfArea[area], region, cell + ": one region per area");
                    }
                }
                Assert.AreEqual(sizes.Count(s => s >= limit), areaOfRegion.Count,
                                "the floor, the high step and the far platform");
            }
        }

        // The cost the search counts for a path of cells: steps of a cell or a diagonal, and the tag's
        // cost on entering each cell after the first. Consecutive cells must be linked in the table.
        static long CostOf(Path path, long[,] links, int[] tagCosts)
        {
            long cost = 0;
            for (int i = 1; i < path.nodes.Length; i++)
            {
                Int3 a = path.nodes[i - 1].position, b = path.nodes[i].position;
                var from = (GridCellNode)path.nodes[i - 1];
                int index = from.CellIndex(), dx = Math.Sign(b.x - a.x), dz = Math.Sign(b.z - a.z);
                int direction = Array.FindIndex(Enumerable.Range(0, 8).ToArray(),
                                                d => new[] { 0, 1, 0, -1, 1, 1, -1, -1 }[d] == dx &&
                                                     new[] { -1, 0, 1, 0, -1, 1, 1, -1 }[d] == dz);
                Assert.That(direction, Is.GreaterThanOrEqualTo(0), "consecutive cells differ");
                Assert.AreNotEqual(0, links[index % cells, index / cells] & (1 << direction),
                                   "the table links each step");
                cost += (direction < 4 ? 500 : 707) + tagCosts[path.nodes[i].tag];
            }
            return cost;
        }

        // Without an estimate and with the diagonal one, which never overestimates over the plane, the
        // costs are Dijkstra's; Euclid's counts height too, which the steps do not cost, so it is held
        // to a unit per diagonal only between cells of the floor's height.
        [Test]
        public void PathCostsEqualDijkstraUnderEstimatesThatNeverOverestimate([Values(0, 2)] int threads)
        {
            long[,] heights = Grid("heights"), links = Grid("linksEight");
            int[][] sources = table["sources"].Select(s => s.Select(v => (int)v).ToArray()).ToArray();
            long[][] costs = table["costs"].Select(r => ((string)r).Split(' ').Select(long.Parse).ToArray()).ToArray();
            JToken zone = table["tagZone"];
            int tag = (int)zone["tag"];
            var tagCosts = new int[32];
            tagCosts[tag] = (int)zone["cost"];
            using (var level = new Level()) using (var scope = new EngineScope(threads))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                float[] min = zone["min"].Select(v => (float)v).ToArray(),
                        max = zone["max"].Select(v => (float)v).ToArray();
                // A little inside the zone's edges, which lie on cell borders.
                var bounds = new Bounds(new Vector3((min[0] + max[0]) / 2f, 0f, (min[1] + max[1]) / 2f),
                                        new Vector3(max[0] - min[0] - 0.2f, 2f, max[1] - min[1] - 0.2f));
                scope.engine.RequestGraphUpdate(
                    new GraphUpdateRequest(bounds) { changeTag = true, newTag = tag, reprobeColliders = false });
                scope.engine.ApplyGraphUpdatesNow();
                PathfindingPlayer.RunUntil(() => !scope.engine.HasPendingGraphUpdates, "the tag zone is laid");
                for (int x = 0; x < cells; x++)
                {
                    for (int z = 0; z < cells; z++)
                    {
                        bool inZone =
                            Centre(x) > min[0] && Centre(x) < max[0] && Centre(z) > min[1] && Centre(z) < max[1];
                        Assert.AreEqual(inZone ? tag : 0, graph.gridNodes[z * cells + x].tag, "tag of " + x + ", " + z);
                    }
                }
                foreach (int heuristic in new[] { 3, 1, 2 })
                {
                    scope.engine.heuristicKind = heuristic;
                    var paths = new List<Path>();
                    var expected = new List<long>();
                    var targets = new List<int>();
                    int delivered = 0;
                    for (int s = 0; s < sources.Length; s++)
                    {
                        for (int cell = s * 7; cell < cells * cells; cell += 53)
                        {
                            if (costs[s][cell] <= 0)
                                continue;
                            if (heuristic == 2 && (heights[sources[s][0], sources[s][1]] != 0 ||
                                                   heights[cell % cells, cell / cells] != 0))
                                continue;
                            var path = new Path();
                            path.Restart(CellPoint(sources[s][0], sources[s][1], heights),
                                         CellPoint(cell % cells, cell / cells, heights), p => delivered++);
                            path.SetTagCosts(tagCosts);
                            paths.Add(path);
                            expected.Add(costs[s][cell]);
                            targets.Add(cell);
                            PathfindingEngine.SubmitPath(path);
                        }
                    }
                    PathfindingPlayer.RunUntil(() => delivered == paths.Count, "every path is delivered");
                    for (int i = 0; i < paths.Count; i++)
                    {
                        Path path = paths[i];
                        string what = "heuristic " + heuristic + ", path " + i + " to cell " + targets[i];
                        Assert.IsFalse(path.failed, what + ": " + path.errorText);
                        Assert.AreEqual(targets[i], ((GridCellNode)path.nodes[path.nodes.Length - 1]).CellIndex(),
                                        what + " ends at its cell");
                        long cost = CostOf(path, links, tagCosts);
                        if (heuristic != 2)
                        {
                            Assert.AreEqual(expected[i], cost, what);
                        }
                        else
                        {
                            int diagonals = path.nodes
                                                .Zip(path.nodes.Skip(1), (a, b) => a.position.x != b.position.x &&
                                                                                   a.position.z != b.position.z)
                                                .Count(d => d);
                            Assert.That(cost - expected[i], Is.InRange(0, diagonals), what);
                        }
                    }
                }
            }
        }

        // Recast's navigation mesh of the same boxes (data/make_level_navmesh.py), as a mesh graph in the
        // level: funnelled paths round the walls, past the obstacles and up the shallow ramp pass through
        // no obstacle and end at their targets.
        [Test]
        public void RecastsMeshOfTheLevelCarriesPathsRoundItsWalls([Values(0, 2)] int threads)
        {
            string obj =
                System.IO.Path.Combine(System.IO.Path.GetDirectoryName(typeof(LevelTableTests).Assembly.Location),
                                       "../../game/pathfinding/tests/level_navmesh.obj");
            Vector3[] vertices;
            int[] triangles;
            Assert.IsTrue(ObjMeshImporter.ImportArrays(obj, out vertices, out triangles));
            var pairs = new[] {
                new { from = new Vector3(-12f, 0f, -5f), to = new Vector3(-3f, 0f, -5f),
                      what = "across the long wall" },
                new { from = new Vector3(0f, 0f, 5f), to = new Vector3(1f, 0f, 11f), what = "across the short wall" },
                new { from = new Vector3(1.5f, 0f, -6.5f), to = new Vector3(7.5f, 0f, 2.5f),
                      what = "past two obstacles" },
                new { from = new Vector3(-16f, 0f, 5f), to = new Vector3(-16f, 1.15f, 14.5f),
                      what = "up the ramp to its platform" },
            };
            Vector3 lift = new Vector3(0f, 0.3f, 0f);
            int obstacles = 1 << GridLevel.kObstacleLayer;
            using (var level = new Level()) using (var scope = new EngineScope(threads))
            {
                var mesh = (TriangleMeshGraph)scope.engine.graphData.AddGraph(typeof(TriangleMeshGraph));
                mesh.inputVertices = vertices;
                mesh.inputTriangles = triangles;
                scope.engine.Scan();
                Assert.AreEqual(triangles.Length / 3, mesh.nodes.Length, "a node per triangle");
                var walker = new GameObject("Walker", typeof(PathRequestComponent), typeof(FunnelPostProcessor));
                try
                {
                    foreach (var pair in pairs)
                    {
                        Path delivered = null;
                        walker.GetComponent<PathRequestComponent>().StartPath(pair.from, pair.to, p => delivered = p);
                        PathfindingPlayer.RunUntil(() => delivered != null, pair.what);
                        Assert.IsFalse(delivered.failed, pair.what + ": " + delivered.errorText);
                        Vector3[] points = delivered.points;
                        Vector3 end = points[points.Length - 1];
                        Assert.Less(new Vector2(end.x - pair.to.x, end.z - pair.to.z).magnitude, 0.05f,
                                    pair.what + " ends at its target: " + end);
                        for (int i = 1; i < points.Length; i++)
                            Assert.IsFalse(Physics.Linecast(points[i - 1] + lift, points[i] + lift, obstacles),
                                           pair.what + ": segment " + i + " from " + points[i - 1] + " to " +
                                               points[i] + " passes no obstacle");
                    }
                }
                finally
                {
                    VarurIzorov.Object.DestroyImmediate(walker);
                }
            }
        }
    }
}
