using System.Collections;
using System.Collections.Generic;
using Pathfinding;
using VarurIzorov;
using Object = VarurIzorov.Object;
using eRaceID = TolvarRaceContext.eRaceID;

// Every monster's behaviour: it runs after the target the mob manager (or the server) gives it,
// picks attacks by chance and distance, steps aside, evades, flinches and dies. It decides only
// where this device computes combat; elsewhere it plays what the server relays. Movement is in
// TolvarMobAIMovement.cs, the timed sequences in TolvarMobAISequences.cs, hits and rewards in
// TolvarMobAICombat.cs, the statistics in TolvarMobAIStats.cs.
public partial class TolvarMobAIController : ActorController, IMobAI, IServerHitSource
{
    const string NameMarker = "[Named]";
    const string SpawnSequenceRoutine = "SpawnSequence";
    const string IdleLoopRoutine = "IdleLoop";
    const string BlinkRepositionRoutine = "BlinkReposition";
    const string SummonLoopRoutine = "SummonLoop";
    const string BeginChaseRoutine = "BeginChase";
    const string AttackSequenceRoutine = "AttackSequence";
    const string FlinchSequenceRoutine = "FlinchSequence";
    const string DeathSequenceRoutine = "DeathSequence";
    const string NormalSoundFunction = "PlayNormalAttackSound";
    const string SpecialSoundFunction = "PlaySpecialAttackSound";

    public MobAttack currentAttack;
    public MobBehaviourSettings settings = new MobBehaviourSettings();
    public MobSummonSettings summon = new MobSummonSettings();
    public MobSpawnParams spawnParams = new MobSpawnParams();
    public Transform spawnEffect;
    public Transform auraEffect;
    public EffectComponentBase effectComponent;
    public PathRequestComponent pathSeeker;
    public Path currentPath;
    public Transform chaseTarget;
    public string deathShake = "";
    public List<object> dropList = new List<object>();
    public string chaseShake = "";
    public MobAttack[] selectableAttacks = new MobAttack[0];
    public int aiState = (int)MobAIState.Spawning;
    public IAttackGate attackGate;
    // The gate and attack this monster is counted in: a new wave may hand it another gate mid-swing.
    IAttackGate countedGate;
    MobAttack countedAttack;
    public IMinionSpawner spawner;
    public float defence;
    public float accuracy;
    public float statReserve2;
    public int expReward = 50;
    public float lastDecisionTime;
    public float currentSpeed;
    public bool turnDuringAttack;
    public bool evading;
    public float evadeWindow = 0.3f;
    public float evadeTimer;
    public float repathInterval = 0.2f;
    public float repathTimer;
    public bool followingPath;
    public bool pathQueued;
    public int waypointIndex = -1;
    public Vector3 moveDir;
    public float attackRange;
    public int flankSide;
    public bool engaged;
    public float deathShakeDelay;
    public float deathShakeDuration = 2.0f;
    public float chaseShakeDuration = 0.3f;
    public float chaseShakeChance;
    public Vector3 positionCorrection = Vector3.zero;
    public Vector3 homePoint = Vector3.zero;
    public bool criticalAttack;
    public float attackWindup = MinAttackWindup;
    public const float MinAttackWindup = 0.15f;
    // The message's milliseconds reach 49 days: a monster told to wait that long stands frozen.
    public const float MaxAttackWindup = 5f;
    public bool moving;
    public int level;
    public int attackPower;
    public AnimationClip[] heavyFlinchClips = new AnimationClip[0];
    public AnimationClip[] deathClips = new AnimationClip[0];
    public AudioClip[] deathVoices = new AudioClip[0];
    // Seconds of a death clip, in clip time, cut from its end before the sequence goes on.
    public float deathClipLead;
    bool started;

    public static readonly Dictionary<eRaceID, ProtoMobContext> protoContexts =
        new Dictionary<eRaceID, ProtoMobContext>();
    public static readonly Vector3[] flankDirections = { Vector3.back, Vector3.left, Vector3.right, Vector3.forward };

    public MobAIState AIState
    {
        get {
            return (MobAIState)aiState;
        }
        set {
            aiState = (int)value;
        }
    }

    void OnDisable() { ReleaseAttackCount(); }

    void Start()
    {
        if (started)
            return;
        started = true;
        InitActor();
    }

    // Overrides of the actor base.

