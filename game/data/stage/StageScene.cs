using System;
using VarurIzorov;

// The battle head-up display as the stage drives it: the battle timer, the tower floor and the
// counts of monsters and cleared groups.
public interface IStageHud
{
    void StartBattleTimer(float limit, float warning);
    void StopBattleTimer();
    // Below 0.01 s of battle time left.
    bool TimeIsUp { get; }
    int FloorNumber { get; }
    int TotalMonsters { get; set; }
    int ClearedGroups { get; set; }
}

// The battle's user-interface root as the stage's end and its countdowns use it.
public interface IStageUi
{
    Transform Root { get; }
    void PlaySuccess();
    // The seconds until the notice has been shown.
    float QueueNotice(string text, float seconds, bool noDuplicate);
    // The shared overlay dialog in front of the UI camera, modal; a null cancel shows only confirm,
    // and a dialog without cancel closes by its own close handler.
    void ShowOverlayDialog(string title, string message, string confirmCaption, Action confirm, string cancelCaption,
                           Action cancel);
    void ShowResult(bool success);
    // The shared countdown label; null shows nothing.
    void ShowCountdown(string text);
    void HideCountdown();
}

// The object pool's warm-up of the models a stage will need.
public interface IStagePools
{
    bool HasItem(uint itemType);
    void PreloadItem(uint itemType, int count);
    bool HasRace(int race);
    void PreloadRace(int race, int count);
}

// Where the stage reaches the screens built above it. Each is installed by the part that owns it;
// until then the stage goes without. The UI is the root under the first UI camera unless another
// lookup is installed.
public static class StageScene
{
    // Adds the battle HUD to a stage variant in the timed modes; null leaves it out.
    public static Func<GameObject, IStageHud> AttachHud;
    static IStageHud hud;

    // The battle HUD of the stage running; none once it has gone with its scene.
    public static IStageHud Hud
    {
        get {
            return hud != null && DataLinks.Alive(hud) ? hud : null;
        }
        set {
            hud = value;
        }
    }
    static Func<IStageUi> findUi = StageUiRoot.FindUnderUiCamera;
    static IStageUi ui;

    // The UI root of the first UI camera, or null when there is none.
    public static Func<IStageUi> FindUi
    {
        get {
            return findUi;
        }
        set {
            findUi = value;
            ui = null;
        }
    }

    // The shared UI root: looked up by the first that starts, and again once it has gone with its
    // scene. A UI manager without a UI camera is logged.
    public static IStageUi LookUpUi()
    {
        if (Ui != null)
            return ui;
        ui = findUi == null ? null : findUi();
        if (ui == null && UIManager.Exists)
            GameLog.LogError(MissingCameraError);
        return ui;
    }

    // The UI root looked up so far; null without one.
    public static IStageUi Ui
    {
        get {
            return ui != null && DataLinks.Alive(ui) ? ui : null;
        }
    }
    public static IStagePools Pools;
    // Opens the battle's continue screen; null where the scene has none.
    public static Action OfferContinue;

    public const string MissingCameraError = "No user interface camera";

    public static bool Offline
    {
        get {
            NetManager net = NetManager.Instance;
            return net == null || net.LocalPlay;
        }
    }

    public static bool LocalBattle
    {
        get {
            NetManager net = NetManager.Instance;
            return net == null || net.LocalBattle;
        }
    }

    public static PlayerCharacterController LocalPlayer
    {
        get {
            CharacterRegistry registry = CharacterRegistry.Instance;
            Transform local = registry == null ? null : registry.GetLocalCharacter();
            return local == null ? null
                                 : local.GetComponent(typeof(PlayerCharacterController)) as PlayerCharacterController;
        }
    }

    // A text of the language tables with its replacements; the key itself without a language.
    public static string Text(string key)
    {
        LanguageManager language = LanguageManager.Instance;
        return language == null ? key : language.GetText(key, true);
    }

    public const string FellText = "The character falls";

    // The local character's fall: unless the stage has already ended (a lost timed stage kills the
    // character on its way to the result), the player chooses between continuing and giving up.
    public static void ReportFall()
    {
        GameLog.Log(FellText);
        if (StageEndHandler.AnyFinished() || OfferContinue == null)
            return;
        OfferContinue();
    }

    // The fall that ends a lost battle: more than the whole health at once, then the hit reaction.
    public static void KillPlayer(PlayerCharacterController player)
    {
        if (player == null)
            return;
        player.ApplyHpChange(null, -(int)(player.maxHp + 0.1f), false, 0);
        player.TakeHit(null, 0, new HitInfo());
    }
}
