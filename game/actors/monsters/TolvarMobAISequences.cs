using System.Collections;
using VarurIzorov;
using Object = VarurIzorov.Object;

// A monster's timed actions, each a coroutine started and stopped by its name: spawning, idling,
// the start of a chase, an attack, the step-aside, summoning, a flinch and the death.
public partial class TolvarMobAIController
{
    const string FadeProperty = "_Fade";

    IEnumerator SpawnSequence()
    {
        AIState = MobAIState.Spawning;
        state = ActorState.Idle;
        currentSpeed = 0f;
        SetSpawnEffect(true);
        AnimationState clip = StateOf(motion.spawnClip);
        if (clip != null)
        {
            float speed = motion.spawnAnimSpeed != 0f ? motion.spawnAnimSpeed : 1f;
            clip.time = 0f;
            clip.speed = speed;
            SetRenderersVisible(false);
            CrossFade(motion.spawnClip, 0.1f, PlayMode.StopAll);
            yield return new WaitForSeconds(0.1f);
            SetRenderersVisible(true);
            yield return new WaitForSeconds((clip.length - 0.1f) / speed);
            EnableAfterSpawn();
        }
        SetSpawnEffect(false);
        StartCoroutine(IdleLoopRoutine);
    }

    IEnumerator IdleLoop()
    {
        AIState = MobAIState.Idle;
        state = ActorState.Idle;
        currentSpeed = 0f;
        ghostsFollow = false;
        pinRoot = false;
        while (AIState == MobAIState.Idle)
        {
            CrossFade(motion.idleClip, 0.1f, PlayMode.StopSameLayer);
            float length = ClipLength(motion.idleClip);
            if (length > 0.01f)
                yield return new WaitForSeconds(length);
            else
                yield return null;
        }
    }

    IEnumerator BeginChase()
    {
        if (motion.spawnClip != null)
        {
            StopCoroutine(SpawnSequenceRoutine);
            EnableAfterSpawn();
        }
        StopCoroutine(IdleLoopRoutine);
        StopAttack();
        AIState = MobAIState.Chase;
        state = ActorState.Run;
        if (moveDir.sqrMagnitude < attackRange * attackRange)
        {
            moving = false;
            CrossFade(motion.idleClip, 0.1f, PlayMode.StopSameLayer);
            yield return new WaitForSeconds(0.3f);
            yield break;
        }
        moving = true;
        AnimationState run = StateOf(motion.runClip);
        if (run == null)
            yield break;
        run.speed = motion.runAnimSpeed * animSpeedScale;
        run.time = 0f;
        CrossFade(motion.runClip, 0.2f, PlayMode.StopAll);
        if (run.speed > 0.01f)
            yield return new WaitForSeconds(run.length / run.speed);
    }

