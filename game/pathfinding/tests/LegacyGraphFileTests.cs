using System;
using System.Diagnostics;
using System.IO;
using System.Linq;
using Newtonsoft.Json.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class LegacyGraphFileTests
    {
        // Writes a file with the independent writer and returns its bytes and what it holds.
        static byte[] Written(string version, string damage, out JObject expected)
        {
            string tool =
                System.IO.Path.Combine(System.IO.Path.GetDirectoryName(typeof(LegacyGraphFileTests).Assembly.Location),
                                       "../../game/pathfinding/tests/legacy_graph_tool.py");
            string file = System.IO.Path.Combine(System.IO.Path.GetTempPath(),
                                                 "legacy-graphs-" + System.Guid.NewGuid().ToString("N") + ".bin");
            var start = new ProcessStartInfo("/usr/bin/python3", "\"" + tool + "\" " + version + " " + damage + " \"" +
                                                                     file + "\"") { UseShellExecute = false,
                                                                                    RedirectStandardOutput = true,
                                                                                    RedirectStandardError = true };
            try
            {
                using (Process process = Process.Start(start))
                {
                    string output = process.StandardOutput.ReadToEnd();
                    string errors = process.StandardError.ReadToEnd();
                    Assert.IsTrue(process.WaitForExit(60000), "the writer ends");
                    Assert.AreEqual(0, process.ExitCode, errors);
                    expected = JObject.Parse(output);
                }
                return File.ReadAllBytes(file);
            }
            finally
            {
                File.Delete(file);
            }
        }

        public static readonly object[][] kVersions = {
            new object[] { "3.0.3", typeof(ReaderBefore304) }, new object[] { "3.0.4", typeof(ReaderBefore305) },
            new object[] { "3.0.5", typeof(ReaderBefore306) }, new object[] { "3.0.6", typeof(GraphSerializer) },
            new object[] { "3.1.0", typeof(GraphSerializer) }, new object[] { "3.1.3", typeof(GraphSerializer) },
            new object[] { "3.2.0", typeof(GraphSerializer) },
        };

        [Test, TestCaseSource("kVersions")]
        public void FilesOfEveryVersionLoadTheirGraphsWithoutAScan(string version, Type reader)
        {
            JObject expected;
            byte[] bytes = Written(version, "none", out expected);
            var v = new Version(version);
            using (var scope = new EngineScope(0))
            {
                GraphSerializer chosen = new GraphSerializer(scope.engine).OpenForReading(bytes);
                Assert.AreEqual(reader, chosen.GetType(), "the reader of " + version);
                chosen.Close();
            }
            PlayerProbe.TakeLog();
            using (var scope = new EngineScope(0, e => e.graphData = new GraphData { data = bytes }))
            {
                string log = string.Join("\n", PlayerProbe.TakeLog());
                if (v > GraphSerializer.kCurrentVersion)
                    StringAssert.Contains("newer than", log);
                else if (v < GraphSerializer.kCurrentVersion)
                    StringAssert.Contains("older than", log);
                NavGraph[] graphs = scope.engine.graphs;
                Assert.AreEqual(new[] { typeof(GridCellGraph), typeof(WaypointGraph), typeof(TriangleMeshGraph) },
                                graphs.Select(g => g.GetType()).ToArray());
                Assert.AreEqual("0000000000000011-0000000000000012", graphs[0].graphId.ToString());

                var grid = (GridCellGraph)graphs[0];
                Assert.AreEqual(new Vector2(4f, 3f), grid.requestedSize);
                Assert.AreEqual(NeighbourMode.Four, grid.neighbourMode);
                Assert.AreEqual(0.5f, grid.maxStep);
                Assert.AreEqual(v >= new Version(3, 0, 6) ? 2 : 1, grid.stepAxis, "a missing step axis is 1");
                Assert.AreEqual(90f, grid.maxSlopeAngle, "a missing slope limit is 90");
                Assert.AreEqual(0.75f, grid.probe.probeDiameter, "nested settings");
                Assert.AreEqual(256, grid.probe.obstacleLayers);
                Assert.AreEqual(-1, grid.probe.groundLayers, "the probe's own default for a missing key");
                Assert.AreEqual(100f, grid.probe.groundCastHeight);
                for (int z = 0; z < 3; z++)
                {
                    for (int x = 0; x < 4; x++)
                    {
                        GridCellNode node = grid.gridNodes[z * 4 + x];
                        float h = expected["heights"][z][x].ToObject<float>();
                        Assert.AreEqual(new Int3(new Vector3(x - 1.5f, (float)Math.Truncate(h), z - 1f)), node.position,
                                        "whole units of height at " + x + ", " + z);
                        Assert.AreEqual(expected["gridPenalties"][z * 4 + x].ToObject<uint>(), node.penalty);
                        Assert.AreEqual(expected["gridFlags"][z * 4 + x].ToObject<uint>() & ~(31u << 18),
                                        node.flags & ~(31u << 18));
                        Assert.AreEqual(0, node.graphIndex);
                    }
                }
                var waypoints = (WaypointGraph)graphs[1];
                Assert.AreEqual(7.5f, waypoints.maxLinkLength);
                Assert.AreEqual("Finish", waypoints.waypointTag);
                Assert.IsFalse(waypoints.checkLineOfSight);
                Assert.AreEqual(new Int3(-5000, 0, 0), waypoints.nodes[0].position);
                Assert.AreEqual(new[] { waypoints.nodes[0] }, grid.nodes[0].connections, "into the next graph");
                Assert.AreEqual(new[] { 3000 }, grid.nodes[0].connectionCosts);
                Assert.AreEqual(new[] { waypoints.nodes[1], grid.nodes[5] }, waypoints.nodes[0].connections);
                Assert.AreEqual(new[] { waypoints.nodes[0] }, grid.nodes[5].connections, "the reverse link asked for");
                Assert.AreEqual(new[] { 2500 }, grid.nodes[5].connectionCosts);
                Assert.AreEqual(1, waypoints.nodes[0].graphIndex);

                var mesh = (TriangleMeshGraph)graphs[2];
                Assert.AreEqual(new Vector3(10f, 0f, 0f), mesh.offset);
                Assert.AreEqual(4, mesh.inputVertices.Length, "the source mesh, for a later scan");
                Assert.AreEqual(new[] { 0, 1, 2, 2, 1, 3 }, mesh.inputTriangles);
                Assert.AreEqual(new Int3(11000, 0, 1000), mesh.vertices[3]);
                Assert.AreEqual(new[] { 2, 1, 3 },
                                new[] { ((TriangleNode)mesh.nodes[1]).cornerA, ((TriangleNode)mesh.nodes[1]).cornerB,
                                        ((TriangleNode)mesh.nodes[1]).cornerC });
                Assert.AreEqual(new[] { mesh.nodes[1] }, mesh.nodes[0].connections);
                Assert.AreEqual(2, mesh.nodes[1].graphIndex);

                UserLink link = scope.engine.graphData.userLinks.Single();
                Assert.AreEqual(new Vector3(2f, 0f, 2f), link.end);
                Assert.AreEqual(77, link.cost);
                Assert.IsTrue(link.oneWay);
                Assert.AreEqual(v >= new Version(3, 0, 5), link.useOwnCost);
                Assert.AreEqual(v >= new Version(3, 0, 4) ? 1 : 0, link.linkType);
                Assert.AreEqual(v < new Version(3, 0, 6), link.enabled, "older records keep the defaults");
                Assert.AreEqual(v < new Version(3, 0, 6), link.setsWalkability);
                Assert.AreEqual(v >= new Version(3, 0, 6), link.setsPenalty);
                Assert.AreEqual(v >= new Version(3, 0, 6) ? 40 : 0, link.penalty);
            }
        }

        [Test]
        public void AGraphWithoutSettingsIsLeftOut()
        {
            JObject expected;
            byte[] bytes = Written("3.1.3", "missing-settings", out expected);
            using (var scope = new EngineScope(0, e => e.graphData = new GraphData { data = bytes }))
            {
                Assert.AreEqual(new[] { typeof(GridCellGraph), typeof(WaypointGraph) },
                                scope.engine.graphs.Select(g => g.GetType()).ToArray());
                PlayerProbe.TakeLog();
            }
        }

        [Test]
        public void DamagedFilesWarnAndLoadNoGraphs()
        {
            foreach (string damage in new[] { "counts-differ", "not-a-graph", "huge-node-count", "bad-link-graph",
                                              "zero-run", "mesh-index", "mesh-corner", "text-length", "table-outside",
                                              "bad-version" })
            {
                JObject expected;
                byte[] bytes = Written("3.1.3", damage, out expected);
                PlayerProbe.TakeLog();
                using (var scope = new EngineScope(0, e => e.graphData = new GraphData { data = bytes }))
                {
                    Assert.AreEqual(0, scope.engine.graphs.Length, damage);
                    StringAssert.Contains("no graphs are loaded", string.Join("\n", PlayerProbe.TakeLog()), damage);
                }
            }
        }

        // Fifty files of seeded random damage, the same on any machine.
        [Test]
        public void RandomlyDamagedFilesNeverEscapeTheReader()
        {
            JObject expected;
            byte[] good = Written("3.1.3", "none", out expected);
            var random = new System.Random(4321);
            for (int loads = 0; loads < 50; loads++)
            {
                byte[] damaged = (byte[])good.Clone();
                for (int k = random.Next(1, 6); k > 0; k--)
                    damaged[random.Next(damaged.Length)] = (byte)random.Next(256);
                var data = new GraphData();
                data.LoadGraphsFromBytes(damaged);
                Assert.IsTrue(data.graphs.Length <= 3, "at most the file's graphs");
                foreach (NavGraph graph in data.graphs)
                    graph.Teardown();
            }
            PlayerProbe.TakeLog();
        }
    }
}
