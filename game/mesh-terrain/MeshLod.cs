using VarurIzorov;

// The choice of one of three renderers by horizontal distance (x and z only), shared by the objects
// that switch themselves and the controller that switches them all.
public static class MeshLod
{
    // Whether the observer is there and has moved since the last decision, which then takes its new
    // position; an observer destroyed since is passed over.
    public static bool ObserverMoved(Transform observer, ref Vector3 lastPosition, out Vector3 position)
    {
        position = observer != null ? observer.position : lastPosition;
        if (observer == null || position == lastPosition)
            return false;
        lastPosition = position;
        return true;
    }

    // The distance from the observer to the point with the point lifted to the observer's height.
    public static float HorizontalDistance(Vector3 observer, Vector3 point)
    {
        return Vector3.Distance(observer, new Vector3(point.x, observer.y, point.z));
    }

    // Renderer 0 below lod1, 1 up to lod2, 2 from there on (states 1, 2, 3); with a cut-off, nothing
    // (state 0) beyond it. Renderers are touched only when the state changes; destroyed ones are passed
    // over.
    public static int Decide(float distance, int state, Renderer lod0, Renderer lod1, Renderer lod2, float lod1Distance,
                             float lod2Distance, bool cut, float cullDistance)
    {
        if (cut && distance > cullDistance)
        {
            if (state != 0)
            {
                Show(lod0, false);
                Show(lod1, false);
                Show(lod2, false);
            }
            return 0;
        }
        if (distance < lod1Distance)
        {
            if (state == 1)
                return 1;
            Show(lod1, false);
            Show(lod2, false);
            Show(lod0, true);
            return 1;
        }
        if (distance < lod2Distance)
        {
            if (state == 2)
                return 2;
            Show(lod2, false);
            Show(lod0, false);
            Show(lod1, true);
            return 2;
        }
        if (state == 3)
            return 3;
        Show(lod1, false);
        Show(lod0, false);
        Show(lod2, true);
        return 3;
    }

    static void Show(Renderer renderer, bool shown)
    {
        if (renderer != null)
            renderer.enabled = shown;
    }
}
