using System.Collections;
using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// Another player's character in a room or match, built from the server's full record (race,
// level, skills, equipped weapon). It never reads touches: the server's packet handlers drive it
// through the net seam, and between two messages it walks by itself towards the last target point.
// Its actions are replayed in RemoteCharacterActions.cs.
public partial class RemoteCharacterController : ActorController
{
    const string MoveAfterActionRoutine = "MoveAfterAction";
    const string BlinkRoutine = "BlinkInvulnerable";

    public PlayerInfo playerInfo;
    public ActionData[] actions = new ActionData[0];
    public Transform[] struckTargets = new Transform[MaxStruck];
    public List<Transform> hitCandidates = new List<Transform>();
    public GameObject[] ghostModels = new GameObject[0];
    public string ghostClipName;
    public List<AfterimageEntry> activeAfterimages = new List<AfterimageEntry>(8);
    public AudioClip extraSound;
    public WeaponTrail trail1;
    public WeaponTrail trail2;
    public Transform spawnEffectPrefab;
    public List<ComboRequest> comboQueue = new List<ComboRequest>();
    public List<SkillRequest> skillQueue = new List<SkillRequest>();
    public HitReactionRequest pendingHitReaction = new HitReactionRequest();
    public TolvarItemDef.ItemData activeStatusItem;
    public List<object> statusList = new List<object>();
    public Vector3 facing = Vector3.zero;
    public float currentSpeed;
    public Vector3 moveDirection;
    public Vector3 moveTarget = Vector3.zero;
    public float floatSetting = 0.3f;
    public int currentAction = -1;
    public Vector3 actionTargetPoint = Vector3.zero;
    public int currentStep = -1;
    public int level;
    public bool comboFlag;
    public Vector3 spawnFacing = Vector3.zero;
    public bool comboBusy;
    public bool skillBusy;
    public float statusElapsed;

    void Start() { InitActor(); }

    public override void InitActor()
    {
        if (trail1 != null)
            trail1.Init();
        if (trail2 != null)
            trail2.Init();
        base.InitActor();
        if (faction == 0)
            faction = 1;
        if (hud != null)
            hud.AddNameLabel(transform, LabelText.Escape(displayName));
        SetupActions();
        maxMp = LevelTable.GetMaxEnergy((eRaceID)raceId, Mathf.Max(1, level));
        if (IsPlayMode2() && playerInfo != null && playerInfo.Actor != null)
        {
            maxHp = playerInfo.Actor.Field1;
            StartCoroutine(BlinkRoutine, 3.0f);
        }
        else
        {
            maxHp = LevelTable.GetMaxHealth((eRaceID)raceId, Mathf.Max(1, level));
        }
        hp = maxHp;
        state = ActorState.Idle;
        if (animation != null && motion.idleClip != null)
            animation.Play(motion.idleClip.name);
        moveTarget = transform.position;
    }

    void SetupActions()
    {
        actions = ActionDataManager.Instance.GetActionsCopy((eRaceID)raceId) ?? new ActionData[0];
        if (playerInfo != null)
        {
            foreach (PlayerCounter skill in playerInfo.Skills)
            {
                int index = (int)skill.SkillId, rank = (int)skill.Value;
                if (index >= 1001 || index < 0 || index >= actions.Length)
                    continue;
                ActionData action = actions[index];
                action.rank = rank;
                action.learned = action.usable = true;
                action.skillRecord = SkillTable.GetSkillData((eRaceID)raceId, index, rank);
                if (action.skillRecord == null)
                    GameLog.LogError(
                        string.Format("No skill record for race {0}, action {1}, rank {2}", raceId, index, rank));
            }
        }
        AnimationEventInstaller.Install(raceId);
    }

    public override void RefreshEquipmentVisuals(bool inShop)
    {
        if (playerInfo == null)
            return;
        foreach (ItemDropEntry entry in playerInfo.Items)
        {
            DropItemInfo item = entry.Item;
            if (item == null || !entry.Equipped)
                continue;
            TolvarItemDef.ItemData data = ItemDataTable.GetItemData((TolvarItemDef.ItemType)item.ItemType);
            if (data == null || !data.IsWeapon())
                continue;
            bool attached = false;
            foreach (ItemOption option in item.Options)
            {
                int grade = option.OptionName == 10 ? 1 : option.OptionName == 11 ? 3 : option.OptionName == 12 ? 2 : 0;
                if (grade == 0)
                    continue;
                AttachWeaponEffect(grade, false);
                attached = true;
            }
            if (!attached)
                AttachWeaponEffect(0, false);
            TolvarItemDef.ItemData.OptionName element = data.GetElementOption(item.Options);
            if (element != TolvarItemDef.ItemData.NoElement)
                SetWeaponGlow(element - TolvarItemDef.ItemData.OptionName.Element1, (int)item.Field3);
            return;
        }
    }

