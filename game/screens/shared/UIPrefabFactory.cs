using VarurIzorov;
using Object = VarurIzorov.Object;

// The shared waiting panel that screens show while a server answer is on its way: made once, and
// shown in front of the current scene's UI camera.
public class UIPrefabFactory : MonoBehaviour
{
    const string ObjectName = "UI Prefabs";
    const string PanelPath = "UI/Waiting";

    static UIPrefabFactory instance;
    // The resources' panel, loaded on first use unless given.
    public static GameObject panelPrefab;
    static GameObject panelObject;

    public static UIPrefabFactory Instance
    {
        get {
            if (instance == null)
            {
                instance = FindObjectOfType(typeof(UIPrefabFactory)) as UIPrefabFactory;
                if (instance == null)
                {
                    var created = new GameObject();
                    created.AddComponent(typeof(UIPrefabFactory));
                    created.name = ObjectName;
                    instance = created.GetComponent(typeof(UIPrefabFactory)) as UIPrefabFactory;
                }
            }
            return instance;
        }
    }

    void Awake() { instance = this; }

    internal static GameObject Panel
    {
        get {
            return panelObject;
        }
    }

    public void CreatePanel(bool show)
    {
        if (panelObject == null)
        {
            if (panelPrefab == null)
                panelPrefab = Resources.Load(PanelPath, typeof(GameObject)) as GameObject;
            if (panelPrefab == null)
                return;
            panelObject = Instantiate(panelPrefab) as GameObject;
            if (panelObject == null)
                return;
            SceneSprites.ShowFirstFrames(panelObject);
        }
        Camera camera = KitUIManagerLink.FirstUICamera;
        if (show && camera != null)
        {
            panelObject.transform.parent = camera.transform;
            panelObject.transform.localRotation = Quaternion.identity;
            panelObject.transform.localPosition = Vector3.forward;
        }
        panelObject.SetActiveRecursively(show);
    }
}
