using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    // Queries of a built navigation mesh: nearest node, containment, area updates and portal corridors.
    // They read the graph without locks and change nothing but what an update request changes.
    public partial class TriangleMeshGraph
    {
        const string kNoNodesError = "The navigation mesh has no nodes to search";

        public override NearestNodeResult FindNearest(Vector3 position, NodeConstraint constraint, NavNode hint)
        {
            return FindNearestOnMesh(this, nodes, position, constraint, hint, exactNearestSearch);
        }

        public override NearestNodeResult FindNearestThorough(Vector3 position, NodeConstraint constraint)
        {
            return FindNearestThoroughOnMesh(nodes, weldedVertices, position, constraint, exactNearestSearch);
        }

        // The caller's constraint takes no part: every node is suitable, however far.
        public static NearestNodeResult FindNearestOnMesh(ITriangleMeshGraph graph, NavNode[] nodes, Vector3 position,
                                                          NodeConstraint constraint, NavNode hint, bool accurate)
        {
            if (nodes == null || nodes.Length == 0)
            {
                Debug.LogError(kNoNodesError);
                return new NearestNodeResult();
            }
            return FindNearestTriangle(nodes, graph.vertices, position, NodeConstraint.AcceptAll, accurate);
        }

        public static NearestNodeResult FindNearestThoroughOnMesh(NavNode[] nodes, Int3[] vertices, Vector3 position,
                                                                  NodeConstraint constraint, bool accurate)
        {
            NearestNodeResult result = FindNearestTriangle(nodes, vertices, position, constraint, accurate);
            result.nearestNode = result.nearestSuitableNode;
            result.nearestPoint = result.nearestSuitablePoint;
            return result;
        }

        // Accurate mode scores the squared distance to the nearest point of each triangle; fast mode
        // scores a triangle under or over the point by its centre's height difference and any other by
        // its centre's squared distance, both in thousandths, so there the distance limit is scaled to
        // thousandths as well. The first of equal scores wins. A large mesh is searched through its
        // bounding-volume tree, a small one or a point off the number line in one pass over all
        // triangles; both answer alike.
        public static NearestNodeResult FindNearestTriangle(NavNode[] nodes, Int3[] vertices, Vector3 position,
                                                            NodeConstraint constraint, bool accurate)
        {
            float limit = float.PositiveInfinity;
            if (constraint.limitDistance && PathfindingEngine.HasInstance)
                limit = (float)((double)PathfindingEngine.instance.nearestSearchLimit *
                                PathfindingEngine.instance.nearestSearchLimit);
            if (nodes == null || nodes.Length == 0)
                return new NearestNodeResult();
            var search = new NearestTriangleSearch(nodes, vertices, position, constraint, limit, accurate);
            if (nodes.Length >= TriangleNearestIndex.kSmallestIndexed && IsFinite(position))
                TriangleNearestIndex.For(nodes, vertices).Search(ref search);
            else
                search.ConsiderAll();
            var best = (TriangleNode)nodes[search.best];
            var result = new NearestNodeResult(best);
            result.nearestPoint = NearestPointOnTriangle(best, vertices, position);
            if (search.bestSuitable >= 0)
            {
                var suitable = (TriangleNode)nodes[search.bestSuitable];
                result.SetSuitable(suitable, NearestPointOnTriangle(suitable, vertices, position));
            }
            return result;
        }

        static bool IsFinite(Vector3 p)
        {
            return !float.IsNaN(p.x) && !float.IsInfinity(p.x) && !float.IsNaN(p.y) && !float.IsInfinity(p.y) &&
                   !float.IsNaN(p.z) && !float.IsInfinity(p.z);
        }

        // Strict: a point on an edge is outside.
        public bool IsInsideTriangle(TriangleNode node, Vector3 p)
        {
            var a = (Vector3)weldedVertices[node.cornerA];
            var b = (Vector3)weldedVertices[node.cornerB];
            var c = (Vector3)weldedVertices[node.cornerC];
            return PolygonMath.TurnsClockwise(a, b, p) && PolygonMath.TurnsClockwise(b, c, p) &&
                   PolygonMath.TurnsClockwise(c, a, p);
        }

        // Inclusive: a point on an edge is inside.
        public static bool IsInsideTriangleInclusive(TriangleNode node, Vector3 p, Int3[] vertices)
        {
            var a = (Vector3)vertices[node.cornerA];
            var b = (Vector3)vertices[node.cornerB];
            var c = (Vector3)vertices[node.cornerC];
            return PolygonMath.ClockwiseOrFlat(a, b, p) && PolygonMath.ClockwiseOrFlat(b, c, p) &&
                   PolygonMath.ClockwiseOrFlat(c, a, p);
        }

        public static Vector3 NearestPointOnTriangle(TriangleNode node, Int3[] vertices, Vector3 p)
        {
            return PolygonMath.NearestTrianglePoint((Vector3)vertices[node.CornerIndex(0)],
                                                    (Vector3)vertices[node.CornerIndex(1)],
                                                    (Vector3)vertices[node.CornerIndex(2)], p);
        }

        public void ApplyAreaUpdate(GraphUpdateRequest request) { ApplyAreaUpdateOnMesh(request, this); }

        // Every triangle that the update's box touches in the x-z plane: a corner in the box, an edge
        // across its sides, or a box corner in the triangle. The box's height is ignored.
        public static void ApplyAreaUpdateOnMesh(GraphUpdateRequest request, ITriangleMeshGraph graph)
        {
            if (graph == null)
            {
                Debug.LogError("A navigation mesh update needs a graph");
                return;
            }
            NavNode[] nodes = ((NavGraph)graph).nodes;
            if (nodes == null || nodes.Length == 0)
            {
                Debug.LogError(kNoNodesError);
                return;
            }
            Rect r =
                Rect.MinMaxRect(request.bounds.min.x, request.bounds.min.z, request.bounds.max.x, request.bounds.max.z);
            var a = new Vector3(r.x, 0f, r.y);
            var b = new Vector3(r.x, 0f, r.y + r.height);
            var c = new Vector3(r.x + r.width, 0f, r.y);
            var d = new Vector3(r.x + r.width, 0f, r.y + r.height);
            Int3[] vertices = graph.vertices;
            foreach (NavNode entry in nodes)
            {
                var node = (TriangleNode)entry;
                if (TouchesBox(node, vertices, r, a, b, c, d))
                {
                    request.RecordNode(node);
                    request.ApplyToNode(node);
                }
            }
        }

        static bool TouchesBox(TriangleNode node, Int3[] vertices, Rect r, Vector3 a, Vector3 b, Vector3 c, Vector3 d)
        {
            int left = 0, right = 0, below = 0, above = 0;
            for (int k = 0; k < 3; k++)
            {
                var p = (Vector3)vertices[node.CornerArrayIndex(k)];
                if (r.Contains(new Vector2(p.x, p.z)))
                    return true;
                if (p.x < r.x)
                    left++;
                if (p.x > r.x + r.width)
                    right++;
                if (p.z < r.y)
                    below++;
                if (p.z > r.y + r.height)
                    above++;
            }
            if (left == 3 || right == 3 || below == 3 || above == 3)
                return false;
            for (int k = 0; k < 3; k++)
            {
                var from = (Vector3)vertices[node.CornerArrayIndex(k)];
                var to = (Vector3)vertices[node.CornerArrayIndex((k + 1) % 3)];
                if (PolygonMath.SegmentsCross(from, to, a, b) || PolygonMath.SegmentsCross(from, to, a, c) ||
                    PolygonMath.SegmentsCross(from, to, c, d) || PolygonMath.SegmentsCross(from, to, d, b))
                    return true;
            }
            return IsInsideTriangleInclusive(node, a, vertices) || IsInsideTriangleInclusive(node, b, vertices) ||
                   IsInsideTriangleInclusive(node, c, vertices) || IsInsideTriangleInclusive(node, d, vertices);
        }

        public void BuildPortalCorridor(NavNode[] path, int startIndex, int endIndex, List<Vector3> left,
                                        List<Vector3> right)
        {
            BuildPortalCorridorOnMesh(this, path, startIndex, endIndex, left, right);
        }

        public void AppendPortal(NavNode nodeA, NavNode nodeB, List<Vector3> left, List<Vector3> right) {}

        // The shared edge of each step; a corner shared with the previous portal keeps its side, and the
        // first portal takes its sides from the first node's corner order. Nodes that share no edge add
        // their centres to both sides.
        public static void BuildPortalCorridorOnMesh(ITriangleMeshGraph graph, NavNode[] path, int startIndex,
                                                     int endIndex, List<Vector3> left, List<Vector3> right)
        {
            if (graph == null)
            {
                Debug.LogError("A portal corridor needs a navigation mesh");
                return;
            }
            Int3[] vertices = graph.vertices;
            int lastA = -1, lastB = -1;
            for (int i = startIndex; i < endIndex; i++)
            {
                var nodeA = (TriangleNode)path[i];
                var nodeB = (TriangleNode)path[i + 1];
                int first = -1, second = -1;
                bool found = false;
                for (int j = 0; j < 3; j++)
                {
                    int corner = nodeA.CornerIndex(j);
                    for (int k = 0; k < 3; k++)
                    {
                        if (corner != nodeB.CornerIndex(k))
                            continue;
                        if (found)
                        {
                            second = corner;
                            break;
                        }
                        first = corner;
                        found = true;
                    }
                }
                if (first == -1 || second == -1)
                {
                    left.Add(nodeA.worldPosition);
                    right.Add(nodeA.worldPosition);
                    left.Add(nodeB.worldPosition);
                    right.Add(nodeB.worldPosition);
                    lastA = first;
                    lastB = second;
                    continue;
                }
                bool swapped = first != lastA && (first == lastB || second == lastA);
                left.Add((Vector3)vertices[swapped ? second : first]);
                right.Add((Vector3)vertices[swapped ? first : second]);
                lastA = swapped ? second : first;
                lastB = swapped ? first : second;
            }
        }
    }
}
