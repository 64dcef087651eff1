using System.Collections;
using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;

// Owns the stage timer of the in-stage HUD: counts it down in game time on the UI root's timer
// label, blinks the label through the last 30 s, and takes the time bonuses that fly in from
// fallen monsters. Also keeps the counters the stage code shares: the wave, the tower floor and the
// continues. The stage reaches it through its HUD seam; the trigger zones, the floor result panel
// and the continue screen call it directly.
public class BattleHudController : MonoBehaviour, IStageHud
{
    public const string CountdownRoutine = "Countdown";
    public const float BlinkBelow = 30.0f;
    const string MissingCameraError = "The battle HUD finds no UI camera";
    const string MissingContinueError = "The battle HUD has no continue screen";
    // Minutes and seconds; the seconds below 10 with their leading zero.
    const string ShortFormat = "{0}:0{1}";
    const string LongFormat = "{0}:{1}";
    const float Tick = 0.1f;
    const float BonusDelay = 0.3f;
    const float PunchScale = 2.5f;
    const float PunchTime = 0.5f;

    static BattleHudController instance;

    public UIRootController uiRoot;
    public ContinueScreen continueScreen;
    public readonly Queue<float> pendingBonuses = new Queue<float>();
    public SpriteText timerText;
    public float timeLeft;
    public Color highlightColor = new Color(1f, 0.18f, 0.7529f, 1f);
    public int flightCount;
    public float maxTime = 120f;
    public float startTime = 60f;
    public int monsterCount;
    public int wave = 1;
    public int ContinueCount;
    public int floor = 1;
    bool floorStartToTell;
    public bool paused;

    public static BattleHudController Instance
    {
        get {
            if (instance == null)
                instance = FindObjectOfType(typeof(BattleHudController)) as BattleHudController;
            return instance;
        }
    }

    // The stage's way to its HUD: the scene's own, or one added to the stage's object.
    public static IStageHud AttachTo(GameObject owner)
    {
        BattleHudController hud = Instance;
        if (hud == null && owner != null)
            hud = (BattleHudController)owner.AddComponent(typeof(BattleHudController));
        return hud;
    }

    // In a stage the back key closes the dialog on top, else opens or closes the pause menu; where
    // the menu's flow runs, the flow has it.
    void Update()
    {
        if (!Input.GetKeyDown(FlowLinks.BackKey) || FlowLinks.DismissDialog() || GameFlowController.Instance != null)
            return;
        Transform menu = transform.Find(PausePopup.ObjectName);
        var pause = menu == null ? null : menu.GetComponent(typeof(PausePopup)) as PausePopup;
        if (pause != null)
            pause.Open();
    }

    void Awake()
    {
        instance = this;
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        if (camera == null)
        {
            GameLog.LogError(MissingCameraError);
            return;
        }
        // On the UI camera or, in a stage, on a child of it.
        uiRoot = UIRootController.FindForGameData();
        wave = 1;
        ContinueCount = 0;
        CharacterSave character = GameState.GetCurrentCharacter();
        floor = 1 + (int)(character == null ? 0 : character.BestRecordA);
    }

    SpriteText Label
    {
        get {
            return uiRoot == null ? null : uiRoot.timerLabel;
        }
    }

    public float TimeLeft
    {
        get {
            return timeLeft;
        }
    }
    public bool IsTimeUp() { return timeLeft < 0.01f; }
    public int MonsterCount
    {
        set {
            monsterCount = value;
        }
    }

    public float GetBonusPerKill() { return monsterCount == 0 ? 0f : (maxTime - startTime) / monsterCount; }

    // The stage's way to the continue screen when the character falls; once open it stays as it is.
    public static void OfferContinue()
    {
        BattleHudController hud = Instance;
        ContinueScreen screen = hud == null ? null : hud.continueScreen;
        if (screen == null)
        {
            GameLog.LogError(MissingContinueError);
            return;
        }
        if (!screen.gameObject.active)
            screen.gameObject.SetActiveRecursively(true);
    }

    public int GetContinuePrice() { return 100 * ContinueCount * ContinueCount; }

    // A countdown already running is left to run beside the new one, as the stage has always had it.
    public void StartTimer(float maximum, float start)
    {
        maxTime = maximum;
        startTime = start;
        floorStartToTell = true;
        StartCoroutine(CountdownRoutine, start);
    }

    // The game server counts a tower floor's seconds left from the tower's ranking last asked for:
    // asked again as the floor's timer starts, its count starts with the player's. Counted from the
    // page the tower screen asked before the floor loaded, the ranking held the loading's seconds
    // less than the record the player was shown and sent.
    static void TellTheFloorStarts()
    {
        GameDataManager data = GameDataManager.Instance;
        NetManager net = NetManager.Instance;
        if (data != null && data.PlayMode == 1 && net != null)
            net.RequestRankRange(TowerScreen.TowerRanking, 1, 1, false, null);
    }

