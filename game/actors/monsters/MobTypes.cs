using System;
using VarurIzorov;
using Random = VarurIzorov.Random;

// What a monster is doing, beside its actor state.
public enum MobAIState
{
    Spawning = 0,
    Idle = 1,
    Chase = 2,
    Attack = 3,
    AttackRecover = 4,
    SummonHold = 5,
    Summoning = 7,
    Flinching = 8,
    ReturnToPoint = 10,
    Dying = 11,
    Falling = 12,
}

// Melee puts the monster in the actor state Attack, the projectile kinds in AttackSpecial.
public enum MobAttackKind
{
    Melee = 0,
    Projectile = 1,
    AnchoredProjectile = 2,
}

// A sound of an attack clip and the clip time it sounds at.
[Serializable]
public class MobSoundCue
{
    public AudioClip clip;
    public float time;
}

// One blow of a melee attack: a sphere round the anchor at a clip time.
[Serializable]
public class MobMeleeHit
{
    public Transform anchor;
    public string shake = "";
    public int percent = 100;
    public float radius;
    public float shakeDuration;
    public float time;
    public bool turnDuringAttack;
    public HitInfo hit = new HitInfo();
}

// One projectile an attack fires at a clip time.
[Serializable]
public class MobLaunch
{
    public GameObject prefab;
    public Transform anchor;
    public HitInfo hit = new HitInfo();
    public string shake = "";
    public float time;
    public bool atEffect;
    public float shakeDuration;
    public int projectileValue;
    public bool turnDuringAttack;
}

[Serializable]
public class MobAttack
{
    public AnimationClip clip;
    public GameObject effectPrefab;
    public Transform effectParent;
    public MobMeleeHit[] meleeHits = new MobMeleeHit[0];
    public MobLaunch[] hitEvents = new MobLaunch[0];
    public MobSoundCue soundCue = new MobSoundCue();
    // What a blow of the attack sounds like on the player, one picked at random a blow.
    public AudioClip[] impactSounds = new AudioClip[0];
    public HitPower hitPower = new HitPower();
    public float animSpeed = 1f;
    public float blendOut;
    public bool rootMotion;
    public MobAttackKind kind = MobAttackKind.Melee;
    public bool selectable;
    public float recoveryTime = 2.0f;
    public bool trackTarget;
    public float minRange;
    public float maxRange;
    public bool ignoreTarget = true;
    public float telegraphDelay = -1f;

    // Any melee blow that makes its victim flinch puts the attack in the staggering category.
    public bool Staggers()
    {
        if (meleeHits == null)
            return false;
        foreach (MobMeleeHit melee in meleeHits)
            if (melee != null && melee.hit != null && melee.hit.flinch)
                return true;
        return false;
    }
}

[Serializable]
public class MobBehaviourSettings
{
    public MobAttack[] normalAttacks = new MobAttack[0];
    public MobAttack[] specialAttacks = new MobAttack[0];
    public float decisionInterval = 2.0f;
    public float sightRange = 7.0f;
    public float statReserve0;
    public float normalChance = 0.5f;
    public float specialChance;
    public float evadeChance = 0.05f;
    public float flankChance;
    public float flankRadius;
    public float fadeTime = 1.0f;
    public Vector3 flankPoint;
    public bool frozen;
    public bool fadeOnDeath = true;
}

// A group of spawn points a summoner starts.
[Serializable]
public class MobSummonGroup
{
    public GameObject root;
    public bool repeatable;
    public bool used;
}

[Serializable]
public class MobSummonSettings
{
    // Summons waiting for the living count to drop never pass this many at once, whatever
    // maxAlive says: a summoner must not fill the stage.
    public const int LiveSummonCap = 24;

    public AnimationClip clip;
    public MobSummonGroup[] groups = new MobSummonGroup[0];
    public bool keepDistance;
    public float interval = -1f;
    public float afterDelay;
    public int maxAlive = -1;

    public void Reset()
    {
        keepDistance = false;
        interval = -1f;
        afterDelay = 0f;
        maxAlive = -1;
        groups = null;
    }
}

// The server's three spawn-effect values.
[Serializable]
public class MobSpawnParams
{
    public float first = 0.3f;
    public float second = 0.7f;
    public float third = 5.0f;
}

// Limits how many attacks of a category run at once; a spawn point hands one to its monsters.
public interface IAttackGate
{
    Transform GateTransform { get; }
    bool CanStart(MobAttack attack);
    void OnStarted(MobAttack attack);
    void OnEnded(MobAttack attack);
}

// A spawn point as monsters drive it: a summoner starts it, a dying summoner stops it.
public interface IMinionSpawner
{
    void StartSpawn(Transform gate);
    void Stop();
}

// The scene's item manager: lays dropped items out round a centre.
public interface IMobDrops
{
    void DropItems(object[] drops, Vector3 centre, float radius, Quaternion rotation, float spread);
    // The current stage's drops every spawned monster carries.
    object[] StageDrops { get; }
}

// The chance rolls of every monster, from the stage run's one generator; tests seed it.
public static class MobRandom
{
    public static Func<int, int, int> Int = Random.Range;
    public static Func<float, float, float> Float = Random.Range;

    // An integer drawn from 0 to 99, in hundredths: a roll of 80 is exactly 0.8f, so a chance
    // written as 0.8 in the tables passes at 80 and not above.
    public static float Roll() { return Int(0, 100) / 100f; }

    // One seeded generator for a whole run; a run never reseeds it per drop or per monster.
    public static void Seed(int seed)
    {
        var generator = new System.Random(seed);
        Int = (a, b) => b <= a ? a : generator.Next(a, b);
        Float = (a, b) => a + (float)generator.NextDouble() * (b - a);
    }

    public static void UseEngine()
    {
        Int = Random.Range;
        Float = Random.Range;
    }
}

// Where monsters find the scene's parts that other folders own; null while the scene has none.
public static class MobScene
{
    public static IMobDrops Drops;
}
