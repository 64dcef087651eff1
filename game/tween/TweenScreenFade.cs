using System.Collections;
using VarurIzorov;

// The screen fade: one full-screen GUI texture, transparent until a fade launcher tints it.
public partial class TweenEngine
{
    public static GameObject fadeOverlay;

    // A screen-sized picture of one colour, for the overlay's one-time creation; at least one pixel,
    // so a player without a screen yet still gets a picture of the colour.
    public static Texture2D MakeScreenTexture(Color colour)
    {
        int width = System.Math.Max(1, Screen.width), height = System.Math.Max(1, Screen.height);
        var texture = new Texture2D(width, height, TextureFormat.ARGB32, false);
        var pixels = new Color[width * height];
        for (int i = 0; i < pixels.Length; ++i)
            pixels[i] = colour;
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }

    // Null, with nothing changed, while an overlay exists.
    public static GameObject CreateFadeOverlay(Texture2D texture, int depth)
    {
        if (fadeOverlay)
            return null;
        fadeOverlay = new GameObject("ScreenFadeOverlay");
        fadeOverlay.transform.position = new Vector3(0.5f, 0.5f, depth);
        var picture = (GUITexture)fadeOverlay.AddComponent("GUITexture");
        picture.texture = texture;
        picture.color = new Color(0.5f, 0.5f, 0.5f, 0f);
        return fadeOverlay;
    }

    public static GameObject CreateFadeOverlay(Texture2D texture)
    {
        return CreateFadeOverlay(texture, TweenDefaults.overlayDepth);
    }

    public static GameObject CreateFadeOverlay()
    {
        if (fadeOverlay)
            return null;
        return CreateFadeOverlay(MakeScreenTexture(Color.black), TweenDefaults.overlayDepth);
    }

    public static void SetFadeOverlayTexture(Texture2D texture)
    {
        if (fadeOverlay)
            fadeOverlay.GetComponent<GUITexture>().texture = texture;
    }

    public static void SetFadeOverlayDepth(int depth)
    {
        if (!fadeOverlay)
            return;
        Vector3 position = fadeOverlay.transform.position;
        fadeOverlay.transform.position = new Vector3(position.x, position.y, depth);
    }

    // The field keeps the object: once its destruction takes effect at the frame's end, it tests absent.
    public static void RemoveFadeOverlay()
    {
        if (fadeOverlay)
            Object.Destroy(fadeOverlay);
    }

    public static void FadeScreenGoal(Hashtable table)
    {
        if (FadeOverlayFor("FadeScreenGoal"))
            TintGoal(fadeOverlay, table);
    }

    public static void FadeScreenGoal(float amount, float duration)
    {
        FadeScreenGoal(ArgsFromPairs("amount", amount, "duration", duration));
    }

    public static void FadeScreenReturn(Hashtable table)
    {
        if (FadeOverlayFor("FadeScreenReturn"))
            TintReturn(fadeOverlay, table);
    }

    public static void FadeScreenReturn(float amount, float duration)
    {
        FadeScreenReturn(ArgsFromPairs("amount", amount, "duration", duration));
    }

    static bool FadeOverlayFor(string launcher)
    {
        if (fadeOverlay)
            return true;
        Debug.LogError(launcher + " needs the screen-fade overlay: call CreateFadeOverlay first");
        return false;
    }
}
