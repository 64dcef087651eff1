using System.Collections;
using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// The bookkeeping of the player's character: experience and level with the level-up and skill
// unlocks, hit points and mana with their gauges, the low-HP overlay, death, the revive countdown
// and the periodic position reports.
public partial class PlayerCharacterController
{
    public const int MaxLevel = 40;
    const string ReportPositionRoutine = "ReportPosition";
    const string SkillLearnedKey = "battle_notice_skill_learned";
    const string ReviveKey = "battle_revive_in";
    const string ReviveCountdownRoutine = "ReviveCountdown";
    const string ReviveCountdownHudRoutine = "ReviveCountdownHud";
    public const int ReviveSeconds = 5;
    public const string ReviveAskedFormat = "Revival of actor {0} asked: {1}";

    public float ExpFill(uint exp)
    {
        uint low = 0, high = 0;
        if (!LevelTable.GetExpRange((int)GameState.GetLevel(), ref low, ref high) || high <= low)
            return expBarMargins.x;
        float left = expBarMargins.x, right = expBarMargins.y;
        return left + (1f - left - right) * (exp - low) / (high - low);
    }

    void InitExpBar()
    {
        GameState.SetLevel((uint)LevelTable.GetLevelForExp(GameState.GetExp()));
        if (playerHud == null)
            return;
        playerHud.SetExpFill(ExpFill(GameState.GetExp()));
        playerHud.SetLevelText(GameState.GetLevel().ToString());
    }

    public void GainExp(uint amount)
    {
        if (amount == 0)
            return;
        uint oldLevel = GameState.GetLevel();
        uint gained = amount + GameState.GetExpBonus();
        uint exp = GameState.GetExp() + gained;
        GameState.SetExp(exp);
        runRecord.expGained += gained;
        uint level = GameState.GetLevel();
        uint low = 0, high = 0;
        if (level >= MaxLevel && LevelTable.GetExpRange(MaxLevel, ref low, ref high))
        {
            GameState.SetExp(low);
            exp = low;
        }
        if (playerHud != null)
            playerHud.SetExpFill(ExpFill(GameState.GetExp()));
        if (GameState.GetLevel() == oldLevel)
            return;
        if (NetManager.Instance != null)
            NetManager.Instance.SendLevelUp();
        RefillVitals();
        ShowLevelUp();
        if (CheckSkillUnlocks())
        {
            runRecord.skillNoticePending = true;
            GameState.SetSkillNotice(true);
        }
        ResetCooldowns();
        if (hud != null)
            hud.RefreshCharacterView();
    }

    void RefillVitals()
    {
        maxMp = mp = (uint)GameState.GetMaxEnergy();
        if (IsPlayMode2() && playerInfo != null && playerInfo.Actor != null)
            maxHp = hp = playerInfo.Actor.Field1;
        else
            maxHp = hp = (uint)GameState.GetMaxHealth();
        lowHpThreshold = Mathf.RoundToInt(0.3f * maxHp);
        RefreshHpGauge();
        RefreshMpGauge();
    }

    public override void InitVitals(int maxHp, int maxMp)
    {
        base.InitVitals(maxHp, maxMp);
        reviveRequested = false;
        RefreshHpGauge();
        RefreshMpGauge();
        ResetCooldowns();
        if (characterController != null)
            characterController.enabled = true;
        ResetRunAnimWeight();
        if (animation != null && motion.idleClip != null)
            animation.CrossFade(motion.idleClip.name, 0f, PlayMode.StopAll);
        GameDataManager data = GameDataManager.Instance;
        if (data == null || !data.IsModeTower())
        {
            StopCoroutine(ReportPositionRoutine);
            StartCoroutine(ReportPositionRoutine, 3.0f);
        }
    }

    void ShowLevelUp()
    {
        if (playerHud != null)
            playerHud.SetLevelText(GameState.GetLevel().ToString());
        if (levelUpEffect == null)
            return;
        var effect = (Transform)Instantiate(levelUpEffect, transform.position, transform.rotation);
        effect.parent = transform;
        effect.localPosition = Vector3.zero + Vector3.up * 0.1f;
    }

