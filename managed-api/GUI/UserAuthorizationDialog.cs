using VarurIzorov;

// The dialog that asks the user to allow a pending authorization request: a small centred window
// with a warning icon, a message and three buttons (deny, always allow, allow), drawn in a skin of
// its own made from built-in textures so that it looks the same whatever skin the game uses. The
// engine adds it to the request's game object and runs its GUI before every other script's; a
// reply destroys that object.
public class UserAuthorizationDialog : MonoBehaviour
{
    const int kWidth = 385, kHeight = 155;
    const string kTitle = "Authorization Request";
    static readonly string kMessage = "This content would like to use your\ncamera and microphone.";
    const string kDeny = "Deny", kAlwaysAllow = "Always Allow", kAllow = "Allow";
    static readonly Color kText = new Color(0.9f, 0.9f, 0.9f, 1f);

    public Texture2D dialogIcon;
    public Rect windowRect;

    void Start()
    {
        dialogIcon = Resources.GetBuiltinResource(typeof(Texture2D), "WarningSign.psd") as Texture2D;
        if (Screen.width < kWidth || Screen.height < kHeight)
        {
            Debug.LogError("The screen is too small to show the authorization dialog; the request is denied.");
            Application.ReplyToUserAuthorizationRequest(false, false);
        }
        windowRect = new Rect(Screen.width / 2 - 192, Screen.height / 2 - 77, kWidth, kHeight);
    }

    static Texture2D Builtin(string name) { return Resources.GetBuiltinResource(typeof(Texture2D), name) as Texture2D; }

    GUISkin m_Skin;

    // The dialog's skin, made once: a new skin on every pass would leave one engine object behind
    // per event until unused assets are unloaded.
    GUISkin DialogSkin()
    {
        if (m_Skin != null)
            return m_Skin;
        GUISkin skin = (GUISkin)ScriptableObject.CreateInstance(typeof(GUISkin));

        skin.box.normal.background = Builtin("GameSkin/box.png");
        skin.box.normal.textColor = kText;
        skin.box.padding = new RectOffset(6, 6, 4, 4);
        skin.box.border = new RectOffset(6, 6, 6, 6);
        skin.box.margin = new RectOffset(4, 4, 4, 4);

        skin.button.normal.background = Builtin("GameSkin/button.png");
        skin.button.normal.textColor = kText;
        skin.button.hover.background = Builtin("GameSkin/button hover.png");
        skin.button.hover.textColor = Color.white;
        skin.button.active.background = Builtin("GameSkin/button active.png");
        skin.button.active.textColor = kText;
        skin.button.border = new RectOffset(6, 6, 6, 6);
        skin.button.padding = new RectOffset(8, 8, 4, 4);
        skin.button.margin = new RectOffset(4, 4, 4, 4);

        skin.label.normal.textColor = kText;
        skin.label.padding = new RectOffset(6, 6, 4, 4);
        skin.label.margin = new RectOffset(4, 4, 4, 4);
        skin.label.alignment = TextAnchor.UpperLeft;

        skin.window.normal.background = Builtin("GameSkin/window.png");
        skin.window.normal.textColor = Color.white;
        skin.window.border = new RectOffset(8, 8, 18, 8);
        skin.window.padding = new RectOffset(8, 8, 20, 5);
        skin.window.alignment = TextAnchor.UpperCenter;
        skin.window.contentOffset = new Vector2(0, -18);
        m_Skin = skin;
        return skin;
    }

    void OnDestroy()
    {
        if (m_Skin != null)
            Object.Destroy(m_Skin);
    }

    void OnGUI()
    {
        GUISkin kept = GUI.skin;
        GUI.skin = DialogSkin();
        windowRect = GUI.Window(0, windowRect, DoWindow, kTitle);
        GUI.skin = kept;
    }

    void DoWindow(int windowID)
    {
        GUILayout.ReserveFlexibleSpace();
        GUI.backgroundColor = new Color(0.9f, 0.9f, 0.9f, 0.7f);
        GUILayout.BeginRowGroup(GUI.skin.box);
        GUILayout.ReserveFlexibleSpace();
        GUILayout.BeginColumnGroup();
        GUILayout.ReserveFlexibleSpace();
        GUILayout.Label(dialogIcon);
        GUILayout.ReserveFlexibleSpace();
        GUILayout.EndColumnGroup();
        GUILayout.ReserveFlexibleSpace();
        GUILayout.BeginColumnGroup();
        GUILayout.ReserveFlexibleSpace();
        GUILayout.Label(kMessage);
        GUILayout.ReserveFlexibleSpace();
        GUILayout.EndColumnGroup();
        GUILayout.ReserveFlexibleSpace();
        GUILayout.EndRowGroup();
        GUILayout.ReserveFlexibleSpace();
        GUI.backgroundColor = Color.white;

        GUILayout.BeginRowGroup();
        if (GUILayout.Button(kDeny))
            Application.ReplyToUserAuthorizationRequest(false, false);
        GUILayout.ReserveFlexibleSpace();
        if (GUILayout.Button(kAlwaysAllow))
            Application.ReplyToUserAuthorizationRequest(true, true);
        GUILayout.ReserveSpace(5);
        if (GUILayout.Button(kAllow))
            Application.ReplyToUserAuthorizationRequest(true, false);
        GUILayout.EndRowGroup();
        GUILayout.ReserveFlexibleSpace();
    }
}