    public override void RememberPosition() { homePoint = transform.position; }

    public override HitPower GetHitPower(int actionIndex)
    {
        HitPower power = base.GetHitPower(actionIndex);
        MobAttack entry = null;
        if (actionIndex != -1)
            entry = actionIndex >= 0 ? AttackByIndex((uint)actionIndex) : null;
        else if (AIState == MobAIState.Attack)
            entry = currentAttack;
        if (entry != null && entry.hitPower != null)
        {
            power.flinch = Mathf.Max(power.flinch, entry.hitPower.flinch);
            power.knockdown = Mathf.Max(power.knockdown, entry.hitPower.knockdown);
        }
        return power;
    }

    public override void PlayRandomVoice(int seed)
    {
        base.PlayRandomVoice(seed);
        if (AIState == MobAIState.Chase && !string.IsNullOrEmpty(chaseShake) &&
            MobRandom.Float(0f, 1f) < chaseShakeChance && cameraFollow != null)
            cameraFollow.Shake(chaseShake, chaseShakeDuration);
    }

    public override void InitActor()
    {
        base.InitActor();
        InstallPlayerHooks();
        pathSeeker = GetComponent<PathRequestComponent>();
        BuildSelectableAttacks();
        faction = 9;
        AddSoundEvents(settings.normalAttacks, NormalSoundFunction);
        AddSoundEvents(settings.specialAttacks, SpecialSoundFunction);
        StandOnGround();
        effectComponent = GetComponent<EffectComponentBase>();
        RememberPosition();
        StartLife();
    }

    public override void ResetActor()
    {
        // A pooled model that never lived starts at its own Start.
        if (!started)
            return;
        base.ResetActor();
        chaseTarget = null;
        engaged = false;
        EndAttack();
        for (int i = 0; i < MaxCachedRenderers; i++)
            if (cachedRenderers[i] != null && cachedRenderers[i].renderer != null)
                cachedRenderers[i].renderer.material = cachedMaterials[i];
        pathSeeker = GetComponent<PathRequestComponent>();
        effectComponent = GetComponent<EffectComponentBase>();
        ProtoMobContext proto;
        if (protoContexts.TryGetValue((eRaceID)raceId, out proto))
            proto.ApplyTo(this);
        level = 0;
        StandOnGround();
        RememberPosition();
        StartLife();
    }

    public override void HideEffects(object unused)
    {
        base.HideEffects(unused);
        level = 0;
        QualityManager quality = QualityManager.Instance;
        if (quality != null && quality.Level == 0)
        {
            DropEffect(ref auraEffect);
            DropEffect(ref spawnEffect);
        }
        else if (spawnEffect != null)
        {
            spawnEffect.gameObject.SetActiveRecursively(false);
        }
    }

    static void DropEffect(ref Transform effect)
    {
        if (effect == null)
            return;
        effect.parent = null;
        Destroy(effect.gameObject, 0f);
        effect = null;
    }

    void StartLife()
    {
        StartCoroutine(SummonLoopRoutine);
        if (motion.spawnClip != null)
            StartCoroutine(SpawnSequenceRoutine);
        else
            StartCoroutine(IdleLoopRoutine);
    }

    void StandOnGround()
    {
        RaycastHit ground;
        if (!IsGrounded(out ground))
            return;
        Vector3 position = transform.position;
        savedPosition = groundedPosition = new Vector3(position.x, ground.point.y, position.z);
        transform.position = savedPosition;
    }

    void BuildSelectableAttacks()
    {
        var found = new List<MobAttack>();
        foreach (MobAttack[] list in new[] { settings.normalAttacks, settings.specialAttacks })
            foreach (MobAttack entry in list)
                if (entry != null && (entry.kind == MobAttackKind.Projectile || entry.selectable))
                    found.Add(entry);
        selectableAttacks = found.ToArray();
    }

    void AddSoundEvents(MobAttack[] list, string function)
    {
        for (int i = 0; i < list.Length; i++)
        {
            if (list[i] == null || list[i].clip == null)
                continue;
            var cue = new AnimationEvent();
            cue.time = list[i].soundCue != null ? list[i].soundCue.time : 0f;
            cue.functionName = function;
            cue.intParameter = i;
            cue.messageOptions = SendMessageOptions.DontRequireReceiver;
            list[i].clip.AddEvent(cue);
        }
    }

