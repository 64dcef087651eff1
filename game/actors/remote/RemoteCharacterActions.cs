using System.Collections;
using System.Collections.Generic;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// A combo order: which action and step, aimed at whom.
public class ComboRequest
{
    public Transform target;
    public int actionIndex;
    public int stepIndex;
    public float yaw;
}

public class SkillRequest
{
    public Transform target;
    public int actionIndex;
    public Vector3 targetPoint;
    public float yaw;
    public bool hideWeapons;
}

public class HitReactionRequest
{
    public Transform attacker;
    public HitInfo hit;
    public float yaw;
}

// The action half of another player's character: the server reports its attacks and casts, and
// it replays them from its race's action data, queueing orders that arrive while one runs. Its
// combo hits are tested locally against the actors around it.
public partial class RemoteCharacterController
{
    public const int MaxStruck = 15;
    const string ComboRoutineName = "ComboRoutine";
    const string SkillRoutineName = "SkillRoutine";
    const string HitReactionRoutineName = "HitReactionRoutine";
    const string GhostFadeProperty = "_Alpha";
    const string SkillPlayedFormat = "Skill {0} of character {1} played";
    const string BuffSpentFormat = "The skill buff of character {0} spent on its action {1}";
    // The skill button the skill buff lights, and whose skill spends it.
    const int BuffSkillButton = 4;

    // The server's action order; a bad action index is dropped with a log line.
    public void PlayAction(Vector3 position, Transform target, Vector3 targetPoint, float yaw, int actionIndex,
                           int stepIndex)
    {
        ActionData action = ActionDataManager.Instance.GetAction((eRaceID)raceId, actionIndex);
        if (action == null)
            return;
        if (action.kind == 1)
        {
            SetMoveTarget(position);
            var request = new SkillRequest {
                target = target,
                actionIndex = actionIndex,
                targetPoint = targetPoint,
                yaw = yaw,
                hideWeapons = action.skillMotion != null && action.skillMotion.hideWeapons,
            };
            if (skillBusy)
            {
                skillQueue.Add(request);
                return;
            }
            currentAction = actionIndex;
            currentStep = 0;
            actionTargetPoint = targetPoint;
            this.target = target;
            StartCoroutine(SkillRoutineName, request);
            return;
        }
        var order = new ComboRequest { target = target, actionIndex = actionIndex, stepIndex = stepIndex, yaw = yaw };
        if (comboBusy)
        {
            comboQueue.Add(order);
            return;
        }
        StopCoroutine(ComboRoutineName);
        StartCoroutine(ComboRoutineName, order);
    }

