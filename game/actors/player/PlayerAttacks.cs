using System.Collections;
using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;
using Random = VarurIzorov.Random;

// The attack half of the player's character: four skill buttons start the race's actions, a combo
// (timed steps whose hits find actors on the hittable layers) or a skill motion (one clip with a
// cast effect and a projectile); cool-downs and mana costs, and the attacks reported to the server.
public partial class PlayerCharacterController
{
    public const int MaxHitTargets = 15;
    const string ComboAttackRoutine = "ComboAttack";
    const string SkillAttackRoutine = "SkillAttack";
    const string FarTargetTag = "FarTarget";
    const string GhostFadeProperty = "_Alpha";
    const string NoticeLockedKey = "battle_notice_skill_locked";
    const string NoticeCoolingKey = "battle_notice_skill_cooling";
    const string NoticeNoManaKey = "battle_notice_no_mana";
    const string LaunchedFormat = "Skill {0} launched";
    public const int SkillBuff = 900906;

    // Press, held, released: the pointer codes the buttons report.
    public const int PointerPress = (int)PointerEventKind.Down;
    public const int PointerHeld = (int)PointerEventKind.Steady;
    public const int PointerHeldOver = (int)PointerEventKind.DragMove;
    public const int PointerRelease = (int)PointerEventKind.Up;
    public const int PointerReleaseOff = (int)PointerEventKind.Click;
    public const int PointerCancel = (int)PointerEventKind.UpOff;
    const int SkillButtonCount = 4;
    PointerHandler skillButtonHandler;

    void LoadSkills()
    {
        actions = ActionDataManager.Instance.GetActionsCopy((eRaceID)raceId) ?? new ActionData[0];
        CharacterSave character = GameState.GetCurrentCharacter();
        if (character != null)
        {
            foreach (SkillInfo skill in character.Skills)
            {
                if (skill.SkillId >= 1001 || skill.SkillId >= actions.Length)
                    continue;
                ActionData action = actions[skill.SkillId];
                action.rank = (int)skill.Level;
                action.learned = skill.Field3;
                action.usable = true;
                ActiveSkillRank record = SkillTable.GetSkillData((eRaceID)raceId, (int)skill.SkillId, (int)skill.Level);
                if (record != null)
                    ApplySkillRecord(action, record);
                else
                    GameLog.LogError("No skill record for race " + raceId + ", skill " + skill.SkillId + ", level " +
                                     skill.Level);
            }
        }
        HideAllSkillButtons();
        ShowAssignedSkills();
        AnimationEventInstaller.Install(raceId);
    }

    static int Scaled(int value, int percent) { return (int)(value * percent / 100f + 0.5f); }

    public void ApplySkillRecord(ActionData action, ActiveSkillRank record)
    {
        action.rank = record.Level;
        action.usable = true;
        action.skillRecord = record;
        action.coolDown = record.Cooldown;
        action.mpCost = record.ResourceCost;
        float speedFactor = record.StepFactor > 0f ? record.StepFactor : 1f;
        if (action.kind == 1 && action.skillMotion != null)
        {
            action.skillMotion.projectileArg += record.CountBonusA;
            action.skillMotion.projectileSetting += record.CountBonusB;
            action.skillMotion.speed *= speedFactor;
            action.skillMotion.damageValue = Scaled(action.skillMotion.damageValue, record.DamagePercent);
        }
        else if (action.kind == 0 && action.combo != null)
        {
            foreach (ComboStep step in action.combo.steps)
            {
                step.countA += record.CountBonusA;
                step.countB += record.CountBonusB;
                step.speed *= speedFactor;
                foreach (HitData hit in step.hits)
                    hit.damagePercent = Scaled(hit.damagePercent, record.DamagePercent);
            }
        }
    }

    static ActiveSkillRank RecordOf(ActionData action)
    {
        return action != null ? action.skillRecord as ActiveSkillRank : null;
    }

    ActiveSkillRank FetchRecord(int index)
    {
        ActionData action = actions[index];
        if (RecordOf(action) == null)
            action.skillRecord = SkillTable.GetSkillData((eRaceID)raceId, index, action.rank);
        return RecordOf(action);
    }

