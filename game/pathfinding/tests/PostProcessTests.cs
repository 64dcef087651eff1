using System.Collections.Generic;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class PostProcessTests
    {
        // Writes its name into a shared log at each pass it takes part in.
        sealed class Recorder : PathPostProcessor
        {
            readonly string name;
            readonly List<string> log;
            readonly PathDataFlags accepted;
            readonly PathDataFlags produced;

            public Recorder(string name, int priority, List<string> log, PathDataFlags accepted = PathDataFlags.Points,
                            PathDataFlags produced = PathDataFlags.Points)
            {
                this.name = name;
                this.log = log;
                this.accepted = accepted;
                this.produced = produced;
                Priority = priority;
            }

            public override PathDataFlags AcceptedData
            {
                get {
                    return accepted;
                }
            }

            public override PathDataFlags ProducedData
            {
                get {
                    return produced;
                }
            }

            public override void PreProcess(Path path) { log.Add("pre " + name); }

            public override void Process(Path path, PathDataFlags handedOver) { log.Add(name + " " + handedOver); }
        }

        static Path PathOver(params Vector3[] positions)
        {
            var path = new Path { nodes = new NavNode[positions.Length] };
            for (int i = 0; i < positions.Length; i++)
                path.nodes[i] = new NavNode { position = (Int3)positions[i] };
            return path;
        }

        [Test]
        public void ConverterTable()
        {
            var cases = new[] {
                new { from = PathDataFlags.ExactNodes, to = PathDataFlags.ExactPoints,
                      result = PathDataFlags.Points | PathDataFlags.ExactPoints, rebuilds = true },
                new { from = PathDataFlags.Nodes, to = PathDataFlags.Points, result = PathDataFlags.Points,
                      rebuilds = true },
                new { from = PathDataFlags.Nodes, to = PathDataFlags.ExactPoints, result = PathDataFlags.Nothing,
                      rebuilds = false },
                new { from = PathDataFlags.Points, to = PathDataFlags.Nodes, result = PathDataFlags.Nothing,
                      rebuilds = false },
                new { from = PathDataFlags.Any, to = PathDataFlags.SearchResult, result = PathDataFlags.Any,
                      rebuilds = false },
                new { from = PathDataFlags.Points, to = PathDataFlags.SearchResult, result = PathDataFlags.Nothing,
                      rebuilds = false },
            };
            foreach (var c in cases)
            {
                Path path = PathOver(new Vector3(1f, 0f, 2f), new Vector3(3f, 0f, 4f));
                Assert.AreEqual(c.result, PathDataConverter.Convert(path, c.from, c.to), c.from + " to " + c.to);
                Assert.AreEqual(c.rebuilds, path.points != null, c.from + " to " + c.to + " rebuilds the points");
            }
            Assert.AreEqual((PathDataFlags)13, PathDataConverter.Reachable(PathDataFlags.ExactNodes));
            Assert.AreEqual((PathDataFlags)10, PathDataConverter.Reachable(PathDataFlags.Nodes));
        }

        [Test]
        public void ModifiersRunByPriorityThenRegistrationAndAChainStopsAtAMismatch()
        {
            var gameObject = new GameObject("Requester", typeof(PathRequestComponent));
            try
            {
                var requester = gameObject.GetComponent<PathRequestComponent>();
                var log = new List<string>();
                requester.DetachModifier(requester.endpointModifier);
                foreach (var m in new[] { new Recorder("one", 1, log), new Recorder("three", 3, log),
                                          new Recorder("three'", 3, log), new Recorder("two", 2, log) })
                    requester.AttachModifier(m);
                Path path = PathOver(Vector3.zero, Vector3.one);
                path.points = new[] { Vector3.zero, Vector3.one };
                requester.ApplyModifierPass(ModifierPass.BeforeSearch, path);
                Assert.AreEqual(new[] { "pre three", "pre three'", "pre two", "pre one" }, log.ToArray());
                log.Clear();
                requester.ApplyModifierPass(ModifierPass.PostProcess, path);
                Assert.AreEqual(new[] { "three Any", "three' Points", "two Points", "one Points" }, log.ToArray(),
                                "the first takes the all-kinds value");
                log.Clear();
                requester.AttachModifier(new Recorder("search", 5, log, PathDataFlags.SearchResult));
                requester.AttachModifier(new Recorder("late", 4, log, PathDataFlags.SearchResult));
                requester.ApplyModifierPass(ModifierPass.PostProcess, path);
                Assert.AreEqual(new[] { "search Any" }, log.ToArray(),
                                "after points, a search-result modifier stops the chain");
            }
            finally
            {
                Object.DestroyImmediate(gameObject);
            }
        }

        [Test]
        public void EndpointsAreReplacedOrAdded()
        {
            Path path = PathOver(new Vector3(0f, 0f, 0f), new Vector3(1f, 0f, 0f), new Vector3(2f, 0f, 0f));
            path.requestedStart = new Vector3(-0.4f, 0f, 0.2f);
            path.requestedTarget = new Vector3(2.3f, 0f, -0.1f);
            var cases = new[] {
                new { start = EndpointAdjuster.EndpointMode.ClampedRequested,
                      end = EndpointAdjuster.EndpointMode.ClampedRequested, add = false,
                      expected = new[] { path.requestedStart, new Vector3(1f, 0f, 0f), path.requestedTarget } },
                new { start = EndpointAdjuster.EndpointMode.NodePosition,
                      end = EndpointAdjuster.EndpointMode.NodePosition, add = true,
                      expected = new[] { Vector3.zero, new Vector3(1f, 0f, 0f), new Vector3(2f, 0f, 0f) } },
                new { start = EndpointAdjuster.EndpointMode.ClampedRequested,
                      end = EndpointAdjuster.EndpointMode.NodePosition, add = true,
                      expected = new[] { path.requestedStart, Vector3.zero, new Vector3(1f, 0f, 0f),
                                         new Vector3(2f, 0f, 0f) } },
                new { start = EndpointAdjuster.EndpointMode.ClosestOnFirstSegment,
                      end = EndpointAdjuster.EndpointMode.ClosestOnFirstSegment, add = false,
                      expected = new[] { Vector3.zero, new Vector3(1f, 0f, 0f), new Vector3(2f, 0f, 0f) } },
            };
            foreach (var c in cases)
            {
                path.points = new[] { Vector3.zero, new Vector3(1f, 0f, 0f), new Vector3(2f, 0f, 0f) };
                var adjuster = new EndpointAdjuster { startMode = c.start, endMode = c.end, addPoints = c.add };
                adjuster.Process(path, PathDataFlags.Points);
                Assert.AreEqual(c.expected, path.points, c.start + " / " + c.end + (c.add ? " added" : " replaced"));
            }
            path.points = new Vector3[0];
            new EndpointAdjuster().Process(path, PathDataFlags.Points);
            Assert.AreEqual(0, path.points.Length, "an empty list stays empty");
        }
    }
}
