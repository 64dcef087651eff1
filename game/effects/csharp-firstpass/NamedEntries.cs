using VarurIzorov;

// The scene's named text entries, each shown with a text (optionally tinted) and hidden again, as
// the effect behaviours reach them: their manager lives in the game's scripts, which the script
// assemblies compiled before them cannot name.
public interface INamedEntries
{
    void Spawn(string entryName, string text);
    void Spawn(string entryName, string text, Color color);
    void Despawn(string entryName);
}

public static class NamedEntries
{
    // The scene's first live behaviour that keeps named entries; null when there is none.
    public static INamedEntries Find()
    {
        foreach (Object found in Object.FindObjectsOfType(typeof(MonoBehaviour)))
        {
            var entries = found as INamedEntries;
            if (entries != null)
                return entries;
        }
        return null;
    }

    // The same, with the error given when there is none.
    public static INamedEntries FindOrReport(string missing)
    {
        INamedEntries entries = Find();
        if (entries == null)
            Debug.LogError(missing);
        return entries;
    }

    // Whether entries found earlier are still there: a manager goes with its object or scene.
    public static bool IsLive(INamedEntries entries)
    {
        if (entries == null)
            return false;
        var behaviour = entries as Object;
        return ReferenceEquals(behaviour, null) || behaviour != null;
    }
}
