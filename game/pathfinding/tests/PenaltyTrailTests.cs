using System.Linq;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class PenaltyTrailTests
    {
        static NavNode[] Nodes(int count, uint penalty)
        {
            return Enumerable.Range(0, count).Select(i => new NavNode { penalty = penalty + (uint)i }).ToArray();
        }

        static void Notify(PenaltyTrail trail)
        {
            trail.OnSearchFinished(null);
            PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
        }

        [Test]
        public void ThePenaltyMovesFromThePreviousPathToTheLatest()
        {
            using (var scope = new EngineScope(0))
            {
                var host = new GameObject("Agent", typeof(PenaltyTrail));
                try
                {
                    var trail = host.GetComponent<PenaltyTrail>();
                    NavNode[] first = Nodes(60, 5), second = Nodes(60, 7), third = Nodes(60, 9);
                    uint[] firstBefore = first.Select(n => n.penalty).ToArray();
                    trail.Process(new Path { nodes = first }, PathDataFlags.SearchResult);
                    Notify(trail);
                    int marked = first.Count(n => n.penalty >= 1000);
                    Assert.That(marked, Is.InRange(60 / 10, 60), "a selection of the path's nodes carries the penalty");

                    trail.Process(new Path { nodes = second }, PathDataFlags.SearchResult);
                    trail.Process(new Path { nodes = third }, PathDataFlags.SearchResult);
                    Notify(trail);
                    Assert.AreEqual(firstBefore, first.Select(n => n.penalty).ToArray(),
                                    "the undo replays the selection exactly");
                    Assert.IsTrue(second.All(n => n.penalty < 1000),
                                  "of two paths before one search only the later counts");
                    Assert.That(third.Count(n => n.penalty >= 1000), Is.GreaterThan(0));

                    trail.spread = 0;
                    trail.Process(new Path { nodes = first }, PathDataFlags.SearchResult);
                    Notify(trail);
                    Assert.IsTrue(first.All(n => n.penalty >= 1000), "a spread below 1 counts as 1: every node");
                    Assert.IsTrue(third.All(n => n.penalty < 1000));
                }
                finally
                {
                    VarurIzorov.Object.DestroyImmediate(host);
                }
            }
        }
    }
}
