using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using Pathfinding;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class NodeRunHeapTests
    {
        static PathNode Node(uint g, uint h = 0) { return new PathNode(new NavNode()) { g = g, h = h }; }

        [Test]
        public void PopsInTheOrderOfASortedListUnderRandomPushesAndPops()
        {
            var random = new Random(11);
            var heap = new NodeRunHeap(4);
            var reference = new List<uint>();
            for (int step = 0; step < 20000; step++)
            {
                if (reference.Count == 0 || random.Next(3) > 0)
                {
                    PathNode node = Node((uint)random.Next(0, 200), (uint)random.Next(0, 50));
                    heap.Push(node);
                    reference.Add(node.F);
                }
                else
                {
                    uint expected = reference.Min();
                    reference.Remove(expected);
                    Assert.AreEqual(expected, heap.PopMin().F, "pop at step " + step);
                }
                Assert.AreEqual(reference.Count + 1, heap.nextIndex);
            }
        }

        // The search lowers the cost of nodes that are already in the list and pushes them again; every
        // pop must still give the lowest cost any entry was pushed with.
        [Test]
        public void CostsLoweredInPlaceDoNotDisturbTheOrder()
        {
            var random = new Random(5);
            var heap = new NodeRunHeap(4);
            var pushed = new List<PathNode>();
            var keys = new List<KeyValuePair<uint, PathNode>>();
            for (int step = 0; step < 20000; step++)
            {
                int action = random.Next(4);
                if (action == 0 && pushed.Count > 0)
                {
                    PathNode lowered = pushed[random.Next(pushed.Count)];
                    if (lowered.g == 0)
                        continue;
                    lowered.g = (uint)random.Next(0, (int)lowered.g);
                    heap.Push(lowered);
                    keys.Add(new KeyValuePair<uint, PathNode>(lowered.F, lowered));
                }
                else if (action == 1 && keys.Count > 0)
                {
                    uint lowest = keys.Min(k => k.Key);
                    PathNode popped = heap.PopMin();
                    int entry = keys.FindIndex(k => k.Key == lowest && k.Value == popped);
                    Assert.That(entry, Is.GreaterThanOrEqualTo(0),
                                "step " + step + ": the pop is an entry of the lowest cost " + lowest);
                    keys.RemoveAt(entry);
                }
                else
                {
                    PathNode node = Node((uint)random.Next(0, 1000), (uint)random.Next(0, 100));
                    pushed.Add(node);
                    heap.Push(node);
                    keys.Add(new KeyValuePair<uint, PathNode>(node.F, node));
                }
            }
        }

        [Test]
        public void EqualCostsPopTheLastAddedFirst()
        {
            var heap = new NodeRunHeap(512);
            PathNode five = Node(5), firstThree = Node(3), secondThree = Node(3);
            heap.Push(five);
            heap.Push(firstThree);
            heap.Push(secondThree);
            Assert.AreSame(secondThree, heap.PopMin());
            Assert.AreSame(firstThree, heap.PopMin());
            Assert.AreSame(five, heap.PopMin());
            Assert.AreEqual(1, heap.nextIndex);
        }

        [Test]
        public void ClearEmptiesAndGrowthDoublesUpToTheLimit()
        {
            var heap = new NodeRunHeap(512);
            for (int i = 0; i < 511; i++)
                heap.Push(Node((uint)i));
            Assert.AreEqual(512, heap.items.Length);
            heap.Push(Node(0));
            Assert.AreEqual(1024, heap.items.Length, "the 512th push grows the array");
            heap.Clear();
            PathNode only = Node(9);
            heap.Push(only);
            Assert.AreSame(only, heap.PopMin());
            Assert.AreEqual(1, heap.nextIndex);

            var full = new NodeRunHeap(NodeRunHeap.kMaxLength);
            PathNode filler = Node(1);
            for (int i = 1; i < NodeRunHeap.kMaxLength; i++)
                full.Push(filler);
            Assert.Throws<Exception>(() => full.Push(filler), "a search that outgrows the limit does not end");
            Assert.AreEqual(NodeRunHeap.kMaxLength, full.nextIndex, "the heap keeps what it held");
        }

        [Test]
        public void CostsPastTheUnsignedRangeSortLast()
        {
            var heap = new NodeRunHeap(8);
            PathNode dear = Node(uint.MaxValue - 1, 10);
            PathNode cheap = Node(100, 0);
            heap.Push(dear);
            heap.Push(cheap);
            Assert.AreEqual(uint.MaxValue, dear.F, "g + h saturates");
            Assert.AreSame(cheap, heap.PopMin());
        }
    }
}
