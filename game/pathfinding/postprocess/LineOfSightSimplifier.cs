using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    // Drops every point whose neighbours see each other: no physics line (or sphere) cast between them
    // hits, and, when asked, the graph's own line test passes. Later passes may first split every segment
    // in thirds, so that corners are cut closer. Main thread only: the passes share one work list.
    public class LineOfSightSimplifier : PathPostProcessorComponent
    {
        static List<Vector3> workList;

        public bool usePhysicsTest = true;
        public int layerMask = -1;
        public bool thickTest;
        public float thickRadius;
        public Vector3 testOffset;
        public bool subdivideEachPass;
        public int passes = 2;
        public bool useGraphTest;

        public override PathDataFlags AcceptedData
        {
            get {
                return PathDataFlags.ExactPoints | PathDataFlags.Points;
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
            if (passes <= 0)
                return;
            if (workList == null)
                workList = new List<Vector3>(path.points.Length);
            workList.Clear();
            workList.AddRange(path.points);
            for (int pass = 0; pass < passes; pass++)
            {
                if (subdivideEachPass && pass != 0)
                    SplitInThirds(workList);
                int i = 0;
                while (i < workList.Count - 2)
                {
                    if (ValidateLine(null, null, workList[i], workList[i + 2]))
                        workList.RemoveAt(i + 1);
                    else
                        i++;
                }
            }
            path.points = workList.ToArray();
        }

        static void SplitInThirds(List<Vector3> points)
        {
            int n = points.Count;
            var split = new List<Vector3>(3 * n);
            for (int i = 0; i < n; i++)
            {
                split.Add(points[i]);
                if (i == n - 1)
                    break;
                split.Add(Vector3.Lerp(points[i], points[i + 1], 0.33f));
                split.Add(Vector3.Lerp(points[i], points[i + 1], 0.66f));
            }
            points.Clear();
            points.AddRange(split);
        }

        public bool ValidateLine(NavNode first, NavNode second, Vector3 a, Vector3 b)
        {
            if (usePhysicsTest)
            {
                if (thickTest && thickRadius > 0f)
                {
                    RaycastHit hit;
                    if (Physics.SphereCast(a + testOffset, thickRadius, b - a, out hit, (b - a).magnitude, layerMask))
                        return false;
                }
                else if (Physics.Linecast(a + testOffset, b + testOffset, layerMask))
                {
                    return false;
                }
            }
            if (useGraphTest && first == null && PathfindingEngine.instance != null)
            {
                first = PathfindingEngine.instance.FindNearestNode(a).nearestNode;
                second = PathfindingEngine.instance.FindNearestNode(b).nearestNode;
            }
            if (!useGraphTest || first == null || second == null)
                return true;
            NavGraph graph = GraphData.GraphOfNode(first);
            if (graph != GraphData.GraphOfNode(second))
                return false;
            var linecast = graph as ILinecastGraph;
            return linecast == null || !linecast.Linecast(a, b, first);
        }
    }
}
