using VarurIzorov;

// The demo's immediate-mode panel in the top right corner: a dark box that names the pier's spinner
// and a button that stops and restarts it, drawn with styles of its own over the built-in skin.
public class DemoPanel : MonoBehaviour
{
    // The panel and its button on the screen, in GUI coordinates (from the top left).
    public static Rect PanelRect() { return new Rect(Camera.GetScreenWidth() - 60, 4, 56, 40); }
    public static Rect ButtonRect() { return new Rect(Camera.GetScreenWidth() - 56, 24, 48, 16); }
    public static readonly Color kPanelColor = new Color(0.1f, 0.15f, 0.2f, 1);
    public static readonly Color kButtonColor = new Color(0.75f, 0.3f, 0.2f, 1);
    public static readonly Color kButtonHoverColor = new Color(0.85f, 0.45f, 0.3f, 1);
    public static readonly Color kButtonActiveColor = new Color(0.5f, 0.15f, 0.1f, 1);

    UpSpinner m_Spinner;
    GUIStyle m_Box;
    GUIStyle m_Button;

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

    void Start()
    {
        GameObject pier = GameObject.Find("Pier");
        if (pier != null)
            m_Spinner = pier.GetComponent<UpSpinner>();
    }

    void OnGUI()
    {
        if (m_Box == null)
        {
            m_Box = new GUIStyle();
            m_Box.normal.background = Solid(kPanelColor);
            m_Box.normal.textColor = Color.white;
            m_Box.padding = new RectOffset(4, 4, 2, 2);
            m_Box.clipping = TextClipping.Clip;
            m_Button = new GUIStyle();
            m_Button.normal.background = Solid(kButtonColor);
            m_Button.hover.background = Solid(kButtonHoverColor);
            m_Button.active.background = Solid(kButtonActiveColor);
            m_Button.normal.textColor = m_Button.hover.textColor = m_Button.active.textColor = Color.white;
            m_Button.alignment = TextAnchor.MiddleCenter;
            m_Button.clipping = TextClipping.Clip;
        }
        GUI.Box(PanelRect(), "Pier", m_Box);
        if (m_Spinner == null)
            return;
        if (GUI.Button(ButtonRect(), m_Spinner.enabled ? "Stop" : "Spin", m_Button))
            m_Spinner.enabled = !m_Spinner.enabled;
    }
}
