using System.Collections;
using VarurIzorov;
using Random = VarurIzorov.Random;

// The defending half of the player's character and its side of the damage arithmetic: the damage
// it deals, evasion and defence against what it takes when the device computes combat, the slow
// resistance, the hit reactions and the hits reported to the server.
public partial class PlayerCharacterController
{
    const string HitReactionRoutineName = "HitReactionRoutine";
    const string HitFeedbackRoutine = "HitFeedback";
    const string StrongHitShake = "StrongHit";
    public const string ImpactSoundFormat = "The blow of {0} sounds {1}";
    static readonly Color ResistedColour = Color.magenta;
    // The first blow's sound is told, once a character.
    bool impactSoundTold;

    public override int ComputeOutgoingDamage(int percent)
    {
        if (percent < 0)
            return 0;
        float damage = GameState.GetBaseAttack() + GameState.GetRandomWeaponAttack() * percent / 100f;
        return (int)(damage + 0.5f);
    }

    // The chance rolls of the damage rules; tests fix them.
    public static System.Func<float, float, float> Roll = Random.Range;

    // The monster's accuracy, which lowers the dodge chance; monsters answer it.
    public static System.Func<Component, float> AccuracyOf;

    public override void ModifyIncomingDamage(Component attacker, ref int damage, ref bool critical, HitInfo hit)
    {
        if (!IsLocalCombat())
            return;
        if (IsAttacking() && currentAction >= 0 && currentAction < actions.Length && actions[currentAction].superArmor)
        {
            damage = 0;
            critical = false;
            return;
        }
        float penalty = attacker != null && AccuracyOf != null ? AccuracyOf(attacker) : 0f;
        float chance = Mathf.Max(0f, GameState.GetDodgeChance() - penalty);
        if (chance >= Roll(0.0f, 100.0f))
        {
            damage = 0;
            critical = false;
        }
        else
        {
            damage = Defended(damage, hit, GameState.GetEffectiveDefense());
        }
        if (damage < 0)
            damage = 0;
        if (critical)
            damage *= 2;
    }

    // The damage left after a defence of d.
    public static int Defended(int damage, HitInfo hit, float d)
    {
        if (hit != null && hit.reaction != HitReaction.None && !hit.statusEnabled)
        {
            switch (hit.reaction)
            {
            case HitReaction.RedDamageOverTime:
                return (int)(damage * 100f / (100f + GameState.GetElementResist1() + d / 2f));
            case HitReaction.GreenDamageOverTime:
                return (int)(damage * 100f / (100f + GameState.GetElementResist2() + d / 2f));
            default: return damage;
            }
        }
        return (int)(damage * 100f / (100f + 2f * d) + 0.5f);
    }

    public override void ApplySlow(HitInfo hit)
    {
        float resist = 1f - 500f / (500f + GameState.GetElementResist3() + GameState.GetEffectiveDefense() / 5f);
        if (resist >= Roll(0.0f, 1.0f))
        {
            if (hud != null)
                hud.ShowDamageNumber(transform, 0, ResistedColour, false, false, true);
            return;
        }
        base.ApplySlow(hit);
    }

    public override void DecideHitReaction(Component attacker, int actionIndex, HitInfo hit, ref bool flinch,
                                           ref bool knock)
    {
        if (!IsPlayMode2() && IsAttacking() && currentAction > 0)
        {
            flinch = knock = false;
            return;
        }
        base.DecideHitReaction(attacker, actionIndex, hit, ref flinch, ref knock);
    }

    public override bool ReceiveHit(Transform source, int tag1, int tag2, int tag3, int damage, HitInfo hit,
                                    bool report, bool critical, Vector3 hitPoint, float yaw)
    {
        if (!base.ReceiveHit(source, tag1, tag2, tag3, damage, hit, report, critical, hitPoint, yaw))
            return false;
        var sourceActor = source != null ? source.GetComponent<ActorController>() : null;
        if (!IsPlayMode2() && !IsLocalCombat() && report && sourceActor != null)
            ReportHit(sourceActor, tag1, tag2, tag3, yaw, critical);
        if (hit != null)
        {
            hitEffectIndexA = hit.effectIndexA != -1 ? -1 : (hitEffects.Length > 0 ? 0 : -1);
            hitEffectIndexB = hit.effectIndexB != -1 ? -1 : (hitEffects.Length > 0 ? 0 : -1);
        }
        RefreshHpGauge();
        if (!IsPlayMode2())
            PlayHitEffect(source, tag1, hit, yaw, false);
        return true;
    }