    IEnumerator AttackSequence(MobAttack entry)
    {
        float windup = attackWindup;
        if (!IsLocalCombat())
        {
            while (true)
            {
                yield return null;
                if (chaseTarget != null &&
                    Flat(chaseTarget.position - transform.position).sqrMagnitude < attackRange * attackRange)
                    break;
                windup -= Time.deltaTime;
                if (windup <= 0.01f)
                    break;
            }
        }
        StopCoroutine(BeginChaseRoutine);
        currentSpeed = 0f;
        AIState = MobAIState.Attack;
        currentAttack = entry;
        int attackIndex = IndexOfAttack(entry);
        state = entry.kind == MobAttackKind.Melee ? ActorState.Attack : ActorState.AttackSpecial;
        HoldAttackCount(entry);

        float fade = Mathf.Min(windup, 0.15f);
        CrossFade(motion.idleClip, fade, PlayMode.StopAll);
        yield return Wait(fade);
        if (windup - 0.15f > 0.01f)
            yield return new WaitForSeconds(windup - 0.15f);

        ghostsFollow = entry.rootMotion;
        turnDuringAttack = entry.trackTarget;
        if (entry.telegraphDelay > 0.01f)
        {
            if (effectComponent != null)
                effectComponent.OnAttackWindup(chaseTarget, entry);
            yield return new WaitForSeconds(entry.telegraphDelay);
        }
        if (chaseTarget != null)
        {
            moveDir = Flat(chaseTarget.position - transform.position);
            if (moveDir.sqrMagnitude > 0.01f)
            {
                float most = turnDuringAttack ? motion.turnSpeed * Time.deltaTime : 45f;
                transform.rotation =
                    Quaternion.RotateTowards(transform.rotation, Quaternion.LookRotation(moveDir), most);
            }
        }
        AnimationState clip = StateOf(entry.clip);
        float speed = entry.animSpeed > 0.0001f ? entry.animSpeed : 1f;
        if (clip != null)
        {
            clip.layer = 1;
            clip.speed = speed;
            clip.time = 0f;
            CrossFade(entry.clip, 0.15f, PlayMode.StopSameLayer);
        }
        GameObject effect = MakeAttackEffect(entry);
        if (effectComponent != null)
            effectComponent.OnAttackStart(chaseTarget, entry);

        if (entry.kind == MobAttackKind.Melee)
        {
            foreach (MobMeleeHit melee in entry.meleeHits)
            {
                if (melee == null)
                    continue;
                float wait = (melee.time - ClipTime(clip)) / speed;
                if (wait > 0f)
                    yield return new WaitForSeconds(wait);
                ApplyMeleeHit(attackIndex, melee, criticalAttack);
                // A blow may kill the monster's own object (a thorn, a reflected hit).
                if (this == null || state == ActorState.Dead)
                    yield break;
            }
        }
        else
        {
            foreach (MobLaunch launch in entry.hitEvents)
            {
                if (launch == null)
                    continue;
                float wait = (launch.time - ClipTime(clip)) / speed;
                if (wait > 0f)
                    yield return new WaitForSeconds(wait);
                Launch(attackIndex, launch, entry.kind, criticalAttack, effect);
            }
        }

        float blend = entry.blendOut > 0.01f ? entry.blendOut : 0.2f;
        float blendWait = blend / speed;
        float length = clip != null ? clip.length : 0f;
        float rest = (length - ClipTime(clip)) / speed - blendWait;
        if (rest > 0f)
            yield return new WaitForSeconds(rest);
        ReleaseAttackCount();
        if (effectComponent != null)
            effectComponent.OnAttackFinished(chaseTarget, entry);
        ghostsFollow = false;
        pinRoot = entry.rootMotion;
        AIState = MobAIState.AttackRecover;
        CrossFade(motion.idleClip, blendWait, PlayMode.StopAll);
        yield return new WaitForSeconds(blendWait);

        if (entry.rootMotion && DrivesMovement())
            ReportPosition();
        pinRoot = false;
        if (clip != null)
            clip.weight = 0f;
        if (IsLocalCombat())
        {
            yield return new WaitForSeconds(MobRandom.Float(0.3f * entry.recoveryTime, 1.5f * entry.recoveryTime));
            StartCoroutine(IdleLoopRoutine);
        }
        else if (AwayFromServerPoint())
        {
            AIState = MobAIState.ReturnToPoint;
            CrossFade(motion.runClip, 0.1f, PlayMode.StopSameLayer);
        }
        else
        {
            StartCoroutine(IdleLoopRoutine);
        }
    }

    static float ClipTime(AnimationState clip) { return clip != null ? clip.time : 0f; }

    // A wait that is not positive lasts one frame.
    static object Wait(float seconds) { return seconds > 0f ? new WaitForSeconds(seconds) : null; }

    GameObject MakeAttackEffect(MobAttack entry)
    {
        if (entry.effectPrefab == null)
            return null;
        Transform prefab = entry.effectPrefab.transform;
        GameObject made;
        if (entry.effectParent != null)
        {
            made =
                (GameObject)Instantiate(entry.effectPrefab, entry.effectParent.position, entry.effectParent.rotation);
            made.transform.parent = entry.effectParent;
            made.transform.localPosition = prefab.localPosition;
            made.transform.localRotation = prefab.localRotation;
        }
        else
        {
            made = (GameObject)Instantiate(entry.effectPrefab, transform.position + prefab.localPosition,
                                           transform.rotation * prefab.localRotation);
            made.transform.parent = transform;
        }
        return made;
    }

