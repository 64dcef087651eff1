using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.IO.Compression;
using System.Linq;
using System.Text;
using Newtonsoft.Json.Linq;
using NUnit.Framework;
using Pathfinding;
using Pathfinding.Serialization;
using VarurIzorov;
using Ziruz.Testing;
using Path = Pathfinding.Path;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class GraphArchiveTests
    {
        static string Tool
        {
            get {
                return System.IO.Path.Combine(System.IO.Path.GetDirectoryName(
                                                  typeof(GraphArchiveTests).Assembly.Location),
                                              "../../game/pathfinding/tests/graph_archive_tool.py");
            }
        }

        // Runs the independent archive tool on a file and parses what it prints.
        static JObject RunTool(string action, string file)
        {
            var start = new ProcessStartInfo("/usr/bin/python3", "\"" + Tool + "\" " + action + " \"" + file + "\"") {
                UseShellExecute = false, RedirectStandardOutput = true, RedirectStandardError = true
            };
            using (Process tool = Process.Start(start))
            {
                string output = tool.StandardOutput.ReadToEnd();
                string errors = tool.StandardError.ReadToEnd();
                Assert.IsTrue(tool.WaitForExit(60000), "the archive tool ends");
                Assert.AreEqual(0, tool.ExitCode, errors);
                return JObject.Parse(output);
            }
        }

        static string TempFile()
        {
            return System.IO.Path.Combine(System.IO.Path.GetTempPath(),
                                          "graph-archive-" + System.Guid.NewGuid().ToString("N") + ".zip");
        }

        static byte[] PythonArchive(out JObject expected)
        {
            string file = TempFile();
            try
            {
                expected = RunTool("write", file);
                return File.ReadAllBytes(file);
            }
            finally
            {
                File.Delete(file);
            }
        }

        // A level's three graph kinds: a scanned grid over a few boxes, a mesh and two waypoints, with a
        // link from the grid to the mesh and a user link.
        static void AddLevelGraphs(PathfindingEngine engine, GridLevel level)
        {
            GridCellGraph grid = level.AddGraph(engine);
            grid.maxStep = 0.3f;
            Vector3[] vertices;
            int[] triangles;
            TestMeshes.HeightField(3, 0.5f, 6, out vertices, out triangles);
            var mesh = (TriangleMeshGraph)engine.graphData.AddGraph(typeof(TriangleMeshGraph));
            mesh.inputVertices = vertices;
            mesh.inputTriangles = triangles;
            mesh.offset = new Vector3(20f, 0f, 0f);
            mesh.scale = 1.5f;
            var waypoints = (WaypointGraph)engine.graphData.AddGraph(typeof(WaypointGraph));
            waypoints.waypointTag = "Finish";
            waypoints.maxLinkLength = 30f;
            engine.graphData.userLinks =
                new[] { new UserLink { start = new Vector3(1f, 0f, 1f), end = new Vector3(21f, 0f, 1f), cost = 55 } };
            engine.Scan();
            grid.nodes[0].Connect(mesh.nodes[2], 1234);
            engine.OnScanFinished();
        }

        static bool[,] Blocks()
        {
            bool[,] blocked = new bool[6, 5];
            blocked[2, 2] = blocked[3, 1] = true;
            return blocked;
        }

        [Test]
        public void TheIndependentReaderFindsEveryEntryNodeLinkAndTheChecksum()
        {
            using (var level = new GridLevel(Blocks())) using (var scope = new EngineScope(0))
            {
                level.Box("Waypoint", new Vector3(-9f, 0.5f, 0f), Vector3.one * 0.2f, 0).tag = "Finish";
                level.Box("Waypoint", new Vector3(9f, 0.5f, 0f), Vector3.one * 0.2f, 0).tag = "Finish";
                AddLevelGraphs(scope.engine, level);
                NavGraph[] graphs = scope.engine.graphs;
                uint checksum;
                byte[] bytes = scope.engine.graphData.SaveGraphsToBytes(GraphArchiveOptions.WithNodes, out checksum);
                string file = TempFile();
                JObject read;
                try
                {
                    File.WriteAllBytes(file, bytes);
                    read = RunTool("read", file);
                }
                finally
                {
                    File.Delete(file);
                }
                Assert.AreEqual(new[] { "graph0.json", "graph1.json", "graph2.json", "connections.json",
                                        "graph0_nodedata.bin", "graph1_nodedata.bin", "graph2_nodedata.bin",
                                        "graph0_nodelink.bin", "graph1_nodelink.bin", "graph2_nodelink.bin",
                                        "graph1_graphext.bin", "meta.json" },
                                read["entries"].ToObject<string[]>(),
                                "the entries in their order; only the mesh has extra data");
                Assert.AreEqual(checksum, read["checksum"].ToObject<uint>());
                Assert.AreEqual(3, read["manifest"]["graphCount"].ToObject<int>());
                Assert.AreEqual("3.1.3", read["manifest"]["writerVersion"].ToObject<string>());
                for (int g = 0; g < graphs.Length; g++)
                {
                    JToken graph = read["graphs"][g];
                    NavNode[] nodes = graphs[g].nodes;
                    Assert.AreEqual(graphs[g].GetType().FullName, read["manifest"]["classNames"][g].ToObject<string>());
                    Assert.AreEqual(graphs[g].graphId.ToString(),
                                    read["manifest"]["identifierTexts"][g].ToObject<string>());
                    Assert.AreEqual(nodes.Length, read["manifest"]["graphNodeCounts"][g].ToObject<int>());
                    Assert.AreEqual(nodes.Select(n => new[] { n.position.x, n.position.y, n.position.z }).ToArray(),
                                    graph["positions"].ToObject<int[][]>());
                    Assert.AreEqual(nodes.Select(n => n.penalty).ToArray(), graph["penalties"].ToObject<uint[]>());
                    Assert.AreEqual(nodes.Select(n => n.flags).ToArray(), graph["flags"].ToObject<uint[]>());
                    Assert.AreEqual(nodes
                                        .Select(n =>
                                                    (n.connections ?? new NavNode[0])
                                                        .Select((c, k) => new[] { c.globalIndex, n.connectionCosts[k] })
                                                        .ToArray())
                                        .ToArray(),
                                    graph["links"].ToObject<int[][][]>(), "links of graph " + g);
                }
                var mesh = (TriangleMeshGraph)graphs[1];
                Assert.AreEqual(12 * mesh.nodes.Length + 4 + 12 * mesh.vertices.Length,
                                read["graphs"][1]["extraBytes"].ToObject<int>());
                Assert.AreEqual(2, graphs[2].nodes.Length, "both tagged waypoints");

                byte[] settingsOnly = scope.engine.graphData.SaveGraphsToBytes();
                using (var archive = new ZipArchive(new MemoryStream(settingsOnly)))
                    Assert.AreEqual(new[] { "graph0.json", "graph1.json", "graph2.json", "connections.json",
                                            "meta.json" },
                                    archive.Entries.Select(e => e.FullName).ToArray(), "settings only");
            }
        }

        [Test]
        public void GraphsWrittenByTheIndependentWriterLoadWithoutAScanAndCarryPaths()
        {
            JObject expected;
            byte[] bytes = PythonArchive(out expected);
            PlayerProbe.TakeLog();
            using (var scope = new EngineScope(0, e => e.graphData = new GraphData { data = bytes }))
            {
                StringAssert.Contains("older than", string.Join("\n", PlayerProbe.TakeLog()),
                                      "the version 3.1.2 is reported");
                NavGraph[] graphs = scope.engine.graphs;
                Assert.AreEqual(2, graphs.Length);
                var grid = (GridCellGraph)graphs[0];
                var waypoints = (WaypointGraph)graphs[1];
                Assert.AreEqual(new Vector2(4f, 3f), grid.requestedSize);
                Assert.AreEqual(0.7f, grid.maxStep);
                Assert.AreEqual(NeighbourMode.Four, grid.neighbourMode);
                Assert.AreEqual(4, grid.width, "the layout is derived again");
                Assert.AreEqual(3, grid.depth);
                Assert.AreEqual(12.5f, waypoints.maxLinkLength);
                Assert.AreEqual(new Vector3(0f, 2f, 0f), waypoints.axisLimits);
                Assert.IsFalse(waypoints.checkLineOfSight);
                Assert.AreEqual("00000000000000a1-00000000000000b2", grid.graphId.ToString());
                JToken g = expected["grid"];
                for (int i = 0; i < 12; i++)
                {
                    GridCellNode node = grid.gridNodes[i];
                    Assert.AreSame(grid.nodes[i], node);
                    Assert.AreEqual(i, node.CellIndex(), "bound to its cell");
                    int[] p = g["positions"][i].ToObject<int[]>();
                    Assert.AreEqual(new Int3(p[0], p[1], p[2]), node.position, "the stored position, not a scan's");
                    Assert.AreEqual(g["penalties"][i].ToObject<uint>(), node.penalty);
                    Assert.AreEqual(g["flags"][i].ToObject<uint>() & ~(31u << 18), node.flags & ~(31u << 18));
                    Assert.AreEqual(0, node.graphIndex);
                }
                Assert.AreEqual(new NavNode[] { waypoints.nodes[0] }, grid.nodes[0].connections,
                                "a link into the next graph by global index");
                Assert.AreEqual(new[] { 4242 }, grid.nodes[0].connectionCosts);
                Assert.AreEqual(new[] { waypoints.nodes[1], grid.nodes[0] }, waypoints.nodes[0].connections);
                Assert.AreEqual(1, waypoints.nodes[0].graphIndex);
                Assert.AreEqual(1, scope.engine.graphData.userLinks.Length);
                Assert.AreEqual(77, scope.engine.graphData.userLinks[0].cost);

                Path path = null;
                Path submitted = PathfindingEngine.TakePooledPath();
                submitted.Restart(grid.nodes[4].worldPosition, grid.nodes[7].worldPosition, p => path = p);
                PathfindingEngine.SubmitPath(submitted);
                PathfindingPlayer.RunUntil(() => path != null, "the path on the loaded grid");
                Assert.IsFalse(path.failed, path.errorText);
                Assert.AreEqual(new[] { grid.nodes[4], grid.nodes[5], grid.nodes[6], grid.nodes[7] }, path.nodes,
                                "along the stored links");
            }
        }

        // Everything a node carries, as text, so that graphs can be compared after their engine is gone.
        static string[] Snapshot(NavGraph graph)
        {
            return graph.nodes
                .Select(n => n.position + " " + n.flags + " " + n.penalty + " " +
                             string.Join(",", (n.connections ?? new NavNode[0])
                                                  .Select((c, k) => c.globalIndex + ":" + n.connectionCosts[k])))
                .ToArray();
        }

        [Test]
        public void SavedGraphsLoadBackAsTheyWere()
        {
            byte[] bytes;
            Type[] types;
            string[] ids;
            string[][] nodes;
            Int3[] meshVertices;
            int[] meshCorners;
            Matrix4x4 meshMatrix;
            using (var level = new GridLevel(Blocks())) using (var scope = new EngineScope(0))
            {
                AddLevelGraphs(scope.engine, level);
                ((GridCellGraph)scope.engine.graphs[0]).probe.probeHeight = 1.5f;
                bytes = scope.engine.graphData.SaveGraphsToBytes(GraphArchiveOptions.WithNodes);
                NavGraph[] before = scope.engine.graphs;
                types = before.Select(g => g.GetType()).ToArray();
                ids = before.Select(g => g.graphId.ToString()).ToArray();
                nodes = before.Select(Snapshot).ToArray();
                var mesh = (TriangleMeshGraph)before[1];
                meshVertices = mesh.vertices;
                meshCorners = mesh.nodes
                                  .SelectMany(n => new[] { ((TriangleNode)n).cornerA, ((TriangleNode)n).cornerB,
                                                           ((TriangleNode)n).cornerC })
                                  .ToArray();
                meshMatrix = mesh.matrix;
            }
            using (var scope = new EngineScope(0, e => e.graphData = new GraphData { data = bytes }))
            {
                NavGraph[] after = scope.engine.graphs;
                Assert.AreEqual(types, after.Select(g => g.GetType()).ToArray());
                Assert.AreEqual(ids, after.Select(g => g.graphId.ToString()).ToArray());
                for (int g = 0; g < after.Length; g++)
                    Assert.AreEqual(nodes[g], Snapshot(after[g]), "nodes of graph " + g);
                var grid = (GridCellGraph)after[0];
                Assert.AreEqual(1.5f, grid.probe.probeHeight, "nested settings");
                Assert.AreEqual(0.3f, grid.maxStep);
                var mesh = (TriangleMeshGraph)after[1];
                Assert.AreEqual(meshVertices, mesh.vertices);
                Assert.AreEqual(meshCorners,
                                mesh.nodes
                                    .SelectMany(n => new[] { ((TriangleNode)n).cornerA, ((TriangleNode)n).cornerB,
                                                             ((TriangleNode)n).cornerC })
                                    .ToArray());
                Assert.AreEqual(1.5f, mesh.scale);
                Assert.AreEqual(meshMatrix, mesh.matrix);
                Assert.AreEqual(55, scope.engine.graphData.userLinks[0].cost);

                // A stored grid takes updates without a scan.
                var request = new GraphUpdateRequest(new Bounds(grid.nodes[8].worldPosition, Vector3.one * 0.2f)) {
                    penaltyDelta = 70, reprobeColliders = false
                };
                uint penalty = grid.nodes[8].penalty;
                scope.engine.RequestGraphUpdate(request);
                scope.engine.ApplyGraphUpdatesNow();
                Assert.AreEqual(penalty + 70, grid.nodes[8].penalty, "the update on the loaded grid");
            }
        }

        // A copy of the archive with one entry changed (null drops it).
        static byte[] Rewrite(byte[] bytes, string name, Func<byte[], byte[]> change)
        {
            var output = new MemoryStream();
            using (var source = new ZipArchive(new MemoryStream(bytes))) using (
                var target = new ZipArchive(output, ZipArchiveMode.Create, true))
            {
                foreach (ZipArchiveEntry entry in source.Entries)
                {
                    var content = new MemoryStream();
                    using (Stream stream = entry.Open()) stream.CopyTo(content);
                    byte[] data = entry.FullName != name ? content.ToArray()
                                                         : (change == null ? null : change(content.ToArray()));
                    if (data == null)
                        continue;
                    using (Stream stream = target.CreateEntry(entry.FullName).Open())
                        stream.Write(data, 0, data.Length);
                }
            }
            return output.ToArray();
        }

        static Func<byte[], byte[]> Text(Func<string, string> change)
        {
            return b => Encoding.UTF8.GetBytes(change(Encoding.UTF8.GetString(b)));
        }

        static Func<byte[], byte[]> Int32At(int offset, int value)
        {
            return b =>
            {
                var copy = (byte[])b.Clone();
                BitConverter.GetBytes(value).CopyTo(copy, offset);
                return copy;
            };
        }

        [Test]
        public void DamagedArchivesWarnAndLoadNoGraphs()
        {
            JObject expected;
            byte[] good = PythonArchive(out expected);
            byte[] withMesh;
            using (var scope = new EngineScope(0))
            {
                TriangleMeshGraph mesh =
                    TestMeshes.Build(new[] { Vector3.zero, Vector3.forward, Vector3.right }, new[] { 0, 1, 2 });
                scope.engine.graphData.AddGraph(mesh);
                scope.engine.OnScanFinished();
                withMesh = scope.engine.graphData.SaveGraphsToBytes(GraphArchiveOptions.WithNodes);
            }
            var cases = new[] {
                new { bytes = good.Take(good.Length / 2).ToArray(), what = "a cut archive" },
                new { bytes = Rewrite(good, "meta.json", null), what = "no manifest" },
                new { bytes =
                          Rewrite(good, "meta.json", Text(t => t.Replace("\"graphCount\": 2", "\"graphCount\": 40"))),
                      what = "too many graphs" },
                new { bytes =
                          Rewrite(good, "meta.json", Text(t => t.Replace("\"graphCount\": 2", "\"graphCount\": 3"))),
                      what = "a count the lists do not hold" },
                new { bytes = Rewrite(good, "meta.json", Text(t => t.Replace("[12, 2]", "[13, 2]"))),
                      what = "a node count the node data does not hold" },
                new { bytes = Rewrite(good, "meta.json", Text(t => t.Replace("[12, 2]", "[-1, 2]"))),
                      what = "a negative node count" },
                new { bytes =
                          Rewrite(good, "meta.json",
                                  Text(t => t.Replace("Pathfinding.WaypointGraph", "Pathfinding.PathfindingEngine"))),
                      what = "a class that is no graph" },
                new { bytes = Rewrite(good, "meta.json", Text(t => t.Replace("00000000000000c3", "00000000000000c4"))),
                      what = "an identifier the graph does not have" },
                new { bytes = Rewrite(good, "graph1.json", null), what = "missing settings" },
                new { bytes = Rewrite(good, "graph0.json", Text(t => t.Replace("{", "[{"))),
                      what = "settings that are no object" },
                new { bytes = Rewrite(good, "graph0_nodedata.bin", Int32At(0, 2)), what = "a wrong section marker" },
                new { bytes = Rewrite(good, "graph0_nodedata.bin", b => b.Concat(new byte[20]).ToArray()),
                      what = "node data longer than its nodes" },
                new { bytes = Rewrite(good, "graph0_nodelink.bin",
                                      b => new byte[] { 255, 255 }.Concat(b.Skip(2)).ToArray()),
                      what = "more links than the entry holds" },
                new { bytes = Rewrite(good, "graph1_nodelink.bin", Int32At(2, -1)), what = "a negative node index" },
                new { bytes = Rewrite(good, "graph1_nodelink.bin", Int32At(2, 14)),
                      what = "a node index past every graph" },
                new { bytes = Rewrite(withMesh, "graph0_graphext.bin", Int32At(4, 3)),
                      what = "a corner past the mesh's vertices" },
                new { bytes = Rewrite(withMesh, "graph0_graphext.bin", Int32At(12, 1000000)),
                      what = "more vertices than the mesh data holds" },
            };
            foreach (var c in cases)
            {
                PlayerProbe.TakeLog();
                using (var scope = new EngineScope(0, e => e.graphData = new GraphData { data = c.bytes }))
                {
                    Assert.AreEqual(0, scope.engine.graphs.Length, c.what);
                    StringAssert.Contains("no graphs are loaded", string.Join("\n", PlayerProbe.TakeLog()), c.what);
                }
            }
        }

        [Test]
        public void DamagedGraphsLeaveTheLoadedOnesAsTheyWere()
        {
            JObject expected;
            byte[] good = PythonArchive(out expected);
            using (var scope = new EngineScope(0, e => e.graphData = new GraphData { data = good }))
            {
                NavGraph[] loaded = scope.engine.graphs;
                scope.engine.graphData.LoadGraphsFromBytes(Rewrite(good, "graph1_nodelink.bin", Int32At(2, 99)));
                Assert.AreSame(loaded, scope.engine.graphs, "a failed load replaces nothing");
                scope.engine.graphData.AddGraphsFromBytes(good);
                Assert.AreEqual(4, scope.engine.graphs.Length, "added after the others");
                Assert.AreEqual(3, scope.engine.graphs[3].nodes[0].graphIndex, "and numbered by their new places");
                Assert.AreEqual(2, scope.engine.graphData.userLinks.Length);
            }
        }

        // Fifty archives of seeded random damage, the same on any machine: every load either takes a
        // whole archive or warns and takes nothing, and never throws or hangs.
        [Test]
        public void RandomlyDamagedArchivesNeverEscapeTheReader()
        {
            JObject expected;
            byte[] good = PythonArchive(out expected);
            var random = new System.Random(1234);
            for (int loads = 0; loads < 50; loads++)
            {
                byte[] damaged = (byte[])good.Clone();
                for (int k = random.Next(1, 8); k > 0; k--)
                    damaged[random.Next(damaged.Length)] = (byte)random.Next(256);
                var data = new GraphData();
                data.LoadGraphsFromBytes(damaged);
                Assert.IsTrue(data.graphs.Length == 0 || data.graphs.Length == 2, "all or nothing");
                foreach (NavGraph graph in data.graphs)
                    graph.Teardown();
            }
            PlayerProbe.TakeLog();
        }
    }
}
