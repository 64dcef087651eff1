using VarurIzorov;

// Drawing of paths: the straight segments between their points, or the smooth curve through them
// sampled 20 times per point. In "gizmo" mode the lines go to the gizmo pen (the engine's gizmos
// unless another is installed), nothing without one; in "handle" mode, an editor facility the
// running game lacks, each segment logs an error; any other mode draws nothing.
public partial class TweenEngine
{
    public static ILinePen gizmoPen = new GizmoLinePen();

    const string kGizmoMode = "gizmo";
    const string kHandleMode = "handle";

    static void StartDrawing(Color colour, string mode)
    {
        if (mode == kGizmoMode && gizmoPen != null)
            gizmoPen.color = colour;
    }

    static void DrawSegment(Vector3 from, Vector3 to, string mode)
    {
        if (mode == kGizmoMode)
        {
            if (gizmoPen != null)
                gizmoPen.DrawLine(from, to);
        }
        else if (mode == kHandleMode)
            Debug.LogError("Handles draw only in the editor: the segment " + from + " to " + to + " is not drawn");
    }

    public static void DrawSegments(Vector3[] points, Color colour, string mode)
    {
        if (points.Length == 0)
            return;
        StartDrawing(colour, mode);
        for (int i = 0; i < points.Length - 1; ++i)
            DrawSegment(points[i], points[i + 1], mode);
    }

    // A path of fewer than two points has no curve to draw.
    public static void DrawCurve(Vector3[] path, Color colour, string mode)
    {
        if (path.Length < 2)
            return;
        StartDrawing(colour, mode);
        WalkCurve(path, (previous, current) => DrawSegment(current, previous, mode));
    }

    public static void DrawPointLine(Vector3[] points) { DrawSegments(points, TweenDefaults.drawColor, kGizmoMode); }
    public static void DrawPointLine(Vector3[] points, Color colour) { DrawSegments(points, colour, kGizmoMode); }
    public static void DrawPointLine(Transform[] points) { DrawPointLine(PositionsOf(points)); }
    public static void DrawPointLine(Transform[] points, Color colour) { DrawPointLine(PositionsOf(points), colour); }

    public static void DrawPointLineAsGizmo(Vector3[] points) { DrawPointLine(points); }
    public static void DrawPointLineAsGizmo(Vector3[] points, Color colour) { DrawPointLine(points, colour); }
    public static void DrawPointLineAsGizmo(Transform[] points) { DrawPointLine(points); }
    public static void DrawPointLineAsGizmo(Transform[] points, Color colour) { DrawPointLine(points, colour); }

    public static void DrawPointLineAsHandle(Vector3[] points)
    {
        DrawSegments(points, TweenDefaults.drawColor, kHandleMode);
    }
    public static void DrawPointLineAsHandle(Vector3[] points, Color colour)
    {
        DrawSegments(points, colour, kHandleMode);
    }
    public static void DrawPointLineAsHandle(Transform[] points) { DrawPointLineAsHandle(PositionsOf(points)); }
    public static void DrawPointLineAsHandle(Transform[] points, Color colour)
    {
        DrawPointLineAsHandle(PositionsOf(points), colour);
    }

    public static void DrawPathCurve(Vector3[] path) { DrawCurve(path, TweenDefaults.drawColor, kGizmoMode); }
    public static void DrawPathCurve(Vector3[] path, Color colour) { DrawCurve(path, colour, kGizmoMode); }
    public static void DrawPathCurve(Transform[] path) { DrawPathCurve(PositionsOf(path)); }
    public static void DrawPathCurve(Transform[] path, Color colour) { DrawPathCurve(PositionsOf(path), colour); }

    public static void DrawPathCurveAsGizmo(Vector3[] path) { DrawPathCurve(path); }
    public static void DrawPathCurveAsGizmo(Vector3[] path, Color colour) { DrawPathCurve(path, colour); }
    public static void DrawPathCurveAsGizmo(Transform[] path) { DrawPathCurve(path); }
    public static void DrawPathCurveAsGizmo(Transform[] path, Color colour) { DrawPathCurve(path, colour); }

    public static void DrawPathCurveAsHandle(Vector3[] path) { DrawCurve(path, TweenDefaults.drawColor, kHandleMode); }
    public static void DrawPathCurveAsHandle(Vector3[] path, Color colour) { DrawCurve(path, colour, kHandleMode); }
    public static void DrawPathCurveAsHandle(Transform[] path) { DrawPathCurveAsHandle(PositionsOf(path)); }
    public static void DrawPathCurveAsHandle(Transform[] path, Color colour)
    {
        DrawPathCurveAsHandle(PositionsOf(path), colour);
    }
}