    public void ApplyMeleeHit(int attackIndex, MobMeleeHit melee, bool critical)
    {
        turnDuringAttack = melee.turnDuringAttack;
        if (cameraFollow != null && !string.IsNullOrEmpty(melee.shake))
            cameraFollow.Shake(melee.shake, melee.shakeDuration);
        if (melee.radius < 0.01f)
            return;
        Vector3 centre = melee.anchor != null ? melee.anchor.position : transform.position;
        float yaw = transform.eulerAngles.y;
        foreach (Collider struck in Physics.OverlapSphere(centre, melee.radius, HittableLayersMask))
        {
            // Each hit may destroy anything, this monster included.
            if (this == null || state == ActorState.Dead)
                return;
            if (struck == null)
                continue;
            var actor = struck.GetComponent<ActorController>();
            if (actor == null || actor == this || actor.state == ActorState.HitHeavy || actor.faction == faction)
                continue;
            actor.ReceiveHit(transform, attackIndex, 0, 0, ComputeOutgoingDamage(melee.percent), melee.hit, false,
                             critical, transform.position, yaw);
        }
    }

    public void Launch(int attackIndex, MobLaunch launch, MobAttackKind kind, bool critical, GameObject effectInstance)
    {
        turnDuringAttack = launch.turnDuringAttack;
        if (cameraFollow != null && !string.IsNullOrEmpty(launch.shake))
            cameraFollow.Shake(launch.shake, launch.shakeDuration);
        if (launch.prefab == null)
            return;
        Vector3 at = effectInstance != null && launch.atEffect ? effectInstance.transform.position
                     : launch.anchor != null                   ? launch.anchor.position
                                                               : transform.position;
        var made = (GameObject)Instantiate(launch.prefab, at, transform.rotation);
        Transform anchor = kind == MobAttackKind.AnchoredProjectile ? launch.anchor : null;
        foreach (ProjectileBase projectile in made.GetComponentsInChildren<ProjectileBase>())
            projectile.Init(launch.projectileValue, transform, chaseTarget, attackIndex, launch.hit, anchor, critical);
    }

    IEnumerator BlinkReposition()
    {
        StopCoroutine(BeginChaseRoutine);
        StopAttack();
        StopCoroutine(FlinchSequenceRoutine);
        settings.frozen = true;
        state = ActorState.Idle;
        CrossFade(motion.idleClip, 0.1f, PlayMode.StopAll);
        if (effectComponent != null)
            effectComponent.OnBlinkStart();
        FadeLook();
        float fadeTime = settings.fadeTime;
        for (float t = 0f; t < fadeTime; t += Time.deltaTime)
        {
            SetFade(Mathf.Min(0.7f, t / fadeTime));
            yield return null;
        }
        transform.position = settings.flankPoint;
        if (chaseTarget != null)
        {
            Vector3 facing = Flat(chaseTarget.position - transform.position);
            if (facing.sqrMagnitude > 0.000001f)
                transform.rotation = Quaternion.LookRotation(facing);
        }
        for (float t = 0f; t < fadeTime; t += Time.deltaTime)
        {
            SetFade(1f - t / fadeTime);
            yield return null;
        }
        RestoreMaterials();
    }

    // Every cached renderer on the fade material, keeping its texture and colour: not the see-through
    // one, which draws over the walls in front.
    void FadeLook()
    {
        CombatEffectResources resources = CombatEffectResources.Instance;
        Material fade = resources != null ? resources.fadeMaterial : null;
        if (fade == null)
            return;
        for (int i = 0; i < MaxCachedRenderers; i++)
        {
            Renderer shown = cachedRenderers[i] != null ? cachedRenderers[i].renderer : null;
            if (shown == null)
                continue;
            Texture texture = shown.material.mainTexture;
            Color colour = shown.material.color;
            shown.material = fade;
            shown.material.mainTexture = texture;
            shown.material.color = colour;
        }
    }

    void SetFade(float value)
    {
        for (int i = 0; i < MaxCachedRenderers; i++)
        {
            Renderer shown = cachedRenderers[i] != null ? cachedRenderers[i].renderer : null;
            if (shown != null)
                shown.material.SetFloat(FadeProperty, value);
        }
    }

