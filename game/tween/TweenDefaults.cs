using VarurIzorov;

// The values a tween takes where its argument table leaves a setting out. Set once, never written.
public static class TweenDefaults
{
    public static readonly float duration = 1.0f;
    public static readonly float delay = 0f;
    public static readonly ColorSlot colorSlot = (ColorSlot)0;
    public static readonly CurveKind curve = CurveKind.Linear;
    public static readonly bool useLocal = false;
    public static readonly Space space = Space.Self;
    public static readonly Color drawColor = new Color(1f, 1f, 1f, 1f);
    public static readonly float chaseTimeScale = 0.05f;
    // A chase without a duration smooths as one of duration 1 does.
    public static readonly float chaseTime = 1.0f * chaseTimeScale;
    public static readonly int overlayDepth = 999999;
    public static readonly float leadFraction = 0.05f;
    public static readonly bool useRealTime = false;
    public static readonly Vector3 upVector = new Vector3(0f, 1f, 0f);
}
