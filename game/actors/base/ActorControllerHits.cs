using System.Collections;
using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;

// The monster behaviour, as the registry tells a monster's object by it.
public interface IMobAI
{
}

// A monster or a breakable object: whether it has the attack the server names, and that attack's
// hit description, null for an attack without one (a shot).
public interface IServerHitSource
{
    bool ServerHitTemplate(int actionIndex, int hitIndex, out HitInfo template);
}

// Every hit an actor takes: the hit-point bookkeeping with its damage number, the local and the
// server hit paths, the choice of a hit reaction, the status effects, the flinch, the flash, the
// blink and the pushes away from a blow.
public partial class ActorController
{
    const string CriticalShake = "CriticalHit";
    protected const string ShowHitEffectsRoutine = "ShowHitEffects";
    protected const string FlashDamageRoutine = "FlashDamage";
    protected const string RedDotRoutine = "RedDamageOverTime";
    public const string DamageOverTimeFormat = "Actor {0} takes {1} damage over time every {2} s";
    protected const string GreenDotRoutine = "GreenDamageOverTime";
    const float TickSlack = 0.001f;
    protected const string RunPushesRoutine = "RunPushes";
    const int FlinchLayer = 10;

    public virtual void ApplyHpChange(Component source, int delta, bool critical, int serverHp)
    {
        // A blow or a tick that lands on an actor as it falls changes nothing, and is no fault.
        if (hp < 0.01f)
            return;
        // A server's int.MinValue has no negation: it is taken as the largest damage there is.
        if (delta == int.MinValue)
            delta = -int.MaxValue;
        int dealt = Mathf.Min((int)hp, -delta);
        if (serverHp < 0)
            hp = Mathf.Max(0f, hp + delta);
        else
            hp = serverHp;
        if (delta > 0 || hud == null)
            return;
        bool show = true;
        PlayerCharacterController attackingPlayer = null;
        if (source != null)
        {
            if (source.GetComponent<RemoteCharacterController>() != null)
                show = IsPlayMode2();
            attackingPlayer = source.GetComponent<PlayerCharacterController>();
        }
        var self = GetComponent<PlayerCharacterController>();
        bool mark = self != null && self.holdLock;
        if (attackingPlayer != null)
            attackingPlayer.runRecord.damageDealt += dealt;
        if (show)
            hud.ShowDamageNumber(transform, -delta, damageTextColor, critical, mark, false);
    }

    public virtual bool ReceiveHit(Transform source, int tag1, int tag2, int tag3, int damage, HitInfo hit, bool flag,
                                   bool critical, Vector3 hitPoint, float yaw)
    {
        if (state == ActorState.Dead || invulnerable)
            return false;
        lastAttacker = source;
        if (source != null && source.GetComponent<RemoteCharacterController>() != null)
            return true;
        if (hit != null)
        {
            hitEffectIndexA = Mathf.Min(hit.effectIndexA, hitEffects.Length - 1);
            hitEffectIndexB = Mathf.Min(hit.effectIndexB, hitEffects.Length - 1);
        }
        if (critical && !(this is RemoteCharacterController) && cameraFollow != null)
            cameraFollow.Shake(CriticalShake, 0.45f);
        if (IsLocalCombat())
        {
            if (hit != null && hit.reaction != HitReaction.None && hit.statusParams.duration < 0.01f)
                GameLog.LogWarning("A " + hit.reaction + " hit without a status duration from " +
                                   (source != null ? source.name : "nobody") + ", action " + tag1);
            ModifyIncomingDamage(source, ref damage, ref critical, hit);
            ApplyHpChange(source, -damage, critical, -1);
        }
        return true;
    }