    // The player's damage rules ask monsters for their accuracy, their name marker and the sounds
    // of their blows.
    static void InstallPlayerHooks()
    {
        if (PlayerCharacterController.AccuracyOf == null)
            PlayerCharacterController.AccuracyOf = attacker =>
            {
                var mob = attacker != null ? attacker.GetComponent<TolvarMobAIController>() : null;
                return mob != null ? mob.accuracy : 0f;
            };
        if (PlayerCharacterController.StrongAttacker == null)
            PlayerCharacterController.StrongAttacker = attacker =>
            {
                var mob = attacker != null ? attacker.GetComponent<TolvarMobAIController>() : null;
                return mob != null && mob.HasNameMarker();
            };
        if (PlayerCharacterController.ImpactSoundsOf == null)
            PlayerCharacterController.ImpactSoundsOf = attacker =>
            {
                var mob = attacker != null ? attacker.GetComponent<TolvarMobAIController>() : null;
                return mob != null && mob.currentAttack != null ? mob.currentAttack.impactSounds : null;
            };
    }

    // Own operations.

    public void InitLevel(int level)
    {
        if (this.level != 0)
            return;
        this.level = level;
        if (!LoadStats())
            throw new System.InvalidOperationException("No statistics for " + (eRaceID)raceId + " at level " + level);
    }

    public int Level
    {
        get {
            return level;
        }
    }

    public bool IsEngaged() { return engaged; }

    public bool HasNameMarker() { return name.Contains(NameMarker); }

    public bool IsSpecialRace() { return raceId == 10 || raceId == 70; }

    public void SetAttackGate(IAttackGate gate, IMinionSpawner spawner)
    {
        this.spawner = spawner;
        attackGate = gate;
    }

    public bool CanEngage(Transform target)
    {
        return (AIState == MobAIState.Idle || AIState == MobAIState.SummonHold) && !settings.frozen &&
               !MobAIManager.StoodDown;
    }

    public void Engage(Transform target, int slot)
    {
        if (target == null)
            return;
        bool changed = target != chaseTarget;
        chaseTarget = target;
        moveDir = Flat(target.position - transform.position);
        engaged = true;
        flankSide = IsLocalCombat() ? Mod(slot, 3) : Mod(actorId, 3);
        if (summon.keepDistance)
        {
            if (!changed)
                return;
            attackRange = 2.5f;
            StopCoroutine(SummonLoopRoutine);
            StartCoroutine(SummonLoopRoutine);
            return;
        }
        attackRange = ZExtent(target) + ZExtent(transform) + 0.1f;
        StartCoroutine(BeginChaseRoutine);
    }

    static int Mod(int value, int by)
    {
        int m = value % by;
        return m < 0 ? m + by : m;
    }

    public void ClearTarget()
    {
        chaseTarget = null;
        StopCoroutine(BeginChaseRoutine);
        StopAttack();
        StopCoroutine(FlinchSequenceRoutine);
        StartCoroutine(IdleLoopRoutine);
    }

    public uint GetTargetId()
    {
        var actor = chaseTarget != null ? chaseTarget.GetComponent<ActorController>() : null;
        return actor != null ? (uint)actor.actorId : 0;
    }

    public MobAttack AttackByIndex(uint index)
    {
        int normal = settings.normalAttacks.Length;
        if (index < normal)
            return settings.normalAttacks[index];
        if (index < normal + settings.specialAttacks.Length)
            return settings.specialAttacks[index - normal];
        return null;
    }

    public int IndexOfAttack(MobAttack entry)
    {
        int found = System.Array.IndexOf(settings.normalAttacks, entry);
        if (found >= 0)
            return found;
        found = System.Array.IndexOf(settings.specialAttacks, entry);
        return found >= 0 ? settings.normalAttacks.Length + found : -1;
    }

    // The server names an attack and a hit by index: the hit of a melee attack.
    public bool ServerHitTemplate(int actionIndex, int hitIndex, out HitInfo template)
    {
        template = null;
        MobAttack entry = actionIndex >= 0 ? AttackByIndex((uint)actionIndex) : null;
        if (entry == null)
            return false;
        if (entry.meleeHits != null && hitIndex >= 0 && hitIndex < entry.meleeHits.Length)
            template = entry.meleeHits[hitIndex].hit;
        return true;
    }

