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
}

public static class KitUIManagerLink
{
    static IKitUIManager current;

    // None when no UI manager exists (a destroyed one counts as none).
    public static IKitUIManager Current
    {
        get
        {
            var component = current as Object;
            if ((object)component != null && component == null)
                current = null;
            return current;
        }
        set { current = value; }
    }

    public static Camera FirstUICamera
    {
        get { return Current != null ? Current.FirstUICamera : null; }
    }
}
