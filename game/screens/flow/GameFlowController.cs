using System;
using System.Collections;
using System.Collections.Generic;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;
using Object = VarurIzorov.Object;

// One panel of the menu: its name, the resource its prefab comes from, and the prefab and copy
// once they are made.
[Serializable]
public class PanelEntry
{
    public string Name;
    public string ResourcePath;
    public GameObject Prefab;
    public GameObject Instance;
    // Each game object of the instance with the state it had when another panel was shown over it.
    [NonSerialized]
    List<KeyValuePair<GameObject, bool>> statesWhenKept;

    // Hidden whole under the panel shown over it, remembering which of its parts it kept hidden.
    public void Keep()
    {
        if (Instance == null)
            return;
        statesWhenKept = new List<KeyValuePair<GameObject, bool>>();
        foreach (Transform part in Instance.GetComponentsInChildren<Transform>(true))
            statesWhenKept.Add(new KeyValuePair<GameObject, bool>(part.gameObject, part.gameObject.active));
        Instance.SetActiveRecursively(false);
    }

    // Shown again as it was left: waking every part would bring back the markers, rows and pages
    // the panel keeps hidden, which no refresh of some panels puts back. Children come before their
    // parents, as a whole hierarchy wakes, so the root's scripts wake last and what they set up
    // again on waking stands. A part the panel destroyed meanwhile is passed over.
    public void ShowKept()
    {
        if (Instance == null || statesWhenKept == null)
            return;
        for (int i = statesWhenKept.Count - 1; i >= 0; --i)
            if (statesWhenKept[i].Key != null)
                statesWhenKept[i].Key.active = statesWhenKept[i].Value;
        statesWhenKept = null;
    }
}

// The menu scene's conductor: it shows one panel at a time with a history to go back through,
// keeps the menu's fixed controls, asks before quitting, shows the local character in the menu,
// and moves the game between the start, menu and loading scenes. What must outlive a scene goes
// into the game data manager; the screens, the UI root and the characters are reached through
// FlowLinks and by messages.
public partial class GameFlowController : MonoBehaviour
{
    public const string StartScene = "Boot";
    public const string MenuScene = "Menu";
    public const string LoadingScene = "Loading";
    public const string MainPanel = "HomePanel";
    public const string RoomListPanel = "LobbyPanel";
    public const string LeaveOnlinePanelName = "LeaveOnlinePanel";
    public const string RoomPanel = "RoomPanel";
    public const string ConnectPanel = "ConnectPanel";
    public const string FourthPanel = "TowerPanel";
    public const string SubPanel = "SkillPanel";
    public const string SubPanelParent = "CharacterPanel";
    public const string FirstRunPanel = "CharacterSelectPanel";
    public const string CharacterScreenPanel = "CharacterCreatePanel";
    const string SecondPopupPanel = "OptionPanel";
    const string ThirdPopupPanel = "HelpPanel";
    const string StartChild = "MenuRoot";
    const string RefreshMessage = "OnPanelRefresh";
    const string ClosingMessage = "OnPanelClosing";
    const string KeepConnectionMessage = "SetKeepConnection";
    const string StartStepMessage = "SetStartStep";
    public const string LoadingMarker = "LoadingMarker";
    const string ServerSelectPath = "UI/ServerSelect";
    public const string BackCaptionKey = "btn_back";
    const string SaveReadFailedKey = "save_read_failed";
    const string SavesSetAsideKey = "save_set_aside";
    const string SaveFailedKey = "save_failed_notice";
    const float PanelDistance = 50.1f;
    const float OverlayDepth = 2.0f;
    // The engine's own rate, at which the menu opens on a first run: a battle leaves the rate it set
    // (BattleSceneSetup.ApplyFrameRate), and a menu with a character is no heavier than one without.
    const int MenuFrameRate = 30;

    static GameFlowController instance;
    static IOverlayDialog quitDialog;