    public void StopTimer()
    {
        StopCoroutine(CountdownRoutine);
        paused = true;
    }

    public void ResumeTimer() { StartCoroutine(CountdownRoutine, timeLeft); }

    public void RestartTimer(float seconds)
    {
        StopCoroutine(CountdownRoutine);
        StartCoroutine(CountdownRoutine, seconds);
    }

    public void AddTime(float seconds)
    {
        StopCoroutine(CountdownRoutine);
        StartCoroutine(CountdownRoutine, timeLeft + seconds);
    }

    IEnumerator Countdown(float start)
    {
        timeLeft = start;
        SpriteText label = Label;
        if (label != null)
            label.gameObject.SetActiveRecursively(true);
        paused = false;
        PlayerCharacterController player = StageScene.LocalPlayer;
        while (player != null && !player.ready)
            yield return null;
        label = Label;
        if (label != null)
            label.Color = Color.white;
        if (floorStartToTell)
        {
            floorStartToTell = false;
            TellTheFloorStarts();
        }
        while (timeLeft > 0.01f)
        {
            RefreshTimerText();
            float before = Time.time;
            yield return new WaitForSeconds(Tick);
            timeLeft = Mathf.Max(timeLeft - (Time.time - before), 0f);
        }
        RefreshTimerText();
    }

    public static string FormatTime(float seconds)
    {
        int whole = (int)(seconds + 0.5f);
        int rest = whole % 60;
        return string.Format(rest < 10 ? ShortFormat : LongFormat, whole / 60, rest);
    }

    // Red on the even eighths of a second left, white on the odd ones.
    public static bool BlinksRed(float seconds) { return ((int)(8f * seconds + 0.5f)) % 2 == 0; }

    public void RefreshTimerText()
    {
        SpriteText label = Label;
        if (label == null)
            return;
        label.Text = FormatTime(timeLeft);
        if (timeLeft < BlinkBelow)
            label.Color = BlinksRed(timeLeft) ? Color.red : Color.white;
    }

    public void LaunchTimeBonus(float bonus, Vector3 position)
    {
        Transform prefab = uiRoot == null ? null : uiRoot.timeBonusPrefab;
        if (prefab != null)
        {
            var made = Instantiate(prefab, position, Quaternion.identity) as Transform;
            var flyer = made == null ? null : made.GetComponent(typeof(HudFlyer)) as HudFlyer;
            if (flyer != null && Label != null)
                flyer.Launch(Label.transform, FlightTime(flightCount), BonusDelay);
        }
        flightCount++;
        pendingBonuses.Enqueue(bonus);
    }

    // Up to four bonuses in a row arrive 0.15 s apart.
    public static float FlightTime(int launched) { return 0.6f + (launched % 4) * 0.15f; }

    // A bonus arriving while the timer stands still stays queued for the next arrival.
    public void OnTimeBonusArrived()
    {
        if (paused || pendingBonuses.Count == 0)
            return;
        timeLeft += pendingBonuses.Dequeue();
        SpriteText label = Label;
        if (timerText == null && label != null)
            timerText = label;
        RefreshTimerText();
        if (label == null)
            return;
        if (KitAnimationPump.Exists)
            KitAnimationPump.Instance.StopAnimations(label.gameObject);
        KitAnimation.Interpolator easing = KitAnimation.GetInterpolator(KitAnimation.EASING_TYPE.CubicOut);
        KitScaleAnimation.Launch(label.gameObject, KitAnimation.ANIM_MODE.FromTo, Vector3.one * PunchScale, Vector3.one,
                                 easing, PunchTime, 0f, null, punch => flightCount = 0);
        KitFadeText.Launch(timerText, KitAnimation.ANIM_MODE.FromTo, highlightColor, Color.white, easing, PunchTime, 0f,
                           null, null);
    }

    void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    // The stage's view of the HUD: its second time is where the countdown starts.
    void IStageHud.StartBattleTimer(float limit, float start) { StartTimer(limit, start); }
    void IStageHud.StopBattleTimer() { StopTimer(); }
    bool IStageHud.TimeIsUp
    {
        get {
            return IsTimeUp();
        }
    }
    int IStageHud.FloorNumber
    {
        get {
            return floor;
        }
    }
    int IStageHud.TotalMonsters
    {
        get {
            return monsterCount;
        }
        set {
            monsterCount = value;
        }
    }
    int IStageHud.ClearedGroups
    {
        get {
            return wave;
        }
        set {
            wave = value;
        }
    }
}
