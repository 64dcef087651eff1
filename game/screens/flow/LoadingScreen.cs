using VarurIzorov;

// The loading screen in front of the UI camera: the title and tip, and the progress of the scene
// load it covers. It outlives the scene change, attaches to the next scene's UI camera as soon as
// there is one, and goes when the load is done.
public class LoadingScreen : MonoBehaviour
{
    const float Distance = 2.0f;
    const string Shown = "The loading screen shows";

    public SpriteRoot progressSprite;
    public SpriteText messageText;
    public AsyncOperation operation;
    public Transform cameraTransform;

    void Awake()
    {
        DontDestroyOnLoad(this);
        DontDestroyOnLoad(gameObject);
        SceneSprites.ShowFirstFrames(gameObject);
        gameObject.SetActiveRecursively(false);
    }

    public void Show(string text)
    {
        Attach();
        SetProgress(0);
        if (messageText != null)
            messageText.Text = text;
        gameObject.SetActiveRecursively(true);
        GameLog.Log(Shown);
    }

    public AsyncOperation Operation
    {
        set {
            operation = value;
        }
    }

    // Placed before the camera, then let go, so that it does not die with the camera's scene.
    void Attach()
    {
        Camera camera = KitUIManagerLink.FirstUICamera;
        if (camera == null)
            return;
        cameraTransform = camera.transform;
        transform.parent = cameraTransform;
        transform.localRotation = Quaternion.identity;
        transform.localPosition = Vector3.forward * Distance;
        transform.parent = null;
    }

    void SetProgress(float progress)
    {
        if (progressSprite == null)
            return;
        progressSprite.Uncut();
        progressSprite.CutRight(Mathf.Clamp01(progress));
    }

    void Update()
    {
        if (operation == null)
            return;
        if (cameraTransform == null && KitUIManagerLink.FirstUICamera != null)
            Attach();
        SetProgress(operation.progress);
        if (operation.isDone)
            Close();
    }

    public void Close()
    {
        gameObject.SetActiveRecursively(false);
        Destroy(gameObject);
    }
}