    void ShowAssignedSkills()
    {
        for (int i = 0; i < actions.Length; i++)
        {
            if (FetchRecord(i) == null)
                return;
            if (actions[i].learned)
                ShowSkillButton(actions[i], true);
        }
    }

    void HideAllSkillButtons()
    {
        if (playerHud == null)
            return;
        for (int button = 1; button <= 4; button++)
            playerHud.ShowSkillButton(button, false);
    }

    bool BuffLightsSkill4(bool show) { return show && activeBuff != null && (int)activeBuff.Type == SkillBuff; }

    public void ShowSkillButton(ActionData action, bool show)
    {
        ActiveSkillRank record = RecordOf(action);
        if (playerHud == null || record == null)
            return;
        Material icon = action.readyIcon;
        if (IsPlayMode2() && record.Button == 4)
            icon = BuffLightsSkill4(show) ? action.readyIcon : action.disabledIcon;
        playerHud.SetSkillButton(record.Button, icon, "");
        playerHud.ShowSkillButton(record.Button, show);
    }

    public void UpdateSkillButton(ActionData action, bool isReady)
    {
        ActiveSkillRank record = RecordOf(action);
        if (playerHud == null || record == null || record.Button == 1 || !action.learned)
            return;
        if (IsPlayMode2() && record.Button == 4)
        {
            playerHud.SetSkillButton(4, BuffLightsSkill4(true) ? action.readyIcon : action.disabledIcon, "");
            return;
        }
        string text;
        if ((uint)mp < (uint)action.mpCost || isReady)
            text = "";
        else
            text = ((int)(action.coolDownLeft + 0.5f)).ToString();
        playerHud.SetSkillButton(record.Button, isReady ? action.readyIcon : action.disabledIcon, text);
    }

    public bool IsButtonActive(int buttonNumber)
    {
        return playerHud != null && playerHud.IsSkillButtonActive(buttonNumber);
    }

    void UpdateCooldowns()
    {
        foreach (ActionData action in actions)
        {
            if (action == null)
                continue;
            bool hasMana = (uint)mp >= (uint)action.mpCost;
            bool cooling = action.coolDownLeft > SmallestNormal;
            if (cooling)
                action.coolDownLeft = Mathf.Max(0f, action.coolDownLeft - Time.deltaTime);
            if (!hasMana)
                UpdateSkillButton(action, false);
            else if (action.coolDownLeft > SmallestNormal)
                UpdateSkillButton(action, false);
            // At full energy nothing else would redraw the button: it would keep its last "0".
            else if (cooling)
                UpdateSkillButton(action, true);
        }
    }

    // Finds the scene's skill buttons the prefab does not name and takes their pointer events; a
    // character spawned again takes them over from the one before.
    void HookSkillButtons()
    {
        if (skillButtonHandler == null)
            skillButtonHandler = OnSkillButtonInput;
        // A prefab that names none of its buttons may hold an empty list.
        if (skillButtons == null || skillButtons.Length != SkillButtonCount)
            System.Array.Resize(ref skillButtons, SkillButtonCount);
        for (int i = 0; i < skillButtons.Length; i++)
        {
            if (skillButtons[i] == null)
            {
                GameObject found = GameObject.Find(SkillButtonName + (i + 1));
                skillButtons[i] = found != null ? found.GetComponent<UIButton>() : null;
            }
            if (skillButtons[i] == null)
                continue;
            skillButtons[i].RemovePointerHandler(skillButtonHandler);
            skillButtons[i].AddPointerHandler(skillButtonHandler);
        }
    }

    void ReleaseSkillButtons()
    {
        if (skillButtonHandler == null)
            return;
        foreach (UIButton button in skillButtons)
            if (button != null)
                button.RemovePointerHandler(skillButtonHandler);
    }

    // The pointer handler of the four skill buttons.
    public void OnSkillButtonInput(ref POINTER_INFO ptr) { OnSkillButtonInput(FindButtonIndex(ptr), ptr.eventKind); }

    // The index of the skill button the pointer is over; -1 for none (the last match wins).
    public int FindButtonIndex(POINTER_INFO ptr)
    {
        Collider over = ptr.lastHit.collider;
        if (over == null)
            return -1;
        GameObject target = over.gameObject;
        int found = -1;
        for (int i = 0; i < skillButtons.Length; i++)
            if (skillButtons[i] != null && skillButtons[i].gameObject == target)
                found = i;
        return found;
    }