    public void ScaleAttacks(float speedScale, float recoveryScale)
    {
        foreach (MobAttack[] list in new[] { settings.normalAttacks, settings.specialAttacks })
            foreach (MobAttack entry in list)
            {
                if (entry == null)
                    continue;
                entry.animSpeed *= speedScale;
                entry.recoveryTime *= recoveryScale;
            }
    }

    public void SetMoveSpeed(float speed)
    {
        float ratio = motion.moveSpeed != 0f ? speed / motion.moveSpeed : 1f;
        motion.moveSpeed = speed;
        motion.runAnimSpeed *= ratio;
    }

    public void StopAttack()
    {
        StopCoroutine(AttackSequenceRoutine);
        EndAttack();
    }

    // The count goes back on every way out of an attack, the attack state or not.
    public void EndAttack()
    {
        ReleaseAttackCount();
        if (AIState != MobAIState.Attack)
            return;
        ghostsFollow = false;
        pinRoot = false;
        if (effectComponent != null)
            effectComponent.OnAttackCancelled(chaseTarget);
        DestroyTaggedChild();
        CrossFade(motion.idleClip, 0f, PlayMode.StopAll);
    }

    void HoldAttackCount(MobAttack entry)
    {
        // A server order may start an attack over one still counted.
        ReleaseAttackCount();
        if (attackGate == null)
            return;
        countedGate = attackGate;
        countedAttack = entry;
        countedGate.OnStarted(entry);
    }

    void ReleaseAttackCount()
    {
        IAttackGate gate = countedGate;
        MobAttack entry = countedAttack;
        if (gate == null)
            return;
        countedGate = null;
        countedAttack = null;
        gate.OnEnded(entry);
    }

    public bool RollCritical() { return MobRandom.Roll() <= criticalChance; }

    public void ClearDrops() { dropList.Clear(); }

    public void AddDrops(object[] drops)
    {
        if (drops != null)
            dropList.AddRange(drops);
    }

    public void SetCorrection(Vector3 error) { positionCorrection = error * 0.5f; }

    public void SetHomePoint(Vector3 point) { homePoint = point; }

    // The server orders an attack by index; an index naming no attack starts none.
    public void ApplyRemoteAttack(uint attackIndex, bool critical, float windup)
    {
        positionCorrection = Vector3.zero;
        criticalAttack = critical;
        attackWindup = windup >= MinAttackWindup ? Mathf.Min(windup, MaxAttackWindup) : MinAttackWindup;
        MobAttack entry = AttackByIndex(attackIndex);
        if (entry == null)
        {
            GameLog.LogWarning("The server named attack " + attackIndex + " that monster " + actorId +
                               " does not have");
            return;
        }
        StartCoroutine(AttackSequenceRoutine, entry);
    }

    public void Summon()
    {
        if (summon.groups == null)
            return;
        Transform gate = attackGate != null ? attackGate.GateTransform : null;
        foreach (MobSummonGroup group in summon.groups)
        {
            if (group == null || (!group.repeatable && group.used))
                continue;
            if (group.root != null)
                foreach (Transform child in group.root.transform)
                {
                    var point = InterfaceLookup.Find<IMinionSpawner>(child);
                    if (point != null)
                        point.StartSpawn(gate);
                }
            group.used = true;
        }
    }

    public void PlayNormalAttackSound(int index) { PlayCue(settings.normalAttacks, index); }

    public void PlaySpecialAttackSound(int index) { PlayCue(settings.specialAttacks, index); }

    void PlayCue(MobAttack[] list, int index)
    {
        if (index >= 0 && index < list.Length && list[index] != null && list[index].soundCue != null)
            PlaySound(list[index].soundCue.clip, 0.6f);
    }

    public void SetEffectEmission(bool on)
    {
        if (auraEffect == null)
            return;
        foreach (ParticleEmitter emitter in auraEffect.GetComponentsInChildren<ParticleEmitter>())
            emitter.emit = on;
    }

    public void SetSpawnEffect(bool on)
    {
        if (spawnEffect == null)
            return;
        spawnEffect.gameObject.SetActiveRecursively(on);
        foreach (ParticleEmitter emitter in spawnEffect.GetComponentsInChildren<ParticleEmitter>())
            emitter.emit = on;
    }

