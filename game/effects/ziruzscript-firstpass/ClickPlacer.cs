using VarurIzorov;

// Follows the pointer over the scene with a cursor object and drops the selected prefab where it
// points while the button is held, one at most every placeCooldown seconds; a key or the arrows
// change the selection, which the label shows.
public class ClickPlacer : MonoBehaviour
{
    const string NextKey = "space";
    const float SwitchDelay = 0.1f;

    public GameObject cursor;
    public RaycastHit lastHit;
    public GameObject[] prefabs;
    public GUIText label;
    public float placeCooldown;
    public float switchCooldown;
    public int selectedIndex;

    protected virtual float PlaceDelay
    {
        get {
            return 0.1f;
        }
    }

    protected virtual bool NextKeyPressed() { return Input.GetKeyDown(NextKey) || Input.GetKeyDown(KeyCode.UpArrow); }

    protected virtual string SelectionLabel() { return selectedIndex.ToString(); }

    protected virtual void Placed(GameObject instance) {}

    protected virtual void Start() { label.text = SelectionLabel(); }

    void Select(int index)
    {
        selectedIndex = index;
        label.text = SelectionLabel();
        switchCooldown = SwitchDelay;
    }

    void Update()
    {
        if (placeCooldown > 0)
            placeCooldown -= Time.deltaTime;
        if (switchCooldown > 0)
            switchCooldown -= Time.deltaTime;
        Ray ray = Camera.main.ScreenPointToRay(Input.mousePosition);
        if (Physics.Raycast(ray, out lastHit))
        {
            cursor.transform.position = lastHit.point;
            if (Input.GetMouseButton(0) && placeCooldown <= 0 && prefabs.Length > 0)
            {
                var instance = (GameObject)Instantiate(prefabs[selectedIndex], cursor.transform.position,
                                                       cursor.transform.rotation);
                placeCooldown = PlaceDelay;
                Placed(instance);
            }
        }
        if (prefabs.Length == 0)
            return;
        if (NextKeyPressed() && switchCooldown <= 0)
            Select(selectedIndex + 1 < prefabs.Length ? selectedIndex + 1 : 0);
        if (Input.GetKeyDown(KeyCode.DownArrow) && switchCooldown <= 0)
            Select(selectedIndex > 0 ? selectedIndex - 1 : prefabs.Length - 1);
    }
}
