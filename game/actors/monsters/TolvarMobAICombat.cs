using VarurIzorov;

// What a monster does when it takes a hit, deals damage and dies: evasion and defence, its
// reactions to the players' hits, and the rewards of a kill.
public partial class TolvarMobAIController
{
    const string PlayerHitShake = "MonsterStruck";

    public override bool PlayHitReaction(Component attacker, HitInfo hit)
    {
        var other = attacker != null ? attacker.GetComponent<ActorController>() : null;
        if (other == null)
            return false;
        dotStatus.tickDamage =
            IsLocalCombat() ? other.ComputeOutgoingDamage((int)(hit.statusParams.magnitude + 0.5f)) : 0;
        dotStatus.template = hit;
        dotStatus.attacker = attacker;
        return base.PlayHitReaction(attacker, hit);
    }

    public override void ApplyHpChange(Component source, int delta, bool critical, int serverHp)
    {
        base.ApplyHpChange(source, delta, critical, serverHp);
        if (delta <= 0 && hud != null && !settings.frozen)
            hud.UpdateEnemyGauge(transform);
    }

    public override void ModifyIncomingDamage(Component attacker, ref int damage, ref bool critical, HitInfo hit)
    {
        if (!IsLocalCombat())
            return;
        if (evading && evadeTimer < evadeWindow)
        {
            damage = 0;
            return;
        }
        if (MobRandom.Roll() < settings.evadeChance)
        {
            damage = 0;
            evading = true;
            evadeTimer = 0f;
            return;
        }
        evading = false;
        damage = Mathf.Max(0, (int)(damage * 100f / (100f + 2f * defence) + 0.5f));
        if (attacker != null && IsLocalCharacter(attacker.transform))
        {
            if (critical)
                damage = (int)(damage * GameState.GetCriticalMultiplier() + 0.1f);
            var player = attacker.GetComponent<PlayerCharacterController>();
            if (player != null && player.feverActive)
                damage = (int)(damage * player.GetFeverDamageFactor() + 0.1f);
        }
        else if (critical)
        {
            damage *= 2;
        }
    }

    public override int ComputeOutgoingDamage(int percent)
    {
        return IsLocalCombat() ? (int)(attackPower * (percent / 100.0)) : 0;
    }

    public override bool ReceiveHit(Transform source, int tag1, int tag2, int tag3, int damage, HitInfo hit, bool flag,
                                    bool critical, Vector3 hitPoint, float yaw)
    {
        if (effectComponent != null &&
            !effectComponent.FilterHit(source, tag1, tag2, tag3, damage, hit, flag, critical, hitPoint, yaw))
            return false;
        if (!base.ReceiveHit(source, tag1, tag2, tag3, damage, hit, flag, critical, hitPoint, yaw))
            return false;
        if (source == null)
        {
            if (IsLocalCombat() && (int)hp <= 0)
                OnKilled(null, transform.position + transform.forward);
            return false;
        }
        var player = source.GetComponent<PlayerCharacterController>();
        if (player != null && IsLocalCharacter(source))
        {
            if ((player.feverActive || (tag1 == 0 && tag2 == 2)) && cameraFollow != null)
                cameraFollow.Shake(PlayerHitShake, 0.45f);
            if (!IsLocalCombat())
                ReportHit(player, tag1, tag2, tag3, yaw, critical);
            if (player.landedHits < 3 && !evading)
                PlaySkillSound(source, tag1, player.landedHits);
        }
        if (player != null || source.GetComponent<RemoteCharacterController>() != null)
            PlayHitEffect(source, tag1, hit, yaw, false);
        return true;
    }

    void ReportHit(ActorController attacker, int tag1, int tag2, int tag3, float yaw, bool critical)
    {
        NetManager net = NetManager.Instance;
        if (net == null)
            return;
        var target = new NetManager.HitTargetArgs { ActorId = (uint)actorId, Position = transform.position, Value = yaw,
                                                    Flag = critical };
        net.SendHit((uint)attacker.actorId, attacker.transform.position, target, (uint)tag1, (uint)tag2, (uint)tag3);
    }

