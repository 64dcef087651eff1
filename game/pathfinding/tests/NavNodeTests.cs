using System.Collections.Generic;
using NUnit.Framework;
using Pathfinding;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class NavNodeTests
    {
        [Test]
        public void LinksGrowReplaceAndShrink()
        {
            NavNode a = new NavNode(), b = new NavNode(), c = new NavNode(), d = new NavNode();
            a.Connect(b, 1);
            a.Connect(c, 2);
            a.Connect(d, 3);
            a.Connect(b, 7);
            Assert.AreEqual(new[] { b, c, d }, a.connections, "a second link to b changes only its cost");
            Assert.AreEqual(new[] { 7, 2, 3 }, a.connectionCosts);
            Assert.IsTrue(a.Disconnect(b));
            Assert.AreEqual(new[] { d, c }, a.connections, "the last link fills the gap");
            Assert.AreEqual(new[] { 3, 2 }, a.connectionCosts);
            Assert.IsFalse(a.Disconnect(b));
            Assert.IsFalse(new NavNode().Disconnect(a));
        }

        [Test]
        public void DroppingUnwalkableLinksKeepsTheArraysWhenAllAreWalkable()
        {
            NavNode a = new NavNode(), b = new NavNode { walkable = true }, c = new NavNode { walkable = true };
            a.Connect(b, 1);
            a.Connect(c, 2);
            NavNode[] before = a.connections;
            a.DropUnwalkableLinks();
            Assert.AreSame(before, a.connections);
            b.walkable = false;
            a.DropUnwalkableLinks();
            Assert.AreEqual(new[] { c }, a.connections);
            Assert.AreEqual(new[] { 2 }, a.connectionCosts);
        }

        [Test]
        public void PackedFlagsKeepTheirOwnBits()
        {
            var node = new NavNode { walkable = true, tag = 31, graphIndex = 33, area = 300 };
            Assert.AreEqual(44, node.area, "low 8 bits");
            Assert.AreEqual(1, node.graphIndex, "low 5 bits");
            Assert.AreEqual(31, node.tag);
            Assert.IsTrue(node.walkable);
            node.tag = 33;
            Assert.AreEqual(1, node.tag, "a tag keeps its low 5 bits");
            Assert.AreEqual(1, node.graphIndex, "and leaves the graph index alone");
            Assert.AreEqual(44, node.area);
        }

        [Test]
        public void HeuristicsByKind()
        {
            var node = new NavNode { position = new Int3(0, 0, 0) };
            var record = new PathNode(node);
            var cases = new[] {
                new { kind = 0, target = new Int3(3, 4, 5), weight = 1f, h = 12u },
                new { kind = 1, target = new Int3(3, 9, 5), weight = 1f, h = 6u },
                new { kind = 2, target = new Int3(3000, 0, 4000), weight = 1f, h = 5000u },
                new { kind = 2, target = new Int3(3000, 0, 4000), weight = 0.5f, h = 2500u },
                new { kind = 3, target = new Int3(3000, 0, 4000), weight = 1f, h = 0u },
            };
            foreach (var c in cases)
            {
                node.ComputeH(c.target, c.kind, c.weight, record);
                Assert.AreEqual(c.h, record.h, "kind " + c.kind + " towards " + c.target);
            }
        }

        [Test]
        public void LinkCostsMirrorIntoTheReverseLinks()
        {
            NavNode a = new NavNode { position = new Int3(0, 0, 0) },
                    b = new NavNode { position = new Int3(3000, 0, 4000) };
            a.Connect(b, 1);
            b.Connect(a, 1);
            int[] old = a.RecomputeLinkCosts(a.position, false);
            Assert.AreEqual(new[] { 1 }, old);
            Assert.AreEqual(new[] { 5000 }, a.connectionCosts);
            Assert.AreEqual(new[] { 5000 }, b.connectionCosts);
        }

        [Test]
        public void ConstraintsFilterNodes()
        {
            var walkableTag31 = new NavNode { walkable = true, tag = 31, area = 7 };
            var blocked = new NavNode { walkable = false, tag = 3, area = 9 };
            Assert.IsTrue(NodeConstraint.AcceptAll.Accepts(blocked));
            Assert.IsFalse(NodeConstraint.Standard.Accepts(blocked));
            Assert.IsTrue(NodeConstraint.Standard.Accepts(walkableTag31));
            PathEndConstraint end = PathEndConstraint.Standard;
            end.BindStart(new NavNode { area = 8 });
            Assert.IsFalse(end.Accepts(walkableTag31), "the end must lie in the start's area");
            end.BindStart(null);
            Assert.IsTrue(end.Accepts(walkableTag31));
            Assert.IsTrue(new NodeConstraint { allowedGraphs = 2 }.AcceptsGraph(33, null),
                          "graph indices count modulo 32");
            var empty = new NearestNodeResult((NavNode)null);
            Assert.AreEqual(NearestNodeResult.kDefaultDistanceWeight, empty.distanceWeight);
        }
    }
}