    public PanelEntry[] PanelEntries = new PanelEntry[0];
    public Dictionary<string, PanelEntry> PanelsByName = new Dictionary<string, PanelEntry>();
    public GameObject SubHudGroup;
    public GameObject MainHudGroup;
    public UIButton MenuButton1;
    public UIButton MenuButton2;
    public UIButton MenuButton3;
    public UIButton MenuButton4;
    public GameObject MenuPopup;
    public MonoBehaviour NoticeBoard;
    public GameObject BackButton;
    public MonoBehaviour CurrencyLabels;
    public Component PopupComponent;
    // The menu's own UI camera and manager, woken only when no other scene brought one (the title,
    // behind which the menu loads, keeps its own until the next scene replaces it).
    public GameObject OwnUserInterface;
    public Stack<PanelEntry> History = new Stack<PanelEntry>();
    [NonSerialized]
    public PanelEntry Current;
    // Gifts wait for this: the menu has run its start.
    [NonSerialized]
    public bool HasStarted;
    // What the screens last asked of the menu's buttons; the scene shows them all.
    bool menuButtonsShown = true, fourthButtonShown = true;

    public static GameFlowController Instance
    {
        get {
            if (instance == null)
                instance = FindObjectOfType(typeof(GameFlowController)) as GameFlowController;
            return instance;
        }
    }

    void Awake()
    {
        instance = this;
        GameDataManager data = GameDataManager.Instance;
        if (data == null)
        {
            Application.LoadLevel(StartScene);
            return;
        }
        GameState.saveFailed = TellSaveFailure;
        if (UIManager.Instance == null && OwnUserInterface != null)
            OwnUserInterface.SetActiveRecursively(true);
        data.PlaySuspended = true;
        ItemQuestTracker.DailyCheck(GameState.GetDayStamp());
        foreach (PanelEntry entry in PanelEntries)
            PanelsByName.Add(entry.Name, entry);
        Transform root = transform.Find(StartChild);
        if (root != null)
            root.gameObject.SetActiveRecursively(true);
        SceneSprites.ShowFirstFrames(gameObject);
    }

    void Start()
    {
        ApplyLowQualityLights();
        GameDataManager data = GameDataManager.Instance;
        if (data == null)
            return;
        HasStarted = true;
        Application.targetFrameRate = MenuFrameRate;
        ShowLoadingMarker(false);
        RefreshInterface();
        // The notice board for a returning player, at the start alone: a language switched in the
        // options refreshes the captions and must not bring the board up.
        if (GameState.GetProgressCounter() != 0 && NoticeBoard != null)
            NoticeBoard.SendMessage("Begin", SendMessageOptions.DontRequireReceiver);
        if (GameState.GetCharacterCount() > 0)
        {
            if (GameState.GetCurrentCharacter() == null)
                SelectFirstCharacter();
            if (GameState.GetCurrentCharacter() != null)
                SpawnLocalCharacter((int)GameState.GetCharacterKind());
        }
        else
        {
            // No character to play, on a first run or after saves that could not be read (the
            // settings' progress stays): the menu opens on the creation, never on an empty home.
            SwitchPanel(MainPanel, true);
            SwitchPanel(FirstRunPanel, true);
            PanelEntry creation = GetPanel(CharacterScreenPanel);
            if (creation.Instance != null)
                creation.Instance.BroadcastMessage(StartStepMessage, 1, SendMessageOptions.DontRequireReceiver);
            SwitchPanel(CharacterScreenPanel, true);
            // A returning player's session logs in to the server its settings chose.
            if (GameState.GetProgressCounter() == 0)
                StartCoroutine(AskForServer());
            // A new game after saves that could not be read says so first.
            ReportLoadResult();
            ReportSaveFailure();
            return;
        }
        OpenTarget(data.TargetPanelName);
        Resources.UnloadUnusedAssets();
        if (QuellonManager.sound != null)
            QuellonManager.sound.LoadSoundOptions();
        ReportLoadResult();
        ReportSaveFailure();
    }

    // A write that failed before the menu (the boot's) is told as soon as the menu shows.
    static void ReportSaveFailure()
    {
        if (GameState.SaveFailure != null)
            TellSaveFailure(GameState.SaveFailure);
    }