    public override void ApplyItemEffect(TolvarItemDef.ItemData item, float elapsed)
    {
        if (item == null || item.IsPassedOverPickup())
            return;
        int type = (int)item.Type;
        ClearStatus();
        float p = ItemPercent(item);
        switch (type)
        {
        case 900903: SetHaste(true); break;
        case 900904:
            maxHp *= (100f + p) / 100f;
            hp *= (100f + p) / 100f;
            ShowBuffEffect(1, true);
            break;
        case 900905: moveSpeedScale = (100f + p) / 100f; break;
        case 900906: ShowBuffEffect(0, true); break;
        default: return;
        }
        activeStatusItem = item;
        statusElapsed = elapsed;
    }

    void ApplyStatusTimer()
    {
        if (EffectRanOut(activeStatusItem, ref statusElapsed))
            ClearStatus();
    }

    public void ClearStatus()
    {
        if (activeStatusItem == null)
            return;
        float p = ItemPercent(activeStatusItem);
        switch ((int)activeStatusItem.Type)
        {
        case 900903: SetHaste(false); break;
        case 900904:
            maxHp /= (100f + p) / 100f;
            hp /= (100f + p) / 100f;
            ShowBuffEffect(1, false);
            break;
        case 900905: moveSpeedScale = 1.0f; break;
        case 900906: ShowBuffEffect(0, false); break;
        }
        activeStatusItem = null;
        statusElapsed = 0f;
    }

    public void SetStatus(TolvarItemDef.ItemData item, float elapsed)
    {
        activeStatusItem = item;
        statusElapsed = elapsed;
    }

    public override void RememberPosition() { ResetMoveTarget(); }

    public override bool PlayHitReaction(Component attacker, HitInfo hit)
    {
        if (attacker == null)
            return false;
        dotStatus.tickDamage = 0;
        dotStatus.template = hit;
        return base.PlayHitReaction(attacker, hit);
    }

    public override void OnKilled(Component attacker, Vector3 hitPoint)
    {
        base.OnKilled(attacker, hitPoint);
        StartCoroutine(DeathSequence());
    }

    public override void ApplyHpChange(Component source, int delta, bool critical, int serverHp)
    {
        base.ApplyHpChange(source, delta, critical, serverHp);
        if (!IsPlayMode2() || hud == null)
            return;
        Transform local = CharacterRegistry.Instance.GetLocalCharacter();
        var player = local != null ? local.GetComponent<PlayerCharacterController>() : null;
        if (player != null && player.faction != faction)
            hud.UpdateEnemyGauge(transform);
    }

    public override void InitVitals(int maxHp, int maxMp)
    {
        base.InitVitals(maxHp, maxMp);
        PlayIdle(0f, true);
        StartCoroutine(BlinkRoutine, 3.0f);
    }

    public override void MoveTo(Vector3 destination)
    {
        SetMoveTarget(destination);
        StopCoroutine(MoveAfterActionRoutine);
        StartCoroutine(MoveAfterActionRoutine);
    }

    public void MoveToPoint(Vector3 destination, float unused) { MoveTo(destination); }

    public void SetMoveTarget(Vector3 destination)
    {
        if (state != ActorState.Dead)
            moveTarget = destination;
    }

    public void SetHaste(bool on)
    {
        if (on)
            SetAnimSpeedScale(1.1f);
        else
            ResetAnimSpeedScale();
        SetEmittersActive(on);
    }

    public void PlaySpawnEffect()
    {
        if (spawnEffectPrefab == null)
            return;
        var effect = (Transform)Instantiate(spawnEffectPrefab, transform.position, transform.rotation);
        effect.parent = transform;
        effect.localPosition = new Vector3(0f, 0.1f, 0f);
    }

    public override void HideEffects(object unused)
    {
        base.HideEffects(unused);
        foreach (GameObject ghost in ghostModels)
            if (ghost != null)
                ghost.SetActiveRecursively(false);
        hasActionData = true;
        facing = transform.forward;
    }

    public override void ForgetActor(ActorController other)
    {
        if (other == null)
            return;
        for (int i = 0; i < struckTargets.Length; i++)
        {
            if (struckTargets[i] == other.transform)
            {
                struckTargets[i] = null;
                return;
            }
        }
    }

