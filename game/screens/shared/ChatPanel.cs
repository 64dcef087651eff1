using System.Collections;
using VarurIzorov;

// The chat window: a typed line goes to the scene's chat list and to the server (the room's chat
// in a room, else the main session's), at most one every few seconds; lines from the server join
// the list and, while the window is closed, mark it unread and pop up the balloon. Other players'
// texts are shown with their colour tags taken apart, so they cannot colour what follows them.
// Its close button closes it, its send button sends the field's line as the keyboard's Return does:
// a tap on the window itself lands on one of its parts, never on it.
public class ChatPanel : MonoBehaviour
{
    public const string ListEntry = "Chat";
    public const string ErrorEntry = "ChatE";
    public const string SaidLine = "Chat said: ";
    public const string ClosedLine = "The chat window closes";
    const string TitleKey = "chat_title";
    const string RoomKey = "chat_room";
    const string HintKey = "chat_hint";
    const string TooFastKey = "chat_too_fast";
    const string SendFailedKey = "chat_send_failed";
    const string CloseKey = "btn_close";
    const string SendKey = "chat_send";
    const string Separator = ": ";
    const string RoomClosing = "]";
    const string RoomOpening = " [";
    const string BadgeChild = "UnreadMark";
    const int ListedLength = 80;
    const float HintPoll = 0.1f;
    // Screen pixels between the keyboard's top and the feet of the field and Send above it.
    const float KeyboardClearance = 8f;

    public UITextField inputField;
    public SpriteText titleText;
    public SpriteControlBase openButton;
    public UIButton closeButton;
    public UIButton sendButton;
    public ChatBalloon balloon;
    public float minInterval = 3.0f;
    public float lastSendTime = -1000;
    public bool hasUnread;
    // Home's figure steps off its stand while the window stands over it, its blades reaching out
    // round the window's frame, and back as the window closes.
    bool figureSteppedOff;
    // How far the window and its lines stand above their places, out of the keyboard's way.
    Vector3 liftedBy;

    void Start()
    {
        if (inputField != null)
            inputField.AddCommitListener(control => OnCommit(inputField));
        ShowCaptions();
        StartCoroutine(StartHint());
    }

    // The scene's chat list stands inside the window: closed, its lines would show over whatever
    // screen comes next, and the balloon tells of new ones.
    void OnEnable() { ShowList(true); }

    void OnDisable()
    {
        ShowList(false);
        Lift(Vector3.zero);
    }

    // The on-screen keyboard slides in over the window's foot, where its field and Send stand:
    // while it types into the field the window stands above it, and back once it goes.
    void LateUpdate() { Lift(KeyboardLift()); }

    void Lift(Vector3 lift)
    {
        if (lift == liftedBy)
            return;
        transform.position += lift - liftedBy;
        NamedSpawnManager lines = NamedSpawnManager.Found;
        if (lines != null)
            lines.MoveBy(lift - liftedBy);
        liftedBy = lift;
    }

    // The world's way up from the window's place that brings the feet of its field and Send clear
    // of the keyboard, or none while no keyboard types into the field or they stand clear of it.
    Vector3 KeyboardLift()
    {
        Rect area = TouchScreenKeyboard.area;
        if (inputField == null || !TouchScreenKeyboard.visible || area.width <= 0 || !UIManager.Exists ||
            UIManager.Instance.KeyFocus != (IUIObject)inputField)
            return Vector3.zero;
        Camera camera = inputField.ViewCamera != null ? inputField.ViewCamera : KitUIManagerLink.FirstUICamera;
        if (camera == null)
            return Vector3.zero;
        // The keyboard spans the window's width, in points from the top: its top in screen pixels.
        float top = Screen.height - area.y * Screen.width / area.width + KeyboardClearance;
        float foot = Foot(camera, inputField);
        if (sendButton != null)
            foot = Mathf.Min(foot, Foot(camera, sendButton));
        if (foot >= top)
            return Vector3.zero;
        Vector3 place = transform.position - liftedBy, at = camera.WorldToScreenPoint(place);
        return camera.ScreenToWorldPoint(new Vector3(at.x, at.y + top - foot, at.z)) - place;
    }

    // The screen height of a sprite's foot as it stands at the window's place.
    float Foot(Camera camera, SpriteRoot sprite)
    {
        Transform place = sprite.transform;
        return Mathf.Min(camera.WorldToScreenPoint(place.TransformPoint(sprite.TopLeftVertex) - liftedBy).y,
                         camera.WorldToScreenPoint(place.TransformPoint(sprite.BottomRightVertex) - liftedBy).y);
    }

    static void ShowList(bool shown)
    {
        NamedSpawnManager lines = NamedSpawnManager.Found;
        if (lines == null)
            return;
        lines.Show(ListEntry, shown);
        lines.Show(ErrorEntry, shown);
    }

    static bool InRoom
    {
        get {
            NetManager net = NetManager.Instance;
            return net != null && net.Room.RoomNumber > 0;
        }
    }

