using VarurIzorov;

// What the kit asks of the UI manager, which is built above the kit: the manager installs itself
// here when it wakes. Until then (and in scenes without one) the kit goes without.
public interface IKitUIManager
{
    // The camera of the first camera slot, or none when there is no slot.
    Camera FirstUICamera { get; }
    // What a text without a font of its own shows in.
    TextAsset DefaultFont { get; }
    Material DefaultFontMaterial { get; }
    // Wakes the manager now, when the kit finds it before the engine has; a no-op once awake.
    void Awake();
}

public static class KitUIManagerLink
{
    static IKitUIManager current;
    static int searchedFrame = -1;

    // None when no UI manager exists (a destroyed one counts as none). A manager of the scene that
    // has not woken yet is found and woken, so that what wakes before it in a level (its texts, a
    // caption another script sets in its Awake) still takes its font and camera.
    public static IKitUIManager Current
    {
        get {
            var component = current as Object;
            if ((object)component != null && component == null)
                current = null;
            // Every text and sprite asks as it wakes: without a manager, one search a frame, as the
            // manager's own lookup does, keeps a screen's set-up from growing with the square of it.
            if (current == null && searchedFrame != Time.frameCount)
            {
                searchedFrame = Time.frameCount;
                current = WakeOneOfTheScene();
            }
            return current;
        }
        set {
            current = value;
        }
    }

    public static Camera FirstUICamera
    {
        get {
            return Current != null ? Current.FirstUICamera : null;
        }
    }

    // Set by the manager's class when a manager is first made; the search wakes the one it finds.
    public static System.Func<IKitUIManager> FindUnwoken;

    static IKitUIManager WakeOneOfTheScene()
    {
        IKitUIManager manager = FindUnwoken != null ? FindUnwoken() : null;
        // Waking installs it (or the manager that woke first).
        return current != null ? current : manager;
    }
}
