using VarurIzorov;

namespace Pathfinding
{
    // Changes the nodes inside a polygon placed in the scene: walkability, a penalty or a tag, once at
    // start and again after every scan, each time through a new update request.
    public class GraphUpdateArea : MonoBehaviour
    {
        public Vector3[] corners;
        public Vector3[] hullCorners;
        public bool useHull = true;
        public int penaltyDelta;
        public bool changeWalkability;
        public bool newWalkability;
        public bool updateAtStart = true;
        public bool updateAfterScan = true;
        public bool changeTag;
        public int newTag;
        public bool startUpdateDone;

        void OnEnable() { PathfindingEngine.afterScan += OnGraphsScanned; }

        void OnDisable() { PathfindingEngine.afterScan -= OnGraphsScanned; }

        void Start()
        {
            if (!startUpdateDone && updateAtStart)
                SubmitUpdate();
        }

        void OnGraphsScanned(PathfindingEngine engine)
        {
            if (updateAfterScan)
                SubmitUpdate();
        }

        public void SubmitUpdate()
        {
            if (!PathfindingEngine.HasInstance)
            {
                Debug.LogError("The graph update area " + name + " has no pathfinding engine to update");
                return;
            }
            startUpdateDone = true;
            // The flag first, so that the hull is made once, from the corners.
            var polygon = new GraphUpdatePolygon { useHull = useHull, corners = corners };
            var request = new GraphUpdateRequest(polygon.CornerBounds()) { shape = polygon,
                                                                           changeWalkability = changeWalkability,
                                                                           newWalkability = newWalkability,
                                                                           penaltyDelta = penaltyDelta,
                                                                           changeTag = changeTag,
                                                                           newTag = newTag };
            PathfindingEngine.instance.RequestGraphUpdate(request);
        }

        public void RefreshHull() { hullCorners = useHull ? PolygonMath.ConvexHull(corners) : null; }

        public void OnDrawGizmos() { DrawOutlines(false); }

        public void OnDrawGizmosSelected() { DrawOutlines(true); }

        // The polygon in green and, when the hull is used, the hull in red; both fainter unselected.
        void DrawOutlines(bool selected)
        {
            if (corners == null)
                return;
            float alpha = selected ? 1f : 0.5f;
            Gizmos.color = new Color(0f, 0.9f, 0f, alpha);
            DrawClosed(corners);
            if (!useHull)
                return;
            if (hullCorners == null)
                RefreshHull();
            if (hullCorners == null)
                return;
            Gizmos.color = new Color(0.9f, 0f, 0f, alpha);
            DrawClosed(hullCorners);
        }

        static void DrawClosed(Vector3[] points)
        {
            for (int i = 0; i < points.Length; i++)
                Gizmos.DrawLine(points[i], points[(i + 1) % points.Length]);
        }
    }
}
