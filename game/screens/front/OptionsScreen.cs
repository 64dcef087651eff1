using System;
using VarurIzorov;

// The options panel: the language buttons, music and sound switches, the graphics quality cycle,
// a further switch, a window and the publisher's portal; every choice goes to the settings at once
// and leaving the panel writes them. A switch and a language button show their state by their tint:
// their frames are cells of the UI atlas, where another frame of the texture is another picture.
public class OptionsScreen : MonoBehaviour
{
    [Serializable]
    public class LanguageButton
    {
        public UIButton button;
        public int language;
    }

    public static readonly Color SwitchOff = new Color(0.55f, 0.55f, 0.55f, 1.0f);
    public static readonly Color LanguageOn = new Color(1.0f, 0.8f, 0.3f, 1.0f);
    public const string WindowPath = "UI/OptionWindow";
    const string Greyed = "[#808080]";
    const int DisabledState = 3;
    const string TitleKey = "battle_menu_options";
    const string CommonTitleKey = "dlg_notice";
    const string MusicKey = "option_music";
    const string SoundKey = "option_sound";
    const string QualityKey = "option_quality";
    const string ServerKey = "option_server";
    const string WindowKey = "option_language";
    const string ToggleKey = "unused_vibration";
    const string OnKey = "option_on";
    const string OffKey = "option_off";
    const string NoServerKey = "unused_offline";
    const string PortalKey = "option_portal";
    // Level 0 and the three levels above it.
    static readonly string[] QualityKeys = { "option_quality_lowest", "option_quality_low", "option_quality_high",
                                             "option_quality_highest" };

    public SpriteText titleText;
    public UIButton musicButton;
    public UIButton soundButton;
    public UIButton hiddenButton;
    public UIButton qualityButton;
    public UIButton serverButton;
    public UIButton optionToggleButton;
    public Component serverRow;
    public UIButton windowButton;
    public UIButton portalButton;
    public SpriteText musicStateText;
    public SpriteText soundStateText;
    public Component hiddenObject;
    public SpriteText qualityText;
    public SpriteText serverNameText;
    public SpriteText optionToggleText;
    public SpriteText infoText;
    public LanguageButton[] languageButtons = new LanguageButton[0];
    public GameObject attachedObject;

    void Awake()
    {
        foreach (LanguageButton record in languageButtons)
            record.button.AddPointerHandler(OnLanguageInput);
    }

    void Start()
    {
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
        {
            GameFlowController.HideCharacter(null);
            flow.SetMenuButtonsVisible(false);
        }
        MarkLanguage();
        RefreshTexts();
    }

    // The flow broadcasts it to the panel it closes.
    void OnPanelClosing() { CloseScreen(); }

    public void CloseScreen()
    {
        if (!gameObject.active)
            return;
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.SetMenuButtonsVisible(true);
        GameState.SaveSettings();
    }

    void OnDestroy()
    {
        if (attachedObject != null)
            Destroy(attachedObject);
    }

    static string Text(string key) { return GameState.GetText(key); }

    public static void SetToggleFrame(UIButton control, bool on) { control.SetTint(on ? Color.white : SwitchOff); }

    public void MarkLanguage()
    {
        int current = LanguageManager.GetLanguage();
        foreach (LanguageButton record in languageButtons)
            MarkLanguageButton(record.button, record.language == current);
    }

    static void MarkLanguageButton(UIButton button, bool on) { button.SetTint(on ? LanguageOn : Color.white); }