    public override void PlayHitEffect(Component attacker, int skillId, HitInfo hit, float hitYaw, bool flag)
    {
        if (hit == null || this == null)
            return;
        bool flinch = false, knockback = false;
        DecideHitReaction(attacker, skillId, hit, ref flinch, ref knockback);
        if (effectComponent != null && !effectComponent.OnHitEffect(hit))
            return;
        if ((int)hp <= 0)
        {
            RestartFlash(hit);
            if (state != ActorState.Dead)
                OnKilled(attacker, attacker != null ? attacker.transform.position : transform.position);
            return;
        }
        if (state == ActorState.HitHeavy && !statusTintActive)
        {
            if (!evading)
                RestartFlash(hit);
            return;
        }
        if (!evading && !settings.frozen)
        {
            RestartFlash(hit);
            if (flinch && !(state == ActorState.HitHeavy && statusTintActive))
            {
                StopCoroutine(IdleLoopRoutine);
                StopCoroutine(BeginChaseRoutine);
                StopAttack();
                StopCoroutine(FlinchSequenceRoutine);
                transform.rotation = Quaternion.Euler(0f, hitYaw + 180f, 0f);
                StartCoroutine(FlinchSequenceRoutine, hit);
            }
            else if (attacker != null)
            {
                StartCoroutine(PlayFlinch(false));
            }
        }
        var other = attacker != null ? attacker.GetComponent<ActorController>() : null;
        if (state != ActorState.HitHeavy && knockback && !settings.frozen && other != null)
        {
            var push = new PushMotion();
            push.Init(other.actorId, hitYaw, hit.knockback, hit.knockdown, null);
            AddPush(other.actorId, push);
        }
        if (!evading && hit.reaction != HitReaction.None && hit.statusEnabled)
            PlayHitReaction(attacker, hit);
    }

    void RestartFlash(HitInfo hit)
    {
        StopCoroutine(FlashDamageRoutine);
        StartCoroutine(FlashDamageRoutine, hit);
        StopCoroutine(ShowHitEffectsRoutine);
        StartCoroutine(ShowHitEffectsRoutine);
    }

    public override bool TakeHit(Transform source, int damage, HitInfo hit)
    {
        Vector3 away = source != null ? Flat(transform.position - source.position) : transform.forward;
        float yaw =
            away.sqrMagnitude > 0.000001f ? Quaternion.LookRotation(away).eulerAngles.y : transform.eulerAngles.y;
        if (!base.ReceiveHit(source, -1, 0, 0, 0, hit, false, false, transform.position, yaw))
            return false;
        var attacker = source != null ? source.GetComponent<ActorController>() : null;
        if (!IsLocalCombat() && attacker != null && IsLocalCharacter(source))
            ReportHit(attacker, -1, 0, 0, yaw, false);
        PlayHitEffect(source, -1, hit, yaw, false);
        return true;
    }

    public override bool ReceiveServerHit(Component attacker, Vector3 sourcePosition, int actionIndex, int comboIndex,
                                          int hitIndex, qirn.Game.MobState record)
    {
        Vector3 start = NetManager.ToWorldPosition(record.HitPos);
        Vector3 end = NetManager.ToWorldPosition(record.PushPos);
        if (attacker != null && IsLocalCharacter(attacker.transform))
        {
            homePoint = transform.position;
        }
        else
        {
            homePoint = end;
            if (AwayFromServerPoint())
            {
                Vector3 d = Flat(end - start);
                RaycastHit hit;
                if (d.sqrMagnitude > 0.25f &&
                    Physics.Raycast(start + Vector3.up * 0.1f, d, out hit, d.magnitude, ObstacleMask))
                    homePoint = hit.point;
            }
        }
        return base.ReceiveServerHit(attacker, sourcePosition, actionIndex, comboIndex, hitIndex, record);
    }