    public override bool TakeHit(Transform source, int damage, HitInfo hit)
    {
        Vector3 from = source != null ? source.position : transform.position;
        Vector3 away = Flat(transform.position - from);
        float yaw = away != Vector3.zero ? Quaternion.LookRotation(away).eulerAngles.y : transform.eulerAngles.y;
        if (!base.ReceiveHit(source, 0, 0, 0, damage, hit, false, false, from, yaw))
            return false;
        if (!IsLocalCombat())
            ReportHit(source != null ? source.GetComponent<ActorController>() : null, 0, 0, 0, yaw, false);
        PlayHitEffect(source, -1, hit, yaw, false);
        return true;
    }

    void ReportHit(ActorController attacker, int tag1, int tag2, int tag3, float yaw, bool critical)
    {
        NetManager net = NetManager.Instance;
        if (net == null)
            return;
        var target = new NetManager.HitTargetArgs { ActorId = (uint)actorId, Position = transform.position, Value = yaw,
                                                    Flag = critical };
        net.SendHit(attacker != null ? (uint)attacker.actorId : 0,
                    attacker != null ? attacker.transform.position : transform.position, target, (uint)tag1, (uint)tag2,
                    (uint)tag3);
    }

    public override void PlayHitEffect(Component attacker, int skillId, HitInfo hit, float hitYaw, bool flag)
    {
        if (hit == null)
            hit = new HitInfo();
        Vector3 hitPoint = attacker != null ? attacker.transform.position : transform.position;
        bool flinch = false, knock = false, superArmor = false;
        var attackerActor = attacker != null ? attacker.GetComponent<ActorController>() : null;
        if (!IsPlayMode2())
        {
            DecideHitReaction(attacker, skillId, hit, ref flinch, ref knock);
            if (IsAttacking() && currentAction >= 0 && currentAction < actions.Length)
                superArmor = actions[currentAction].superArmor;
        }
        else
        {
            flinch = hit.flinch;
            knock = hit.knockback > 0.01f;
            if (IsAttacking() && currentAction > 0)
                flinch = false;
            if (attackerActor != null && attackerActor.raceId == 1 && skillId == 1)
                flinch = false;
        }
        if (!superArmor && hit.value4 <= 0.01f)
        {
            StopCoroutine(FlashDamageRoutine);
            StartCoroutine(FlashDamageRoutine, hit);
            if (attacker != null)
            {
                StopCoroutine(HitFeedbackRoutine);
                StartCoroutine(HitFeedbackRoutine, StrongAttacker != null && StrongAttacker(attacker));
                PlayImpactSound(attacker);
            }
            StartCoroutine(ShowHitEffectsRoutine);
        }
        if (hp <= 0f)
        {
            OnKilled(attacker, hitPoint);
            return;
        }
        if (!superArmor)
            StartHitReaction(flinch, attacker != null ? attacker.transform : null, hit);
        if (state != ActorState.HitHeavy && knock && attackerActor != null)
        {
            var push = new PushMotion();
            push.Init(attackerActor.actorId, hitYaw, hit.knockback, hit.knockdown, transform);
            AddPush(attackerActor.actorId, push);
        }
        if (hp <= lowHpThreshold && playerHud != null && playerHud.HasLowHpOverlay && !playerHud.LowHpOverlayActive)
        {
            playerHud.SetLowHpOverlay(true, 1f);
            lowHpBlinkTimer = 0f;
        }
        if (hit.reaction != HitReaction.None && !superArmor && hit.statusEnabled)
            PlayHitReaction(attacker, hit);
    }

    // A monster with a name marker strikes hard; monsters answer it.
    public static System.Func<Component, bool> StrongAttacker;

    // The sounds of the blows of the attack an attacker is making; monsters answer it.
    public static System.Func<Component, AudioClip[]> ImpactSoundsOf;

    void PlayImpactSound(Component attacker)
    {
        AudioClip[] sounds = ImpactSoundsOf != null ? ImpactSoundsOf(attacker) : null;
        if (sounds == null || sounds.Length == 0)
            return;
        AudioClip sound = sounds[Random.Range(0, sounds.Length)];
        if (sound == null)
            return;
        SoundObjectManager.Instance.PlayClip(sound, transform.position, 1.0f, Random.Range(0.98f, 1.02f));
        if (impactSoundTold)
            return;
        impactSoundTold = true;
        GameLog.Log(string.Format(ImpactSoundFormat, attacker.name, sound.name));
    }

