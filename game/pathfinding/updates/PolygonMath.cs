using VarurIzorov;

namespace Pathfinding
{
    // Plane geometry in the horizontal XZ plane.
    public static class PolygonMath
    {
        // Twice the signed area of the triangle a, b, c.
        public static float TwiceArea(Vector3 a, Vector3 b, Vector3 c) { return (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z); }

        public static bool AreColinear(Vector3 a, Vector3 b, Vector3 c) { return Mathf.Approximately(TwiceArea(a, b, c), 0f); }
    }
}