    public virtual bool ReceiveServerHit(Component attacker, Vector3 sourcePosition, int actionIndex, int comboIndex,
                                         int hitIndex, MobState record)
    {
        Vector3 targetPos = NetManager.ToWorldPosition(record.HitPos);
        if (invulnerable)
            return false;
        lastAttacker = attacker != null ? attacker.transform : null;
        HitInfo template = null;
        var attackerActor = attacker != null ? attacker.GetComponent<ActorController>() : null;
        if (IsPlayMode2() && attackerActor != null && attackerActor.hasActionData)
        {
            if (!ServerActionHit(attackerActor, actionIndex, comboIndex, hitIndex, out template))
                return false;
            if (record.EffectKind > (uint)HitReaction.GreenDamageOverTime)
            {
                GameLog.LogWarning("Server hit with an unknown status reaction dropped: " + record.EffectKind);
            }
            else if (record.EffectKind != 0)
            {
                if (template != null)
                    currentHit.CopyFrom(template);
                currentHit.reaction = (HitReaction)record.EffectKind;
                currentHit.statusParams.interval = record.EffectParam2 / 10f;
                currentHit.statusParams.duration = record.EffectParam1 / 10f + 1f;
                currentHit.statusEnabled = true;
                currentHit.statusParams.magnitude =
                    currentHit.reaction == HitReaction.Slow ? record.EffectParam3 / 100f : record.EffectParam3;
                PlayHitReaction(attacker, currentHit);
            }
        }
        // An attack the monster does not have is refused; one without a melee hit (a shot) still
        // strikes: the server has counted the damage and the fall, so only the look is missing.
        var source = InterfaceLookup.Find<IServerHitSource>(attacker);
        if (source != null && !source.ServerHitTemplate(actionIndex, hitIndex, out template))
        {
            GameLog.LogError("Server hit names no attack of its monster: " + actionIndex);
            return false;
        }
        if (state == ActorState.Dead)
        {
            GameLog.LogError("Server hit for a dead actor: " + actorId + " " + name);
            return false;
        }
        ApplyHpChange(attacker, record.Damage, record.DamageFlag, -1);
        if (record.Killed)
        {
            OnKilled(attacker, sourcePosition);
        }
        else if (template != null)
        {
            if (!(record.Field7 && record.Field8))
            {
                currentHit.CopyFrom(template);
                if (!record.Field7)
                {
                    currentHit.knockback = 0f;
                    currentHit.knockdown = 0f;
                }
                if (!record.Field8)
                {
                    currentHit.flinch = false;
                    currentHit.forceFlinch = false;
                }
                template = currentHit;
            }
            float yaw = Quaternion.LookRotation(targetPos - sourcePosition).eulerAngles.y;
            PlayHitEffect(attacker, actionIndex, template, yaw, false);
        }
        hp = record.RemainHp;
        return true;
    }

    // The hit of a character's action that the server names; false when the indices name none.
    static bool ServerActionHit(ActorController attacker, int actionIndex, int comboIndex, int hitIndex,
                                out HitInfo template)
    {
        template = null;
        ActionData action =
            ActionDataManager.Instance.GetAction((TolvarRaceContext.eRaceID)attacker.raceId, actionIndex);
        if (action == null)
        {
            GameLog.LogError("Server hit names no action: " + actionIndex);
            return false;
        }
        if (action.kind == 0)
        {
            ComboStep[] steps = action.combo != null ? action.combo.steps : null;
            if (steps == null || comboIndex < 0 || comboIndex >= steps.Length)
            {
                GameLog.LogError("Server hit names no combo step: " + actionIndex + " " + comboIndex + " " + hitIndex);
                return false;
            }
            HitData[] hits = steps[comboIndex].hits;
            if (hits == null || hitIndex < 0 || hitIndex >= hits.Length)
            {
                GameLog.LogError("Server hit names no hit of its step: " + hitIndex);
                return false;
            }
            template = hits[hitIndex].hitInfo;
            return true;
        }
        template = action.skillMotion != null ? action.skillMotion.hitInfo : null;
        return true;
    }