    // Count of registered characters, other than this one, with a living monster behaviour.
    int LivingMonsters()
    {
        int count = 0;
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (registry == null)
            return 0;
        foreach (object value in registry.GetCharacters().Values)
        {
            var character = value as Transform;
            if (character == null || character == transform)
                continue;
            var mob = character.GetComponent<TolvarMobAIController>();
            if (mob != null && mob.state != ActorState.Dead)
                count++;
        }
        return count;
    }

    IEnumerator SummonLoop()
    {
        if (summon.interval < 0f)
            yield break;
        bool done = false;
        if (summon.keepDistance)
        {
            if (AIState == MobAIState.Flinching)
                yield return null;
            AIState = MobAIState.SummonHold;
            CrossFade(motion.idleClip, 0.1f, PlayMode.StopSameLayer);
        }
        while (true)
        {
            // At least one frame a round: an interval of 0 would otherwise never hand the frame back.
            float timer = 0f;
            do
            {
                if (chaseTarget != null && summon.keepDistance)
                {
                    moveDir = Flat(chaseTarget.position - transform.position);
                    if (moveDir.sqrMagnitude < attackRange * attackRange && moveDir.sqrMagnitude > 0.000001f)
                    {
                        transform.rotation = Quaternion.LookRotation(-moveDir);
                        CrossFade(motion.runClip, 0.1f, PlayMode.StopSameLayer);
                        Move(motion.moveSpeed * Time.deltaTime);
                    }
                }
                yield return null;
                timer += Time.deltaTime;
            } while (timer < summon.interval);
            int count = LivingMonsters();
            // The first summon happens whatever the count; later ones only below the limit, and
            // never past the cap on live summons.
            if (done && (summon.maxAlive < count || count >= MobSummonSettings.LiveSummonCap))
                continue;
            AnimationState clip = StateOf(summon.clip);
            if (clip != null)
            {
                AIState = MobAIState.Summoning;
                clip.time = 0f;
                CrossFade(summon.clip, 0.2f, PlayMode.StopSameLayer);
                Summon();
                yield return Wait(clip.speed > 0.01f ? clip.length / clip.speed : clip.length);
                AIState = MobAIState.SummonHold;
            }
            else
            {
                Summon();
            }
            done = true;
            if (summon.afterDelay > 0f)
                yield return new WaitForSeconds(summon.afterDelay);
        }
    }

    IEnumerator FlinchSequence(HitInfo hit)
    {
        bool heavy = hit != null && hit.forceFlinch;
        if (heavy && motion.heavyFlinchClip == null)
            heavy = false;
        if (!heavy && motion.lightHitClip == null)
        {
            StartCoroutine(IdleLoopRoutine);
            yield break;
        }
        StopCoroutine(SpawnSequenceRoutine);
        ShowAfterFlinch();
        currentSpeed = 0f;
        AIState = MobAIState.Flinching;
        state = heavy ? ActorState.HitHeavy : ActorState.HitLight;
        ghostsFollow = heavy;
        statusTintActive = false;
        AnimationClip chosen = heavy ? motion.heavyFlinchClip : motion.lightHitClip;
        if (heavy && heavyFlinchClips != null && heavyFlinchClips.Length > 0 && MobRandom.Float(0f, 1f) > 0.7f)
            chosen = heavyFlinchClips[MobRandom.Int(0, heavyFlinchClips.Length)] ?? chosen;
        motion.rootAnchor = transform.position;
        AnimationState clip = StateOf(chosen);
        float speed = FlinchSpeed(heavy);
        bool hurry = AwayFromServerPoint();
        if (hurry)
            speed *= 1.2f;
        if (clip != null)
        {
            clip.layer = 1;
            clip.time = 0f;
            clip.speed = speed;
            CrossFade(chosen, 0.1f, PlayMode.StopAll);
            yield return Wait((clip.length - 0.25f) / speed);
        }
        if (motion.useRootMotion)
            ghostsFollow = false;
        statusTintActive = heavy;
        AnimationState idle = StateOf(motion.idleClip);
        if (idle != null)
            idle.time = 0f;
        CrossFade(motion.idleClip, 0.25f / speed, PlayMode.StopAll);
        yield return new WaitForSeconds(0.25f / speed);
        if (clip != null)
            clip.weight = 0f;
        ghostsFollow = false;
        if (hurry)
        {
            AIState = MobAIState.ReturnToPoint;
            CrossFade(motion.runClip, 0f, PlayMode.StopAll);
            float length = clip != null ? clip.length : 0f;
            float saved = length / (speed / 1.2f) - length / speed;
            if (saved > 0f)
                yield return new WaitForSeconds(saved);
            if (clip != null)
                clip.speed = speed / 1.2f;
        }
        if (effectComponent != null)
            effectComponent.OnHitReaction(hit);
        statusTintActive = false;
        StartCoroutine(IdleLoopRoutine);
    }

