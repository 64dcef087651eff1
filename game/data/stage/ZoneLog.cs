using VarurIzorov;

// The log line of a stage zone's entry that acts, which tells how far the player has come.
public static class ZoneLog
{
    const string EnteredFormat = "{0} entered: {1}";

    public static void Entered(Component zone, Collider entering)
    {
        GameLog.Log(string.Format(EnteredFormat, zone.name, entering == null ? "" : entering.name));
    }
}