    public virtual void DecideHitReaction(Component attacker, int actionIndex, HitInfo hit, ref bool flinch,
                                          ref bool knock)
    {
        if (IsPlayMode2())
        {
            if (IsAttacking())
            {
                flinch = knock = false;
            }
            else
            {
                flinch = hit.flinch;
                knock = hit.knockback > 0.01f;
            }
            if (hit.forceFlinch)
                flinch = true;
            return;
        }
        var other = attacker != null ? attacker.GetComponent<ActorController>() : null;
        if (other == null)
        {
            flinch = hit.flinch;
            knock = hit.knockback > 0f && hit.knockdown > 0f;
            return;
        }
        HitPower mine = GetHitPower(-1);
        HitPower theirs = other.GetHitPower(actionIndex);
        if (theirs.flinch >= mine.flinch)
            flinch = hit.flinch;
        if (theirs.knockdown >= mine.knockdown)
            knock = hit.knockdown > 0.01f;
    }

    public virtual bool PlayHitReaction(Component attacker, HitInfo hit)
    {
        if (hit == null || hit.reaction == HitReaction.None || !hit.statusEnabled)
            return true;
        switch (hit.reaction)
        {
        case HitReaction.Slow: ApplySlow(hit); return true;
        case HitReaction.RedDamageOverTime:
            StopCoroutine(RedDotRoutine);
            StartCoroutine(RedDotRoutine);
            return true;
        case HitReaction.GreenDamageOverTime:
            StopCoroutine(GreenDotRoutine);
            StartCoroutine(GreenDotRoutine);
            return true;
        default: GameLog.LogWarning("Unknown status reaction of " + hit); return false;
        }
    }

    public virtual void ApplySlow(HitInfo hit)
    {
        SetAnimSpeedScale(hit.statusParams.magnitude);
        if (slowTimer > 0f)
            slowTimer = hit.statusParams.duration;
        else
            StartCoroutine(SlowEffect(hit));
    }

    public virtual void OnKilled(Component attacker, Vector3 hitPoint)
    {
        hp = 0f;
        flinching = false;
        animSpeedScale = 1f;
        moveSpeedScale = 1f;
        slowTimer = 0f;
        SetOccludedLook(false);
    }

    public virtual void ModifyIncomingDamage(Component attacker, ref int damage, ref bool critical, HitInfo hit) {}

    public virtual int ComputeOutgoingDamage(int percent) { return percent; }

    public virtual void PlayHitEffect(Component attacker, int skillId, HitInfo hit, float hitYaw, bool flag) {}

    public virtual bool TakeHit(Transform source, int damage, HitInfo hit) { return !invulnerable; }

    public void SetAnimSpeedScale(float scale)
    {
        if (IsPlayMode2() && scale < 0.7f)
            scale = 0.7f;
        animSpeedScale = scale;
    }

    public void ResetAnimSpeedScale()
    {
        animSpeedScale = 1f;
        if (state == ActorState.Run && animation != null && motion.runClip != null)
        {
            AnimationState run = animation[motion.runClip.name];
            if (run != null)
                run.speed = motion.runAnimSpeed;
        }
    }

    public void StopStatusEffects()
    {
        StopCoroutine(RedDotRoutine);
        StopCoroutine(GreenDotRoutine);
        slowTimer = 0f;
    }

    // The hit animation; a light one plays on the upper body only.
    public IEnumerator PlayFlinch(bool heavy)
    {
        if (flinching || (IsAttacking() && !heavy) || animation == null)
            yield break;
        AnimationClip clip = heavy ? motion.heavyHitClip : motion.lightHitClip;
        AnimationState flinch = clip != null ? animation[clip.name] : null;
        if (flinch == null)
            yield break;
        flinching = true;
        flinch.layer = FlinchLayer;
        flinch.time = 0f;
        if (!heavy && motion.upperBody != null)
            flinch.AddMixingTransform(motion.upperBody, true);
        animation.CrossFade(clip.name, heavy ? 0.03f : 0.1f);
        yield return new WaitForSeconds(flinch.length / 2f);
        flinching = false;
        yield return new WaitForSeconds(flinch.length / 2f);
    }

