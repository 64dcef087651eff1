using System;
using VarurIzorov;

// The publisher services as the game uses them: the profile report and install tracking, the
// terms gate the title flow waits on, the news-banner slots, local notifications, login questions,
// and what the services must do when the application is paused, resumed or quit. One lives on the
// resident scene object and survives level loads.
public class QuellonManager : MonoBehaviour
{
    public enum LoginCode
    {
        LoggedIn = 0,
        LoggedOut = 1,
        Cancelled = 2,
        Failed = 3,
        NetworkError = 4,
    }

    // What this platform cannot tell: the device identifier when the binding has none, and the
    // extra identifiers the login request sends.
    public const string kPlaceholder = "-";

    const string kFullBanner1 = "2150";
    const string kFullBanner2 = "2151";
    const string kBanner3 = "2152";

    static QuellonManager instance;

    // Installed by the sound-object manager and by whoever knows the local player's character (the
    // finder gives null when there is no local character or it has no controller).
    public static IQuellonSound sound;
    public static Func<IQuellonPlayerController> findLocalController;

    // The name the crash reporter's mail gives the game; the report goes to the services' own address.
    public const string kGameName = "Morvask";

    public Action<LoginCode> loginResultCallback;
    bool servicesStarted;
    bool termsDone;
    bool banner3Shown;

    public static QuellonManager Instance
    {
        get {
            return instance;
        }
    }

    // The title scene that holds the services' object is loaded again after a failed stage: the
    // object of the first load stays the only one, so the shell's messages reach one listener.
    void Awake()
    {
        if (instance != null && instance != this)
        {
            Destroy(gameObject);
            return;
        }
        instance = this;
        DontDestroyOnLoad(transform.gameObject);
        DontDestroyOnLoad(this);
    }

    // Once a run: a title shown again must not send the report or ask for the terms again.
    public void StartServices()
    {
        if (servicesStarted)
            return;
        servicesStarted = true;
        QuellonBinding.SetGameName(kGameName, null);
        QuellonBinding.sendProfileData(QuellonBinding.QNCHostType.AWC);
        QuellonBinding.sendCPIConnect();
    }

    public bool IsTermsDone() { return termsDone; }

    public void SetTermsDone() { termsDone = true; }

    public void ShowFullBanner1(bool show)
    {
        if (show)
            LoadAndShow(kFullBanner1);
    }

    public void ShowFullBanner2(bool show)
    {
        if (show)
            LoadAndShow(kFullBanner2);
    }

    public void ShowBanner3(bool show)
    {
        if (show)
        {
            LoadAndShow(kBanner3);
            banner3Shown = true;
            return;
        }
        if (banner3Shown)
            QuellonBinding.freeBannerID(kBanner3);
        banner3Shown = false;
    }

    static void LoadAndShow(string slot)
    {
        QuellonBinding.loadBannerID(slot);
        QuellonBinding.showBannerID(slot);
    }

    // The two values the game passes beside the message mean nothing to the services, which take the
    // message, the delay (never negative) and the id as text.
    public void RegisterLocalPush(int pushId, long ignoredValue, string message, object ignoredExtra, int delaySeconds)
    {
        QuellonBinding.registerLocalPush(message, (uint)Math.Max(0, delaySeconds), pushId.ToString());
    }

    public void OpenPortal()
    {
        GameLog.Log("QuellonManager: the portal opens");
        QuellonBinding.goQuellonLive();
    }

    public bool IsLogined() { return QuellonBinding.IsLogined(); }

    // A given callback hears the login's result.
    public void RequestLogin(Action<LoginCode> onResult)
    {
        if (onResult != null)
            loginResultCallback = onResult;
        QuellonBinding.requestLogin();
    }

    public string GetLiveId()
    {
        if (!QuellonBinding.IsLogined())
            return "";
        return QuellonBinding.getLiveID() ?? "";
    }

    public string GetUUID() { return QuellonBinding.getUUID() ?? kPlaceholder; }

    public string GetExtraId1() { return kPlaceholder; }

    public string GetExtraId2() { return kPlaceholder; }

    public string GetExtraId3() { return kPlaceholder; }

    public string GetLanguage() { return QuellonBinding.getCurrentLanguage(); }

    // Unless play is suspended, the local player's character is saved and paused first.
    // A paused application may never run again: what the game has not yet written is saved on
    // every screen, also while a menu holds the play, and only a running battle's character takes
    // its pause step.
    public void OnGamePause()
    {
        GameState.SaveGame();
        GameDataManager data = GameDataManager.Instance;
        if (data != null && !data.PlaySuspended && findLocalController != null)
        {
            IQuellonPlayerController controller = findLocalController();
            if (controller != null)
                controller.PauseStep();
        }
        if (sound != null)
            sound.MuteAll();
        TolvarRaceContext race = TolvarRaceContext.Instance;
        if (race != null)
            race.ReleaseAll();
        GameLog.Log("QuellonManager: the game is paused");
    }

    public void OnGameResume()
    {
        GameLog.Log("QuellonManager: the game resumes");
        if (sound != null)
            sound.LoadSoundOptions();
    }

    void OnApplicationPause(bool paused)
    {
        GameLog.LogWarning("QuellonManager: application pause " + paused);
        if (paused)
            OnGamePause();
        else
            OnGameResume();
    }

    void OnApplicationQuit()
    {
        GameLog.LogWarning("QuellonManager: the application quits");
        GameState.SaveGame();
    }
}
