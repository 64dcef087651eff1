using VarurIzorov;

// The chat button of a screen: the screen keeps a chat window of its own, made closed when the
// screen starts so that lines reach it while it is closed, and standing beside the screen rather
// than under it, so that showing the screen again does not open it. The window's balloon stands
// beside the screen too, at the screen's balloon spot. The button opens the window; the screen
// going away closes or destroys both.
public class ChatOpener : MonoBehaviour
{
    public const string PanelPath = "UI/ChatPanel";
    public const string BalloonPath = "UI/ChatBalloon";
    public const string OpenedLine = "The chat window opens";
    const string CaptionKey = "chat_title";
    // In front of the screen's controls.
    const float PanelDepth = -2.0f;

    public SpriteControlBase chatButton;
    public Transform balloonSpot;
    ChatPanel chat;

    public ChatPanel Chat
    {
        get {
            return chat;
        }
    }

    // Each time the screen shows: the language may have changed while a screen above stood over it.
    void OnEnable() { ShowCaption(); }

    void ShowCaption()
    {
        if (chatButton != null)
            chatButton.Text = GameState.GetText(CaptionKey);
    }

    void Start()
    {
        ShowCaption();
        GameObject made = MakeBeside(PanelPath);
        if (made == null)
            return;
        made.transform.localPosition = transform.localPosition + new Vector3(0, 0, PanelDepth);
        made.transform.localRotation = transform.localRotation;
        chat = made.GetComponent(typeof(ChatPanel)) as ChatPanel;
        if (chat == null)
            return;
        chat.openButton = chatButton;
        chat.Close();
        if (balloonSpot == null)
            return;
        GameObject balloon = MakeBeside(BalloonPath);
        if (balloon == null)
            return;
        balloon.transform.position = balloonSpot.position;
        balloon.transform.rotation = balloonSpot.rotation;
        chat.balloon = balloon.GetComponent(typeof(ChatBalloon)) as ChatBalloon;
        balloon.SetActiveRecursively(false);
    }

    GameObject MakeBeside(string path)
    {
        var prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
        if (prefab == null)
        {
            GameLog.LogError("Nothing packed at " + path);
            return null;
        }
        var made = Instantiate(prefab) as GameObject;
        made.transform.parent = transform.parent;
        return made;
    }

    ChatBalloon Balloon
    {
        get {
            return chat == null ? null : chat.balloon;
        }
    }

    void OnDisable()
    {
        if (chat != null && chat.IsOpen)
            chat.Close();
        if (Balloon != null)
            Balloon.gameObject.SetActiveRecursively(false);
    }

    void OnDestroy()
    {
        if (Balloon != null)
            Destroy(Balloon.gameObject);
        if (chat != null)
            Destroy(chat.gameObject);
    }

    public void OnChatButton()
    {
        if (chat == null)
            return;
        chat.gameObject.SetActiveRecursively(true);
        chat.OnShow();
        GameLog.Log(OpenedLine);
    }
}
