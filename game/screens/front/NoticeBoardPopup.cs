using System.Collections;
using System.Collections.Generic;
using System.Text;
using VarurIzorov;

// The server's notices, numbered, in a modal popup that scales in once a run and closes on a tap
// on itself. It waits up to a second for the account server's login to bring them. The scene keeps
// its root active with its parts hidden, as an inactive object hears no message and the flow
// controller asks for it by one.
public class NoticeBoardPopup : MonoBehaviour
{
    public const string TitleKey = "notice_board_title";
    const string Marker = "\\n";
    const string Replacement = "\n";
    const string Separator = ". ";
    const string LineEnd = "\n";
    const int Tries = 10;
    static readonly Vector3 Small = new Vector3(0.001f, 0.001f, 0.001f);

    public static bool Shown;

    public SpriteText titleLabel;
    public SpriteText bodyLabel;
    public Component content;
    // Where the body may stand on the panel, below the title: notices past its foot are cut there.
    public Rect bodyRoom;

    void Start()
    {
        titleLabel.Text = GameState.GetText(TitleKey);
        bodyLabel.Text = "";
    }

    // The flow controller asks for the board by this name when it starts.
    void Begin() { Show(); }

    public void Show()
    {
        if (Shown)
            return;
        gameObject.active = true;
        StartCoroutine("ShowRoutine");
    }

    public static IList<string> Notices()
    {
        ServerSession session = ServerSession.Instance;
        return session != null && session.IsLoggedIn ? session.LoginTexts : null;
    }

    IEnumerator ShowRoutine()
    {
        IList<string> notices = null;
        for (int tries = 0; tries < Tries; ++tries)
        {
            yield return new WaitForSeconds(0.1f);
            notices = Notices();
            if (notices != null)
                break;
        }
        if (notices == null || notices.Count == 0)
            yield break;
        // Cut in the world at the panel's full size, which the scale-in ends at.
        bodyLabel.ClippingRect = Rect3D.Transformed(new Rect3D(bodyRoom), content.transform.localToWorldMatrix);
        bodyLabel.Text = Numbered(notices);
        UIRootController.SetModalBlocker(transform, true);
        KitScaleAnimation.Launch(content.gameObject, KitAnimation.ANIM_MODE.FromTo, Small, Vector3.one,
                                 KitAnimation.GetInterpolator(KitAnimation.EASING_TYPE.CubicOut), 0.5f, 0, null, null);
        Shown = true;
        GameLog.Log("The notice board shows " + notices.Count + " notices");
        if (UIManager.Exists)
            UIManager.Instance.AddObjectListener(transform, OnObjectTapped);
    }

    // The notices numbered from 1, one a line, each in the player's language: the server names its
    // notices by their text keys, and one it words itself is shown as it comes.
    public static string Numbered(IList<string> notices)
    {
        var body = new StringBuilder();
        for (int n = 1; n <= notices.Count; ++n)
            body.Append(n)
                .Append(Separator)
                .Append(NoticeText(notices[n - 1]).Replace(Marker, Replacement))
                .Append(LineEnd);
        return body.ToString();
    }

    static string NoticeText(string notice)
    {
        string text = GameState.GetText(notice);
        return text == LanguageManager.MissingText(notice) ? notice : text;
    }

    // A tap lands on one of its parts, never on its root, which has no collider: on its panel, which
    // takes the taps over it when it stands in front of another dialog, or beside it on the blocker
    // it holds.
    public void OnObjectTapped(Transform touched)
    {
        if (this != null && touched != null && touched.IsChildOf(transform))
            Close();
    }

    public void Close()
    {
        UIRootController.SetModalBlocker(transform, false);
        if (UIManager.Exists)
            UIManager.Instance.RemoveObjectListener(transform);
    }
}
