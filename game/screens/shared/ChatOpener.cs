using VarurIzorov;

// The chat button of a screen: the screen keeps a chat window of its own, made closed when the
// screen starts so that lines reach it while it is closed, and standing beside the screen rather
// than under it, so that showing the screen again does not open it. The button opens it; the
// screen going away closes or destroys it.
public class ChatOpener : MonoBehaviour
{
    public const string PanelPath = "UI/ChatPanel";
    public const string OpenedLine = "The chat window opens";
    const string CaptionKey = "chat_title";
    // In front of the screen's controls.
    const float PanelDepth = -2.0f;

    public SpriteControlBase chatButton;
    ChatPanel chat;

    public ChatPanel Chat { get { return chat; } }

    void Start()
    {
        if (chatButton != null)
            chatButton.Text = GameState.GetText(CaptionKey);
        var prefab = Resources.Load(PanelPath, typeof(GameObject)) as GameObject;
        if (prefab == null)
        {
            GameLog.LogError("No chat window at " + PanelPath);
            return;
        }
        var made = Instantiate(prefab) as GameObject;
        made.transform.parent = transform.parent;
        made.transform.localPosition = transform.localPosition + new Vector3(0, 0, PanelDepth);
        made.transform.localRotation = transform.localRotation;
        chat = made.GetComponent(typeof(ChatPanel)) as ChatPanel;
        if (chat != null)
        {
            chat.openButton = chatButton;
            chat.Close();
        }
    }

    void OnDisable()
    {
        if (chat != null && chat.IsOpen)
            chat.Close();
    }

    void OnDestroy()
    {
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
