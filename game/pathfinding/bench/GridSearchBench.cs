using System;
using System.Collections.Generic;
using Pathfinding;

namespace Morvask.Bench
{
    // The kit's grid search beside a plain A* on arrays with a binary heap, over the same grid and the
    // same start and goal pairs. Both use the diagonal-Manhattan estimate, which never overestimates
    // here, so both find optimal paths and their cost sums must agree.
    public static class GridSearchBench
    {
        const int kHeuristic = 1;
        static readonly int[] dx = { 0, 1, 0, -1, 1, 1, -1, -1 };
        static readonly int[] dz = { -1, 0, 1, 0, -1, 1, 1, -1 };

        static int size;
        static bool[] walkable;
        static int[] pairs;
        static GridCellGraph graph;
        static SearchRunData runData;
        static ushort nextId;

        public static void Setup(int gridSize, double blockedShare, int seed, int pairCount)
        {
            size = gridSize;
            var random = new Random(seed);
            walkable = new bool[size * size];
            for (int i = 0; i < walkable.Length; i++)
                walkable[i] = random.NextDouble() >= blockedShare;
            BuildGraph();
            int[] region = Regions();
            var chosen = new List<int>();
            while (chosen.Count < pairCount * 2)
            {
                int s = random.Next(walkable.Length), g = random.Next(walkable.Length);
                if (s != g && walkable[s] && walkable[g] && region[s] == region[g])
                {
                    chosen.Add(s);
                    chosen.Add(g);
                }
            }
            pairs = chosen.ToArray();
            runData = new SearchRunData { openHeap = new NodeRunHeap(SearchRunData.kOpenHeapCapacity) };
        }

        static void BuildGraph()
        {
            graph = new GridCellGraph { width = size, depth = size, cellSize = 1f };
            graph.BuildDirectionTables();
            graph.MakeNodes(size * size);
            graph.gridNodes = (GridCellNode[])graph.nodes;
            int registry = GridCellNode.RegisterGridGraph(graph);
            for (int i = 0; i < walkable.Length; i++)
            {
                GridCellNode node = graph.gridNodes[i];
                node.SetCellIndex(i);
                // Numbered as the engine numbers scanned nodes, for the search loop's records.
                node.globalIndex = i;
                node.SetGridRegistryIndex(registry);
                node.position = new Int3((i % size) * 1000 + 500, 0, (i / size) * 1000 + 500);
                node.walkable = walkable[i];
            }
            for (int i = 0; i < walkable.Length; i++)
                graph.ConnectNode(graph.gridNodes, i % size, i / size, graph.gridNodes[i]);
        }

        // Links by the kit's rule: eight neighbours, a diagonal beside at least one open straight one.
        static int Links(int cell)
        {
            if (!walkable[cell])
                return 0;
            int x = cell % size, z = cell / size, links = 0;
            for (int i = 0; i < 4; i++)
            {
                if (Open(x + dx[i], z + dz[i]))
                    links |= 1 << i;
            }
            for (int i = 0; i < 4; i++)
            {
                if ((links & (1 << i | 1 << ((i + 1) % 4))) != 0 && Open(x + dx[4 + i], z + dz[4 + i]))
                    links |= 1 << (4 + i);
            }
            return links;
        }

        static bool Open(int x, int z) { return x >= 0 && z >= 0 && x < size && z < size && walkable[z * size + x]; }

        static int[] Regions()
        {
            var region = new int[walkable.Length];
            var stack = new Stack<int>();
            int count = 0;
            for (int seed = 0; seed < walkable.Length; seed++)
            {
                if (!walkable[seed] || region[seed] != 0)
                    continue;
                region[seed] = ++count;
                stack.Push(seed);
                while (stack.Count > 0)
                {
                    int cell = stack.Pop();
                    int links = Links(cell);
                    for (int i = 0; i < 8; i++)
                    {
                        int next = cell + dz[i] * size + dx[i];
                        if ((links & (1 << i)) != 0 && region[next] == 0)
                        {
                            region[next] = count;
                            stack.Push(next);
                        }
                    }
                }
            }
            return region;
        }