    // The flinch clip's speed: its own (0 means 1), varied a little per monster by its id.
    public float FlinchSpeed(bool heavy)
    {
        float speed = heavy ? motion.heavyFlinchSpeed : motion.lightFlinchSpeed;
        if (speed == 0f)
            speed = 1f;
        return speed * (0.8f + 0.1f * Mod(actorId, 6));
    }

    IEnumerator DeathSequence(Vector3 hitPoint)
    {
        state = ActorState.Dead;
        chaseTarget = null;
        knockbackActive = false;
        HideStatusMarkers();
        StopStatusEffects();
        if (extraEffect != null)
            extraEffect.gameObject.SetActiveRecursively(false);
        if (hud != null)
            hud.UpdateEnemyGauge(transform);
        StopCoroutine(SummonLoopRoutine);
        StopCoroutine(BlinkRepositionRoutine);
        RestoreMaterials();
        summon.Reset();
        if (deathVoices != null && deathVoices.Length > 0)
            PlaySound(deathVoices[MobRandom.Int(0, deathVoices.Length)], 1.0f);
        if (dropList.Count > 0 && MobScene.Drops != null)
        {
            float radius = Mathf.Max(collider != null ? collider.bounds.size.z : 0f, 1.8f);
            MobScene.Drops.DropItems(dropList.ToArray(), transform.position, radius, transform.rotation, 60f);
        }
        float lead = deathClipLead;
        const float fadeTime = 2.5f;
        float deathSpeed = motion.deathAnimSpeed > 0.0001f ? motion.deathAnimSpeed : 1f;
        if (motion.fallClip != null)
        {
            AIState = MobAIState.Falling;
            Vector3 facing = Flat(hitPoint - transform.position);
            if (facing.sqrMagnitude > 0.000001f)
                transform.rotation = Quaternion.LookRotation(facing);
            AnimationClip chosen = motion.fallClip;
            if (deathClips != null && deathClips.Length > 0 && MobRandom.Float(0f, 1f) > 0.75f)
                chosen = deathClips[MobRandom.Int(0, deathClips.Length)] ?? chosen;
            ghostsFollow = true;
            AnimationState clip = StateOf(chosen);
            if (clip != null)
            {
                clip.speed = deathSpeed;
                PlayDeathClip(chosen.name);
                float wait = (clip.length - lead) / deathSpeed;
                if (wait > 0f)
                    yield return new WaitForSeconds(wait);
            }
            if (!motion.useRootMotion)
                ghostsFollow = false;
            pinRoot = true;
        }
        else
        {
            AIState = MobAIState.Dying;
            AnimationState clip = StateOf(motion.deathClip);
            float wait = 0f;
            if (clip != null)
            {
                clip.speed = deathSpeed;
                PlayDeathClip(motion.deathClip.name);
                wait = (clip.length - lead) / deathSpeed;
            }
            if (deathShakeDelay > 0f && deathShakeDelay < wait)
            {
                yield return new WaitForSeconds(deathShakeDelay);
                if (cameraFollow != null && !string.IsNullOrEmpty(deathShake))
                    cameraFollow.Shake(deathShake, deathShakeDuration);
                yield return new WaitForSeconds(wait - deathShakeDelay);
            }
            else
            {
                yield return Wait(wait);
            }
        }
        QualityManager quality = QualityManager.Instance;
        if (settings.fadeOnDeath && quality != null && quality.IsHighQuality())
        {
            FadeLook();
            for (float t = 0f; t < fadeTime; t += Time.deltaTime)
            {
                SetFade(t / fadeTime);
                yield return null;
            }
        }
        else
        {
            yield return new WaitForSeconds(fadeTime);
        }
        HideAllEffects();
        StopAllCoroutines();
        RaiseStateEvent(transform, 0);
    }
}
