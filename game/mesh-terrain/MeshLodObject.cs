using VarurIzorov;

// One scenery object drawn by one of three renderers by its horizontal distance to the observer;
// it updates itself only when the controller starts it in mode 2.
public class MeshLodObject : MonoBehaviour
{
    public Renderer lod0Renderer;
    public Renderer lod1Renderer;
    public Renderer lod2Renderer;
    public Transform observer;
    public float updateInterval = 0.5f;
    public int updateMode;
    public Vector3 lastObserverPosition;
    public int lodState;
    public float cullDistance = 60f;
    public float lod1Distance = 20f;
    public float lod2Distance = 40f;

    public void StartSelfUpdatesA() { StartSelfUpdates("UpdateLod"); }

    public void StartSelfUpdatesB() { StartSelfUpdates("UpdateLodWithCull"); }

    void StartSelfUpdates(string routine)
    {
        if (updateMode != 2)
            return;
        if (observer == null && Camera.main != null)
            observer = Camera.main.transform;
        InvokeRepeating(routine, Random.Range(0f, updateInterval), updateInterval);
    }

    public void UpdateLod() { UpdateLod(false); }

    public void UpdateLodWithCull() { UpdateLod(true); }

    void UpdateLod(bool cut)
    {
        Vector3 position;
        if (!MeshLod.ObserverMoved(observer, ref lastObserverPosition, out position))
            return;
        lodState = MeshLod.Decide(MeshLod.HorizontalDistance(position, transform.position), lodState, lod0Renderer,
                                  lod1Renderer, lod2Renderer, lod1Distance, lod2Distance, cut, cullDistance);
    }
}