    // The input of the four skill buttons: button is the index of the button (0 to 3) the pointer
    // is over, -1 for none; code is the pointer event, whose values are the UI kit's event kinds.
    public void OnSkillButtonInput(int button, int code)
    {
        if (InputBlocked() || state == ActorState.Dead || (IsPlayMode2() && invulnerable))
            return;
        bool lightReaction = state == ActorState.HitLight && !IsPlayMode2();
        if (state == ActorState.HitHeavy || (lightReaction && !(code == PointerPress && button > 0)))
        {
            SetAttackButtonLit(false);
            pressedButton = -1;
            attackButtonHeld = false;
            holdLock = false;
            lastButtonEvent = PointerCancel;
            return;
        }
        switch (code)
        {
        case PointerPress:
            pressedButton = button;
            if (button < 0)
                return;
            if (IsAttacking())
            {
                if (state == ActorState.AttackSpecial)
                    return;
                if (FindActionForButton(button + 1) == currentAction)
                {
                    queuedStep = comboStep + 1;
                    SetAttackButtonLit(true);
                }
                else
                {
                    ComboStep step = RunningStep();
                    if (step == null || !step.interruptible)
                        return;
                    StopCoroutine(ComboAttackRoutine);
                    CancelAction(true);
                    if (!TryStartAction())
                        return;
                }
            }
            else
            {
                attackButtonHeld = false;
                if (!TryStartAction())
                    return;
            }
            lastButtonEvent = PointerPress;
            return;
        case PointerHeld:
        case PointerHeldOver:
            if (lastButtonEvent == PointerPress)
                attackButtonHeld = true;
            if (IsIdleOrRunning())
            {
                pressedButton = button;
                if (TryStartAction())
                    lastButtonEvent = PointerPress;
            }
            return;
        case PointerRelease:
        case PointerReleaseOff:
        case PointerCancel:
            SetAttackButtonLit(false);
            pressedButton = -1;
            lastButtonEvent = code;
            attackButtonHeld = false;
            if (holdLock)
                EndAction();
            return;
        }
    }

    public int FindActionForButton(int buttonNumber)
    {
        for (int i = 0; i < actions.Length; i++)
        {
            ActiveSkillRank record = RecordOf(actions[i]);
            if (actions[i].learned && record != null && record.Button == buttonNumber)
                return i;
        }
        return -1;
    }

    void QueueNotice(string key)
    {
        if (hud == null)
            return;
        LanguageManager language = LanguageManager.Instance;
        string text = language != null ? language.GetText(key, true) : key;
        hud.QueueNotice(text, 2.0f, true);
    }

    public bool TryStartAction()
    {
        if (state == ActorState.Dead || pressedButton == -1)
            return false;
        int index = FindActionForButton(pressedButton + 1);
        if (index < 0)
            return false;
        ActionData action = actions[index];
        if (IsPlayMode2() && pressedButton + 1 == 4)
        {
            if (activeBuff == null || (int)activeBuff.Type != SkillBuff)
            {
                QueueNotice(NoticeLockedKey);
                return false;
            }
            EndBuff();
        }
        else if (action.coolDownLeft > 0.01f)
        {
            QueueNotice(NoticeCoolingKey);
            return false;
        }
        else if (action.mpCost > mp)
        {
            QueueNotice(NoticeNoManaKey);
            return false;
        }
        if (!HasMotionData(index))
            return false;
        SetAttackButtonLit(true);
        UpdateSkillButton(action, false);
        if (action.kind == 0)
        {
            StopCoroutine(ComboAttackRoutine);
            StartCoroutine(ComboAttackRoutine);
        }
        else if (action.kind == 1)
        {
            // A skill cast before any combo found a target looks for one on every side.
            if (target == null)
                AcquireTarget(true, Mathf.PI);
            var aimed = target != null ? target.GetComponent<ActorController>() : null;
            if (aimed != null && aimed.IsTargetable())
            {
                skillTargetPoint = target.position;
                attackDirection = Flat(skillTargetPoint - transform.position).normalized;
            }
            else
            {
                if (aimed != null)
                    SetTarget(null);
                skillTargetPoint = transform.position + transform.forward * 5f;
            }
            StopCoroutine(SkillAttackRoutine);
            StartCoroutine(SkillAttackRoutine);
        }
        return true;
    }

