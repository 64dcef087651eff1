using VarurIzorov;

// The control points of a travelling tween's curve, its own copy.
public class TweenSpline
{
    public readonly Vector3[] points;

    public TweenSpline(Vector3[] controlPoints) { points = (Vector3[])controlPoints.Clone(); }

    public Vector3 PointAt(float t) { return TweenEngine.CurvePoint(points, t); }
}
