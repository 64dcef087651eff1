using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class WaypointGraphTests
    {
        readonly List<GameObject> made = new List<GameObject>();

        [TearDown]
        public void RemoveObjects()
        {
            foreach (GameObject gameObject in made)
                VarurIzorov.Object.DestroyImmediate(gameObject);
            made.Clear();
        }

        Transform Point(string name, Vector3 position, Transform parent)
        {
            var gameObject = new GameObject(name);
            made.Add(gameObject);
            gameObject.transform.position = position;
            if (parent != null)
                gameObject.transform.parent = parent;
            return gameObject.transform;
        }

        static Int3[] Positions(WaypointGraph graph) { return graph.nodes.Select(n => n.position).ToArray(); }

        static Int3[] At(params Vector3[] points) { return points.Select(p => (Int3)p).ToArray(); }

        [Test]
        public void PointsComeFromARootsChildrenItsSubtreeOrATag()
        {
            Transform root = Point("Root", new Vector3(100f, 0f, 0f), null);
            Transform child = Point("Child", new Vector3(1f, 0f, 0f), root);
            Point("Grandchild 1", new Vector3(2f, 0f, 0f), child);
            Point("Grandchild 2", new Vector3(3f, 0f, 0f), child);
            Point("Second child", new Vector3(4f, 0f, 0f), root);
            var graph = new WaypointGraph { waypointRoot = root };
            graph.Scan();
            Assert.AreEqual(At(new Vector3(1f, 0f, 0f), new Vector3(2f, 0f, 0f), new Vector3(3f, 0f, 0f),
                               new Vector3(4f, 0f, 0f)),
                            Positions(graph), "depth first, the root left out");
            Assert.IsNull(graph.nodeObjects, "the objects are kept only while scanning");
            graph.includeDescendants = false;
            graph.Scan();
            Assert.AreEqual(At(new Vector3(1f, 0f, 0f), new Vector3(4f, 0f, 0f)), Positions(graph),
                            "direct children only");

            Point("Tagged", new Vector3(7f, 0f, 7f), null).gameObject.tag = "Respawn";
            var tagged = new WaypointGraph { waypointTag = "Respawn" };
            tagged.Scan();
            Assert.AreEqual(At(new Vector3(7f, 0f, 7f)), Positions(tagged));
        }

        [Test]
        public void LinksRespectLengthAxisLimitsAndLineOfSight()
        {
            Transform root = Point("Root", Vector3.zero, null);
            Point("A", new Vector3(0f, 0f, 0f), root);
            Point("B", new Vector3(2.5f, 0f, 0f), root);
            Point("C", new Vector3(2.5f, 1f, 10f), root);
            Point("D", new Vector3(-5f, 0f, 0f), root);
            var graph = new WaypointGraph { waypointRoot = root };
            graph.Scan();
            foreach (NavNode node in graph.nodes)
                Assert.AreEqual(3, node.connections.Length,
                                "the defaults link every pair: casts against no layers never hit");
            Assert.AreEqual(2500, graph.nodes[0].connectionCosts[0]);
            Assert.AreEqual(2500, graph.nodes[1].connectionCosts[0], "both ways");

            var cases = new[] {
                new { limits = new Vector3(0f, 0.5f, 0f), length = 0f, a = 1, b = 2, linked = false,
                      what = "1 unit up is beyond a 0.5 height limit" },
                new { limits = new Vector3(0f, 2f, 0f), length = 0f, a = 1, b = 2, linked = true,
                      what = "within a 2 unit height limit" },
                new { limits = Vector3.zero, length = 5f, a = 0, b = 3, linked = false,
                      what = "exactly the maximum length" },
                new { limits = Vector3.zero, length = 5.01f, a = 0, b = 3, linked = true, what = "just within it" },
            };
            foreach (var c in cases)
            {
                graph.axisLimits = c.limits;
                graph.maxLinkLength = c.length;
                graph.Scan();
                Assert.AreEqual(c.linked, graph.nodes[c.a].connections.Contains(graph.nodes[c.b]), c.what);
                Assert.AreEqual(c.linked, graph.nodes[c.b].connections.Contains(graph.nodes[c.a]),
                                c.what + ", backwards");
            }

            graph.axisLimits = Vector3.zero;
            graph.maxLinkLength = 0f;
            graph.castLayerMask = 1 << GridLevel.kObstacleLayer;
            using (var level = new GridLevel(new bool[1, 1]))
            {
                level.Box("Wall", new Vector3(-2.5f, 0f, 0f), new Vector3(0.2f, 3f, 3f), GridLevel.kObstacleLayer);
                PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
                foreach (bool sphere in new[] { false, true })
                {
                    graph.useSphereCast = sphere;
                    graph.sphereCastRadius = 0.3f;
                    graph.Scan();
                    Assert.IsFalse(graph.nodes[0].connections.Contains(graph.nodes[3]),
                                   "the wall blocks A to D, sphere " + sphere);
                    Assert.IsTrue(graph.nodes[0].connections.Contains(graph.nodes[1]),
                                  "A still sees B, sphere " + sphere);
                }
                graph.nodes[1].walkable = false;
                graph.checkLineOfSight = false;
                float dist;
                Assert.IsFalse(graph.CanLink(graph.nodes[0], graph.nodes[1], out dist),
                               "an unwalkable point links to nothing");
            }
        }
    }
}
