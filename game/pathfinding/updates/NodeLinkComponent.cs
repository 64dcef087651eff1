using VarurIzorov;

namespace Pathfinding
{
    // A scene link from this object's position to `endTransform`'s, added (or removed) after each scan;
    // its gizmo is an arc from start to end, red for a removal, green for an addition.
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

        public void OnDrawGizmos()
        {
            if (endTransform == null)
                return;
            Gizmos.color = removeLink ? Color.red : Color.green;
            DrawGizmoCurve(transform.position, endTransform.position);
        }

        const int kCurveSegments = 20;

        // A Bezier arc lifted by a tenth of its length, away from the link's side toward the sky; a
        // vertical link has no such side and draws straight.
        public void DrawGizmoCurve(Vector3 from, Vector3 to)
        {
            Vector3 dir = to - from;
            if (dir == Vector3.zero)
                return;
            Vector3 lift = Vector3.Cross(dir, Vector3.Cross(Vector3.up, dir)).normalized * dir.magnitude * 0.1f;
            Vector3 c1 = from + lift, c2 = to + lift;
            Vector3 previous = from;
            for (int i = 1; i <= kCurveSegments; i++)
            {
                Vector3 current = PathMath.CubicBezier(from, c1, c2, to, (float)i / kCurveSegments);
                Gizmos.DrawLine(previous, current);
                previous = current;
            }
        }
    }
}