        public static byte[] Cells()
        {
            var cells = new byte[walkable.Length];
            for (int i = 0; i < cells.Length; i++)
                cells[i] = walkable[i] ? (byte)1 : (byte)0;
            return cells;
        }

        public static int[] Pairs() { return pairs; }

        // Every pair through the kit's path search; the sum of the paths' costs.
        public static long Kit()
        {
            long sum = 0;
            for (int p = 0; p < pairs.Length; p += 2)
            {
                if (++nextId == 0)
                {
                    nextId = 1;
                    runData.ClearPathIds();
                }
                var path = new Path { heuristicKind = kHeuristic, pathNumber = nextId, searchContext = runData };
                path.startNode = graph.gridNodes[pairs[p]];
                path.targetNode = graph.gridNodes[pairs[p + 1]];
                path.targetFixed = path.targetNode.position;
                runData.path = path;
                path.BeginSearch();
                while (!path.IsFinished())
                    path.SearchUntil(long.MaxValue);
                sum += runData.Record(path.nodes[path.nodes.Length - 1]).g;
            }
            return sum;
        }

        static long[] g;
        static int[] stamp;
        static int search;
        static long[] heapKey;
        static int[] heapCell;

        // Every pair through a plain A*: lazy insertion into a binary heap, stale entries skipped.
        public static long Plain()
        {
            if (g == null || g.Length != walkable.Length)
            {
                g = new long[walkable.Length];
                stamp = new int[walkable.Length];
                heapKey = new long[walkable.Length * 8 + 1];
                heapCell = new int[walkable.Length * 8 + 1];
            }
            long sum = 0;
            for (int p = 0; p < pairs.Length; p += 2)
                sum += PlainSearch(pairs[p], pairs[p + 1]);
            return sum;
        }

        static long Estimate(int cell, int goal)
        {
            long ddx = Math.Abs(cell % size - goal % size) * 1000L, ddz = Math.Abs(cell / size - goal / size) * 1000L;
            return (ddz < ddx ? 10 * ddx + 4 * ddz : 10 * ddz + 4 * ddx) / 10;
        }

        static long PlainSearch(int start, int goal)
        {
            search++;
            int count = 0;
            g[start] = 0;
            stamp[start] = search;
            Push(ref count, Estimate(start, goal), start);
            while (count > 0)
            {
                long key;
                int cell = Pop(ref count, out key);
                if (cell == goal)
                    return g[cell];
                if (key - Estimate(cell, goal) > g[cell])
                    continue;
                int links = Links(cell);
                for (int i = 0; i < 8; i++)
                {
                    if ((links & (1 << i)) == 0)
                        continue;
                    int next = cell + dz[i] * size + dx[i];
                    long cost = g[cell] + (i < 4 ? 1000 : 1414);
                    if (stamp[next] != search || cost < g[next])
                    {
                        stamp[next] = search;
                        g[next] = cost;
                        Push(ref count, cost + Estimate(next, goal), next);
                    }
                }
            }
            return -1;
        }

        static void Push(ref int count, long key, int cell)
        {
            int at = ++count;
            while (at > 1 && heapKey[at / 2] > key)
            {
                heapKey[at] = heapKey[at / 2];
                heapCell[at] = heapCell[at / 2];
                at /= 2;
            }
            heapKey[at] = key;
            heapCell[at] = cell;
        }

        static int Pop(ref int count, out long key)
        {
            key = heapKey[1];
            int top = heapCell[1];
            long lastKey = heapKey[count];
            int lastCell = heapCell[count];
            count--;
            int at = 1;
            while (true)
            {
                int child = at * 2;
                if (child > count)
                    break;
                if (child + 1 <= count && heapKey[child + 1] < heapKey[child])
                    child++;
                if (heapKey[child] >= lastKey)
                    break;
                heapKey[at] = heapKey[child];
                heapCell[at] = heapCell[child];
                at = child;
            }
            heapKey[at] = lastKey;
            heapCell[at] = lastCell;
            return top;
        }
    }
}
