using VarurIzorov;

// Shows a named entry with its text each time the button on its object is pressed.
public class ManagedEntryStarterScript : MonoBehaviour
{
    public const string ButtonMethod = "Show";
    public const string NoManager = "No named entries in the scene for the entry starter.";

    public string entryName = "";
    public string text = "";
    INamedEntries manager;

    void Awake() { NotifyButtons.Hook(this, ButtonMethod); }

    void Start() { manager = NamedEntries.FindOrReport(NoManager); }

    void Show()
    {
        if (NamedEntries.IsLive(manager))
            manager.Spawn(entryName, text);
    }
}