    void SetAttackButtonLit(bool on)
    {
        if (pressedButton == 0 && playerHud != null)
            playerHud.SetAttackButtonLit(on);
    }

    // The opening checks of both kinds; false refuses the action.
    bool MayStartAction(int index)
    {
        if (index < 0 || state == ActorState.Dead)
            return false;
        if (IsPlayMode2())
            return !IsReactingToHit();
        if (state == ActorState.HitHeavy)
            return false;
        if (state == ActorState.HitLight)
        {
            if (index == 0)
                return false;
            StopCoroutine(HitReactionRoutineName);
            EndHitReaction();
        }
        return true;
    }

    // An action whose combo or skill motion is missing cannot play: refused before its mana and
    // cool-down are taken.
    bool HasMotionData(int index)
    {
        ActionData action = actions[index];
        bool present = action.kind == 0 ? action.combo != null && action.combo.steps != null
                                        : action.kind != 1 || action.skillMotion != null;
        if (!present)
            GameLog.LogError("Action " + index + " of the player has no " +
                             (action.kind == 0 ? "combo" : "skill motion"));
        return present;
    }

    void PayForAction(int index)
    {
        currentAction = index;
        ActionData action = actions[index];
        action.coolDownLeft = action.coolDown;
        mp = Mathf.Max(0f, mp - action.mpCost);
        RefreshMpGauge();
    }

    // The action the pressed button (or else the current one) asks for, paid and started in place of
    // the one before; -1 when it may not start.
    int StartPressedAction()
    {
        int index = pressedButton >= 0 ? FindActionForButton(pressedButton + 1) : currentAction;
        if (!MayStartAction(index) || !HasMotionData(index))
            return -1;
        PayForAction(index);
        CancelAction(true);
        currentAction = index;
        ResetRunAnimWeight();
        return index;
    }

    static bool Interrupted(AnimationState clip) { return clip == null || clip.weight < 0.001f; }

