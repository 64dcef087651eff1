using System;
using VarurIzorov;

namespace Pathfinding
{
    // The open list: a 1-based binary min-heap of nodes by F. A node with the same F as its parent rises
    // above it, and a sinking node passes children of equal F, taking the right one when both qualify,
    // which decides the order in which equal-cost nodes are expanded. One heap per search loop.
    //
    // Each entry keeps the F its node had when pushed. A search lowers the cost of nodes already in the
    // list and pushes them again; keys read from the nodes at each comparison would then put a lowered
    // entry out of order above entries pushed later, and cheaper nodes would come out after dearer ones.
    // An outdated entry stays where its old key put it and comes out later; its pushed key tells it apart.
    public class NodeRunHeap
    {
        public const int kMaxLength = 1 << 18;

        public NavNode[] items;
        uint[] keys;
        public int nextIndex;
        public float growthRatio = 2f;

        public NodeRunHeap(int capacity)
        {
            items = new NavNode[capacity];
            keys = new uint[capacity];
            nextIndex = 1;
        }

        public void Clear() { nextIndex = 1; }

        public void Push(NavNode node)
        {
            if (node == null)
            {
                Debug.Log("The open list was handed no node");
                return;
            }
            if (nextIndex == items.Length)
            {
                int grown = Math.Max(items.Length + 4, (int)Math.Round((double)(float)items.Length * growthRatio));
                if (grown > kMaxLength)
                    throw new Exception("The open list has grown past " + kMaxLength + " entries: the search does not end");
                var larger = new NavNode[grown];
                Array.Copy(items, larger, items.Length);
                items = larger;
                Array.Resize(ref keys, grown);
            }
            int position = nextIndex;
            uint key = node.F;
            while (position != 1)
            {
                int parentPosition = position / 2;
                if (key > keys[parentPosition])
                    break;
                items[position] = items[parentPosition];
                keys[position] = keys[parentPosition];
                position = parentPosition;
            }
            items[position] = node;
            keys[position] = key;
            nextIndex++;
        }

        public NavNode PopMin()
        {
            uint key;
            return PopMin(out key);
        }

        // Also gives the F the entry was pushed with.
        public NavNode PopMin(out uint pushedKey)
        {
            pushedKey = keys[1];
            nextIndex--;
            NavNode result = items[1];
            NavNode moving = items[nextIndex];
            uint key = keys[nextIndex];
            int position = 1;
            while (true)
            {
                int child = position * 2;
                int candidate = position;
                uint candidateKey = key;
                if (child + 1 < nextIndex)
                {
                    if (candidateKey >= keys[child])
                    {
                        candidate = child;
                        candidateKey = keys[child];
                    }
                    if (candidateKey >= keys[child + 1])
                        candidate = child + 1;
                }
                else if (child < nextIndex && candidateKey >= keys[child])
                {
                    candidate = child;
                }
                if (candidate == position)
                    break;
                items[position] = items[candidate];
                keys[position] = keys[candidate];
                position = candidate;
            }
            items[position] = moving;
            keys[position] = key;
            return result;
        }
    }
}
