namespace VarurIzorov
{
    // The points p with Dot(normal, p) + distance = 0; the positive side is where the sum is above 0.
    public struct Plane
    {
        Vector3 planeNormal;
        float planeDistance;

        // The distance comes from inNormal as given, not from the normalized normal.
        public Plane(Vector3 inNormal, Vector3 inPoint)
        {
            planeNormal = Vector3.Normalize(inNormal);
            planeDistance = -Vector3.Dot(inNormal, inPoint);
        }

        public Plane(Vector3 inNormal, float d)
        {
            planeNormal = Vector3.Normalize(inNormal);
            planeDistance = d;
        }

        public Plane(Vector3 a, Vector3 b, Vector3 c)
        {
            planeNormal = Vector3.Normalize(Vector3.Cross(b - a, c - a));
            planeDistance = -Vector3.Dot(planeNormal, a);
        }

        public Vector3 normal
        {
            get {
                return planeNormal;
            }
            set {
                planeNormal = value;
            }
        }
        public float distance
        {
            get {
                return planeDistance;
            }
            set {
                planeDistance = value;
            }
        }

        public void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) { this = new Plane(inNormal, inPoint); }

        public void Set3Points(Vector3 a, Vector3 b, Vector3 c) { this = new Plane(a, b, c); }

        public float GetDistanceToPoint(Vector3 inPt) { return Vector3.Dot(normal, inPt) + distance; }

        public bool GetSide(Vector3 inPt) { return Vector3.Dot(normal, inPt) + distance > 0F; }

        // A point exactly on the plane is on neither side.
        public bool SameSide(Vector3 inPt0, Vector3 inPt1)
        {
            float d0 = GetDistanceToPoint(inPt0);
            float d1 = GetDistanceToPoint(inPt1);
            return (d0 > 0F && d1 > 0F) || (d0 < 0F && d1 < 0F);
        }

        // enter is written in every case: 0 for a parallel ray, negative for a plane behind the origin.
        public bool Raycast(Ray ray, out float enter)
        {
            float vdot = Vector3.Dot(ray.direction, normal);
            float ndot = -Vector3.Dot(ray.origin, normal) - distance;
            if (Mathf.Approximately(vdot, 0F))
            {
                enter = 0F;
                return false;
            }
            enter = ndot / vdot;
            return enter > 0F;
        }
    }
}
