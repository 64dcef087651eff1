using VarurIzorov;

// Where the path drawing puts its lines: the engine's gizmo lines once the gizmo drawing installs
// its pen in TweenEngine.gizmoPen. Main thread only.
public interface ILinePen
{
    // The colour of the lines that follow.
    Color color { set; }

    void DrawLine(Vector3 from, Vector3 to);
}
