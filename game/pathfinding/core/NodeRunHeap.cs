using System;
using VarurIzorov;

namespace Pathfinding
{
    // The open list: a 1-based binary min-heap of a search's node records by F. A record with the same
    // F as its parent rises above it, and a sinking record passes children of equal F, taking the right
    // one when both qualify, which decides the order in which equal-cost nodes are expanded. One heap
    // per search loop.
    //
    // Each entry keeps the F its node had when pushed. A search lowers the cost of nodes already in the
    // list and pushes them again; keys read from the nodes at each comparison would then put a lowered
    // entry out of order above entries pushed later, and cheaper nodes would come out after dearer ones.
    // An outdated entry stays where its old key put it and comes out later; its pushed key tells it apart.
    public class NodeRunHeap
    {
        public const int kMaxLength = 1 << 18;

        public PathNode[] items;
        uint[] keys;
        public int nextIndex;
        public float growthRatio = 2f;

        public NodeRunHeap(int capacity)
        {
            items = new PathNode[capacity];
            keys = new uint[capacity];
            nextIndex = 1;
        }

        public void Clear() { nextIndex = 1; }

        public void Push(PathNode record)
        {
            if (record == null)
            {
                Debug.Log("The open list was handed no node record");
                return;
            }
            if (nextIndex == items.Length)
            {
                int grown = Math.Max(items.Length + 4, (int)Math.Round((double)(float)items.Length * growthRatio));
                if (grown > kMaxLength)
                    throw new Exception("The open list has grown past " + kMaxLength +
                                        " entries: the search does not end");
                var larger = new PathNode[grown];
                Array.Copy(items, larger, items.Length);
                items = larger;
                Array.Resize(ref keys, grown);
            }
            int position = nextIndex;
            uint key = record.F;
            while (position != 1)
            {
                int parentPosition = position / 2;
                if (key > keys[parentPosition])
                    break;
                items[position] = items[parentPosition];
                keys[position] = keys[parentPosition];
                position = parentPosition;
            }
            items[position] = record;
            keys[position] = key;
            nextIndex++;
        }

        public PathNode PopMin()
        {
            uint key;
            return PopMin(out key);
        }

        // Also gives the F the entry was pushed with.
        public PathNode PopMin(out uint pushedKey)
        {
            pushedKey = keys[1];
            nextIndex--;
            PathNode result = items[1];
            PathNode moving = items[nextIndex];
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
