using System;
using VarurIzorov;

// The states every fighting figure passes through; `state` holds one of them as an int.
public enum ActorState
{
    Idle = 0,
    Walk = 1,
    Run = 2,
    Attack = 3,
    AttackSpecial = 4,
    HitLight = 5,
    HitHeavy = 6,
    Special7 = 7,
    Dead = 8,
}

// The status effect a hit may start.
public enum HitReaction
{
    None = 0,
    RedDamageOverTime = 1,
    Slow = 2,
    GreenDamageOverTime = 3,
}

// Flinch and knock-down levels: an attacker's levels at least the struck actor's let its hit act.
[Serializable]
public class HitPower
{
    public int flinch;
    public int knockdown;

    public HitPower() {}

    public HitPower(int flinch, int knockdown)
    {
        this.flinch = flinch;
        this.knockdown = knockdown;
    }

    public HitPower Clone() { return new HitPower(flinch, knockdown); }
}

// Duration and tick interval in seconds; magnitude is the slow factor or the damage percent.
[Serializable]
public class StatusParams
{
    public float duration;
    public float interval;
    public float magnitude;

    public StatusParams Clone()
    {
        return new StatusParams { duration = duration, interval = interval, magnitude = magnitude };
    }
}

// One hit's description, authored with the actions and copied by whoever changes it.
[Serializable]
public class HitInfo
{
    public StatusParams statusParams = new StatusParams();
    public int effectIndexA = -1;
    public int effectIndexB = -1;
    public bool flinch;
    public bool forceFlinch;
    public bool flag3;
    public float value1;
    public float knockback;
    public float knockdown;
    public float value4;
    public float value5;
    public HitReaction reaction = HitReaction.None;
    public bool statusEnabled = true;
    public float flashDuration = -1.0f;
    public Color flashColor = Color.white;

    public void CopyFrom(HitInfo other)
    {
        statusParams = other.statusParams == null ? new StatusParams() : other.statusParams.Clone();
        effectIndexA = other.effectIndexA;
        effectIndexB = other.effectIndexB;
        flinch = other.flinch;
        forceFlinch = other.forceFlinch;
        flag3 = other.flag3;
        value1 = other.value1;
        knockback = other.knockback;
        knockdown = other.knockdown;
        value4 = other.value4;
        value5 = other.value5;
        reaction = other.reaction;
        statusEnabled = other.statusEnabled;
        flashDuration = other.flashDuration;
        flashColor = other.flashColor;
    }

    public HitInfo Clone()
    {
        var copy = new HitInfo();
        copy.CopyFrom(this);
        return copy;
    }

    public override string ToString()
    {
        return string.Format("hit (reaction {0}, duration {1}, interval {2}, magnitude {3})", (int)reaction,
                             statusParams.duration, statusParams.interval, statusParams.magnitude);
    }
}

// The damage-over-time waiting to run: its hit gives kind, duration and interval.
public class DotStatus
{
    public HitInfo template = new HitInfo();
    public int tickDamage;
    // Who set the damage over time: its ticks come from nobody, but a kill by one is theirs.
    public Component attacker;
}

// An actor's clips and speeds, authored with its prefab.
[Serializable]
public class ActorMotionConfig
{
    public AnimationClip idleClip;
    public AnimationClip runClip;
    public AnimationClip stopClip;
    public AnimationClip loopClip3;
    public AnimationClip spawnClip;
    public AnimationClip lightHitClip;
    public AnimationClip heavyFlinchClip;
    public AnimationClip deathClip;
    public AnimationClip fallClip;
    public Transform upperBody;
    public AnimationClip heavyHitClip;
    public AnimationClip altHitClip;
    public Transform rootBone;
    public Transform fallBone;
    public float spawnAnimSpeed = 1.0f;
    public float runAnimSpeed;
    public float deathAnimSpeed;
    public float deathFadeDelay = 0.3f;
    public float lightFlinchSpeed;
    public float heavyFlinchSpeed;
    public float altHitSpeed;
    public float moveSpeed;
    public float acceleration;
    public float turnSpeed;
    public bool useRootMotion;
    public Vector3 rootAnchor;
}

// One push of an actor away from a blow, kept in the actor's `pushes` while it runs.
public class PushMotion
{
    public int ownerId;
    public float yaw;
    public float distance;
    public float duration;
    public Vector3 direction;
    public float elapsed;
    public Vector3 offset;

    public void Init(int ownerId, float yaw, float distance, float duration, object unused)
    {
        this.ownerId = ownerId;
        this.yaw = yaw;
        this.distance = distance;
        this.duration = duration;
        direction = Quaternion.AngleAxis(yaw, Vector3.up) * Vector3.forward;
        direction.y = 0f;
        offset = Vector3.forward * distance;
    }
}
