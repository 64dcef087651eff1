using System.Collections;
using System.Collections.Generic;
using VarurIzorov;
using Object = VarurIzorov.Object;

// The one coordinator of the scene's monsters: it keeps the characters monsters may chase, gives
// idle monsters a target ten times a second where this device computes combat, lets one monster
// ask for a path every 0.3 s, relays the server's attack orders, and resets or kills all monsters.
// It reaches monsters through the character registry.
public class MobAIManager : MonoBehaviour
{
    const string ObjectName = "Mob manager";
    const int KillDamage = 9999999;

    static MobAIManager instance;

    public Queue<int> pathQueue = new Queue<int>();
    public List<Transform> targets = new List<Transform>();
    public int reservedCount = 3;
    public float assignInterval = 0.1f;
    public float assignTimer;
    public int engagedCount;
    public float pathInterval = 0.3f;
    public float pathTimer;
    public bool stoodDown;

    public static MobAIManager Instance
    {
        get {
            if (instance == null)
                instance = FindObjectOfType(typeof(MobAIManager)) as MobAIManager;
            if (instance == null)
            {
                var host = new GameObject(ObjectName);
                host.AddComponent(typeof(MobAIManager));
                instance = FindObjectOfType(typeof(MobAIManager)) as MobAIManager;
            }
            return instance;
        }
        set {
            instance = value;
        }
    }

    // Once the scene's battle is over no monster chases, strikes or asks for a path; the manager
    // goes with its scene, and the next battle's starts afresh.
    public static bool StoodDown
    {
        get {
            return instance != null && instance.stoodDown;
        }
    }

    void Awake()
    {
        if (instance == null)
            instance = this;
        CharacterRegistry.MobStateHandler = OnActorStateChanged;
        // The player's character registers itself as a target when it starts.
        PlayerScene.AddMobTarget = AddTarget;
        NetMobSeam.Install();
    }

    void OnDestroy()
    {
        if (instance == this)
            instance = null;
        if (PlayerScene.AddMobTarget == (System.Action<Transform>)AddTarget)
            PlayerScene.AddMobTarget = null;
    }

    void Update()
    {
        if (stoodDown)
            return;
        assignTimer += Time.deltaTime;
        if (assignTimer >= assignInterval)
        {
            if (LocalCombat())
                AssignTargets();
            assignTimer = 0f;
        }
        if (pathQueue.Count == 0)
        {
            pathTimer = 0f;
            return;
        }
        if (pathTimer <= pathInterval)
        {
            pathTimer += Time.deltaTime;
            return;
        }
        int id = pathQueue.Dequeue();
        CharacterRegistry registry = CharacterRegistry.Instance;
        Transform character = registry != null ? registry.GetCharacter(id) : null;
        var mob = character != null ? character.GetComponent<TolvarMobAIController>() : null;
        if (mob != null)
            mob.RequestPath();
        pathTimer = 0f;
    }

    static bool LocalCombat()
    {
        NetManager net = NetManager.Instance;
        return net == null || net.LocalPlay;
    }

    public void AddTarget(Transform target)
    {
        if (target != null && !targets.Contains(target))
            targets.Add(target);
    }

    public void RemoveTarget(Transform target) { targets.Remove(target); }

    public void EnqueuePathRequest(int actorId) { pathQueue.Enqueue(actorId); }

    public Transform FindTarget(Transform monster)
    {
        return FindTarget(monster != null ? monster.GetComponent<TolvarMobAIController>() : null, PlayModeZero());
    }

    static bool PlayModeZero()
    {
        GameDataManager data = GameDataManager.Instance;
        return data == null || data.PlayMode == 0;
    }