    bool CheckSkillUnlocks()
    {
        uint level = GameState.GetLevel();
        bool found = false;
        for (int i = 0; i < actions.Length; i++)
        {
            ActiveSkillRank record = FetchRecord(i);
            if (record == null)
                continue;
            ActionData action = actions[i];
            if (!action.usable && action.rank == 1 && record.RequiredLevel == level)
            {
                found = true;
                if (!record.DefaultOnButton)
                    continue;
                if (!IsButtonActive(record.Button))
                {
                    action.learned = true;
                    ShowSkillButton(action, true);
                }
                action.usable = true;
                GameState.AddSkill((uint)i, action.learned);
                ApplySkillRecord(action, record);
                if (hud != null)
                {
                    LanguageManager language = LanguageManager.Instance;
                    string skillName = language != null ? language.GetText(record.NameKey, true) : record.NameKey;
                    string learnedText = language != null ? language.GetText(SkillLearnedKey, true) : SkillLearnedKey;
                    hud.QueueNotice(skillName + " " + learnedText, 3.0f, false);
                }
            }
            else if (action.usable && action.rank >= 2)
            {
                ActiveSkillRank next = SkillTable.GetSkillData((eRaceID)raceId, i, action.rank + 1);
                if (next != null && next.RequiredLevel == level)
                    found = true;
            }
        }
        if (!found)
            found = StoredSkillsOpenAt(level);
        if (found)
            GameState.SetSkillNotice(true);
        return found;
    }

    // What the actions above do not see: a stored skill whose next rank, or a skill not stored
    // whose first rank, the new level opens.
    bool StoredSkillsOpenAt(uint level)
    {
        for (int i = 0; i < actions.Length; i++)
        {
            SkillInfo stored = GameState.FindSkill((uint)i);
            ActiveSkillRank opened =
                SkillTable.FindSkillData((eRaceID)raceId, i, stored == null ? 1 : (int)stored.Level + 1);
            if (opened != null && opened.RequiredLevel == level)
                return true;
        }
        return false;
    }

    public void RefreshHpGauge()
    {
        if (playerHud != null)
            playerHud.RefreshHpGauge(this);
    }

    public void RefreshMpGauge()
    {
        if (playerHud != null)
            playerHud.RefreshMpGauge(this);
        foreach (ActionData action in actions)
            if (action != null && action.learned && action.coolDownLeft <= SmallestNormal)
                UpdateSkillButton(action, (uint)mp >= (uint)action.mpCost);
    }

    void ResetCooldowns()
    {
        foreach (ActionData action in actions)
        {
            if (action == null)
                continue;
            action.coolDownLeft = 0f;
            if (action.learned)
                UpdateSkillButton(action, true);
        }
    }

    void UpdateLowHpOverlay()
    {
        if (playerHud == null || !playerHud.HasLowHpOverlay)
            return;
        if (lowHpThreshold >= hp)
            BlinkOverlay(lowHpBlinkPeriod, 1.0f);
        else if (playerHud.LowHpOverlayActive)
            playerHud.SetLowHpOverlay(false, 1f);
    }

    // The overlay pulses from full to half opacity once per period.
    void BlinkOverlay(float period, float alpha)
    {
        if (lowHpBlinkTimer > period)
        {
            lowHpBlinkTimer = 0f;
        }
        else
        {
            alpha = Mathf.Lerp(alpha, 0.5f, lowHpBlinkTimer / period);
            lowHpBlinkTimer += Time.deltaTime;
        }
        playerHud.SetLowHpOverlay(true, alpha);
    }

    public override void OnKilled(Component attacker, Vector3 hitPoint)
    {
        base.OnKilled(attacker, hitPoint);
        StartCoroutine(DeathSequence());
    }

    IEnumerator DeathSequence()
    {
        if (IsAttacking())
        {
            StopCoroutine(ComboAttackRoutine);
            StopCoroutine(SkillAttackRoutine);
            CancelAction(true);
        }
        if (IsReactingToHit())
        {
            StopCoroutine(HitReactionRoutineName);
            EndHitReaction();
        }
        StopStatusEffects();
        ShowMoveMarker(false);
        ReleaseJoystick();
        SetTarget(null);
        HideAllEffects();
        EndBuff();
        if (characterController != null)
            characterController.enabled = false;
        PlaySound(deathClip, 1.0f);
        state = ActorState.Dead;
        AnimationClip clip = motion.deathClip;
        AnimationState death = clip != null ? animation[clip.name] : null;
        if (death != null)
        {
            death.speed = motion.deathAnimSpeed > 0f ? motion.deathAnimSpeed : 1f;
            death.wrapMode = WrapMode.ClampForever;
            animation.CrossFade(clip.name, 0.2f);
            yield return new WaitForSeconds(death.length / death.speed);
        }
        if (state != ActorState.Dead)
        {
            GameLog.Log(string.Format("The fall of actor {0} ended in its pose: it is {1}", actorId, state));
            yield break;
        }
        // A room's fallen ask the server for their revival; elsewhere the player chooses the way on.
        if (IsPlayMode2())
        {
            StopCoroutine(ReviveCountdownRoutine);
            StartCoroutine(ReviveCountdownRoutine, ReviveSeconds);
        }
        else if (PlayerScene.Fell != null)
        {
            PlayerScene.Fell();
        }
    }