    IEnumerator ComboAttack()
    {
        int index = StartPressedAction();
        if (index < 0)
            yield break;
        state = ActorState.Attack;
        queuedStep = 0;
        comboStep = 0;
        ComboData combo = actions[index].combo;
        ghostsFollow = combo.rootMotion;
        stopAtTarget = false;
        float fadeOut = 0.15f;
        bool customFade = false, noFollowUp = false;
        AnimationState clip = null;
        while (comboStep < combo.steps.Length)
        {
            ComboStep step = combo.steps[comboStep];
            fadeOut = holdLock ? 0.25f : 0.15f;
            Transform aimed = null;
            if (combo.autoTarget)
                AcquireTarget(true, combo.targetAngle);
            else
                SetTarget(null);
            aimed = target;
            int targetId = 0;
            bool targetAttacking = false;
            HitPower targetPower = null;
            var aimedActor = aimed != null ? aimed.GetComponent<ActorController>() : null;
            if (aimed != null)
            {
                attackDirection = Flat(aimed.position - transform.position).normalized;
                if (aimedActor != null)
                {
                    targetId = aimedActor.actorId;
                    targetPower = aimedActor.GetHitPower(-1);
                    targetAttacking = aimedActor.IsAttacking();
                }
            }
            else
            {
                attackDirection = joystickActive ? moveDirection : transform.forward;
            }
            if (IsPlayMode2())
                stopAtTarget = targetAttacking;
            else if (!stopAtTarget && targetPower != null && step.hitPower != null)
                stopAtTarget = step.hitPower.flinch < targetPower.flinch;
            float speed = step.speed * animSpeedScale;
            if (speed <= 0f)
                speed = 1f;
            if (step.fadeOut > 0f)
            {
                fadeOut = step.fadeOut;
                customFade = true;
            }
            clip = step.clip != null ? animation[step.clip.name] : null;
            if (clip == null)
            {
                GameLog.LogError("Combo step " + comboStep + " of action " + index + " has no clip");
                break;
            }
            clip.layer = 1;
            clip.time = 0f;
            clip.speed = speed;
            animation.CrossFade(clip.name, step.crossFade < 0f ? 0.1f : step.crossFade);
            if (step.cameraAnimation >= 0 && cameraFollow != null)
                cameraFollow.PlayAnimation(step.cameraAnimation, speed, -1.0f);
            if (step.afterimages != null && step.afterimages.Length > 0)
            {
                afterimageClipName = clip.name;
                afterimages.AddRange(step.afterimages);
            }
            if (step.stepEffect != null)
            {
                var effect = (Transform)Instantiate(step.stepEffect, transform.position, transform.rotation);
                Vector3 local = effect.localPosition;
                Quaternion turn = effect.localRotation;
                effect.parent = transform;
                effect.localPosition = local;
                effect.localRotation = turn;
                var trail = effect.GetComponent<TimedTrailEffect>();
                if (trail != null)
                    trail.Init(speed);
            }
            if (comboStep == 0)
                SendAttack(targetId, 0);
            attackCancelable = false;
            for (int h = 0; h < step.hits.Length; h++)
            {
                HitData hit = step.hits[h];
                float wait = (hit.time - clip.time) / speed;
                if (wait > 0f)
                    yield return new WaitForSeconds(wait);
                if (hit.hitEffect != null)
                    Instantiate(hit.hitEffect, transform.position + transform.rotation * hit.effectOffset,
                                transform.rotation * hit.hitEffect.localRotation);
                if (hit.shakeDuration > 0.01f && cameraFollow != null)
                    cameraFollow.Shake(hit.shakeName, hit.shakeDuration);
                landedHits = 0;
                int hitStops = 0;
                while (!Interrupted(clip) && clip.time < hit.endTime)
                {
                    QueryHitTargets(hit);
                    foreach (Transform candidate in hitCandidates)
                    {
                        if (!StrikeCandidate(candidate, h, hit))
                            continue;
                        if (feverActive || hitStops >= hit.maxHitStops || QualityLevel() <= 0)
                            continue;
                        clip.speed = 0f;
                        if (hit.hitStopTime > 0.01f)
                            yield return new WaitForSeconds(hit.hitStopTime);
                        if (clip != null)
                            clip.speed = speed;
                        hitStops++;
                    }
                    yield return null;
                }
                ClearHitList();
            }
            bool last = comboStep == combo.steps.Length - 1;
            if (last || holdLock)
            {
                SendAttackEnd();
                attackCancelable = step.cancelable;
                float rest = (clip.length - clip.time - fadeOut) / speed;
                if (rest > 0.01f && !Interrupted(clip))
                    yield return new WaitForSeconds(rest);
                if (holdLock)
                {
                    holdLock = false;
                    SetAttackButtonLit(false);
                    DestroyTaggedChildren();
                }
                break;
            }
            float toWindow = (step.linkTime - clip.time) / speed;
            if (toWindow > 0.01f && !Interrupted(clip))
                yield return new WaitForSeconds(toWindow);
            attackCancelable = step.cancelable;
            if (attackButtonHeld || queuedStep == comboStep + 1)
            {
                SendAttack(targetId, comboStep + 1);
                comboStep++;
                continue;
            }
            noFollowUp = true;
            SendAttackEnd();
            float remaining = (clip.length - clip.time - fadeOut) / speed;
            if (remaining > 0.01f && !Interrupted(clip))
                yield return new WaitForSeconds(remaining);
            break;
        }
        AnimationState idle = animation[motion.idleClip.name];
        if (idle != null)
            idle.time = 0f;
        if (clip != null)
        {
            float s = customFade ? 50.0f : clip.speed;
            if (s <= 0f)
                s = 1f;
            clip.speed = s;
            float fade = fadeOut / s;
            pinRoot = ghostsFollow;
            clip.layer = 0;
            animation.CrossFade(motion.idleClip.name, fade, PlayMode.StopAll);
            if (fade > 0.01f)
                yield return new WaitForSeconds(fade);
        }
        ghostsFollow = pinRoot = stopAtTarget = false;
        if (noFollowUp)
            CancelAction(false);
        else if (!IsAttacking() || !TryStartAction())
            CancelAction(false);
    }

