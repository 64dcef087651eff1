using VarurIzorov;

namespace Pathfinding
{
    // The region of a graph update: a polygon in the x-z plane, or its convex hull, which then holds
    // only points strictly inside its edges.
    public class GraphUpdatePolygon
    {
        Vector3[] cornerPoints;
        public Vector3[] hullCorners;
        bool hull;

        public Vector3[] corners
        {
            get {
                return cornerPoints;
            }
            set {
                cornerPoints = value;
                if (hull)
                    ComputeHull();
            }
        }

        public bool useHull
        {
            get {
                return hull;
            }
            set {
                bool changed = value && !hull;
                hull = value;
                if (changed)
                    ComputeHull();
            }
        }

        public void ComputeHull()
        {
            if (cornerPoints == null)
            {
                hullCorners = null;
                return;
            }
            hullCorners = PolygonMath.ConvexHull(cornerPoints);
            for (int i = 0; i < hullCorners.Length; i++)
                Debug.DrawLine(hullCorners[i], hullCorners[(i + 1) % hullCorners.Length], Color.green);
        }

        // The box of the raw corners, hull or not.
        public Bounds CornerBounds()
        {
            if (cornerPoints == null || cornerPoints.Length == 0)
                return new Bounds();
            Vector3 min = cornerPoints[0], max = cornerPoints[0];
            foreach (Vector3 p in cornerPoints)
            {
                min = Vector3.Min(min, p);
                max = Vector3.Max(max, p);
            }
            return new Bounds((min + max) * 0.5f, max - min);
        }

        public bool Encloses(Vector3 p)
        {
            if (!hull)
                return cornerPoints != null && PolygonMath.PointInside(cornerPoints, p);
            if (hullCorners == null || hullCorners.Length == 0)
                return false;
            for (int i = 0, j = hullCorners.Length - 1; i < hullCorners.Length; j = i++)
            {
                if (PolygonMath.RightOrOnLine(hullCorners[i], hullCorners[j], p))
                    return false;
            }
            return true;
        }

        public bool Encloses(NavNode node) { return Encloses(node.worldPosition); }
    }
}
