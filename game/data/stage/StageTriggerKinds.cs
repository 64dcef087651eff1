using System.Collections;
using VarurIzorov;

// Complete once living monsters are about, looked for every check interval after the prerequisite
// completes; without a prerequisite it never completes by itself.
public class MonsterPresenceTrigger : StageTrigger
{
    const string FoundFormat = "Monsters found by {0}, checking every {1} s";

    public GateAction[] gateActions = new GateAction[0];
    public float checkInterval = 0.5f;
    public float elapsed;
    public int unused;

    void Update()
    {
        if (fired || prerequisite == null || !PrerequisiteMet())
            return;
        elapsed += Time.deltaTime;
        if (elapsed >= checkInterval)
        {
            elapsed = 0f;
            if (StageScene.Offline && CountLivingMonsters() >= 1)
            {
                triggered = true;
                GameLog.Log(string.Format(FoundFormat, name, checkInterval));
            }
        }
        // Only this step opens the gates: an activation from outside fires without them.
        if (TryFire())
            GateAction.RunAll(gateActions);
    }

    static int CountLivingMonsters()
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (registry == null)
            return 0;
        int count = 0;
        foreach (DictionaryEntry entry in registry.GetCharacters())
        {
            var character = entry.Value as Transform;
            if (character == null)
                continue;
            var monster = character.GetComponent(typeof(TolvarMobAIController)) as TolvarMobAIController;
            if (monster != null && monster.state != ActorState.Dead)
                count++;
        }
        return count;
    }
}

// Complete when the watched monster (its own object's by default) has no hit points left.
public class MonsterDeathTrigger : StageTrigger
{
    const string MissingMonsterError = "A monster death trigger has no monster to watch on its object";
    // What its message wakes shows only later: the fall itself is logged.
    public const string FiredFormat = "The fall of {0} fires its death trigger";

    public TolvarMobAIController watchedMonster;

    void Start()
    {
        if (watchedMonster == null)
            watchedMonster = GetComponent(typeof(TolvarMobAIController)) as TolvarMobAIController;
        if (watchedMonster == null)
            GameLog.LogError(MissingMonsterError);
    }

    void Update()
    {
        if (!PrerequisiteMet())
            return;
        if (StageScene.Offline)
        {
            if (watchedMonster == null)
                return;
            if (watchedMonster.hp < 0.01f)
                triggered = true;
        }
        if (TryFire())
            GameLog.Log(string.Format(FiredFormat, watchedMonster != null ? watchedMonster.name : name));
    }
}

// Complete when its countdown has run out; the countdown starts once the prerequisite completes
// and may be shown as minutes and seconds.
public class CountdownTrigger : StageTrigger
{
    const string CaptionKey = "shop_time_left";
    // Minutes and two-digit seconds read alike in every language.
    const string ClockFormat = "{0}:{1:D2}";
    const string Separator = " ";

    public PlayerCharacterController playerController;
    public float duration;
    public bool showCountdown;
    public float elapsed;
    public bool expired;

    bool shown;

    void Start()
    {
        StageScene.LookUpUi();
        if (playerController == null)
            playerController = StageScene.LocalPlayer;
    }

    // Minutes and seconds left, whole seconds truncated; nothing below zero.
    public static string CountdownText(float duration, float elapsed)
    {
        float remaining = duration - elapsed;
        if (remaining < 0f)
            remaining = 0f;
        int s = (int)remaining;
        string caption = StageScene.Text(CaptionKey);
        return caption + Separator + string.Format(ClockFormat, s / 60, s % 60);
    }

    void Update()
    {
        if (!PrerequisiteMet())
            return;
        if (showCountdown)
        {
            IStageUi ui = StageScene.Ui;
            if (ui != null)
            {
                ui.ShowCountdown(CountdownText(duration, elapsed));
                shown = true;
            }
            // The character keeps its own elapsed time; this is the countdown's share.
            if (playerController != null)
                playerController.runRecord.statC += Time.deltaTime;
        }
        if (AdvanceTimer() && StageScene.Offline)
            triggered = true;
        TryFire();
    }

    public bool AdvanceTimer()
    {
        if (expired)
            return true;
        elapsed += Time.deltaTime;
        if (elapsed >= duration)
        {
            expired = true;
            return true;
        }
        return false;
    }

    public void HideCountdown()
    {
        IStageUi ui = StageScene.Ui;
        if (showCountdown && shown && ui != null)
        {
            ui.HideCountdown();
            shown = false;
        }
    }
}

// Deactivates a list of objects with their children when told to by name. The argument, unused, is
// an engine object so that a clip's event may call it as well as a trigger's broadcast of its transform.
public class TriggerDeactivator : MonoBehaviour
{
    public Component[] objects;

    public void Deactivate(Object unused)
    {
        if (objects == null)
            return;
        foreach (Component o in objects)
            if (o != null)
                o.gameObject.SetActiveRecursively(false);
    }
}
