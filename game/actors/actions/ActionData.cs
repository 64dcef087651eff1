using System;
using VarurIzorov;

// One action of a race: a combo (kind 0) or a skill motion (kind 1). Its index in the race's array
// is the action index everywhere, on the wire too. Each character takes its own deep copy, because
// its rank, learned flags and skill record are written into the copy.
[Serializable]
public class ActionData
{
    public ComboData combo;
    public SkillMotionData skillMotion;
    public int setting1;
    public object skillRecord;
    public Material readyIcon;
    public Material disabledIcon;
    public int kind;
    public float mpCost;
    public float coolDown;
    public float coolDownLeft;
    public int rank = 1;
    public bool learned;
    public bool usable;
    public int setting4;
    public bool superArmor;
    // The voices and swishes one of which a hit of this action plays.
    public ActionSound[] sounds = new ActionSound[0];

    public ActionData Clone()
    {
        var copy = (ActionData)MemberwiseClone();
        copy.combo = combo != null ? combo.Clone() : null;
        copy.skillMotion = skillMotion != null ? skillMotion.Clone() : null;
        copy.coolDownLeft = 0f;
        return copy;
    }
}

[Serializable]
public class ActionSound
{
    public AudioClip clip;
    public float volume;
}

[Serializable]
public class ComboData
{
    public ComboStep[] steps = new ComboStep[0];
    public bool rootMotion = true;
    public bool autoTarget = true;
    public float targetAngle = 90.0f;
    public bool flag3;

    public ComboData Clone()
    {
        var copy = (ComboData)MemberwiseClone();
        copy.steps = CloneAll(steps, s => s.Clone());
        return copy;
    }

    internal static T[] CloneAll<T>(T[] items, Func<T, T> clone)
        where T : class
    {
        if (items == null)
            return null;
        var copy = new T[items.Length];
        for (int i = 0; i < items.Length; i++)
            copy[i] = items[i] != null ? clone(items[i]) : null;
        return copy;
    }
}

// One animation of a combo with its timed hits.
[Serializable]
public class ComboStep
{
    public AnimationClip clip;
    public Transform stepEffect;
    public HitData[] hits = new HitData[0];
    public HitPower hitPower = new HitPower();
    public AfterimageEntry[] afterimages = new AfterimageEntry[0];
    public TimedCue[] cues = new TimedCue[0];
    public ScreenMark[] marks = new ScreenMark[0];
    public float crossFade = -1.0f;
    public float linkTime = -1.0f;
    public float fadeOut = -1.0f;
    public float speed = 1.0f;
    public int cameraAnimation = -1;
    public bool ignoreTarget;
    public bool interruptible;
    public bool cancelable;
    // The two integer settings a skill record's additions raise.
    public int countA;
    public int countB;

    public ComboStep Clone()
    {
        var copy = (ComboStep)MemberwiseClone();
        copy.hits = ComboData.CloneAll(hits, h => h.Clone());
        copy.hitPower = hitPower != null ? hitPower.Clone() : null;
        return copy;
    }
}

// One hit of a step: when it fires, how long it looks for targets and what it does to them.
[Serializable]
public class HitData
{
    public Transform hitEffect;
    public string shakeName;
    public HitInfo hitInfo = new HitInfo();
    public int damagePercent;
    public int shape;
    public float range;
    public Vector3 boxOffset = Vector3.zero;
    public float time;
    public float endTime;
    public float hitStopTime = 0.1f;
    public int maxHitStops;
    public int weapon;
    public float trailOnTime = -1.0f;
    public float trailOffTime = -1.0f;
    public Vector3 effectOffset = Vector3.zero;
    public float shakeDuration;
    public bool countsForCombo = true;

    public HitData Clone() { return (HitData)MemberwiseClone(); }
}

// The single clip of a skill, its effects and its projectile.
[Serializable]
public class SkillMotionData
{
    public Transform handEffect;
    public Transform castEffect;
    public Transform projectile;
    public AnimationClip clip;
    public HitPower hitPower = new HitPower();
    public TimedCue[] cues = new TimedCue[0];
    public int projectileArg;
    public int handBone;
    public float speed = 1.0f;
    public float handEffectTime;
    public Vector3 projectileOffset;
    public Vector3 vectorSetting;
    public float floatSetting1;
    public float floatSetting2;
    public int projectileSetting;
    public bool hideWeapons;
    public bool rootMotion = true;
    // The hit the projectile delivers and the damage percent a skill record scales.
    public HitInfo hitInfo = new HitInfo();
    public int damageValue;

    public SkillMotionData Clone()
    {
        var copy = (SkillMotionData)MemberwiseClone();
        copy.hitPower = hitPower != null ? hitPower.Clone() : null;
        return copy;
    }
}

// A ghost-model window shown while a step plays.
[Serializable]
public class AfterimageEntry
{
    public int model = -1;
    public float start = -1.0f;
    public float peak = -1.0f;
    public float end = -1.0f;
    public Vector3 position = Vector3.zero;
}

// An asset cue at a clip time; a sound clip plays through the character's cue receiver.
[Serializable]
public class TimedCue
{
    public AudioClip asset;
    public float volume;
    public float time;
}

// A screen-effect mark at a clip time.
[Serializable]
public class ScreenMark
{
    public float time;
    public Vector3 values;
    public float strength;
}
