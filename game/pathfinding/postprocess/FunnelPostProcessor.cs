using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    // Pulls a path tight through the corridor of its nodes (string pulling). Runs of nodes on one graph
    // that can describe its corridor become the shortest line through the corridor's portals; other runs
    // keep their node positions. Works in the x-z plane; main thread only (the work lists are shared).
    public class FunnelPostProcessor : PathPostProcessorComponent
    {
        const int kMaxFunnelPoints = 200;

        static readonly List<Vector3> output = new List<Vector3>();
        static readonly List<Vector3> left = new List<Vector3>();
        static readonly List<Vector3> right = new List<Vector3>();

        public override PathDataFlags AcceptedData
        {
            get {
                return PathDataFlags.ExactPoints;
            }
        }

        public override PathDataFlags ProducedData
        {
            get {
                return PathDataFlags.Points;
            }
        }

        public override void Process(Path path, PathDataFlags handedOver)
        {
            NavNode[] nodes = path.nodes;
            Vector3[] points = path.points;
            if (nodes == null || nodes.Length == 0 || points == null || points.Length != nodes.Length)
                return;
            output.Clear();
            int runGraph = nodes[0].graphIndex;
            int start = 0;
            for (int i = 0; i < nodes.Length; i++)
            {
                if (nodes[i].graphIndex == runGraph)
                    continue;
                FinishRun(points, nodes, start, i - 1, i);
                runGraph = nodes[i].graphIndex;
                start = i;
            }
            FinishRun(points, nodes, start, nodes.Length - 1, nodes.Length - 1);
            path.points = output.ToArray();
        }

        // A run without a corridor keeps its node positions up to `lastCopied`, which at a change of graph
        // is the first node of the next run.
        static void FinishRun(Vector3[] points, NavNode[] nodes, int start, int end, int lastCopied)
        {
            var corridor = GraphData.GraphOfNode(nodes[start]) as IPortalGraph;
            if (corridor != null)
            {
                ProcessRun(corridor, points, nodes, start, end, output);
                return;
            }
            for (int k = start; k <= lastCopied; k++)
                output.Add(nodes[k].worldPosition);
        }

        public static void ProcessRun(IPortalGraph graph, Vector3[] points, NavNode[] nodes, int start, int end,
                                      List<Vector3> output)
        {
            left.Clear();
            right.Clear();
            left.Add(points[start]);
            right.Add(points[start]);
            graph.BuildPortalCorridor(nodes, start, end, left, right);
            left.Add(points[end]);
            right.Add(points[end]);
            if (!RunFunnel(left, right, output))
            {
                output.Add(points[start]);
                output.Add(points[end]);
            }
        }

        static float T(Vector3 a, Vector3 b, Vector3 c) { return PolygonMath.TwiceArea(a, b, c); }

        // Appends the shortest line through the portals left[i]-right[i]; false when the corridor is too
        // short for a funnel. Consumes the two lists.
        public static bool RunFunnel(List<Vector3> left, List<Vector3> right, List<Vector3> output)
        {
            if (left.Count < 4)
                return false;
            while (left[1] == left[2] && right[1] == right[2])
            {
                left.RemoveAt(1);
                right.RemoveAt(1);
                if (left.Count < 4)
                    return false;
            }
            Vector3 q = Probe(left, right);
            while (PolygonMath.AreColinear(left[0], left[1], right[1]) ||
                   (T(left[1], right[1], q) <= 0f) == (T(left[1], right[1], left[0]) <= 0f))
            {
                left.RemoveAt(1);
                right.RemoveAt(1);
                if (left.Count < 4)
                    return false;
                q = Probe(left, right);
            }
            List<Vector3> a = left, b = right;
            if (!(T(left[0], left[1], right[1]) < 0f) && !PolygonMath.AreColinear(left[0], left[1], right[1]))
            {
                a = right;
                b = left;
            }
            output.Add(a[0]);
            Vector3 apex = a[0], portalA = a[1], portalB = b[1];
            int indexA = 1, indexB = 1;
            for (int i = 2; i < a.Count; i++)
            {
                if (output.Count > kMaxFunnelPoints)
                {
                    Debug.LogWarning("The funnel stopped after " + kMaxFunnelPoints +
                                     " points; the path goes straight to its end from there");
                    break;
                }
                Vector3 pa = a[i], pb = b[i];
                if (T(apex, portalB, pb) >= 0f)
                {
                    if (apex == portalB || T(apex, portalA, pb) <= 0f)
                    {
                        portalB = pb;
                        indexB = i;
                    }
                    else
                    {
                        output.Add(portalA);
                        apex = portalA;
                        portalB = portalA;
                        indexB = indexA;
                        i = indexA;
                        continue;
                    }
                }
                if (T(apex, portalA, pa) <= 0f)
                {
                    if (apex == portalA || T(apex, portalB, pa) >= 0f)
                    {
                        portalA = pa;
                        indexA = i;
                    }
                    else
                    {
                        output.Add(portalB);
                        apex = portalB;
                        portalA = portalB;
                        indexA = indexB;
                        i = indexB;
                    }
                }
            }
            output.Add(a[a.Count - 1]);
            return true;
        }

        static Vector3 Probe(List<Vector3> left, List<Vector3> right)
        {
            return left[2] == left[1] ? right[2] : left[2];
        }
    }
}