    public override void Die()
    {
        base.Die();
        if (hud != null)
            hud.RemoveNameLabel(transform);
    }

    public void SetTrailOn(int weapon) { SetTrail(weapon, true); }

    public void SetTrailOff(int weapon) { SetTrail(weapon, false); }

    public void SetTrail(int which, bool on)
    {
        if ((which == 0 || which == 2) && trail1 != null)
            trail1.emit = on;
        if ((which == 1 || which == 2) && trail2 != null)
            trail2.emit = on;
    }

    public float GetSpawnYaw() { return Quaternion.LookRotation(spawnFacing).eulerAngles.y; }

    public bool IsWalking() { return state == ActorState.Walk; }

    static Vector3 Flat(Vector3 v)
    {
        v.y = 0f;
        return v;
    }

    public bool NeedsToMove() { return !knockbackActive && Flat(moveTarget - transform.position).sqrMagnitude > 1.0f; }

    public void ResetMoveTarget() { moveTarget = transform.position; }

    public void SnapIfFar()
    {
        if (Flat(moveTarget - transform.position).sqrMagnitude <= 81f)
            return;
        transform.position = new Vector3(moveTarget.x, savedPosition.y, moveTarget.z);
        savedPosition = new Vector3(moveTarget.x, savedPosition.y, moveTarget.z);
    }

    IEnumerator MoveAfterAction()
    {
        float fade = 0.1f;
        if (state == ActorState.Attack)
        {
            AnimationState clip = RunningStepState();
            if (clip == null)
                yield break;
            while (clip != null && clip.time < clip.length - 0.2f && clip.weight >= 0.01f)
                yield return null;
            StopActions();
            EndCurrentAction(true);
            fade = 0f;
        }
        else if (IsReactingToHit())
        {
            float waited = 0f;
            while (IsReactingToHit() && waited < 3.0f)
            {
                yield return null;
                waited += Time.deltaTime;
            }
            if (IsReactingToHit())
            {
                StopCoroutine(HitReactionRoutineName);
                EndHitReaction();
            }
            fade = 0f;
        }
        if (state != ActorState.Dead)
            PlayRunAnimation(ActorState.Run, fade);
    }

    public void PlayRunAnimation(ActorState moving, float fade)
    {
        state = moving;
        if (animation == null || motion.runClip == null)
            return;
        AnimationState run = animation[motion.runClip.name];
        if (run != null)
            run.speed = motion.runAnimSpeed * animSpeedScale;
        animation.CrossFade(motion.runClip.name, fade, PlayMode.StopAll);
    }

    public void PlayIdle(float fade, bool resetRun)
    {
        if (resetRun)
            ResetRunAnimWeight();
        if (animation != null && motion.idleClip != null)
            animation.CrossFade(motion.idleClip.name, fade, PlayMode.StopAll);
    }

    void Update()
    {
        if (state == ActorState.Dead)
            return;
        UpdateAfterimages();
        ApplyStatusTimer();
        if (IsAttacking())
        {
            currentSpeed = 0f;
            facing = transform.forward;
        }
        else if (IsMoving())
        {
            MoveTowardsTarget();
        }
        else if (state == ActorState.Idle)
        {
            if (NeedsToMove())
            {
                PlayRunAnimation(ActorState.Walk, 0.1f);
                SetMoveTarget(moveTarget);
                SnapToGround();
            }
            else
            {
                currentSpeed = 0f;
                AnimationState idle =
                    animation != null && motion.idleClip != null ? animation[motion.idleClip.name] : null;
                if (idle != null && idle.weight < 0.1f)
                    animation.CrossFade(motion.idleClip.name, 0.1f, PlayMode.StopAll);
            }
        }
        Animation clips = animation;
        if (clips != null && !clips.isPlaying && motion.idleClip != null)
            clips.Play(motion.idleClip.name);
    }

    public void MoveTowardsTarget()
    {
        Transform self = transform;
        Vector3 position = self.position;
        moveDirection = Flat(moveTarget - position).normalized;
        currentSpeed = moveSpeedScale * animSpeedScale * motion.moveSpeed;
        Vector3 step = moveDirection * currentSpeed * Time.deltaTime;
        if (step.sqrMagnitude < 0.0001f)
            return;
        Vector3 toTarget = Flat(moveTarget - position);
        Vector3 rest = Flat(moveTarget - (position + step));
        float arrival = IsPlayMode2() ? 0.04f : 0.16f;
        if (Vector3.Dot(toTarget, rest) < 0f || toTarget.sqrMagnitude < arrival)
        {
            if (animation != null && motion.idleClip != null)
                animation.CrossFade(motion.idleClip.name, 0.1f);
            state = ActorState.Idle;
            return;
        }
        facing =
            Flat(Vector3.RotateTowards(facing, moveDirection, motion.turnSpeed * 0.01745329f * Time.deltaTime, 1000f));
        if (facing != Vector3.zero)
            self.rotation = Quaternion.LookRotation(facing);
        savedPosition = position;
        self.position = position + step;
    }

