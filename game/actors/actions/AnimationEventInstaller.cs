using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// Adds, once per race, the events by which the action clips call the character while they play:
// the weapon trails on and off, the cues and the screen-effect marks.
public static class AnimationEventInstaller
{
    public const string TrailOnFunction = "SetTrailOn";
    public const string TrailOffFunction = "SetTrailOff";
    public const string CueFunction = "PlayCueSound";
    public const string MarkFunction = "PlayScreenEffect";
    const int RaceCount = 907;

    // Survives scene loads, as the clips keep their events.
    static readonly bool[] installed = new bool[RaceCount];

    public static void Install(int race)
    {
        if (race < 0 || race >= RaceCount)
        {
            GameLog.LogError("No action events for the race " + race);
            return;
        }
        if (installed[race])
            return;
        installed[race] = true;
        ActionData[] actions = ActionDataManager.Instance.GetActions((eRaceID)race);
        if (actions == null)
            return;
        foreach (ActionData action in actions)
        {
            if (action == null)
                continue;
            if (action.kind == 0 && action.combo != null && action.combo.steps != null)
                foreach (ComboStep step in action.combo.steps)
                    InstallStep(step);
            else if (action.kind == 1 && action.skillMotion != null)
                InstallCues(action.skillMotion.clip, action.skillMotion.cues);
        }
    }

    static void InstallStep(ComboStep step)
    {
        if (step == null || step.clip == null)
            return;
        if (step.hits != null)
        {
            foreach (HitData hit in step.hits)
            {
                if (hit.trailOnTime != -1.0f)
                    Add(step.clip, TrailOnFunction, hit.trailOnTime, hit.weapon);
                if (hit.trailOffTime != -1.0f)
                    Add(step.clip, TrailOffFunction, hit.trailOffTime, hit.weapon);
            }
        }
        InstallCues(step.clip, step.cues);
        if (step.marks != null)
            for (int k = 0; k < step.marks.Length; k++)
                Add(step.clip, MarkFunction, step.marks[k].time, k);
    }

    // A cue without an asset adds nothing but keeps its index.
    static void InstallCues(AnimationClip clip, TimedCue[] cues)
    {
        if (clip == null || cues == null)
            return;
        for (int k = 0; k < cues.Length; k++)
            if (cues[k] != null && cues[k].asset != null)
                Add(clip, CueFunction, cues[k].time, k);
    }

    static void Add(AnimationClip clip, string function, float time, int parameter)
    {
        var e = new AnimationEvent();
        e.functionName = function;
        e.time = time;
        e.intParameter = parameter;
        e.messageOptions = SendMessageOptions.DontRequireReceiver;
        clip.AddEvent(e);
    }
}