    IEnumerator StartHint()
    {
        while (NamedSpawnManager.Instance == null)
            yield return new WaitForSeconds(HintPoll);
        if (!InRoom)
            List(ListEntry, GameState.GetText(HintKey));
    }

    static void List(string entry, string line)
    {
        NamedSpawnManager lines = NamedSpawnManager.Instance;
        if (lines != null)
            lines.Spawn(entry, line);
    }

    // Breaks both colour-tag openers the labels read, so a player's text shows as written.
    public static string EscapeColourTags(string text)
    {
        return text == null ? "" : text.Replace("[#", "[ #").Replace("RGBA(", "RGBA (");
    }

    public void OnShow()
    {
        string title = GameState.GetText(TitleKey);
        if (InRoom)
            title = title + RoomOpening + GameState.GetText(RoomKey) + RoomClosing;
        if (titleText != null)
            titleText.Text = title;
        ShowCaptions();
        UIManager manager = UIManager.Instance;
        if (manager != null)
            manager.AddObjectListener(transform, touched =>
                                                 {
                                                     if (touched == transform)
                                                         Close();
                                                 });
        SetBadge(false);
        hasUnread = false;
        if (GameFlowController.CharacterOnStand())
        {
            figureSteppedOff = true;
            GameFlowController.HideCharacter(null);
        }
    }

    // Each time it opens too, in the language of the moment: it may have changed since.
    void ShowCaptions()
    {
        if (closeButton != null)
            closeButton.Text = GameState.GetText(CloseKey);
        if (sendButton != null)
            sendButton.Text = GameState.GetText(SendKey);
    }

    void SetBadge(bool shown)
    {
        Transform badge = openButton == null ? null : openButton.transform.Find(BadgeChild);
        if (badge != null)
            badge.gameObject.SetActiveRecursively(shown);
    }

    // An empty field's commit is no line, and no attempt that the interval could refuse.
    public void OnCommit(UITextField field)
    {
        string content = field.Text;
        if (string.IsNullOrEmpty(content))
            return;
        // A refused line leaves the field as a sent one does: kept, the next line typed would be
        // glued to it.
        if (Time.time - lastSendTime < minInterval)
        {
            List(ListEntry, GameState.GetText(TooFastKey));
            field.Text = "";
            lastSendTime = Time.time;
            return;
        }
        string line = GameState.GetName() + Separator + content;
        List(ListEntry, line.Length > ListedLength ? line.Substring(0, ListedLength) : line);
        if (Send(content))
            GameLog.Log(SaidLine + content);
        else
            List(ErrorEntry, GameState.GetText(SendFailedKey));
        field.Text = "";
        lastSendTime = Time.time;
    }

    public void OnSend()
    {
        if (inputField != null)
            OnCommit(inputField);
    }

    static bool Send(string content)
    {
        if (InRoom)
            return NetManager.Instance.SendChat(content);
        ServerSession session = ServerSession.Instance;
        return session != null && session.SendChat(content, false);
    }

    // From the answer handlers: a system line is the text alone.
    public void AddLine(string sender, string text, bool system)
    {
        if (NamedSpawnManager.Instance == null)
            return;
        string line = system ? EscapeColourTags(text) : EscapeColourTags(sender) + Separator + EscapeColourTags(text);
        List(ListEntry, line);
        if (IsOpen)
            return;
        hasUnread = true;
        if (openButton != null && openButton.gameObject.active)
        {
            SetBadge(true);
            if (balloon != null)
            {
                balloon.gameObject.SetActiveRecursively(true);
                balloon.Show(line);
            }
        }
    }

    // The current panel's own chat window, or one under the panel; else under the UI camera's screen root.
    public static ChatPanel Find()
    {
        GameFlowController flow = GameFlowController.Instance;
        GameObject root = null;
        if (flow != null && flow.Current != null)
            root = flow.Current.Instance;
        else if (KitUIManagerLink.FirstUICamera != null)
            root = KitUIManagerLink.FirstUICamera.gameObject;
        if (root == null)
            return null;
        var opener = root.GetComponent(typeof(ChatOpener)) as ChatOpener;
        if (opener != null && opener.Chat != null)
            return opener.Chat;
        Component[] found = root.GetComponentsInChildren(typeof(ChatPanel), true);
        return found.Length == 0 ? null : (ChatPanel)found[0];
    }

    public bool IsOpen
    {
        get {
            return gameObject.active;
        }
    }

    public bool HasUnread
    {
        get {
            return hasUnread;
        }
    }

    public void Close()
    {
        if (IsOpen)
            GameLog.Log(ClosedLine);
        gameObject.SetActiveRecursively(false);
        UIManager manager = UIManager.Instance;
        if (manager != null)
            manager.RemoveObjectListener(transform);
        if (figureSteppedOff)
            GameFlowController.ResetCharacterPose();
        figureSteppedOff = false;
    }
}