    // In whatever scene the write failed: nothing the player does is kept until one lands, so the
    // notice stays until the player closes it, one at a time however many writes fail meanwhile.
    // With no UI camera to hold it (a loading scene) it is the notice board's, which waits for one.
    static void TellSaveFailure(string reason)
    {
        // A dialog of a scene since unloaded is gone, whatever it last said of itself.
        if (DataLinks.Alive(saveFailureNotice) && saveFailureNotice.IsShown)
            return;
        saveFailureNotice = FlowLinks.Overlay(FirstUICameraTransform, OverlayDepth);
        if (saveFailureNotice == null)
        {
            NoticeManager.Instance.AddNotice(GameState.GetText(SaveFailedKey), 2, 5.0f, true);
            return;
        }
        saveFailureNotice.SetTexts(GameState.GetText("dlg_notice"), GameState.GetText(SaveFailedKey),
                                   GameState.GetText("btn_ok"), null);
        saveFailureNotice.SetModal(true);
    }

    static IOverlayDialog saveFailureNotice;

    // A first run confirms the server once the title has gone; the session then logs in there.
    IEnumerator AskForServer()
    {
        while (FindObjectOfType(typeof(TitleScreen)) != null)
            yield return null;
        var prefab = Resources.Load(ServerSelectPath, typeof(GameObject)) as GameObject;
        Transform camera = FirstUICameraTransform;
        if (prefab == null || camera == null)
        {
            GameLog.LogError("No server select panel to show");
            yield break;
        }
        var copy = Instantiate(prefab) as GameObject;
        var panel = copy == null ? null : copy.GetComponent(typeof(ServerSelectPanel)) as ServerSelectPanel;
        if (panel == null)
        {
            GameLog.LogError("The server select prefab holds no server select panel");
            if (copy != null)
                Destroy(copy);
            yield break;
        }
        copy.transform.parent = camera;
        copy.transform.localRotation = Quaternion.identity;
        copy.transform.localPosition = new Vector3(0, 0, OverlayDepth);
        SceneSprites.ShowFirstFrames(copy);
        panel.Open(() =>
                   {
                       ServerSession session = ServerSession.Instance;
                       if (session != null)
                           session.ConnectToSelectedServer();
                       Destroy(copy);
                   });
    }

    // The network panels open over the room list, the sub-panel over its parent. They stand on the
    // game server's login: asked for without it (back from a lost connection), the connect panel
    // opens in their place, logs in again and opens the lobby, or says the server does not answer.
    // The shop's side is a target of its own, which the shop panel reads as it starts.
    void OpenTarget(string target)
    {
        NetManager net = NetManager.Instance;
        if ((target == RoomListPanel || target == RoomPanel) && (net == null || !net.IsLoggedIn))
            target = ConnectPanel;
        if (!string.IsNullOrEmpty(target) && target != MainPanel)
            SwitchPanel(MainPanel, true);
        if (target == RoomPanel)
            SwitchPanel(RoomListPanel, true);
        else if (target == SubPanel)
            SwitchPanel(SubPanelParent, true);
        if (target == ShopScreen.ShopTarget)
        {
            SwitchPanel(HomeScreen.PanelC, true);
            GameDataManager.Instance.TargetPanelName = target;
            return;
        }
        SwitchPanel(string.IsNullOrEmpty(target) ? MainPanel : target, true);
    }

    void ReportLoadResult()
    {
        int code = GameState.GetLoadResult();
        if (code == 0)
            return;
        IOverlayDialog dialog = FlowLinks.Overlay(FirstUICameraTransform, OverlayDepth);
        if (dialog != null)
        {
            string text = GameState.GetText(code == GameState.SavesSetAside ? SavesSetAsideKey : SaveReadFailedKey);
            // The read's code is the log's and the save report's; a player reads the notice's text.
            dialog.SetTexts(GameState.GetText("dlg_notice"), text, GameState.GetText("btn_ok"), null);
            dialog.SetModal(true);
        }
        ServerSession session = ServerSession.Instance;
        if (session != null)
            session.SendSaveStateReport();
        GameState.SetLoadResult(0);
    }

    static Transform FirstUICameraTransform
    {
        get {
            Camera camera = KitUIManagerLink.FirstUICamera;
            return camera == null ? null : camera.transform;
        }
    }

