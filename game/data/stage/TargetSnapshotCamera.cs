using VarurIzorov;

// A spare camera that, on request, renders a small top-down picture of a target into its own
// texture; it stays switched off between captures.
public class TargetSnapshotCamera : MonoBehaviour
{
    public Camera snapshotCamera;
    public RenderTexture snapshotTexture;

    void Start()
    {
        snapshotTexture = new RenderTexture(32, 32, 24);
        snapshotTexture.Create();
        if (snapshotCamera == null)
            return;
        snapshotCamera.targetTexture = snapshotTexture;
        snapshotCamera.gameObject.active = false;
    }

    public void Capture(GameObject target) { RenderSnapshot(target); }

    public void RenderSnapshot(GameObject target)
    {
        if (snapshotCamera == null || target == null)
            return;
        GameObject holder = snapshotCamera.gameObject;
        holder.active = true;
        Vector3 at = target.transform.position;
        snapshotCamera.transform.position = at + new Vector3(0f, 10f, 0f);
        snapshotCamera.transform.LookAt(at);
        // The texture goes back on for every capture, so every target is pictured, not only the first.
        snapshotCamera.targetTexture = snapshotTexture;
        snapshotCamera.Render();
        RenderTexture.active = snapshotTexture;
        snapshotCamera.targetTexture = null;
        RenderTexture.active = null;
        holder.active = false;
    }
}
