using VarurIzorov;

namespace Pathfinding
{
    // A scene link from this object's position to `endTransform`'s, added (or removed) after each scan.
    public class NodeLinkComponent : MonoBehaviour
    {
        public Transform endTransform;
        public float costScale = 1f;
        public bool oneWay;
        public bool removeLink;

        public virtual void ApplyLink()
        {
            PathfindingEngine engine = PathfindingEngine.instance;
            if (endTransform == null || engine == null)
                return;
            NavNode from = engine.FindNearestNode(transform.position).nearestNode;
            NavNode to = engine.FindNearestNode(endTransform.position).nearestNode;
            if (from == null || to == null)
                return;
            int linkCost = (int)System.Math.Round((double)(to.position - from.position).RoundedLength * costScale);
            if (removeLink)
            {
                from.Disconnect(to);
                if (!oneWay)
                    to.Disconnect(from);
            }
            else
            {
                from.Connect(to, linkCost);
                if (!oneWay)
                    to.Connect(from, linkCost);
            }
        }
    }
}