    public void RefreshTexts()
    {
        titleText.Text = Text(TitleKey);
        musicButton.Text = Text(MusicKey);
        soundButton.Text = Text(SoundKey);
        qualityButton.Text = Text(QualityKey);
        serverButton.Text = Text(ServerKey);
        windowButton.Text = Text(WindowKey);
        if (portalButton != null)
            portalButton.Text = Text(PortalKey);
        optionToggleButton.Text = Text(ToggleKey);
        hiddenButton.Text = Text(CommonTitleKey);
        infoText.Text = "";
        ShowMusic();
        ShowSound();
        HideExtras();
        ShowQuality();
        ShowServer();
        ShowOptionToggle();
        serverButton.SetButtonState(DisabledState);
        serverRow.gameObject.SetActiveRecursively(false);
        serverButton.gameObject.SetActiveRecursively(false);
    }

    void ShowSwitch(bool on, UIButton button, SpriteText state, string captionKey)
    {
        state.Text = on ? Text(OnKey) : Greyed + Text(OffKey);
        button.Text = on ? Text(captionKey) : Greyed + Text(captionKey);
        SetToggleFrame(button, on);
    }

    public void ShowMusic() { ShowSwitch(GameState.GetMusicOn(), musicButton, musicStateText, MusicKey); }

    public void ShowSound() { ShowSwitch(GameState.GetSoundOn(), soundButton, soundStateText, SoundKey); }

    public void HideExtras()
    {
        hiddenButton.gameObject.SetActiveRecursively(false);
        hiddenObject.gameObject.SetActiveRecursively(false);
    }

    public void ShowOptionToggle() { optionToggleText.Text = Text(GameState.GetOptionToggle() ? OnKey : OffKey); }

    public void ShowQuality()
    {
        SetToggleFrame(qualityButton, true);
        int level = GameState.GetQualityLevel();
        qualityText.Text = Text(QualityKeys[level >= 1 && level <= 3 ? level : 0]);
    }

    public void ShowServer()
    {
        SetToggleFrame(serverButton, true);
        NetManager net = NetManager.Instance;
        ServerEntry server = net == null ? null : net.GetSelectedServer();
        serverNameText.Text = Text(server == null ? NoServerKey : server.NameKey);
    }

    public void OnLanguageInput(ref POINTER_INFO pointer)
    {
        if (pointer.eventKind != (int)PointerEventKind.Click)
            return;
        var pressed = pointer.capturedControl as UIButton;
        foreach (LanguageButton record in languageButtons)
        {
            if (record.button != pressed)
            {
                MarkLanguageButton(record.button, false);
                continue;
            }
            if (record.language == LanguageManager.GetLanguage())
            {
                Debug.Log("Options: the language is already " + record.language);
                return;
            }
            MarkLanguageButton(record.button, true);
            LanguageManager.SetLanguage(record.language);
            RefreshTexts();
            GameFlowController flow = GameFlowController.Instance;
            if (flow != null)
                flow.RefreshInterface();
            if (LoadingTips.instance != null)
                LoadingTips.instance.LoadTips();
        }
    }

    public void OnMusicButton()
    {
        bool on = !GameState.GetMusicOn();
        GameState.SetMusicOn(on);
        ShowMusic();
        SoundObjectManager.Instance.SetMusicMuted(!on);
        GameLog.Log(on ? "The music is on" : "The music is off");
    }

    public void OnSoundButton()
    {
        bool on = !GameState.GetSoundOn();
        GameState.SetSoundOn(on);
        ShowSound();
        SoundObjectManager.Instance.SetSoundEffectsOff(!on);
        GameLog.Log(on ? "The sound effects are on" : "The sound effects are off");
    }

    public void OnQualityButton()
    {
        int level = GameState.GetQualityLevel() + 1;
        if (level >= 4)
            level = 0;
        GameState.SetQualityLevel(level);
        ShowQuality();
    }

    public void OnOptionToggleButton()
    {
        GameState.SetOptionToggle(!GameState.GetOptionToggle());
        ShowOptionToggle();
    }

    public void OnWindowButton() { DeviceInfoPopup.Open(WindowPath); }

    public void OnPortalButton()
    {
        QuellonManager publisher = QuellonManager.Instance;
        if (publisher != null)
            publisher.OpenPortal();
    }
}