    // One candidate of a hit: true when the hit landed on it.
    bool StrikeCandidate(Transform candidate, int hitIndex, HitData hit)
    {
        if (candidate == null || candidate == transform)
            return false;
        int free = -1;
        for (int i = 0; i < hitList.Length; i++)
        {
            if (hitList[i] == candidate)
                return false;
            if (free < 0 && hitList[i] == null)
                free = i;
        }
        if (free < 0)
            return false;
        var victim = candidate.GetComponent<ActorController>();
        if (victim == null || !IsHostileTo(victim))
            return false;
        hitList[free] = candidate;
        bool critical = GameState.GetCriticalChance() >= Roll(0f, 100f);
        int damage = ComputeOutgoingDamage(hit.damagePercent);
        HitInfo description = MakeHitInfo(hit.hitInfo);
        float yaw = Quaternion.LookRotation(Flat(candidate.position - transform.position) + Vector3.forward * 1e-6f)
                        .eulerAngles.y;
        if (!victim.ReceiveHit(transform, currentAction, comboStep, hitIndex, damage, description, false, critical,
                               transform.position, yaw))
            return false;
        if (hit.countsForCombo)
            comboCount++;
        lastHitTime = Time.time;
        landedHits++;
        return true;
    }

    void ClearHitList()
    {
        for (int i = 0; i < hitList.Length; i++)
            hitList[i] = null;
    }

    static int QualityLevel()
    {
        QualityManager quality = QualityManager.Instance;
        return quality != null ? quality.Level : 0;
    }

    IEnumerator SkillAttack()
    {
        int index = StartPressedAction();
        if (index < 0)
            yield break;
        state = ActorState.AttackSpecial;
        SkillMotionData skill = actions[index].skillMotion;
        ghostsFollow = skill.rootMotion;
        if (skill.hideWeapons)
            ShowWeapons(false);
        AnimationState clip = skill.clip != null ? animation[skill.clip.name] : null;
        float speed = skill.speed * animSpeedScale;
        if (speed <= 0f)
            speed = 1f;
        if (clip != null)
        {
            clip.layer = 1;
            clip.time = 0f;
            clip.speed = speed;
            animation.CrossFade(clip.name, 0.15f);
        }
        Transform bone = SkillBone(skill);
        Transform hand = AttachHandEffect(skill, bone);
        SendAttack(target != null ? TargetId() : 0, 0);
        yield return new WaitForSeconds(skill.handEffectTime / speed);
        if (hand != null)
            Destroy(hand.gameObject);
        if (skill.castEffect != null)
            Instantiate(skill.castEffect, bone.position, transform.rotation);
        if (skill.projectile != null)
        {
            var shot =
                (Transform)Instantiate(skill.projectile, bone.position + transform.rotation * skill.projectileOffset,
                                       transform.rotation);
            bool critical = GameState.GetCriticalChance() >= Roll(0f, 100f);
            var cast = new StrikeTally(index);
            foreach (ProjectileBase projectile in shot.GetComponentsInChildren<ProjectileBase>())
            {
                projectile.JoinTally(cast);
                projectile.Init(skill.damageValue, transform, target, index, skill.hitInfo, null, critical);
            }
            GameLog.Log(string.Format(LaunchedFormat, index));
        }
        if (clip != null)
        {
            float rest = (clip.length - clip.time) / speed - 0.15f;
            if (rest > 0f)
                yield return new WaitForSeconds(rest);
            clip.layer = 0;
            animation.CrossFade(motion.idleClip.name, 0.15f, PlayMode.StopAll);
        }
        ShowWeapons(true);
        ghostsFollow = false;
        if (!IsAttacking() || !TryStartAction())
            CancelAction(false);
    }

    int TargetId()
    {
        var aimed = target != null ? target.GetComponent<ActorController>() : null;
        return aimed != null ? aimed.actorId : 0;
    }

    void ShowWeapons(bool shown)
    {
        foreach (Transform bone in new[] { weaponBone1, weaponBone2 })
        {
            if (bone == null)
                continue;
            if (bone.renderer != null)
                bone.renderer.enabled = shown;
            for (int i = 0; i < bone.childCount; i++)
                bone.GetChild(i).gameObject.SetActiveRecursively(shown);
        }
    }

