using System.IO;
using qirn.Game;

// The room lobby, the team battle, the rankings, the chat and the third-currency gift, and the
// registration of every handler of the game-server conversation.
public partial class NetManager
{
    internal void RegisterHandlers()
    {
        Register(MessageId.LoginAns, OnLoginAnswer);
        Register(MessageId.RoomEnterAns, OnEnterRoomAnswer);
        Register(MessageId.PlayerJoinNotify, OnPlayerJoined);
        Register(MessageId.PlayerLeaveNotify, OnPlayerLeft);
        Register(MessageId.MoveNotify, OnActorMove);
        Register(MessageId.PlayerAction, OnActorAction);
        Register(MessageId.PositionSync, OnActorPosition);
        Register(MessageId.MobSpawnNotify, OnMobSpawn);
        Register(MessageId.MobChaseNotify, OnMobChase);
        Register(MessageId.MobAttackNotify, OnMobAttack);
        Register(MessageId.ActorUpdateList, OnActorUpdateList);
        Register(MessageId.ActorValueList, OnActorValueList);
        Register(MessageId.ActorActionNotify, OnActorActionNotify);
        Register(MessageId.TargetNotify, OnTargetNotify);
        Register(MessageId.ActorNotify, OnActorNotify);
        Register(MessageId.ItemCountNotify, OnItemCountNotify);
        Register(MessageId.HitAns, OnHitResult);
        Register(MessageId.TurnNotify, OnTurnNotify);
        Register(MessageId.RoomListAns, OnRoomList);
        Register(MessageId.DropListNotify, OnDropList);
        Register(MessageId.TextNotify, OnSceneTrigger);
        Register(MessageId.RoomBindAns, OnDatagramBound);
        Register(MessageId.PlayerFlag, OnPlayerFlag);
        Register(MessageId.LevelUp, OnLevelUp);
        Register(MessageId.ActorSpawnListNotify, OnMatchStart);
        Register(MessageId.ActorSpawnNotify, OnPlayerRespawn);
        Register(MessageId.DropPickup, OnDropPickup);
        Register(MessageId.DropPickupAns, OnDropPickupAnswer);
        Register(MessageId.ConnectionCheck, OnConnectionCheck);
        Register(MessageId.BattleStatus, OnBattleStatus);
        Register(MessageId.BattleScoreNotify, OnBattleScore);
        Register(MessageId.BattleResult, OnBattleResult);
        Register(MessageId.MatchEnded, OnMatchEnded);
        Register(MessageId.BattleClockNotify, OnBattleClock);
        Register(MessageId.StageReset, OnStageReset);
        Register(MessageId.StageEnd, OnStageEnd);
        Register(MessageId.RankRangeAns, OnRankRange);
        Register(MessageId.RankListAns, OnRankList);
        Register(MessageId.ProfileAns, OnThirdCurrencyGift);
        Register(MessageId.ChatMessage, OnChat);
        Register(MessageId.StartSignal, OnStartCountdown);
        Register(MessageId.StartAns, OnStartAnswer);
        Register(MessageId.PlayerReady, OnPlayerReady);
        Register(MessageId.TeamSelectAns, OnPlayerTeam);
    }

    void Register(MessageId id, NetDispatcher.OnPacket handler) { dispatcher.Register((ushort)id, handler); }

    // The lobby's answers count only while the room panel shows; elsewhere they are dropped unread.
    static bool RoomGate()
    {
        INetScreens screens = NetScene.Screens;
        return screens == null || !screens.HasFlowController || screens.IsRoomPanelCurrent;
    }

    void OnChat(MemoryStream payload)
    {
        ChatMessage chat = Deserialize<ChatMessage>(payload);
        GameLog.Log(string.Format("Chat from {0}: {1}", chat.SenderName, chat.Text));
        if (room.RoomNumber == 0)
        {
            GameLog.Log(string.Format("Chat outside a room not shown: {0}: {1}", chat.SenderName, chat.Text));
            return;
        }
        INetScreens screens = NetScene.Screens;
        if (screens != null)
            screens.AddChatLine(LabelText.Escape(chat.SenderName), LabelText.Escape(chat.Text),
                                chat.TextOnly == Kind125.Value1);
    }

    void OnConnectionCheck(MemoryStream payload) {}

    void OnPlayerReady(MemoryStream payload)
    {
        if (!RoomGate())
            return;
        PlayerReady ready = Deserialize<PlayerReady>(payload);
        PlayerInfo player = room.FindPlayer(ready.ActorId);
        if (player != null)
            player.Ready = ready.Ready;
        INetScreens screens = NetScene.Screens;
        if (screens != null && screens.HasFlowController && screens.IsRoomPanelCurrent)
            screens.SetPlayerReady(ready.ActorId, ready.Ready);
    }

    void OnStartCountdown(MemoryStream payload)
    {
        if (!RoomGate())
            return;
        StartSignal signal = Deserialize<StartSignal>(payload);
        if (signal.Start && NetScene.Screens != null)
            NetScene.Screens.BeginStart();
    }

