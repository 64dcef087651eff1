using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class FunnelTests
    {
        // A strip of triangles along x whose centre line wanders and whose width changes: left points
        // L[i] at +z, right points R[i] at -z, triangles (L[i], L[i+1], R[i]) and (R[i], L[i+1], R[i+1]).
        sealed class Strip
        {
            public Vector3[] left;
            public Vector3[] right;
            public Vector3[] vertices;
            public int[] triangles;

            public Strip(int segments, int seed, float mirror)
            {
                var random = new System.Random(seed);
                left = new Vector3[segments + 1];
                right = new Vector3[segments + 1];
                float centre = 0f;
                for (int i = 0; i <= segments; i++)
                {
                    centre += (float)random.NextDouble() * 3f - 1.5f;
                    float width = 0.3f + (float)random.NextDouble() * 2.5f;
                    // On whole thousandths, where the mesh keeps its vertices.
                    left[i] = (Vector3)(Int3) new Vector3(mirror * i, 0f, centre + width / 2f);
                    right[i] = (Vector3)(Int3) new Vector3(mirror * i, 0f, centre - width / 2f);
                }
                vertices = left.Concat(right).ToArray();
                var list = new List<int>();
                int n = segments + 1;
                for (int i = 0; i < segments; i++)
                    list.AddRange(new[] { i, i + 1, n + i, n + i, i + 1, n + i + 1 });
                triangles = list.ToArray();
            }

            // The portals crossed walking the triangles in order, as pairs of end points.
            public List<Vector3[]> Portals()
            {
                var portals = new List<Vector3[]>();
                for (int i = 0; i + 1 < left.Length; i++)
                {
                    portals.Add(new[] { left[i + 1], right[i] });
                    if (i + 2 < left.Length)
                        portals.Add(new[] { left[i + 1], right[i + 1] });
                }
                return portals;
            }
        }

        static bool Crosses(Vector3 a, Vector3 b, Vector3[] portal)
        {
            double d1 = Side(a, b, portal[0]), d2 = Side(a, b, portal[1]), d3 = Side(portal[0], portal[1], a),
                   d4 = Side(portal[0], portal[1], b);
            const double e = 1e-9;
            return d1 * d2 <= e && d3 * d4 <= e;
        }

        static double Side(Vector3 a, Vector3 b, Vector3 p)
        {
            return ((double)b.x - a.x) * ((double)p.z - a.z) - ((double)p.x - a.x) * ((double)b.z - a.z);
        }

        static double Length(IList<Vector3> points)
        {
            double sum = 0;
            for (int i = 1; i < points.Count; i++)
                sum += Math.Sqrt(Math.Pow((double)points[i].x - points[i - 1].x, 2) +
                                 Math.Pow((double)points[i].z - points[i - 1].z, 2));
            return sum;
        }

        // The shortest line through the portals in order, by brute force: a visibility graph over the
        // ends and every portal's end points, where a segment is allowed when it crosses every portal
        // between its ends' portals, searched in portal order.
        static double ShortestThrough(Vector3 start, Vector3 end, List<Vector3[]> portals)
        {
            var levels = new List<Vector3[]> { new[] { start } };
            levels.AddRange(portals);
            levels.Add(new[] { end });
            var best = levels.Select(l => l.Select(p => double.PositiveInfinity).ToArray()).ToArray();
            best[0][0] = 0;
            for (int i = 0; i < levels.Count; i++)
            {
                for (int u = 0; u < levels[i].Length; u++)
                {
                    if (double.IsInfinity(best[i][u]))
                        continue;
                    for (int j = i + 1; j < levels.Count; j++)
                    {
                        for (int v = 0; v < levels[j].Length; v++)
                        {
                            Vector3 a = levels[i][u], b = levels[j][v];
                            bool clear = true;
                            for (int k = i + 1; k < j && clear; k++)
                                clear = Crosses(a, b, levels[k]);
                            if (clear)
                                best[j][v] = Math.Min(best[j][v], best[i][u] + Length(new[] { a, b }));
                        }
                    }
                }
            }
            return best[levels.Count - 1][0];
        }

        static List<Vector3> Funnel(TriangleMeshGraph graph, Vector3 start, Vector3 end)
        {
            var points = new Vector3[graph.nodes.Length];
            points[0] = start;
            points[points.Length - 1] = end;
            var output = new List<Vector3>();
            FunnelPostProcessor.ProcessRun(graph, points, graph.nodes, 0, graph.nodes.Length - 1, output);
            return output;
        }

        [Test]
        public void TheFunnelFindsTheShortestLineThroughEachCorridorAndItsMirrorImage()
        {
            for (int seed = 0; seed < 40; seed++)
            {
                int segments = 2 + seed % 12;
                var strip = new Strip(segments, seed, 1f);
                var mirrored = new Strip(segments, seed, -1f);
                TriangleMeshGraph graph = TestMeshes.Build(strip.vertices, strip.triangles);
                TriangleMeshGraph mirrorGraph = TestMeshes.Build(mirrored.vertices, mirrored.triangles);
                Vector3 start = graph.nodes[0].worldPosition, end = graph.nodes[graph.nodes.Length - 1].worldPosition;
                List<Vector3> pulled = Funnel(graph, start, end);
                double shortest = ShortestThrough(start, end, strip.Portals());
                Assert.AreEqual(shortest, Length(pulled), 1e-4, "seed " + seed);
                Assert.AreEqual(start, pulled[0]);
                Assert.AreEqual(end, pulled[pulled.Count - 1]);

                var flip = new Vector3(-1f, 1f, 1f);
                List<Vector3> mirror = Funnel(mirrorGraph, Vector3.Scale(start, flip), Vector3.Scale(end, flip));
                Assert.AreEqual(shortest, Length(mirror), 1e-4, "seed " + seed + " mirrored");
            }
        }

        [Test]
        public void ARequestComponentHandsOutFunnelledPathsOnAMesh([Values(0, 2)] int threads)
        {
            var strip = new Strip(12, 7, 1f);
            using (var scope = new EngineScope(threads))
            {
                var mesh = (TriangleMeshGraph)scope.engine.graphData.AddGraph(typeof(TriangleMeshGraph));
                mesh.inputVertices = strip.vertices;
                mesh.inputTriangles = strip.triangles;
                scope.engine.Scan();
                var host = new GameObject("Walker", typeof(PathRequestComponent), typeof(FunnelPostProcessor));
                try
                {
                    Vector3 start = (strip.left[0] + strip.right[0] + strip.left[1]) / 3f;
                    Vector3 end = (strip.left[12] + strip.right[12] + strip.right[11]) / 3f;
                    Path delivered = null;
                    host.GetComponent<PathRequestComponent>().StartPath(start, end, p => delivered = p);
                    PathfindingPlayer.RunUntil(() => delivered != null, "the path");
                    Assert.IsFalse(delivered.failed, delivered.errorText);
                    Assert.AreEqual(mesh.nodes.Length, delivered.nodes.Length, "every triangle of the strip, in order");
                    Assert.Less((delivered.points[0] - start).magnitude, 1e-3f);
                    Assert.Less((delivered.points[delivered.points.Length - 1] - end).magnitude, 1e-3f);
                    Assert.AreEqual(ShortestThrough(start, end, strip.Portals()), Length(delivered.points), 1e-3,
                                    "pulled tight");
                }
                finally
                {
                    VarurIzorov.Object.DestroyImmediate(host);
                }
            }
        }

        [Test]
        public void ShortCorridorsBecomeTheirEndsAndRepeatedPortalsAreDropped()
        {
            var strip = new Strip(1, 3, 1f);
            TriangleMeshGraph graph = TestMeshes.Build(strip.vertices, strip.triangles);
            Vector3 start = new Vector3(0.1f, 0f, strip.left[0].z - 0.1f),
                    end = new Vector3(0.9f, 0f, strip.right[1].z + 0.1f);
            Assert.AreEqual(new[] { start, end }, Funnel(graph, start, end).ToArray(),
                            "two triangles: three entries, no funnel");

            var left = new List<Vector3> { V(0f, 0f), V(1f, 1f), V(1f, 1f), V(2f, 1f), V(3f, 0f) };
            var right = new List<Vector3> { V(0f, 0f), V(1f, -1f), V(1f, -1f), V(2f, -1f), V(3f, 0f) };
            var output = new List<Vector3>();
            Assert.IsTrue(FunnelPostProcessor.RunFunnel(left, right, output));
            Assert.AreEqual(new[] { V(0f, 0f), V(3f, 0f) }, output.ToArray(),
                            "a straight run through a repeated portal");
            left = new List<Vector3> { V(0f, 0f), V(1f, 1f), V(1f, 1f), V(3f, 0f) };
            right = new List<Vector3> { V(0f, 0f), V(1f, -1f), V(1f, -1f), V(3f, 0f) };
            Assert.IsFalse(FunnelPostProcessor.RunFunnel(left, right, new List<Vector3>()),
                           "too short once the repeat is gone");
        }

        static Vector3 V(float x, float z) { return new Vector3(x, 0f, z); }

        // A graph kind without corridors.
        sealed class PointGraph : NavGraph
        {
            public override void Scan() {}
        }

        [Test]
        public void RunsWithoutCorridorsKeepTheirNodesAndMismatchedPathsStayAsTheyAre()
        {
            using (var scope = new EngineScope(0))
            {
                var first = new PointGraph();
                var second = new PointGraph();
                scope.engine.graphData.AddGraph(first);
                scope.engine.graphData.AddGraph(second);
                Func<int, float, NavNode> node = (graph, x) =>
                    new NavNode { graphIndex = graph, position = (Int3)V(x, 0f) };
                var path = new Path { nodes = new[] { node(0, 0f), node(0, 1f), node(1, 2f), node(1, 3f) } };
                path.points = new[] { V(-1f, 0f), V(1f, 0f), V(2f, 0f), V(4f, 0f) };
                var host = new GameObject("Funnel", typeof(FunnelPostProcessor));
                try
                {
                    var funnel = host.GetComponent<FunnelPostProcessor>();
                    funnel.Process(path, PathDataFlags.ExactPoints);
                    Assert.AreEqual(
                        new[] { V(0f, 0f), V(1f, 0f), V(2f, 0f), V(2f, 0f), V(3f, 0f) }.Select(p => (Int3)p).ToArray(),
                        path.points.Select(p => (Int3)p).ToArray(),
                        "node positions; the first node of the second run closes the first run too");
                    var mismatched = new[] { V(5f, 5f) };
                    path.points = mismatched;
                    funnel.Process(path, PathDataFlags.ExactPoints);
                    Assert.AreSame(mismatched, path.points);
                }
                finally
                {
                    VarurIzorov.Object.DestroyImmediate(host);
                }
            }
        }
    }
}
