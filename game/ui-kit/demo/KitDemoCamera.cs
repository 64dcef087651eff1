using VarurIzorov;

// The kit demo page's camera in a level that has none for the UI layer: made when the level wakes
// (so the level's description names no second camera), it draws the UI layer over the level's
// picture at one world unit a screen pixel, takes the UI manager's first camera slot, and stands
// where the page shows at the screen's lower left, its corner that many pixels in from the edges.
public class KitDemoCamera : MonoBehaviour
{
    public int uiLayer = 11;
    public float cameraDepth = 20;
    public KitDemoPanel page;
    public Vector2 pageCorner = new Vector2(8, 8);
    public float pageDistance = 10;

    Camera uiCamera;

    public Camera UICamera
    {
        get {
            return uiCamera;
        }
    }

    // Before the page and its controls start: they then measure themselves against this camera.
    public void Awake()
    {
        uiCamera = (Camera)gameObject.AddComponent(typeof(Camera));
        uiCamera.orthographic = true;
        uiCamera.clearFlags = CameraClearFlags.Depth;
        uiCamera.cullingMask = 1 << uiLayer;
        uiCamera.depth = cameraDepth;
        uiCamera.nearClipPlane = 0.1f;
        uiCamera.farClipPlane = 100;
        FitToScreen();
        if (UIManager.Exists)
            UIManager.Instance.ReplaceCamera(0, uiCamera);
    }

    // A player may learn its screen's size after the level has woken, and a window may change it:
    // what measured itself against the camera measures again.
    public void Update()
    {
        if (!FitToScreen() || page == null)
            return;
        foreach (Component component in page.GetComponentsInChildren(typeof(MonoBehaviour), true))
        {
            var dependent = component as ICameraDependent;
            if (dependent != null)
                dependent.UseCamera(uiCamera);
        }
    }

    bool FitToScreen()
    {
        float size = uiCamera.pixelHeight / 2.0f;
        if (!(size > 0) || page == null)
            return false;
        Vector3 place =
            page.transform.position + new Vector3(uiCamera.pixelWidth / 2.0f - pageCorner.x - KitDemoPanel.Width / 2,
                                                  size - pageCorner.y - KitDemoPanel.Height / 2, -pageDistance);
        if (uiCamera.orthographicSize == size && transform.position == place)
            return false;
        uiCamera.orthographicSize = size;
        transform.position = place;
        return true;
    }
}
