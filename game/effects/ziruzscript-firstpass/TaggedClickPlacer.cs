using VarurIzorov;

// The click placer of the showcase: it starts on the last prefab, names the selection in its label,
// places a little slower, switches by the arrows only, and lifts tall effects off the ground.
public class TaggedClickPlacer : ClickPlacer
{
    const string Separator = " - ";
    static readonly string[] TallTags = { "Tall Effect", "Column Effect", "Tower Effect" };
    const string LowTag = "Low Effect";

    public GameObject lastPlaced;

    protected override float PlaceDelay
    {
        get {
            return 0.15f;
        }
    }

    protected override bool NextKeyPressed() { return Input.GetKeyDown(KeyCode.UpArrow); }

    protected override string SelectionLabel() { return selectedIndex + Separator + prefabs[selectedIndex].name; }

    protected override void Start()
    {
        selectedIndex = prefabs.Length - 1;
        if (prefabs.Length > 0)
            base.Start();
    }

    protected override void Placed(GameObject instance)
    {
        lastPlaced = instance;
        if (System.Array.IndexOf(TallTags, instance.tag) >= 0)
            instance.transform.position += new Vector3(0, 1.5f, 0);
        if (instance.tag == LowTag)
            instance.transform.position += new Vector3(0, 0.5f, 0);
    }
}