    void OnStartAnswer(MemoryStream payload)
    {
        if (!RoomGate())
            return;
        StartAns answer = Deserialize<StartAns>(payload);
        uint expected = room.HostFlag ? LocalId : room.HostPlayerId;
        if (answer.ActorId != expected)
        {
            GameLog.LogError(string.Format(room.HostFlag ? "Start answer from {0}, but this player hosts"
                                                         : "Start answer from {0}, not the host",
                                           answer.ActorId));
            return;
        }
        INetScreens screens = NetScene.Screens;
        if (screens != null && screens.HasRoomScreen && !screens.OnStartAnswer(answer.Accepted))
            GameLog.LogError(string.Format("Start answer from {0} refused by the room screen in play mode {1}",
                                           answer.ActorId, PlayMode()));
    }

    void OnPlayerTeam(MemoryStream payload)
    {
        if (!RoomGate())
            return;
        TeamSelectAns answer = Deserialize<TeamSelectAns>(payload);
        INetScreens screens = NetScene.Screens;
        if (answer.Applied && screens != null && screens.HasFlowController && screens.IsRoomPanelCurrent)
            screens.SetPlayerTeam(answer.ActorId, answer.Team);
    }

    void OnBattleStatus(MemoryStream payload)
    {
        BattleStatus status = Deserialize<BattleStatus>(payload);
        if (NetScene.Battle == null)
        {
            GameLog.LogError("Battle status without a battle panel");
            return;
        }
        if (IsFinite(status.TimeLeft, "time", status.StatusNumber))
            NetScene.Battle.SetStatus(status);
    }

    void OnBattleScore(MemoryStream payload)
    {
        BattleScoreNotify score = Deserialize<BattleScoreNotify>(payload);
        if (NetScene.Battle == null)
        {
            GameLog.LogError("Battle score without a battle panel");
            return;
        }
        if (IsFinite(score.TimeLeft, "time", score.FirstTeamScore))
            NetScene.Battle.ApplyScore(score);
    }

    void OnBattleResult(MemoryStream payload)
    {
        BattleResult result = Deserialize<BattleResult>(payload);
        if (NetScene.Battle == null)
        {
            GameLog.LogError("Battle result without a battle panel");
            return;
        }
        foreach (ResultEntry entry in result.Entries)
        {
            ResultEntry own = room.ResultEntries.Find(e => e.EntryId == entry.EntryId);
            if (own == null)
                continue;
            own.ValueA = entry.ValueA;
            own.ValueB = entry.ValueB;
        }
        var kills = new System.Text.StringBuilder();
        foreach (ResultEntry entry in result.Entries)
            kills.Append(' ').Append(entry.EntryId).Append(':').Append(entry.ValueA);
        GameLog.Log(string.Format("Battle result of room {0}: outcome {1}, kills{2}", room.RoomNumber,
                                  (int)result.Outcome, kills));
        NetScene.Battle.Finish(result);
    }

    void OnMatchEnded(MemoryStream payload)
    {
        Deserialize<SingleNumber>(payload);
        room.ClearReady();
        if (NetScene.Items != null)
            NetScene.Items.ResetItems();
    }

    void OnBattleClock(MemoryStream payload)
    {
        BattleClockNotify clock = Deserialize<BattleClockNotify>(payload);
        if (!IsFinite(clock.TimeLeft, "time", 62))
            return;
        int mode = PlayMode();
        if (mode == TeamBattleMode)
        {
            if (NetScene.Battle != null)
                NetScene.Battle.SetTimeLeft(clock.TimeLeft);
        }
        else if (mode == 1 || mode == 3 || mode == 4)
        {
            if (NetScene.Screens != null)
                NetScene.Screens.SetHudTimeLeft(clock.TimeLeft);
        }
    }

    static bool InStageMode()
    {
        int mode = PlayMode();
        return (mode == 1 || mode == 3 || mode == 4) && NetScene.Screens != null;
    }

    void OnStageReset(MemoryStream payload)
    {
        Deserialize<SingleNumber>(payload);
        if (InStageMode())
            NetScene.Screens.ResetStage();
    }

    void OnStageEnd(MemoryStream payload)
    {
        Deserialize<SingleNumber>(payload);
        if (InStageMode())
            NetScene.Screens.BeginStageEnd();
    }

    void OnRankRange(MemoryStream payload)
    {
        RankRangeAns answer = Deserialize<RankRangeAns>(payload);
        if (!answer.Success)
        {
            GameLog.LogError("Rank range request failed");
            return;
        }
        if (rankRangeCallback != null)
            rankRangeCallback(answer);
    }

    void OnRankList(MemoryStream payload)
    {
        RankListAns answer = Deserialize<RankListAns>(payload);
        if (rankListCallback != null)
            rankListCallback(answer);
    }

    void OnThirdCurrencyGift(MemoryStream payload)
    {
        ProfileAns answer = Deserialize<ProfileAns>(payload);
        GameState.ChangeCurrency(CurrencyKind.Third, answer.ThirdCurrencyGain);
        GameLog.Log(string.Format("Third currency gift of {0}: now {1}", answer.ThirdCurrencyGain,
                                  GameState.GetThirdCurrency()));
        GameState.ShowBalances();
    }
}
