using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    // Meshes built by hand and from seeded height fields.
    public static class TestMeshes
    {
        public static TriangleMeshGraph Build(Vector3[] vertices, int[] triangles)
        {
            var graph = new TriangleMeshGraph { inputVertices = vertices, inputTriangles = triangles };
            graph.Scan();
            return graph;
        }

        // A (cells + 1)^2 lattice of unit cells with seeded heights, two clockwise triangles per cell.
        public static void HeightField(int cells, float roughness, int seed, out Vector3[] vertices,
                                       out int[] triangles)
        {
            var random = new System.Random(seed);
            int side = cells + 1;
            vertices = new Vector3[side * side];
            for (int z = 0; z < side; z++)
            {
                for (int x = 0; x < side; x++)
                    vertices[z * side + x] = new Vector3(x, (float)random.NextDouble() * roughness, z);
            }
            var list = new List<int>();
            for (int z = 0; z < cells; z++)
            {
                for (int x = 0; x < cells; x++)
                {
                    int a = z * side + x, b = a + 1, c = a + side, d = c + 1;
                    list.AddRange(new[] { a, c, d, a, d, b });
                }
            }
            triangles = list.ToArray();
        }
    }

    [TestFixture]
    public class MeshGraphTests
    {
        // Two unit quads side by side, the second with its own copies of the seam's vertices, placed
        // with scale 2 and offset (1, 0, 0). Triangle 1 runs counter-clockwise seen from above.
        static readonly Vector3[] kQuads = { new Vector3(0f, 0f, 0f), new Vector3(1f, 0f, 0f), new Vector3(1f, 0f, 1f),
                                             new Vector3(0f, 0f, 1f), new Vector3(1f, 0f, 0f), new Vector3(2f, 0f, 0f),
                                             new Vector3(2f, 0f, 1f), new Vector3(1f, 0f, 1f) };
        static readonly int[] kQuadTriangles = { 0, 3, 2, 0, 1, 2, 4, 7, 6, 4, 6, 5 };

        static TriangleMeshGraph PlacedQuads(int[] triangles)
        {
            var graph = new TriangleMeshGraph { inputVertices = kQuads, inputTriangles = triangles, scale = 2f,
                                                offset = new Vector3(1f, 0f, 0f) };
            graph.Scan();
            return graph;
        }

        static int[] Corners(NavNode node)
        {
            var t = (TriangleNode)node;
            return new[] { t.cornerA, t.cornerB, t.cornerC };
        }

        static int[] Links(TriangleMeshGraph graph, NavNode node)
        {
            return node.connections.Select(other => Array.IndexOf(graph.nodes, other)).ToArray();
        }

        [Test]
        public void TheBuildWeldsSeamsWindsClockwiseAndConnectsSharedEdges()
        {
            TriangleMeshGraph graph = PlacedQuads(kQuadTriangles);
            Assert.AreEqual(6, graph.vertices.Length, "the seam's two pairs weld");
            Assert.AreEqual(new Int3(3000, 0, 2000), graph.vertices[2],
                            "mesh (1, 0, 1) scaled by 2 and moved by 1 along x");
            Assert.AreEqual(new[] { 0, 3, 2, 0, 1, 2, 1, 2, 5, 1, 5, 4 }, graph.triangles,
                            "re-indexed, in the mesh's order");
            var corners = new[] { new[] { 0, 3, 2 }, new[] { 2, 1, 0 }, new[] { 1, 2, 5 }, new[] { 1, 5, 4 } };
            var links = new[] { new[] { 1 }, new[] { 0, 2 }, new[] { 1, 3 }, new[] { 2 } };
            for (int i = 0; i < 4; i++)
            {
                NavNode node = graph.nodes[i];
                Assert.AreEqual(corners[i], Corners(node), "corners of " + i);
                Assert.AreEqual(links[i], Links(graph, node), "links of " + i);
                Assert.IsTrue(node.walkable);
                var t = (TriangleNode)node;
                Int3 sum = graph.vertices[t.cornerA] + graph.vertices[t.cornerB] + graph.vertices[t.cornerC];
                Assert.AreEqual(new Int3((int)Math.Round(sum.x / 3.0), (int)Math.Round(sum.y / 3.0),
                                         (int)Math.Round(sum.z / 3.0)),
                                node.position);
                Assert.IsTrue(PolygonMath.TurnsClockwise(graph.vertices[t.cornerA], graph.vertices[t.cornerB],
                                                         graph.vertices[t.cornerC]));
                for (int k = 0; k < node.connections.Length; k++)
                    Assert.AreEqual((node.position - node.connections[k].position).RoundedLength,
                                    node.connectionCosts[k]);
            }
            Assert.Throws<ArgumentOutOfRangeException>(() => ((TriangleNode)graph.nodes[0]).CornerIndex(3));
        }

        [Test]
        public void DuplicateTrianglesAreReportedAndLeftUnconnected()
        {
            PlayerProbe.TakeLog();
            TriangleMeshGraph graph = PlacedQuads(kQuadTriangles.Concat(new[] { 6, 7, 4 }).ToArray());
            string log = string.Join("\n", PlayerProbe.TakeLog());
            StringAssert.Contains(" 2 duplicate", log, "one error counting both sides");
            Assert.AreEqual(new[] { 1, 3 }, Links(graph, graph.nodes[2]));
            Assert.AreEqual(new[] { 1, 3 }, Links(graph, graph.nodes[4]),
                            "the copy links like the original, not to it");
            Assert.AreEqual(new[] { 2, 4 }, Links(graph, graph.nodes[3]));
        }

        [Test]
        public void AnEmptyMeshGivesAnEmptyGraphAndAMissingOneNone()
        {
            TriangleMeshGraph empty = TestMeshes.Build(new Vector3[0], new int[0]);
            Assert.AreEqual(0, empty.nodes.Length);
            Assert.AreEqual(0, empty.vertices.Length);
            var none = new TriangleMeshGraph();
            none.Scan();
            Assert.IsNull(none.nodes);
        }

        [Test]
        public void EqualCornersAreFoundThroughTheVertexIndexAsByComparingAllPairs()
        {
            Vector3[] vertices;
            int[] triangles;
            TestMeshes.HeightField(12, 2f, 4, out vertices, out triangles);
            TriangleMeshGraph graph = TestMeshes.Build(vertices, triangles);
            int n = graph.nodes.Length;
            for (int i = 0; i < n; i++)
            {
                var expected = new List<int>();
                for (int j = 0; j < n; j++)
                {
                    int shared = 0;
                    for (int a = 0; a < 3; a++)
                    {
                        for (int b = 0; b < 3; b++)
                            shared += graph.triangles[3 * j + a] == graph.triangles[3 * i + b] ? 1 : 0;
                    }
                    if (j != i && shared == 2)
                        expected.Add(j);
                }
                Assert.AreEqual(expected.ToArray(), Links(graph, graph.nodes[i]), "links of " + i);
            }
        }

        [Test]
        public void MovedMeshesCarryTheirNodesAndCosts()
        {
            TriangleMeshGraph graph = PlacedQuads(kQuadTriangles);
            Matrix4x4 before = graph.matrix;
            graph.offset = new Vector3(-3f, 1f, 0f);
            graph.rotation = new Vector3(0f, 90f, 0f);
            graph.ComputePlacementMatrix();
            graph.TransformNodes(before, graph.matrix);
            TriangleMeshGraph rebuilt = PlacedQuads(kQuadTriangles);
            rebuilt.offset = graph.offset;
            rebuilt.rotation = graph.rotation;
            rebuilt.Scan();
            for (int i = 0; i < graph.vertices.Length; i++)
                Assert.Less((graph.vertices[i] - rebuilt.vertices[i]).Length, 2f,
                            "vertex " + i + " as a fresh build places it");
            foreach (NavNode node in graph.nodes)
            {
                for (int k = 0; k < node.connections.Length; k++)
                    Assert.AreEqual((node.position - node.connections[k].position).RoundedLength,
                                    node.connectionCosts[k]);
            }
        }

        // The distance from p to triangle abc in double: the plane's foot when it lies inside, else the
        // nearest of the three edges.
        static double DistanceToTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 p)
        {
            double[] A = { a.x, a.y, a.z }, B = { b.x, b.y, b.z }, C = { c.x, c.y, c.z }, P = { p.x, p.y, p.z };
            Func<double[], double[], double[]> sub = (u, v) => new[] { u[0] - v[0], u[1] - v[1], u[2] - v[2] };
            Func<double[], double[], double> dot = (u, v) => u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
            Func<double[], double[], double[]> cross = (u, v) =>
                new[] { u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0] };
            Func<double[], double[], double[], double> segment = (s, e, q) =>
            {
                double[] d = sub(e, s);
                double len = dot(d, d);
                double t = len > 0 ? Math.Max(0, Math.Min(1, dot(sub(q, s), d) / len)) : 0;
                double[] f = { s[0] + t * d[0] - q[0], s[1] + t * d[1] - q[1], s[2] + t * d[2] - q[2] };
                return Math.Sqrt(dot(f, f));
            };
            double[] normal = cross(sub(B, A), sub(C, A));
            double nn = dot(normal, normal);
            double best = Math.Min(segment(A, B, P), Math.Min(segment(B, C, P), segment(C, A, P)));
            if (nn > 0)
            {
                double h = dot(sub(P, A), normal) / nn;
                double[] foot = { P[0] - h * normal[0], P[1] - h * normal[1], P[2] - h * normal[2] };
                bool inside = dot(cross(sub(B, A), sub(foot, A)), normal) >= 0 &&
                              dot(cross(sub(C, B), sub(foot, B)), normal) >= 0 &&
                              dot(cross(sub(A, C), sub(foot, C)), normal) >= 0;
                if (inside)
                    best = Math.Min(best, Math.Abs(h) * Math.Sqrt(nn));
            }
            return best;
        }

        [Test]
        public void TheAccurateNearestNodeIsTheClosestTriangle()
        {
            Vector3[] vertices;
            int[] triangles;
            TestMeshes.HeightField(8, 3f, 7, out vertices, out triangles);
            TriangleMeshGraph graph = TestMeshes.Build(vertices, triangles);
            var random = new System.Random(8);
            for (int n = 0; n < 200; n++)
            {
                var p = new Vector3((float)random.NextDouble() * 12f - 2f, (float)random.NextDouble() * 6f - 1.5f,
                                    (float)random.NextDouble() * 12f - 2f);
                NearestNodeResult result = graph.FindNearest(p, NodeConstraint.AcceptAll, null);
                double[] distances = graph.nodes
                                         .Select(node =>
                                                 {
                                                     var t = (TriangleNode)node;
                                                     return DistanceToTriangle((Vector3)graph.vertices[t.cornerA],
                                                                               (Vector3)graph.vertices[t.cornerB],
                                                                               (Vector3)graph.vertices[t.cornerC], p);
                                                 })
                                         .ToArray();
                double best = distances.Min();
                int chosen = Array.IndexOf(graph.nodes, result.nearestNode);
                Assert.AreEqual(best, distances[chosen], 2e-3, "query " + p);
                Assert.AreEqual(best, (result.nearestPoint - p).magnitude, 2e-3, "the point on it");
                Assert.AreSame(result.nearestNode, result.nearestSuitableNode, "every node is suitable");
            }
        }

        // The rule a nearest-node query answers by, scored over every triangle in order: the squared
        // distance from the point on the grid of thousandths to the nearest point of the triangle, or
        // (fast) the centre's height difference for a triangle under or over the point and the centre's
        // squared distance for any other; the first of equal scores wins.
        static int[] NearestByScan(TriangleMeshGraph graph, Vector3 p, NodeConstraint constraint, float limit,
                                   bool accurate)
        {
            var q = (Int3)p;
            int best = -1, suitable = -1;
            float bestScore = 0f, suitableScore = 0f;
            for (int i = 0; i < graph.nodes.Length; i++)
            {
                var t = (TriangleNode)graph.nodes[i];
                Int3 a = graph.vertices[t.cornerA], b = graph.vertices[t.cornerB], c = graph.vertices[t.cornerC];
                float score, limitScore;
                if (accurate)
                {
                    score = ((Vector3)q - PolygonMath.NearestTrianglePoint((Vector3)a, (Vector3)b, (Vector3)c, p))
                                .sqrMagnitude;
                    limitScore = score;
                }
                else if (PolygonMath.TurnsClockwise(a, b, q) && PolygonMath.TurnsClockwise(b, c, q) &&
                         PolygonMath.TurnsClockwise(c, a, q))
                {
                    score = Math.Abs(t.position.y - q.y);
                    limitScore = score * score / 1e6f;
                }
                else
                {
                    score = (t.position - q).SquaredLength;
                    limitScore = score / 1e6f;
                }
                if (best < 0 || score < bestScore)
                {
                    best = i;
                    bestScore = score;
                }
                if (limitScore < limit && constraint.Accepts(t) && (suitable < 0 || score < suitableScore))
                {
                    suitable = i;
                    suitableScore = score;
                }
            }
            return new[] { best, suitable };
        }

        [Test]
        public void ALargeMeshAnswersAsTheScanOverEveryTriangle()
        {
            // Two rough floors five units apart, so points lie over, under and between triangles; the
            // upper one lists its triangles last to first, so the first of tied triangles lies on
            // either side of the lower ones; a third of the triangles unwalkable.
            Vector3[] floor;
            int[] floorTriangles;
            TestMeshes.HeightField(20, 2f, 3, out floor, out floorTriangles);
            Vector3 lift = new Vector3(0.5f, 5f, 0.25f);
            Vector3[] vertices = floor.Concat(floor.Select(v => v + lift)).ToArray();
            int triangleCount = floorTriangles.Length / 3;
            IEnumerable<int> upper = Enumerable.Range(0, triangleCount)
                                         .Reverse()
                                         .SelectMany(t => new[] { floorTriangles[3 * t], floorTriangles[3 * t + 1],
                                                                  floorTriangles[3 * t + 2] })
                                         .Select(i => i + floor.Length);
            int[] triangles = floorTriangles.Concat(upper).ToArray();
            using (var scope = new EngineScope(0))
            {
                TriangleMeshGraph graph = TestMeshes.Build(vertices, triangles);
                for (int i = 0; i < graph.nodes.Length; i += 3)
                    graph.nodes[i].walkable = false;
                var random = new System.Random(12);
                var points = new List<Vector3>();
                for (int n = 0; n < 300; n++)
                    points.Add(new Vector3((float)random.NextDouble() * 26f - 3f, (float)random.NextDouble() * 12f - 3f,
                                           (float)random.NextDouble() * 26f - 3f));
                // Corners shared by up to six triangles tie at zero; far points tie by centres.
                points.AddRange(floor.Take(40));
                points.AddRange(floor.Skip(200).Take(40).Select(v => v + lift));
                points.Add(new Vector3(1e4f, 0f, -1e4f));
                points.Add(new Vector3(10f, 1e5f, 10f));
                var cases = new[] {
                    new { constraint = NodeConstraint.AcceptAll, limit = float.PositiveInfinity },
                    new { constraint = new NodeConstraint { limitDistance = false }, limit = float.PositiveInfinity },
                    new { constraint = new NodeConstraint(), limit = 1.5f },
                    new { constraint = new NodeConstraint { requiredWalkable = false, limitDistance = false,
                                                            requireTags = false },
                          limit = float.PositiveInfinity },
                };
                foreach (bool accurate in new[] { true, false })
                {
                    graph.exactNearestSearch = accurate;
                    foreach (var c in cases)
                    {
                        scope.engine.nearestSearchLimit = float.IsInfinity(c.limit) ? 100f : c.limit;
                        float limit = c.constraint.limitDistance ? c.limit * c.limit : float.PositiveInfinity;
                        foreach (Vector3 p in points)
                        {
                            int[] expected = NearestByScan(graph, p, c.constraint, limit, accurate);
                            NearestNodeResult found = TriangleMeshGraph.FindNearestTriangle(graph.nodes, graph.vertices,
                                                                                            p, c.constraint, accurate);
                            string what = (accurate ? "accurate " : "fast ") + p + " limit " + c.limit;
                            Assert.AreEqual(expected[0], Array.IndexOf(graph.nodes, found.nearestNode), what);
                            Assert.AreEqual(expected[1],
                                            found.nearestSuitableNode == null
                                                ? -1
                                                : Array.IndexOf(graph.nodes, found.nearestSuitableNode),
                                            "suitable, " + what);
                        }
                    }
                }
            }
        }

        [Test]
        public void ContainmentMatchesBarycentricCoordinates()
        {
            Vector3[] vertices;
            int[] triangles;
            TestMeshes.HeightField(3, 1f, 2, out vertices, out triangles);
            TriangleMeshGraph graph = TestMeshes.Build(vertices, triangles);
            var random = new System.Random(5);
            foreach (NavNode node in graph.nodes)
            {
                var t = (TriangleNode)node;
                Vector3 a = (Vector3)graph.vertices[t.cornerA], b = (Vector3)graph.vertices[t.cornerB],
                        c = (Vector3)graph.vertices[t.cornerC];
                double det = ((double)b.z - c.z) * (a.x - c.x) + ((double)c.x - b.x) * (a.z - c.z);
                for (int n = 0; n < 100; n++)
                {
                    var p = new Vector3((float)random.NextDouble() * 3f, 0f, (float)random.NextDouble() * 3f);
                    double l1 = (((double)b.z - c.z) * (p.x - c.x) + ((double)c.x - b.x) * (p.z - c.z)) / det;
                    double l2 = (((double)c.z - a.z) * (p.x - c.x) + ((double)a.x - c.x) * (p.z - c.z)) / det;
                    double l3 = 1 - l1 - l2;
                    double margin = Math.Min(l1, Math.Min(l2, l3));
                    if (Math.Abs(margin) < 1e-4)
                        continue;
                    Assert.AreEqual(margin > 0, graph.IsInsideTriangle(t, p), p.ToString());
                    Assert.AreEqual(margin > 0, TriangleMeshGraph.IsInsideTriangleInclusive(t, p, graph.vertices),
                                    p.ToString());
                }
                Assert.IsFalse(graph.IsInsideTriangle(t, a), "a corner is outside the strict test");
                Assert.IsTrue(TriangleMeshGraph.IsInsideTriangleInclusive(t, a, graph.vertices),
                              "and inside the inclusive one");
            }
        }

        [Test]
        public void TheFastSearchScoresByHeightInsideAndScalesItsLimit()
        {
            // Two stacked copies of one triangle, 1 and 3 units up, and one far away.
            var vertices = new[] { new Vector3(0f, 1f, 0f),   new Vector3(0f, 1f, 3f),   new Vector3(3f, 1f, 0f),
                                   new Vector3(0f, 3f, 0f),   new Vector3(0f, 3f, 3f),   new Vector3(3f, 3f, 0f),
                                   new Vector3(50f, 0f, 50f), new Vector3(50f, 0f, 51f), new Vector3(51f, 0f, 50f) };
            var triangles = new[] { 0, 1, 2, 3, 4, 5, 6, 7, 8 };
            using (var scope = new EngineScope(0))
            {
                TriangleMeshGraph graph = TestMeshes.Build(vertices, triangles);
                graph.exactNearestSearch = false;
                Assert.AreSame(
                    graph.nodes[1],
                    graph.FindNearest(new Vector3(1f, 2.5f, 1f), NodeConstraint.AcceptAll, null).nearestNode);
                Assert.AreSame(
                    graph.nodes[0],
                    graph.FindNearest(new Vector3(1f, 1.2f, 1f), NodeConstraint.AcceptAll, null).nearestNode);
                // Half a unit from the far triangle's centre, outside it: within a limit of 100 units.
                TriangleNode far = (TriangleNode)graph.nodes[2];
                Vector3 near = far.worldPosition + new Vector3(1f, 0f, 1f).normalized * 0.5f;
                scope.engine.nearestSearchLimit = 100f;
                var constraint = new NodeConstraint { limitDistance = true, requireWalkability = true };
                NearestNodeResult result = graph.FindNearestThorough(near, constraint);
                Assert.AreSame(far, result.nearestNode,
                               "thousandths squared are compared with a limit in thousandths squared");
                scope.engine.nearestSearchLimit = 0.1f;
                Assert.IsNull(graph.FindNearestThorough(near, constraint).nearestNode, "and a tight limit still holds");
                graph.exactNearestSearch = true;
                constraint.requiredWalkable = false;
                Assert.IsNull(graph.FindNearestThorough(far.worldPosition, constraint).nearestNode,
                              "nothing suits: no constrained answer");
                Assert.AreSame(far, graph.FindNearest(far.worldPosition, constraint, null).nearestNode,
                               "the plain search ignores the constraint");
            }
        }

        [Test]
        public void AreaUpdatesReachEveryTriangleTheBoxTouches()
        {
            Vector3[] vertices;
            int[] triangles;
            TestMeshes.HeightField(6, 0f, 1, out vertices, out triangles);
            var cases = new[] {
                new { box = new Bounds(new Vector3(2.7f, 0f, 1.2f), new Vector3(0.1f, 5f, 0.1f)),
                      what = "a box inside one triangle" },
                new { box = new Bounds(new Vector3(3f, 0f, 3f), new Vector3(1.2f, 5f, 0.4f)),
                      what = "a box over a vertex" },
                new { box = new Bounds(new Vector3(1.5f, 0f, 4.5f), new Vector3(2.8f, 1f, 0.2f)),
                      what = "a thin box across edges" },
                new { box = new Bounds(new Vector3(20f, 0f, 20f), new Vector3(1f, 1f, 1f)),
                      what = "a box off the mesh" },
            };
            foreach (var c in cases)
            {
                TriangleMeshGraph graph = TestMeshes.Build(vertices, triangles);
                var request = new GraphUpdateRequest(c.box) { changeWalkability = true, newWalkability = false,
                                                              recordChanges = true };
                graph.ApplyAreaUpdate(request);
                Vector2 min = new Vector2(c.box.min.x, c.box.min.z), max = new Vector2(c.box.max.x, c.box.max.z);
                foreach (NavNode node in graph.nodes)
                {
                    var t = (TriangleNode)node;
                    // Sampled overlap of the triangle and the box in x-z, away from touching borders.
                    Vector3 a = (Vector3)graph.vertices[t.cornerA], b = (Vector3)graph.vertices[t.cornerB],
                            cc = (Vector3)graph.vertices[t.cornerC];
                    bool overlaps = false;
                    for (int i = 0; i <= 60 && !overlaps; i++)
                    {
                        for (int j = 0; i + j <= 60 && !overlaps; j++)
                        {
                            Vector3 p = a + (b - a) * (i / 60f) + (cc - a) * (j / 60f);
                            overlaps = p.x >= min.x && p.x <= max.x && p.z >= min.y && p.z <= max.y;
                        }
                    }
                    for (int i = 0; i <= 20 && !overlaps; i++)
                    {
                        for (int j = 0; j <= 20 && !overlaps; j++)
                            overlaps = TriangleMeshGraph.IsInsideTriangleInclusive(
                                t,
                                new Vector3(min.x + (max.x - min.x) * i / 20f, 0f, min.y + (max.y - min.y) * j / 20f),
                                graph.vertices);
                    }
                    Assert.AreEqual(overlaps, !node.walkable,
                                    c.what + ": triangle " + Array.IndexOf(graph.nodes, node));
                }
                int changed = graph.nodes.Count(node => !node.walkable);
                Assert.AreEqual(changed, request.recordedNodes == null ? 0 : request.recordedNodes.Count,
                                c.what + ": each changed node recorded");
                if (c.what == "a box inside one triangle")
                    Assert.AreEqual(1, changed);
            }
        }

        [Test]
        public void CorridorsFollowSharedEdgesAndKeepEachCornerOnItsSide()
        {
            Vector3[] vertices;
            int[] triangles;
            TestMeshes.HeightField(3, 0f, 1, out vertices, out triangles);
            TriangleMeshGraph graph = TestMeshes.Build(vertices, triangles);
            // Cell (0, 0) holds triangles 0 and 1, cell (1, 0) triangles 2 and 3: a strip along x.
            NavNode[] path = { graph.nodes[0], graph.nodes[1], graph.nodes[2], graph.nodes[3] };
            var left = new List<Vector3>();
            var right = new List<Vector3>();
            graph.BuildPortalCorridor(path, 0, 3, left, right);
            Assert.AreEqual(3, left.Count);
            Assert.AreEqual(3, right.Count);
            for (int i = 0; i < 3; i++)
            {
                var a = (TriangleNode)path[i];
                var b = (TriangleNode)path[i + 1];
                var shared = new[] { a.cornerA, a.cornerB, a.cornerC }
                                 .Intersect(new[] { b.cornerA, b.cornerB, b.cornerC })
                                 .Select(k => (Vector3)graph.vertices[k])
                                 .ToArray();
                CollectionAssert.AreEquivalent(shared, new[] { left[i], right[i] },
                                               "portal " + i + " is the shared edge");
                if (i > 0)
                    Assert.IsTrue(left[i] == left[i - 1] || right[i] == right[i - 1],
                                  "a corner shared with the previous portal keeps its side");
            }
            left.Clear();
            right.Clear();
            graph.BuildPortalCorridor(new[] { graph.nodes[0], graph.nodes[8] }, 0, 1, left, right);
            Assert.AreEqual(new[] { graph.nodes[0].worldPosition, graph.nodes[8].worldPosition }, left,
                            "no shared edge: the two centres");
            Assert.AreEqual(left, right);
        }

        [Test]
        public void AMeshFileScansToTheSameGraphAsItsArrays()
        {
            string file = System.IO.Path.Combine(System.IO.Path.GetTempPath(),
                                                 "mesh-graph-" + System.Guid.NewGuid().ToString("N") + ".obj");
            try
            {
                Vector3[] vertices;
                int[] triangles;
                TestMeshes.HeightField(4, 1f, 3, out vertices, out triangles);
                Pathfinding.Util.MeshTextWriter.WriteArraysObjFile(vertices, triangles, file);
                var fromFile = new TriangleMeshGraph();
                Assert.IsTrue(fromFile.ScanFromMeshFile(file));
                TriangleMeshGraph fromArrays = TestMeshes.Build(vertices, triangles);
                Assert.AreEqual(fromArrays.vertices.Length, fromFile.vertices.Length,
                                "one vertex per face corner welds back");
                Func<TriangleMeshGraph, Int3[][]> cornerPositions = g =>
                    g.nodes.Select(n => Corners(n).Select(k => g.vertices[k]).ToArray()).ToArray();
                Assert.AreEqual(cornerPositions(fromArrays), cornerPositions(fromFile));
                PlayerProbe.TakeLog();
                Assert.IsFalse(new TriangleMeshGraph().ScanFromMeshFile(file + ".missing"));
                StringAssert.Contains(".missing", string.Join("\n", PlayerProbe.TakeLog()));
            }
            finally
            {
                File.Delete(file);
            }
        }
    }
}
