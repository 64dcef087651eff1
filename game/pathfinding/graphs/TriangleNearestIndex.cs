using System;
using System.Runtime.CompilerServices;
using VarurIzorov;

namespace Pathfinding
{
    // A bounding-volume tree over a navigation mesh's triangles, so that a nearest-node query scores
    // the triangles near the point instead of all of them. It is made at the first query of a node
    // array and kept with that array: a scan or a load makes new arrays, and a mesh's triangles do
    // not move while their nodes live. A subtree is skipped only when no triangle in it can score
    // below the best found, or tie with it, so the answer is the one pass's.
    sealed class TriangleNearestIndex
    {
        public const int kSmallestIndexed = 64;
        const int kLeafSize = 4;
        const int kMaxDepth = 64;
        // Bounds are widened and lower bounds lowered by these, to stay below what the scores'
        // single-precision rounding can give.
        const float kBoundsSlack = 1e-6f;
        const double kScoreSlack = 1 - 1e-6;

        sealed class Holder
        {
            public volatile TriangleNearestIndex index;
        }

        static readonly ConditionalWeakTable<NavNode[], Holder> s_Indices =
            new ConditionalWeakTable<NavNode[], Holder>();

        [ThreadStatic]
        static int[] t_Stack;
        [ThreadStatic]
        static double[] t_StackBound;

        readonly Int3[] m_Vertices;
        int[] m_Order;
        int m_NodeCount;
        // Per tree node: the first entry of m_Order and the count for a leaf (0 for an inner node, whose
        // left child follows it), and the right child of an inner node.
        int[] m_First;
        int[] m_Count;
        int[] m_Right;
        // The triangles' bounds in world units, widened (6 a node); their x-z bounds on the grid (4 a
        // node); their centres' bounds on the grid (6 a node).
        float[] m_Bounds;
        int[] m_GridXZ;
        int[] m_Centres;

        public static TriangleNearestIndex For(NavNode[] nodes, Int3[] vertices)
        {
            Holder holder = s_Indices.GetOrCreateValue(nodes);
            TriangleNearestIndex index = holder.index;
            if (index == null || index.m_Vertices != vertices)
            {
                index = new TriangleNearestIndex(nodes, vertices);
                holder.index = index;
            }
            return index;
        }

        TriangleNearestIndex(NavNode[] nodes, Int3[] vertices)
        {
            m_Vertices = vertices;
            int n = nodes.Length;
            m_Order = new int[n];
            var low = new Int3[n];
            var high = new Int3[n];
            var centres = new Int3[n];
            for (int i = 0; i < n; i++)
            {
                var node = (TriangleNode)nodes[i];
                Int3 a = vertices[node.cornerA], b = vertices[node.cornerB], c = vertices[node.cornerC];
                low[i] = new Int3(Math.Min(a.x, Math.Min(b.x, c.x)), Math.Min(a.y, Math.Min(b.y, c.y)),
                                  Math.Min(a.z, Math.Min(b.z, c.z)));
                high[i] = new Int3(Math.Max(a.x, Math.Max(b.x, c.x)), Math.Max(a.y, Math.Max(b.y, c.y)),
                                   Math.Max(a.z, Math.Max(b.z, c.z)));
                centres[i] = node.position;
                m_Order[i] = i;
            }
            // Halves of a split hold two triangles or more, so leaves and inner nodes together stay under n.
            int capacity = Math.Max(1, n);
            m_First = new int[capacity];
            m_Count = new int[capacity];
            m_Right = new int[capacity];
            m_Bounds = new float[6 * capacity];
            m_GridXZ = new int[4 * capacity];
            m_Centres = new int[6 * capacity];
            var keys = new double[n];
            Build(0, n, low, high, centres, keys);
        }

        int Build(int from, int to, Int3[] low, Int3[] high, Int3[] centres, double[] keys)
        {
            int node = m_NodeCount++;
            long[] min = { long.MaxValue, long.MaxValue, long.MaxValue };
            long[] max = { long.MinValue, long.MinValue, long.MinValue };
            long[] centreMin = { long.MaxValue, long.MaxValue, long.MaxValue };
            long[] centreMax = { long.MinValue, long.MinValue, long.MinValue };
            for (int k = from; k < to; k++)
            {
                int t = m_Order[k];
                for (int axis = 0; axis < 3; axis++)
                {
                    min[axis] = Math.Min(min[axis], low[t][axis]);
                    max[axis] = Math.Max(max[axis], high[t][axis]);
                    centreMin[axis] = Math.Min(centreMin[axis], centres[t][axis]);
                    centreMax[axis] = Math.Max(centreMax[axis], centres[t][axis]);
                }
            }
            for (int axis = 0; axis < 3; axis++)
            {
                // The grid-to-world conversion keeps order, so the converted bounds bound the converted corners.
                float lo = ((Vector3) new Int3((int)min[axis], 0, 0)).x;
                float hi = ((Vector3) new Int3((int)max[axis], 0, 0)).x;
                float slack = kBoundsSlack * Math.Max(Math.Abs(lo), Math.Abs(hi)) + float.Epsilon;
                m_Bounds[6 * node + axis] = lo - slack;
                m_Bounds[6 * node + 3 + axis] = hi + slack;
                m_Centres[6 * node + axis] = (int)centreMin[axis];
                m_Centres[6 * node + 3 + axis] = (int)centreMax[axis];
            }
            m_GridXZ[4 * node] = (int)min[0];
            m_GridXZ[4 * node + 1] = (int)min[2];
            m_GridXZ[4 * node + 2] = (int)max[0];
            m_GridXZ[4 * node + 3] = (int)max[2];
            m_First[node] = from;
            if (to - from <= kLeafSize)
            {
                m_Count[node] = to - from;
                return node;
            }
            // Split at the median of the triangles' bounds centres along the bounds' longest side.
            int split = 0;
            for (int axis = 1; axis < 3; axis++)
            {
                if (max[axis] - min[axis] > max[split] - min[split])
                    split = axis;
            }
            for (int k = from; k < to; k++)
            {
                int t = m_Order[k];
                keys[k] = (double)low[t][split] + high[t][split];
            }
            Array.Sort(keys, m_Order, from, to - from);
            int middle = from + (to - from) / 2;
            Build(from, middle, low, high, centres, keys);
            m_Right[node] = Build(middle, to, low, high, centres, keys);
            return node;
        }

