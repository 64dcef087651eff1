using System;
using VarurIzorov;

// Paths run along a uniform Catmull-Rom curve through their points: the list gains one control
// point at each end, and a fraction 0 to 1 of the whole curve gives a point on it.
public partial class TweenEngine
{
    const int kSamplesPerPoint = 20;

    // Each end is extended by reflecting its neighbour; a path whose ends meet closes smoothly.
    // A path of n >= 2 points gives n + 2 control points.
    public static Vector3[] MakeControlPoints(Vector3[] path)
    {
        int n = path.Length;
        var v = new Vector3[n + 2];
        Array.Copy(path, 0, v, 1, n);
        v[0] = v[1] + (v[1] - v[2]);
        v[n + 1] = v[n] + (v[n] - v[n - 1]);
        if (v[1] == v[n])
        {
            v[0] = v[n - 1];
            v[n + 1] = v[2];
        }
        return v;
    }

    // The fraction is spread evenly over the sections, whatever their lengths; beyond 1 the last
    // section extrapolates, below 0 the first.
    public static Vector3 CurvePoint(Vector3[] controlPoints, float t)
    {
        int sections = controlPoints.Length - 3;
        int i = Math.Max(0, Math.Min(Mathf.FloorToInt(t * sections), sections - 1));
        float u = t * sections - i;
        Vector3 a = controlPoints[i], b = controlPoints[i + 1], d = controlPoints[i + 2], e = controlPoints[i + 3];
        return 0.5f * ((-a + 3f * b - 3f * d + e) * (u * u * u) + (2f * a - 5f * b + 4f * d - e) * (u * u) +
                       (-a + d) * u + 2f * b);
    }

    // Calls segment(from, to) for the n × 20 sampled segments of the curve through the path; a path
    // of fewer than two points has no curve.
    static void WalkCurve(Vector3[] path, Action<Vector3, Vector3> segment)
    {
        if (path.Length < 2)
            return;
        Vector3[] c = MakeControlPoints(path);
        Vector3 previous = CurvePoint(c, 0f);
        int steps = kSamplesPerPoint * path.Length;
        for (int i = 1; i <= steps; ++i)
        {
            Vector3 current = CurvePoint(c, (float)i / steps);
            segment(previous, current);
            previous = current;
        }
    }

    public static float MeasurePath(Vector3[] path)
    {
        float length = 0f;
        WalkCurve(path, (from, to) => length += Vector3.Distance(from, to));
        return length;
    }

    public static float MeasurePath(Transform[] path) { return MeasurePath(PositionsOf(path)); }

    // A single point is its own curve; an empty path places at the origin.
    public static Vector3 PointOnPath(Vector3[] path, float fraction)
    {
        if (path.Length < 2)
            return path.Length == 1 ? path[0] : Vector3.zero;
        return CurvePoint(MakeControlPoints(path), fraction);
    }

    public static Vector3 PointOnPath(Transform[] path, float fraction)
    {
        return PointOnPath(PositionsOf(path), fraction);
    }

    public static void PlaceOnPath(Transform target, Vector3[] path, float fraction)
    {
        target.position = PointOnPath(path, fraction);
    }

    public static void PlaceOnPath(Transform target, Transform[] path, float fraction)
    {
        target.position = PointOnPath(path, fraction);
    }

    public static void PlaceOnPath(GameObject target, Vector3[] path, float fraction)
    {
        PlaceOnPath(target.transform, path, fraction);
    }

    public static void PlaceOnPath(GameObject target, Transform[] path, float fraction)
    {
        PlaceOnPath(target.transform, path, fraction);
    }

    static Vector3[] PositionsOf(Transform[] transforms)
    {
        var positions = new Vector3[transforms.Length];
        for (int i = 0; i < transforms.Length; ++i)
            positions[i] = transforms[i].position;
        return positions;
    }
}