    // With the lowest quality the tagged lights light vertices and the tagged effects stop.
    public void ApplyLowQualityLights()
    {
        QualityManager quality = QualityManager.Instance;
        if (quality == null || quality.Level != 0)
            return;
        foreach (GameObject lit in GameObject.FindGameObjectsWithTag("MenuLight"))
            if (lit.light != null)
                lit.light.renderMode = LightRenderMode.ForceVertex;
        foreach (GameObject effect in GameObject.FindGameObjectsWithTag("MenuEffect"))
        {
            var animated = effect.GetComponent(typeof(Animation)) as Behaviour;
            if (animated != null)
                animated.enabled = false;
        }
    }

    public void RefreshInterface()
    {
        if (GameDataManager.Instance == null)
            return;
        BroadcastMessage(RefreshMessage, SendMessageOptions.DontRequireReceiver);
        SetCaption(MenuButton1, "menu_button_characters");
        SetCaption(MenuButton2, "menu_button_2");
        SetCaption(MenuButton3, "menu_button_3");
        SetCaption(MenuButton4, "menu_button_4");
        if (BackButton != null)
            SetCaption(BackButton.GetComponent(typeof(UIButton)) as UIButton, BackCaptionKey);
        if (MenuPopup != null)
            PopupComponent = MenuPopup.transform.GetComponent(typeof(MonoBehaviour));
    }

    static void SetCaption(UIButton button, string key)
    {
        if (button != null)
            button.Text = GameState.GetText(key);
    }

    public void SwitchPanel(string name, bool keepPrevious)
    {
        GameDataManager data = GameDataManager.Instance;
        if (data != null)
        {
            data.TargetPanelName = name;
            data.PlaySuspended = true;
        }
        if (keepPrevious)
        {
            if (Current != null)
            {
                Current.Keep();
                History.Push(Current);
                SetBackButtonVisible(true);
            }
        }
        else
            CloseCurrent();
        // A panel is left by its Back button or the back key alone, never by a tap beside its
        // controls: it holds no listener of the kit's taps.
        Current = GetPanel(name);
        LogShown();
    }

    public const string ShownFormat = "The menu shows its {0}";

    void LogShown() { GameLog.Log(string.Format(ShownFormat, Current.Name)); }

    public PanelEntry GetPanel(string name)
    {
        PanelEntry entry = PanelsByName[string.IsNullOrEmpty(name) ? MainPanel : name];
        if (entry.Prefab == null)
            entry.Prefab = Resources.Load(entry.ResourcePath, typeof(GameObject)) as GameObject;
        if (entry.Instance == null && entry.Prefab != null)
        {
            entry.Instance = Instantiate(entry.Prefab) as GameObject;
            if (entry.Instance != null)
            {
                entry.Instance.transform.parent = transform;
                entry.Instance.transform.localRotation = Quaternion.identity;
                entry.Instance.transform.localPosition = new Vector3(0, 0, PanelDistance);
                SceneSprites.ShowFirstFrames(entry.Instance);
                entry.Instance.BroadcastMessage(RefreshMessage, SendMessageOptions.DontRequireReceiver);
            }
        }
        return entry;
    }

    // The back key closes the dialog on top, else the open chat, else goes back a panel (from the
    // first, asks to quit).
    void Update()
    {
        if (!Input.GetKeyDown(FlowLinks.BackKey) || FlowLinks.DismissDialog())
            return;
        ChatPanel chat = ChatPanel.Find();
        if (chat != null && chat.IsOpen)
            chat.Close();
        else
            Back();
    }

    // The player's way back: from the lobby it asks first whether to leave online play, so the
    // lobby closing for the question keeps the connection the question is about.
    public void Back()
    {
        if (IsRoomListPanelCurrent())
        {
            if (Current.Instance != null)
                Current.Instance.SendMessage(KeepConnectionMessage, SendMessageOptions.DontRequireReceiver);
            SwitchPanel(LeaveOnlinePanelName, false);
        }
        else
            GoBack();
    }

    public void GoBack()
    {
        if (History.Count == 0)
        {
            AskToQuit();
            return;
        }
        CloseCurrent();
        Current = History.Pop();
        if (Current.Instance != null)
        {
            Current.ShowKept();
            Current.Instance.BroadcastMessage(RefreshMessage, SendMessageOptions.DontRequireReceiver);
        }
        LogShown();
        if (History.Count == 0)
            SetBackButtonVisible(false);
    }

