using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    // One gizmo drawing as the test host recorded it from the engine's gizmo calls.
    public struct Drawn
    {
        public string kind;
        public Vector3 a, b;
        public Color colour;
        public Matrix4x4 matrix;

        public static List<Drawn> Take()
        {
            var drawn = new List<Drawn>();
            foreach (string text in GizmoProbe.Take())
            {
                string[] parts = text.Split(' ');
                float[] v = parts.Skip(1).Select(p => float.Parse(p, CultureInfo.InvariantCulture)).ToArray();
                var m = new Matrix4x4();
                for (int i = 0; i < 16; i++)
                    m[i] = v[10 + i];
                drawn.Add(new Drawn { kind = parts[0], a = new Vector3(v[0], v[1], v[2]),
                                      b = new Vector3(v[3], v[4], v[5]), colour = new Color(v[6], v[7], v[8], v[9]),
                                      matrix = m });
            }
            return drawn;
        }
    }

    // The graphs, the engine, links, requests and update areas as gizmos: colours, lines and boxes.
    [TestFixture]
    public class GizmoTests
    {
        [SetUp]
        public void Record() { GizmoProbe.Record(true); }

        [TearDown]
        public void StopRecording()
        {
            GizmoProbe.Record(false);
            new DebugColorSettings().ApplyToStatics();
        }

        static void Near(Vector3 expected, Vector3 actual, string what)
        {
            Assert.That((actual - expected).magnitude, Is.LessThan(1e-4f),
                        what + ": " + expected + " drawn as " + actual);
        }

        [Test]
        public void AreasTakeThePaletteColourElseOneMadeFromTheirNumber()
        {
            var palette = new[] { Color.black, Color.blue, Color.cyan };
            new DebugColorSettings { areaPalette = palette }.ApplyToStatics();
            Assert.AreEqual(Color.blue, DebugColorSettings.AreaColorOf(1));
            Assert.AreEqual(PathMath.SmallIntegerColor(3, 1f), DebugColorSettings.AreaColorOf(3), "past the palette");
            new DebugColorSettings().ApplyToStatics();
            Assert.AreEqual(PathMath.SmallIntegerColor(1, 1f), DebugColorSettings.AreaColorOf(1), "without a palette");
        }

        static Color Halved(Color c)
        {
            c.a *= 0.5f;
            return c;
        }

        [Test]
        public void NodesAreColouredByTheEnginesModeTheSearchModesOnlyWithASearch()
        {
            var node = new NavNode { penalty = 10000 };
            node.area = 2;
            node.tag = 5;
            Color low = DebugColorSettings.GradientLowColor, high = DebugColorSettings.GradientHighColor;
            Color white = DebugColorSettings.NodeColor;
            var search = new SearchRunData();
            PathNode record = search.Record(node);
            record.g = 5000;
            record.h = 15000;
            var cases = new[] {
                new { mode = 0, run = (SearchRunData)null, colour = Halved(DebugColorSettings.AreaColorOf(2)) },
                new { mode = 4, run = (SearchRunData)null, colour = Halved(Color.Lerp(low, high, 0.5f)) },
                new { mode = 6, run = (SearchRunData)null, colour = Halved(PathMath.SmallIntegerColor(5, 0.5f)) },
                new { mode = 1, run = (SearchRunData)null, colour = white },
                new { mode = 1, run = search, colour = Halved(Color.Lerp(low, high, 0.25f)) },
                new { mode = 2, run = search, colour = Halved(Color.Lerp(low, high, 0.75f)) },
                new { mode = 3, run = search, colour = Halved(high) },
                new { mode = 5, run = search, colour = Halved(white) },
            };
            using (var scope = new EngineScope(0))
            {
                var graph = (NavGraph)scope.engine.graphData.AddGraph(typeof(GridCellGraph));
                foreach (var c in cases)
                {
                    scope.engine.gizmoColorMode = c.mode;
                    Color got = graph.GizmoColorOf(node, c.run);
                    Assert.AreEqual(c.colour, got, "mode " + c.mode + (c.run != null ? " after a search" : ""));
                }
                Assert.AreEqual(white, graph.GizmoColorOf(null, search), "no node");
            }
        }

        [Test]
        public void TheEngineDrawsItsGridsLinksThenACubeAtEveryUnwalkableNode()
        {
            var blocked = new bool[4, 3];
            blocked[1, 1] = true;
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                int callbacks = 0;
                scope.engine.gizmoDrawnCallback = () => callbacks++;
                Drawn.Take();
                scope.engine.OnDrawGizmos();
                List<Drawn> drawn = Drawn.Take();

                Drawn outline = drawn[0];
                Assert.AreEqual("wirecube", outline.kind);
                Assert.AreEqual(Color.white, outline.colour);
                Assert.AreEqual(graph.rectMatrix, outline.matrix, "the outline in the grid's rectangle");
                Near(new Vector3(4f, 0f, 3f), outline.b, "the outline's size");

                int links =
                    graph.gridNodes.Where(n => n.walkable).Sum(n => Enumerable.Range(0, 8).Count(n.HasGridLink));
                List<Drawn> lines = drawn.Where(d => d.kind == "line").ToList();
                Assert.AreEqual(links, lines.Count, "a line for every grid link");
                Assert.IsTrue(lines.All(d => d.matrix == Matrix4x4.identity), "the lines in world space");
                GridCellNode corner = graph.gridNodes[0];
                Assert.IsTrue(lines.Any(d => (d.a - corner.worldPosition).magnitude < 1e-4f &&
                                             (d.b - graph.gridNodes[1].worldPosition).magnitude < 1e-4f),
                              "the corner cell's line to its neighbour");

                List<Drawn> cubes = drawn.Where(d => d.kind == "cube").ToList();
                Assert.AreEqual(1, cubes.Count, "one unwalkable node");
                Near(graph.gridNodes[1 * 4 + 1].worldPosition, cubes[0].a, "the cube on the blocked cell");
                Near(new Vector3(0.3f, 0.3f, 0.3f), cubes[0].b, "the cube's edge");
                Assert.AreEqual(DebugColorSettings.UnwalkableNodeColor, cubes[0].colour);
                Assert.AreEqual(1, callbacks);

                scope.engine.drawGraphs = false;
                scope.engine.OnDrawGizmos();
                Assert.AreEqual(new[] { "wirecube" }, Drawn.Take().Select(d => d.kind).ToArray(),
                                "without the graphs only the outline");
            }
        }

        // In search-tree mode only what the last search reached is drawn, each node to its parent: a
        // node outside the search is passed over and the drawing goes on with the next.
        [Test]
        public void TheSearchTreeShowsWhatTheLastSearchReachedEachNodeToItsParent()
        {
            var blocked = new bool[3, 1];
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                GridCellNode left = graph.gridNodes[0], middle = graph.gridNodes[1], right = graph.gridNodes[2];
                var search = new Path { searchContext = new SearchRunData(), pathNumber = 7 };
                PathNode leftRecord = search.searchContext.Record(left),
                         middleRecord = search.searchContext.Record(middle);
                PathNode rightRecord = search.searchContext.Record(right);
                leftRecord.pathId = middleRecord.pathId = 7;
                rightRecord.pathId = 6;
                middleRecord.parent = leftRecord;
                rightRecord.parent = middleRecord;
                scope.engine.lastSearchedPath = search;
                scope.engine.drawSearchTree = true;
                scope.engine.drawUnwalkableNodes = false;
                Drawn.Take();
                scope.engine.OnDrawGizmos();
                List<Drawn> lines = Drawn.Take().Where(d => d.kind == "line").ToList();
                Assert.AreEqual(1, lines.Count, "the middle cell to its parent; the right one is outside the search");
                Near(middle.worldPosition, lines[0].a, "from the reached cell");
                Near(left.worldPosition, lines[0].b, "to its parent");
                scope.engine.drawSearchTree = false;
                scope.engine.OnDrawGizmos();
                Assert.AreEqual(4, Drawn.Take().Count(d => d.kind == "line"), "every link both ways otherwise");
            }
        }

        [Test]
        public void AFollowerDrawsTheWayToItsWaypointAndTheCircleThatReachesIt()
        {
            var host = new GameObject("Follower");
            try
            {
                var follower = (TargetFollower)host.AddComponent(typeof(TargetFollower));
                follower.enabled = false;
                follower.path = new[] { Vector3.zero, new Vector3(5f, 0f, 0f), new Vector3(5f, 0f, 5f) };
                follower.waypointIndex = 1;
                Drawn.Take();
                follower.OnDrawGizmos();
                Assert.AreEqual(0, Drawn.Take().Count, "nothing unless asked");
                follower.drawPath = true;
                follower.OnDrawGizmos();
                List<Drawn> drawn = Drawn.Take();
                Near(new Vector3(5f, 0f, 0f), drawn[0].b, "the way to the waypoint");
                List<Drawn> circle = drawn.Skip(1).ToList();
                Assert.IsTrue(circle.All(d => d.colour == Color.yellow));
                Assert.IsTrue(circle.All(d => Mathf.Abs((d.a - new Vector3(5f, 0f, 0f)).magnitude - 1f) < 1e-4f),
                              "a circle of the reach distance");
                Near(circle[0].a, circle[circle.Count - 1].b, "a full turn");
                follower.waypointIndex = 2;
                follower.OnDrawGizmos();
                Assert.AreEqual(0.2f, (Drawn.Take()[1].a - new Vector3(5f, 0f, 5f)).magnitude, 1e-4f,
                                "the last waypoint's circle is the end reach");
            }
            finally
            {
                DestroyNow(host);
            }
        }

        [Test]
        public void OnlyTheScenesEngineDraws()
        {
            using (var level = new GridLevel(new bool[2, 2])) using (var first = new EngineScope(0))
            {
                level.AddGraph(first.engine);
                first.engine.Scan();
                PlayerProbe.TakeLog();
                using (var second = new EngineScope(0))
                {
                    level.AddGraph(second.engine);
                    Assert.AreSame(second.engine, PathfindingEngine.instance, "the last to wake");
                    Drawn.Take();
                    first.engine.OnDrawGizmos();
                    Assert.AreEqual(0, Drawn.Take().Count, "the other engine draws nothing");
                }
            }
        }

        [Test]
        public void AMeshDrawsItsLinksThenItsEdgesAndItsUnwalkableTrianglesInRed()
        {
            var vertices = new[] { new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 4f), new Vector3(4f, 0f, 4f),
                                   new Vector3(4f, 0f, 0f) };
            TriangleMeshGraph graph = TestMeshes.Build(vertices, new[] { 0, 1, 2, 0, 2, 3 });
            graph.nodes[1].walkable = false;
            Drawn.Take();
            graph.DrawGizmos(false);
            Assert.AreEqual(0, Drawn.Take().Count, "nothing without the nodes asked for");
            graph.DrawGizmos(true);
            List<Drawn> drawn = Drawn.Take();
            Assert.AreEqual(1 + 3 + 3, drawn.Count, "a link, then three edges each");
            Near(graph.nodes[0].worldPosition, drawn[0].a, "the link from the walkable triangle");
            Near(graph.nodes[1].worldPosition, drawn[0].b, "to its neighbour");
            Assert.AreEqual(graph.GizmoColorOf(graph.nodes[0], null), drawn[0].colour);
            for (int i = 1; i < 4; i++)
                Assert.AreEqual(DebugColorSettings.MeshEdgeColor, drawn[i].colour, "walkable edge " + i);
            for (int i = 4; i < 7; i++)
                Assert.AreEqual(Color.red, drawn[i].colour, "unwalkable edge " + i);
            var corners = (TriangleNode)graph.nodes[0];
            Near((Vector3)graph.vertices[corners.cornerA], drawn[1].a, "the first edge's start");
            Near((Vector3)graph.vertices[corners.cornerA], drawn[3].b, "the last edge closes the triangle");
        }

        // A link's arc from its start to its end in twenty pieces, lifted a tenth of its length, and
        // straight when it is vertical.
        [TestCase(false, 10f, 0f, 0.75f)]
        [TestCase(true, 0f, 10f, 0f)]
        public void ALinkDrawsAnArcRedForARemoval(bool removeLink, float endX, float endY, float middleLift)
        {
            var start = new GameObject("Link start");
            var end = new GameObject("Link end");
            try
            {
                end.transform.position = new Vector3(endX, endY, 0f);
                var link = (NodeLinkComponent)start.AddComponent(typeof(NodeLinkComponent));
                Drawn.Take();
                link.OnDrawGizmos();
                Assert.AreEqual(0, Drawn.Take().Count, "nothing without an end");
                link.endTransform = end.transform;
                link.removeLink = removeLink;
                link.OnDrawGizmos();
                List<Drawn> drawn = Drawn.Take();
                Assert.AreEqual(20, drawn.Count);
                Assert.IsTrue(drawn.All(d => d.colour == (removeLink ? Color.red : Color.green)));
                Near(Vector3.zero, drawn[0].a, "from the start");
                Near(end.transform.position, drawn[19].b, "to the end");
                for (int i = 1; i < 20; i++)
                    Assert.AreEqual(drawn[i - 1].b, drawn[i].a, "joined at " + i);
                Vector3 middle = drawn[9].b;
                Near(new Vector3(endX / 2f, endY / 2f + middleLift, 0f), middle, "the middle of the arc");
            }
            finally
            {
                DestroyNow(start);
                DestroyNow(end);
            }
        }

        static void DestroyNow(GameObject gameObject) { VarurIzorov.Object.DestroyImmediate(gameObject); }

        [Test]
        public void ARequestDrawsItsLastPathsNodesWhenAskedThenItsPointsInGreen()
        {
            var host = new GameObject("Requester");
            try
            {
                var requester = (PathRequestComponent)host.AddComponent(typeof(PathRequestComponent));
                var nodes = new[] { new NavNode { position = new Int3(0, 0, 0) },
                                    new NavNode { position = new Int3(1000, 0, 0) } };
                requester.lastNodePath = nodes;
                requester.lastVectorPath = new[] { Vector3.zero, new Vector3(0.5f, 0f, 0f), Vector3.right };
                Drawn.Take();
                requester.OnDrawGizmos();
                Assert.AreEqual(new[] { Color.green, Color.green }, Drawn.Take().Select(d => d.colour).ToArray());
                requester.drawNodePath = true;
                requester.OnDrawGizmos();
                List<Drawn> drawn = Drawn.Take();
                Assert.AreEqual(3, drawn.Count);
                Assert.AreEqual(new Color(0.7f, 0.5f, 0.1f, 0.5f), drawn[0].colour);
                Near(Vector3.right, drawn[0].b, "the node line");
                requester.drawGizmos = false;
                requester.OnDrawGizmos();
                Assert.AreEqual(0, Drawn.Take().Count, "nothing when told not to");
            }
            finally
            {
                DestroyNow(host);
            }
        }

        [Test]
        public void AnUpdateAreaDrawsItsPolygonAndItsHullFainterUnselected()
        {
            var host = new GameObject("Update area");
            try
            {
                var area = (GraphUpdateArea)host.AddComponent(typeof(GraphUpdateArea));
                area.corners = new[] { new Vector3(0f, 0f, 0f), new Vector3(10f, 0f, 10f), new Vector3(10f, 0f, 0f),
                                       new Vector3(0f, 0f, 10f) };
                Drawn.Take();
                area.OnDrawGizmosSelected();
                List<Drawn> drawn = Drawn.Take();
                Assert.AreEqual(8, drawn.Count, "four polygon edges, four hull edges");
                Assert.IsTrue(drawn.Take(4).All(d => d.colour == new Color(0f, 0.9f, 0f, 1f)));
                Assert.IsTrue(drawn.Skip(4).All(d => d.colour == new Color(0.9f, 0f, 0f, 1f)));
                Near(area.corners[0], drawn[3].b, "the polygon closes");
                Assert.IsNotNull(area.hullCorners, "the hull made for the drawing");
                area.OnDrawGizmos();
                Assert.AreEqual(0.5f, Drawn.Take()[0].colour.a, "fainter unselected");
                area.useHull = false;
                area.OnDrawGizmos();
                Assert.AreEqual(4, Drawn.Take().Count, "the polygon alone");
            }
            finally
            {
                DestroyNow(host);
            }
        }
    }
}