    public void EnableAfterSpawn()
    {
        if (motion.spawnClip == null)
            return;
        if (collider != null)
            collider.enabled = true;
        if (animation != null)
            animation.cullingType = AnimationCullingType.BasedOnRenderers;
        QualityManager quality = QualityManager.Instance;
        bool high = quality != null && quality.IsHighQuality();
        if (!high && detailObject != null)
            detailObject.gameObject.SetActiveRecursively(false);
    }

    public void RestoreMaterials()
    {
        if (effectComponent != null)
            effectComponent.OnActorShown();
        for (int i = 0; i < MaxCachedRenderers; i++)
            if (cachedRenderers[i] != null && cachedRenderers[i].renderer != null)
                cachedRenderers[i].renderer.material = cachedMaterials[i];
        settings.frozen = false;
    }

    public void ShowAfterFlinch()
    {
        SetRenderersVisible(true);
        EnableAfterSpawn();
        SetSpawnEffect(false);
    }

    public void PlayDeathClip(string clip)
    {
        if (animation == null)
            return;
        AnimationState death = animation[clip];
        if (death == null)
            return;
        death.layer = 20;
        death.wrapMode = WrapMode.ClampForever;
        animation.CrossFade(clip, 0.1f);
    }

    // Per frame: where the monster turns and runs, and when it decides.
    void Update()
    {
        if (Time.timeScale < 0.01f || state == ActorState.Dead || settings.frozen || MobAIManager.StoodDown)
            return;
        float dt = Time.deltaTime;
        if (evading)
            evadeTimer += dt;
        MobAIState now = AIState;
        if ((now == MobAIState.Chase || now == MobAIState.Attack) && chaseTarget == null)
        {
            ClearTarget();
            return;
        }
        if (knockbackActive)
            return;
        if (now == MobAIState.ReturnToPoint)
        {
            moveDir = Flat(homePoint - transform.position);
            if (moveDir.sqrMagnitude > 0.25f)
            {
                transform.rotation = Quaternion.LookRotation(moveDir);
                Move(motion.moveSpeed * 1.2f * dt);
                return;
            }
            CrossFade(motion.idleClip, 0.1f, PlayMode.StopSameLayer);
            AIState = now = MobAIState.Idle;
        }
        bool chasing = now == MobAIState.Chase;
        if (chaseTarget != null && now != MobAIState.Flinching)
            AimAtTarget(chasing, now, dt);
        if (!chasing)
        {
            followingPath = false;
            return;
        }
        currentSpeed =
            moveSpeedScale * animSpeedScale * Mathf.Lerp(currentSpeed, motion.moveSpeed, motion.acceleration * dt);
        if (FollowPath())
            return;
        if (IsLocalCombat())
        {
            if (moveDir.sqrMagnitude < attackRange * attackRange)
            {
                currentSpeed = 0f;
                CrossFade(motion.idleClip, 0.1f, PlayMode.StopSameLayer);
            }
            else
            {
                // Out of reach by the aim beside the target, a chase begun within reach of the
                // target itself must run too, or it stands there for good.
                moving = true;
                if (RunWeight() < 0.1f)
                    CrossFade(motion.runClip, 0.1f, PlayMode.StopSameLayer);
            }
            float interval = evading ? 0.01f * settings.decisionInterval : settings.decisionInterval;
            if (Time.time - lastDecisionTime >= interval)
            {
                lastDecisionTime = Time.time;
                if (TryAttack() || TryAttackEntry() || TryFlank())
                    moving = false;
            }
        }
        if (moving)
            Move(currentSpeed * dt);
    }

    void AimAtTarget(bool chasing, MobAIState now, float dt)
    {
        moveDir = Flat(chaseTarget.position - transform.position);
        if (chasing)
            moveDir += FlankOffset(moveDir, flankSide) * (0.7f * moveDir.magnitude);
        if (moveDir.sqrMagnitude <= 0.0001f)
            return;
        bool turn = now == MobAIState.Attack ? turnDuringAttack : IsIdleOrRunning() || now == MobAIState.AttackRecover;
        if (!turn)
            return;
        float step = motion.turnSpeed * dt;
        if (step > 0.0001f)
            transform.rotation = Quaternion.RotateTowards(transform.rotation, Quaternion.LookRotation(moveDir), step);
    }

    // The unit side step of a flanking monster: 1 and 2 the two sides of the way to the target.
    public static Vector3 FlankOffset(Vector3 toTarget, int side)
    {
        Vector3 offset = side == 1   ? Vector3.Cross(toTarget, Vector3.up).normalized
                         : side == 2 ? Vector3.Cross(Vector3.up, toTarget).normalized
                                     : Vector3.zero;
        offset.y = 0f;
        return offset;
    }