    public void AcquireTarget(bool strict, float angle)
    {
        if (state == ActorState.Dead)
            return;
        int mask = 1 << 13;
        if (IsPlayMode2())
            mask |= 1 << 8;
        Transform best = null;
        float bestScore = 1000f;
        foreach (Collider found in Physics.OverlapSphere(transform.position, 15.0f, mask))
        {
            var other = found.GetComponent<ActorController>();
            if (other == null || other.state == ActorState.Dead || other.faction == faction)
                continue;
            Vector3 d = Flat(other.transform.position - transform.position);
            float dot;
            if (raceId == 1)
            {
                dot = Vector3.Dot(moveDirection, d.normalized);
                if (dot < Mathf.Cos(angle))
                    continue;
            }
            else
            {
                dot = Vector3.Dot(transform.forward, d.normalized);
            }
            float score = d.magnitude + 3f * (1f - dot);
            if (other.CompareTag(FarTargetTag))
            {
                if (strict || raceId == 1)
                    continue;
                score += 12.5f;
            }
            if (score < bestScore)
            {
                bestScore = score;
                best = other.transform;
            }
        }
        SetTarget(best);
    }

    public void QueryHitTargets(HitData hit)
    {
        hitCandidates.Clear();
        float radius = characterController != null ? characterController.radius : 0.5f;
        if (hit.shape == 1)
        {
            Vector3 centre = transform.position + transform.rotation * hit.boxOffset + Vector3.up;
            foreach (Collider found in Physics.OverlapSphere(centre, radius + hit.range, HittableLayersMask))
                hitCandidates.Add(found.transform);
            return;
        }
        WeaponTrail trail = hit.weapon == 0 ? weaponTrail1 : weaponTrail2;
        if (trail == null || trail.basePoint == null || trail.tipPoint == null)
            return;
        Vector3 origin = trail.transform.position + Vector3.up * (trail.basePoint.position.y - transform.position.y);
        Vector3 v = trail.tipPoint.position - origin;
        float length = v.magnitude;
        Vector3 dir = Flat(v).normalized;
        if (dir == Vector3.zero)
            dir = transform.forward;
        Collider[] near = Physics.OverlapSphere(origin, length + 5.0f);
        foreach (Collider c in near)
            c.isTrigger = !c.isTrigger;
        RaycastHit[] swept = Physics.SphereCastAll(origin - dir * 1.5f * radius, hit.range, dir, length + 1.5f * radius,
                                                   HittableLayersMask);
        foreach (Collider c in near)
            if (c != null)
                c.isTrigger = !c.isTrigger;
        foreach (RaycastHit found in swept)
            hitCandidates.Add(found.transform);
    }

    public HitInfo MakeHitInfo(HitInfo template)
    {
        if (!IsLocalCombat() || template == null)
            return template;
        WeaponElementEffect[] options = { GameState.GetWeaponElement1(), GameState.GetWeaponElement2(),
                                          GameState.GetWeaponElement3() };
        HitReaction[] reactions = { HitReaction.RedDamageOverTime, HitReaction.GreenDamageOverTime, HitReaction.Slow };
        for (int i = 0; i < options.Length; i++)
        {
            if (options[i] == null)
                continue;
            HitInfo status = template.Clone();
            status.reaction = reactions[i];
            float magnitude = i < 2 ? 100f * options[i].ratio : options[i].ratio;
            status.statusParams = new StatusParams { duration = 5.0f, interval = 1.0f, magnitude = magnitude };
            return status;
        }
        return template;
    }

    public void CancelAction(bool resetAnimation)
    {
        if (currentAction >= 0 && currentAction < actions.Length)
        {
            ActionData action = actions[currentAction];
            if (action.kind == 1 && resetAnimation)
            {
                StopClip(action.skillMotion != null ? action.skillMotion.clip : null);
                ShowWeapons(true);
            }
            else if (action.kind == 0)
            {
                if (!resetAnimation)
                {
                    attackCancelable = false;
                }
                else
                {
                    if (action.combo != null)
                        foreach (ComboStep step in action.combo.steps)
                            StopClip(step.clip);
                    queuedStep = comboStep = -1;
                    ghostsFollow = pinRoot = false;
                    StopTrail(weaponTrail1);
                    StopTrail(weaponTrail2);
                    ClearHitList();
                    DestroyTaggedChildren();
                }
                afterimages.Clear();
                ShowGhosts(false);
                SetTarget(null);
            }
        }
        if (state != ActorState.Dead && IsAttacking())
        {
            state = ActorState.Idle;
            if (resetAnimation)
                animation.CrossFade(motion.idleClip.name, 0f, PlayMode.StopAll);
        }
    }

