using VarurIzorov;

// Shows a named entry with its text at start; Show and Hide show and hide it again when sent.
public class ManagedEntryRelay : MonoBehaviour
{
    public string entryName = "";
    public string text = "";
    INamedEntries manager;

    void Start()
    {
        manager = NamedEntries.FindOrReport(ManagedEntryToggle.NoManager);
        Show();
    }

    public void Show()
    {
        if (NamedEntries.IsLive(manager))
            manager.Spawn(entryName, text);
    }

    public void Hide()
    {
        if (NamedEntries.IsLive(manager))
            manager.Despawn(entryName);
    }
}
