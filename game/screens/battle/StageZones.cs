using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Trigger volumes of the stage scenes, each doing one thing when a collider enters: the scene's
// physics layers decide who can set them off, and every entry repeats the action, and is logged
// (ZoneLog). A floor's zones answer only a player, so that a monster wandering into a goal does not
// end the floor.

// Queues a notice with up to three arguments on the UI root for 2 s.
public class NoticeZone : MonoBehaviour
{
    public static UIRootController uiRoot;
    public string textKey;
    public string[] textArgs;

    void Start()
    {
        if (uiRoot != null || !UIManager.Exists)
            return;
        // A packed stage keeps its root on a child of the UI camera, not on the camera.
        if (UIManager.Instance.FirstUICamera == null)
            GameLog.LogError(StageScene.MissingCameraError);
        else
            uiRoot = UIRootController.FindForGameData();
    }

    // A text asking for more arguments than the zone gives is shown as it is, not thrown.
    public static string Format(string text, string[] args)
    {
        if (args == null || args.Length == 0)
            return text;
        try
        {
            if (args.Length == 1)
                return string.Format(text, args[0]);
            if (args.Length == 2)
                return string.Format(text, args[0], args[1]);
            return string.Format(text, args[0], args[1], args[2]);
        }
        catch (System.FormatException)
        {
            GameLog.LogWarning("A notice zone's text takes other arguments than it has: " + text);
            return text;
        }
    }

    void OnTriggerEnter(Collider entering)
    {
        ZoneLog.Entered(this, entering);
        if (uiRoot != null)
            uiRoot.QueueNotice(Format(StageScene.Text(textKey), textArgs), 2.0f, false);
    }
}

// Posts one fixed notice for 1 s.
public class FixedNoticeZone : MonoBehaviour
{
    const string NoticeKey = "stage_zone_notice";

    void OnTriggerEnter(Collider entering)
    {
        ZoneLog.Entered(this, entering);
        NoticeManager notices = NoticeManager.Instance;
        if (notices != null)
            notices.AddNotice(StageScene.Text(NoticeKey), 1, 1.0f, false);
    }
}

// The start of a tower floor: the floor's notice, and the battle timer started again.
public class FloorStartZone : MonoBehaviour
{
    const string FloorKey = "tower_floor";

    public int maxTime = 120;
    public int startTime = 60;

    void OnTriggerEnter(Collider entering)
    {
        if (!FloorGoalZone.IsPlayer(entering))
            return;
        ZoneLog.Entered(this, entering);
        BattleHudController hud = BattleHudController.Instance;
        // In the HUD's own queue the floor's name and the battle's start take turns, not one spot.
        IActorHud notices = ActorScene.Hud;
        if (notices != null)
            notices.QueueNotice(string.Format(StageScene.Text(FloorKey), hud == null ? 1 : hud.floor), 2.0f, false);
        if (hud == null)
            return;
        hud.StopTimer();
        hud.StartTimer(maxTime, startTime);
    }
}

// The end of a tower floor: the timer stops, and a second later the floor result panel opens unless
// the player has fallen. A floor ends once: a character that steps out of the zone and back in
// opens no second panel, which would pay the floor's reward and send its record again.
public class FloorGoalZone : MonoBehaviour
{
    public const string ResultPanelPath = "UI/FloorResultPanel";
    public static GameObject resultPanelPrefab;
    static readonly List<FloorGoalZone> showing = new List<FloorGoalZone>();

    int endedFloor;

    // The goal of the floor being played: of the goals showing, the one shown last.
    public static FloorGoalZone Shown
    {
        get {
            showing.RemoveAll(goal => goal == null || !goal.gameObject.active);
            return showing.Count > 0? showing[showing.Count - 1] : null;
        }
    }

    void OnEnable()
    {
        showing.Remove(this);
        showing.Add(this);
    }

    void OnDisable() { showing.Remove(this); }

    void Start()
    {
        if (resultPanelPrefab == null)
            resultPanelPrefab = Resources.Load(ResultPanelPath, typeof(GameObject)) as GameObject;
    }

    public static bool IsPlayer(Collider entering)
    {
        return entering != null && entering.GetComponent(typeof(PlayerCharacterController)) != null;
    }

    void OnTriggerEnter(Collider entering)
    {
        if (!IsPlayer(entering))
            return;
        ZoneLog.Entered(this, entering);
        BattleHudController hud = BattleHudController.Instance;
        if (hud != null)
            hud.StopTimer();
        PlayerCharacterController player = StageScene.LocalPlayer;
        int floor = hud == null ? 1 : hud.floor;
        if (floor == endedFloor || (player != null && player.IsDead()))
            return;
        endedFloor = floor;
        StartCoroutine("ShowResultPanel");
    }

    IEnumerator ShowResultPanel()
    {
        yield return new WaitForSeconds(1.0f);
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        if (resultPanelPrefab == null)
        {
            GameLog.LogError("The floor result panel cannot be loaded from " + ResultPanelPath);
            yield break;
        }
        var panel = (GameObject)Instantiate(resultPanelPrefab);
        if (camera != null)
            panel.transform.parent = camera.transform;
        panel.transform.localPosition = Vector3.zero;
        panel.transform.localRotation = Quaternion.identity;
    }
}

// Switches the stage's event triggers off: the live ones, then every trigger zone of the scene,
// lit or not.
public class EventTriggerOffZone : MonoBehaviour
{
    void OnTriggerEnter(Collider entering)
    {
        ZoneLog.Entered(this, entering);
        foreach (Object found in FindObjectsOfType(typeof(StageTrigger)))
            ((StageTrigger)found).gameObject.active = false;
        foreach (Object found in FindObjectsOfTypeAll(typeof(TriggerZone)))
            ((TriggerZone)found).gameObject.active = false;
    }
}