    // Closed by Back or replaced by another, a panel hears that it closes and undoes what it set up.
    void CloseCurrent()
    {
        if (Current == null)
            return;
        if (Current.Instance != null)
        {
            Current.Instance.SendMessage(ClosingMessage, SendMessageOptions.DontRequireReceiver);
            Destroy(Current.Instance);
        }
        Current.Instance = null;
        Current.Prefab = null;
        Resources.UnloadUnusedAssets();
    }

    void AskToQuit()
    {
        bool first = quitDialog == null || !DataLinks.Alive(quitDialog);
        if (first)
            quitDialog = FlowLinks.Overlay(FirstUICameraTransform, OverlayDepth);
        if (quitDialog == null)
            return;
        quitDialog.SetTexts(GameState.GetText("dlg_notice"), GameState.GetText("flow_ask_quit"),
                            GameState.GetText("btn_yes"), GameState.GetText("btn_no"));
        quitDialog.ConfirmHandler = QuitGame;
        quitDialog.SetModal(first || !quitDialog.IsShown);
    }

    internal static bool QuitDialogShown
    {
        get {
            return quitDialog != null && DataLinks.Alive(quitDialog) && quitDialog.IsShown;
        }
    }

    public void QuitGame(object sender)
    {
        if (QuellonManager.sound != null)
            QuellonManager.sound.MuteAll();
        Application.Quit();
    }

    bool IsCurrent(string name)
    {
        PanelEntry entry;
        return Current != null && PanelsByName.TryGetValue(name, out entry) && entry == Current;
    }

    public bool IsMainPanelCurrent() { return IsCurrent(MainPanel); }
    public bool IsRoomListPanelCurrent() { return IsCurrent(RoomListPanel); }
    public bool IsRoomPanelCurrent() { return IsCurrent(RoomPanel); }
    public bool IsFourthPanelCurrent() { return IsCurrent(FourthPanel); }

    public void HideCurrentPanel()
    {
        if (Current != null && Current.Instance != null)
            Current.Instance.SetActiveRecursively(false);
    }

    // The menu's buttons in the main group, or the sub group in their place; never both. The group
    // comes back with only the buttons the screens last showed: waking it whole would bring back one
    // they hid.
    public void SwapInGameGroups(bool main)
    {
        SetVisible(main ? SubHudGroup : MainHudGroup, false);
        if (main && MainHudGroup != null)
        {
            MainHudGroup.SetActiveRecursively(true);
            SetMenuButtonsVisible(menuButtonsShown);
            SetFourthButtonVisible(fourthButtonShown);
        }
        if (!main && SubHudGroup != null)
            SubHudGroup.SetActiveRecursively(true);
        if (main)
            ApplyLowQualityLights();
    }

    static void SetVisible(GameObject shown, bool visible)
    {
        if (shown != null && shown.active != visible)
            shown.SetActiveRecursively(visible);
    }

    public void SetBackButtonVisible(bool visible) { SetVisible(BackButton, visible); }

    public void SetMenuButtonsVisible(bool visible)
    {
        menuButtonsShown = visible;
        ShowMenuRow();
    }

    public void SetFourthButtonVisible(bool visible)
    {
        fourthButtonShown = visible;
        ShowMenuRow();
    }

    // The row shows only with its group, and the fourth button only beside the other three: set
    // while the group was away, or without the row, it stood alone in the bottom row.
    void ShowMenuRow()
    {
        bool row = menuButtonsShown && (MainHudGroup == null || MainHudGroup.active);
        foreach (UIButton button in new[] { MenuButton1, MenuButton2, MenuButton3 })
            if (button != null)
                SetVisible(button.gameObject, row);
        if (MenuButton4 != null)
            SetVisible(MenuButton4.gameObject, row && fourthButtonShown);
    }

    // The three entry points are the screens' names for showing the balances, which reaches every
    // label that shows one.
    public void RefreshCurrency() { GameState.ShowBalances(); }

    public void RefreshCurrencyLabels() { RefreshCurrency(); }
    public void RefreshCurrencyAmounts() { RefreshCurrency(); }