    float RunWeight()
    {
        if (animation == null || motion.runClip == null)
            return 1f;
        AnimationState run = animation[motion.runClip.name];
        return run != null ? run.weight : 1f;
    }

    // Decisions.

    public bool TryAttack()
    {
        if (settings.normalAttacks.Length == 0 && settings.specialAttacks.Length == 0)
            return false;
        if (chaseTarget == null)
        {
            GameLog.LogWarning("A monster decided to attack without a target: " + name);
            return false;
        }
        float d2 = moveDir.sqrMagnitude;
        return TrySpecialAttack(d2) || TryNormalAttack(d2);
    }

    bool TrySpecialAttack(float d2)
    {
        if (settings.specialAttacks.Length == 0 || MobRandom.Roll() >= settings.specialChance)
            return false;
        return StartChosen(PickUsable(settings.specialAttacks, d2));
    }

    bool TryNormalAttack(float d2)
    {
        if (settings.normalAttacks.Length == 0 || !(MobRandom.Roll() <= settings.normalChance))
            return false;
        return StartChosen(PickUsable(settings.normalAttacks, d2));
    }

    bool StartChosen(MobAttack entry)
    {
        if (entry == null)
            return false;
        if (attackGate != null && !attackGate.CanStart(entry))
            return false;
        criticalAttack = RollCritical();
        StartCoroutine(AttackSequenceRoutine, entry);
        return true;
    }

    public MobAttack PickUsable(MobAttack[] list, float d2)
    {
        MobAttack taken = null;
        foreach (MobAttack entry in list)
        {
            if (entry == null || !InRange(entry, d2))
                continue;
            if (taken == null || MobRandom.Int(0, 100) < 50)
                taken = entry;
        }
        return taken;
    }

    public bool InRange(MobAttack entry, float d2)
    {
        if (d2 < entry.minRange * entry.minRange)
            return false;
        float limit = entry.maxRange * entry.maxRange >= 0.0001f ? entry.maxRange : attackRange;
        return d2 <= limit * limit;
    }

    public bool TryAttackEntry()
    {
        if (chaseTarget == null)
            return false;
        return StartChosen(PickByChance(moveDir.sqrMagnitude));
    }

    public MobAttack PickByChance(float d2)
    {
        bool special = MobRandom.Roll() < settings.specialChance;
        if (!special && settings.normalChance < MobRandom.Roll())
            return null;
        foreach (MobAttack entry in special ? settings.specialAttacks : settings.normalAttacks)
            if (entry != null && (entry.kind == MobAttackKind.Projectile || entry.selectable) && InRange(entry, d2))
                return entry;
        return null;
    }

    public bool TryFlank()
    {
        if (MobRandom.Roll() >= settings.flankChance || chaseTarget == null ||
            moveDir.sqrMagnitude >= settings.flankRadius * settings.flankRadius)
            return false;
        for (int i = 0; i < flankDirections.Length; i++)
        {
            Vector3 p = chaseTarget.position + chaseTarget.rotation * flankDirections[i] * settings.flankRadius;
            RaycastHit ground;
            if (!IsGroundedAt(p, out ground))
                continue;
            settings.flankPoint = p;
            StartCoroutine(BlinkRepositionRoutine);
            return true;
        }
        return false;
    }

    // Helpers.

    static Vector3 Flat(Vector3 v)
    {
        v.y = 0f;
        return v;
    }

    static float ZExtent(Transform thing)
    {
        Collider shape = thing != null ? thing.collider : null;
        return shape != null ? shape.bounds.extents.z : 0f;
    }

    void CrossFade(AnimationClip clip, float fade, PlayMode mode)
    {
        if (animation == null || clip == null || animation[clip.name] == null)
            return;
        animation.CrossFade(clip.name, fade, mode);
    }

    float ClipLength(AnimationClip clip)
    {
        if (clip == null)
            return 0f;
        AnimationState clipState = animation != null ? animation[clip.name] : null;
        return clipState != null ? clipState.length : clip.length;
    }

    AnimationState StateOf(AnimationClip clip)
    {
        return animation != null && clip != null ? animation[clip.name] : null;
    }
}