    void LateUpdate()
    {
        bool stepped = false;
        if (IsAttacking() && currentAction >= 0 && currentAction < actions.Length)
        {
            ActionData action = actions[currentAction];
            if (action.kind == 1)
            {
                if (action.skillMotion != null && action.skillMotion.rootMotion)
                    stepped = ApplyRootMotionStep(stopAtTarget, true);
            }
            else if (action.combo != null && action.combo.rootMotion)
            {
                ComboStep step = currentStep >= 0 && currentStep < action.combo.steps.Length
                                     ? action.combo.steps[currentStep]
                                     : null;
                stepped = ApplyRootMotionStep(stopAtTarget, step != null && step.ignoreTarget);
            }
        }
        else if (IsReactingToHit())
        {
            if (!motion.useRootMotion)
            {
                stepped = ApplyRootMotionStep(false, true);
            }
            else if (ghostsFollow && motion.rootBone != null)
            {
                Vector3 local = Flat(transform.InverseTransformPoint(motion.rootBone.position));
                transform.position = motion.rootAnchor + transform.rotation * local;
                stepped = true;
            }
        }
        if (stepped)
            KeepOutOfWalls();
        PinModel(!ghostsFollow && pinRoot && rootMotion != null ? rootMotion.root : null);
        if (!IsWalking() && !stepped)
            return;
        Transform self = transform;
        Vector3 position = self.position;
        RaycastHit hit;
        if (IsGroundedAt(position, out hit))
        {
            groundedPosition = new Vector3(position.x, hit.point.y, position.z);
            self.position = groundedPosition;
        }
        else if (!(IsWalking() && IsGroundedAt(moveTarget, out hit)))
        {
            self.position = savedPosition;
        }
    }

    void KeepOutOfWalls()
    {
        Vector3 moved = Flat(transform.position - savedPosition);
        float depth = collider != null ? collider.bounds.extents.z : 0f;
        RaycastHit hit;
        int walls = ObstacleMasks[0] | ObstacleMasks[1] | ObstacleMasks[2];
        if (moved.sqrMagnitude > 0f &&
            Physics.Raycast(savedPosition, moved.normalized, out hit, moved.magnitude + depth, walls))
            transform.position = savedPosition;
    }

    // The extractor's step in world space; near a target it stops short of it.
    bool ApplyRootMotionStep(bool stopAtTarget, bool force)
    {
        if (rootMotion == null)
            return false;
        rootMotion.UpdateMotion();
        Vector3 movement = Flat(transform.TransformDirection(rootMotion.deltaPosition));
        savedPosition = transform.position;
        if (target == null || force)
        {
            transform.Translate(movement, Space.World);
            return true;
        }
        float radius = 0.3f;
        if (stopAtTarget)
            radius = (target.collider != null ? target.collider.bounds.extents.z : 0f) +
                     (collider != null ? collider.bounds.extents.z : 0f);
        Vector3 after = Flat(target.position - (transform.position + movement));
        if (after.sqrMagnitude > radius * radius && Vector3.Dot(transform.forward, after.normalized) > 0f)
            transform.Translate(movement, Space.World);
        return true;
    }

    IEnumerator DeathSequence()
    {
        StopActions();
        while (IsReactingToHit() || flinching)
            yield return null;
        StopStatusEffects();
        HideAllEffects();
        ClearStatus();
        state = ActorState.Dead;
        currentSpeed = 0f;
        target = null;
        statusTintActive = false;
        AnimationState death = motion.deathClip != null && animation != null ? animation[motion.deathClip.name] : null;
        if (death == null)
            yield break;
        death.layer = 20;
        death.speed = motion.deathAnimSpeed > 0f ? motion.deathAnimSpeed : 1f;
        death.wrapMode = WrapMode.ClampForever;
        animation.CrossFade(motion.deathClip.name, 0.2f, PlayMode.StopAll);
        yield return new WaitForSeconds(death.length / death.speed + 8.0f);
    }
}