    // The countdown of a fallen character in a room; at its end the server is asked, once a fall,
    // for the revival, unless the battle has ended meanwhile.
    public IEnumerator ReviveCountdown(int seconds)
    {
        return CountDownToRevival(seconds, (shown, text) => playerHud.ShowReviveCountdown(shown, text));
    }

    // The same on the hub's countdown of play mode 4.
    public IEnumerator ReviveCountdownHud(int seconds)
    {
        return CountDownToRevival(seconds, (shown, text) => playerHud.ShowHubReviveCountdown(shown, text));
    }

    // The screens' end of the revival's countdown: the revive panel shows, and the play mode's
    // countdown stops and hides.
    public void HideReviveUi()
    {
        if (playerHud != null)
            playerHud.ShowRevivePanel(true);
        GameDataManager data = GameDataManager.Instance;
        if (data == null)
            return;
        if (data.IsModeNetwork())
        {
            StopCoroutine(ReviveCountdownRoutine);
            if (playerHud != null)
                playerHud.ShowReviveCountdown(false, "");
        }
        else if (data.IsModeFour())
        {
            StopCoroutine(ReviveCountdownHudRoutine);
            if (playerHud != null)
                playerHud.ShowHubReviveCountdown(false, "");
        }
    }

    IEnumerator CountDownToRevival(int seconds, System.Action<bool, string> show)
    {
        BattleStatusController battle = BattleStatusController.Instance;
        // The panel counts as finished until the server's first standing: only a battle that was
        // running at the fall can end the countdown.
        if (battle != null && battle.IsFinished)
            battle = null;
        LanguageManager language = LanguageManager.Instance;
        string prefix = language != null ? language.GetText(ReviveKey, true) : ReviveKey;
        GameLog.Log(string.Format("Revive countdown of actor {0} started: {1} seconds", actorId, seconds));
        while (seconds > 0 && !BattleEnded(battle))
        {
            if (playerHud != null)
                show(true, prefix + " : " + seconds);
            yield return new WaitForSeconds(1.0f);
            seconds--;
        }
        if (playerHud != null)
            show(false, "");
        string stop = BattleEnded(battle)           ? "the battle ended"
                      : reviveRequested             ? "already asked"
                      : state != ActorState.Dead    ? "it is " + state
                      : NetManager.Instance == null ? "no game server"
                                                    : null;
        if (stop != null)
        {
            GameLog.Log(string.Format("Revive countdown of actor {0} stopped: {1}", actorId, stop));
            yield break;
        }
        NetManager net = NetManager.Instance;
        reviveRequested = true;
        bool sent = net.SendRoomValue((uint)actorId);
        GameLog.Log(string.Format(ReviveAskedFormat, actorId, sent ? "sent" : "not sent"));
    }

    static bool BattleEnded(BattleStatusController battle) { return battle != null && battle.IsFinished; }

    IEnumerator ReportPosition(float duration)
    {
        float interval = moveSendInterval;
        Vector3 start = transform.position;
        while (duration > 0f)
        {
            yield return new WaitForSeconds(interval);
            if (Flat(transform.position - start).sqrMagnitude > 0.25f)
                SendActorPosition();
            duration -= interval;
        }
    }

    // While a push moves the character: a report every interval, or at once when forced.
    public void ReportPositionTick(ref float timer, bool force)
    {
        float interval = SendInterval;
        if (timer < interval && !force)
            return;
        SendActorPosition();
        timer -= interval;
    }

    void SendActorPosition()
    {
        if (IsLocalCombat() || NetManager.Instance == null)
            return;
        NetManager.Instance.SendTurn((uint)actorId, transform.position, transform.rotation);
    }
}
