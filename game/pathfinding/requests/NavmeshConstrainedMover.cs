using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    // Moves its object with its character controller while keeping it on a navigation mesh: a velocity
    // is projected a short time ahead, the projected point is clamped to the mesh by a walk over the
    // triangles near the move, and the velocity that reaches the clamped point is used instead. The
    // triangle it stands on is kept between moves, so each clamp starts there.
    public class NavmeshConstrainedMover : MonoBehaviour
    {
        const float kMinProjectionTime = 0.01f;
        // Corner pairs of a triangle's three edges.
        static readonly int[] kEdgeFrom = { 2, 0, 1 };
        static readonly int[] kEdgeTo = { 0, 1, 2 };

        public NavNode lastNode;
        public Vector3 lastPosition;
        public CharacterController controller;
        public float projectionTime;
        readonly Stack<NavNode> searchStack = new Stack<NavNode>(16);
        readonly List<NavNode> visited = new List<NavNode>(32);

        // A mover made after the engine woke listens at once, or it would miss every later scan.
        void OnEnable()
        {
            PathfindingEngine.engineAwaking += ListenForScans;
            if (PathfindingEngine.HasInstance)
                ListenForScans();
        }

        void OnDisable()
        {
            PathfindingEngine.engineAwaking -= ListenForScans;
            PathfindingEngine.afterScanLate -= OnGraphsScanned;
        }

        void ListenForScans()
        {
            PathfindingEngine.afterScanLate -= OnGraphsScanned;
            PathfindingEngine.afterScanLate += OnGraphsScanned;
        }

        void OnGraphsScanned(PathfindingEngine engine)
        {
            lastNode = null;
            Debug.LogWarning("The graphs were scanned again; the mover looks for its triangle anew");
        }

        public void ForgetNode() { lastNode = null; }

        public Vector3 Move(Vector3 position, Vector3 velocity)
        {
            projectionTime = Mathf.Max(projectionTime, kMinProjectionTime);
            if (controller == null)
                controller = GetComponent<CharacterController>();
            if (controller == null)
            {
                Debug.LogError("The navigation-mesh mover of " + name + " needs a character controller to move");
                return velocity;
            }
            Vector3 used = ClampVelocity(position, velocity);
            controller.SimpleMove(used);
            return used;
        }

        public Vector3 ClampVelocity(Vector3 position, Vector3 velocity)
        {
            projectionTime = Mathf.Max(projectionTime, kMinProjectionTime);
            Vector3 clamped = ClampToMesh(position + velocity * projectionTime);
            return (clamped - position) * (1f / projectionTime);
        }

        public Vector3 ClampToMesh(Vector3 target)
        {
            if (lastNode == null)
            {
                lastPosition = transform.position;
                lastNode = PathfindingEngine.HasInstance
                               ? PathfindingEngine.instance.FindNearestNode(lastPosition).nearestNode
                               : null;
                if (lastNode == null)
                    return target;
            }
            Vector3 clamped;
            lastNode = ClampAlongMesh(lastPosition, lastNode, target, out clamped);
            lastPosition = clamped;
            return clamped;
        }

        // A depth-first walk from the start triangle over neighbours whose shared edge comes within the
        // circle around the move's middle whose diameter is the move's horizontal length: the triangle
        // holding the end point, or else the border edge point nearest to it. No best node means
        // neither was found, and the next move looks its triangle up again.
        public NavNode ClampAlongMesh(Vector3 start, NavNode startNode, Vector3 end, out Vector3 clamped)
        {
            clamped = end;
            searchStack.Clear();
            visited.Clear();
            float bestDistance = float.PositiveInfinity;
            NavNode bestNode = null;
            Vector3 result = start;
            Vector3 middle = (start + end) * 0.5f;
            float radius = PathMath.HorizontalDistance(start, end) * 0.5f;
            searchStack.Push(startNode);
            visited.Add(startNode);
            var graph = GraphData.GraphOfNode(startNode) as ITriangleMeshGraph;
            if (graph == null)
                return startNode;
            Int3[] vertices = graph.vertices;
            while (searchStack.Count > 0)
            {
                var node = (TriangleNode)searchStack.Pop();
                if (TriangleMeshGraph.IsInsideTriangleInclusive(node, end, vertices))
                {
                    bestNode = node;
                    result = end;
                    break;
                }
                for (int e = 0; e < 3; e++)
                {
                    int a = node.CornerIndex(kEdgeFrom[e]);
                    int b = node.CornerIndex(kEdgeTo[e]);
                    TriangleNode neighbour = NeighbourAcross(node, a, b);
                    if (neighbour == null)
                    {
                        Vector3 p = PathMath.ClosestPointOnSegmentXZ((Vector3)vertices[a], (Vector3)vertices[b], end);
                        float d = PathMath.HorizontalDistance(p, end);
                        if (d < bestDistance)
                        {
                            result = p;
                            bestDistance = d;
                            bestNode = node;
                        }
                    }
                    else if (!visited.Contains(neighbour))
                    {
                        visited.Add(neighbour);
                        Vector3 q =
                            PathMath.ClosestPointOnSegmentXZ((Vector3)vertices[a], (Vector3)vertices[b], middle);
                        if (PathMath.HorizontalDistance(q, middle) <= radius)
                            searchStack.Push(neighbour);
                    }
                }
            }
            clamped = result;
            return bestNode;
        }

        static TriangleNode NeighbourAcross(TriangleNode node, int a, int b)
        {
            if (node.connections == null)
                return null;
            foreach (NavNode connection in node.connections)
            {
                var other = connection as TriangleNode;
                if (other == null)
                    continue;
                for (int e = 0; e < 3; e++)
                {
                    int c = other.CornerIndex(kEdgeFrom[e]);
                    int d = other.CornerIndex(kEdgeTo[e]);
                    if ((c == a && d == b) || (c == b && d == a))
                        return other;
                }
            }
            return null;
        }
    }
}