    void StartHitReaction(bool flinch, Transform attacker, HitInfo hit)
    {
        if (flinch && state != ActorState.HitHeavy)
        {
            if (IsAttacking())
            {
                StopCoroutine(ComboAttackRoutine);
                StopCoroutine(SkillAttackRoutine);
                CancelAction(true);
            }
            StopCoroutine(HitReactionRoutineName);
            EndHitReaction();
            hitReactionArgs.attacker = attacker;
            hitReactionArgs.hit = hit;
            StartCoroutine(HitReactionRoutineName);
        }
        else if (!flinch && attacker != null)
        {
            StartCoroutine(PlayFlinch(false));
        }
    }

    IEnumerator HitReactionRoutine()
    {
        Transform attacker = hitReactionArgs.attacker;
        HitInfo hit = hitReactionArgs.hit;
        bool heavy = hit != null && hit.forceFlinch;
        AnimationClip weightClip = heavy ? motion.heavyFlinchClip : motion.lightHitClip;
        if (weightClip == null)
            yield break;
        bool alt = holdLock;
        holdLock = false;
        ghostsFollow = heavy;
        hitReactionTime = Time.time;
        if (heavy)
        {
            if (knockdownEffectPrefab != null && knockdownEffectBone != null)
            {
                var effect = (Transform)Instantiate(knockdownEffectPrefab, knockdownEffectBone.position,
                                                    knockdownEffectPrefab.rotation);
                effect.parent = knockdownEffectBone;
            }
            if (attacker != null)
            {
                Vector3 towards = Flat(attacker.position - transform.position);
                if (towards != Vector3.zero)
                    transform.rotation = Quaternion.LookRotation(towards);
            }
        }
        state = heavy ? ActorState.HitHeavy : ActorState.HitLight;
        AnimationClip clip = alt && motion.altHitClip != null ? motion.altHitClip : weightClip;
        AnimationState reaction = animation[clip.name];
        if (reaction == null)
        {
            state = ActorState.Idle;
            yield break;
        }
        motion.rootAnchor = transform.position;
        reaction.layer = 1;
        reaction.time = 0f;
        float own = alt ? motion.altHitSpeed : heavy ? motion.heavyFlinchSpeed : motion.lightFlinchSpeed;
        float speed = animSpeedScale * (own == 0f ? 1.0f : own);
        if (speed <= 0f)
            speed = 1f;
        reaction.speed = speed;
        float fadeOut = 0.2f / speed;
        animation.CrossFade(clip.name, 0.1f, PlayMode.StopAll);
        float duration = clip.length / speed - fadeOut;
        if (!IsLocalCombat())
        {
            StopCoroutine(ReportPositionRoutine);
            StartCoroutine(ReportPositionRoutine, duration);
        }
        if (duration > 0f)
            yield return new WaitForSeconds(duration);
        ghostsFollow = false;
        pinRoot = heavy;
        AnimationState idle = animation[motion.idleClip.name];
        if (idle != null)
            idle.time = 0f;
        reaction.layer = 0;
        animation.CrossFade(motion.idleClip.name, fadeOut, PlayMode.StopAll);
        yield return new WaitForSeconds(fadeOut);
        pinRoot = false;
        state = ActorState.Idle;
        SendActorPosition();
    }

    void EndHitReaction()
    {
        ghostsFollow = false;
        if (state == ActorState.Idle)
            return;
        foreach (AnimationClip clip in new[] { motion.heavyFlinchClip, motion.lightHitClip })
        {
            AnimationState reaction = clip != null ? animation[clip.name] : null;
            if (reaction == null)
                continue;
            reaction.layer = 0;
            reaction.weight = 0f;
        }
        if (state != ActorState.Dead)
            state = ActorState.Idle;
        animation.CrossFade(motion.idleClip.name, 0f, PlayMode.StopAll);
    }

    IEnumerator HitFeedback(bool strong)
    {
        if (strong && cameraFollow != null)
            cameraFollow.Shake(StrongHitShake, 0.45f);
        if (playerHud == null || !playerHud.HasLowHpOverlay || hp <= lowHpThreshold)
            yield break;
        playerHud.SetLowHpOverlay(true, 1f);
        lowHpBlinkTimer = 0f;
        while (lowHpBlinkTimer < 0.5f)
        {
            BlinkOverlay(0.5f, 0.8f);
            yield return null;
        }
        if (hp > lowHpThreshold)
            playerHud.SetLowHpOverlay(false, 1f);
    }
}
