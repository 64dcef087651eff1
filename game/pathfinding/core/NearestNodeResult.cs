using VarurIzorov;

namespace Pathfinding
{
    // The answer of a nearest-node query: the nearest node, and the nearest one the constraint accepts.
    public class NearestNodeResult
    {
        public const int kDefaultDistanceWeight = 5;

        public NavNode nearestNode;
        public NavNode nearestSuitableNode;
        public int distanceWeight = kDefaultDistanceWeight;
        public Vector3 nearestPoint;
        public Vector3 nearestSuitablePoint;

        public NearestNodeResult() {}

        public NearestNodeResult(NavNode node)
        {
            nearestNode = node;
            nearestPoint = node != null ? node.worldPosition : Vector3.zero;
            nearestSuitablePoint = Vector3.zero;
        }

        public NearestNodeResult(NavNode node, int weight) : this(node) { distanceWeight = weight; }

        public void SetSuitable(NavNode node, Vector3 position)
        {
            nearestSuitableNode = node;
            nearestSuitablePoint = position;
        }

        public void UpdatePositions()
        {
            nearestPoint = nearestNode != null ? nearestNode.worldPosition : Vector3.zero;
            nearestSuitablePoint = nearestSuitableNode != null ? nearestSuitableNode.worldPosition : Vector3.zero;
        }

        public static implicit operator Vector3(NearestNodeResult result) { return result.nearestPoint; }

        public static implicit operator NavNode(NearestNodeResult result) { return result.nearestNode; }

        public static implicit operator NearestNodeResult(NavNode node) { return new NearestNodeResult(node); }
    }
}
