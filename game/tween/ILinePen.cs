using VarurIzorov;

// Where the path drawing puts its lines: the engine's gizmo lines (GizmoLinePen) unless another pen
// is installed in TweenEngine.gizmoPen. Main thread only.
public interface ILinePen
{
    // The colour of the lines that follow.
    Color color { set; }

    void DrawLine(Vector3 from, Vector3 to);
}

// The engine's gizmo lines, which the player accepts and does not draw.
public class GizmoLinePen : ILinePen
{
    public Color color
    {
        set {
            Gizmos.color = value;
        }
    }

    public void DrawLine(Vector3 from, Vector3 to) { Gizmos.DrawLine(from, to); }
}