    public override void OnKilled(Component attacker, Vector3 hitPoint)
    {
        base.OnKilled(attacker, hitPoint);
        StopCoroutine(SpawnSequenceRoutine);
        StopCoroutine(IdleLoopRoutine);
        StopCoroutine(BeginChaseRoutine);
        StopAttack();
        StopCoroutine(FlinchSequenceRoutine);
        SetEffectEmission(false);
        // Marked dead before its minions, so a minion's death cannot kill this monster twice.
        state = ActorState.Dead;
        KillMinions(attacker, hitPoint);
        for (int i = 0; i < MaxCachedRenderers; i++)
            if (cachedRenderers[i] != null && cachedRenderers[i].renderer != null)
                cachedRenderers[i].renderer.material.color = cachedColors[i];
        PayRewards(attacker != null ? attacker : dotStatus.attacker);
        dotStatus.attacker = null;
        if (this != null)
            StartCoroutine(DeathSequenceRoutine, hitPoint);
    }

    void PayRewards(Component attacker)
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        Transform local = registry != null ? registry.GetLocalCharacter() : null;
        var player = local != null ? local.GetComponent<PlayerCharacterController>() : null;
        if (player == null)
            return;
        if (player.target == transform)
            player.target = null;
        GameDataManager data = GameDataManager.Instance;
        int mode = data != null ? data.PlayMode : 0;
        if ((mode == 1 || mode == 3 || mode == 4) && hud != null)
            hud.LaunchTimeBonus(collider != null ? collider.bounds.center : transform.position);
        if (mode == 0 || mode == 3)
        {
            int xp = ExperienceReward(player.GetLevel());
            if (hud != null)
                hud.ShowExpGain(transform, xp);
            player.GainExp((uint)Mathf.Max(0, xp));
        }
        if (attacker != null && attacker.transform == local)
            player.RecordKill(raceId, HasNameMarker(), IsSpecialRace());
    }

    public void KillMinions(Component attacker, Vector3 hitPoint)
    {
        if (attacker == null || summon.groups == null || summon.groups.Length == 0)
            return;
        CharacterRegistry registry = CharacterRegistry.Instance;
        foreach (MobSummonGroup group in summon.groups)
        {
            if (group == null || group.root == null)
                continue;
            var point = InterfaceLookup.Find<IMinionSpawner>(group.root.transform);
            if (point == null)
                continue;
            point.Stop();
            if (registry == null)
                continue;
            // Each death may change the registry: walk a copy and look each one up again.
            var ids = new System.Collections.ArrayList(registry.GetCharacters().Keys);
            foreach (object id in ids)
            {
                var character = registry.GetCharacters()[id] as Transform;
                var minion = character != null ? character.GetComponent<TolvarMobAIController>() : null;
                if (minion != null && minion != this && minion.spawner == point && minion.state != ActorState.Dead)
                    minion.OnKilled(attacker, hitPoint);
            }
        }
    }

    public int ExperienceReward(long playerLevel)
    {
        if (playerLevel == 40)
            return 0;
        long d = playerLevel - level;
        float factor;
        if (d <= -3)
            factor = 1.2f;
        else if (d == -2)
            factor = 1.1f;
        else if (d == -1)
            factor = 1.0f;
        else if (d == 0)
            return expReward;
        else if (d == 1)
            factor = 0.9f;
        else if (d == 2)
            factor = 0.8f;
        else if (d == 3)
            factor = 0.7f;
        else if (d == 4)
            factor = 0.5f;
        else if (d == 5)
            factor = 0.05f;
        else
            return 0;
        return (int)(expReward * factor + 0.5f);
    }

    static bool IsLocalCharacter(Transform thing)
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        return thing != null && registry != null && registry.GetLocalCharacter() == thing;
    }
}
