using VarurIzorov;

namespace Pathfinding
{
    // One nearest-node query over a navigation mesh's triangles: scores the triangles it is shown and
    // keeps the best of all and the best the constraint accepts within the distance limit, by score
    // and then by node index, so the order they come in does not change the answer.
    struct NearestTriangleSearch
    {
        public const float kThousandthsSquaredPerSquareUnit = 1e6f;

        public readonly NavNode[] nodes;
        public readonly Int3[] vertices;
        public readonly Vector3 position;
        // The point on the mesh's grid of thousandths, from which distances are measured.
        public readonly Int3 q;
        public readonly Vector3 gridPoint;
        public readonly NodeConstraint constraint;
        public readonly float limit;
        public readonly bool accurate;
        public int best;
        public float bestDistance;
        public int bestSuitable;
        public float bestSuitableDistance;

        public NearestTriangleSearch(NavNode[] nodes, Int3[] vertices, Vector3 position, NodeConstraint constraint,
                                     float limit, bool accurate)
        {
            this.nodes = nodes;
            this.vertices = vertices;
            this.position = position;
            q = (Int3)position;
            gridPoint = (Vector3)q;
            this.constraint = constraint;
            this.limit = limit;
            this.accurate = accurate;
            best = -1;
            bestDistance = -1f;
            bestSuitable = -1;
            bestSuitableDistance = -1f;
        }

        public void ConsiderAll()
        {
            for (int i = 0; i < nodes.Length; i++)
                Consider(i);
        }

        // A score that is not a number never wins over another, but the first triangle shown is the
        // best until one scores lower, as in a pass from the first triangle on.
        public void Consider(int index)
        {
            var node = (TriangleNode)nodes[index];
            float d;
            float limitScore;
            if (accurate)
            {
                Vector3 p =
                    PolygonMath.NearestTrianglePoint((Vector3)vertices[node.cornerA], (Vector3)vertices[node.cornerB],
                                                     (Vector3)vertices[node.cornerC], position);
                d = (gridPoint - p).sqrMagnitude;
                limitScore = d;
            }
            else if (PolygonMath.TurnsClockwise(vertices[node.cornerA], vertices[node.cornerB], q) &&
                     PolygonMath.TurnsClockwise(vertices[node.cornerB], vertices[node.cornerC], q) &&
                     PolygonMath.TurnsClockwise(vertices[node.cornerC], vertices[node.cornerA], q))
            {
                d = NavNode.Abs(node.position.y - q.y);
                limitScore = d * d / kThousandthsSquaredPerSquareUnit;
            }
            else
            {
                d = (node.position - q).SquaredLength;
                limitScore = d / kThousandthsSquaredPerSquareUnit;
            }
            if (best < 0 || d < bestDistance || (d == bestDistance && index < best))
            {
                best = index;
                bestDistance = d;
            }
            if (limitScore < limit && constraint.Accepts(node) &&
                (bestSuitable < 0 || d < bestSuitableDistance || (d == bestSuitableDistance && index < bestSuitable)))
            {
                bestSuitable = index;
                bestSuitableDistance = d;
            }
        }

        // Whether triangles whose scores are all at least `lowest` (and limit scores at least
        // `lowestLimitScore`) could still change the answer.
        public bool CouldImprove(double lowest, double lowestLimitScore)
        {
            if (!(lowest > bestDistance))
                return true;
            return lowestLimitScore < limit && (bestSuitable < 0 || !(lowest > bestSuitableDistance));
        }
    }
}
