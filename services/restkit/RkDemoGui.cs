using System.Collections.Generic;
using VarurIzorov;

// The base of quick on-screen demo menus: two columns of laid-out buttons, buttons in the screen's
// bottom corners, and buttons that switch between two captions.
public class RkDemoGui : MonoBehaviour
{
    public const int kWideScreenPixels = 960;
    public const float kLargeButtonHeight = 70;
    public const float kSmallButtonHeight = 30;

    public float columnWidth;
    public float buttonHeight;
    readonly Dictionary<string, bool> m_Toggles;

    public RkDemoGui() { m_Toggles = new Dictionary<string, bool>(); }

    public static bool IsWideScreen()
    {
        return Screen.width >= kWideScreenPixels || Screen.height >= kWideScreenPixels;
    }

    public void StartLeftColumn()
    {
        columnWidth = Screen.width / 2 - 15;
        buttonHeight = IsWideScreen() ? kLargeButtonHeight : kSmallButtonHeight;
        GUIStyle button = GUI.skin.button;
        button.margin = new RectOffset(0, 0, 10, 0);
        button.fixedHeight = buttonHeight;
        button.stretchWidth = true;
        button.wordWrap = false;
        GUILayout.BeginFixedArea(new Rect(10, 10, columnWidth, Screen.height));
        GUILayout.BeginColumnGroup();
    }

    public void FinishColumn() { FinishColumn(false); }

    public void FinishColumn(bool beginRightColumn)
    {
        GUILayout.EndColumnGroup();
        GUILayout.EndFixedArea();
        if (beginRightColumn)
            StartRightColumn();
    }

    public void StartRightColumn()
    {
        GUILayout.BeginFixedArea(new Rect(Screen.width - columnWidth - 10, 10, columnWidth, Screen.height));
        GUILayout.BeginColumnGroup();
    }

    public bool CornerButtonRight(string text, float width)
    {
        return CornerButton(text, Screen.width - width - 10, width);
    }

    public bool CornerButtonLeft(string text, float width) { return CornerButton(text, 10, width); }

    public bool CornerButtonCentre(string text, float width)
    {
        return CornerButton(text, Screen.width / 2 - width / 2, width);
    }

    bool CornerButton(string text, float x, float width)
    {
        return GUI.Button(new Rect(x, Screen.height - buttonHeight - 10, width, buttonHeight), text);
    }

    // A laid-out button showing the text in yellow while its state is on and the alternate text in
    // red while it is off; a press flips the state, which is returned.
    public bool SwitchButton(string text, string alternateText)
    {
        bool on = SwitchState(text);
        GUIStyle button = GUI.skin.button;
        GUI.color = on ? Color.yellow : Color.red;
        button.fontStyle = on ? FontStyle.Bold : FontStyle.Italic;
        if (GUILayout.Button(on ? text : alternateText))
        {
            on = !on;
            m_Toggles[text] = on;
        }
        GUI.color = Color.white;
        button.fontStyle = FontStyle.Normal;
        return on;
    }

    public bool SwitchState(string text)
    {
        bool on;
        if (!m_Toggles.TryGetValue(text, out on))
        {
            on = true;
            m_Toggles[text] = on;
        }
        return on;
    }
}
