using System.Collections.Generic;
using VarurIzorov;

// The home panel: the local character on a stand that a drag turns, the mode buttons that set the
// play mode, stage and network flags before opening the next panel, a few other panels, a notice,
// a window and the game's web page. A mode that needs a character refuses while the save has none.
public class HomeScreen : MonoBehaviour
{
    public const string StagePanel = "StagePanel";
    public const string MatchPanel = GameFlowController.ConnectPanel;
    public const string PanelC = "CharacterPanel";
    public const string PanelD = "OptionPanel";
    public const string PanelE = "HelpPanel";
    public const string SkillPanel = "SkillPanel";
    public const string WindowPath = "UI/HomeWindow";
    public const uint OfflineMatchStage = 901;
    public const uint OnlineMatchStage = 301;
    public const float TurnStep = 0.4f;
    const string KoreanPage = "https://www.morvask.example/ko/";
    const string OtherPage = "https://www.morvask.example/en/";
    const string TitleKey = "dlg_notice";
    const string ConfirmKey = "btn_ok";
    const string NoNoticesKey = "notice_board_empty";
    const string NoCharacterKey = "char_select_class";
    const string LevelKey = "label_level";
    static readonly string[] CaptionKeys = { "StageSelect",         "tower_title", "btn_play_online", "menu_button_1",
                                             "battle_menu_options", "unused_help", "skill_title",     "home_web_page" };

    public UIButton button1;
    public UIButton button2;
    public UIButton button3;
    public UIButton button4;
    public UIButton button5;
    public SpriteControlBase turnArea;
    public SpriteText infoLabel;
    public UIButton button6;
    public UIButton skillButton;
    public UIButton webPageButton;

    void Awake()
    {
        if (GameDataManager.Instance == null)
            return;
        if (infoLabel != null)
            infoLabel.Text = "";
        if (turnArea != null)
            turnArea.SetPointerHandler(OnTurnInput);
    }

    void Start() { BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver); }

    // Each time the panel shows, so that what a panel above changed (the language, the character's
    // place, the menu's buttons) is the home's again.
    void OnEnable()
    {
        if (GameDataManager.Instance == null)
            return;
        ShowCaptions();
        ShowCharacter();
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
        {
            Transform local = LocalCharacter;
            if (local != null)
                GameFlowController.ShowCharacterInMenu(local);
            flow.SwapInGameGroups(true);
            flow.SetMenuButtonsVisible(true);
            flow.SetFourthButtonVisible(false);
        }
        // A notice set by a level reached in battle may be stale by now: what it announced learned.
        if (GameState.GetSkillNotice())
            GameState.SetSkillNotice(SkillScreen.HasSkillNotice());
    }

    void ShowCaptions()
    {
        UIButton[] buttons = { button1, button2, button3, button4, button5, button6, skillButton, webPageButton };
        for (int i = 0; i < buttons.Length; ++i)
            if (buttons[i] != null)
                buttons[i].Text = GameState.GetText(CaptionKeys[i]);
    }

    void ShowCharacter()
    {
        if (infoLabel != null)
            infoLabel.Text = CharacterLine();
    }

    // Whose home it is: the name and level of the character that plays, under the stand.
    public static string CharacterLine()
    {
        return GameState.GetCurrentCharacter() == null
                   ? ""
                   : GameState.GetName() + " " + GameState.GetText(LevelKey) + " " + GameState.GetLevel();
    }

    static Transform LocalCharacter
    {
        get {
            return FlowLinks.Characters == null ? null : FlowLinks.Characters.LocalCharacter;
        }
    }

    public void OnTurnInput(ref POINTER_INFO pointer)
    {
        if (pointer.eventKind != (int)PointerEventKind.DragMove ||
            Mathf.Approximately(pointer.moveDelta.sqrMagnitude, 0))
            return;
        Transform local = LocalCharacter;
        if (local != null)
            local.Rotate(0, pointer.moveDelta.x > 0 ? -TurnStep : TurnStep, 0);
    }

    // False, with the no-character dialog, while the save has no character.
    bool HasCharacter()
    {
        if (GameState.GetCharacterCount() > 0)
            return true;
        ShowNoCharacterDialog();
        return false;
    }

    static void SetModes(bool offline, bool online)
    {
        NetManager net = NetManager.Instance;
        if (net != null)
            net.LocalPlay = offline;
        GameDataManager data = GameDataManager.Instance;
        if (data != null)
            data.BattleEntryFlag = online;
    }

    static void Open(string panel)
    {
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.SwitchPanel(panel, true);
    }

    public void OnStageModeButton()
    {
        if (!HasCharacter())
            return;
        SetModes(true, false);
        Open(StagePanel);
    }

    public void OnOfflineMatchButton() { Match(1, OfflineMatchStage, false); }

    public void OnOnlineMatchButton() { Match(2, OnlineMatchStage, true); }

    void Match(int playMode, uint stage, bool online)
    {
        if (!HasCharacter())
            return;
        GameDataManager data = GameDataManager.Instance;
        data.PlayMode = playMode;
        data.StageId = (int)stage;
        SetModes(!online, online);
        Open(MatchPanel);
    }

    public void OnPanelCButton()
    {
        if (HasCharacter())
            Open(PanelC);
    }

    public void OnSkillButton()
    {
        if (HasCharacter())
            Open(SkillPanel);
    }

    public void OnPanelDButton() { Open(PanelD); }
    public void OnPanelDButtonAlt() { Open(PanelD); }
    public void OnPanelEButton() { Open(PanelE); }

    // The "!": the server's notices of this login, or word that there are none.
    public void OnNoticeButton()
    {
        IList<string> notices = NoticeBoardPopup.Notices();
        ShowDialog(NoticeBoardPopup.TitleKey, notices == null || notices.Count == 0
                                                  ? GameState.GetText(NoNoticesKey)
                                                  : NoticeBoardPopup.Numbered(notices));
    }

    public void ShowNoCharacterDialog() { ShowDialog(TitleKey, GameState.GetText(NoCharacterKey)); }

    static void ShowDialog(string titleKey, string message)
    {
        ModalDialogController dialog = UIRootController.ShowOverlay(null, 2.0f);
        if (dialog == null)
            return;
        dialog.titleControl.Text = GameState.GetText(titleKey);
        dialog.firstButton.Text = GameState.GetText(ConfirmKey);
        dialog.messageText.Text = message;
        dialog.buttonFlags = ModalDialogController.FirstButtonFlag;
        dialog.SetModal(true);
    }

    public void OnWindowButton() { DeviceInfoPopup.Open(WindowPath); }

    public void OnWebPageButton()
    {
        GameLog.Log("The home screen opens the game's web page");
        Application.OpenURL(LanguageManager.GetLanguage() == 1 ? KoreanPage : OtherPage);
    }
}