    IEnumerator ShowHitEffects()
    {
        if (hitEffects == null || hitEffects.Length == 0 || hitEffectIndexA == -1)
            yield break;
        Transform a = hitEffectIndexA >= 0 ? hitEffects[hitEffectIndexA] : null;
        bool secondDiffers = hitEffectIndexB != hitEffectIndexA && hitEffectIndexB >= 0;
        Transform b = secondDiffers ? hitEffects[hitEffectIndexB] : null;
        if (a == null && b == null)
            yield break;
        float wait = 0.1f;
        if (a != null)
        {
            a.gameObject.SetActiveRecursively(true);
            GetEffectDuration(a.gameObject, ref wait);
        }
        if (b != null)
        {
            b.gameObject.SetActiveRecursively(true);
            GetEffectDuration(b.gameObject, ref wait);
        }
        yield return new WaitForSeconds(wait);
        if (a != null)
            a.gameObject.SetActiveRecursively(false);
        if (b != null)
            b.gameObject.SetActiveRecursively(false);
    }

    IEnumerator FlashDamage(HitInfo hit)
    {
        float duration = flashDuration;
        Color colour = flashColor;
        if (hit != null)
        {
            if (hit.reaction != HitReaction.None)
                yield break;
            if (hit.flashDuration > 0.01f)
            {
                duration = hit.flashDuration;
                colour = hit.flashColor;
            }
        }
        if (duration < 0.01f || statusTintActive)
            yield break;
        Color bright = colour * flashIntensity;
        TintRenderers(bright);
        yield return new WaitForSeconds(duration);
        float half = duration / 2f;
        for (float t = 0f; t < half; t += Time.deltaTime)
        {
            for (int i = 0; i < MaxCachedRenderers; i++)
                if (cachedRenderers[i] != null && cachedRenderers[i].renderer != null)
                    cachedRenderers[i].renderer.material.color =
                        Color.Lerp(bright, occludedLookOn ? occludedColor : cachedColors[i], t / half);
            yield return null;
        }
        RestoreRendererColors();
    }

    IEnumerator RedDamageOverTime() { return DamageOverTime(redDotMarker, RedDotColor); }

    IEnumerator GreenDamageOverTime() { return DamageOverTime(greenDotMarker, GreenDotColor); }

    // The first tick follows the first interval-long wait.
    IEnumerator DamageOverTime(Transform marker, Color tint)
    {
        int tick = dotStatus.tickDamage;
        StatusParams status = dotStatus.template.statusParams.Clone();
        var tickHit = new HitInfo {
            effectIndexA = 0,      effectIndexB = 1,      reaction = dotStatus.template.reaction,
            statusParams = status, statusEnabled = false,
        };
        statusTintActive = true;
        // Told as it is set: an actor that falls, or is burned again, before the first tick never sees one.
        GameLog.Log(string.Format(DamageOverTimeFormat, actorId, tick, status.interval));
        yield return new WaitForSeconds(status.interval);
        PlaceStatusMarker(marker);
        if (marker != null)
            marker.gameObject.SetActiveRecursively(true);
        float elapsed = 0f;
        // The game clock's rounding leaves the measured intervals a hair short of their sum: without
        // the slack a burn of five intervals ticked a sixth time late in a long game.
        while (elapsed < status.duration - TickSlack)
        {
            TintRenderers(tint);
            if (IsLocalCombat())
                ReceiveHit(null, 0, 0, 0, tick, tickHit, false, false, transform.position, 0f);
            float noted = Time.time;
            yield return new WaitForSeconds(status.interval / 2f);
            PutCachedColoursBack();
            yield return new WaitForSeconds(status.interval / 2f);
            elapsed += Time.time - noted;
        }
        if (marker != null)
            marker.gameObject.SetActiveRecursively(false);
        statusTintActive = false;
        dotStatus.attacker = null;
    }

