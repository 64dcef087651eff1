using VarurIzorov;

// Restarts a named entry with its text and tint each time the button on its object is pressed.
public class ManagedEntryToggle : MonoBehaviour
{
    public const string ButtonMethod = "Restart";
    public const string NoManager = "No named entries in the scene for the entry trigger.";

    public string text = "";
    public string entryName = "";
    public Color tint = Color.white;
    INamedEntries manager;

    void Awake() { NotifyButtons.Hook(this, ButtonMethod); }

    void Start() { manager = NamedEntries.FindOrReport(NoManager); }

    // Without a manager, or once it is gone, a press does nothing.
    void Restart()
    {
        if (!NamedEntries.IsLive(manager))
            return;
        manager.Despawn(entryName);
        manager.Spawn(entryName, text, tint);
    }
}