    IEnumerator WaitOutHitReaction(bool combo, int actionIndex)
    {
        if (IsPlayMode2())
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
            yield break;
        }
        if (!combo)
        {
            while (IsReactingToHit())
                yield return null;
            yield break;
        }
        if (state == ActorState.HitLight && actionIndex != 0)
        {
            StopCoroutine(HitReactionRoutineName);
            EndHitReaction();
        }
        while (state == ActorState.HitLight || state == ActorState.HitHeavy)
            yield return null;
    }

    void FaceTarget(Transform aimed, float yaw)
    {
        Vector3 towards = aimed != null ? Flat(aimed.position - transform.position) : Vector3.zero;
        transform.rotation = towards != Vector3.zero ? Quaternion.LookRotation(towards) : Quaternion.Euler(0f, yaw, 0f);
    }

    IEnumerator ComboRoutine(ComboRequest request)
    {
        comboBusy = true;
        if (state == ActorState.Dead)
        {
            comboBusy = false;
            yield break;
        }
        yield return StartCoroutine(WaitOutHitReaction(true, request.actionIndex));
        SnapIfFar();
        EndCurrentAction(true);
        ResetRunAnimWeight();
        comboQueue.Add(request);
        bool endsHere = false;
        AnimationState clip = null;
        ComboData combo = null;
        while (comboQueue.Count > 0)
        {
            ComboRequest order = comboQueue[0];
            state = ActorState.Attack;
            target = order.target;
            currentAction = order.actionIndex;
            currentStep = order.stepIndex;
            FaceTarget(order.target, order.yaw);
            combo = currentAction >= 0 && currentAction < actions.Length ? actions[currentAction].combo : null;
            if (combo == null)
            {
                GameLog.LogError("Action " + currentAction + " of character " + actorId + " has no combo");
                DropBadOrder();
                yield break;
            }
            SpendSkillBuff();
            ghostsFollow = combo.rootMotion;
            ComboStep step = currentStep >= 0 && currentStep < combo.steps.Length ? combo.steps[currentStep] : null;
            clip = step != null && step.clip != null ? animation[step.clip.name] : null;
            if (clip == null)
            {
                GameLog.LogError("Action " + currentAction + " of character " + actorId + " has no step " +
                                 currentStep);
                DropBadOrder();
                yield break;
            }
            var aimed = order.target != null ? order.target.GetComponent<ActorController>() : null;
            HitPower theirs = aimed != null ? aimed.GetHitPower(-1) : new HitPower();
            bool attacking = aimed != null && aimed.IsAttacking();
            stopAtTarget =
                IsPlayMode2() ? attacking : (step.hitPower != null ? step.hitPower.knockdown : 0) < theirs.knockdown;
            float speed = animSpeedScale * step.speed;
            if (speed <= 0f)
                speed = 1f;
            bool ownFade = step.fadeOut > 0f;
            float fadeOut = ownFade ? step.fadeOut : 0.15f;
            clip.layer = 1;
            clip.time = 0f;
            clip.speed = speed;
            animation.CrossFade(clip.name, step.crossFade < 0f ? 0.1f : step.crossFade, PlayMode.StopAll);
            if (step.stepEffect != null)
            {
                var effect = (Transform)Instantiate(step.stepEffect, transform.position, transform.rotation);
                Vector3 local = step.stepEffect.localPosition;
                Quaternion turn = step.stepEffect.localRotation;
                effect.parent = transform;
                effect.localPosition = local;
                effect.localRotation = turn;
                var trail = effect.GetComponent<TimedTrailEffect>();
                if (trail != null)
                    trail.Init(speed);
            }
            if (step.afterimages != null && step.afterimages.Length > 0)
            {
                ghostClipName = clip.name;
                activeAfterimages.AddRange(step.afterimages);
            }
            bool interrupted = false;
            for (int h = 0; h < step.hits.Length && !interrupted; h++)
            {
                HitData hit = step.hits[h];
                float wait = (hit.time - clip.time) / speed;
                if (wait > 0f)
                    yield return new WaitForSeconds(wait);
                if (hit.hitEffect != null)
                    Instantiate(hit.hitEffect, transform.position + transform.rotation * hit.effectOffset,
                                transform.rotation);
                if (hit.shakeDuration > 0.01f && cameraFollow != null)
                    cameraFollow.Shake(hit.shakeName, hit.shakeDuration);
                while (true)
                {
                    DetectHits(hit);
                    StrikeCandidates(h, hit);
                    yield return null;
                    if (clip.weight < 0.001f)
                    {
                        interrupted = true;
                        fadeOut = 0f;
                        break;
                    }
                    if (clip.time >= hit.endTime)
                        break;
                }
                ClearStruck();
            }
            bool last = currentStep >= combo.steps.Length - 1;
            if (!last)
            {
                float toLink = (step.linkTime - clip.time) / speed;
                if (toLink >= 0.01f && !interrupted)
                    yield return new WaitForSeconds(toLink);
                else
                    fadeOut = 0f;
                if (comboQueue.Count <= 1)
                {
                    float rest = (clip.length - clip.time - fadeOut) / speed;
                    if (rest >= 0.01f && !interrupted)
                        yield return new WaitForSeconds(rest);
                    else
                        fadeOut = 0f;
                    endsHere = true;
                }
            }
            else
            {
                float rest = (clip.length - clip.time - fadeOut) / speed;
                if (rest >= 0.01f && !interrupted)
                    yield return new WaitForSeconds(rest);
                else
                    fadeOut = 0f;
                AnimationState idle = animation[motion.idleClip.name];
                if (idle != null)
                    idle.time = 0f;
                if (ownFade)
                    clip.speed = 50f;
                pinRoot = combo.rootMotion;
                clip.layer = 0;
                float fade = fadeOut / clip.speed;
                animation.CrossFade(motion.idleClip.name, fade, PlayMode.StopAll);
                if (fade >= 0.01f)
                    yield return new WaitForSeconds(fade);
                clip.weight = 0f;
                pinRoot = ghostsFollow = false;
                EndCurrentAction(false);
            }
            if (comboQueue.Count > 0)
                comboQueue.RemoveAt(0);
        }
        if (endsHere && clip != null)
        {
            clip.weight = 0f;
            clip.layer = 0;
            pinRoot = ghostsFollow = false;
            animation.CrossFade(motion.idleClip.name, 0f, PlayMode.StopAll);
            EndCurrentAction(false);
        }
        comboBusy = false;
    }

    // An order naming no combo or step ends the routine: it leaves the queue and the character is
    // no longer attacking, so later moves and orders play.
    void DropBadOrder()
    {
        comboBusy = false;
        if (comboQueue.Count > 0)
            comboQueue.RemoveAt(0);
        currentStep = -1;
        if (state != ActorState.Dead && IsAttacking())
            state = ActorState.Idle;
    }

    void StrikeCandidates(int hitIndex, HitData hit)
    {
        foreach (Transform candidate in hitCandidates)
        {
            if (candidate == null || candidate == transform)
                continue;
            int free = -1;
            bool struck = false;
            for (int i = 0; i < struckTargets.Length; i++)
            {
                if (struckTargets[i] == candidate)
                    struck = true;
                else if (free < 0 && struckTargets[i] == null)
                    free = i;
            }
            if (struck || free < 0)
                continue;
            var victim = candidate.GetComponent<ActorController>();
            if (victim == null || !victim.IsHostileTo(this))
                continue;
            struckTargets[free] = candidate;
            Vector3 towards = Flat(candidate.position - transform.position);
            float yaw =
                towards != Vector3.zero ? Quaternion.LookRotation(towards).eulerAngles.y : transform.eulerAngles.y;
            victim.ReceiveHit(transform, currentAction, currentStep, hitIndex, hit.damagePercent, hit.hitInfo, false,
                              false, transform.position, yaw);
        }
    }

    void ClearStruck()
    {
        for (int i = 0; i < struckTargets.Length; i++)
            struckTargets[i] = null;
    }

    // The fourth skill's buff is spent on the skill, combo or cast, as the local character's is on
    // its press: the race's fourth skill is a cast.
    void SpendSkillBuff()
    {
        var record = currentAction >= 0 && currentAction < actions.Length
                         ? actions[currentAction].skillRecord as ActiveSkillRank
                         : null;
        if (!IsPlayMode2() || record == null || record.Button != BuffSkillButton || activeStatusItem == null ||
            (int)activeStatusItem.Type != PlayerCharacterController.SkillBuff)
            return;
        ClearStatus();
        GameLog.Log(string.Format(BuffSpentFormat, actorId, currentAction));
    }

    IEnumerator SkillRoutine(SkillRequest request)
    {
        skillBusy = true;
        if (state == ActorState.Dead)
        {
            skillBusy = false;
            yield break;
        }
        yield return StartCoroutine(WaitOutHitReaction(false, request.actionIndex));
        SnapIfFar();
        EndCurrentAction(true);
        ResetRunAnimWeight();
        skillQueue.Add(request);
        while (skillQueue.Count > 0)
        {
            if (state == ActorState.Dead)
            {
                skillBusy = false;
                yield break;
            }
            SkillRequest order = skillQueue[0];
            state = ActorState.AttackSpecial;
            target = order.target;
            currentAction = order.actionIndex;
            currentStep = 0;
            actionTargetPoint = order.targetPoint;
            FaceTarget(order.target, order.yaw);
            SkillMotionData skill =
                currentAction >= 0 && currentAction < actions.Length ? actions[currentAction].skillMotion : null;
            AnimationState clip = skill != null && skill.clip != null ? animation[skill.clip.name] : null;
            if (clip == null)
            {
                GameLog.LogError("Action " + currentAction + " of character " + actorId + " has no skill clip");
                skillQueue.RemoveAt(0);
                // Nothing plays: the character must not stay attacking until its next move.
                currentStep = -1;
                if (IsAttacking())
                    state = ActorState.Idle;
                continue;
            }
            SpendSkillBuff();
            ghostsFollow = skill.rootMotion;
            clip.layer = 1;
            clip.time = 0f;
            clip.speed = animSpeedScale * skill.speed;
            if (clip.speed <= 0f)
                clip.speed = 1f;
            animation.CrossFade(clip.name, 0.15f, PlayMode.StopAll);
            GameLog.Log(string.Format(SkillPlayedFormat, currentAction, actorId));
            if (order.hideWeapons)
                ShowWeapons(false);
            Transform bone = SkillBone(skill);
            Transform hand = AttachHandEffect(skill, bone);
            yield return new WaitForSeconds(skill.handEffectTime / clip.speed);
            if (hand != null)
            {
                hand.parent = null;
                hand.gameObject.SetActiveRecursively(false);
                Destroy(hand.gameObject);
            }
            clip.speed = animSpeedScale * 1.0f;
            if (skill.castEffect != null)
                Instantiate(skill.castEffect, bone.position, transform.rotation);
            if (skill.projectile != null)
            {
                var shot = (Transform)Instantiate(skill.projectile,
                                                  bone.position + transform.rotation * skill.projectileOffset,
                                                  transform.rotation);
                foreach (ProjectileBase projectile in shot.GetComponentsInChildren<ProjectileBase>())
                    projectile.Init(skill.projectileSetting, transform, order.target, currentAction, skill.hitInfo,
                                    null, false);
            }
            float rest = (clip.length - clip.time - 0.15f) / clip.speed;
            if (rest >= 0.01f)
                yield return new WaitForSeconds(rest);
            pinRoot = ghostsFollow;
            AnimationState idle = animation[motion.idleClip.name];
            if (idle != null)
                idle.time = 0f;
            clip.layer = 0;
            float fade = 0.15f / clip.speed;
            animation.CrossFade(motion.idleClip.name, fade, PlayMode.StopAll);
            if (fade >= 0.01f)
                yield return new WaitForSeconds(fade);
            if (order.hideWeapons)
                ShowWeapons(true);
            ghostsFollow = pinRoot = stopAtTarget = false;
            EndCurrentAction(false);
            if (skillQueue.Count > 0)
                skillQueue.RemoveAt(0);
        }
        skillBusy = false;
    }

    void ShowWeapons(bool shown)
    {
        foreach (Transform bone in new[] { weaponBone1, weaponBone2 })
        {
            Renderer first = bone != null ? bone.GetComponentInChildren<Renderer>() : null;
            if (first != null)
                first.enabled = shown;
        }
        foreach (Transform effect in new[] { weaponEffect1, weaponEffect2 })
            if (effect != null)
                effect.gameObject.SetActiveRecursively(shown);
    }

    public void StopActions()
    {
        StopCoroutine(ComboRoutineName);
        StopCoroutine(SkillRoutineName);
        comboBusy = skillBusy = false;
        EndCurrentAction(true);
    }

    public void EndCurrentAction(bool full)
    {
        if (full)
        {
            comboQueue.Clear();
            skillQueue.Clear();
        }
        if (currentAction >= 0 && currentAction < actions.Length)
        {
            ActionData action = actions[currentAction];
            if (action.kind == 1)
            {
                if (full)
                {
                    ResetClip(action.skillMotion != null ? action.skillMotion.clip : null);
                    ShowWeapons(true);
                }
            }
            else
            {
                if (full)
                {
                    if (action.combo != null)
                        foreach (ComboStep step in action.combo.steps)
                            if (step != null)
                                ResetClip(step.clip);
                    currentStep = -1;
                    pinRoot = ghostsFollow = false;
                    ClearTrail(trail1);
                    ClearTrail(trail2);
                    ClearStruck();
                    DestroyTaggedChild();
                }
                activeAfterimages.Clear();
                foreach (GameObject ghost in ghostModels)
                    if (ghost != null)
                        ghost.SetActiveRecursively(false);
            }
        }
        comboFlag = false;
        if (state != ActorState.Dead && IsAttacking())
            state = ActorState.Idle;
    }

    static void ClearTrail(WeaponTrail trail)
    {
        if (trail == null)
            return;
        trail.emit = false;
        trail.ClearTrail();
    }

    void ResetClip(AnimationClip clip)
    {
        AnimationState stateOf = clip != null && animation != null ? animation[clip.name] : null;
        if (stateOf == null)
            return;
        stateOf.layer = 0;
        stateOf.weight = 0f;
    }

    public void CancelCombo()
    {
        StopCoroutine(ComboRoutineName);
        comboFlag = false;
        currentStep = -1;
        pinRoot = ghostsFollow = false;
        DestroyTaggedChild();
        if (state != ActorState.Dead && IsAttacking())
        {
            state = ActorState.Idle;
            animation.CrossFade(motion.idleClip.name, 0.15f, PlayMode.StopAll);
        }
    }

    public bool IsStepCancelable()
    {
        if (comboQueue.Count == 0 && skillQueue.Count == 0)
            return true;
        if (currentAction < 0 || currentAction >= actions.Length)
            return true;
        ActionData action = actions[currentAction];
        if (action.kind == 1)
            return false;
        if (action.combo == null || currentStep < 0 || currentStep >= action.combo.steps.Length)
            return true;
        return action.combo.steps[currentStep].cancelable;
    }

    public void DetectHits(HitData hit)
    {
        hitCandidates.Clear();
        float depth = collider != null ? collider.bounds.extents.z : 0f;
        if (hit.shape == 1)
        {
            Vector3 centre =
                transform.position + transform.rotation * hit.boxOffset + transform.forward * hit.range + Vector3.up;
            foreach (Collider found in Physics.OverlapSphere(centre, depth + hit.range, HittableLayersMask))
                hitCandidates.Add(found.transform);
            return;
        }
        WeaponTrail trail = hit.weapon == 0 ? trail1 : trail2;
        if (trail == null || trail.basePoint == null || trail.tipPoint == null)
            return;
        Vector3 start = transform.position;
        start.y = trail.basePoint.position.y;
        Vector3 tip = trail.tipPoint.position;
        float length = (tip - start).magnitude;
        Vector3 direction = Flat(tip - start).normalized;
        if (direction == Vector3.zero)
            direction = transform.forward;
        Transform local = CharacterRegistry.Instance.GetLocalCharacter();
        var flipped = new List<Collider>();
        foreach (Collider c in Physics.OverlapSphere(start, length + 5.0f, HittableLayersMask))
        {
            if (local != null && c.transform == local)
                continue;
            c.isTrigger = !c.isTrigger;
            flipped.Add(c);
        }
        RaycastHit[] swept = Physics.SphereCastAll(start - direction * (3.0f * depth), hit.range, direction,
                                                   length + 3.3f * depth, HittableLayersMask);
        foreach (Collider c in flipped)
            if (c != null)
                c.isTrigger = !c.isTrigger;
        foreach (RaycastHit found in swept)
            hitCandidates.Add(found.transform);
    }

    void UpdateAfterimages()
    {
        if (activeAfterimages.Count == 0)
            return;
        QualityManager quality = QualityManager.Instance;
        if (quality == null || quality.Level == 0 || animation == null)
            return;
        AnimationState clip = !string.IsNullOrEmpty(ghostClipName) ? animation[ghostClipName] : null;
        float t = clip != null ? clip.time : 0f;
        int done = 0;
        foreach (AfterimageEntry entry in activeAfterimages)
        {
            GameObject ghost = entry.model >= 0 && entry.model < ghostModels.Length ? ghostModels[entry.model] : null;
            if (ghost == null)
            {
                done++;
                continue;
            }
            if (t >= entry.start && t <= entry.end && IsAttacking())
            {
                if (!ghost.active)
                {
                    entry.position = transform.position;
                    ghost.SetActiveRecursively(true);
                }
                float fade =
                    t <= entry.peak
                        ? 0.7f * Mathf.Min((t - entry.start) / Mathf.Max(entry.peak - entry.start, 1e-4f), 1.0f)
                        : 0.7f - Mathf.Min((t - entry.peak) / Mathf.Max(entry.end - entry.peak, 1e-4f), 0.7f);
                if (ghost.renderer != null)
                    ghost.renderer.material.SetFloat(GhostFadeProperty, fade);
                if (ghostsFollow)
                    ghost.transform.position = entry.position;
            }
            else if (t > entry.end || !IsAttacking())
            {
                ghost.SetActiveRecursively(false);
                done++;
            }
        }
        activeAfterimages.RemoveRange(0, Mathf.Min(done, activeAfterimages.Count));
    }

    public override HitPower GetHitPower(int actionIndex)
    {
        var power = new HitPower(basePower.flinch, basePower.knockdown);
        if (actionIndex == -1)
            actionIndex = IsAttacking() ? currentAction : -1;
        if (actionIndex < 0 || actionIndex >= actions.Length)
            return power;
        ActionData action = actions[actionIndex];
        HitPower own = null;
        if (action.kind == 1)
            own = action.skillMotion != null ? action.skillMotion.hitPower : null;
        else if (action.combo != null && currentStep >= 0 && currentStep < action.combo.steps.Length)
            own = action.combo.steps[currentStep].hitPower;
        if (own != null)
        {
            power.flinch = Mathf.Max(power.flinch, own.flinch);
            power.knockdown = Mathf.Max(power.knockdown, own.knockdown);
        }
        return power;
    }

    public override bool ReceiveHit(Transform source, int tag1, int tag2, int tag3, int damage, HitInfo hit, bool flag,
                                    bool critical, Vector3 hitPoint, float yaw)
    {
        if (!base.ReceiveHit(source, tag1, tag2, tag3, damage, hit, flag, critical, hitPoint, yaw))
            return false;
        bool local = false;
        if (!IsLocalCombat())
        {
            local = source != null && source == CharacterRegistry.Instance.GetLocalCharacter();
            var attacker = local ? source.GetComponent<ActorController>() : null;
            NetManager net = NetManager.Instance;
            if (attacker != null && net != null)
                net.SendHit((uint)attacker.actorId, attacker.transform.position,
                            new NetManager.HitTargetArgs { ActorId = (uint)actorId, Position = transform.position,
                                                           Value = yaw, Flag = critical },
                            (uint)tag1, (uint)tag2, (uint)tag3);
        }
        PlaySkillSound(source, tag1, -1);
        hitEffectIndexA = hitEffectIndexB = 0;
        PlayHitEffect(source, tag1, hit, yaw, local);
        return true;
    }

    public override void PlayHitEffect(Component attacker, int skillId, HitInfo hit, float hitYaw, bool flag)
    {
        if (hit == null)
            hit = new HitInfo();
        bool statusHit = hit.reaction != HitReaction.None && hit.statusEnabled;
        if (IsPlayMode2() && attacker != null && attacker.GetComponent<PlayerCharacterController>() != null && !flag)
        {
            if (statusHit)
                PlayHitReaction(attacker, hit);
            return;
        }
        bool react = false, knockback = false, superArmor = false;
        var attackerActor = attacker != null ? attacker.GetComponent<ActorController>() : null;
        if (!IsPlayMode2())
        {
            DecideHitReaction(attacker, skillId, hit, ref react, ref knockback);
            superArmor = IsAttacking() && currentAction >= 0 && currentAction < actions.Length &&
                         actions[currentAction].superArmor;
        }
        else
        {
            react = hit.flinch;
            knockback = hit.knockback > 0.01f;
            if (IsAttacking() && currentAction > 0)
                react = false;
            if (attackerActor != null && attackerActor.raceId == 1 && skillId == 1)
                react = false;
        }
        if (superArmor)
            return;
        if (hit.value4 <= 0.01f)
        {
            StopCoroutine(FlashDamageRoutine);
            StartCoroutine(FlashDamageRoutine, hit);
            StartCoroutine(ShowHitEffectsRoutine);
        }
        StartHitReaction(react, attacker != null ? attacker.transform : null, hit, hitYaw);
        if (state != ActorState.HitHeavy && knockback && attackerActor != null)
        {
            var push = new PushMotion();
            push.Init(attackerActor.actorId, hitYaw, hit.knockback, hit.knockdown, transform);
            AddPush(attackerActor.actorId, push);
        }
        if (statusHit)
            PlayHitReaction(attacker, hit);
    }

    void StartHitReaction(bool react, Transform attacker, HitInfo hit, float yaw)
    {
        if (react && state != ActorState.HitHeavy)
        {
            StopActions();
            StopCoroutine(HitReactionRoutineName);
            EndHitReaction();
            pendingHitReaction = new HitReactionRequest { attacker = attacker, hit = hit, yaw = yaw };
            StartCoroutine(HitReactionRoutineName);
        }
        else if (!react && attacker != null)
        {
            StartCoroutine(PlayFlinch(false));
        }
    }

    IEnumerator HitReactionRoutine()
    {
        HitReactionRequest request = pendingHitReaction;
        bool heavy = request.hit != null && request.hit.forceFlinch;
        AnimationClip clipOf = heavy ? motion.heavyFlinchClip : motion.lightHitClip;
        AnimationState clip = clipOf != null && animation != null ? animation[clipOf.name] : null;
        if (clip == null)
            yield break;
        comboFlag = false;
        ghostsFollow = heavy;
        if (heavy && request.attacker != null)
        {
            Vector3 towards = Flat(request.attacker.position - transform.position);
            if (towards != Vector3.zero)
                transform.rotation = Quaternion.LookRotation(towards);
        }
        state = heavy ? ActorState.HitHeavy : ActorState.HitLight;
        motion.rootAnchor = transform.position;
        clip.layer = 1;
        clip.time = 0f;
        float own = heavy ? motion.heavyFlinchSpeed : motion.lightFlinchSpeed;
        clip.speed = animSpeedScale * (own == 0f ? 1.0f : own);
        if (clip.speed <= 0f)
            clip.speed = 1f;
        animation.CrossFade(clipOf.name, 0.1f, PlayMode.StopAll);
        float fade = 0.2f / clip.speed;
        float wait = clip.length / clip.speed - fade;
        if (wait > 0f)
            yield return new WaitForSeconds(wait);
        bool interrupted = clip.weight < 0.01f;
        ghostsFollow = false;
        pinRoot = heavy;
        clip.layer = 0;
        AnimationState idle = animation[motion.idleClip.name];
        if (idle != null)
            idle.time = 0f;
        if (interrupted)
        {
            animation.CrossFade(motion.idleClip.name, 0f, PlayMode.StopAll);
        }
        else
        {
            animation.CrossFade(motion.idleClip.name, fade, PlayMode.StopAll);
            yield return new WaitForSeconds(fade);
        }
        clip.weight = 0f;
        pinRoot = false;
        state = ActorState.Idle;
    }

    public void EndHitReaction()
    {
        ghostsFollow = false;
        if (state == ActorState.Idle)
            return;
        ResetClip(motion.heavyFlinchClip);
        ResetClip(motion.lightHitClip);
        if (state != ActorState.Dead)
            state = ActorState.Idle;
        if (animation != null && motion.idleClip != null)
            animation.CrossFade(motion.idleClip.name, 0f, PlayMode.StopAll);
    }

    AnimationState RunningStepState()
    {
        if (currentAction < 0 || currentAction >= actions.Length || animation == null)
            return null;
        ComboData combo = actions[currentAction].combo;
        if (combo == null || currentStep < 0 || currentStep >= combo.steps.Length ||
            combo.steps[currentStep].clip == null)
            return null;
        return animation[combo.steps[currentStep].clip.name];
    }
}
