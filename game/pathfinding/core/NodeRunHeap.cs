using System;
using VarurIzorov;

namespace Pathfinding
{
    // The open list: a 1-based binary min-heap of nodes by F. A node with the same F as its parent rises
    // above it, and a sinking node passes children of equal F, taking the right one when both qualify,
    // which decides the order in which equal-cost nodes are expanded. One heap per search loop.
    public class NodeRunHeap
    {
        public const int kMaxLength = 1 << 18;

        public NavNode[] items;
        public int nextIndex;
        public float growthRatio = 2f;

        public NodeRunHeap(int capacity)
        {
            items = new NavNode[capacity];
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
            }
            int position = nextIndex;
            uint key = node.F;
            while (position != 1)
            {
                int parentPosition = position / 2;
                if (key > items[parentPosition].F)
                    break;
                items[position] = items[parentPosition];
                position = parentPosition;
            }
            items[position] = node;
            nextIndex++;
        }

        public NavNode PopMin()
        {
            nextIndex--;
            NavNode result = items[1];
            NavNode moving = items[nextIndex];
            items[1] = moving;
            int position = 1;
            uint key = moving.F;
            while (true)
            {
                int child = position * 2;
                int candidate = position;
                uint candidateKey = key;
                if (child + 1 < nextIndex)
                {
                    if (candidateKey >= items[child].F)
                    {
                        candidate = child;
                        candidateKey = items[child].F;
                    }
                    if (candidateKey >= items[child + 1].F)
                        candidate = child + 1;
                }
                else if (child < nextIndex)
                {
                    if (candidateKey >= items[child].F)
                        candidate = child;
                }
                if (candidate == position)
                    break;
                items[position] = items[candidate];
                items[candidate] = moving;
                position = candidate;
            }
            return result;
        }
    }
}
