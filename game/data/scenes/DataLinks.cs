using System;
using VarurIzorov;
using Object = VarurIzorov.Object;

// What the game data shows through the UI root of the first UI camera, which the screens build
// above it.
public interface IUiRoot
{
    // The seconds until the notice has been shown.
    float QueueNotice(string text, float seconds, bool noDuplicate);
    void ShowItemAcquired(TolvarItemDef.ItemData item);
    void ShowFloatingText(Transform at, string text);
    void PlayPickupEffect(Transform from, Transform to);
}

// Where the game data reaches the layers built above it. Each is installed by the part that owns
// it when it wakes; until then the data goes without.
public static class DataLinks
{
    // The UI root of the first UI camera, or null when there is none.
    public static Func<IUiRoot> FindUiRoot;
    // Sends the currencies, characters and equipment to the game server.
    public static Action ReportUserState;
    // Logs what a play script's shot shows out of place, as its texts are checked.
    public static Action<string> CheckShownLayout;
    // Logs what a play script's shot shows of a battle that must have stopped.
    public static Action<string> CheckShownBattle;
    // What the items in the world need of the scene; null without one.
    public static IDropWorld Drops;

    public static IUiRoot UiRoot
    {
        get {
            return FindUiRoot == null ? null : FindUiRoot();
        }
    }

    // A destroyed component behind an interface counts as none, as the engine's test has it.
    public static bool Alive(object link)
    {
        var component = link as Object;
        return link != null && ((object)component == null || component != null);
    }
}
