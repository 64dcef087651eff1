using System.Collections.Generic;

namespace Morvask.PathfindingTests
{
    // An independent model of a grid of unit cells: its links under the kit's rules, Dijkstra's
    // shortest costs and its connected regions, on plain arrays.
    public sealed class GridReference
    {
        public const int kStraight = 1000;
        public const int kDiagonal = 1414;
        static readonly int[] dx = { 0, 1, 0, -1, 1, 1, -1, -1 };
        static readonly int[] dz = { -1, 0, 1, 0, -1, 1, 1, -1 };

        public readonly int width;
        public readonly int depth;
        public readonly bool[,] walkable;
        public readonly uint[,] penalty;
        public readonly int[,] tag;
        public int[] tagCosts = new int[32];
        public bool eight = true;
        public bool cornerCutting = true;

        public GridReference(bool[,] blocked)
        {
            width = blocked.GetLength(0);
            depth = blocked.GetLength(1);
            walkable = new bool[width, depth];
            penalty = new uint[width, depth];
            tag = new int[width, depth];
            for (int x = 0; x < width; x++)
            {
                for (int z = 0; z < depth; z++)
                    walkable[x, z] = !blocked[x, z];
            }
        }

        bool Open(int x, int z) { return x >= 0 && z >= 0 && x < width && z < depth && walkable[x, z]; }

        // Bit i set when cell (x, z) links in direction i.
        public int Links(int x, int z)
        {
            if (!Open(x, z))
                return 0;
            int links = 0;
            for (int i = 0; i < 4; i++)
            {
                if (Open(x + dx[i], z + dz[i]))
                    links |= 1 << i;
            }
            if (!eight)
                return links;
            for (int i = 0; i < 4; i++)
            {
                int sides = ((links >> i) & 1) + ((links >> ((i + 1) % 4)) & 1);
                if ((cornerCutting ? sides >= 1 : sides == 2) && Open(x + dx[4 + i], z + dz[4 + i]))
                    links |= 1 << (4 + i);
            }
            return links;
        }

        public long StepCost(int x, int z, int direction)
        {
            int nx = x + dx[direction], nz = z + dz[direction];
            return (direction < 4 ? kStraight : kDiagonal) + (long)penalty[nx, nz] + tagCosts[tag[nx, nz]];
        }

        // The cheapest cost from start to goal, the start's own penalty included as the search counts
        // it; -1 when the goal cannot be reached.
        public long ShortestCost(int sx, int sz, int gx, int gz)
        {
            var best = new long[width, depth];
            for (int x = 0; x < width; x++)
            {
                for (int z = 0; z < depth; z++)
                    best[x, z] = long.MaxValue;
            }
            var open = new SortedSet<long[]>(Comparer<long[]>.Create(
                (a, b) => a[0] != b[0] ? a[0].CompareTo(b[0])
                                       : (a[1] != b[1] ? a[1].CompareTo(b[1]) : a[2].CompareTo(b[2]))));
            best[sx, sz] = penalty[sx, sz];
            open.Add(new[] { best[sx, sz], sx, sz });
            while (open.Count > 0)
            {
                long[] top = open.Min;
                open.Remove(top);
                int x = (int)top[1], z = (int)top[2];
                if (top[0] > best[x, z])
                    continue;
                if (x == gx && z == gz)
                    return top[0];
                int links = Links(x, z);
                for (int i = 0; i < 8; i++)
                {
                    if ((links & (1 << i)) == 0)
                        continue;
                    int nx = x + dx[i], nz = z + dz[i];
                    long cost = top[0] + StepCost(x, z, i);
                    if (cost < best[nx, nz])
                    {
                        best[nx, nz] = cost;
                        open.Add(new[] { cost, nx, nz });
                    }
                }
            }
            return -1;
        }

        // Region labels by breadth-first search over the links: 0 for blocked cells, 1, 2 ... otherwise.
        public int[,] Regions(out int count)
        {
            var label = new int[width, depth];
            count = 0;
            var queue = new Queue<int>();
            for (int x = 0; x < width; x++)
            {
                for (int z = 0; z < depth; z++)
                {
                    if (!walkable[x, z] || label[x, z] != 0)
                        continue;
                    label[x, z] = ++count;
                    queue.Enqueue(x + z * width);
                    while (queue.Count > 0)
                    {
                        int cell = queue.Dequeue();
                        int cx = cell % width, cz = cell / width;
                        int links = Links(cx, cz);
                        for (int i = 0; i < 8; i++)
                        {
                            int nx = cx + dx[i], nz = cz + dz[i];
                            if ((links & (1 << i)) != 0 && label[nx, nz] == 0)
                            {
                                label[nx, nz] = count;
                                queue.Enqueue(nx + nz * width);
                            }
                        }
                    }
                }
            }
            return label;
        }
    }
}
