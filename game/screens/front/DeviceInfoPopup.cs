using VarurIzorov;

// A modal popup that shows the device identifier the player's account goes by, with a short
// explanation, so that the player can read it out; a tap on the popup closes it. Whoever opens it
// puts the shared blocker behind it; it takes the blocker away itself.
public class DeviceInfoPopup : MonoBehaviour
{
    const string HeadingKey = "account_device";
    const string FirstKey = "device_info_1";
    const string SecondKey = "device_info_2";
    const string ThirdKey = "device_info_3";
    const string NoteKey = "device_info_note";
    const string HeadingPrefix = "[#FFD800]";
    const string HeadingSuffix = "[#FFFFFF]";
    const string Closing = ".";
    const string Separator = "\n\n";
    const string IdLabel = "ID: ";

    public SpriteText headingText;
    public SpriteText bodyText;
    public SpriteText noteText;
    public SpriteText deviceIdText;

    // The packed window at that path in front of the first UI camera, modal: the screen under it
    // takes no taps until it closes.
    public static void Open(string path)
    {
        var prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        if (prefab == null || camera == null)
            return;
        var window = (GameObject)Instantiate(prefab);
        window.transform.parent = camera.transform;
        window.transform.localRotation = Quaternion.identity;
        window.transform.localPosition = Vector3.forward * 2.0f;
        UIRootController.SetModalBlocker(window.transform, true);
    }

    void Start()
    {
        headingText.Text = HeadingPrefix + GameState.GetText(HeadingKey) + HeadingSuffix;
        bodyText.Text = GameState.GetText(FirstKey) + Closing;
        bodyText.Text =
            bodyText.Text + Separator + GameState.GetText(SecondKey) + Separator + GameState.GetText(ThirdKey);
        noteText.Text = GameState.GetText(NoteKey);
        deviceIdText.Text = IdLabel + (GameState.GetDeviceId() ?? "");
        if (UIManager.Exists)
            UIManager.Instance.AddObjectListener(transform, OnObjectTapped);
    }

    public void OnObjectTapped(Transform touched)
    {
        if (this != null && touched == transform)
            Close();
    }

    public void Close()
    {
        UIRootController.SetModalBlocker(transform, false);
        if (UIManager.Exists)
            UIManager.Instance.RemoveObjectListener(transform);
        Destroy(gameObject);
    }
}