        public void Search(ref NearestTriangleSearch search)
        {
            // As a pass from the first triangle on would, the first is the best until one scores lower.
            search.Consider(0);
            int[] stack = t_Stack ?? (t_Stack = new int[kMaxDepth]);
            double[] stackBound = t_StackBound ?? (t_StackBound = new double[2 * kMaxDepth]);
            int depth = 0;
            int node = 0;
            double lowest, lowestLimit;
            LowerBounds(node, ref search, out lowest, out lowestLimit);
            while (true)
            {
                if (search.CouldImprove(lowest, lowestLimit))
                {
                    if (m_Count[node] > 0)
                    {
                        int end = m_First[node] + m_Count[node];
                        for (int k = m_First[node]; k < end; k++)
                            search.Consider(m_Order[k]);
                    }
                    else
                    {
                        int left = node + 1, right = m_Right[node];
                        double leftLowest, leftLimit, rightLowest, rightLimit;
                        LowerBounds(left, ref search, out leftLowest, out leftLimit);
                        LowerBounds(right, ref search, out rightLowest, out rightLimit);
                        bool leftFirst = !(rightLowest < leftLowest);
                        stack[depth] = leftFirst ? right : left;
                        stackBound[2 * depth] = leftFirst ? rightLowest : leftLowest;
                        stackBound[2 * depth + 1] = leftFirst ? rightLimit : leftLimit;
                        depth++;
                        node = leftFirst ? left : right;
                        lowest = leftFirst ? leftLowest : rightLowest;
                        lowestLimit = leftFirst ? leftLimit : rightLimit;
                        continue;
                    }
                }
                if (depth == 0)
                    return;
                depth--;
                node = stack[depth];
                lowest = stackBound[2 * depth];
                lowestLimit = stackBound[2 * depth + 1];
            }
        }

        // The lowest score and the lowest limit score any triangle under the node can have.
        void LowerBounds(int node, ref NearestTriangleSearch search, out double lowest, out double lowestLimit)
        {
            if (search.accurate)
            {
                Vector3 p = search.gridPoint;
                double dx = Gap(p.x, m_Bounds[6 * node], m_Bounds[6 * node + 3]);
                double dy = Gap(p.y, m_Bounds[6 * node + 1], m_Bounds[6 * node + 4]);
                double dz = Gap(p.z, m_Bounds[6 * node + 2], m_Bounds[6 * node + 5]);
                lowest = (dx * dx + dy * dy + dz * dz) * kScoreSlack;
                lowestLimit = lowest;
                return;
            }
            Int3 q = search.q;
            double cx = Gap(q.x, m_Centres[6 * node], m_Centres[6 * node + 3]);
            double cy = Gap(q.y, m_Centres[6 * node + 1], m_Centres[6 * node + 4]);
            double cz = Gap(q.z, m_Centres[6 * node + 2], m_Centres[6 * node + 5]);
            double outside = (cx * cx + cy * cy + cz * cz) * kScoreSlack;
            lowest = outside;
            lowestLimit = outside / NearestTriangleSearch.kThousandthsSquaredPerSquareUnit;
            // A triangle that has the point above or below it scores its centre's height difference.
            if (q.x >= m_GridXZ[4 * node] && q.z >= m_GridXZ[4 * node + 1] && q.x <= m_GridXZ[4 * node + 2] &&
                q.z <= m_GridXZ[4 * node + 3])
            {
                double over = cy * kScoreSlack;
                lowest = Math.Min(lowest, over);
                lowestLimit =
                    Math.Min(lowestLimit, over * over / NearestTriangleSearch.kThousandthsSquaredPerSquareUnit);
            }
        }

        static double Gap(double value, double low, double high)
        {
            if (value < low)
                return low - value;
            return value > high ? value - high : 0.0;
        }
    }
}
