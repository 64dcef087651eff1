using VarurIzorov;

namespace Pathfinding
{
    // Decides where a path's points begin and end: at the end nodes, at the requested points, or at
    // those projected onto the first (last) segment, each optionally cut short by a line test.
    public class EndpointAdjuster : PathPostProcessor
    {
        public enum EndpointMode
        {
            NodePosition = 0,
            ClampedRequested = 1,
            ClosestOnFirstSegment = 2,
            ClampedSnapped = 3,
        }

        public bool addPoints;
        public EndpointMode startMode = EndpointMode.ClampedRequested;
        public EndpointMode endMode = EndpointMode.ClampedRequested;
        public bool usePhysicsLinecast;
        public int layerMask = -1;
        public bool useGraphLinecast;

        public override PathDataFlags AcceptedData
        {
            get {
                return PathDataFlags.ExactPoints | PathDataFlags.Points;
            }
        }

        public override PathDataFlags ProducedData
        {
            get {
                return addPoints ? PathDataFlags.Points : PathDataFlags.Points | PathDataFlags.ExactPoints;
            }
        }

        public Vector3 Clamp(Vector3 origin, Vector3 target, NavNode hint)
        {
            Vector3 p = target;
            RaycastHit hit;
            if (usePhysicsLinecast && Physics.Linecast(origin, target, out hit, layerMask))
                p = hit.point;
            if (useGraphLinecast && hint != null)
            {
                var graph = GraphData.GraphOfNode(hint) as ILinecastGraph;
                GraphHitInfo graphHit;
                if (graph != null && graph.Linecast(origin, p, hint, out graphHit))
                    p = graphHit.point;
            }
            return p;
        }

        public override void Process(Path path, PathDataFlags handedOver)
        {
            int n = path.points.Length;
            if (n == 0)
                return;
            if (n < 2 && !addPoints)
            {
                path.points = new[] { path.points[0], path.points[0] };
                n = 2;
            }
            NavNode[] nodes = path.nodes;
            Vector3 s =
                Endpoint(startMode, nodes[0], nodes[nodes.Length > 1 ? 1 : 0], path.requestedStart, path.snappedStart);
            int last = nodes.Length - 1;
            Vector3 e = Endpoint(endMode, nodes[last], nodes[last > 0 ? last - 1 : 0], path.requestedTarget,
                                 path.snappedTarget);
            if (!addPoints)
            {
                path.points[0] = s;
                path.points[n - 1] = e;
                return;
            }
            bool addStart = startMode != EndpointMode.NodePosition;
            bool addEnd = endMode != EndpointMode.NodePosition;
            var points = new Vector3[n + (addStart ? 1 : 0) + (addEnd ? 1 : 0)];
            System.Array.Copy(path.points, 0, points, addStart ? 1 : 0, n);
            if (addStart)
                points[0] = s;
            if (addEnd)
                points[points.Length - 1] = e;
            path.points = points;
        }

        Vector3 Endpoint(EndpointMode mode, NavNode end, NavNode beside, Vector3 requested, Vector3 snapped)
        {
            Vector3 p = end.worldPosition;
            switch (mode)
            {
            case EndpointMode.ClampedRequested: return Clamp(p, requested, end);
            case EndpointMode.ClampedSnapped: return Clamp(p, snapped, end);
            case EndpointMode.ClosestOnFirstSegment:
                return PathMath.ClosestPointOnSegment(p, beside.worldPosition, Clamp(p, requested, end));
            default: return p;
            }
        }
    }
}