    IEnumerator SlowEffect(HitInfo hit)
    {
        PlaceStatusMarker(slowMarker);
        if (slowMarker != null)
            slowMarker.gameObject.SetActiveRecursively(true);
        statusTintActive = true;
        TintRenderers(SlowColor);
        slowTimer = hit.statusParams.duration;
        while (slowTimer >= 0f)
        {
            slowTimer -= Time.deltaTime;
            yield return null;
        }
        if (slowMarker != null)
            slowMarker.gameObject.SetActiveRecursively(false);
        statusTintActive = false;
        PutCachedColoursBack();
        ResetAnimSpeedScale();
    }

    public IEnumerator BlinkInvulnerable(float duration)
    {
        invulnerable = true;
        bool on = true;
        for (float t = 0f; t < duration; t += 0.1f)
        {
            if (on)
                TintRenderers(Color.white * flashIntensity);
            else
                PutCachedColoursBack();
            yield return new WaitForSeconds(0.1f);
            on = !on;
        }
        RestoreRendererColors();
        invulnerable = false;
    }

    // Only one runs at a time; pushes that arrive meanwhile restart it when it ends.
    IEnumerator RunPushes(int tag)
    {
        if (knockbackActive)
            yield break;
        knockbackActive = true;
        float syncTimer = 0f;
        bool pushedByMe = false;
        bool blocked = false;
        int localId = CharacterRegistry.Instance.GetLocalId();
        var player = this as PlayerCharacterController;
        var finished = new List<object>();
        while (true)
        {
            float dt = Time.deltaTime;
            Vector3 goal = transform.position;
            finished.Clear();
            foreach (DictionaryEntry entry in pushes)
            {
                var push = (PushMotion)entry.Value;
                if (push.ownerId == localId)
                    pushedByMe = true;
                if (push.elapsed < push.duration)
                {
                    float a = EaseMath.EaseOutQuad(0f, 1f, push.elapsed / push.duration);
                    push.elapsed += dt;
                    float b = EaseMath.EaseOutQuad(0f, 1f, Mathf.Min(1f, push.elapsed / push.duration));
                    goal += Quaternion.Euler(0f, push.yaw, 0f) * (push.offset * (b - a));
                    if (player != null)
                    {
                        syncTimer += dt;
                        player.ReportPositionTick(ref syncTimer, false);
                    }
                }
                else
                {
                    finished.Add(entry.Key);
                    if (player != null && syncTimer > 0.01f)
                        player.ReportPositionTick(ref syncTimer, true);
                }
            }
            foreach (object key in finished)
                pushes.Remove(key);
            Vector3 position = transform.position;
            Vector3 delta = goal - position;
            float reach = delta.magnitude + (collider != null ? collider.bounds.extents.z : 0f);
            if (delta.sqrMagnitude > 0f && PushBlocked(position, delta, reach))
            {
                blocked = true;
                break;
            }
            savedPosition = position;
            transform.position = goal;
            RaycastHit ground;
            if (IsGrounded(out ground))
            {
                groundedPosition = new Vector3(goal.x, ground.point.y, goal.z);
                transform.position = groundedPosition;
            }
            if (pushes.Count == 0)
                break;
            yield return null;
        }
        pushes.Clear();
        if (pushedByMe && blocked && !IsLocalCombat() && NetManager.Instance != null)
            NetManager.Instance.SendTurn((uint)actorId, transform.position, transform.rotation);
        RememberPosition();
        knockbackActive = false;
        if (pushes.Count > 0)
            StartCoroutine(RunPushesRoutine, tag);
    }

    bool PushBlocked(Vector3 position, Vector3 delta, float reach)
    {
        int mask = ObstacleMasks[0] | ObstacleMasks[1] | ObstacleMasks[2];
        if (hasActionData)
            mask |= ObstacleMasks[3];
        RaycastHit hit;
        return Physics.Raycast(position + Vector3.up * 0.1f, delta, out hit, reach, mask);
    }

    // Adds a push under the key unless one is there, and runs the pushes.
    protected void AddPush(int key, PushMotion push)
    {
        if (!pushes.ContainsKey(key))
            pushes[key] = push;
        if (!knockbackActive)
            StartCoroutine(RunPushesRoutine, key);
    }
}
