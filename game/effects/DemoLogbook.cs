using VarurIzorov;

// The harbour master's logbook: a small window below the title caption, laid out by GUILayout, in
// which the ship's name is typed on the on-screen keyboard and logged by the button; it is dragged
// by its title.
public class DemoLogbook : MonoBehaviour
{
    public static readonly Color kWindowColor = new Color(0.85f, 0.75f, 0.55f, 1);
    public static readonly Color kFieldColor = new Color(1, 0.97f, 0.9f, 1);
    public static readonly Color kButtonColor = new Color(0.35f, 0.25f, 0.15f, 1);
    const int kWindowId = 17;

    Rect m_WindowRect = new Rect(4, 48, 150, 60);
    string m_ShipName = "Brig";
    string m_Logged = "";

    public Rect windowRect
    {
        get {
            return m_WindowRect;
        }
    }
    public string shipName
    {
        get {
            return m_ShipName;
        }
    }
    // The name the button logged last; empty before.
    public string logged
    {
        get {
            return m_Logged;
        }
    }

    GUIStyle m_Window, m_Label, m_Field, m_Button;

    static Texture2D Solid(Color color)
    {
        var texture = new Texture2D(4, 4, TextureFormat.RGBA32, false);
        var pixels = new Color[16];
        for (int i = 0; i < pixels.Length; ++i)
            pixels[i] = color;
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }

    static GUIStyle Style(Color background, Color text)
    {
        var style = new GUIStyle();
        if (background.a > 0)
            style.normal.background = Solid(background);
        style.normal.textColor = text;
        style.padding = new RectOffset(3, 3, 2, 2);
        style.margin = new RectOffset(2, 2, 2, 2);
        style.clipping = TextClipping.Clip;
        return style;
    }

    void OnGUI()
    {
        if (m_Window == null)
        {
            m_Window = Style(kWindowColor, Color.black);
            m_Window.padding = new RectOffset(4, 4, 16, 4);
            // The title sits in the band the top padding leaves above the contents.
            m_Window.contentOffset = new Vector2(0, -14);
            m_Label = Style(new Color(0, 0, 0, 0), Color.black);
            m_Field = Style(kFieldColor, Color.black);
            m_Button = Style(kButtonColor, Color.white);
            m_Button.alignment = TextAnchor.MiddleCenter;
        }
        m_WindowRect = GUILayout.Window(kWindowId, m_WindowRect, DrawLogbook, "Logbook", m_Window);
    }

    void DrawLogbook(int id)
    {
        GUILayout.BeginRowGroup();
        GUILayout.Label("Ship", m_Label, GUILayout.FixedWidth(40));
        m_ShipName = GUILayout.TextField(m_ShipName, m_Field, GUILayout.FixedWidth(96));
        GUILayout.EndRowGroup();
        if (GUILayout.Button("Log", m_Button))
            m_Logged = m_ShipName;
        GUI.DragWindow(new Rect(0, 0, 10000, 16));
    }
}