    public void SetCurrencyLabelsVisible(bool visible)
    {
        if (CurrencyLabels != null)
            CurrencyLabels.gameObject.SetActiveRecursively(visible);
    }

    public bool SelectFirstCharacter()
    {
        foreach (uint id in new uint[] { 1, 2, 3 })
            if (GameState.FindCharacter(id) != null)
            {
                GameState.SelectCharacter(id);
                break;
            }
        return GameState.GetCurrentCharacter() != null;
    }

    // False when the scene table does not know the stage.
    public bool EnterStage(bool setPlayMode)
    {
        GameDataManager data = GameDataManager.Instance;
        SceneTable table = SceneTable.Instance;
        SceneTableRow row = table == null ? null : table.FindById(data.StageId);
        if (row == null)
        {
            GameLog.LogError("No scene for stage " + data.StageId);
            return false;
        }
        data.TargetSceneName = row.sceneName;
        if (setPlayMode)
            data.PlayMode = row.parameter;
        HideCurrentPanel();
        ShowLoadingMarker(true);
        Application.LoadLevel(LoadingScene);
        return true;
    }

    // The marker of a stage's loading, on a UI camera that may outlive the menu and come back with it.
    static void ShowLoadingMarker(bool shown)
    {
        Transform camera = FirstUICameraTransform;
        Transform marker = camera == null ? null : camera.Find(LoadingMarker);
        if (marker != null)
            marker.gameObject.SetActiveRecursively(shown);
    }

    public void AddSecondCurrencyWithNotice(int amount)
    {
        GameState.ChangeCurrency(CurrencyKind.Second, amount);
        RefreshCurrency();
        IOverlayDialog dialog = FlowLinks.Overlay(FirstUICameraTransform, OverlayDepth);
        if (dialog == null)
            return;
        dialog.SetTexts(GameState.GetText("dlg_notice"), string.Format(GameState.GetText("gems_received"), amount),
                        GameState.GetText("btn_ok"), null);
        dialog.SetModal(true);
    }

    public void ShowGifts(GiftListAns answer)
    {
        if (GameState.GetCharacterCount() == 0)
        {
            GameLog.Log("Gifts before any character: not shown");
            return;
        }
        StartCoroutine(GiftDialogs(answer));
    }

    IEnumerator GiftDialogs(GiftListAns answer)
    {
        var prefab = Resources.Load("UI/GiftDialog", typeof(GameObject)) as GameObject;
        if (prefab == null)
        {
            GameLog.LogError("No gift dialog prefab");
            yield break;
        }
        foreach (GiftInfo gift in answer.Gifts)
        {
            var copy = Instantiate(prefab) as GameObject;
            if (copy == null)
            {
                GameLog.LogError("The gift dialog prefab made no game object");
                yield break;
            }
            copy.transform.parent = FirstUICameraTransform;
            copy.transform.localRotation = Quaternion.identity;
            copy.transform.localPosition = new Vector3(0, 0, OverlayDepth);
            IGiftDialog dialog = FlowLinks.Find<IGiftDialog>(copy);
            if (dialog != null)
            {
                GameLog.Log("The gift dialog shows gift " + gift.GiftId);
                dialog.Show(true, gift);
                while (!dialog.IsClosed)
                    yield return null;
            }
            Destroy(copy);
        }
        UIPrefabFactory.Instance.CreatePanel(false);
    }

    // Menu buttons' targets.
    public void MenuPopupBack()
    {
        GameLog.Log("The menu pop-up goes back");
        SetVisible(MenuPopup, false);
        Back();
    }

    public void MenuPopupEntry1() { OpenFromPopup(SubPanel); }
    public void MenuPopupEntry2() { OpenFromPopup(SecondPopupPanel); }
    public void MenuPopupEntry3() { OpenFromPopup(ThirdPopupPanel); }

    void OpenFromPopup(string panel)
    {
        SetVisible(MenuPopup, false);
        SwitchPanel(panel, true);
    }

    public void ToggleMenuPopup()
    {
        if (MenuPopup != null)
            MenuPopup.SetActiveRecursively(!MenuPopup.active);
    }
}