    // The play mode is looked up once per round, not once per monster.
    Transform FindTarget(TolvarMobAIController mob, bool modeZero)
    {
        if (mob == null)
            return null;
        Transform monster = mob.transform;
        bool limited = !mob.engaged && modeZero;
        float range = mob.settings.sightRange;
        float best = 1000f;
        Transform chosen = null;
        Vector3 position = monster.position;
        Vector3 forward = monster.forward;
        for (int i = 0; i < targets.Count; i++)
        {
            Transform target = targets[i];
            var actor = target != null ? target.GetComponent<ActorController>() : null;
            if (actor == null || actor.state == ActorState.Dead || actor.faction == mob.faction)
                continue;
            Vector3 d = target.position - position;
            d.y = 0f;
            float d2 = d.sqrMagnitude;
            if (limited && range * range < d2)
                continue;
            float length = Mathf.Sqrt(d2);
            Vector3 direction = length > 0.000001f ? d / length : Vector3.zero;
            float score = length + 8f * (1f - Vector3.Dot(forward, direction));
            if (score < best)
            {
                best = score;
                chosen = target;
            }
        }
        return chosen;
    }

    public void AssignTargets()
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (registry == null || registry.GetLocalCharacter() == null)
            return;
        // An engagement may change the registry: walk a copy of its values.
        var characters = new ArrayList(registry.GetCharacters().Values);
        bool modeZero = PlayModeZero();
        foreach (object value in characters)
        {
            var entry = value as Transform;
            var mob = entry != null ? entry.GetComponent<TolvarMobAIController>() : null;
            if (mob == null)
                continue;
            Transform target = FindTarget(mob, modeZero);
            if (target != null)
                TryEngage(mob, target);
        }
    }

    public void TryEngage(Transform monster, Transform target)
    {
        TryEngage(monster != null ? monster.GetComponent<TolvarMobAIController>() : null, target);
    }

    void TryEngage(TolvarMobAIController mob, Transform target)
    {
        if (mob == null || !mob.CanEngage(target))
            return;
        mob.Engage(target, engagedCount);
        engagedCount++;
    }

    public void ApplyRemoteAttack(Transform monster, uint attackIndex, bool critical, float windup)
    {
        if (LocalCombat() || monster == null)
            return;
        var mob = monster.GetComponent<TolvarMobAIController>();
        if (mob != null)
            mob.ApplyRemoteAttack(attackIndex, critical, windup);
    }

    public void ResetAll()
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (registry != null)
        {
            foreach (object value in new ArrayList(registry.GetCharacters().Values))
            {
                var character = value as Transform;
                if (character == null)
                    continue;
                var remote = character.GetComponent<RemoteCharacterController>();
                if (remote != null)
                    remote.OnKilled(null, character.position);
                var mob = character.GetComponent<TolvarMobAIController>();
                // A fallen monster stays down: idle, it would stand up and fight again.
                if (mob == null || mob.IsDead())
                    continue;
                // Left mid-swing, its count would hold the others of its gate back for good.
                mob.StopAttack();
                mob.AIState = MobAIState.Idle;
            }
        }
        engagedCount = 0;
    }

    // Every monster lets go of its target mid-swing or mid-chase and stands idle, and none takes
    // one again: a battle that has ended must not go on behind its result.
    public void StandDown()
    {
        stoodDown = true;
        pathQueue.Clear();
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (registry == null)
            return;
        foreach (object value in new ArrayList(registry.GetCharacters().Values))
        {
            var character = value as Transform;
            var mob = character != null ? character.GetComponent<TolvarMobAIController>() : null;
            if (mob != null && !mob.IsDead())
                mob.ClearTarget();
        }
        engagedCount = 0;
    }

    public void KillAll()
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (registry == null)
            return;
        Transform local = registry.GetLocalCharacter();
        foreach (object value in new ArrayList(registry.GetCharacters().Values))
        {
            var character = value as Transform;
            var mob = character != null ? character.GetComponent<TolvarMobAIController>() : null;
            if (mob != null)
                mob.ReceiveHit(local, 0, 0, 0, KillDamage, new HitInfo(), false, false, Vector3.zero, 0f);
        }
    }

    public void OnActorStateChanged(Component actor)
    {
        if (actor == null)
            return;
        if (actor.GetComponent<TolvarMobAIController>() != null)
            engagedCount = Mathf.Max(engagedCount - 1, 0);
        var fighter = actor.GetComponent<ActorController>();
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (fighter != null && registry != null)
            registry.RemoveCharacter(fighter.actorId);
    }
}
