using VarurIzorov;

// The in-stage pause menu, a child of the player's HUD under a fixed name: the player's pause button
// opens and closes it. While open it stops the stage in the offline modes, suspends the player's
// input, hides the notice on show, and offers close, quit and the camera-view option. In the online
// team battle the same button shows the battle score board instead and time runs on.
public class PausePopup : MonoBehaviour
{
    public const string ObjectName = "PausePopup";
    public const int TeamBattleMode = 2;
    const string QuitKey = "battle_menu_quit";
    const string CloseKey = "btn_close";
    const string OptionKey = "option_camera_view";
    const string OnKey = "option_on";
    const string OffKey = "option_off";
    const string OptionSeparator = " : ";
    const string MissingCameraError = "The pause menu finds no UI camera to quit from";

    public UIButton quitButton;
    public UIButton closeButton;
    public UIButton optionButton;
    public bool noticeHidden;

    static int PlayMode
    {
        get {
            GameDataManager data = GameDataManager.Instance;
            return data == null ? 0 : data.PlayMode;
        }
    }

    static bool Suspended
    {
        get {
            GameDataManager data = GameDataManager.Instance;
            return data != null && data.PlaySuspended;
        }
        set {
            GameDataManager data = GameDataManager.Instance;
            if (data != null)
                data.PlaySuspended = value;
        }
    }

    void Awake() { gameObject.SetActiveRecursively(false); }

    // The engine still sends this to the object its own Awake switched off.
    void OnEnable()
    {
        if (!gameObject.active)
            return;
        // Captions made while the menu is switched off are never drawn, so each is set as it shows.
        if (quitButton != null)
            quitButton.Text = StageScene.Text(QuitKey);
        if (closeButton != null)
            closeButton.Text = StageScene.Text(CloseKey);
        RefreshOptionLabel();
        HideNotice();
    }

    public void RefreshOptionLabel()
    {
        if (optionButton == null)
            return;
        optionButton.Text = StageScene.Text(OptionKey) + OptionSeparator;
        optionButton.Text = optionButton.Text + StageScene.Text(GameState.GetOptionToggle() ? OnKey : OffKey);
    }

    // The pause button: a second press closes what the first opened, in every mode.
    public void Open()
    {
        if (Suspended)
        {
            OnCloseButton();
            return;
        }
        if (PlayMode == TeamBattleMode)
            ShowScoreboard(true);
        else
            gameObject.SetActiveRecursively(true);
        Suspended = true;
        if (StageScene.Offline)
            Time.timeScale = 0.0f;
        if (UIManager.Exists)
            UIManager.Instance.AddObjectListener(transform, OnObjectTapped);
    }

    public void Close()
    {
        if (PlayMode == TeamBattleMode)
            ShowScoreboard(false);
        else
            gameObject.SetActiveRecursively(false);
        RestoreNotice();
        Suspended = false;
        if (UIManager.Exists)
            UIManager.Instance.RemoveObjectListener(transform);
        Time.timeScale = 1.0f;
    }

    static void ShowScoreboard(bool shown)
    {
        BattleStatusController battle = BattleStatusController.Instance;
        if (battle != null && battle.View != null)
            battle.View.ShowResultScreen(shown);
    }

    public void OnCloseButton() { Close(); }

    public void OnObjectTapped(Transform touched)
    {
        if (touched == transform)
            OnCloseButton();
    }

    public void HideNotice()
    {
        NoticeManager notices = NoticeManager.Instance;
        if (notices != null)
            notices.Hold(true);
        noticeHidden = notices != null && notices.IsShowing;
        if (noticeHidden)
            notices.SetVisible(false);
    }

    public void RestoreNotice()
    {
        NoticeManager notices = NoticeManager.Instance;
        if (notices != null)
            notices.Hold(false);
        if (!noticeHidden)
            return;
        noticeHidden = false;
        if (notices != null)
            notices.SetVisible(true);
    }

    // The level change sets the time scale back; the menu itself is left open.
    public void OnQuitButton()
    {
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        if (camera == null)
        {
            GameLog.LogError(MissingCameraError);
            return;
        }
        var root = camera.GetComponent(typeof(UIRootController)) as UIRootController;
        if (root != null)
            root.ClearNotices();
        GameFlowController.LoadLevel(QuitPanel(PlayMode));
    }

    // Quitting a stage: home from a tower floor, which the stage select does not list, and to the
    // stage select from the other modes.
    public static string QuitPanel(int mode)
    {
        return mode == 1 ? GameFlowController.MainPanel : HomeScreen.StagePanel;
    }

    public void OnOptionButton()
    {
        bool far = !GameState.GetOptionToggle();
        GameState.SetOptionToggle(far);
        RefreshOptionLabel();
        Camera main = Camera.main;
        var follow = main == null ? null : main.GetComponent(typeof(CameraFollow)) as CameraFollow;
        if (follow != null)
            follow.SetViewOption(far);
    }
}