    static void StopTrail(WeaponTrail trail)
    {
        if (trail == null)
            return;
        trail.SetEmit(false);
        trail.ClearTrail();
    }

    void StopClip(AnimationClip clip)
    {
        AnimationState stateOf = clip != null ? animation[clip.name] : null;
        if (stateOf == null)
            return;
        stateOf.weight = 0f;
        stateOf.layer = 0;
    }

    public void EndAction()
    {
        StopCoroutine(ComboAttackRoutine);
        holdLock = false;
        queuedStep = comboStep = -1;
        ghostsFollow = pinRoot = false;
        DestroyTaggedChildren();
        SetTarget(null);
        if (state != ActorState.Dead && IsAttacking())
        {
            state = ActorState.Idle;
            animation.CrossFade(motion.idleClip.name, 0.15f, PlayMode.StopAll);
        }
    }

    // The step effects the combo put under the character.
    void DestroyTaggedChildren()
    {
        foreach (TimedTrailEffect effect in GetComponentsInChildren<TimedTrailEffect>())
            Destroy(effect.gameObject);
    }

    void UpdateHoldLock()
    {
        if (!holdLock || currentAction < 0 || currentAction >= actions.Length)
            return;
        ActionData action = actions[currentAction];
        action.coolDownLeft = action.coolDown;
        UpdateSkillButton(action, true);
    }

    void UpdateAfterimages()
    {
        if (QualityLevel() <= 0 || afterimages.Count == 0 || string.IsNullOrEmpty(afterimageClipName))
            return;
        AnimationState clip = animation[afterimageClipName];
        float t = clip != null ? clip.time : 0f;
        foreach (AfterimageEntry entry in afterimages)
        {
            if (entry.model < 0 || entry.model >= ghostModels.Count || ghostModels[entry.model] == null)
                continue;
            GameObject ghost = ghostModels[entry.model];
            bool inWindow = t >= entry.start && t <= entry.end && (IsAttacking() || t < entry.end);
            if (!inWindow)
            {
                ghost.SetActiveRecursively(false);
                continue;
            }
            if (!ghost.active)
            {
                entry.position = transform.position;
                var root = ghostRoot as GhostRoot;
                if (root != null)
                    root.TakePose(ghost);
                ghost.SetActiveRecursively(true);
                TellFirstAfterimage(ghost);
            }
            float alpha = t < entry.peak ? 0.7f * (t - entry.start) / Mathf.Max(entry.peak - entry.start, 1e-4f)
                                         : 0.7f * (entry.end - t) / Mathf.Max(entry.end - entry.peak, 1e-4f);
            if (ghost.renderer != null)
                ghost.renderer.material.SetFloat(GhostFadeProperty, alpha);
            if (ghostsFollow)
                ghost.transform.position = entry.position;
        }
    }

    public const string AfterimageFormat = "{0}'s after-image {1} shows in the step of '{2}'";

    // Once a character: the after-images draw at all but the lowest quality.
    void TellFirstAfterimage(GameObject ghost)
    {
        if (afterimageTold)
            return;
        afterimageTold = true;
        GameLog.Log(string.Format(AfterimageFormat, name, ghost.name, afterimageClipName));
    }

    void SendAttack(int targetId, int step)
    {
        if (IsLocalCombat() || NetManager.Instance == null)
            return;
        Vector3 direction = attackDirection == Vector3.zero ? transform.forward : attackDirection;
        float yaw = Quaternion.LookRotation(direction).eulerAngles.y;
        Transform aimed = target;
        NetManager.Instance.SendAction(transform.position, yaw, currentAction, (uint)step, (uint)targetId,
                                       aimed != null ? aimed.position : transform.position);
    }

    void SendAttackEnd()
    {
        if (IsLocalCombat() || NetManager.Instance == null)
            return;
        NetManager.Instance.SendPosition((uint)actorId, transform.position, transform.rotation);
    }
}
